// The hero and his weapons: the walker/shooter sprite pair, the bullet,
// the rocket of the rocket bonus, and the grenades that fall on his line
// when too many soldiers break through.
#pragma once

#include <cstdint>

#include "actors/play_actor.h"
#include "gameplay/battlefield.h"
#include "platform/sprite.h"
#include "platform/types.h"

namespace zx {

constexpr uint8_t kKobrikShooter = 0;  // idle, firing and pickup animations; fires
constexpr uint8_t kKobrikWalker = 1;   // walking and death animations

// One of the two hero sprites; both stand at the same x and follow AimX.
class TKobrik : public TAnimatedSprite, public PlayActor {
 public:
  // SetupStage, walker first: kind 1 ("kobrik", Z 56) or 0 ("kobrik_diwet", Z 55).
  // The controller then places it on the bottom edge.
  TKobrik(TSpriteEngine* engine, TGProc& gproc, uint8_t kind);
  // Every tick: follow the pointer and keys, animate, take bonuses, and on
  // the walker let the death animation end in the controller's LoseLife.
  void Move(float delta) override;
  void Dead() override;  // the inherited Dead only
  // The controller, on HeroShooter, while the fire button or key is held.
  void Fire();
  // KillHero, on HeroWalker after both sprites lost Alive: the death animation.
  void Die();

  int FireCooldown = 0;  // shooter: ticks until the next shot
  int MinX = 15;
  int MaxX = kScreenWidth - 20;
  bool Alive = true;
  uint8_t Kind = kKobrikShooter;
  int WalkTimer = 40;       // walker: ticks until the walk may restart
  bool IdleRestart = true;  // shooter: restart the idle animation
  int DeathDelay = 30;      // walker: passes over the death animation's last frame

 private:
  // The steps of Move, in their order.
  void EndPickup();
  bool FollowAim();  // true when the sprite moved
  void Walk(bool moved);
  void AnimateShooter();
  void PlayDeath();
  void TakeBonus();
};

// A grenade's Dead and the enemy rocket: when the shooter is still alive,
// both sprites lose Alive, the shooter hides and the walker Dies. A second
// hit does nothing.
void KillHero(Battlefield& field);

// The normal shot, straight up; the magnet bonus pulls it along with the hero.
class TKobrikBullet : public TSprite, public PlayActor {
 public:
  // TKobrik::Fire at (hero X + 7, hero Y - 5), Z 51.
  TKobrikBullet(TSpriteEngine* engine, TGProc& gproc, float x, float y);
  // In play: the hit tests, the climb, the magnet pull; Dead above the screen.
  void Move(float delta) override;

  float Speed = 2.0f;
  float Homing = 1.0f;  // magnet weight, falling 0.005 a tick to 0
  float LaunchX = 0;
};

// The shot of the rocket bonus: sways about its launch line, destroys mushrooms.
class TKobrikRoket : public TSprite, public PlayActor {
 public:
  // TKobrik::Fire at (hero X + 15, hero Y - 5) while the rocket slot is
  // active; takes one from its Count. Draws SwayLimit = Random(78).
  TKobrikRoket(TSpriteEngine* engine, TGProc& gproc, float x, float y);
  // In play: the hit tests, the sway and the climb; Dead above the screen.
  void Move(float delta) override;

  float Speed = 2.0f;
  int SwayLimit = 0;
  int Sway = 0;
  bool SwayRight = true;
  float LaunchX = 0;
};

// The seven hit tests both shots run each tick, in order: foot soldiers
// (dead ones too), the four special kinds, landed paratroopers, mushrooms.
// The first hit pays, plants or damages as its target requires and ends the
// shot with Dead. `rocket` selects the rocket's effect on ordinary mushrooms.
void ShotHitTests(TGProc& gproc, TSprite& shot, bool rocket);

// Falls a short random way below the redoubt line, explodes and kills the hero.
class TGranata : public TSprite, public PlayActor {
 public:
  // CheckBreakthroughLimit, GrenadeCount times; the controller writes X and Y.
  // Draws Spin, then FallSpeed, then FuseDepth.
  TGranata(TSpriteEngine* engine, TGProc& gproc);
  // In play: spins and falls; past RedutLineY + FuseDepth: Dead and a blast puff.
  void Move(float delta) override;
  // Also on a stage clear: "granat_effect" and KillHero.
  void Dead() override;

  float FallSpeed = 0.5f;  // Random(7) / 10 + 0.5
  int FuseDepth = 0;       // Random(100)
  int Spin = 1;            // -1 or +1
};

}  // namespace zx
