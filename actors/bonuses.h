// Bonuses: small pickups that hop across the field in parabolic arcs until
// the hero touches one (its effect is applied by its Dead), shots blow it
// up, or it has bounced off the bottom edge nine times. Most effects switch
// on one of the battlefield's BonusSlots.
#pragma once

#include "actors/play_actor.h"
#include "platform/sprite.h"

namespace zx {

// Timers and shots a pickup gives.
constexpr int kRapidFireTicks = 4000;
constexpr int kMagnetTicks = 3000;
constexpr int kSlowDownTicks = 2000;
constexpr int kRocketShots = 30;

class TPriz : public TAnimatedSprite, public PlayActor {
 public:
  // A popped mushroom (1 in 10) and a shot prize mushroom (2 to 5 of them),
  // at the mushroom or the shot. Draws the first arc, then BonusKind.
  TPriz(TSpriteEngine* engine, TGProc& gproc, float x, float y);
  // In play: turns back at the side margins, follows the arc, bounces off
  // the bottom (ninth bounce: gone unarmed), and reacts to bullets and rockets.
  void Move(float delta) override;
  // The hero's touch (and every other end): applies the effect when Armed.
  void Dead() override;
  // A new arc from the current position: draws Curve, Dir, then ArcT.
  void NewArc();
  // The third bullet or any rocket: a blast that pays for soldiers and
  // mushrooms within 100 pixels; the effect is lost.
  void BlowUp();

  float ArcStep = 0.5f;
  float Curve = 0;
  float ArcX0 = 0, ArcY0 = 0;
  float ArcT = 0;
  float ArcH = 0;
  float ArcT0 = 0, ArcH0 = 0;
  int Dir = 1;  // -1 or +1
  int Bounces = 0;
  int BonusKind = 0;  // Random(9)
  bool Armed = true;
  int Hits = 0;
  int HitsToBlow = 3;
};

}  // namespace zx
