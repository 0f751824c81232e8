/*
 * Checks how the state machine dispatches by state code, how a started game's screens answer close
 * requests and frame questions, and how the frame stepper turns clock values into steps. The
 * dispatch and stepper tests work on bare objects, with closures installed through FunctionScreens
 * where handlers are needed. The others start a whole game in a scratch folder and look into its
 * machine: ScreenOf finds the screen for a code, and the screen is then asked with that same code,
 * so its answer can depend on the code.
 */
#include "shell/states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "in_process_game.h"
#include "shell/game.h"
#include "tests/function_screen.h"

namespace zx {
namespace {

// The machine is bare, so none of these codes has a screen. The stored state serves as a marker:
// if an enter, tick or leave call changed it, the final Current() check would fail.
TEST(StateMachine, CodesWithoutHandlersDoNothing) {
  StateMachine m;
  m.Store(gsMainMenu);
  for (int code : {2, 5, 11, 16, 21, 24, 28, 29, 34, 200, 255}) {
    m.EnterState(static_cast<uint8_t>(code));
    m.TickDispatch(static_cast<uint8_t>(code));
    m.LeaveState(static_cast<uint8_t>(code));
    EXPECT_EQ(m.ScreenOf(static_cast<uint8_t>(code)), nullptr);
  }
  EXPECT_EQ(m.Current(), gsMainMenu);
}

// The enter closures store their own code, and each tick dispatches on Current(), so "tick 4" is
// logged only if the state is already 4 by then. One shared log proves the order across both
// states.
TEST(StateMachine, ChangeLeavesTheOldStateThenEntersTheNew) {
  StateMachine m;
  zxtest::FunctionScreens screens(m);
  std::vector<std::string> log;
  screens.Set(gsMainMenu, {[&] { log.push_back("enter 4"), m.Store(gsMainMenu); },
                           [&] { log.push_back("tick 4"); }, [&] { log.push_back("leave 4"); }});
  screens.Set(gsHelp, {[&] { log.push_back("enter 6"), m.Store(gsHelp); }, nullptr,
                       [&] { log.push_back("leave 6"); }});
  // Entering directly gives the first state without a leave before it, so the log begins with
  // "enter 4".
  m.EnterState(gsMainMenu);
  m.TickDispatch(m.Current());
  m.Change(gsHelp);
  m.TickDispatch(m.Current());  // no tick handler: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"enter 4", "tick 4", "leave 4", "enter 6"}));
  EXPECT_EQ(m.Current(), gsHelp);
}

// The rule each screen of a started game gives a close request; a code
// without a screen refuses.
TEST(CloseRequest, AnswerDependsOnTheState) {
  zxtest::GameDir dir("close-rules");
  zxtest::InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  const StateMachine& m = g.Game().States();
  // The null branch here supplies the refusal for a code without a screen. Code 2 has none after
  // start-up, so its expectation below rests on the lookup giving null.
  auto CloseActionFor = [&m](uint8_t s) {
    const Screen* screen = m.ScreenOf(s);
    return screen ? screen->OnClose(s) : CloseAction::kRefuse;
  };
  for (int s : {4, 6, 7, 8, 9, 14, 19, 20, 25, 26, 27})
    EXPECT_EQ(CloseActionFor(static_cast<uint8_t>(s)), CloseAction::kQuitPrompt) << s;
  EXPECT_EQ(CloseActionFor(gsPaused), CloseAction::kLeavePauseToExitPrompt);
  EXPECT_EQ(CloseActionFor(gsPlaying), CloseAction::kExitPrompt);
  EXPECT_EQ(CloseActionFor(gsShareScreen), CloseAction::kAllowIfCountdownDone);
  for (int s : {0, 1, 3, 10, 13, 15, 18, 22, 23, 30, 32, 33, 2, 99})
    EXPECT_EQ(CloseActionFor(static_cast<uint8_t>(s)), CloseAction::kRefuse) << s;
}

// The shell acts on the current screen's rule: the menus open the quit
// prompt, the prompt itself and the name screens keep the window.
TEST(CloseRequest, TheShellActsOnTheCurrentScreensRule) {
  zxtest::GameDir dir("close-acts");
  zxtest::InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsEnterName, 600)) << "a first start asks for a name after the logo";
  struct Case {
    uint8_t from, after;
  };
  // The last three rows end where they began, which is how a refused request shows. The rows share
  // one game, so each starts from the state the previous row left, usually the exit prompt.
  const Case cases[] = {
      {gsMainMenu, gsExitGamePrompt},       {gsHelp, gsExitGamePrompt},
      {gsOptions, gsExitGamePrompt},        {gsControlsOptions, gsExitGamePrompt},
      {gsHighScores, gsExitGamePrompt},     {gsClearScoresPrompt, gsExitGamePrompt},
      {gsChangePlayer, gsExitGamePrompt},   {gsDeletePlayerPrompt, gsExitGamePrompt},
      {gsExitGamePrompt, gsExitGamePrompt}, {gsCreatePlayer, gsCreatePlayer},
      {gsEnterName, gsEnterName},
  };
  StateMachine& m = g.Game().States();
  for (const Case& c : cases) {
    m.Change(c.from);
    ASSERT_EQ(m.Current(), c.from);
    g.Steps(3);  // a request in the middle of the panel's slide
    // The answer is false both when a prompt opens and when the request is refused; only the state
    // tells them apart. It is read with no step in between, so the change must happen inside the
    // call.
    EXPECT_FALSE(g.Game().FormCloseQuery()) << int(c.from);
    EXPECT_EQ(m.Current(), c.after) << int(c.from);
  }
}

