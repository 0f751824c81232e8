// The menu and play screens: each module registers its state handlers and
// binds its buttons over the shell's defaults.
#pragma once

namespace zx {

class Game;

// Called once by start-up, after the GUI layout has been loaded.
void InstallScreens(Game& game);

}  // namespace zx
