// gsExitGamePrompt: "quit the game?" over the menu backdrop. Yes leads to
// the share screen, no or Esc back to the main menu.
#include "platform/gui.h"
#include "screens/framework.h"
#include "screens/menus.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kQuitPrompt = "scr_exitgame";
}  // namespace

void ExitGamePromptScreen::OnYes() { ui_.ChooseAndSlideOut(1, kQuitPrompt); }

void ExitGamePromptScreen::OnNo() {
  if (ui_.OtherChoicePending(2)) return;
  ui_.PlayCheck();
  // The main menu shows the pointer again when it is entered.
  ui_.SetCursorVisible(false);
  ui_.ChooseAndSlideOut(2, kQuitPrompt);
}

void ExitGamePromptScreen::Enter(uint8_t) { ui_.EnterPanel(gsExitGamePrompt, kQuitPrompt); }

void ExitGamePromptScreen::Tick(uint8_t) {
  ui_.TickPanel(gsExitGamePrompt, kQuitPrompt, [this] { OnNo(); }, {{1, gsShareScreen}, {2, gsMainMenu}});
}

void ExitGamePromptScreen::Leave(uint8_t) { ui_.LeavePanel(kQuitPrompt); }

void ExitGamePromptScreen::Render(uint8_t, FrameLayers& layers) { DefaultRow(layers); }

void ExitGamePromptScreen::Install(uint8_t code) {
  MenuScreen::Install(code);
  if (!ui_.gui) return;
  BindScreenButtons(*ui_.gui, {{"b_exit_yes", [this] { OnYes(); }}, {"b_exit_no", [this] { OnNo(); }}});
}

}  // namespace zx
