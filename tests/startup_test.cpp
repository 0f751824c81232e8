// End-to-end start-up: the real binary, headless, in a scratch game folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "persistence/config.h"

namespace {

using zxtest::GameDir;
using zxtest::RunGame;
using zxtest::StatusField;
namespace fs = std::filesystem;

TEST(StartUp, FirstRunGoesFromTheLogoToNameEntryAndSavesSettings) {
  GameDir dir("firstrun");
  auto r = RunGame(dir, "--seed 1 --ticks 600 --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // State 1 is the name entry, where the logo leads when no profile exists.
  EXPECT_EQ(StatusField(r.output, "state"), 1) << r.output;
  EXPECT_EQ(StatusField(r.output, "ticks"), 600);
  // Ending by --ticks closes like an allowed close: the settings are saved.
  zx::Session s;
  s.SetDefaults();
  EXPECT_EQ(zx::LoadConfig(dir.File("Config.cfg"), s).status, zx::ConfigLoadResult::kLoaded);
}

TEST(StartUp, LogoLastsExactly495Ticks) {
  GameDir dir("logo");
  EXPECT_EQ(StatusField(RunGame(dir, "--seed 1 --ticks 494 --status -").output, "state"), 3);
  // The first run saves a config when it ends. Removing it makes the second run a first start too,
  // so the two differ by a single tick: state 3, the logo, after 494 and state 1 after 495.
  fs::remove(dir.File("Config.cfg"));
  EXPECT_EQ(StatusField(RunGame(dir, "--seed 1 --ticks 495 --status -").output, "state"), 1);
}

TEST(StartUp, AProfileLeadsToTheMainMenu) {
  GameDir dir("profile");
  zx::Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), s, false, true));
  auto r = RunGame(dir, "--seed 1 --ticks 600 --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // State 4 is the main menu. The one saved profile is what makes the logo lead here and not to
  // the name entry.
  EXPECT_EQ(StatusField(r.output, "state"), 4);
}

TEST(StartUp, MissingArchiveIsADeviceFailure) {
  GameDir dir("noarchive");
  fs::remove(dir.File("Data/data.fgg"));
  auto r = RunGame(dir, "--ticks 10");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("Failed to initialize device!"), std::string::npos) << r.output;
}

TEST(StartUp, StageTableFaultsNameTheFileAndLine) {
  GameDir dir("badtable");
  std::string table = dir.Read("Data/setting.txt");
  // Keep the header and stage 1 plus two numbers of stage 2: the file ends early.
  size_t cut = 0;
  for (int lines = 0; lines < 3 + 9 + 3; ++lines) cut = table.find('\n', cut) + 1;
  dir.Write("Data/setting.txt", table.substr(0, cut));
  auto r = RunGame(dir, "--ticks 10");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("Data/setting.txt:16"), std::string::npos) << r.output;

  dir.Write("Data/setting.txt", table.substr(0, table.find('\n', table.find("Stage 1")) + 1) + "many\n");
  r = RunGame(dir, "--ticks 10");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("Data/setting.txt:5"), std::string::npos) << r.output;

  fs::remove(dir.File("Data/setting.txt"));
  r = RunGame(dir, "--ticks 10");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("Data/setting.txt"), std::string::npos) << r.output;
}

