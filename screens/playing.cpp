// gsPlaying: the stage runs. Esc opens the exit-to-menu prompt, P, Pause
// or F1 the pause; the harness may also start here directly.
#include "core/session.h"
#include "gameplay/gproc.h"
#include "platform/canvas.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/states.h"

namespace zx {

void PlayingScreen::Enter(uint8_t) {
  ui_.states->Store(gsPlaying);
  ui_.SetCursorVisible(false);
  SetWindowTimer(true);
}

void PlayingScreen::Tick(uint8_t) {
  Call(backend_.playFrame);
  StateMachine& states = *ui_.states;
  if (Released(vk::kEscape)) {
    ui_.PlayCheck();
    states.EnterState(gsExitToMenuPrompt);
  }
  // Esc wins a tick in which both were released: the prompt stays up
  // instead of a pause over its panel.
  if (states.Current() == gsPlaying && PauseKeyReleased()) {
    ui_.PlayCheck();
    states.EnterState(gsPaused);
  }
  // The stage runs on in the tick that took a key.
  gproc_.Tick();
}

void PlayingScreen::Leave(uint8_t) {}

void PlayingScreen::Render(uint8_t, FrameLayers& L) {
  L.SpritePass(1.0f);
  L.UpdateParticles(L.Step() * 10);
  L.ParticlePass();
  gproc_.DrawHud();
}

CloseAction PlayingScreen::OnClose(uint8_t) const { return CloseAction::kExitPrompt; }

void PlayingScreen::StartDirectPlay(int stage, int difficulty, int lives) {
  Session& s = *ui_.session;
  SetVisible("scr_mainmenu", false);
  s.SetScore(0);
  s.PendingScore = 0;
  s.Stage = stage;
  s.Difficulty = static_cast<uint8_t>(difficulty);
  s.Lives = lives;
  s.GameOverBackdrop = false;
  s.VictoryBackdrop = false;
  gproc_.Field.ResetBonusesPending = true;
  SwitchMusic(kMenuMusic, kStageMusic);
  gproc_.SetupStageWithScenery();
  // Through the current screen's leave, as the normal way into play goes:
  // the logo's removes its sprite.
  ui_.states->Change(gsPlaying);
}

}  // namespace zx
