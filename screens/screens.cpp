/*
 * Connects the menu screens to the running game. The backend wraps sound, device, shell and
 * browser calls in hooks, which MenuScreens hands to the screens that use them before putting
 * every screen on the state table.
 */
#include "screens/screens.h"

#include <utility>

#include "persistence/score_client.h"
#include "platform/device.h"
#include "platform/opener.h"
#include "shell/game_context.h"
#include "shell/sound_use.h"
#include "shell/states.h"

namespace zx {

// closeQuery and options.toggleFullscreen stay unset in the result. The hooks hold a pointer to
// the game, which must outlive them.
MenuBackend GameMenuBackend(GameContext& game) {
  GameContext* g = &game;
  MenuBackend b;
  b.options.setMusicVolume = [g](int volume) { g->sound->SetMusicVolume(volume); };
  b.options.toggleAntialias = [g] {
    IDevice& d = *g->device;
    d.SetAntialias(!d.Canvas().Antialias());
    // Read back from the canvas, so the caller gets the mode it reports rather than the one asked
    // for.
    return d.Canvas().Antialias();
  };
  b.options.saveSettings = [g] { g->shell->SaveSettings(); };
  b.viewOnlineScores = [g](uint8_t view) {
    OpenOnlineTable(*g->opener, kScoreServerFile, view,
                    [g](const std::string& text) { g->device->ShowInfo("Zarvex", text); });
  };
  return b;
}

MenuScreens::MenuScreens(GameContext& game, ScreenContext& ui, MenuBackend backend)
    : logo_(game, ui),
      mainMenu_(game, ui),
      help_(game, ui),
      exitGame_(game, ui),
      share_(game, ui, std::move(backend.closeQuery)),
      highScores_(ui, std::move(backend.viewOnlineScores)),
      profiles_(ui),
      options_(ui, std::move(backend.options)) {}

// Only these five need an explicit call; ProfileScreens, for one, clears its codes in its own
// destructor.
MenuScreens::~MenuScreens() {
  for (MenuScreen* s : {static_cast<MenuScreen*>(&logo_), static_cast<MenuScreen*>(&mainMenu_),
                        static_cast<MenuScreen*>(&help_), static_cast<MenuScreen*>(&exitGame_),
                        static_cast<MenuScreen*>(&share_)})
    s->Uninstall();
}

void MenuScreens::Install() {
  logo_.Install(gsLogo);
  mainMenu_.Install(gsMainMenu);
  help_.Install(gsHelp);
  exitGame_.Install(gsExitGamePrompt);
  share_.Install(gsShareScreen);
  highScores_.Install();
  profiles_.Install();
  options_.Install();
}

}  // namespace zx
