/*
 * Plays short effects and music modules through SDL_mixer behind the ISoundSystem interface, and
 * implements the logging version used by tests. Init brings up SDL audio and then the mixer; files
 * load only while the mixer is open. Loaded effects and songs sit in two vectors, and a handle is
 * an index plus one, which leaves 0 free to mean failure. One song plays at a time, so current_
 * records which one was started last.
 */
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "platform/file_io.h"

namespace zx {

namespace {

// The mixer opens files by name and would wait forever on a FIFO; a
// missing file stays silent as before, anything else not a file is named.
bool Loadable(const std::string& path) {
  const FileStatus st = CheckRegularFile(path);
  if (st == FileStatus::kNotRegular)
    std::fprintf(stderr, "zarvex: %s: not loaded, it is not a regular file\n", path.c_str());
  return st == FileStatus::kOk;
}

class SdlSound final : public ISoundSystem {
 public:
  ~SdlSound() override { Close(); }
  // audioUp_ and open_ are set one stage at a time, so after a failure halfway Close undoes just
  // the stages reached. Success clears failureReported_, so a later failure is printed again.
  bool Init(int rate, int channels) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      // The game goes on silent; say why, as when the mixer cannot open
      // (once: the shell tries again every few seconds).
      if (!failureReported_) std::fprintf(stderr, "zarvex: no sound: %s\n", SDL_GetError());
      failureReported_ = true;
      return false;
    }
    audioUp_ = true;
    Mix_Init(MIX_INIT_MOD);
    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 1024) != 0) {
      if (!failureReported_) std::fprintf(stderr, "zarvex: no sound: %s\n", Mix_GetError());
      failureReported_ = true;
      Close();
      return false;
    }
    open_ = true;
    failureReported_ = false;
    // An effect with handle n plays on channel n - 1, so this count limits which handles can
    // sound.
    Mix_AllocateChannels(std::max(channels, 16));
    return true;
  }
  void Close() override {
    // Playback stops first, because the mixer may still be reading the chunks and songs freed
    // next. The device closes after they are gone.
    if (open_) {
      Mix_HaltMusic();
      Mix_HaltChannel(-1);
    }
    for (Mix_Chunk* c : chunks_)
      if (c) Mix_FreeChunk(c);
    chunks_.clear();
    for (auto& s : songs_)
      if (s.music) Mix_FreeMusic(s.music);
    songs_.clear();
    if (open_) Mix_CloseAudio();
    open_ = false;
    if (audioUp_) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    audioUp_ = false;
  }
  int StreamOpen(const std::string& path) override {
    if (!open_ || !Loadable(path)) return 0;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return 0;
    // Nothing looks for an earlier load: opening one path twice gives two handles and so two
    // channels.
    chunks_.push_back(c);
    return static_cast<int>(chunks_.size());
  }
  int StreamPlay(int stream) override {
    Mix_Chunk* c = Chunk(stream);
    if (!c) return -1;
    // One channel per effect: the same effect never plays twice at once.
    return Mix_PlayChannel(stream - 1, c, 0);
  }
  void StreamStop(int stream) override {
    if (Chunk(stream)) Mix_HaltChannel(stream - 1);
  }
  void SetVolume(int channel, int volume) override {
    if (!open_ || channel < 0) return;
    // Maps 0..255 onto the mixer's 0..128: 255 gives 128, and 100 gives 100 * 128 / 255 = 50.
    Mix_Volume(channel, std::clamp(volume, 0, 255) * MIX_MAX_VOLUME / 255);
  }
  int SongLoad(const std::string& path) override {
    if (!open_ || !Loadable(path)) return 0;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) return 0;
    songs_.push_back(Song{m, false, 256});
    return static_cast<int>(songs_.size());
  }
  void SongFree(int song) override {
    Song* s = Find(song);
    if (!s || !s->music) return;
    if (current_ == song) {
      Mix_HaltMusic();
      current_ = 0;
    }
    Mix_FreeMusic(s->music);
    // The slot stays, empty, so that the handles of later songs keep their meaning.
    s->music = nullptr;
  }
  void SongPlay(int song) override {
    Song* s = Find(song);
    if (!s || !s->music) return;
    Mix_VolumeMusic(s->volume * MIX_MAX_VOLUME / 256);
    // For music the count is the number of plays, so 1 is a single pass; for the channel in
    // StreamPlay it is the number of repeats, so there 0 is.
    if (Mix_PlayMusic(s->music, s->loop ? -1 : 1) == 0) current_ = song;
  }
  void SongStop(int song) override {
    if (song > 0 && current_ == song) {
      Mix_HaltMusic();
      current_ = 0;
    }
  }
  void SongSetLooping(int song, bool loop) override {
    // Read when SongPlay starts the song; one already playing keeps the count it was started with.
    if (Song* s = Find(song)) s->loop = loop;
  }
  void SongSetMasterVolume(int song, int volume) override {
    Song* s = Find(song);
    if (!s) return;
    // Kept even when another song is playing, and applied by the next SongPlay.
    s->volume = std::clamp(volume, 0, 256);
    if (current_ == song) Mix_VolumeMusic(s->volume * MIX_MAX_VOLUME / 256);
  }
  // The mixer only knows that some music plays; current_ tells whose it is.
  bool SongPlaying(int song) const override { return song > 0 && current_ == song && Mix_PlayingMusic(); }
  double SongDuration(int song) const override {
    if (song < 1 || song > static_cast<int>(songs_.size())) return -1;
    Mix_Music* m = songs_[static_cast<size_t>(song - 1)].music;
    return m ? Mix_MusicDuration(m) : -1;
  }

 private:
  struct Song {
    Mix_Music* music;
    bool loop;
    int volume;
  };
  Mix_Chunk* Chunk(int stream) const {
    if (stream < 1 || stream > static_cast<int>(chunks_.size())) return nullptr;
    return chunks_[static_cast<size_t>(stream - 1)];
  }
  // The pointer goes into songs_, so it must not be kept across a SongLoad, which may move the
  // vector.
  Song* Find(int song) {
    if (song < 1 || song > static_cast<int>(songs_.size())) return nullptr;
    return &songs_[static_cast<size_t>(song - 1)];
  }
  bool open_ = false, audioUp_ = false, failureReported_ = false;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<Song> songs_;
  int current_ = 0;
};

}  // namespace

