// gsGameOver: the last life is lost. The field is cleared, the ending music
// plays under the game-over picture, and the score screens follow.
#include "core/session.h"
#include "gameplay/gproc.h"
#include "platform/canvas.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kPanel = "scr_gameover";
}  // namespace

void GameOverScreen::Enter(uint8_t) {
  Session& s = *ui_.session;
  ui_.states->Store(gsGameOver);
  gproc_.ClearAll();
  ui_.states->LeaveState(gsPlaying);
  s.ScreenTicks = 0;
  ReleaseMouse();
  SwitchMusic(kStageMusic, kEndingMusic);
  ui_.PlaySound("gameover");
  SetWindowTimer(false);
  s.GameOverBackdrop = true;  // the closing screens show the game-over picture
  Call(backend_.noteGameOver);
}

void GameOverScreen::Tick(uint8_t) {
  Session& s = *ui_.session;
  if (s.ScreenTicks == kGameOverPanelTick) ShowInFront(kPanel);
  Frame(gsGameOver);
  if (++s.ScreenTicks == kGameOverTicks) {
    ui_.states->LeaveState(gsGameOver);
    ui_.states->EnterState(gsYourScore);
  }
}

void GameOverScreen::Leave(uint8_t) { ui_.LeavePanel(kPanel); }

void GameOverScreen::Render(uint8_t, FrameLayers& L) {
  L.SpritePass(0.001f);
  L.Backdrop("scr_scene_game_over", kFxCopy);
  L.DrawGui();
  L.UpdateParticles(0.01f);
  L.ParticlePass();
}

BackdropScene GameOverScreen::MovingBackdrop(uint8_t) const { return BackdropScene::kGameOver; }

}  // namespace zx
