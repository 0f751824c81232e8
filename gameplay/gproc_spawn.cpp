// Everything the controller puts on the field during a stage: the wave of
// foot soldiers, the six interval spawners, the friendly plane and the
// planting of mushrooms.
#include <algorithm>
#include <iterator>
#include <string>

#include "actors/enemies.h"
#include "actors/mushrooms.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

// Ticks between two soldiers of the wave.
constexpr int kWaveSoldierInterval = 70;

}  // namespace

// The stage ranges do not overlap, so one rule applies to each stage: 1 to 3 use a fixed column, 4
// to 7 pick from three, 8 to 10 from four, and later stages draw freely. The result counts from
// zero.
int TGProc::WaveEntryColumn() {
  const int stage = Ctx.session->Stage;
  int c = 0;
  if (stage < 4) c = 22;
  // Gives 1 to 21, which leaves out the outermost columns 0 and 22.
  if (stage > 10) c = Ctx.Random(21) + 1;
  if (stage > 3 && stage < 8) {
    static constexpr int kColumns[] = {22, 0, 11};
    // The argument of Random must equal the table's length, since the draw is used directly as an
    // index.
    c = kColumns[Ctx.Random(3)];
  }
  if (stage > 7 && stage < 11) {
    static constexpr int kColumns[] = {22, 0, 6, 14};
    c = kColumns[Ctx.Random(4)];
  }
  return c;
}

void TGProc::SpawnWaveSoldier() {
  const int c = WaveEntryColumn();
  const float x = static_cast<float>(kCellSize * c + 17);
  // The soldier starts just above the screen and heads straight down to y 7. The grid column
  // passed on counts from one, hence c + 1.
  Ctx.engine->Spawn<TNemec>(*this, x, -5.0f, x, 7.0f, c + 1, 0);
  SoldierTimer = kWaveSoldierInterval;
  ++SoldiersSpawned;
  // Ending the spawning phase is what lets CheckStageEnd go past its phase test. On stage 1 with
  // difficulty 0 this happens at soldier 25.
  if (SoldiersSpawned == Ctx.Level().SoldierCount) Phase = kPhaseWaveComplete;
}

void TGProc::RunSpawner(int i) {
  switch (i) {
    case kSpawnMazyt:
      SpawnMazytMushroom();
      break;
    case kSpawnPrizMushroom:
      SpawnPrizMushroom();
      break;
    case kSpawnPlane:
      SpawnEnemyPlane();
      break;
    case kSpawnNemec4:
      SpawnNemec4();
      break;
    case kSpawnNemec3:
      SpawnNemec3();
      break;
    case kSpawnNemec7:
      SpawnNemec7();
      break;
    default:
      break;
  }
}

TGrib* TGProc::PlantInCell(int c0, int r0, int kind) {
  // x and y are drawn in separate statements to fix their order, which C++ would not guarantee for
  // two draws inside one argument list. Each lands 10 to 24 pixels into the cell.
  const int x = kCellSize * c0 + 10 + Ctx.Random(15);
  const int y = kCellSize * r0 + 10 + Ctx.Random(15);
  if (kind == 0) kind = Ctx.Random(5) + 1;
  return Ctx.engine->Spawn<TGrib>(*this, kind, static_cast<float>(x), static_cast<float>(y), c0 + 1, r0 + 1);
}

void TGProc::SpawnMazytMushroom() {
  const int c = Ctx.Random(21) + 1;
  const int r = Ctx.Random(13) + 1;
  // An occupied cell means no mushroom this time; the spawner's next turn comes only after its
  // full interval.
  if (Field.FieldGrid.Free(r + 1, c + 1)) PlantInCell(c, r, kMushroomExploding);
}

void TGProc::SpawnPrizMushroom() {
  const int c = Ctx.Random(21) + 1;
  // Gives zero-based rows 4 to 13, so prize mushrooms stay out of the top four rows.
  const int r = Ctx.Random(10) + 4;
  if (Field.FieldGrid.Free(r + 1, c + 1)) PlantInCell(c, r, kMushroomPrize);
}

void TGProc::SpawnEnemyPlane() {
  const bool fromLeft = Ctx.Random(2) == 0;
  const float y0 = static_cast<float>(50 + Ctx.Random(100));
  const float y1 = static_cast<float>(50 + Ctx.Random(100));
  const float left = -20.0f, right = kScreenWidth + 20.0f;
  if (fromLeft) {
    Ctx.engine->Spawn<TPlane_nem>(*this, left, y0, right, y1);
  } else {
    Ctx.engine->Spawn<TPlane_nem>(*this, right, y0, left, y1);
  }
}

void TGProc::SpawnNemec4() {
  // Draws columns 2 to 23, counted from one. On fon_1 a draw of 9 hits a tree and becomes 8.
  const float x = CellGrid::CentreXOf(SceneryAdjustedColumn(Ctx.Random(22) + 2));
  const float ty = static_cast<float>(100 + Ctx.Random(200));
  Ctx.engine->Spawn<TNemec_4>(*this, x, -20.0f, x, ty);
}

void TGProc::SpawnNemec3() {
  const float x = CellGrid::CentreXOf(SceneryAdjustedColumn(Ctx.Random(23) + 1));
  const float ty = static_cast<float>(10 + Ctx.Random(200));
  Ctx.engine->Spawn<TNemec_3>(*this, x, -20.0f, x, ty);
}

void TGProc::SpawnNemec7() {
  const float x = CellGrid::CentreXOf(SceneryAdjustedColumn(Ctx.Random(23) + 1));
  // Unlike the other two special soldiers, whose targets lie in the upper part of the field, this
  // one is sent to the bottom edge.
  Ctx.engine->Spawn<TNemec_7>(*this, x, -20.0f, x, static_cast<float>(kScreenHeight));
}

void TGProc::LaunchFriendlyPlane() {
  // Cleared before the flying check; otherwise a request made during a flight would stay pending
  // and launch a second plane as soon as the first was gone.
  PlaneRequested = false;
  if (Field.FriendlyPlaneFlying != 0) return;  // one at a time; the request is dropped
  const bool fromLeft = Ctx.Random(2) == 0;
  const float y0 = static_cast<float>(40 + Ctx.Random(312));
  const float y1 = static_cast<float>(40 + Ctx.Random(312));
  const float left = -20.0f, right = kScreenWidth + 20.0f;
  const int stage = Ctx.session->Stage;
  if (fromLeft) {
    Ctx.engine->Spawn<TPlane_rus>(*this, left, y0, right, y1, stage);
  } else {
    Ctx.engine->Spawn<TPlane_rus>(*this, right, y0, left, y1, stage);
  }
}

// Columns count from one and match the cells CreateScenery marks. An unknown background has no
// scenery columns, so nothing is shifted.
bool TGProc::IsSceneryColumn(int col) const {
  // The columns of each background's trees, stumps, firs and lamp.
  static constexpr int kFon1[] = {5, 9, 14, 20};
  static constexpr int kFon2[] = {6, 12, 17, 19};
  static constexpr int kFon3[] = {8};
  const std::string& bg = Ctx.Level().BackgroundImage;
  auto in = [col](const auto& cols) {
    return std::find(std::begin(cols), std::end(cols), col) != std::end(cols);
  };
  if (bg == "fon_1") return in(kFon1);
  if (bg == "fon_2") return in(kFon2);
  if (bg == "fon_3") return in(kFon3);
  return false;
}

// One step left is enough because no background lists two neighbouring columns, so the result is
// never itself a scenery column.
int TGProc::SceneryAdjustedColumn(int col) const { return IsSceneryColumn(col) ? col - 1 : col; }

}  // namespace zx
