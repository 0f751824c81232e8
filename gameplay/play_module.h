// The owner of the play part of the game: the one stage controller (handed
// to every actor it makes), the scene screens and the built-in player. The
// Game keeps one from start-up, once the sprite engine exists, until
// shutdown; the stage-flow screens around play are the shell's to build.
#pragma once

#include <functional>
#include <memory>

#include "gameplay/autoplay.h"
#include "gameplay/gproc.h"
#include "gameplay/scenes.h"
#include "platform/input.h"
#include "shell/game_context.h"

namespace zx {

class PlayModule {
 public:
  // FormCreate, after the engine and the stage table exist: builds the
  // controller on the game's context (`reseed` reseeds the game's generator
  // at each stage setup), binds it, installs the scene screens and, with
  // --autoplay, the built-in player.
  PlayModule(GameContext& game, std::function<void()> reseed);
  PlayModule(const PlayModule&) = delete;
  PlayModule& operator=(const PlayModule&) = delete;

  TGProc& GProc() { return gproc_; }
  SceneScreens& Scenes() { return scenes_; }

  // Game::Step, before the tick runs: the built-in player's hand, when --autoplay.
  void BeforeTick(InputState& input);
  // --start-stage, once play has been entered at the harness's stage: a
  // stage past its block's first finds the block's mushrooms planted.
  void PlantBlockSoFar();

 private:
  GameContext& game_;
  TGProc gproc_;
  SceneScreens scenes_;
  std::unique_ptr<AutoPlayer> autoplay_;

  // 1, 6 or 11: the stage of the block that plants its mushrooms.
  static int FirstStageOfBlock(int stage);
  // That stage's whole planting in one go.
  void PlantBlockAtOnce(int firstStage);
  static constexpr int kPlantAttempts = 5000;  // a full grid cannot stall start-up
};

}  // namespace zx
