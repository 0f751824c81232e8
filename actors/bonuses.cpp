// Bonuses hop across the field in parabolic arcs; the hero's touch applies
// them, a third bullet or any rocket blows them up for points instead.
#include "actors/bonuses.h"

#include <string>

#include "actors/actor_common.h"
#include "actors/enemies.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {
namespace {

constexpr int kBonusZ = 60;
constexpr float kBlastRadius = 100;
constexpr int kBouncesAllowed = 8;
constexpr int kShovelMushrooms = 20;
constexpr int kMushroomPlusAttempts = 5;

// The picture names the bonus; the extra life is a rare outcome of kind 6.
std::string ImageForKind(const PlayContext& play, int kind) {
  switch (kind) {
    case 0:
      return "bonus_gun";
    case 1:
      return "bonus_magnit";
    case 2:
      return "bonus_rocket";
    case 3:
      return "bonus_zamedl";
    case 4:
      return "bonus_4";
    case 5:
      return "bonus_x5";
    case 6:
      return play.Random(3) == 0 ? "bonus_7" : "bonus_zamedl";
    case 7:
      return "bonus_lopata";
    default:
      return "bonus_gr_plus";
  }
}

// Up to five plantings in random cells of columns 2..23 and rows 2..14. A
// cell holding only a soldier is not refused.
void PlantMushrooms(TGProc& g) {
  for (int i = 0; i < kMushroomPlusAttempts; ++i) {
    const int c = g.Ctx.Random(22) + 1;
    const int r = g.Ctx.Random(13) + 1;
    if (g.Field.FieldGrid.At(r + 1, c + 1).MushroomsHere == 0) g.PlantInCell(c, r, 0);
  }
}

void ApplyEffect(TGProc& g, const std::string& image) {
  Battlefield& field = g.Field;
  if (image == "bonus_x5") {
    field.Slot(kSlotTimes5).Active = true;
  } else if (image == "bonus_magnit") {
    // The magnet and the rockets exclude each other.
    field.Slot(kSlotMagnet).Active = true;
    field.Slot(kSlotRockets).Active = false;
    field.Slot(kSlotMagnet).Timer = kMagnetTicks;
  } else if (image == "bonus_gun") {
    field.Slot(kSlotRapidFire).Active = true;
    field.Slot(kSlotRapidFire).Timer = kRapidFireTicks;
  } else if (image == "bonus_rocket") {
    field.Slot(kSlotRockets).Active = true;
    field.Slot(kSlotRockets).Count = kRocketShots;
    field.Slot(kSlotMagnet).Active = false;
  } else if (image == "bonus_zamedl") {
    field.Slot(kSlotSlowDown).Active = true;
    field.Slot(kSlotSlowDown).Timer = kSlowDownTicks;
  } else if (image == "bonus_7") {
    ++g.Ctx.session->Lives;
  } else if (image == "bonus_4") {
    if (!field.SlotActive(kSlotFriendlyPlane)) g.PlaneRequested = true;
  } else if (image == "bonus_lopata") {
    ClearMushrooms(*g.Ctx.engine, kShovelMushrooms);
  } else if (image == "bonus_gr_plus") {
    PlantMushrooms(g);
  }
}

}  // namespace

TPriz::TPriz(TSpriteEngine* engine, TGProc& gproc, float x, float y)
    : TAnimatedSprite(engine), PlayActor(gproc) {
  SetName("bonus");
  X = x;
  Y = y;
  ArcStep = 0.5f;
  NewArc();
  Hits = 0;
  HitsToBlow = 3;
  BonusKind = Play().Random(9);
  const std::string image = ImageForKind(Play(), BonusKind);
  SetImageName(image);
  AnimPos = 0;
  SetZ(kBonusZ);
  Armed = true;
  SetAnim(image, 0, PatternCount(), 0.1f, true, false, true, 0);
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.62f;
  CollideRadius = 10;
}

void TPriz::NewArc() {
  Curve = static_cast<float>((Play().Random(46) + 5) / 1000.0);
  Dir = Play().Random(2) == 0 ? -1 : 1;
  ArcX0 = X;
  ArcY0 = Y;
  ArcT = static_cast<float>(-Play().Random(150));
  ArcH = ArcT * ArcT * Curve;
  // Keeps the hop from flying far off the top.
  if (ArcH > 500) {
    ArcT = static_cast<float>(-Play().Random(60));
    ArcH = ArcT * ArcT * Curve;
  }
  ArcT0 = ArcT;
  ArcH0 = ArcH;
}

void TPriz::Move(float delta) {
  TAnimatedSprite::Move(delta);
  if (!Play().Playing()) {
    DoAnimate = false;
    return;
  }
  DoAnimate = true;
  if (X <= 30) {
    NewArc();
    Dir = 1;
  }
  if (X + 30 >= kScreenWidth) {
    NewArc();
    Dir = -1;
  }
  ArcT += ArcStep;
  ArcH = ArcT * ArcT * Curve;
  X = ArcX0 + (ArcT - ArcT0) * static_cast<float>(Dir) * delta;
  Y = ArcY0 + (ArcH - ArcH0) * delta;
  if (Y - OffsetY * ScaleY >= kScreenHeight) {
    ++Bounces;
    NewArc();
    if (Bounces > kBouncesAllowed) {
      Armed = false;
      Dead();
    }
  }
  if (IsDead) return;
  // The first shot in list order within reach; nothing changes before it is found.
  const auto reached = [&](TSprite& s) {
    return !s.IsDead && !(DistanceBetween(*this, s) >= static_cast<float>(s.CollideRadius + 10));
  };
  TSprite* shot = FirstTagged(*Engine, tags::kRoket, reached, FirstTagged(*Engine, tags::kBullet, reached));
  if (shot == nullptr) return;
  TSprite& s = *shot;
  if (s.Is(tags::kBullet)) {
    Engine->Spawn<TDust>(GProc(), kDustHit, s.X, s.Y, 100);
    NewArc();
    ++Hits;
    if (Hits == HitsToBlow) BlowUp();
    s.Dead();
    return;
  }
  Engine->Spawn<TDust>(GProc(), kDustHit, s.X, s.Y, 100);
  BlowUp();
  s.Dead();
}

void TPriz::BlowUp() {
  if (IsDead) return;
  Engine->Spawn<TDust>(GProc(), kDustExplosion, X, Y, Z() + 1);
  Play().PlaySound("Explosion");
  ScanSprites(*Engine, [&](TSprite& s) {
    if (IsSoldierTag(s.NameTag()) && DistanceBetween(*this, s) < kBlastRadius) {
      if (!s.IsDead) Engine->Spawn<TText>(GProc(), s.X, s.Y, 100);
      s.Dead();
    }
    return false;
  });
  ScanTagged<TGrib>(*Engine, tags::kGrib, [&](TGrib& m) {
    if (DistanceBetween(*this, m) < kBlastRadius) {
      if (!m.IsDead) Engine->Spawn<TText>(GProc(), m.X, m.Y, 5);
      m.Kill(kDustPuff);
    }
    return false;
  });
  Armed = false;
  Dead();
}

void TPriz::Dead() {
  // Every end of the bonus comes here, the stage clears included; the
  // effect is applied only once.
  const bool first = !IsDead;
  TAnimatedSprite::Dead();
  if (first && Armed) ApplyEffect(GProc(), ImageName());
}

}  // namespace zx
