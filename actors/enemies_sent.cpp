// The straight-line walker every enemy is built on, and the steps all the
// soldiers share: set-up, leaving, the shadow, freezing, pictures, the
// breakthrough and the draw order against mushrooms.
#include <cmath>
#include <string>
#include <vector>

#include "actors/actor_common.h"
#include "actors/enemies.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr float kSoldierScale = 0.58f;
constexpr int kSoldierZ = 5;
constexpr int kSoldierRadius = 23;

// A walk whose x distance rounds to 0 is vertical; ties round to even, as the
// walk has always been measured.
bool RoundsToZero(float dx) { return std::nearbyint(dx) == 0.0f; }

}  // namespace

// --- TSentSprite ---------------------------------------------------------

void TSentSprite::MoveTo(float tx, float ty) {
  Arrived = false;
  TargetX = tx;
  TargetY = ty;
  StartX = X;
  StartY = Y;
  const float dx = tx - StartX, dy = ty - StartY;
  PathLength = std::sqrt(dx * dx + dy * dy);
  StepsToGo = PathLength / Speed;
  // A zero-length walk ends on the next Move without stepping; keep its step
  // finite rather than 0/0.
  const bool steps = StepsToGo > 0;
  StepX = steps ? dx / StepsToGo : 0.0f;
  if (!RoundsToZero(dx)) {
    Slope = dy / dx;
    Intercept = StartY - Slope * StartX;
  } else {
    StepY = steps ? dy / StepsToGo : 0.0f;
  }
}

bool TSentSprite::VerticalWalk() const { return RoundsToZero(TargetX - StartX); }

void TSentSprite::Move(float delta) {
  TAnimatedSprite::Move(delta);
  if (Arrived) return;
  if (std::trunc(X) == TargetX && std::trunc(Y) == TargetY) {
    Arrived = true;
    return;
  }
  if (StepsToGo > 0) {
    StepsToGo -= 1;
    if (!VerticalWalk()) {
      SetX(X + StepX * delta);
      SetY(LineY(X));
    } else {
      SetY(Y + StepY * delta);
    }
  } else {
    Arrived = true;
  }
}

// --- Soldier steps -------------------------------------------------------

void SetUpSoldier(TSentSprite& soldier, SpriteRef<TTen>& shadow) {
  soldier.ScaleX = kSoldierScale;
  soldier.ScaleY = kSoldierScale;
  soldier.SetZ(kSoldierZ);
  soldier.CollideRadius = kSoldierRadius;
  CentreOnPicture(soldier);
  soldier.Play().session->EnemiesAlive += 1;
  shadow = soldier.Engine->Spawn<TTen>(soldier.X, soldier.Y, soldier.ImageName(), kSoldierScale,
                                       kSoldierScale, false);
}

void SoldierLeaves(TSentSprite& soldier, int row, int col, SpriteRef<TTen>& shadow) {
  if (row >= 1 && col >= 1) soldier.Field().FieldGrid.At(row, col).SoldierHere = 0;
  soldier.Play().session->EnemiesAlive -= 1;
  if (TTen* t = shadow.Get()) t->Dead();
}

void FollowShadow(TAnimatedSprite& owner, SpriteRef<TTen>& shadow, float dx, float dy, float delta) {
  TTen* t = shadow.Get();
  if (t == nullptr) return;
  t->Follow(owner.Z() - 1, static_cast<int>(std::trunc(owner.AnimPos)), owner.ImageName(), owner.X + dx,
            owner.Y + dy, delta);
}

bool SoldierFrozen(TSentSprite& soldier) {
  if (soldier.Play().Playing() && soldier.Field().EnemiesActive) return false;
  soldier.DoAnimate = false;
  return true;
}

bool SoldierMoveStart(TSentSprite& soldier, SpriteRef<TTen>& shadow, float delta) {
  FollowShadow(soldier, shadow, -3, -3, delta);
  if (soldier.IsDead) return false;
  if (SoldierFrozen(soldier)) return false;
  soldier.TSentSprite::Move(delta);
  soldier.DoAnimate = true;
  return true;
}

bool BreaksThrough(TSentSprite& soldier) {
  if (!(soldier.Y > static_cast<float>(kScreenHeight - kRedutLineFromBottom))) return false;
  soldier.Dead();
  soldier.Play().session->Breakthroughs += 1;
  return true;
}

void ApplyPicture(TAnimatedSprite& s, const std::string& picture, float speed, bool looped, bool restart) {
  s.SetImageName(picture);
  CentreOnPicture(s);
  if (restart) s.AnimPos = 0;
  s.SetAnim(picture, 0, s.PatternCount(), speed, looped, 0);
}

void SortAgainstMushrooms(TSprite& soldier) {
  // Only mushrooms near it can move it; they stay where they were planted.
  // It walks on every tick, so the buckets near it are read afresh.
  const float reach = static_cast<float>(kSoldierRadius);
  const auto touching = [&](auto&& visit) {
    soldier.Engine->ForFixedNear(soldier.X, soldier.Y, reach, [&](TSprite& g) {
      if (!g.Is(tags::kGrib)) return;
      const float r = static_cast<float>(g.CollideRadius) + reach;
      // Far on either axis is far in distance; the margin covers rounding.
      if (std::fabs(soldier.X - g.X) > r + 1 || std::fabs(soldier.Y - g.Y) > r + 1) return;
      if (DistanceBetween(soldier, g) < r) visit(g);
    });
  };
  // In front of a mushroom it has walked past, behind one still ahead.
  SetZByLastMet(*soldier.Engine, soldier, touching, [&soldier](const TSprite& s) {
    const TGrib& g = static_cast<const TGrib&>(s);
    return soldier.Y - 15 > g.BaseY ? g.Z() + 1 : g.Z() - 1;
  });
}

}  // namespace zx
