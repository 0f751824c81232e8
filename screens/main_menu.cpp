// gsMainMenu: the hub every menu returns to; its buttons lead to play, the
// high scores, the options, help, the player list and the quit prompt.
#include <filesystem>
#include <string>

#include "core/session.h"
#include "gameplay/gproc.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "platform/opener.h"
#include "screens/framework.h"
#include "screens/menus.h"
#include "shell/game_context.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kMainMenu = "scr_mainmenu";
constexpr const char* kWebShortcut = "website.url";
}  // namespace

// The current state is left before the target is entered, so the menu's panel is put away before
// the next screen brings up its own. The switch is immediate, with no slide-out or choice number
// as on the help and options panels.
void MainMenuScreen::LeaveFor(uint8_t target) {
  ui_.PlayCheck();
  StateMachine& states = *ui_.states;
  states.LeaveState(gsMainMenu);
  states.EnterState(target);
}

void MainMenuScreen::OnLogo() {
  std::error_code ec;
  // With the error code, a failed file check counts as "not there" instead of throwing. The name
  // is relative, so it is looked up in the working directory. Without the file or an opener the
  // click does nothing.
  if (std::filesystem::exists(kWebShortcut, ec) && game_.opener) game_.opener->Open(kWebShortcut);
}

void MainMenuScreen::Enter(uint8_t) {
  ScreenContext& c = ui_;
  c.states->Store(gsMainMenu);
  c.session->Lives = 3;
  if (TGProc* g = game_.gproc) g->Field.ResetBonusesPending = true;
  c.SetCursorVisible(true);
  if (game_.mouse) game_.mouse->ReleaseMouse();
  // The panel is shown in place, not through EnterPanel, and raised above whatever panel was in
  // front.
  if (TGuiControl* p = c.Find(kMainMenu)) {
    p->SetVisible(true);
    p->BringToFront();
  }
  // Built again on each entry, so a player changed in the meantime is greeted by the new name.
  if (TGuiControl* hello = c.Find("hello")) hello->SetText("Hello, " + c.session->PlayerName + "!");
}

void MainMenuScreen::Tick(uint8_t) {
  if (ui_.Released(vk::kEscape)) LeaveFor(gsExitGamePrompt);
  // Drawn for the state now current, so the prompt Esc opened already has
  // its backdrop in this frame.
  if (ui_.frame) ui_.frame(ui_.Current());
}

void MainMenuScreen::Leave(uint8_t) { ui_.LeavePanel(kMainMenu); }

void MainMenuScreen::Render(uint8_t, FrameLayers& L) {
  L.Backdrop("back", kFxBlend);
  L.CollideSprites();
  L.SpritePass(L.Step());
  L.DrawGui();
  L.UpdateParticles(L.Step() * 10);
  L.DrawAllParticles();
  L.CursorLayer();
}

CloseAction MainMenuScreen::OnClose(uint8_t) const { return CloseAction::kQuitPrompt; }

BackdropScene MainMenuScreen::MovingBackdrop(uint8_t) const { return BackdropScene::kMenu; }

void MainMenuScreen::Install(uint8_t code) {
  MenuScreen::Install(code);
  if (!ui_.gui) return;
  BindScreenButtons(*ui_.gui, {{"b_mainmenu_highscore",
                                [this] {
                                  // Has to be set before the switch, since entering the high
                                  // scores reads it to pick the tab. From this menu the table
                                  // therefore opens on easy, while a return from the clear prompt
                                  // keeps the tab last viewed.
                                  ui_.session->HighScoreView = 0;
                                  LeaveFor(gsHighScores);
                                }},
                               {"b_mainmenu_options", [this] { LeaveFor(gsOptions); }},
                               {"b_mainmenu_help", [this] { LeaveFor(gsHelp); }},
                               {"b_mainmenu_exit", [this] { LeaveFor(gsExitGamePrompt); }},
                               {"b_mainmenu_presshere", [this] { LeaveFor(gsChangePlayer); }},
                               {"b_mainmenu_logo", [this] { OnLogo(); }}});
}

}  // namespace zx
