// The state checker (--check-flow): seeded random input through menus, play,
// game over, the closing screens and the stage flow on every difficulty
// must never find a state that cannot be left, and a route taken away on
// purpose must be found, with the line naming the state.
#include "shell/flow_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "game_fixture.h"
#include "in_process_game.h"
#include "monkey_script.h"
#include "persistence/config.h"
#include "platform/device.h"
#include "platform/gui.h"
#include "platform/opener.h"
#include "screens/framework.h"
#include "shell/game.h"
#include "shell/states.h"

namespace {

using zxtest::GameDir;

void WriteProfile(const GameDir& dir) {
  zx::Session profile;
  profile.SetDefaults();
  profile.PlayerCount = 1;
  profile.PlayerNames[0] = "Monkey";
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), profile, false, true));
}

// The whole game in this process with the checker on, in `dir`.
class CheckedGame : public zxtest::InProcessGame {
 public:
  CheckedGame(const GameDir& dir, zx::HarnessOptions opt) : InProcessGame(dir, WithCheck(std::move(opt))) {}

 private:
  static zx::HarnessOptions WithCheck(zx::HarnessOptions o) {
    o.checkFlow = true;
    return o;
  }
};

struct MonkeyCase {
  const char* what;
  uint32_t seed;
  int startStage;  // 0: from the logo
  int difficulty;
  int lives;
  bool autoplay;
  bool profile;
  bool escapes;  // Escape and close requests among the input
  long ticks;
  std::vector<uint8_t> mustSee;  // what the seed is known to reach
};

class FlowMonkey : public ::testing::TestWithParam<MonkeyCase> {};

zx::HarnessOptions OptionsOf(const MonkeyCase& c) {
  zx::HarnessOptions opt;
  opt.seed = c.seed;
  opt.startStage = c.startStage;
  opt.difficulty = c.difficulty;
  opt.lives = c.lives;
  opt.autoplay = c.autoplay;
  return opt;
}

std::string ReplayArgs(const MonkeyCase& c) {
  return "--check-flow --seed " + std::to_string(c.seed) +
         (c.startStage ? " --start-stage " + std::to_string(c.startStage) : std::string()) +
         " --difficulty " + std::to_string(c.difficulty) + " --lives " + std::to_string(c.lives) +
         (c.autoplay ? " --autoplay" : "");
}

TEST_P(FlowMonkey, RandomInputNeverFindsAStateThatCannotBeLeft) {
  const MonkeyCase& c = GetParam();
  GameDir dir(std::string("monkey-") + std::to_string(c.seed));
  if (c.profile) WriteProfile(dir);
  CheckedGame game(dir, OptionsOf(c));
  ASSERT_TRUE(game.Created());
  zxtest::Monkey monkey(c.seed, c.escapes);
  const long ran = monkey.Run(game.Game(), c.ticks);
  const zx::FlowChecker* check = game.Game().FlowCheck();
  std::string seen;
  for (int code = 0; code < 256; ++code)
    if (check->Seen().test(static_cast<size_t>(code))) seen += " " + std::to_string(code);
  std::printf("%s: %ld ticks, states seen:%s\n", c.what, ran, seen.c_str());
  const std::string replay = "/tmp/zarvex-monkey-" + std::to_string(c.seed) + ".txt";
  if (!game.Game().FlowViolation().empty()) {
    std::ofstream(replay) << monkey.Script();
  }
  EXPECT_EQ(game.Game().FlowViolation(), "") << "replay: zarvex --headless --uncapped " << ReplayArgs(c)
                                             << " --input " << replay << "\nstates seen:" << seen;
  // Quitting is kept out of reach, so each seed covers its whole length.
  EXPECT_EQ(ran, c.ticks) << "ended in state " << int(game.Game().States().Current());
  for (uint8_t must : c.mustSee)
    EXPECT_TRUE(check->Seen().test(must)) << "state " << int(must) << " never reached; seen:" << seen;
}

