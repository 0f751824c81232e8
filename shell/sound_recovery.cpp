#include "shell/sound_recovery.h"

#include <cstdio>

namespace zx {

bool SoundRecovery::Start(uint32_t now) {
  if (real_.Init(44100, 64)) {
    sound_.Attach(&real_);
    silent_ = false;
    return true;
  }
  sound_.Attach(&silence_);
  silent_ = true;
  nextTry_ = now + kRetryMillis;
  return false;
}

void SoundRecovery::DeviceLost(uint32_t now) {
  if (silent_) return;
  std::fprintf(stderr, "zarvex: the sound device went away; playing on in silence\n");
  sound_.Shutdown();  // frees the songs and closes the system
  sound_.Attach(&silence_);
  // The effect handles of the closed system mean nothing in silence (the
  // songs were freed above); the wanted music is kept.
  sound_.OpenSounds(dir_);
  silent_ = true;
  nextTry_ = now + kRetryMillis;
}

void SoundRecovery::Pump(uint32_t now) {
  if (!silent_ || static_cast<int32_t>(now - nextTry_) < 0) return;
  nextTry_ = now + kRetryMillis;
  TryOpen();
}

bool SoundRecovery::TryOpen() {
  if (!real_.Init(44100, 64)) return false;
  const int wanted = sound_.WantedMusic();
  sound_.Attach(&real_);
  silent_ = false;
  ++reopened_;
  // LoadMusic starts module 1, as at start-up; then the module the game is at.
  sound_.LoadMusic(dir_, musicVolume_ ? musicVolume_() : 250);
  if (wanted != 1) {
    sound_.StopMusic(1);
    if (wanted) sound_.PlayMusic(wanted);
  }
  sound_.OpenSounds(dir_);
  std::fprintf(stderr, "zarvex: the sound device is back\n");
  return true;
}

}  // namespace zx
