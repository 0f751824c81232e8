// The grid walkers: the wave's foot soldier and the landing paratrooper,
// who snake down the field cell by cell and gnaw at mushrooms when boxed in.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/actor_common.h"
#include "actors/enemies.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr float kFootSpeed = 0.8f;
constexpr float kFootAnimFactor = 0.08f;
constexpr float kSlowSpeed = 0.5f;
constexpr float kSlowAnimFactor = 0.1f;
constexpr float kParachuteAnimSpeed = 0.05f;
constexpr int kBlocksPerAttack = 3;  // the attack comes on the block after this many
constexpr float kAttackReach = 40;
constexpr float kAttackLine = 18;

struct WalkPictures {
  std::string front, left, right;
};

const WalkPictures& FootPictures(int variant) {
  static const WalkPictures kFirst{"nemec_1", "nemec_1_left", "nemec_1_right"};
  static const WalkPictures kSecond{"nemec_2", "nemec_2_left", "nemec_2_right"};
  return variant == 2 ? kSecond : kFirst;
}

const WalkPictures kParatrooperPictures{"nemec_5", "nemec_5_left", "nemec_5_right"};

// The picture of the current walk; every test that holds applies its
// picture, so a short sideways walk ends up facing front.
void FaceWalk(TSentSprite& s, const WalkPictures& p) {
  if (s.TargetX < s.StartX) ApplyPicture(s, p.left, s.AnimSpeed, true, false);
  if (s.TargetX > s.StartX) ApplyPicture(s, p.right, s.AnimSpeed, true, false);
  if (std::abs(std::nearbyint(s.TargetX) - std::nearbyint(s.StartX)) < 5)
    ApplyPicture(s, p.front, s.AnimSpeed, true, false);
}

// On arrival: the first arrival only enters the field; later ones take the
// next cell. Either way the soldier walks to its cell's centre.
void GridArrival(TSentSprite& s, int& row, int& col, bool& goRight, int& blockedCount) {
  if (row == 0) {
    row = 1;
  } else {
    SnakeStep(s, row, col, goRight, blockedCount);
  }
  s.MoveTo(CellGrid::CentreXOf(col), CellGrid::CentreYOf(row));
}

}  // namespace

// --- Shared grid rules ---------------------------------------------------

void SnakeStep(TSentSprite& soldier, int& row, int& col, bool& goRight, int& blockedCount) {
  CellGrid& grid = soldier.Field().FieldGrid;
  grid.At(row, col).SoldierHere = 0;
  if (!goRight && col >= 2 && grid.Free(row, col - 1)) {
    col -= 1;
  } else if (goRight && col <= kGridCols - 1 && grid.Free(row, col + 1)) {
    col += 1;
  } else if (grid.Free(row + 1, col)) {
    row += 1;
    goRight = !goRight;
  } else if (!goRight && col >= 2 && grid.Free(row + 1, col - 1)) {
    row += 1;
    col -= 1;
  } else if (goRight && col <= kGridCols - 1 && grid.Free(row + 1, col + 1)) {
    row += 1;
    col += 1;
  } else {
    blockedCount += 1;
    if (blockedCount > kBlocksPerAttack) {
      AttackMushroomNear(soldier);
      blockedCount = 0;
    }
    goRight = !goRight;
  }
  grid.At(row, col).SoldierHere = 1;
}

void AttackMushroomNear(TSentSprite& soldier) {
  const int line = soldier.Play().Random(2);  // 0: along its row, 1: along its column
  // The first live mushroom in list order in reach; mushrooms stay where they
  // were planted, so only those in the strip along the line are looked at.
  const float dx = line == 0 ? kAttackReach : kAttackLine, dy = line == 0 ? kAttackLine : kAttackReach;
  TGrib* target = nullptr;
  soldier.Engine->ForFixedInBox(
      soldier.X - dx, soldier.Y - dy, soldier.X + dx, soldier.Y + dy, [&](TSprite& g) {
        if (!g.Is(tags::kGrib) || g.IsDead || DistanceBetween(soldier, g) >= kAttackReach) return;
        const float off = line == 0 ? std::abs(g.Y - soldier.Y) : std::abs(g.X - soldier.X);
        if (off >= kAttackLine) return;
        // Registered sprites are listed, so their keys give the list order.
        if (target == nullptr || TSpriteEngine::ListedBefore(g, *target)) target = static_cast<TGrib*>(&g);
      });
  if (target != nullptr) target->Kill(1);
}

