// gsYourScore, gsYourCountry and gsSendScorePrompt: the closing sequence of
// a game, whether lost, won or left for the menu. The score is counted up,
// the country asked, and the score kept locally and, if wished, sent.
#include "core/session.h"
#include "gameplay/gproc.h"
#include "platform/canvas.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/high_scores.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kYourScorePanel = "scr_yourscoreis";
constexpr const char* kCountryPanel = "scr_ycountry";
constexpr const char* kSendScorePanel = "scr_sendscore";
}  // namespace

void ClosingScreens::Enter(uint8_t code) {
  switch (code) {
    case gsYourScore:
      EnterYourScore();
      break;
    case gsYourCountry:
      EnterYourCountry();
      break;
    case gsSendScorePrompt:
      ui_.EnterPanel(gsSendScorePrompt, kSendScorePanel);
      break;
    default:
      break;
  }
}

void ClosingScreens::Tick(uint8_t code) {
  switch (code) {
    case gsYourScore:
      TickYourScore();
      break;
    case gsYourCountry:
      TickYourCountry();
      break;
    case gsSendScorePrompt:
      TickSendScorePrompt();
      break;
    default:
      break;
  }
}

void ClosingScreens::Leave(uint8_t code) {
  switch (code) {
    case gsYourScore:
      ui_.LeavePanel(kYourScorePanel);
      break;
    case gsYourCountry:
      ui_.LeavePanel(kCountryPanel, [this] {
        // Stored as typed: the trim only decides whether a country was given.
        if (TGuiControl* edit = ui_.Find("e_ycountry")) ui_.session->Country = edit->Text();
      });
      break;
    case gsSendScorePrompt:
      ui_.LeavePanel(kSendScorePanel);
      break;
    default:
      break;
  }
}

void ClosingScreens::Render(uint8_t, FrameLayers& L) {
  const Session& s = *ui_.session;
  auto scorePage = [&](const char* name) {
    L.Backdrop(name, kFxCopy);
    L.DrawGui();
    L.CursorStep();
    L.UpdateParticles(0.01f);
    L.CursorLayer();
  };
  if (s.GameOverBackdrop) scorePage("scr_scene_game_over");
  if (s.VictoryBackdrop) scorePage("scr_scene_victory");
  if (!s.GameOverBackdrop && !s.VictoryBackdrop) {
    gproc_.DrawBackdrop();
    L.SpritePass(1.0f);
    gproc_.DrawSceneryOverlay();
    L.DrawGui();
    L.UpdateParticles(0.01f);
    L.CursorLayer();
  }
}

BackdropScene ClosingScreens::MovingBackdrop(uint8_t) const {
  const Session& s = *ui_.session;
  BackdropScene scene = BackdropScene::kNone;
  if (s.GameOverBackdrop) scene = BackdropScene::kGameOver;
  if (s.VictoryBackdrop) scene = BackdropScene::kVictory;
  return scene;
}

// --- your score -------------------------------------------------------------------------------

void ClosingScreens::EnterYourScore() {
  ui_.EnterPanel(gsYourScore, kYourScorePanel, [this] {
    ui_.SetCursorVisible(true);
    ReleaseMouse();
    ui_.session->ScreenTicks = 0;
    SetLabel("yourscore", "0");
    SetVisible("b_yourscore_next", false);
  });
}

void ClosingScreens::TickYourScore() {
  Session& s = *ui_.session;
  ui_.StepPanelSlide(kYourScorePanel);
  // Enter skips whatever is left of the count.
  if (Released(vk::kEnter) && s.ScreenTicks > kYourScoreNextTick) OnYourScoreNext();
  bool counted = false;
  if (s.ScreenTicks > kYourScoreCountTick) counted = CountLabel("yourscore");
  if (s.ScreenTicks > kYourScoreNextTick && counted) SetVisible("b_yourscore_next", true);
  if (s.ScreenTicks < s.GetScore() + 120) ++s.ScreenTicks;
  Frame(gsYourScore);
  ui_.ActOnChoices(kYourScorePanel, {{.choice = 1, .target = gsYourCountry}});
}

void ClosingScreens::OnYourScoreNext() {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kYourScorePanel);
}

// --- your country ------------------------------------------------------------------------------

void ClosingScreens::EnterYourCountry() {
  ui_.EnterPanel(gsYourCountry, kCountryPanel, [this] {
    TGuiControl* edit = ui_.Find("e_ycountry");
    if (edit) edit->SetText(ui_.session->Country);
    if (TGuiControl* next = ui_.Find("b_ycountry_next")) {
      next->SetEnabled(false);
      next->SetVisible(true);
    }
    if (edit) edit->SetFocus();
  });
}

void ClosingScreens::TickYourCountry() {
  ui_.StepPanelSlide(kCountryPanel);
  TGuiControl* edit = ui_.Find("e_ycountry");
  const bool given = !TrimSpaces(edit ? edit->Text() : ui_.session->Country).empty();
  if (TGuiControl* next = ui_.Find("b_ycountry_next")) next->SetEnabled(given);
  if (given && Released(vk::kEnter)) OnYourCountryNext();
  Frame(gsYourCountry);
  ui_.ActOnChoices(kCountryPanel, {{.choice = 1, .target = gsSendScorePrompt}});
}

void ClosingScreens::OnYourCountryNext() {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kCountryPanel);
}

// --- send score -------------------------------------------------------------------------------

void ClosingScreens::TickSendScorePrompt() {
  ui_.StepPanelSlide(kSendScorePanel);
  if (sending_) {
    // Escape stops the wait, not the send; then the flow goes on as after "yes".
    if (Released(vk::kEscape)) Call(backend_.cancelSubmit);
    if (!backend_.submitBusy || !backend_.submitBusy()) {
      sending_ = false;
      ui_.ChooseAndSlideOut(1, kSendScorePanel);
    }
  } else if (Released(vk::kEscape)) {
    OnSendScoreNo();
  }
  Frame(gsSendScorePrompt);
  for (int choice : {1, 2}) {
    if (!ChoiceDone(choice)) continue;
    ui_.RestorePanel(kSendScorePanel);
    FinishSendScore(choice == 1);
    return;
  }
}

void ClosingScreens::OnSendScoreYes() {
  if (sending_) return;
  // The panel stays up, saying so, while the server is asked.
  if (backend_.startSubmit && backend_.startSubmit()) {
    sending_ = true;
    return;
  }
  ui_.ChooseAndSlideOut(1, kSendScorePanel);
}

void ClosingScreens::OnSendScoreNo() {
  // The score is on its way already: "no" only stops the wait, like Escape.
  if (sending_) {
    Call(backend_.cancelSubmit);
    return;
  }
  ui_.ChooseAndSlideOut(2, kSendScorePanel);
}

void ClosingScreens::FinishSendScore(bool send) {
  Session& s = *ui_.session;
  StateMachine& states = *ui_.states;
  SwitchMusic(kEndingMusic, kMenuMusic);
  ui_.PlayCheck();
  states.LeaveState(gsSendScorePrompt);
  states.LeaveState(gsPlaying);
  // Declining to send still keeps the score in the local table.
  if (InsertHighScore(s, s.PlayerName, s.GetScore(), s.Difficulty)) {
    s.HighScoreView = s.Difficulty;
    states.EnterState(gsHighScores);
  } else {
    states.EnterState(gsMainMenu);
  }
  // The next screen is already up while the server is asked.
  if (send) Call(backend_.submitScore);
}

}  // namespace zx
