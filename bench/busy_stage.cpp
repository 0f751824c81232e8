#include "bench/busy_stage.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "actors/actor_common.h"
#include "actors/bonuses.h"
#include "actors/enemies.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "platform/archive.h"

namespace zx::bench {

namespace {

constexpr uint32_t kSeed = 1941;
constexpr int kStage = 2;  // the first block's trees; no opening planting
constexpr int kDifficulty = 1;
constexpr int kSweepStep = 4;  // pointer pixels a tick
constexpr int kSweepMargin = 60;

// How many of each kind a field of `total` sprites holds; mushrooms make up the rest.
struct Mix {
  int foot, perSpecial, planes, bonuses, bombs;
};

Mix MixFor(int total) {
  auto share = [total](double f) { return std::max(1, static_cast<int>(std::lround(total * f))); };
  return {share(0.16), share(0.012), share(0.004), share(0.10), share(0.01)};
}

using Cell = std::pair<int, int>;  // row, column

// The cells of rows first..last in the order of the generator's draws.
std::vector<Cell> ShuffledCells(int first, int last, RandomGen& rng) {
  std::vector<Cell> cells;
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= kGridCols; ++c) cells.emplace_back(r, c);
  for (size_t i = cells.size(); i > 1; --i)
    std::swap(cells[i - 1], cells[static_cast<size_t>(rng.Random(static_cast<int>(i)))]);
  return cells;
}

}  // namespace

std::string GameFile(const std::string& rel) { return std::string(ZARVEX_GAME_DIR) + "/" + rel; }

bool GameData::Load(IDevice& device, std::string& error) {
  for (const ArchiveStep& step : kArchives) {
    Archive a;
    if (!a.Open(GameFile(step.file)) || (step.images && !a.LoadImages(device, images)) ||
        (step.fonts && !a.LoadFonts(device, fonts))) {
      error = a.Error();
      return false;
    }
  }
  LevelTableError err;
  if (!LoadLevelSettingsFile(GameFile("Data/setting.txt"), levels, err)) {
    error = "setting.txt: " + err.message;
    return false;
  }
  return true;
}

BusyStage::BusyStage(GameData& data, TCanvas& canvas, int total)
    : engine_(&data.images, &canvas), sweep_(kSweepStep) {
  PlayContext& c = gproc_.Ctx;
  c.keys = &keys_;
  c.mouse = &mouse_;
  c.canvas = &canvas;
  c.images = &data.images;
  c.fonts = &data.fonts;
  session_.SetDefaults();
  session_.BaseLevelSettings = data.levels;
  session_.LevelSettings = data.levels;
  session_.Difficulty = kDifficulty;
  session_.Stage = kStage;
  rng_.Seed(kSeed);
  states_.Store(gsPlaying);
  gproc_.SetupStageWithScenery();
  // Past the banner: soldiers walk and the hero may fire.
  gproc_.LevelBannerTicks = 0;
  gproc_.Field.StageStarted = true;
  input_.MouseButton(0, true);
  Populate(total);
  Settle(canvas);
}

// The sprites go while the controller they may look at is still bound.
BusyStage::~BusyStage() { engine_.Clear(); }

void BusyStage::LogicTick() {
  engine_.RemoveDead();
  engine_.MoveAll(1.0f);
  Rules();
}

void BusyStage::FrameTick(IDevice& device) {
  gproc_.DrawBackground();
  device.RenderFrame(0xFF000000u, true, [this] {
    engine_.RemoveDead();
    engine_.DrawAll();
    engine_.MoveAll(1.0f);
  });
  device.Present();
  Rules();
}

void BusyStage::Rules() {
  // The hand sweeps the pointer across the field while the button stays down.
  if (gproc_.Field.AimX <= kSweepMargin) sweep_ = kSweepStep;
  if (gproc_.Field.AimX >= kScreenWidth - kSweepMargin) sweep_ = -kSweepStep;
  input_.MouseMove(sweep_, 0);
  gproc_.Tick();
}

void BusyStage::Settle(TCanvas& canvas) {
  // Drawn nowhere the measured frames will see.
  RecordingCanvas scratch;
  engine_.Canvas = gproc_.Ctx.canvas = &scratch;
  for (int i = 0; i < kSettleTicks; ++i) LogicTick();
  engine_.Canvas = gproc_.Ctx.canvas = &canvas;
}

