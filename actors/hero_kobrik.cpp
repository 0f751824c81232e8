// The hero pair: the walker carries the walk and the death, the shooter the
// idle, firing and pickup animations. Both follow the aim and the keys.
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/actor_common.h"
#include "actors/bonuses.h"
#include "actors/hero.h"
#include "gameplay/gproc.h"

namespace zx {
namespace {

// These names also serve as the animation state: the steps below compare ImageName() with them to
// tell idle, firing, pickup and death apart.
constexpr const char* kWalkImage = "kobrik";
constexpr const char* kDeadImage = "kobrik_dead";
constexpr const char* kIdleImage = "kobrik_diwet";
constexpr const char* kFireImage = "kobrik_strelba";
constexpr const char* kPickupImage = "kobrik_priz";

constexpr int kShooterZ = 55;
constexpr int kWalkerZ = 56;
constexpr int kPickupZ = 100;
// Counted in ticks, one per Move of the living shooter in play, and not scaled by delta.
constexpr int kFireCooldown = 60;
constexpr int kRapidFireCooldown = 30;
constexpr int kWalkRestartTicks = 40;

// The frame tests below compare the animation position for exact equality:
// a non-looping animation parks exactly on its last frame when it ends.
bool AtFrame(const TAnimatedSprite& s, int frame) { return s.AnimPos == static_cast<float>(frame); }

// Pascal's Round: halves go to the even neighbour.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

void StartAnim(TAnimatedSprite& s, const std::string& image, int count, float speed, bool looped) {
  s.AnimPos = 0;
  s.SetAnim(image, 0, count, speed, looped, false, true, 0);
}

}  // namespace

TKobrik::TKobrik(TSpriteEngine* engine, TGProc& gproc, uint8_t kind)
    : TAnimatedSprite(engine), PlayActor(gproc), Kind(kind) {
  Field().HeroPickupActive = false;
  WalkTimer = kWalkRestartTicks;
  IdleRestart = true;
  SetName("kobrik");
  if (kind == kKobrikWalker) {
    SetImageName(kWalkImage);
    SetZ(kWalkerZ);
  } else {
    SetImageName(kIdleImage);
    SetZ(kShooterZ);
  }
  Alive = true;
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.78f;
  CollideRadius = 15;
  MinX = 15;
  MaxX = kScreenWidth - 20;
  DeathDelay = 30;
}

void TKobrik::Dead() { TAnimatedSprite::Dead(); }

void TKobrik::Move(float delta) {
  TAnimatedSprite::Move(delta);
  Battlefield& field = Field();
  if (!Play().Playing() || !field.StageStarted) {
    DoAnimate = false;
    return;
  }
  // Every tick, so a finished one-shot animation is held on its last frame.
  DoAnimate = true;
  // PlayDeath stays outside this block because the death animation runs only once Alive is false.
  if (Alive) {
    EndPickup();
    if (!field.HeroPickupActive) {
      Visible = true;
      DoAnimate = true;
    }
    const bool moved = FollowAim();
    if (Kind == kKobrikShooter && FireCooldown > 0) --FireCooldown;
    Walk(moved);
    AnimateShooter();
  }
  PlayDeath();
  TakeBonus();
}

// TakeBonus plays one frame fewer than the picture has, so the animation parks on PatternCount() -
// 2: with 10 frames it runs 0 to 8 and ends here at 8. Clearing the shared flag lets the walker
// walk again, and the idle image lets AnimateShooter start the idle loop in the same tick.
void TKobrik::EndPickup() {
  if (ImageName() == kPickupImage && AtFrame(*this, PatternCount() - 2) && Kind == kKobrikShooter) {
    SetImageName(kIdleImage);
    Field().HeroPickupActive = false;
    SetZ(kShooterZ);
  }
}

// The pointer moves the hero in one jump, clamped to MinX..MaxX: from X 100, an aim of 5 puts him
// at 15. The keys then shift him by one a tick.
bool TKobrik::FollowAim() {
  Battlefield& field = Field();
  const PlayContext& play = Play();
  bool moved = false;
  const float aim = static_cast<float>(field.AimX);
  if (aim < X && X > static_cast<float>(MinX)) {
    X = std::max(aim, static_cast<float>(MinX));
    moved = true;
  }
  if (aim > X && X < static_cast<float>(MaxX)) {
    X = std::min(aim, static_cast<float>(MaxX));
    moved = true;
  }
  const auto& keys = play.session->ControlKeys;
  if (play.KeyHeld(keys[0]) && X < static_cast<float>(MaxX)) {
    X += 1;
    // The aim has to move along with the keys, or the next tick would pull the hero back to the
    // old pointer position.
    field.AimX = RoundHalfEven(X);
    moved = true;
  }
  if (play.KeyHeld(keys[1]) && X > static_cast<float>(MinX)) {
    X -= 1;
    field.AimX = RoundHalfEven(X);
    moved = true;
  }
  return moved;
}

void TKobrik::Walk(bool moved) {
  if (Kind != kKobrikWalker || Field().HeroPickupActive) return;
  // Runs down while standing too, and below zero, so the first step after a long rest starts the
  // walk at once; in steady movement it restarts every 40 ticks.
  --WalkTimer;
  if (moved && WalkTimer <= 0) {
    StartAnim(*this, ImageName(), PatternCount(), 0.2f, false);
    WalkTimer = kWalkRestartTicks;
  }
}

void TKobrik::AnimateShooter() {
  if (ImageName() == kFireImage && AtFrame(*this, PatternCount() - 1)) SetImageName(kIdleImage);
  // IdleRestart lets the loop start once; without it AnimPos would return to 0 every tick and the
  // idle picture would never advance. Fire and TakeBonus set it again, so idle resumes after their
  // animations.
  if (Kind == kKobrikShooter && !Field().HeroPickupActive && ImageName() == kIdleImage && IdleRestart) {
    IdleRestart = false;
    SetImageName(kIdleImage);
    StartAnim(*this, kIdleImage, PatternCount(), 0.01f, true);
  }
}

void TKobrik::PlayDeath() {
  if (ImageName() != kDeadImage || Kind != kKobrikWalker || !AtFrame(*this, PatternCount() - 1)) return;
  // Counts only while the last frame is held, so from 30 the life is lost on the 30th such pass.
  --DeathDelay;
  if (DeathDelay <= 0) GProc().LoseLife();
}

void TKobrik::TakeBonus() {
  // The first bonus in list order within reach.
  TPriz* found = static_cast<TPriz*>(FirstTagged(*Engine, tags::kBonus, [&](TSprite& b) {
    // Measured from a point 10 below the hero's position; a bonus of radius 20 is taken at a
    // distance under 35, not at 35 itself.
    return !b.IsDead && !(DistanceTo(b, X, Y + 10) >= static_cast<float>(b.CollideRadius + 15));
  }));
  if (found == nullptr) return;
  found->Dead();
  if (Kind == kKobrikShooter) {
    AnimPos = 0;
    SetZ(kPickupZ);
    Field().HeroPickupActive = true;
    SetImageName(kPickupImage);
    StartAnim(*this, kPickupImage, PatternCount() - 1, 0.05f, false);
    IdleRestart = true;
  } else {
    AnimPos = 0;
    Visible = false;
    DoAnimate = false;
  }
}

void TKobrik::Fire() {
  const Battlefield& field = Field();
  // A held button may call this every tick; the cooldown, which has to reach exactly 0, sets the
  // rate of fire. The pickup test keeps a shot from cutting that animation short, which would
  // leave HeroPickupActive set.
  if (Kind != kKobrikShooter || FireCooldown != 0 || ImageName() == kPickupImage || !field.StageStarted)
    return;
  if (field.SlotActive(kSlotRockets)) {
    Engine->Spawn<TKobrikRoket>(GProc(), X + 15, Y - 5);
    Play().PlaySound("shoot");
  } else {
    Engine->Spawn<TKobrikBullet>(GProc(), X + 7, Y - 5);
    Play().PlaySound("granat_effect");
  }
  SetImageName(kFireImage);
  StartAnim(*this, kFireImage, PatternCount(), 0.3f, false);
  FireCooldown = field.SlotActive(kSlotRapidFire) ? kRapidFireCooldown : kFireCooldown;
  IdleRestart = true;
}

void TKobrik::Die() {
  // Needs Alive cleared beforehand, which KillHero does just before the call.
  if (Alive || Kind != kKobrikWalker) return;
  Field().ResetBonusesPending = true;
  SetImageName(kDeadImage);
  StartAnim(*this, kDeadImage, PatternCount(), 0.1f, false);
}

void KillHero(Battlefield& field) {
  TKobrik* shooter = field.HeroShooter.Get();
  // The shooter's Alive guards the pair: a later hit returns here, so the death animation is not
  // started again from frame 0.
  if (shooter == nullptr || !shooter->Alive) return;
  shooter->Alive = false;
  shooter->Visible = false;
  if (TKobrik* walker = field.HeroWalker.Get()) {
    walker->Alive = false;
    walker->Die();
  }
}

}  // namespace zx
