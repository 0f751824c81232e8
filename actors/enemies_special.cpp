// The special soldiers that ignore the snake rule and walk straight lines:
// the bomb thrower, the rocket soldier, the falling paratrooper and the
// flame-thrower. Each marks the cell it stands in for the foot soldiers and
// crushes (or burns) the mushrooms in its way.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/actor_common.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr float kSpecialSpeed = 0.5f;
constexpr float kSpecialAnimSpeed = 0.05f;
constexpr float kFallAnimFactor = 0.08f;
constexpr float kLeaveX = -20;
constexpr float kWalkEndY = 600;
// TNemec_4 turns only for walks more than this far sideways.
constexpr float kTurnSlack = 2;

// The crush reaction on entering a cell.
void CrushIfAny(TSentSprite& soldier, int row, int col) {
  if (soldier.Field().FieldGrid.At(row, col).MushroomsHere > 0)
    CrushMushroomsInCell(*soldier.Engine, row, col);
}

bool LastFrameBegun(const TAnimatedSprite& s, const char* picture) {
  return s.ImageName() == picture && s.AnimPos >= static_cast<float>(s.PatternCount() - 1);
}

}  // namespace

bool TrackCell(const TSentSprite& soldier, int& prevCol, int& prevRow, int& col, int& row,
               bool& cellChanged) {
  CellGrid& grid = soldier.Field().FieldGrid;
  int r = 0, c = 0;
  if (grid.CellAtPoint(soldier.X, soldier.Y, r, c) && (c != prevCol || r != prevRow)) {
    cellChanged = true;
    col = c;
    row = r;
    if (prevCol != 0 && prevRow != 0) grid.At(prevRow, prevCol).SoldierHere = 0;
  }
  if (!cellChanged) return false;
  cellChanged = false;
  grid.At(row, col).SoldierHere = 1;
  prevCol = col;
  prevRow = row;
  return true;
}

void CrushMushroomsInCell(TSpriteEngine& engine, int row, int col) {
  // What a walk of the list over the count taken at its start does, without
  // the walk: only the cell's live mushrooms act, in list order. Each crush
  // leaves dust one Z above its mushroom, behind the walk's place, which
  // pushes the list's tail on by one; a mushroom pushed past the count is
  // never reached.
  thread_local std::vector<TGrib*> hits;
  hits.clear();
  ForMushroomsInCell(engine, row, col, [](TGrib& g) {
    if (!g.IsDead) hits.push_back(&g);
  });
  if (hits.empty()) return;
  std::sort(hits.begin(), hits.end(),
            [](const TGrib* a, const TGrib* b) { return TSpriteEngine::ListedBefore(*a, *b); });
  const int n = engine.SpriteCount();
  for (TGrib* g : hits) {
    if (engine.IndexOf(g) >= n) break;
    if (!g->IsDead) g->Kill(1);
  }
}

// --- TNemec_3 ------------------------------------------------------------

TNemec_3::TNemec_3(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  SetName("nemec_3");
  Speed = kSpecialSpeed;
  CellChanged = false;
  Throwing = false;
  PrevCol = PrevRow = 0;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  ApplyPicture(*this, "nemec_3", kSpecialAnimSpeed, true, false);
  SetUpSoldier(*this, Shadow);
}

void TNemec_3::Dead() {
  if (!IsDead) SoldierLeaves(*this, Row, Col, Shadow);
  TSentSprite::Dead();
}

void TNemec_3::Move(float delta) {
  if (!SoldierMoveStart(*this, Shadow, delta)) return;
  if (Arrived && !Throwing) {
    Throwing = true;
    ApplyPicture(*this, "nemec_3_bomba", kSpecialAnimSpeed, false, true);
  }
  if (BreaksThrough(*this)) return;
  // The bomb leaves the hand as the throw's last frame begins.
  if (LastFrameBegun(*this, "nemec_3_bomba")) {
    Engine->Spawn<TBomb>(GProc(), X + 3, Y + 21);
    ApplyPicture(*this, "nemec_3", kSpecialAnimSpeed, true, true);
    const float ty = Y + 50 + static_cast<float>(Play().Random(200));
    MoveTo(X, ty);
    Throwing = false;
  }
  if (TrackCell(*this, PrevCol, PrevRow, Col, Row, CellChanged)) CrushIfAny(*this, Row, Col);
}

// --- TNemec_4 ------------------------------------------------------------

TNemec_4::TNemec_4(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  SetName("nemec_4");
  Speed = kSpecialSpeed;
  HasFired = false;
  CellChanged = false;
  PrevCol = PrevRow = 0;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  ApplyPicture(*this, "nemec_4", kSpecialAnimSpeed, true, false);
  SetUpSoldier(*this, Shadow);
  Facing = 2;
}