std::unique_ptr<ISoundSystem> CreateSdlSound() { return std::make_unique<SdlSound>(); }

// The path is recorded even when failOpen makes the open fail, so a failed open uses up a number:
// if the first fails, the next success returns 2.
int RecordingSound::StreamOpen(const std::string& path) {
  streams.push_back(path);
  return failOpen ? 0 : static_cast<int>(streams.size());
}
// Answers with the same handle-to-channel rule as the SDL version.
int RecordingSound::StreamPlay(int stream) {
  log.push_back("play " + std::to_string(stream));
  return stream > 0 ? stream - 1 : -1;
}
void RecordingSound::StreamStop(int stream) { log.push_back("stop " + std::to_string(stream)); }
void RecordingSound::SetVolume(int channel, int volume) {
  log.push_back("volume " + std::to_string(channel) + " " + std::to_string(volume));
}
int RecordingSound::SongLoad(const std::string& path) {
  songs.push_back(path);
  return failOpen ? 0 : static_cast<int>(songs.size());
}
void RecordingSound::SongFree(int song) { log.push_back("free " + std::to_string(song)); }
void RecordingSound::SongPlay(int song) {
  log.push_back("music " + std::to_string(song));
  if (song > 0) playingSong = song;
}
void RecordingSound::SongStop(int song) {
  log.push_back("musicstop " + std::to_string(song));
  if (song == playingSong) playingSong = 0;
}
void RecordingSound::SongSetLooping(int song, bool loop) {
  log.push_back("loop " + std::to_string(song) + (loop ? " on" : " off"));
}
void RecordingSound::SongSetMasterVolume(int song, int volume) {
  log.push_back("master " + std::to_string(song) + " " + std::to_string(volume));
}

}  // namespace zx
