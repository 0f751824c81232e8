// The game's ten sound effects, addressed by name, and its four music
// modules, played through the platform sound system.
#pragma once

#include <array>
#include <string>

#include "platform/sound.h"

namespace zx {

struct SoundEntry {
  const char* name;
  const char* file;
  int stream = 0;
  int channel = -1;
  bool playing = false;
};

class GameSound {
 public:
  // Called at start-up by the shell; `system` must outlive this object.
  void Attach(ISoundSystem* system) { sys_ = system; }
  ISoundSystem* System() const { return sys_; }

  // Loads modules 1..4, sets their volume and looping, starts module 1.
  void LoadMusic(const std::string& dir, int musicVolume);
  // Opens the ten effects in table order.
  void OpenSounds(const std::string& dir);
  // Plays one effect from its start; an unknown name plays "check".
  void PlaySound(const std::string& name, int effectsVolume);
  void PlayMusic(int module);  // 1..4
  void StopMusic(int module);
  // A music change: stop the old module, play the new one.
  void SwitchMusic(int from, int to) {
    StopMusic(from);
    PlayMusic(to);
  }
  void SetMusicVolume(int volume);
  // The module the game last started and has not stopped (0: none), kept
  // in silence too, so music can resume when a device opens.
  int WantedMusic() const { return wanted_; }
  void Shutdown();

  const std::array<SoundEntry, 10>& SoundTable() const { return table_; }
  int Module(int n) const { return n >= 1 && n <= 4 ? modules_[static_cast<size_t>(n - 1)] : 0; }

 private:
  ISoundSystem* sys_ = nullptr;
  std::array<SoundEntry, 10> table_{{
      {"check", "check.wav"},
      {"lostlife", "lostlife.wav"},
      {"startlevel", "startlevel.wav"},
      {"gameover", "gameover.wav"},
      {"stagecomplete", "stagecomplete.wav"},
      {"grib_effect", "grib_effect.wav"},
      {"Explosion", "Explosion.wav"},
      {"AIRPLANE", "AIRPLANE.wav"},
      {"granat_effect", "granat_effect.wav"},
      {"shoot", "shoot.wav"},
  }};
  std::array<int, 4> modules_{};
  int wanted_ = 0;
};

}  // namespace zx
