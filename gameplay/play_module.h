// The owner of the play part of the game: the one stage controller (handed
// to every actor it makes), the stage-flow and scene screens and the
// built-in player. The Game keeps one from start-up, once the sprite engine
// exists, until shutdown.
#pragma once

#include <memory>

#include "gameplay/autoplay.h"
#include "gameplay/gproc.h"
#include "gameplay/scenes.h"
#include "platform/input.h"
#include "screens/stage_flow.h"

namespace zx {

class Game;

class PlayModule {
 public:
  // FormCreate, after the engine and the stage table exist: builds the
  // context, binds the controller, installs the screens' handlers and the
  // background, backdrop, scenery, HUD and briefing render layers; starts
  // straight into play when the harness asked for a start stage.
  explicit PlayModule(Game& game);
  // FormDestroy: uninstalls the render layers; the binding ends with it.
  ~PlayModule();
  PlayModule(const PlayModule&) = delete;
  PlayModule& operator=(const PlayModule&) = delete;

  TGProc& GProc() { return gproc_; }
  StageFlowScreens& Flow() { return flow_; }
  SceneScreens& Scenes() { return scenes_; }

  // Game::Step, before the tick runs: the built-in player's hand, when --autoplay.
  void BeforeTick(InputState& input);

 private:
  Game& game_;
  TGProc gproc_;
  StageFlowScreens flow_;
  SceneScreens scenes_;
  std::unique_ptr<AutoPlayer> autoplay_;

  // --start-stage: play begins as the stage's briefing would have ended.
  void StartFromHarness(int stage, int difficulty, int lives);
  // 1, 6 or 11: the stage of the block that plants its mushrooms.
  static int FirstStageOfBlock(int stage);
  // That stage's whole planting in one go.
  void PlantBlockAtOnce(int firstStage);
  static constexpr int kPlantAttempts = 5000;  // a full grid cannot stall start-up
};

}  // namespace zx
