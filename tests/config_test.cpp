/*
 * Round-trips Config.cfg through SaveConfig and LoadConfig, then alters single lines of a good
 * file to pin down what counts as damage. The tests work on a real file in a private temporary
 * folder, with one session as the source of the save and a fresh one, reset to defaults, as the
 * target of the load. The file is a list of separately encoded lines whose meaning depends on
 * their position, so many tests address a field by its line number. A load reports loaded, missing
 * or damaged, and only a loaded file may alter the session.
 */
#include "persistence/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zx {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder, a path in it where no file exists yet, and a session holding
// the defaults.
class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time in separate processes
    // out of each other's folders.
    dir_ = fs::temp_directory_path() / ("zx-config-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "Config.cfg").string();
    s_.SetDefaults();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> Lines() {
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> out;
    // The stream is binary and getline removes only the "\n", so each line keeps its "\r".
    // WriteLines adds back just the "\n", which is why replacement lines in the tests carry their
    // own "\r".
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  void WriteLines(const std::vector<std::string>& lines) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    for (auto& l : lines) out << l << "\n";
  }
  fs::path dir_;
  std::string path_;
  Session s_;
};

TEST_F(ConfigFile, SaveThenLoadReproducesEveryField) {
  s_.MusicVolume = 175;
  s_.EffectsVolume = 0;
  s_.Country = "Narnia";
  s_.PlayerName = "Kolya";
  s_.PlayerCount = 3;
  s_.CurrentPlayer = 2;
  // The third name uses bytes above 127 that are not valid UTF-8, so names have to survive as
  // plain bytes.
  s_.PlayerNames = {"Ann", "Bob%", "\xC2\xE0\xED\xFF"};
  s_.HighScoreTable[2][4] = {"5", "Zed", "4242"};
  s_.ControlKeyCount = 4;
  s_.ControlKeys[2] = 'F';
  // The two display flags are arguments, not taken from the session: true comes back as Fullscreen
  // and false as Antialias.
  ASSERT_TRUE(SaveConfig(path_, s_, true, false));
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
  // Each profile adds one line to the 73 that are there without profiles.
  EXPECT_EQ(Lines().size(), 73u + 3u);

  Session t;
  t.SetDefaults();
  ASSERT_EQ(LoadConfig(path_, t).status, ConfigLoadResult::kLoaded);
  EXPECT_TRUE(t.Fullscreen);  // the device's live mode was saved
  EXPECT_FALSE(t.Antialias);
  EXPECT_EQ(t.MusicVolume, 175);
  EXPECT_EQ(t.EffectsVolume, 0);
  EXPECT_EQ(t.Country, "Narnia");
  EXPECT_EQ(t.PlayerName, "Kolya");
  EXPECT_EQ(t.PlayerCount, 3);
  EXPECT_EQ(t.CurrentPlayer, 2);
  EXPECT_EQ(t.PlayerNames[0], "Ann");
  EXPECT_EQ(t.PlayerNames[1], "Bob");  // trailing "%" does not survive the padding
  EXPECT_EQ(t.PlayerNames[2], "\xC2\xE0\xED\xFF");
  EXPECT_EQ(t.HighScoreTable[2][4].Name, "Zed");
  EXPECT_EQ(t.HighScoreTable[2][4].Score, "4242");
  EXPECT_EQ(t.HighScoreTable[0][0].Score, "1000");
  EXPECT_EQ(t.ControlKeys[2], 'F');
}

TEST_F(ConfigFile, NoProfilesGivesSeventyThreeLinesEndedByCrLf) {
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 73u);
  for (auto& l : lines) {
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.back(), '\r');
  }
  // The "\r" is not part of the encoded text and has to come off before decoding.
  EXPECT_EQ(DecodeText(lines[0].substr(0, lines[0].size() - 1)), "false");
}

TEST_F(ConfigFile, EmptyHighScoreNameComesBackAsTheDefault) {
  s_.HighScoreTable[1][3].Name = "";
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  Session t;
  t.SetDefaults();
  ASSERT_EQ(LoadConfig(path_, t).status, ConfigLoadResult::kLoaded);
  EXPECT_EQ(t.HighScoreTable[1][3].Name, kDefaultHighScoreName);
}

TEST_F(ConfigFile, FlagLinesAreTrueUnlessExactlyFalse) {
  // A valid file is saved first so that the two replaced lines are the only unusual thing in it.
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  auto lines = Lines();
  lines[0] = "";                          // empty: true
  lines[1] = EncodeText("False") + "\r";  // not exactly "false": true
  WriteLines(lines);
  Session t;
  t.SetDefaults();
  ASSERT_EQ(LoadConfig(path_, t).status, ConfigLoadResult::kLoaded);
  EXPECT_TRUE(t.Fullscreen);
  EXPECT_TRUE(t.Antialias);
}

TEST_F(ConfigFile, MissingFileKeepsDefaults) {
  Session t;
  t.SetDefaults();
  // The 42 is a marker: a load that reset or filled the session before finding no file would lose
  // it.
  t.MusicVolume = 42;
  EXPECT_EQ(LoadConfig(path_, t).status, ConfigLoadResult::kMissing);
  EXPECT_EQ(t.MusicVolume, 42);
}

