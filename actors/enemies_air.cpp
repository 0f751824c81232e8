// What flies and what explodes: the enemy plane with its paratroopers, the
// friendly plane with its aerial bombs, the bomb thrower's time bomb and the
// rocket soldier's homing rocket.
#include <cmath>
#include <numbers>
#include <string>

#include "actors/actor_common.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr float kPlaneScale = 0.7f;
constexpr int kFlyingZ = 1005;
constexpr float kPlaneAnimSpeed = 0.05f;
constexpr int kEnemyDropTicks = 150;
constexpr int kFriendlyDropTicks = 100;
constexpr float kDropBelow = 40;  // paratroopers and bombs leave the plane this far below it
constexpr float kLandingDepth = 12;
constexpr float kBlastRadius = 100;
constexpr int kBlastSoldierPoints = 100;
constexpr int kBlastPoints = 40;
constexpr float kHomingCeilingY = 400;  // the rocket homes only above this line
constexpr float kRocketReach = 50;

constexpr float kPi = std::numbers::pi_v<float>;

// Spawns a blast puff one Z above the exploding sprite.
void BlastDust(TGProc& gproc, TSprite& s) {
  s.Engine->Spawn<TDust>(gproc, kDustExplosion, s.X, s.Y, s.Z() + 1);
}

// Drops are refused over scenery, whose trees would hide a landing, and at
// the very edges.
bool DropRefused(const TGProc& gproc, float x, int col) {
  return gproc.IsSceneryColumn(col) || x < 10 || x > static_cast<float>(kScreenWidth - 20);
}

}  // namespace

// --- Planes --------------------------------------------------------------

void SetUpPlane(TSentSprite& plane, const std::string& name, float x, float y, float tx, float ty,
                SpriteRef<TTen>& shadow) {
  plane.Play().PlaySound("AIRPLANE");
  plane.Speed = 1.0f;
  plane.SetX(x);
  plane.SetY(y);
  plane.MoveTo(tx, ty);
  plane.SetImageName(name);
  plane.SetName(name);
  CentreOnPicture(plane);
  plane.ScaleX = kPlaneScale;
  plane.ScaleY = kPlaneScale;
  plane.SetZ(kFlyingZ);
  // The pictures face left; a plane flying right is mirrored.
  const bool mirrored = x < tx;
  plane.SetAnim(name, 0, plane.PatternCount(), kPlaneAnimSpeed, true, mirrored, true, 0);
  shadow = plane.Engine->Spawn<TTen>(plane.X, plane.Y, name, kPlaneScale, kPlaneScale, mirrored);
}

bool PlaneMoveStart(TSentSprite& plane, SpriteRef<TTen>& shadow, float delta) {
  FollowShadow(plane, shadow, -20, -15, delta);
  if (!plane.Play().Playing()) {
    plane.DoAnimate = false;
    return false;
  }
  plane.TSentSprite::Move(delta);
  plane.DoAnimate = true;
  return true;
}

TPlane_nem::TPlane_nem(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  SetUpPlane(*this, "plane_nem", x, y, tx, ty, Shadow);
  DropTimer = kEnemyDropTicks;
}

void TPlane_nem::Dead() {
  TSentSprite::Dead();
  if (TTen* t = Shadow.Get()) t->Dead();
}

void TPlane_nem::Move(float delta) {
  if (!PlaneMoveStart(*this, Shadow, delta)) return;
  DropTimer -= 1;
  if (DropTimer <= 0) {
    TGProc& g = GProc();
    const int col = g.ColumnAt(X);
    const int row = g.RowAt(Y + kDropBelow);
    if (!DropRefused(g, X, col)) {
      const float cx = CellGrid::CentreXOf(col);
      if (Play().Random(2) == 0) {
        Engine->Spawn<TNemec_6>(g, cx, Y + kDropBelow, cx, static_cast<float>(kScreenHeight));
      } else {
        Engine->Spawn<TNemec_5>(g, cx, Y + kDropBelow, cx, Y + kDropBelow + kLandingDepth, col, row);
      }
    }
    DropTimer = kEnemyDropTicks;
  }
  if (Arrived) Dead();
}

TPlane_rus::TPlane_rus(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty, int stage)
    : TSentSprite(engine, gproc) {
  OwnStage = stage;
  SetUpPlane(*this, "plane_rus", x, y, tx, ty, Shadow);
  DropTimer = kFriendlyDropTicks;
  Battlefield& f = Field();
  f.Slot(kSlotFriendlyPlane).Active = true;
  f.FriendlyPlaneFlying = 1;
}

void TPlane_rus::Dead() {
  if (!IsDead) {
    Battlefield& f = Field();
    f.FriendlyPlaneFlying = 0;
    f.Slot(kSlotFriendlyPlane).Active = false;
    if (TTen* t = Shadow.Get()) t->Dead();
  }
  TSentSprite::Dead();
}

