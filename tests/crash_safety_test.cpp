// Saving Config.cfg must survive the program being killed at any moment: a
// child process saves two different sessions in turn, as fast as it can,
// and is killed at random points; every time, the file on disk must be one
// of the two complete files, and what a kill leaves behind must not get in
// the way of the next load or save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "persistence/config.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// Two sessions that differ in every kind of line and in length, so a file
// that mixes them, or one cut short, is never equal to either.
Session SessionA() {
  Session s;
  s.SetDefaults();
  s.MusicVolume = 120;
  s.EffectsVolume = 35;
  s.Country = "Ukraine";
  s.PlayerCount = 3;
  s.CurrentPlayer = 1;
  s.PlayerNames[0] = "Kolya";
  s.PlayerNames[1] = "Masha";
  s.PlayerNames[2] = "Petro the Great";
  s.PlayerName = s.PlayerNames[1];
  s.HighScoreTable[0][0] = {"1", "Masha", "98765"};
  s.HighScoreTable[2][9] = {"10", "Kolya", "15"};
  s.ControlKeys = {68, 65, 70, 87};
  return s;
}

Session SessionB() {
  Session s;
  s.SetDefaults();
  s.MusicVolume = 0;
  s.EffectsVolume = 250;
  s.Country = "Poland";
  s.PlayerCount = 7;
  s.CurrentPlayer = 6;
  for (int i = 0; i < 7; ++i)
    s.PlayerNames[static_cast<size_t>(i)] = "Player number " + std::to_string(i + 1);
  s.PlayerName = s.PlayerNames[6];
  for (int d = 0; d < kDifficulties; ++d)
    for (int r = 0; r < kHighScoreRows; ++r)
      s.HighScoreTable[static_cast<size_t>(d)][static_cast<size_t>(r)] = {
          std::to_string(r + 1), "Ace " + std::to_string(d * 10 + r), std::to_string(500000 - 1000 * r)};
  s.ControlKeys = {39, 37, 17, 16};
  return s;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary files saves left beside Config.cfg (each has its own name).
std::vector<fs::path> TempFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("Config.cfg.tmp", 0) == 0) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zx-crash-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "Config.cfg").string();
    // The reference files come from the same code the child saves with.
    Session a = SessionA(), b = SessionB();
    ASSERT_TRUE(SaveConfig((dir_ / "a.ref").string(), a, false, true));
    ASSERT_TRUE(SaveConfig((dir_ / "b.ref").string(), b, true, false));
    refA_ = ReadAll(dir_ / "a.ref");
    refB_ = ReadAll(dir_ / "b.ref");
    ASSERT_NE(refA_, refB_);
    ASSERT_GT(refA_.size(), 500u);
    ASSERT_GT(refB_.size(), refA_.size());
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
  std::string refA_, refB_;
};

// Shared with the child: it says when it has started saving and counts the
// saves it finished, so the parent knows the kills landed among saves.
struct SharedCounters {
  std::atomic<int> started;
  std::atomic<long> saves;
};

