#include "screens/screens.h"

#include "screens/framework.h"
#include "screens/options.h"
#include "shell/game.h"

namespace zx {

void InstallScreens(Game& game) {
  InstallMainMenuScreens(game);
  InstallSettingsScreens(game);
}

}  // namespace zx
