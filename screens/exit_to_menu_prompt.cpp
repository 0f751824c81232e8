// gsExitToMenuPrompt: Esc in play asks whether to leave for the menu. Yes
// ends the game through the score screens; no (or Esc) goes back to play.
#include "gameplay/gproc.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kPanel = "scr_exittomm";
}  // namespace

void ExitToMenuPromptScreen::Enter(uint8_t) {
  gproc_.HideDust();
  gproc_.ToggleScenery();  // trees, firs and lamps leave while the prompt is up
  ui_.EnterPanel(gsExitToMenuPrompt, kPanel, [this] {
    ui_.SetCursorVisible(true);
    ReleaseMouse();
  });
}

void ExitToMenuPromptScreen::Tick(uint8_t) {
  StateMachine& states = *ui_.states;
  ui_.StepPanelSlide(kPanel);
  if (Released(vk::kEscape)) OnNo();
  Frame(gsExitToMenuPrompt);
  if (ChoiceDone(1)) {
    ui_.RestorePanel(kPanel);
    states.LeaveState(gsExitToMenuPrompt);
    states.EnterState(gsYourScore);
    gproc_.ClearAll();
  } else if (ChoiceDone(2)) {
    ui_.RestorePanel(kPanel);
    states.LeaveState(gsExitToMenuPrompt);
    states.Store(gsPlaying);
    gproc_.ToggleScenery();
  }
}

void ExitToMenuPromptScreen::Leave(uint8_t) { ui_.LeavePanel(kPanel); }

void ExitToMenuPromptScreen::Render(uint8_t, FrameLayers& L) {
  gproc_.DrawBackdrop();
  L.SpritePass(1.0f);
  L.CursorStep();
  gproc_.DrawSceneryOverlay();
  gproc_.DrawHud();
  L.DrawGui();
  L.UpdateParticles(0.01f);
  L.CursorLayer();
}

void ExitToMenuPromptScreen::OnYes() {
  if (ui_.OtherChoicePending(1)) return;
  // A second click only restarts the slide, not the menu music.
  if (!ui_.choice.Test(1)) SwitchMusic(kStageMusic, kMenuMusic);
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kPanel);
}

void ExitToMenuPromptScreen::OnNo() {
  if (ui_.OtherChoicePending(2)) return;
  ui_.PlayCheck();
  ui_.SetCursorVisible(false);
  ui_.ChooseAndSlideOut(2, kPanel);
}

}  // namespace zx