void UpdateParachute(TSentSprite& soldier, bool& parachute, uint8_t& alpha) {
  if (alpha > 0) {
    if (parachute) {
      const PlayContext& ctx = soldier.Play();
      if (ctx.canvas != nullptr) {
        const int a = alpha;
        ctx.canvas->DrawImageAlpha(ctx.Image("parawyt"), 1, soldier.X - 33, soldier.Y - 55, a, a, a, a,
                                   kFxBlend);
      }
    }
    alpha -= 1;
  }
  if (alpha == 0) {
    // Hanging still under the canopy until it is gone, then walking.
    if (parachute)
      soldier.SetAnim(soldier.ImageName(), 0, soldier.PatternCount(), kParachuteAnimSpeed, true, 0);
    parachute = false;
  }
}

// --- TNemec --------------------------------------------------------------

TNemec::TNemec(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty, int col, int row)
    : TSentSprite(engine, gproc) {
  SetName("nemec");
  GoRight = false;
  Speed = kFootSpeed;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  Col = col;
  Row = row;
  AnimSpeed = Speed * kFootAnimFactor;
  Variant = 1 + Play().Random(2);
  const std::string picture = FootPictures(Variant).front;
  SetImageName(picture);
  SetAnim(picture, 0, PatternCount(), AnimSpeed, true, false, true, 0);
  BlockedCount = 0;
  SetUpSoldier(*this, Shadow);
}

void TNemec::Dead() {
  if (!IsDead) SoldierLeaves(*this, Row, Col, Shadow);
  TSentSprite::Dead();
}

void TNemec::Move(float delta) {
  if (!SoldierMoveStart(*this, Shadow, delta)) return;
  // The slow-down bonus takes hold at the next cell: a walk keeps its step.
  if (Field().SlotActive(kSlotSlowDown)) {
    Speed = kSlowSpeed;
    AnimSpeed = kSlowSpeed * kSlowAnimFactor;
  } else {
    Speed = kFootSpeed;
    AnimSpeed = kFootSpeed * kFootAnimFactor;
  }
  if (Arrived) GridArrival(*this, Row, Col, GoRight, BlockedCount);
  SortAgainstMushrooms(*this);
  FaceWalk(*this, FootPictures(Variant));
  BreaksThrough(*this);
}

void TNemec::StepGrid() { SnakeStep(*this, Row, Col, GoRight, BlockedCount); }

void TNemec::AttackMushroom() { AttackMushroomNear(*this); }

// --- TNemec_5 ------------------------------------------------------------

TNemec_5::TNemec_5(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty, int col,
                   int row)
    : TSentSprite(engine, gproc) {
  SetName("nemec_5");
  GoRight = false;
  Speed = kFootSpeed;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  Col = col;
  Row = row;
  AnimSpeed = kFootSpeed * kFootAnimFactor;
  SetImageName("nemec_5");
  SetUpSoldier(*this, Shadow);
  Parachute = true;
  ParachuteAlpha = 255;
  BlockedCount = 0;
}

void TNemec_5::Dead() {
  if (!IsDead) SoldierLeaves(*this, Row, Col, Shadow);
  TSentSprite::Dead();
}

void TNemec_5::Move(float delta) {
  if (!SoldierMoveStart(*this, Shadow, delta)) return;
  UpdateParachute(*this, Parachute, ParachuteAlpha);
  // Paratroopers keep their pace whatever the bonuses.
  if (Arrived) GridArrival(*this, Row, Col, GoRight, BlockedCount);
  SortAgainstMushrooms(*this);
  FaceWalk(*this, kParatrooperPictures);
  BreaksThrough(*this);
}

void TNemec_5::StepGrid() { SnakeStep(*this, Row, Col, GoRight, BlockedCount); }

void TNemec_5::AttackMushroom() { AttackMushroomNear(*this); }

}  // namespace zx
