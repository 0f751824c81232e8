// gsShareScreen: the first step of quitting. The page counts down in tenths
// on the 100 ms window timer; once it is over, Esc or the close box ends the
// program. Without a valid page there is nothing to wait for.
#include "persistence/share_screen.h"

#include "platform/input.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/menus.h"
#include "shell/game_context.h"
#include "shell/states.h"

namespace zx {

bool ShareScreenState::PageShown() const { return game_.share && game_.share->Valid; }

// A window close request from inside a tick; the shell allows it in this
// state once the countdown is over, and the loop then ends.
void ShareScreenState::AskToClose() {
  if (closeQuery_ && closeQuery_() && game_.shell) game_.shell->RequestQuit();
}

void ShareScreenState::Enter(uint8_t) {
  ui_.states->Store(gsShareScreen);
  // A fresh period, so the countdown's first tenth is a whole tenth.
  if (game_.shell) game_.shell->StartWindowTimer();
  ui_.SetCursorVisible(true);
  if (!PageShown()) {
    if (game_.share) game_.share->Countdown = 0;
    AskToClose();
  }
}

void ShareScreenState::Tick(uint8_t) {
  if (ui_.Released(vk::kEscape)) AskToClose();
  if (ui_.frame) ui_.frame(gsShareScreen);
}

void ShareScreenState::Leave(uint8_t) {}

void ShareScreenState::Render(uint8_t, FrameLayers& L) {
  L.MoveSprites(L.Step());
  L.UpdateParticles(L.Step() * 10);
  if (PageShown()) game_.share->DrawShareScreen(L.Canvas(), game_.input->pointerX, game_.input->pointerY);
  L.CursorLayer();
}

CloseAction ShareScreenState::OnClose(uint8_t) const { return CloseAction::kAllowIfCountdownDone; }

}  // namespace zx