// From the logo the clicks find the menus, the options and the profiles;
// with a start stage and one life the game is lost and the closing screens
// follow; the built-in player with a late start reaches stage complete and
// a briefing.
INSTANTIATE_TEST_SUITE_P(
    Seeds, FlowMonkey,
    ::testing::Values(
        MonkeyCase{"menus", 11, 0, 0, 3, false, true, true, 40000, {4, 6, 7, 8, 10, 14, 19, 33}},
        MonkeyCase{"menus again", 14, 0, 0, 3, false, true, true, 40000, {4, 9, 18, 20, 22, 30}},
        MonkeyCase{"first run", 12, 0, 0, 3, false, false, true, 20000, {1, 4}},
        MonkeyCase{"easy lost", 21, 1, 0, 1, false, true, true, 30000, {0, 12, 17, 22, 23, 30}},
        MonkeyCase{"medium lost", 22, 3, 1, 1, false, true, true, 30000, {13, 22, 23, 30}},
        MonkeyCase{"hard lost", 23, 11, 2, 1, false, true, true, 30000, {12, 22, 23, 30}},
        MonkeyCase{"stage flow easy", 31, 4, 0, 2, true, true, false, 40000, {15, 33}},
        MonkeyCase{"stage flow medium", 32, 14, 1, 9, true, true, false, 40000, {15}},
        MonkeyCase{"stage flow hard", 33, 10, 2, 9, true, true, false, 40000, {15}},
        MonkeyCase{"victory", 34, 15, 0, 9, true, true, false, 60000, {15, 32, 22, 30}}),
    [](const ::testing::TestParamInfo<MonkeyCase>& i) {
      std::string n = i.param.what;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// The checker itself: a help screen whose way out was broken on purpose.
// Each break is found, the run stops with the checker's status, and the
// line names the tick, the state and what is wrong.
TEST(FlowCheck, ABrokenRouteStopsTheRunWithTheLineNamingTheState) {
  struct Break {
    const char* what;
    // The broken step of the help screen, on the game's panel context; unset, the real one runs.
    std::function<void(zx::ScreenContext&)> enter, tick;
    const char* expected;
  };
  const Break breaks[] = {
      {"the back choice has no route",
       {},
       [](zx::ScreenContext& c) {
         c.TickPanel(zx::gsHelp, "scr_help", [&c] { c.ChooseAndSlideOut(1, "scr_help"); }, {});
       },
       "its slide is over, yet the screen stays"},
      {"the panel is never shown",
       [](zx::ScreenContext& c) {
         c.EnterPanel(zx::gsHelp, "scr_help", [&c] {
           if (zx::TGuiControl* p = c.Find("scr_help")) p->SetVisible(false);
         });
       },
       {},
       "its panel scr_help is not shown"},
      {"the slide-out restarts for ever",
       {},
       [](zx::ScreenContext& c) {
         if (c.choice.Any() && c.slide.StepsLeft < 2) c.SlidePanelOut("scr_help");
         c.TickPanel(zx::gsHelp, "scr_help", [&c] { c.ChooseAndSlideOut(1, "scr_help"); },
                     {{1, zx::gsMainMenu}});
       },
       "a way out was chosen 601 ticks ago"},
  };
  // The real help screen with one step swapped for the broken one.
  struct BrokenHelp final : zx::Screen {
    BrokenHelp(zx::Screen& r, zx::ScreenContext& c, const Break& b) : real(r), ui(c), broken(b) {}
    void Enter(uint8_t code) override { broken.enter ? broken.enter(ui) : real.Enter(code); }
    void Tick(uint8_t code) override { broken.tick ? broken.tick(ui) : real.Tick(code); }
    void Leave(uint8_t code) override { real.Leave(code); }
    void Render(uint8_t code, zx::FrameLayers& layers) override { real.Render(code, layers); }
    zx::Screen& real;
    zx::ScreenContext& ui;
    const Break& broken;
  };
  for (const Break& b : breaks) {
    SCOPED_TRACE(b.what);
    GameDir dir("flowbreak");
    WriteProfile(dir);
    // The menu is up at tick 495; help is clicked, and Esc taken once its slide is in.
    dir.Write("in.txt", "600 keydown 27\n601 keyup 27\n");
    zx::HarnessOptions opt;
    opt.inputPath = dir.File("in.txt");
    opt.ticks = 3000;
    CheckedGame game(dir, opt);
    ASSERT_TRUE(game.Created());
    zx::StateMachine& st = game.Game().States();
    ASSERT_NE(st.ScreenOf(zx::gsHelp), nullptr);
    BrokenHelp broken(*st.ScreenOf(zx::gsHelp), game.Game().Ui(), b);
    st.SetScreen(zx::gsHelp, &broken);
    for (int i = 0; i < 496; ++i) game.Game().Step();
    ASSERT_EQ(game.Game().States().Current(), zx::gsMainMenu);
    game.Game().States().Change(zx::gsHelp);
    EXPECT_EQ(game.Game().Run(), zx::kFlowCheckExit);
    const std::string& line = game.Game().FlowViolation();
    EXPECT_NE(line.find("state 6 (gsHelp)"), std::string::npos) << line;
    EXPECT_NE(line.find(b.expected), std::string::npos) << line;
    EXPECT_EQ(line.find("tick "), 12u) << line;
    st.SetScreen(zx::gsHelp, &broken.real);
  }
}

// The option through the real binary, and the replay: a seed's recorded
// script run by the binary ends where the run in this process ended.
TEST(FlowCheck, TheBinaryReplaysAMonkeyRunToTheSameEnd) {
  const MonkeyCase c{"replay", 41, 1, 1, 1, false, true, true, 2500, {}};
  GameDir dir("flowbin");
  WriteProfile(dir);
  std::string script;
  int state = -1, score = -1;
  {
    CheckedGame game(dir, OptionsOf(c));
    ASSERT_TRUE(game.Created());
    zxtest::Monkey monkey(c.seed);
    ASSERT_EQ(monkey.Run(game.Game(), c.ticks), c.ticks);
    ASSERT_EQ(game.Game().FlowViolation(), "");
    script = monkey.Script();
    state = game.Game().States().Current();
    score = game.Game().S().GetScore();
  }
  WriteProfile(dir);
  dir.Write("monkey.txt", script);
  auto r = zxtest::RunGame(dir, ReplayArgs(c) + " --ticks " + std::to_string(c.ticks) + " --input '" +
                                    dir.File("monkey.txt") + "' --status -");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "ticks"), c.ticks) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "state"), state) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "score"), score) << r.output;
}

}  // namespace
