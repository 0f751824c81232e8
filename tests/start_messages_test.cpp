// What a player is told at start-up about damaged or missing files: the
// device's error box (stderr when headless) says which file and what now.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/session.h"
#include "game_fixture.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "shell/states.h"

namespace {

using zxtest::GameDir;
using zxtest::InProcessGame;

// Searches all the boxes for a part of the text, so a test need not know their number, order or
// full wording. With no boxes at all the answer is false.
bool Mentions(const std::vector<std::string>& errors, const std::string& what) {
  for (const std::string& e : errors)
    if (e.find(what) != std::string::npos) return true;
  return false;
}

TEST(StartMessages, ADamagedConfigIsShownInTheErrorBoxAndKeptAside) {
  zx::Session beyond;
  beyond.SetDefaults();
  beyond.PlayerCount = 2;
  beyond.PlayerNames[0] = "Ann";
  beyond.PlayerNames[1] = "Bob";
  // Profiles are indexed from 0, so with a count of 2 the valid values are 0 and 1. The file stays
  // well formed and fails on sense rather than on syntax.
  beyond.CurrentPlayer = 2;  // one past the last profile
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  GameDir scratch("cfgwrite");
  // The damaged text is produced by SaveConfig itself, so it differs from a good file just in that
  // one value.
  ASSERT_TRUE(zx::SaveConfig(scratch.File("Config.cfg"), beyond, false, true));
  const Case cases[] = {
      {"not a config", "not\r\na config\r\n", "line 3"},
      {"current profile beyond the profiles", scratch.Read("Config.cfg"), "beyond the number of profiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDir dir("cfgbox");
    // Puts a file in the way of the set-aside copy. The new damaged file must take the .bad name
    // and the earlier one must move on to .bad.1, with neither lost.
    dir.Write("Config.cfg.bad", "an earlier damaged file");
    dir.Write("Config.cfg", c.text);
    InProcessGame game(dir);
    ASSERT_TRUE(game.Created());
    const auto& errors = game.Device().errors;
    EXPECT_TRUE(Mentions(errors, "Config.cfg")) << (errors.empty() ? "no box" : errors[0]);
    EXPECT_TRUE(Mentions(errors, c.says)) << (errors.empty() ? "no box" : errors[0]);
    EXPECT_TRUE(Mentions(errors, "Config.cfg.bad")) << "where it went";
    EXPECT_EQ(dir.Read("Config.cfg.bad"), c.text);
    EXPECT_EQ(dir.Read("Config.cfg.bad.1"), "an earlier damaged file") << "the earlier copy is kept";
    // The defaults: no profile, so the logo leads to the name entry, and no "Hello, !".
    EXPECT_EQ(game.Game().S().PlayerCount, 0);
    EXPECT_EQ(game.Game().S().CurrentPlayer, 0);
    // The logo ends after 495 ticks, so 600 steps are enough to reach the name entry.
    EXPECT_TRUE(game.StepUntil(zx::gsEnterName, 600));
  }
}

TEST(StartMessages, AMissingOrUnreadableLayoutIsShownInTheErrorBox) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "unreadable");
    GameDir dir("nolayout");
    if (missing)
      std::filesystem::remove(dir.File("Data/gfx.fgg"));
    else
      dir.Write("Data/gfx.fgg", "\x05\x00\x00\x00junk");
    InProcessGame game(dir);
    // Unlike a damaged config, a layout that can't be loaded stops the start. The device's errors
    // can still be read from the game object, which is how the message is checked.
    EXPECT_FALSE(game.Created());
    const auto& errors = game.Device().errors;
    EXPECT_TRUE(Mentions(errors, "Data/gfx.fgg")) << (errors.empty() ? "no box" : errors[0]);
  }
}

}  // namespace
