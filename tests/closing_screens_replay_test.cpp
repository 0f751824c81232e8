// A new player's keyboard through a lost game: a letter and Enter every
// so often, Escape now and then. However the presses fall on the slides of
// the your-score and your-country panels, the closing screens give way and
// the game ends in the menus (the high-score table or the main menu).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/session.h"
#include "game_fixture.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "shell/flow_check.h"
#include "shell/states.h"

namespace {

using zxtest::GameDir;

struct Timing {
  const char* what;
  uint32_t seed;
  int difficulty;
  long enterFrom, enterEvery;  // a letter and Enter (VK 13)
  long escFrom;                // Escape at these offsets of every thousand ticks
  long escA, escB;
  long ticks;
};

std::string Script(const Timing& t) {
  std::ostringstream s;
  for (long k = 0; k < t.ticks; ++k) {
    if (k >= t.enterFrom && (k - t.enterFrom) % t.enterEvery == 0)
      s << k << " text a\n" << k << " keydown 13\n";
    if (k > t.enterFrom && (k - 1 - t.enterFrom) % t.enterEvery == 0) s << k << " keyup 13\n";
    const long in = k % 1000;
    if (k >= t.escFrom && (in == t.escA || in == t.escB)) s << k << " keydown 27\n";
    if (k > t.escFrom && (in == t.escA + 1 || in == t.escB + 1)) s << k << " keyup 27\n";
  }
  return s.str();
}

class ClosingScreens : public ::testing::TestWithParam<Timing> {};

TEST_P(ClosingScreens, ALostGameWithKeysAtAnyPaceEndsInTheMenus) {
  const Timing& t = GetParam();
  GameDir dir("closing");
  zx::Session profile;
  profile.SetDefaults();
  profile.PlayerCount = 1;
  profile.PlayerNames[0] = "Newcomer";
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), profile, false, true));
  dir.Write("keys.txt", Script(t));
  zx::HarnessOptions opt;
  opt.seed = t.seed;
  opt.startStage = 1;
  opt.difficulty = t.difficulty;
  opt.inputPath = dir.File("keys.txt");
  opt.checkFlow = true;
  zxtest::InProcessGame game(dir, opt);
  ASSERT_TRUE(game.Created());
  for (long k = 0; k < t.ticks && game.Game().Step(); ++k) {
  }
  EXPECT_EQ(game.Game().FlowViolation(), "");
  EXPECT_EQ(game.Game().gamesOver, 1) << "the undefended game is lost within the run";
  const uint8_t s = game.State();
  EXPECT_TRUE(s == zx::gsMainMenu || s == zx::gsHighScores || s == zx::gsExitGamePrompt)
      << "ended in state " << int(s) << " (" << zx::StateName(s) << ")";
}

// The first row is the reported recipe (the game is lost about tick 19000
// and the country panel slid out to 7 pixels short of its target just as
// the next Enter came, every 100 ticks for good); the others move the
// presses against the slides.
INSTANTIATE_TEST_SUITE_P(Timings, ClosingScreens,
                         ::testing::Values(Timing{"recipe", 9, 2, 1000, 100, 2000, 50, 250, 24000},
                                           Timing{"enter every 99", 9, 2, 1000, 99, 2000, 50, 250, 24000},
                                           Timing{"enter every 101", 9, 2, 1003, 101, 2000, 50, 250, 24000},
                                           Timing{"enter every 50", 9, 2, 1000, 50, 2000, 75, 275, 24000},
                                           Timing{"enter every 7", 9, 2, 1000, 7, 2000, 50, 250, 24000},
                                           Timing{"easy, enter every 100", 4, 0, 1040, 100, 2000, 150, 650,
                                                  40000}),
                         [](const ::testing::TestParamInfo<Timing>& i) {
                           std::string n = i.param.what;
                           for (char& ch : n)
                             if (ch == ' ' || ch == ',') ch = '_';
                           return n;
                         });

}  // namespace
