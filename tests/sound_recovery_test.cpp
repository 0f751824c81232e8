// Sound that comes back after a missing or lost device: in-process on a
// recording sound system whose device can be made to fail, and through the
// real binary on SDL's dummy and disk audio drivers.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "game_fixture.h"
#include "platform/sound.h"
#include "shell/game.h"
#include "shell/states.h"

namespace zx {
namespace {

// A recording system whose device fails to open while `failures` lasts.
class FlakySound final : public ISoundSystem {
 public:
  // The recorder is borrowed, not owned, so it must outlive this object. failures is the number of
  // Init calls that fail before one is passed on.
  explicit FlakySound(RecordingSound* rec, int failures) : rec_(rec), failures_(failures) {}
  bool Init(int r, int c) override {
    ++inits;
    // A failing call returns before the recorder sees it, so its log shows nothing of the attempt.
    // With failures at 2, the first two calls return false and the third gets the recorder's own
    // answer.
    if (failures_ > 0) {
      --failures_;
      return false;
    }
    return rec_->Init(r, c);
  }
  void Close() override { rec_->Close(); }
  int StreamOpen(const std::string& p) override { return rec_->StreamOpen(p); }
  int StreamPlay(int s) override { return rec_->StreamPlay(s); }
  void StreamStop(int s) override { rec_->StreamStop(s); }
  void SetVolume(int c, int v) override { rec_->SetVolume(c, v); }
  int SongLoad(const std::string& p) override { return rec_->SongLoad(p); }
  void SongFree(int s) override { rec_->SongFree(s); }
  void SongPlay(int s) override { rec_->SongPlay(s); }
  void SongStop(int s) override { rec_->SongStop(s); }
  void SongSetLooping(int s, bool l) override { rec_->SongSetLooping(s, l); }
  void SongSetMasterVolume(int s, int v) override { rec_->SongSetMasterVolume(s, v); }
  bool SongPlaying(int s) const override { return rec_->SongPlaying(s); }
  double SongDuration(int s) const override { return rec_->SongDuration(s); }
  // Counts failed and passed-on calls alike, so it gives the number of attempts to open the
  // device.
  int inits = 0;

