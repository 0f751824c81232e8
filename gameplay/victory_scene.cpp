// gsVictoryScene: after stage 15, the victory picture for a fixed 500
// ticks, then the final score screen.
#include "gameplay/gproc.h"
#include "gameplay/scenes.h"
#include "platform/input.h"
#include "shell/sound_use.h"
#include "shell/states.h"

namespace zx {

namespace {

constexpr const char* kVictoryPanel = "scr_scene_victory";

// Music modules: the stage's and the ending's.
constexpr int kStageModule = 2;
constexpr int kEndingModule = 3;

}  // namespace

void VictoryScreen::Enter(uint8_t) {
  Session& s = S();
  game_.mouse->ReleaseMouse();
  States().Store(gsVictoryScene);
  game_.sound->SwitchMusic(kStageModule, kEndingModule);
  gproc_.ClearAll();
  States().LeaveState(gsPlaying);
  s.ScreenTicks = 0;
  ShowPanelInFront(kVictoryPanel);
  s.VictoryBackdrop = true;
}

void VictoryScreen::Tick(uint8_t) {
  Session& s = S();
  if (s.ScreenTicks < kVictoryTicks) ++s.ScreenTicks;
  game_.shell->StandardFrame(gsVictoryScene);
  if (s.ScreenTicks == kVictoryTicks) {
    States().LeaveState(gsVictoryScene);
    States().EnterState(gsYourScore);
  }
}

void VictoryScreen::Leave(uint8_t) { HidePanelBehind(kVictoryPanel); }

// The shell's default row: the victory picture moves inside its own panel.
void VictoryScreen::Render(uint8_t, FrameLayers& L) {
  L.SpritePass(L.Step());
  L.DrawGui();
  L.UpdateParticles(L.Step() * 10);
  L.ParticlePass();
  L.CursorLayer();
}

BackdropScene VictoryScreen::MovingBackdrop(uint8_t) const { return BackdropScene::kVictory; }

}  // namespace zx
