// The screens that close a stage or a game: stage complete with its counted
// score, game over, and your score -> your country -> send score.
#include "gameplay/gproc.h"
#include "platform/key_codes.h"
#include "screens/high_scores.h"
#include "screens/stage_flow.h"
#include "screens/stage_flow_detail.h"

namespace zx {

using flow_detail::Call;
using flow_detail::ChoiceDone;
using flow_detail::Control;
using flow_detail::CountLabel;
using flow_detail::Frame;
using flow_detail::kCountryPanel;
using flow_detail::kGameOverPanel;
using flow_detail::kSendScorePanel;
using flow_detail::kStageCompletePanel;
using flow_detail::kYourScorePanel;
using flow_detail::Released;
using flow_detail::S;
using flow_detail::SetLabel;
using flow_detail::SetVisible;
using flow_detail::ShowInFront;
using flow_detail::States;

// --- stage complete ------------------------------------------------------------------------

void StageFlowScreens::EnterStageComplete() {
  // The state is stored directly and gsPlaying is not left here; TickStageComplete leaves both
  // when the player moves on. The tick counter, label and pending choice all start afresh.
  gproc_.HideDust();
  States().Store(gsStageComplete);
  Screens().PlaySound("stagecomplete");
  S().ScreenTicks = 0;
  SetLabel("sc_score", "0");
  SetVisible("b_stagecomplete_next", false);
  Screens().choice.Clear();
  SlidePanelIn(kStageCompletePanel);
  Call(backend_.noteStageComplete);
}

// ScreenTicks paces the screen: the panel and cursor come up on the tick that finds 50, the label
// counts from 201 on, and next follows once the label is finished. Next or Enter only records
// choice 1; the stage advances when the slide is over too.
void StageFlowScreens::TickStageComplete() {
  Session& s = S();
  StepPanelSlide(kStageCompletePanel);
  if (s.ScreenTicks == kStageCompletePanelTick) {
    ShowInFront(kStageCompletePanel);
    ReleaseMouse();
    Screens().SetCursorVisible(true);
  }
  bool counted = false;
  if (s.ScreenTicks > kStageCompleteCountTick) counted = CountLabel("sc_score");
  // The counter stops at the score plus 200, however long the player waits. With a score of 5 it
  // rests at 205, still above 200, so the label keeps counting.
  if (s.ScreenTicks < s.GetScore() + kStageCompleteCountTick) ++s.ScreenTicks;
  Frame(gsStageComplete);
  // A score of 0 needs its own test. The counter then stops at 200 while the count needs more than
  // 200, so counted would stay false and the next button would never show.
  if (counted || s.GetScore() == 0) {
    SetVisible("b_stagecomplete_next", true);
    if (Released(vk::kEnter)) OnStageCompleteNext();
  }
  if (ChoiceDone(1)) {
    RestorePanel(kStageCompletePanel);
    States().LeaveState(gsStageComplete);
    States().LeaveState(gsPlaying);
    gproc_.AdvanceStage();
  }
}

void StageFlowScreens::LeaveStageComplete() {
  SetVisible("b_stagecomplete_next", false);
  LeavePanel(kStageCompletePanel);
}

void StageFlowScreens::OnStageCompleteNext() { ChooseAndSlideOut(1, kStageCompletePanel); }

// --- game over --------------------------------------------------------------------------------

void StageFlowScreens::EnterGameOver() {
  Session& s = S();
  States().Store(gsGameOver);
  gproc_.ClearAll();
  States().LeaveState(gsPlaying);
  s.ScreenTicks = 0;
  ReleaseMouse();
  SwitchMusic(kStageMusic, kEndingMusic);
  Screens().PlaySound("gameover");
  // Call takes only hooks without arguments, so this one is tested by hand.
  if (backend_.setWindowTimer) backend_.setWindowTimer(false);
  s.GameOverBackdrop = true;  // the closing screens show the game-over picture
  Call(backend_.noteGameOver);
}

// Time alone moves this screen on; no key is read here. The panel test comes before the increment,
// so the panel shows on the 61st tick, while the state ends on the 500th, after its last frame is
// drawn.
void StageFlowScreens::TickGameOver() {
  Session& s = S();
  if (s.ScreenTicks == kGameOverPanelTick) ShowInFront(kGameOverPanel);
  Frame(gsGameOver);
  if (++s.ScreenTicks == kGameOverTicks) {
    States().LeaveState(gsGameOver);
    States().EnterState(gsYourScore);
  }
}

void StageFlowScreens::LeaveGameOver() { LeavePanel(kGameOverPanel); }

// --- your score -------------------------------------------------------------------------------

void StageFlowScreens::EnterYourScore() {
  EnterPanel(gsYourScore, kYourScorePanel, [this] {
    Screens().SetCursorVisible(true);
    ReleaseMouse();
    // After game over the shared counter arrives here at 500, past both thresholds of
    // TickYourScore. Without this reset the count would start at once and Enter would be accepted
    // on the first tick.
    S().ScreenTicks = 0;
    SetLabel("yourscore", "0");
    SetVisible("b_yourscore_next", false);
  });
}

void StageFlowScreens::TickYourScore() {
  Session& s = S();
  StepPanelSlide(kYourScorePanel);
  // Enter skips whatever is left of the count.
  if (Released(vk::kEnter) && s.ScreenTicks > kYourScoreNextTick) OnYourScoreNext();
  bool counted = false;
  if (s.ScreenTicks > kYourScoreCountTick) counted = CountLabel("yourscore");
  if (s.ScreenTicks > kYourScoreNextTick && counted) SetVisible("b_yourscore_next", true);
  // The limit lies 20 above kYourScoreNextTick even for a score of 0: the counter then stops at
  // 120, the label counts from 41 and next shows from 101. No zero test is needed, unlike in
  // TickStageComplete.
  if (s.ScreenTicks < s.GetScore() + 120) ++s.ScreenTicks;
  Frame(gsYourScore);
  ActOnChoices(kYourScorePanel, {{.choice = 1, .target = gsYourCountry}});
}

void StageFlowScreens::LeaveYourScore() { LeavePanel(kYourScorePanel); }

void StageFlowScreens::OnYourScoreNext() {
  PlayCheck();
  ChooseAndSlideOut(1, kYourScorePanel);
}

// --- your country ------------------------------------------------------------------------------

void StageFlowScreens::EnterYourCountry() {
  EnterPanel(gsYourCountry, kCountryPanel, [] {
    TGuiControl* edit = Control("e_ycountry");
    if (edit) edit->SetText(S().Country);
    if (TGuiControl* next = Control("b_ycountry_next")) {
      next->SetEnabled(false);
      next->SetVisible(true);
    }
    if (edit) edit->SetFocus();
  });
}

void StageFlowScreens::TickYourCountry() {
  StepPanelSlide(kCountryPanel);
  TGuiControl* edit = Control("e_ycountry");
  // Without an edit control the stored country is judged instead. Text of spaces alone trims to
  // nothing, which keeps next disabled and Enter ignored.
  const bool given = !TrimSpaces(edit ? edit->Text() : S().Country).empty();
  if (TGuiControl* next = Control("b_ycountry_next")) next->SetEnabled(given);
  if (given && Released(vk::kEnter)) OnYourCountryNext();
  Frame(gsYourCountry);
  ActOnChoices(kCountryPanel, {{.choice = 1, .target = gsSendScorePrompt}});
}

void StageFlowScreens::LeaveYourCountry() {
  LeavePanel(kCountryPanel, [] {
    // Stored as typed: the trim only decides whether a country was given.
    if (TGuiControl* edit = Control("e_ycountry")) S().Country = edit->Text();
  });
}

void StageFlowScreens::OnYourCountryNext() {
  PlayCheck();
  ChooseAndSlideOut(1, kCountryPanel);
}

// --- send score -------------------------------------------------------------------------------

void StageFlowScreens::EnterSendScorePrompt() { EnterPanel(gsSendScorePrompt, kSendScorePanel); }

void StageFlowScreens::TickSendScorePrompt() {
  StepPanelSlide(kSendScorePanel);
  if (sending_) {
    // Escape stops the wait, not the send; then the flow goes on as after "yes".
    if (Released(vk::kEscape)) Call(backend_.cancelSubmit);
    // An unset submitBusy counts as finished. The end of the wait, cancelled or not, records
    // choice 1, so FinishSendScore goes on to call submitScore.
    if (!backend_.submitBusy || !backend_.submitBusy()) {
      sending_ = false;
      ChooseAndSlideOut(1, kSendScorePanel);
    }
  } else if (Released(vk::kEscape)) {
    OnSendScoreNo();
  }
  Frame(gsSendScorePrompt);
  for (int choice : {1, 2}) {
    if (!ChoiceDone(choice)) continue;
    RestorePanel(kSendScorePanel);
    FinishSendScore(choice == 1);
    return;
  }
}

void StageFlowScreens::LeaveSendScorePrompt() { LeavePanel(kSendScorePanel); }

// A second press during the wait is ignored, so one answer starts one send. When startSubmit is
// unset or returns false, the panel slides out at once and FinishSendScore sends through
// submitScore.
void StageFlowScreens::OnSendScoreYes() {
  if (sending_) return;
  // The panel stays up, saying so, while the server is asked.
  if (backend_.startSubmit && backend_.startSubmit()) {
    sending_ = true;
    return;
  }
  ChooseAndSlideOut(1, kSendScorePanel);
}

void StageFlowScreens::OnSendScoreNo() {
  // The score is on its way already: "no" only stops the wait, like Escape.
  if (sending_) {
    Call(backend_.cancelSubmit);
    return;
  }
  ChooseAndSlideOut(2, kSendScorePanel);
}

void StageFlowScreens::FinishSendScore(bool send) {
  Session& s = S();
  SwitchMusic(kEndingMusic, kMenuMusic);
  PlayCheck();
  States().LeaveState(gsSendScorePrompt);
  States().LeaveState(gsPlaying);
  // Declining to send still keeps the score in the local table.
  if (InsertHighScore(s, s.PlayerName, s.GetScore(), s.Difficulty)) {
    // The view is set before gsHighScores is entered, so the difficulty just played is already
    // selected when that screen starts.
    s.HighScoreView = s.Difficulty;
    States().EnterState(gsHighScores);
  } else {
    States().EnterState(gsMainMenu);
  }
  // The next screen is already up while the server is asked.
  if (send) Call(backend_.submitScore);
}

}  // namespace zx
