// The hero's two shots and the hit tests they share. A shot tests every
// soldier kind and then the mushrooms, once per tick, and the first hit
// ends it; mushrooms are the shields of the field.
#include <cmath>
#include <vector>

#include "actors/actor_common.h"
#include "actors/bonuses.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {
namespace {

constexpr int kShotZ = 51;
constexpr float kShotScale = 0.54f;
constexpr float kHomingFade = 0.005f;

bool Touches(const TSprite& shot, const TSprite& target, int slack) {
  return DistanceBetween(target, shot) <
         static_cast<float>(target.CollideRadius + shot.CollideRadius - slack);
}

// The first target of `tag` the shot touches, or null; dead targets only
// count when `skipDead` is false.
TSprite* FirstHit(TSprite& shot, Tag tag, bool skipDead, int slack = 0) {
  const auto touched = [&](TSprite& s) {
    return s.Is(tag) && !(skipDead && s.IsDead) && Touches(shot, s, slack);
  };
  if (tag == tags::kGrib) {
    // Mushrooms stay where they were planted; only those near can be touched.
    thread_local std::vector<TSprite*> near;
    FixedNear(*shot.Engine, shot.X, shot.Y, static_cast<float>(shot.CollideRadius - slack), near);
    return FirstListed(*shot.Engine, near, touched);
  }
  return FirstTagged(*shot.Engine, tag, touched);
}

// A killed grid walker leaves a mushroom of a random kind in its cell. A
// soldier still entering from above has no cell yet, so nothing grows.
void PlantWhereSoldierStood(TGProc& gproc, TSpriteEngine& engine, int row, int col) {
  const int kind = gproc.Ctx.Random(5) + 1;
  if (!CellGrid::Contains(row, col)) return;
  const GridCell& cell = gproc.Field.FieldGrid.At(row, col);
  engine.Spawn<TGrib>(gproc, kind, cell.CentreX, cell.CentreY, col, row);
}

// The foot soldier and the landed paratrooper: paid, and a mushroom grows where they stood.
template <class T>
bool HitGridWalker(TGProc& gproc, TSprite& shot, Tag tag, bool skipDead, int points) {
  if (shot.IsDead) return false;
  TSprite* hit = FirstHit(shot, tag, skipDead);
  if (hit == nullptr) return false;
  T& soldier = static_cast<T&>(*hit);
  soldier.Dead();
  if (!shot.IsDead) shot.Engine->Spawn<TText>(gproc, shot.X, shot.Y, points);
  if (!shot.IsDead) PlantWhereSoldierStood(gproc, *shot.Engine, soldier.Row, soldier.Col);
  shot.Dead();
  return true;
}

// The four special soldiers that never join the grid: paid and blown away.
bool HitSpecial(TGProc& gproc, TSprite& shot, Tag tag, int points, int dustKind, bool explosion) {
  if (shot.IsDead) return false;
  TSprite* hit = FirstHit(shot, tag, true);
  if (hit == nullptr) return false;
  shot.Engine->Spawn<TText>(gproc, shot.X, shot.Y, points);
  shot.Engine->Spawn<TDust>(gproc, dustKind, hit->X, hit->Y, hit->Z() + 1);
  hit->Dead();
  if (explosion) gproc.Ctx.PlaySound("Explosion");
  shot.Dead();
  return true;
}

// Mushrooms stop every shot; what happens to them depends on the kind.
bool HitMushroom(TGProc& gproc, TSprite& shot, bool rocket) {
  if (shot.IsDead) return false;
  TSprite* hit = FirstHit(shot, tags::kGrib, true, 5);
  if (hit == nullptr) return false;
  TGrib& grib = static_cast<TGrib&>(*hit);
  TSpriteEngine& engine = *shot.Engine;
  engine.Spawn<TDust>(gproc, kDustHit, shot.X, shot.Y, 100);
  if (grib.Kind == kMushroomExploding) {
    grib.Explode();
  } else if (grib.Kind == kMushroomPrize) {
    engine.Spawn<TText>(gproc, shot.X, shot.Y, 10);
    grib.Kill(kDustExplosion);
    const int prizes = gproc.Ctx.Random(4) + 2;
    for (int i = 0; i < prizes; ++i) engine.Spawn<TPriz>(gproc, shot.X, shot.Y);
  } else if (rocket) {
    grib.Kill(kDustPuff);
  } else {
    grib.Grow();
  }
  shot.Dead();
  return true;
}

}  // namespace

