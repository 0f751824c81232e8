// The owner of the menu side's screens: built once by the shell when the
// layout is loaded, kept until shutdown. Install registers each screen on the
// state table and binds its buttons.
#pragma once

#include <cstdint>
#include <functional>

#include "screens/high_scores.h"
#include "screens/menus.h"
#include "screens/options.h"
#include "screens/profiles.h"

namespace zx {

struct GameContext;
struct ScreenContext;

// What the menu screens need from the shell beyond the two contexts.
struct MenuBackend {
  // The window's close request, as the close box makes it; true when the
  // close goes ahead (the settings are then saved).
  std::function<bool()> closeQuery;
  OptionsBackend options;
  std::function<void(uint8_t view)> viewOnlineScores;
};

// The running game's backend, on its context.
MenuBackend GameMenuBackend(GameContext& game);

class MenuScreens {
 public:
  MenuScreens(GameContext& game, ScreenContext& ui, MenuBackend backend);
  // Takes every screen off the table.
  ~MenuScreens();
  MenuScreens(const MenuScreens&) = delete;
  MenuScreens& operator=(const MenuScreens&) = delete;

  void Install();

  LogoScreen& Logo() { return logo_; }

 private:
  LogoScreen logo_;
  MainMenuScreen mainMenu_;
  HelpScreen help_;
  ExitGamePromptScreen exitGame_;
  ShareScreenState share_;
  HighScoreScreens highScores_;
  ProfileScreens profiles_;
  OptionsScreens options_;
};

}  // namespace zx
