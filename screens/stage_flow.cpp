// The flow's shared steps, the running game's backend, and the owner that
// registers the screens and binds their buttons.
#include "screens/stage_flow.h"

#include <cstdlib>
#include <utility>

#include "gameplay/gproc.h"
#include "gameplay/play_module.h"
#include "persistence/score_client.h"
#include "persistence/score_send_async.h"
#include "platform/device.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "shell/game_context.h"
#include "shell/harness.h"
#include "shell/sound_use.h"
#include "shell/states.h"

namespace zx {

// Moves the label one step towards the score and returns true only on a call that finds it already
// there. For 1250 it takes 3 steps of 100 to 300, 85 of 10 to 1150 and 100 of 1, and the call
// after those returns true.
bool ScoreCounterStep(std::string& label, int score) {
  const long shown = std::strtol(label.c_str(), nullptr, 10);
  // A label already above the score is left as it is and counts as finished.
  if (score <= shown) return true;
  const long short_by = score - shown;
  const long step = short_by > 1000 ? 100 : short_by > 100 ? 10 : 1;
  label = std::to_string(shown + step);
  return false;
}

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Text of spaces alone must return here, as the length below needs a character that is not a
  // space. For "  Al B " the first is at 2 and the last at 5, giving the 4 characters "Al B". Tabs
  // are kept.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The hooks keep a pointer to the game and a reference to gproc, so both must outlive the returned
// backend.
StageFlowBackend GameStageFlowBackend(GameContext& game, TGProc& gproc) {
  GameContext* g = &game;
  StageFlowBackend b;
  b.switchMusic = [g](int from, int to) { g->sound->SwitchMusic(from, to); };
  b.releaseMouse = [g] { g->mouse->ReleaseMouse(); };
  // PlayingScreen::Tick calls this before it tests the released keys and before gproc's own tick.
  // The keyboard is therefore polled first, and the picture presented shows the stage as the
  // previous tick left it.
  b.playFrame = [g, &gproc] {
    g->keys->PollKeyboard();
    gproc.DrawBackground();
    g->shell->RenderFrame(0xFF000000u);
    g->shell->Present();
  };
  b.setWindowTimer = [g](bool on) { g->shell->SetWindowTimer(on); };
  b.submitScore = [g] {
    // The send ran on its worker; its messages are shown now, the next screen up.
    for (const std::string& text : g->scoreSend->TakeMessages()) g->device->ShowInfo("Zarvex", text);
  };
  b.startSubmit = [g] { return StartScoreSend(*g->scoreSend, *g->session); };
  b.submitBusy = [g] { return g->scoreSend->Busy(); };
  b.cancelSubmit = [g] { g->scoreSend->Cancel(); };
  // Copied once, when the backend is built; a later change to the options does not reach it.
  // Without options it is 0.
  b.newGameLives = g->options ? g->options->lives : 0;
  return b;
}

// --- shared steps ----------------------------------------------------------------------

void FlowScreen::SwitchMusic(int from, int to) const {
  if (backend_.switchMusic) backend_.switchMusic(from, to);
}

void FlowScreen::ReleaseMouse() const { Call(backend_.releaseMouse); }

void FlowScreen::SetWindowTimer(bool on) const {
  if (backend_.setWindowTimer) backend_.setWindowTimer(on);
}

bool FlowScreen::Released(int vk) const { return ui_.Released(vk); }

bool FlowScreen::PauseKeyReleased() const {
  return Released(vk::kP) || Released(vk::kPause) || Released(vk::kF1);
}

void FlowScreen::SetVisible(const char* name, bool visible) const {
  // A name the layout lacks is skipped, so a screen still runs without that control.
  if (TGuiControl* c = ui_.Find(name)) c->SetVisible(visible);
}

void FlowScreen::ShowInFront(const char* panel) const {
  if (TGuiControl* p = ui_.Find(panel)) {
    p->SetVisible(true);
    p->BringToFront();
  }
}

void FlowScreen::SetLabel(const char* name, const std::string& text) const {
  if (TGuiControl* c = ui_.Find(name)) c->SetText(text);
}

bool FlowScreen::CountLabel(const char* name) const {
  TGuiControl* c = ui_.Find(name);
  // A missing label counts as finished; otherwise the stage-complete screen would wait for it and
  // never offer next.
  if (!c) return true;
  // The label's own text holds the progress of the count, so a screen must set it to "0" on entry
  // or counting resumes from the old number.
  std::string text = c->Text();
  const bool finished = ScoreCounterStep(text, ui_.session->GetScore());
  c->SetText(text);
  return finished;
}

// The choice is recorded when the slide starts, so testing it alone would change state with the
// panel still on screen.
bool FlowScreen::ChoiceDone(int n) const { return ui_.PanelSlideDone() && ui_.choice.Test(n); }

void FlowScreen::Frame(uint8_t state) const {
  if (ui_.frame) ui_.frame(state);
}

// --- the owner ---------------------------------------------------------------------------

StageFlowScreens::StageFlowScreens(ScreenContext& ui, TGProc& gproc, StageFlowBackend backend)
    : ui_(ui),
      backend_(std::move(backend)),
      chooseDifficulty_(ui, gproc, backend_),
      playing_(ui, gproc, backend_),
      paused_(ui, gproc, backend_),
      exitToMenu_(ui, gproc, backend_),
      stageComplete_(ui, gproc, backend_),
      gameOver_(ui, gproc, backend_),
      closing_(ui, gproc, backend_) {}

void StageFlowScreens::Install() {
  if (!ui_.states) return;
  StateMachine& st = *ui_.states;
  st.SetScreen(gsChooseDifficulty, &chooseDifficulty_);
  st.SetScreen(gsPlaying, &playing_);
  st.SetScreen(gsPaused, &paused_);
  st.SetScreen(gsExitToMenuPrompt, &exitToMenu_);
  st.SetScreen(gsStageComplete, &stageComplete_);
  st.SetScreen(gsGameOver, &gameOver_);
  // One screen object serves all three closing states.
  for (uint8_t code : {gsYourScore, gsYourCountry, gsSendScorePrompt}) st.SetScreen(code, &closing_);
  // Without a GUI the screens are still registered; only the buttons stay unbound.
  if (!ui_.gui) return;
  BindScreenButtons(*ui_.gui, {{"b_mainmenu_startgame", [this] { chooseDifficulty_.OnNewGame(); }},
                               {"b_choosedif_back", [this] { chooseDifficulty_.OnBack(); }},
                               {"b_choosedif_easy", [this] { chooseDifficulty_.OnChoose(0); }},
                               {"b_choosedif_medium", [this] { chooseDifficulty_.OnChoose(1); }},
                               {"b_choosedif_hard", [this] { chooseDifficulty_.OnChoose(2); }},
                               {"b_exitmm_yes", [this] { exitToMenu_.OnYes(); }},
                               {"b_exitmm_no", [this] { exitToMenu_.OnNo(); }},
                               {"b_stagecomplete_next", [this] { stageComplete_.OnNext(); }},
                               {"b_yourscore_next", [this] { closing_.OnYourScoreNext(); }},
                               {"b_ycountry_next", [this] { closing_.OnYourCountryNext(); }},
                               {"b_sendscore_yes", [this] { closing_.OnSendScoreYes(); }},
                               {"b_sendscore_no", [this] { closing_.OnSendScoreNo(); }}});
}

StageFlowScreens::~StageFlowScreens() {
  // The table must not keep serving a code with a screen that is gone.
  if (!ui_.states) return;
  StateMachine& st = *ui_.states;
  const Screen* mine[] = {&chooseDifficulty_, &playing_,  &paused_, &exitToMenu_,
                          &stageComplete_,    &gameOver_, &closing_};
  // Goes through every state code instead of repeating Install's list, which also finds closing_
  // under each of its three. A code now served by another screen is left alone.
  for (uint8_t code : kStateCodes)
    for (const Screen* s : mine)
      if (st.ScreenOf(code) == s) st.SetScreen(code, nullptr);
}

void StageFlowScreens::StartFromHarness(PlayModule& play, int stage, int difficulty, int lives) {
  playing_.StartDirectPlay(stage, difficulty, lives);
  // Has to follow StartDirectPlay, which sets up the stage and its scenery first.
  play.PlantBlockSoFar();
}

}  // namespace zx