void ShotHitTests(TGProc& gproc, TSprite& shot, bool rocket) {
  // A soldier killed earlier this tick is still a foot-soldier target: the
  // second shot pays again and plants a second mushroom in his cell.
  if (HitGridWalker<TNemec>(gproc, shot, tags::kNemec, false, 20)) return;
  if (HitSpecial(gproc, shot, tags::kNemec4, 50, kDustPuff, false)) return;
  if (HitSpecial(gproc, shot, tags::kNemec3, 60, kDustExplosion, true)) return;
  if (HitSpecial(gproc, shot, tags::kNemec7, 45, kDustExplosion, true)) return;
  if (HitSpecial(gproc, shot, tags::kNemec6, 70, kDustExplosion, true)) return;
  if (HitGridWalker<TNemec_5>(gproc, shot, tags::kNemec5, true, 30)) return;
  HitMushroom(gproc, shot, rocket);
}

TKobrikBullet::TKobrikBullet(TSpriteEngine* engine, TGProc& gproc, float x, float y)
    : TSprite(engine), PlayActor(gproc) {
  X = x;
  Y = y;
  LaunchX = X;
  Homing = 1.0f;
  SetImageName("kobrik_bullet");
  Speed = 2.0f;
  CentreOnPicture(*this);
  ScaleX = ScaleY = kShotScale;
  CollideRadius = 4;
  SetZ(kShotZ);
  SetName("bullet");
}

void TKobrikBullet::Move(float delta) {
  TSprite::Move(delta);
  if (!Play().Playing()) return;
  ShotHitTests(GProc(), *this, false);
  Y -= delta * Speed;
  const Battlefield& field = Field();
  if (field.SlotActive(kSlotMagnet)) {
    if (const TKobrik* hero = field.HeroShooter.Get()) {
      const float d = std::fabs(LaunchX - hero->X);
      X = LaunchX < hero->X ? LaunchX + d * Homing + 7 : LaunchX - d * Homing + 7;
      Homing = Homing > kHomingFade ? Homing - kHomingFade : 0.0f;
    }
  }
  if (Y < 0) Dead();
}

TKobrikRoket::TKobrikRoket(TSpriteEngine* engine, TGProc& gproc, float x, float y)
    : TSprite(engine), PlayActor(gproc) {
  X = x;
  Y = y;
  SetImageName("raketa");
  Speed = 2.0f;
  CentreOnPicture(*this);
  ScaleX = ScaleY = kShotScale;
  CollideRadius = 5;
  SetZ(kShotZ);
  SwayLimit = Play().Random(78);
  Sway = 0;
  SwayRight = true;
  LaunchX = X;
  // The HUD switches the rocket slot off once this runs out.
  --Field().Slot(kSlotRockets).Count;
  SetDrawMode(1);
  Angle = 0;
  SetName("roket");
}

void TKobrikRoket::Move(float delta) {
  TSprite::Move(delta);
  if (!Play().Playing()) return;
  ShotHitTests(GProc(), *this, true);
  Sway += SwayRight ? 1 : -1;
  if (Sway > SwayLimit) SwayRight = false;
  if (Sway < -SwayLimit) SwayRight = true;
  Y -= delta * Speed;
  X = LaunchX + static_cast<float>(Sway);
  if (Y < 0) Dead();
}

}  // namespace zx
