// The screens around play as the running game registers them: every play
// code is served by its own screen, which carries the state's close rule and
// moving backdrop, and a window close request in play goes where that rule
// says. Shutdown takes the screens off the state table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "gameplay/play_module.h"
#include "shell/game.h"
#include "shell/menu_sprites.h"
#include "tests/game_fixture.h"
#include "tests/in_process_game.h"

namespace zx {
namespace {

// The shutdown test walks this list, while the close-rule test spells out the same eleven codes in
// its own table. A code added to one belongs in the other too, or half of its behaviour goes
// unchecked.
constexpr uint8_t kPlayCodes[] = {gsExitToMenuPrompt, gsPlaying,      gsGameOver,     gsChooseDifficulty,
                                  gsStageComplete,    gsPaused,       gsYourScore,    gsSendScorePrompt,
                                  gsYourCountry,      gsVictoryScene, gsBriefingScene};

class PlayScreensGame : public ::testing::Test {
 protected:
  // Also called by hand from the close-request test, so it has to build everything from nothing
  // and rely on no state left by an earlier run.
  void SetUp() override {
    dir_ = std::make_unique<zxtest::GameDir>("play_screens");
    HarnessOptions options;
    options.seed = 5;
    run_ = std::make_unique<zxtest::InProcessGame>(*dir_, options);
    ASSERT_TRUE(run_->Created());
    game_ = &run_->Game();
  }
  // The game goes before the directory it was built over. game_ points into run_, so it must not
  // be used again until SetUp has set it afresh.
  void TearDown() override {
    run_.reset();
    dir_.reset();
  }

  StateMachine& States() { return game_->States(); }
  uint8_t State() { return States().Current(); }
  // A stage in play, as the briefing leaves it.
  void Play() {
    // The state the game is in is left first, so its leave handler runs before the stage is built.
    // Entering gsPlaying comes after the setup, and the single Step lets one tick run on the
    // finished stage.
    States().LeaveState(State());
    game_->S().Stage = 2;
    game_->Play()->GProc().SetupStageWithScenery();
    States().EnterState(gsPlaying);
    game_->Step();
  }

  std::unique_ptr<zxtest::GameDir> dir_;
  std::unique_ptr<zxtest::InProcessGame> run_;
  Game* game_ = nullptr;
};

TEST_F(PlayScreensGame, EachPlayCodeHasItsCloseRuleAndBackdrop) {
  using B = BackdropScene;
  // The last three fields are the backdrop wanted with neither flag set, with GameOverBackdrop
  // alone and with VictoryBackdrop alone. The score screens follow the flags, while gsGameOver and
  // gsVictoryScene keep their own scene whatever the flags say.
  struct Case {
    uint8_t code;
    CloseAction close;
    B plain, afterGameOver, afterVictory;
  };
  const Case cases[] = {
      {gsExitToMenuPrompt, CloseAction::kRefuse, B::kNone, B::kNone, B::kNone},
      {gsPlaying, CloseAction::kExitPrompt, B::kNone, B::kNone, B::kNone},
      {gsGameOver, CloseAction::kRefuse, B::kGameOver, B::kGameOver, B::kGameOver},
      {gsChooseDifficulty, CloseAction::kQuitPrompt, B::kNone, B::kNone, B::kNone},
      {gsStageComplete, CloseAction::kRefuse, B::kNone, B::kNone, B::kNone},
      {gsPaused, CloseAction::kLeavePauseToExitPrompt, B::kNone, B::kNone, B::kNone},
      {gsYourScore, CloseAction::kRefuse, B::kNone, B::kGameOver, B::kVictory},
      {gsSendScorePrompt, CloseAction::kRefuse, B::kNone, B::kGameOver, B::kVictory},
      {gsYourCountry, CloseAction::kRefuse, B::kNone, B::kGameOver, B::kVictory},
      {gsVictoryScene, CloseAction::kRefuse, B::kVictory, B::kVictory, B::kVictory},
      {gsBriefingScene, CloseAction::kRefuse, B::kNone, B::kNone, B::kNone},
  };
  Session& s = game_->S();
  for (const Case& c : cases) {
    const Screen* screen = States().ScreenOf(c.code);
    ASSERT_NE(screen, nullptr) << int(c.code);
    EXPECT_EQ(screen->OnClose(c.code), c.close) << int(c.code);
    // The order here must match want below: index 1 sets the game-over flag and is compared with
    // afterGameOver, index 2 sets the victory flag and is compared with afterVictory.
    const std::pair<bool, bool> flags[] = {{false, false}, {true, false}, {false, true}};
    const B want[] = {c.plain, c.afterGameOver, c.afterVictory};
    for (size_t i = 0; i < 3; ++i) {
      s.GameOverBackdrop = flags[i].first;
      s.VictoryBackdrop = flags[i].second;
      EXPECT_EQ(screen->MovingBackdrop(c.code), want[i]) << int(c.code) << " flags " << i;
    }
  }
  // Both pictures asked for: the victory's scene moves over them.
  s.GameOverBackdrop = s.VictoryBackdrop = true;
  EXPECT_EQ(States().ScreenOf(gsYourScore)->MovingBackdrop(gsYourScore), B::kVictory);
}

TEST_F(PlayScreensGame, ACloseRequestInPlayGoesWhereTheScreenSays) {
  struct Case {
    const char* name;
    uint8_t from;
    uint8_t after;
  };
  const Case cases[] = {
      {"playing", gsPlaying, gsExitToMenuPrompt},
      {"paused", gsPaused, gsExitToMenuPrompt},
      {"stage complete", gsStageComplete, gsStageComplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A close request moves the game on to another state, so each case gets a new game. The
    // fixture's own TearDown still runs after the last one.
    TearDown();
    SetUp();
    Play();
    ASSERT_EQ(State(), gsPlaying);
    if (c.from == gsPaused) game_->WindowLeft();  // minimising pauses
    // Entered straight from play, without LeaveState, so the stage stays as Play built it.
    if (c.from == gsStageComplete) States().EnterState(gsStageComplete);
    ASSERT_EQ(State(), c.from);
    EXPECT_FALSE(game_->FormCloseQuery()) << "the game never closes from play";
    EXPECT_EQ(State(), c.after);
    if (c.after == gsExitToMenuPrompt) {
      ASSERT_NE(game_->Cursor(), nullptr);
      EXPECT_TRUE(game_->Cursor()->Visible) << "the prompt shows the pointer";
      EXPECT_TRUE(game_->Gui().FindControl("scr_exittomm")->Visible());
    }
  }
}

TEST_F(PlayScreensGame, ShutdownTakesThePlayScreensOffTheTable) {
  // Checked before the shutdown as well, so that the nulls found afterwards can only come from
  // FormDestroy and not from codes that never had a screen.
  for (uint8_t code : kPlayCodes) ASSERT_NE(States().ScreenOf(code), nullptr) << int(code);
  game_->FormDestroy();
  // A code whose screen is gone does nothing rather than call into freed memory.
  for (uint8_t code : kPlayCodes) EXPECT_EQ(States().ScreenOf(code), nullptr) << int(code);
}

}  // namespace
}  // namespace zx
