// gsLogo: the logo picture fades in, stands and fades out; then the name
// entry of a first start, or the main menu.
#include "core/session.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "screens/menus.h"
#include "shell/game_context.h"
#include "shell/menu_sprites.h"
#include "shell/states.h"

namespace zx {

void MenuScreen::Install(uint8_t code) {
  if (ui_.states) ui_.states->SetScreen(code, this);
}

void MenuScreen::Uninstall() {
  if (!ui_.states) return;
  // A screen keeps no record of the codes it was installed for, so every state code is checked and
  // only the entries that point here are cleared.
  for (uint8_t code : kStateCodes)
    if (ui_.states->ScreenOf(code) == this) ui_.states->SetScreen(code, nullptr);
}

void LogoScreen::Enter(uint8_t) {
  ui_.states->Store(gsLogo);
  game_.session->ScreenTicks = 0;
  picture_ = game_.engine->Spawn<TMenuSprite>(300.0f, 400.0f, "logo");
}

void LogoScreen::Tick(uint8_t) {
  int& t = game_.session->ScreenTicks;
  if (picture_) {
    // Ticks 31 to 114 make 84 steps of 3, which takes a transparent picture to 252, short of
    // overflowing 255.
    if (t > 30 && t < 115) picture_->Alpha += 3;
    if (t > 372 && t < 482) picture_->Alpha = picture_->Alpha < 5 ? 0 : picture_->Alpha - 2;
  }
  ++t;
  game_.shell->RenderFrame(0xFF000000u);
  game_.shell->Present();
  // Comes last, after the frame is out, because leaving the state drops the picture that the code
  // above uses.
  if (t == 495) End();
}

void LogoScreen::Leave(uint8_t) {
  if (picture_) picture_->Dead();
  picture_ = nullptr;
}

void LogoScreen::Render(uint8_t, FrameLayers& layers) { DefaultRow(layers); }

void LogoScreen::End() {
  StateMachine& states = *ui_.states;
  states.LeaveState(gsLogo);
  if (game_.session->PlayerCount > 0) {
    states.EnterState(gsMainMenu);
  } else {
    states.EnterState(gsEnterName);
    // The main menu's own Leave does not run on this path, so its panel is hidden here.
    if (TGuiControl* menu = ui_.Find("scr_mainmenu")) menu->SetVisible(false);
  }
}

}  // namespace zx