void TPlane_rus::Move(float delta) {
  if (!PlaneMoveStart(*this, Shadow, delta)) return;
  // A plane left over from a finished stage goes at once.
  if (Play().session->Stage != OwnStage) {
    Dead();
    return;
  }
  DropTimer -= 1;
  if (DropTimer <= 0) {
    // Whichever way the plane flies, the bomb drifts to the right.
    const float ty = Y + kDropBelow + static_cast<float>(Play().Random(150));
    Engine->Spawn<TAvia_bomb>(GProc(), X, Y + kDropBelow, X + 50, ty);
    DropTimer = kFriendlyDropTicks;
  }
  if (Arrived) Dead();
}

// --- Bombs ---------------------------------------------------------------

void BombBlast(TGProc& gproc, TSprite& bomb, bool paysForSoldiers) {
  gproc.Ctx.PlaySound("Explosion");
  TSpriteEngine& engine = *bomb.Engine;
  ScanSprites(engine, [&](TSprite& s) {
    if (!IsSoldierTag(s.NameTag()) || DistanceBetween(bomb, s) >= kBlastRadius) return false;
    // A soldier someone else killed this tick is not paid for twice.
    if (paysForSoldiers && !s.IsDead) engine.Spawn<TText>(gproc, s.X, s.Y, kBlastSoldierPoints);
    s.Dead();
    return false;
  });
  ScanTagged<TGrib>(engine, tags::kGrib, [&](TGrib& g) {
    if (DistanceBetween(bomb, g) < kBlastRadius) g.Kill(1);
    return false;
  });
  engine.Spawn<TText>(gproc, bomb.X, bomb.Y, kBlastPoints);
}

TAvia_bomb::TAvia_bomb(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  Speed = 1.0f;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  SetImageName("avia_bomb");
  SetName("avia_bomb");
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.39f;
  SetZ(kFlyingZ);
  SetDrawMode(1);
  Angle = 0;
  Spin = Play().Random(2) == 0 ? -1 : 1;
}

void TAvia_bomb::Move(float delta) {
  if (!Play().Playing()) return;
  TSentSprite::Move(delta);
  Angle += static_cast<float>(Spin) * 0.005f;
  if (!Arrived) return;
  BlastDust(GProc(), *this);
  if (!IsDead) Explode();
  Dead();
}

void TAvia_bomb::Explode() { BombBlast(GProc(), *this, true); }

TBomb::TBomb(TSpriteEngine* engine, TGProc& gproc, float x, float y) : TSprite(engine), PlayActor(gproc) {
  SetX(x);
  SetY(y);
  SetImageName("bomba");
  SetName("bomba");
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.54f;
  SetZ(4);  // under the soldiers
  Fuse = 300;
}

void TBomb::Move(float delta) {
  TSprite::Move(delta);
  if (!Play().Playing()) return;
  Fuse -= 1;
  if (Fuse > 0) return;
  BlastDust(GProc(), *this);
  if (!IsDead) Explode();
  Dead();
}

void TBomb::Explode() { BombBlast(GProc(), *this, false); }

// --- TRaketa_N4 ----------------------------------------------------------

TRaketa_N4::TRaketa_N4(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty)
    : TSentSprite(engine, gproc) {
  Play().PlaySound("granat_effect");
  Speed = 1.0f;
  SetX(x);
  SetY(y);
  MoveTo(tx, ty);
  SetImageName("raketa");
  SetName("raketa");
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.54f;
  SetZ(kFlyingZ);
  SetDrawMode(1);
  Angle = kPi;
  HitHero = false;
}

void TRaketa_N4::Move(float delta) {
  if (!Play().Playing()) return;
  TSentSprite::Move(delta);
  TKobrik* hero = Field().HeroShooter.Get();
  if (Y < kHomingCeilingY && hero != nullptr) MoveTo(hero->X, hero->Y);
  // Point along the walk; a walk with no height points sideways, and one
  // with no length at all keeps the last heading.
  const float dx = TargetX - StartX, dy = TargetY - StartY;
  if (dy != 0) {
    Angle = kPi - std::atan(dx / dy);
  } else if (dx != 0) {
    Angle = kPi - std::copysign(kPi / 2, dx);
  }
  if (Arrived || HitHero) {
    Play().PlaySound("granat_effect");
    BlastDust(GProc(), *this);
    Dead();
  }
  // Runs in the tick of the explosion too: arriving on the hero kills him.
  if (hero != nullptr && hero->Alive && DistanceBetween(*hero, *this) < kRocketReach) {
    KillHero(Field());
    HitHero = true;
  }
}

}  // namespace zx