TEST(StartUp, DamagedConfigIsSetAsideAndDefaultsUsed) {
  // A file with one profile, so a damaged copy that still loaded would lead to the main menu.
  std::string good;
  {
    GameDir scratch("goodconfig");
    zx::Session s;
    s.SetDefaults();
    s.PlayerCount = 1;
    s.PlayerNames[0] = "Kolya";
    ASSERT_TRUE(zx::SaveConfig(scratch.File("Config.cfg"), s, false, true));
    good = scratch.Read("Config.cfg");
  }
  // Returns the first n lines with their line ends, so the file is cut cleanly between lines and
  // not inside one.
  auto firstLines = [&](int n) {
    size_t cut = 0;
    for (int i = 0; i < n; ++i) cut = good.find('\n', cut) + 1;
    return good.substr(0, cut);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* where;  // what the message names
  };
  const Case cases[] = {
      {"plain text", "not\r\nreally\r\na config\r\n", "Config.cfg:3"},
      {"an empty file", "", "Config.cfg:3"},
      {"cut short in the high scores", firstLines(30), "Config.cfg:67"},
      {"binary junk", std::string("\0\xff\x01\r\n\x7f\0\0\n\xfe", 11), "Config.cfg:3"},
  };
  for (const Case& c : cases) {
    GameDir dir("badconfig");
    dir.Write("Config.cfg", c.text);
    auto r = RunGame(dir, "--seed 1 --ticks 600 --status -");
    ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find(c.where), std::string::npos) << c.what << "\n" << r.output;
    EXPECT_NE(r.output.find("Config.cfg.bad"), std::string::npos) << c.what << "\n" << r.output;
    EXPECT_EQ(StatusField(r.output, "ticks"), 600) << c.what << ": the game keeps running";
    EXPECT_EQ(StatusField(r.output, "state"), 1) << c.what << ": defaults, so the name entry";
    // The copy must match byte for byte, so the player's damaged file is moved aside as it was,
    // even when it is empty.
    EXPECT_EQ(dir.Read("Config.cfg.bad"), c.text) << c.what;
    // The close saved the defaults over it, and they load.
    zx::Session s;
    s.SetDefaults();
    EXPECT_EQ(zx::LoadConfig(dir.File("Config.cfg"), s).status, zx::ConfigLoadResult::kLoaded) << c.what;
    // Zero profiles shows that nothing from the damaged file got through, not even from the one
    // cut short, whose full text has one profile.
    EXPECT_EQ(s.PlayerCount, 0) << c.what;
  }
}

TEST(StartUp, ScreenshotsAreWrittenAndRepeatable) {
  GameDir dir("shots");
  fs::path a = fs::path(dir.Path()) / "a.png", b = fs::path(dir.Path()) / "b.png";
  // The shot is taken at tick 150 and the run goes on to 160, so the picture is made in the middle
  // of a run and not at its end.
  auto r = RunGame(dir, "--seed 4 --ticks 160 --screenshot 150:" + a.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  r = RunGame(dir, "--seed 4 --ticks 160 --screenshot 150:" + b.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::string da((std::istreambuf_iterator<char>(fa)), {}), db((std::istreambuf_iterator<char>(fb)), {});
  // Checked before the rest, since two files that failed to open would read as two equal empty
  // strings, and substr(1, 3) would throw on them.
  ASSERT_GT(da.size(), 1000u);
  // A PNG file begins with one non-text byte followed by these three letters, hence the offset of
  // 1.
  EXPECT_EQ(da.substr(1, 3), "PNG");
  EXPECT_EQ(da, db) << "same seed and script, same picture";
}

TEST(StartUp, BadInputScriptStopsWithItsLine) {
  GameDir dir("badscript");
  // The second line has a tick and a command but no key code. Lines are counted from 1, and the
  // run has to stop on the fault and not skip the line.
  dir.Write("script.txt", "0 keydown 39\n3 keyup\n");
  auto r = RunGame(dir, "--ticks 10 --input " + dir.File("script.txt"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("input line 2"), std::string::npos) << r.output;
}

TEST(StartUp, ListImagesPrintsTheLoadOrder) {
  GameDir dir("list");
  auto r = RunGame(dir, "--list-images");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Searching backwards from position 0 can match only at the very start, so this checks that logo
  // is the first image printed.
  EXPECT_EQ(r.output.rfind("logo ", 0), 0u) << r.output.substr(0, 200);
}

}  // namespace

namespace {

TEST(CloseRequests, MainMenuShowsTheQuitPromptTheLogoRefuses) {
  GameDir dir("close");
  zx::Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), s, false, true));
  // During the logo the request is ignored; in the main menu it brings up the quit prompt.
  dir.Write("script.txt", "100 close\n");
  auto r = RunGame(dir, "--seed 1 --ticks 200 --status - --input " + dir.File("script.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "state"), 3);
  EXPECT_EQ(zxtest::StatusField(r.output, "ticks"), 200);
  // The second request comes 25 ticks after the logo ends, when the profile has led to the main
  // menu. State 10 is the quit prompt, and the refused request at tick 100 leaves nothing behind
  // that would close the game.
  dir.Write("script.txt", "100 close\n520 close\n");
  r = RunGame(dir, "--seed 1 --ticks 600 --status - --input " + dir.File("script.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "state"), 10);
}

}  // namespace
