// gsStageComplete: the won stage's score is counted up, then next (or
// Enter) leads on to the next stage, a briefing or the victory.
#include "core/session.h"
#include "gameplay/gproc.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kPanel = "scr_stagecomplete";
}  // namespace

void StageCompleteScreen::Enter(uint8_t) {
  gproc_.HideDust();
  ui_.states->Store(gsStageComplete);
  ui_.PlaySound("stagecomplete");
  ui_.session->ScreenTicks = 0;
  SetLabel("sc_score", "0");
  SetVisible("b_stagecomplete_next", false);
  // A choice left from an earlier panel could otherwise satisfy ChoiceDone(1) in Tick.
  ui_.choice.Clear();
  ui_.SlidePanelIn(kPanel);
  Call(backend_.noteStageComplete);
}

void StageCompleteScreen::Tick(uint8_t) {
  Session& s = *ui_.session;
  ui_.StepPanelSlide(kPanel);
  if (s.ScreenTicks == kStageCompletePanelTick) {
    ShowInFront(kPanel);
    ReleaseMouse();
    ui_.SetCursorVisible(true);
  }
  bool counted = false;
  if (s.ScreenTicks > kStageCompleteCountTick) counted = CountLabel("sc_score");
  // The counter stops at the score plus kStageCompleteCountTick. With a score of 0 it never passes
  // the count tick, so CountLabel is not called and counted stays false; the test for a zero score
  // below is what shows the next button then.
  if (s.ScreenTicks < s.GetScore() + kStageCompleteCountTick) ++s.ScreenTicks;
  Frame(gsStageComplete);
  if (counted || s.GetScore() == 0) {
    SetVisible("b_stagecomplete_next", true);
    if (Released(vk::kEnter)) OnNext();
  }
  // OnNext only records the choice and starts the slide. The stage moves on here once the panel is
  // out, and both states are left before AdvanceStage runs.
  if (ChoiceDone(1)) {
    ui_.RestorePanel(kPanel);
    ui_.states->LeaveState(gsStageComplete);
    ui_.states->LeaveState(gsPlaying);
    gproc_.AdvanceStage();
  }
}

void StageCompleteScreen::Leave(uint8_t) {
  SetVisible("b_stagecomplete_next", false);
  ui_.LeavePanel(kPanel);
}

void StageCompleteScreen::Render(uint8_t, FrameLayers& L) {
  gproc_.DrawBackground();
  L.SpritePass(1.0f);
  gproc_.DrawHud();
  L.DrawGui();
  L.UpdateParticles(0.01f);
  L.ParticlePass();
  if (L.CursorVisible()) L.CursorLayer();
}

void StageCompleteScreen::OnNext() { ui_.ChooseAndSlideOut(1, kPanel); }

}  // namespace zx
