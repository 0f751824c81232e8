// The sound library the game plays through: streams for the short effects
// and modules for the music. The SDL_mixer version gives each effect stream
// its own channel, so a retrigger restarts it instead of layering.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zx {

class ISoundSystem {
 public:
  virtual ~ISoundSystem() = default;
  // Opens the output device; false when there is none.
  virtual bool Init(int rate, int channels) = 0;
  virtual void Close() = 0;
  // Effect streams: a handle > 0, or 0 when the file cannot be opened.
  virtual int StreamOpen(const std::string& path) = 0;
  // Plays from the start; the channel, or -1.
  virtual int StreamPlay(int stream) = 0;
  virtual void StreamStop(int stream) = 0;
  // Volume 0..255 of a channel; a negative channel does nothing.
  virtual void SetVolume(int channel, int volume) = 0;
  // Music modules: a handle > 0, or 0.
  virtual int SongLoad(const std::string& path) = 0;
  virtual void SongFree(int song) = 0;
  virtual void SongPlay(int song) = 0;
  virtual void SongStop(int song) = 0;
  virtual void SongSetLooping(int song, bool loop) = 0;
  virtual void SongSetMasterVolume(int song, int volume) = 0;  // 0..256
  virtual bool SongPlaying(int song) const = 0;
  // Length of one pass through the module in seconds, or -1 when unknown.
  virtual double SongDuration(int song) const = 0;
};

// SDL_mixer. Init fails when no audio device can be opened.
std::unique_ptr<ISoundSystem> CreateSdlSound();

// Silence: used when there is no device, and headless.
class NullSound final : public ISoundSystem {
 public:
  bool Init(int, int) override { return false; }
  void Close() override {}
  int StreamOpen(const std::string&) override { return 0; }
  int StreamPlay(int) override { return -1; }
  void StreamStop(int) override {}
  void SetVolume(int, int) override {}
  int SongLoad(const std::string&) override { return 0; }
  void SongFree(int) override {}
  void SongPlay(int) override {}
  void SongStop(int) override {}
  void SongSetLooping(int, bool) override {}
  void SongSetMasterVolume(int, int) override {}
  bool SongPlaying(int) const override { return false; }
  double SongDuration(int) const override { return -1; }
};

// Keeps a log of calls ("play 3", "stop 3", "volume 2 128", ...) for tests.
class RecordingSound final : public ISoundSystem {
 public:
  bool Init(int, int) override { return true; }
  void Close() override { log.push_back("close"); }
  int StreamOpen(const std::string& path) override;
  int StreamPlay(int stream) override;
  void StreamStop(int stream) override;
  void SetVolume(int channel, int volume) override;
  int SongLoad(const std::string& path) override;
  void SongFree(int song) override;
  void SongPlay(int song) override;
  void SongStop(int song) override;
  void SongSetLooping(int song, bool loop) override;
  void SongSetMasterVolume(int song, int volume) override;
  bool SongPlaying(int song) const override { return song > 0 && song == playingSong; }
  double SongDuration(int) const override { return -1; }

  std::vector<std::string> log;
  std::vector<std::string> streams, songs;  // paths, in open order
  int playingSong = 0;
  bool failOpen = false;  // every open fails, like missing files
};

}  // namespace zx
