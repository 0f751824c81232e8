#include "screens/screens.h"

#include "shell/game.h"

namespace zx {

void InstallScreens(Game& game) { (void)game; }

}  // namespace zx
