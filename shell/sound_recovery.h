// Sound that comes back: with no audio device at start, or after the
// device goes away, the game plays on in silence and tries the device again
// every few seconds; once it opens, the effects and music are loaded again
// and the music that should be playing starts. The shell pumps it once a
// tick and tells it when the device is lost.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/sound.h"
#include "shell/sound_use.h"

namespace zx {

class SoundRecovery {
 public:
  static constexpr uint32_t kRetryMillis = 3000;

  // `real` is the device-backed system; `musicVolume` reads the session's
  // volume at reload time. Both must outlive this object.
  SoundRecovery(GameSound& sound, ISoundSystem& real, std::string dir, std::function<int()> musicVolume)
      : sound_(sound), real_(real), dir_(std::move(dir)), musicVolume_(std::move(musicVolume)) {}

  // At start-up, before anything is loaded: opens the device, or goes silent.
  bool Start(uint32_t now);
  // The output device went away: everything is dropped, silence until a retry opens it.
  void DeviceLost(uint32_t now);
  // Once a tick: a retry when one is due.
  void Pump(uint32_t now);
  bool Silent() const { return silent_; }
  int Reopened() const { return reopened_; }

 private:
  bool TryOpen();

  GameSound& sound_;
  ISoundSystem& real_;
  NullSound silence_;
  std::string dir_;
  std::function<int()> musicVolume_;
  bool silent_ = false;
  uint32_t nextTry_ = 0;
  int reopened_ = 0;
};

}  // namespace zx