void TNemec_4::Dead() {
  if (!IsDead) SoldierLeaves(*this, Row, Col, Shadow);
  TSentSprite::Dead();
}

void TNemec_4::Move(float delta) {
  if (!SoldierMoveStart(*this, Shadow, delta)) return;
  if (Arrived && !HasFired) {
    HasFired = true;
    Facing = 3;
    // Aimed where the hero stands now, alive or not; with no hero on the
    // field there is nothing to aim at and the soldier just leaves.
    if (TKobrik* hero = Field().HeroShooter.Get()) Engine->Spawn<TRaketa_N4>(GProc(), X, Y, hero->X, hero->Y);
    MoveTo(kLeaveX, Y);
  } else if (Arrived && HasFired) {
    Dead();  // off the left edge: gone, and no breakthrough
    return;
  }
  if (TargetX + kTurnSlack < StartX && Facing != 0) {
    Facing = 0;
    ApplyPicture(*this, "nemec_4_left", kSpecialAnimSpeed, true, true);
  }
  if (TargetX - kTurnSlack > StartX && Facing != 1) {
    Facing = 1;
    ApplyPicture(*this, "nemec_4_right", kSpecialAnimSpeed, true, true);
  }
  if (std::abs(TargetX - StartX) < kTurnSlack && Facing != 2) {
    Facing = 2;
    ApplyPicture(*this, "nemec_4", kSpecialAnimSpeed, true, true);
  }
  if (TrackCell(*this, PrevCol, PrevRow, Col, Row, CellChanged)) CrushIfAny(*this, Row, Col);
}

// --- TNemec_6 ------------------------------------------------------------

TNemec_6::TNemec_6(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  SetName("nemec_6");
  Speed = kSpecialSpeed;
  AnimSpeed = kSpecialSpeed * kFallAnimFactor;
  CellChanged = false;
  PrevCol = PrevRow = 0;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  Parachute = true;
  ParachuteAlpha = 255;
  // No animation yet: the first frame hangs under the canopy.
  SetImageName("nemec_6");
  SetUpSoldier(*this, Shadow);
}

void TNemec_6::Dead() {
  if (!IsDead) SoldierLeaves(*this, Row, Col, Shadow);
  TSentSprite::Dead();
}

void TNemec_6::Move(float delta) {
  if (!SoldierMoveStart(*this, Shadow, delta)) return;
  UpdateParachute(*this, Parachute, ParachuteAlpha);
  if (BreaksThrough(*this)) return;
  if (TrackCell(*this, PrevCol, PrevRow, Col, Row, CellChanged)) CrushIfAny(*this, Row, Col);
}

// --- TNemec_7 ------------------------------------------------------------

TNemec_7::TNemec_7(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  SetName("nemec_7");
  Speed = kSpecialSpeed;
  CellChanged = false;
  PrevCol = PrevRow = 0;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  ApplyPicture(*this, "nemec_7", kSpecialAnimSpeed, true, false);
  SetUpSoldier(*this, Shadow);
}

void TNemec_7::Dead() {
  if (!IsDead) SoldierLeaves(*this, Row, Col, Shadow);
  TSentSprite::Dead();
}

void TNemec_7::Move(float delta) {
  if (!SoldierMoveStart(*this, Shadow, delta)) return;
  if (BreaksThrough(*this)) return;
  // The flame reaches the mushroom as the burn's last frame begins; it may
  // have gone meanwhile, and then the soldier just walks on.
  if (LastFrameBegun(*this, "nemec_7_ogon")) {
    TGrib* target = TargetMushroom.Get();
    if (target != nullptr && !target->IsDead) target->Kill(1);
    TargetMushroom.Reset();
    ApplyPicture(*this, "nemec_7", kSpecialAnimSpeed, true, true);
    MoveTo(X, kWalkEndY);
  }
  if (!TrackCell(*this, PrevCol, PrevRow, Col, Row, CellChanged)) return;
  if (Field().FieldGrid.At(Row + 1, Col).MushroomsHere <= 0) return;
  // The first live one in list order, as a walk of the list would meet it.
  TGrib* below = nullptr;
  ForMushroomsInCell(*Engine, Row + 1, Col, [&](TGrib& g) {
    if (!g.IsDead && (below == nullptr || TSpriteEngine::ListedBefore(g, *below))) below = &g;
  });
  if (below == nullptr) return;
  TargetMushroom = below;
  MoveTo(X, Y);  // stands still while it burns
  ApplyPicture(*this, "nemec_7_ogon", kSpecialAnimSpeed, false, true);
}

}  // namespace zx
