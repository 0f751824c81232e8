// gsPaused: the stage stands still under the PAUSE title until P, Pause or
// F1 is released again.
#include "gameplay/gproc.h"
#include "platform/canvas.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

void PausedScreen::Enter(uint8_t) {
  ui_.states->Store(gsPaused);
  ui_.SetCursorVisible(true);
  gproc_.HideDust();
}

void PausedScreen::Tick(uint8_t) {
  Frame(gsPaused);
  if (!PauseKeyReleased()) return;
  ui_.PlayCheck();
  ui_.states->LeaveState(gsPaused);
  // Straight back: the play enter handler would restart the window timer.
  ui_.states->Store(gsPlaying);
}

void PausedScreen::Leave(uint8_t) { ui_.SetCursorVisible(false); }

void PausedScreen::Render(uint8_t, FrameLayers& L) {
  L.SpritePass(1.0f);
  L.CursorStep();
  L.DrawGui();
  L.UpdateParticles(0.01f);
  TCanvas& canvas = L.Canvas();
  const TFont* f = gproc_.Ctx.Font("PauseText");
  canvas.TextOut(f, "PAUSE", 400.0f - canvas.TextWidth(f, "PAUSE") / 2.0f, 280, 0xFF1721FCu);
  gproc_.DrawHud();
  L.CursorLayer();
}

CloseAction PausedScreen::OnClose(uint8_t) const { return CloseAction::kLeavePauseToExitPrompt; }

}  // namespace zx
