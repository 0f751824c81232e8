// The play context of the running game: every service comes from the Game.
#include <string>

#include "gameplay/play_context.h"
#include "shell/game.h"

namespace zx {

PlayContext MakeGameContext(Game& game) {
  PlayContext c = MakePlayContext(game.Engine(), game.S(), game.States(), game.Rng());
  c.keys = &game.Keys();
  c.mouse = &game.MouseDev();
  c.canvas = &game.Canvas();
  c.images = &game.Images();
  c.fonts = &game.Fonts();
  c.playSound = [&game](const std::string& name) { game.PlaySound(name); };
  // With a fixed seed the game's clock is stepped, so the reseed replays too.
  c.reseed = [&game] { game.Randomize(); };
  return c;
}

}  // namespace zx
