/*
 * Plays effects and music modules through the attached sound system, using the handles it returned
 * when they were loaded. LoadMusic and OpenSounds fill those handles in, so they must run before
 * the play calls and again after a different system is attached. With no system attached nothing
 * sounds, but PlayMusic and StopMusic still track the wanted module.
 */
#include "shell/sound_use.h"

namespace zx {

void GameSound::LoadMusic(const std::string& dir, int musicVolume) {
  if (!sys_) return;
  for (int i = 0; i < 4; ++i)
    modules_[static_cast<size_t>(i)] = sys_->SongLoad(dir + "/" + std::to_string(i + 1) + ".xm");
  for (int m : modules_)
    if (m) sys_->SongSetMasterVolume(m, musicVolume);
  for (int m : modules_)
    if (m) sys_->SongSetLooping(m, true);
  PlayMusic(1);
}

void GameSound::OpenSounds(const std::string& dir) {
  if (!sys_) return;
  for (SoundEntry& e : table_) {
    e.stream = sys_->StreamOpen(dir + "/" + e.file);
    e.playing = false;
  }
}

void GameSound::PlaySound(const std::string& name, int effectsVolume) {
  if (!sys_) return;
  SoundEntry* e = &table_[0];
  for (SoundEntry& t : table_)
    if (name == t.name) {
      e = &t;
      break;
    }
  if (e->playing) {
    sys_->StreamStop(e->stream);
    e->channel = -1;
    e->playing = false;
  }
  if (e->stream == 0) return;  // a file that could not be opened plays nothing
  e->channel = sys_->StreamPlay(e->stream);
  e->playing = e->channel >= 0;
  sys_->SetVolume(e->channel, effectsVolume);
}

void GameSound::PlayMusic(int module) {
  // Recorded before the handle check, so silence or a failed load still remembers the request;
  // PlayMusic(7) leaves it alone.
  if (module >= 1 && module <= 4) wanted_ = module;
  if (sys_ && Module(module)) sys_->SongPlay(Module(module));
}

void GameSound::StopMusic(int module) {
  // Stopping a module other than the wanted one must not clear the wish.
  if (module == wanted_) wanted_ = 0;
  if (sys_ && Module(module)) sys_->SongStop(Module(module));
}

void GameSound::SetMusicVolume(int volume) {
  if (!sys_) return;
  for (int m : modules_)
    if (m) sys_->SongSetMasterVolume(m, volume);
}

void GameSound::Shutdown() {
  if (!sys_) return;
  for (int& m : modules_) {
    sys_->SongFree(m);
    m = 0;
  }
  sys_->Close();
}

}  // namespace zx