// Start-up gives every code of the table its screen, and no other code one.
TEST(StateTable, EveryCodeHasItsScreenAfterStartUp) {
  zxtest::GameDir dir("state-table");
  zxtest::InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  const StateMachine& m = g.Game().States();
  for (uint8_t code : kStateCodes) {
    const Screen* screen = m.ScreenOf(code);
    ASSERT_NE(screen, nullptr) << int(code);
  }
  for (int code : {2, 5, 11, 16, 21, 24, 28, 29, 34, 200, 255})
    EXPECT_EQ(m.ScreenOf(static_cast<uint8_t>(code)), nullptr) << code;
}

TEST(FrameStep, FirstRenderAndSameTickAndClamp) {
  FrameStepper f;
  // A difference of one clock tick gives 0.001, which is also the ceiling: 5001 to 5250 is 249
  // ticks and still gives 0.001. The last render time moves to 5250 all the same, so the excess is
  // dropped and not made up on later frames.
  EXPECT_FLOAT_EQ(f.Step(5000), 0.001f);  // first render
  EXPECT_FLOAT_EQ(f.Step(5000), 0.0f);    // same clock tick
  EXPECT_FLOAT_EQ(f.Step(5001), 0.001f);
  EXPECT_FLOAT_EQ(f.Step(5250), 0.001f);  // long frames are clamped
  EXPECT_EQ(f.LastRenderTime(), 5250u);
}

TEST(FrameStep, ClockWrapIsAShortStepNotAHugeOne) {
  FrameStepper f;
  f.Step(0xFFFFFFF0u);
  // In 32-bit unsigned arithmetic the gap is 16 ticks up to the wrap plus 5 after it, 21 in all,
  // which the clamp cuts to 0.001. A negative step would fail here.
  EXPECT_FLOAT_EQ(f.Step(0x00000005u), 0.001f);
  EXPECT_EQ(f.LastRenderTime(), 5u);
}

// How each screen of a started game starts a menu-like frame; a code
// without a screen polls nothing, queues nothing and clears to black.
TEST(StateTables, BackdropAndKeyboardStates) {
  zxtest::GameDir dir("frame-rules");
  zxtest::InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  const StateMachine& m = g.Game().States();
  // A code without a screen gets a default TickFrame, so the last loop also pins that struct's
  // defaults for polling and backdrop.
  auto FrameOf = [&m](int s) {
    const Screen* screen = m.ScreenOf(static_cast<uint8_t>(s));
    return screen ? screen->FrameOf(static_cast<uint8_t>(s)) : TickFrame{};
  };
  auto DrawsMenuBackdrop = [&](int s) { return FrameOf(s).bottom == TickFrame::Bottom::kMenuBackdrop; };
  auto PollsKeyboard = [&](int s) { return FrameOf(s).pollKeys; };
  for (int s : {1, 6, 7, 9, 10, 14, 18, 19, 20, 25, 26, 27}) EXPECT_TRUE(DrawsMenuBackdrop(s)) << s;
  for (int s : {0, 3, 4, 8, 12, 13, 17, 31, 33}) EXPECT_FALSE(DrawsMenuBackdrop(s)) << s;
  for (int s : {4, 12, 27, 30}) EXPECT_TRUE(PollsKeyboard(s)) << s;
  EXPECT_FALSE(PollsKeyboard(gsHelp));
  // The sweep over the whole table makes these rules exact in both directions: a state that starts
  // or stops polling keys, or drawing the stage, has to be changed here too.
  for (uint8_t s : kStateCodes) {
    const bool pollsKeys = s == gsMainMenu || s == gsPlaying || s == gsControlsOptions || s == gsYourCountry;
    EXPECT_EQ(PollsKeyboard(s), pollsKeys) << int(s);
    const bool stage = s == gsPlaying || s == gsPaused || s == gsExitToMenuPrompt;
    EXPECT_EQ(FrameOf(s).bottom == TickFrame::Bottom::kStageBackground, stage) << int(s);
    EXPECT_EQ(FrameOf(s).clearColour, s == gsBriefingScene ? 0xFFFFFFFFu : 0xFF000000u) << int(s);
  }
  for (int s : {2, 5, 11, 200}) {
    EXPECT_FALSE(PollsKeyboard(s)) << s;
    EXPECT_EQ(FrameOf(s).bottom, TickFrame::Bottom::kNone) << s;
  }
}

}  // namespace
}  // namespace zx