TEST_F(CrashSafety, KilledWhileSavingLeavesOneWholeFile) {
  // The file holds A before the first child starts, so it is never legitimately missing.
  {
    Session a = SessionA();
    ASSERT_TRUE(SaveConfig(path_, a, false, true));
  }
  void* mem =
      mmap(nullptr, sizeof(SharedCounters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  auto* shared = new (mem) SharedCounters{};

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  constexpr int kKills = 200;
  int landedMidSave = 0;  // kills that left the temporary file behind
  long totalSaves = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    shared->started = 0;
    shared->saves = 0;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Session a = SessionA(), b = SessionB();
      shared->started = 1;
      for (long i = 0;; ++i) {
        // B first: the file holds A or B, and every child changes it at once.
        const bool ok = i % 2 == 0 ? SaveConfig(path_, b, true, false) : SaveConfig(path_, a, false, true);
        if (!ok) _exit(3);
        shared->saves.fetch_add(1);
      }
    }
    while (shared->started == 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "kill " << kill << ": the child stopped by itself (a save failed), status " << status;
    totalSaves += shared->saves;
    const size_t temps = TempFiles(dir_).size();
    if (temps > 0) ++landedMidSave;
    // A kill leaves at most the one file it interrupted; tidy it as a person would.
    ASSERT_LE(temps, 1u) << "kill " << kill;
    for (const fs::path& t : TempFiles(dir_)) fs::remove(t);

    ASSERT_TRUE(fs::exists(path_)) << "kill " << kill << ": Config.cfg is missing";
    const std::string now = ReadAll(path_);
    ASSERT_TRUE(now == refA_ || now == refB_)
        << "kill " << kill << " after " << shared->saves << " saves: Config.cfg is neither file ("
        << now.size() << " bytes; A has " << refA_.size() << ", B " << refB_.size() << ")";
    // The next start reads it whatever the kill left beside it.
    Session loaded;
    loaded.SetDefaults();
    ASSERT_EQ(LoadConfig(path_, loaded).status, ConfigLoadResult::kLoaded) << "kill " << kill;
    EXPECT_EQ(loaded.PlayerCount, now == refA_ ? 3 : 7);
  }
  munmap(mem, sizeof(SharedCounters));
  RecordProperty("saves", std::to_string(totalSaves));
  RecordProperty("kills_leaving_temp_file", std::to_string(landedMidSave));
  EXPECT_GT(totalSaves, 0) << "no child finished a save: the kills tested nothing";

  // A save after the last kill replaces the file and tidies up after itself.
  Session a = SessionA();
  ASSERT_TRUE(SaveConfig(path_, a, false, true));
  EXPECT_EQ(ReadAll(path_), refA_);
  EXPECT_TRUE(TempFiles(dir_).empty());
}

// Two games saving into one folder at the same moment: neither save may fail
// or be torn, and the file is always one game's whole file.
TEST_F(CrashSafety, TwoGamesSavingAtOnceEachWriteAWholeFile) {
  {
    Session a = SessionA();
    ASSERT_TRUE(SaveConfig(path_, a, false, true));
  }
  constexpr int kSaves = 300;
  pid_t children[2];
  for (int g = 0; g < 2; ++g) {
    children[g] = fork();
    ASSERT_GE(children[g], 0);
    if (children[g] == 0) {
      Session mine = g == 0 ? SessionA() : SessionB();
      for (int i = 0; i < kSaves; ++i)
        if (!(g == 0 ? SaveConfig(path_, mine, false, true) : SaveConfig(path_, mine, true, false))) _exit(3);
      _exit(0);
    }
  }
  // Read while they save: every read sees one whole file.
  int reads = 0;
  int status[2] = {-1, -1};
  while (status[0] == -1 || status[1] == -1) {
    for (int g = 0; g < 2; ++g) {
      int st = 0;
      if (status[g] == -1 && waitpid(children[g], &st, WNOHANG) == children[g]) status[g] = st;
    }
    const std::string now = ReadAll(path_);
    ASSERT_TRUE(now == refA_ || now == refB_)
        << "read " << reads << " saw a torn file of " << now.size() << " bytes";
    ++reads;
  }
  for (int g = 0; g < 2; ++g)
    EXPECT_TRUE(WIFEXITED(status[g]) && WEXITSTATUS(status[g]) == 0) << "game " << g << ": a save failed";
  EXPECT_TRUE(TempFiles(dir_).empty()) << "a save left its temporary file";
}

// What a kill between creating and renaming the temporary file leaves: a
// cut-short or empty temp file, beside the real one or instead of it.
TEST_F(CrashSafety, LeftoverTempFileChangesNeitherLoadNorSave) {
  struct Case {
    const char* what;
    bool haveConfig;
    std::string temp;
  };
  const Case cases[] = {
      {"empty temp file beside the file", true, ""},
      {"half a file beside the file", true, refB_.substr(0, refB_.size() / 2)},
      {"whole other file beside the file", true, refB_},
      {"half a file and no file yet", false, refB_.substr(0, refB_.size() / 2)},
  };
  for (const Case& c : cases) {
    fs::remove(path_);
    if (c.haveConfig) fs::copy_file(dir_ / "a.ref", path_);
    for (const fs::path& t : TempFiles(dir_)) fs::remove(t);
    // Under the fixed name of older versions and under a name a save of this one could pick.
    std::ofstream(path_ + ".tmp", std::ios::binary | std::ios::trunc) << c.temp;
    std::ofstream(path_ + ".tmp-AbCdEf012345", std::ios::binary | std::ios::trunc) << c.temp;
    const std::vector<fs::path> planted = TempFiles(dir_);

    Session loaded;
    loaded.SetDefaults();
    const ConfigLoadResult r = LoadConfig(path_, loaded);
    if (c.haveConfig) {
      EXPECT_EQ(r.status, ConfigLoadResult::kLoaded) << c.what;
      EXPECT_EQ(loaded.PlayerCount, 3) << c.what;
    } else {
      EXPECT_EQ(r.status, ConfigLoadResult::kMissing) << c.what << ": the temp file is not the file";
      EXPECT_EQ(loaded.PlayerCount, 0) << c.what;
    }
    Session b = SessionB();
    ASSERT_TRUE(SaveConfig(path_, b, true, false)) << c.what;
    EXPECT_EQ(ReadAll(path_), refB_) << c.what;
    EXPECT_EQ(TempFiles(dir_), planted) << c.what << ": the save left a file or took a planted one";
    for (const fs::path& t : planted) EXPECT_EQ(ReadAll(t), c.temp) << c.what << ": " << t;
  }
}

}  // namespace
}  // namespace zx
