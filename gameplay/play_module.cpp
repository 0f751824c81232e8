// The play part's owner: builds the controller on the game's services,
// binds it for the actors, puts the play screens and the render layers in
// place and, for the harness, starts straight into a stage.
#include "gameplay/play_module.h"

#include <string>

#include "platform/gui.h"
#include "shell/game.h"

namespace zx {

PlayModule::PlayModule(Game& game)
    : game_(game),
      gproc_(MakeGameContext(game)),
      flow_(game, gproc_),
      scenes_(game, gproc_) {
  RenderLayers& layers = game_.Layers();
  layers.drawBackground = [this] { gproc_.DrawBackground(); };
  layers.drawBackdrop = [this] { gproc_.DrawBackdrop(); };
  layers.drawSceneryOverlay = [this] { gproc_.DrawSceneryOverlay(); };
  layers.drawHud = [this] { gproc_.DrawHud(); };

  flow_.Install();
  scenes_.Install();  // also the briefing's render layer

  const HarnessOptions& opt = game_.Options();
  if (opt.autoplay) {
    autoplay_ = std::make_unique<AutoPlayer>(gproc_);
    autoplay_->FindControl = [this](const std::string& name) -> const TGuiControl* {
      return game_.Gui().FindControl(name);
    };
  }
  if (opt.startStage > 0) StartFromHarness(opt.startStage, opt.difficulty, opt.lives);
}

void PlayModule::StartFromHarness(int stage, int difficulty, int lives) {
  flow_.StartDirectPlay(stage, difficulty, lives);
  const int first = FirstStageOfBlock(gproc_.Ctx.StageIndex());
  if (gproc_.Ctx.session->Stage != first) PlantBlockAtOnce(first);
}

int PlayModule::FirstStageOfBlock(int stage) { return (stage - 1) / 5 * 5 + 1; }

void PlayModule::PlantBlockAtOnce(int firstStage) {
  // The planting the block's first stage spreads over its opening ticks,
  // with the same draws, so a later stage starts on a field that looks played.
  const int count = gproc_.Ctx.session->LevelSettings[static_cast<size_t>(firstStage)].MushroomCount;
  const CellGrid& grid = gproc_.Field.FieldGrid;
  int planted = 0;
  for (int attempt = 0; planted < count && attempt < kPlantAttempts; ++attempt) {
    const int c = gproc_.Ctx.Random(kGridCols);
    const int r = gproc_.Ctx.Random(13) + 1;
    if (!grid.Free(r + 1, c + 1)) continue;
    gproc_.PlantInCell(c, r, 0);
    ++planted;
  }
}

PlayModule::~PlayModule() {
  RenderLayers& layers = game_.Layers();
  layers.drawBackground = nullptr;
  layers.drawBackdrop = nullptr;
  layers.drawSceneryOverlay = nullptr;
  layers.drawHud = nullptr;
  layers.drawBriefing = nullptr;
}

void PlayModule::BeforeTick(InputState& input) {
  if (autoplay_) autoplay_->Drive(input);
}

}  // namespace zx
