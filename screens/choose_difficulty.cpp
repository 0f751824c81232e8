// gsChooseDifficulty: the new game's first screen. Three difficulties lead
// to the briefing, back (or Esc) returns to the main menu.
#include "core/session.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kPanel = "scr_choosedif";
}  // namespace

void ChooseDifficultyScreen::OnNewGame() {
  Session& s = *ui_.session;
  s.SetScore(0);
  s.PendingScore = 0;
  s.Stage = 1;
  s.GameOverBackdrop = false;
  s.VictoryBackdrop = false;
  if (backend_.newGameLives > 0) s.Lives = backend_.newGameLives;
  ui_.PlayCheck();
  ui_.states->LeaveState(gsMainMenu);
  ui_.states->EnterState(gsChooseDifficulty);
}

void ChooseDifficultyScreen::Enter(uint8_t) { ui_.EnterPanel(gsChooseDifficulty, kPanel); }

void ChooseDifficultyScreen::Tick(uint8_t) {
  ui_.TickPanel(
      gsChooseDifficulty, kPanel, [this] { OnBack(); },
      {{.choice = 1, .target = gsMainMenu}, {.choice = 2, .target = gsBriefingScene, .step = [this] {
                                               SwitchMusic(kMenuMusic, kBriefingMusic);
                                               ui_.PlayCheck();
                                             }}});
}

void ChooseDifficultyScreen::Leave(uint8_t) { ui_.LeavePanel(kPanel); }

void ChooseDifficultyScreen::Render(uint8_t, FrameLayers& layers) { DefaultRow(layers); }

CloseAction ChooseDifficultyScreen::OnClose(uint8_t) const { return CloseAction::kQuitPrompt; }

void ChooseDifficultyScreen::OnBack() {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kPanel);
}

void ChooseDifficultyScreen::OnChoose(uint8_t difficulty) {
  // The click sound waits for the end of the slide, with the music change.
  if (ui_.OtherChoicePending(2)) return;
  ui_.session->Difficulty = difficulty;
  ui_.ChooseAndSlideOut(2, kPanel);
}

}  // namespace zx