float BusyStage::SpecialColumnX() {
  return CellGrid::CentreXOf(gproc_.SceneryAdjustedColumn(Draw(kGridCols) + 1));
}

void BusyStage::Populate(int total) {
  const Mix mix = MixFor(total);
  PlaceFootSoldiers(mix.foot);
  for (int i = 0; i < mix.perSpecial; ++i) PlaceSpecials();
  for (int i = 0; i < mix.planes; ++i) {
    const float x = DrawF(100, 600), y = DrawF(50, 100);
    const float to = x < kScreenWidth / 2 ? kScreenWidth + 20.0f : -20.0f;
    engine_.Spawn<TPlane_nem>(gproc_, x, y, to, DrawF(50, 100));
  }
  for (int i = 0; i < mix.bonuses; ++i) engine_.Spawn<TPriz>(gproc_, DrawF(60, 680), DrawF(60, 380));
  for (int i = 0; i < mix.bombs; ++i) engine_.Spawn<TBomb>(gproc_, DrawF(40, 720), DrawF(80, 300));
  PlantMushrooms(total - engine_.SpriteCount());
}

void BusyStage::PlaceFootSoldiers(int n) {
  CellGrid& grid = gproc_.Field.FieldGrid;
  const std::vector<Cell> cells = ShuffledCells(1, 11, rng_);
  size_t next = 0;
  for (int i = 0; i < n; ++i) {
    while (next < cells.size() && !grid.Free(cells[next].first, cells[next].second)) ++next;
    if (next == cells.size()) {
      // The rows are full: the rest are still entering from above, as the wave does.
      const int col = Draw(kGridCols) + 1;
      const float x = CellGrid::CentreXOf(col);
      engine_.Spawn<TNemec>(gproc_, x, -5.0f, x, 7.0f, col, 0);
      continue;
    }
    const auto [row, col] = cells[next++];
    const float x = CellGrid::CentreXOf(col), y = CellGrid::CentreYOf(row);
    grid.At(row, col).SoldierHere = 1;
    engine_.Spawn<TNemec>(gproc_, x, y, x, y, col, row);
  }
}

void BusyStage::PlaceSpecials() {
  float x = SpecialColumnX(), y = DrawF(40, 200);
  engine_.Spawn<TNemec_3>(gproc_, x, y, x, y + DrawF(10, 200));
  x = SpecialColumnX();
  y = DrawF(40, 150);
  engine_.Spawn<TNemec_4>(gproc_, x, y, x, y + DrawF(60, 150));
  const int col = gproc_.SceneryAdjustedColumn(Draw(kGridCols) + 1), row = 2 + Draw(7);
  x = CellGrid::CentreXOf(col);
  y = CellGrid::CentreYOf(row) - 12;
  engine_.Spawn<TNemec_5>(gproc_, x, y, x, y + 12, col, row);
  x = SpecialColumnX();
  y = DrawF(40, 160);
  engine_.Spawn<TNemec_6>(gproc_, x, y, x, static_cast<float>(kScreenHeight));
  x = SpecialColumnX();
  y = DrawF(40, 200);
  engine_.Spawn<TNemec_7>(gproc_, x, y, x, static_cast<float>(kScreenHeight));
}

void BusyStage::PlantMushrooms(int n) {
  // Free cells first; once none is left, the same cells again.
  const CellGrid& grid = gproc_.Field.FieldGrid;
  const std::vector<Cell> cells = ShuffledCells(1, 14, rng_);
  bool firstPass = true;
  for (size_t i = 0; n > 0; ++i) {
    if (i == cells.size()) {
      i = 0;
      firstPass = false;
    }
    const auto [row, col] = cells[i];
    if (firstPass && !grid.Free(row, col)) continue;
    const int pick = Draw(20);
    gproc_.PlantInCell(col - 1, row - 1, pick == 0 ? kMushroomExploding : pick == 1 ? kMushroomPrize : 0);
    --n;
  }
  // Each planting leaves a puff; taking them away leaves the count the field's own.
  ScanTagged<TDust>(engine_, tags::kDust, [](TDust& d) {
    d.Dead();
    return false;
  });
  engine_.RemoveDead();
}

}  // namespace zx::bench
