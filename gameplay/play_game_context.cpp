// The play context of the running game: every service comes from the
// game's context.
#include <string>
#include <utility>

#include "gameplay/play_context.h"
#include "shell/game_context.h"

namespace zx {

PlayContext MakePlayContext(const GameContext& game, std::function<void()> reseed) {
  PlayContext c = MakePlayContext(*game.engine, *game.session, *game.states, *game.rng);
  c.keys = game.keys;
  c.mouse = game.mouse;
  c.canvas = game.canvas;
  c.images = game.images;
  c.fonts = game.fonts;
  Shell* shell = game.shell;
  if (shell) c.playSound = [shell](const std::string& name) { shell->PlaySound(name); };
  c.reseed = std::move(reseed);
  return c;
}

}  // namespace zx
