// The fuzz build compiles the readers without the game itself; controls
// that ask for the running game are told there is none.
#include <cstdlib>

#include "shell/game.h"

namespace zx {

bool HaveGame() { return false; }
Game& G() { std::abort(); }

}  // namespace zx
