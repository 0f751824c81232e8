// The play part's owner: builds the controller on the game's services,
// binds it for the actors, puts the scene screens in place and, for the
// harness, plants a block started past its first stage.
#include "gameplay/play_module.h"

#include <string>
#include <utility>

#include "platform/gui.h"
#include "shell/harness.h"

namespace zx {

PlayModule::PlayModule(GameContext& game, std::function<void()> reseed)
    : game_(game), gproc_(MakePlayContext(game, std::move(reseed))), scenes_(game, gproc_) {
  scenes_.Install();
  if (game_.options && game_.options->autoplay) {
    autoplay_ = std::make_unique<AutoPlayer>(gproc_);
    autoplay_->FindControl = [this](const std::string& name) -> const TGuiControl* {
      return game_.gui ? game_.gui->FindControl(name) : nullptr;
    };
  }
}

void PlayModule::PlantBlockSoFar() {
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

void PlayModule::BeforeTick(InputState& input) {
  if (autoplay_) autoplay_->Drive(input);
}

}  // namespace zx