 private:
  RecordingSound* rec_;
  int failures_;
};

// Results copied out of a run, because the game and the recorder are gone when RunWithSound
// returns.
struct Trace {
  std::vector<int> silentAt;  // ticks spent in silence
  int reopened = 0, wanted = 0, inits = 0;
  std::string playingPath, log;
  size_t streamsOpened = 0;
};

// Steps a game in-process with script as its input file and notes after each step whether its
// sound is silent. A Step that returns false ends the run before ticks is reached.
Trace RunWithSound(const std::string& name, int failures, const std::string& script, int ticks) {
  zxtest::GameDir dir(name);
  dir.Write("in.txt", script);
  const auto home = std::filesystem::current_path();
  Trace tr;
  EXPECT_EQ(chdir(dir.Path().c_str()), 0);
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // Declared outside the block so that it outlives the game, whose sound system holds a pointer to
  // it.
  RecordingSound rec;
  {
    GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = 5;
    cfg.options.uncapped = true;
    cfg.options.startStage = 1;
    cfg.options.inputPath = dir.File("in.txt");
    cfg.device = std::make_unique<NullDevice>();
    auto flaky = std::make_unique<FlakySound>(&rec, failures);
    // Ownership moves into the game through cfg, so this pointer is good only while the game
    // lives; inits is read inside the block for that reason.
    FlakySound* f = flaky.get();
    cfg.sound = std::move(flaky);
    Game game(std::move(cfg));
    int code = 0;
    EXPECT_TRUE(game.FormCreate(code));
    for (int t = 0; t < ticks && game.Step(); ++t)
      if (game.SoundBack()->Silent()) tr.silentAt.push_back(t);
    tr.reopened = game.SoundBack()->Reopened();
    tr.wanted = game.Sound().WantedMusic();
    tr.inits = f->inits;
    // Song handles count from 1 and the path list from 0, so handle 2 is songs[1]. If no song
    // plays, the path stays empty and the comparison in the tests fails.
    if (rec.playingSong > 0) tr.playingPath = rec.songs[static_cast<size_t>(rec.playingSong - 1)];
    tr.streamsOpened = rec.streams.size();
    for (const auto& l : rec.log) tr.log += l + "\n";
  }
  SDL_Quit();
  // The working directory belongs to the whole process; without this, later tests would start
  // inside this run's directory.
  std::filesystem::current_path(home);
  return tr;
}

TEST(SoundRecovery, NoDeviceAtStartPlaysOnSilentThenLoadsEverythingAndStartsTheRightMusic) {
  // The two failures are used up by the call at the start and the retry near tick 300. The retry
  // near tick 600 is the third Init call and opens the device, which leaves about 400 ticks for
  // loading and music.
  const Trace t = RunWithSound("sound-late", 2, "", 1000);
  ASSERT_FALSE(t.silentAt.empty());
  EXPECT_EQ(t.silentAt.front(), 0);
  // Start and two retries three seconds apart fail; the third retry opens.
  EXPECT_EQ(t.inits, 3);
  EXPECT_NEAR(t.silentAt.back(), 600, 2) << "retries every 3 s of 10 ms ticks";
  EXPECT_EQ(t.reopened, 1);
  EXPECT_EQ(t.streamsOpened, 10u) << "the ten effects loaded once the device opened";
  ASSERT_NE(t.wanted, 0);
  EXPECT_EQ(t.playingPath, "Sounds/" + std::to_string(t.wanted) + ".xm") << t.log;
}

TEST(SoundRecovery, ALostDeviceGoesSilentAndComesBackWithTheMusicOfTheMoment) {
  // With no failures set, the first retry after the loss succeeds: lost at tick 100, retried 300
  // ticks later, so the silence ends near tick 400.
  const Trace t = RunWithSound("sound-lost", 0, "100 audio lost\n", 700);
  ASSERT_FALSE(t.silentAt.empty());
  EXPECT_EQ(t.silentAt.front(), 100);
  EXPECT_NEAR(t.silentAt.back(), 400, 2);
  EXPECT_EQ(t.reopened, 1);
  EXPECT_NE(t.log.find("close"), std::string::npos) << "the lost device is closed";
  // The recorder's list of streams is not emptied by a close, so ten at the start and ten after
  // the reopening add up.
  EXPECT_EQ(t.streamsOpened, 20u) << "effects opened at start and again after the loss";
  ASSERT_NE(t.wanted, 0);
  EXPECT_EQ(t.playingPath, "Sounds/" + std::to_string(t.wanted) + ".xm") << t.log;
}

// Runs the game through the shell and returns what it printed, stderr included. env and args are
// pasted in as they are, so callers must quote their own paths. An exit status other than 0 fails
// the test here.
std::string RunBinary(const zxtest::GameDir& dir, const std::string& env, const std::string& args) {
  const std::string cmd = "env SDL_VIDEODRIVER=dummy " + env + " '" + ZARVEX_BIN +
                          "' --uncapped --workdir '" + dir.Path() + "' " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  // An empty result makes the callers' searches for a message fail, so a failed start does not
  // pass unnoticed.
  if (!p) return out;
  std::array<char, 4096> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  EXPECT_EQ(pclose(p), 0) << out;
  return out;
}

TEST(SoundRecovery, RealDriversSurviveAFakeDeviceLoss) {
  for (const char* driver : {"dummy", "disk"}) {
    zxtest::GameDir dir(std::string("sound-") + driver);
    dir.Write("in.txt", "100 audio lost\n");
    const std::string raw = dir.File("audio.raw");
    // The two disk settings matter to the disk driver only: where it writes the samples, and no
    // wait between writes.
    const std::string out = RunBinary(
        dir,
        std::string("SDL_AUDIODRIVER=") + driver + " SDL_DISKAUDIOFILE='" + raw + "' SDL_DISKAUDIODELAY=0",
        "--seed 1 --start-stage 1 --ticks 600 --status - --input '" + dir.File("in.txt") + "'");
    EXPECT_NE(out.find("the sound device went away"), std::string::npos) << driver << out;
    EXPECT_NE(out.find("the sound device is back"), std::string::npos) << driver << out;
    EXPECT_EQ(zxtest::StatusField(out, "state"), gsPlaying) << out;
    if (std::string(driver) == "disk") {
      EXPECT_GT(std::filesystem::file_size(raw), 0u);
    }
  }
  // Without any device the game keeps trying, but says so once.
  zxtest::GameDir none("sound-none");
  // 1000 ticks cover several retries at 300 ticks each, so a message printed on each failure would
  // show up more than once.
  const std::string out =
      RunBinary(none, "SDL_AUDIODRIVER=no-such-driver", "--seed 1 --ticks 1000 --status -");
  // Equal first and last positions mean at most one match. They are also equal when there is none,
  // which the next check rules out.
  EXPECT_EQ(out.find("no sound"), out.rfind("no sound")) << out;
  EXPECT_NE(out.find("no sound"), std::string::npos) << out;
}

}  // namespace
}  // namespace zx