TEST_F(ConfigFile, DamagedFilesNameTheLineAndChangeNothing) {
  s_.PlayerCount = 1;
  s_.PlayerNames[0] = "Ann";
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  const auto good = Lines();
  // Pads with "%" to the next multiple of ten before encoding: "11" gets eight of them and becomes
  // ten characters long.
  auto num = [](const std::string& v) { return EncodeText(v + std::string(10 - v.size() % 10, '%')) + "\r"; };
  struct Case {
    const char* what;
    size_t line;  // 1-based line to replace
    std::string text;
    bool cut = false;  // cut the file after `line - 1` lines instead
  };
  // Player indexes start at 0, so with one profile stored an index of 1 is already damage,
  // although it lies within 0..9.
  const Case cases[] = {
      {"music volume not a number", 3, EncodeText("abc%%") + "\r"},
      {"effects volume empty", 4, "\r"},
      {"player count above ten", 67, num("11")},
      {"player count negative", 67, num("-1")},
      {"current player outside 0..9", 68, num("10")},
      {"current player beyond the one profile", 68, num("1")},
      {"key count above the room", 70, num("22")},
      {"key code not a number", 71, EncodeText("x%%%%") + "\r"},
      {"cut short before the keys", 70, "", true},
      {"cut short in the high scores", 30, "", true},
  };
  for (const Case& c : cases) {
    auto lines = good;
    if (c.cut)
      lines.resize(c.line - 1);
    else
      lines[c.line - 1] = c.text;
    WriteLines(lines);
    Session t;
    t.SetDefaults();
    // Most of the faults come after the volume lines, so a loader that stored fields as it read
    // them would already have overwritten the 77. The profile count works the same way: the file
    // says 1, the session must still say 0.
    t.MusicVolume = 77;
    ConfigLoadResult r = LoadConfig(path_, t);
    EXPECT_EQ(r.status, ConfigLoadResult::kDamaged) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
    EXPECT_EQ(t.MusicVolume, 77) << c.what << ": a damaged file must not change the session";
    EXPECT_EQ(t.PlayerCount, 0) << c.what;
  }
}

// Index 0 points at no profile when the count is 0, yet this pair has to load, because it is what
// a game without players saves.
TEST_F(ConfigFile, CurrentPlayerZeroWithoutProfilesIsAFirstRunNotDamage) {
  s_.PlayerCount = 0;
  s_.CurrentPlayer = 0;
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  Session t;
  t.SetDefaults();
  EXPECT_EQ(LoadConfig(path_, t).status, ConfigLoadResult::kLoaded);
}

// Each damaged file is kept, newest as .bad, up to kDamagedCopies of them.
TEST_F(ConfigFile, DamagedFilesAreKeptAsideNewestFirstAndOnlyAFew) {
  // Two rounds more than are kept, so the oldest two files have to drop out.
  for (int n = 1; n <= kDamagedCopies + 2; ++n) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is moved.
    std::ofstream(path_, std::ios::binary) << "damaged " << n;
    std::string aside, error;
    ASSERT_TRUE(MoveDamagedAside(path_, aside, error)) << error;
    EXPECT_EQ(aside, path_ + ".bad");
    EXPECT_FALSE(fs::exists(path_));
  }
  auto read = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  const int last = kDamagedCopies + 2;
  // Copy 0 holds the highest number and each further copy one less. The last one kept holds
  // "damaged 3", since 1 and 2 were pushed out.
  for (int k = 0; k < kDamagedCopies; ++k)
    EXPECT_EQ(read(DamagedCopyName(path_, k)), "damaged " + std::to_string(last - k)) << k;
  EXPECT_EQ(DamagedCopyName(path_, 1), path_ + ".bad.1");
  EXPECT_FALSE(fs::exists(DamagedCopyName(path_, kDamagedCopies))) << "no more than a few";
}

TEST_F(ConfigFile, DamagedLineNumberPointsAtTheBadLine) {
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  auto lines = Lines();
  lines[67] = EncodeText("zz%%%") + "\r";  // line 68: current player
  WriteLines(lines);
  Session t;
  t.SetDefaults();
  ConfigLoadResult r = LoadConfig(path_, t);
  EXPECT_EQ(r.status, ConfigLoadResult::kDamaged);
  EXPECT_EQ(r.line, 68);
}

// Saving does not create parent folders. The message has to contain the file name so the player
// can tell what failed.
TEST_F(ConfigFile, SaveIntoAMissingFolderFailsWithAMessage) {
  std::string err;
  EXPECT_FALSE(SaveConfig((dir_ / "no" / "such" / "Config.cfg").string(), s_, false, true, &err));
  EXPECT_NE(err.find("Config.cfg"), std::string::npos);
}

// "%" is the padding character, so it cannot be kept at the end of a text. SaveConfig writes the
// trimmed values back into the session it was given, which keeps memory and file in agreement; a
// name made only of "%" becomes empty.
TEST_F(ConfigFile, CountryAndNameLoseTrailingPercentAtSave) {
  s_.Country = "ab%";
  s_.PlayerName = "%%";
  ASSERT_TRUE(SaveConfig(path_, s_, false, true));
  EXPECT_EQ(s_.Country, "ab");
  EXPECT_EQ(s_.PlayerName, "");
}

}  // namespace
}  // namespace zx
