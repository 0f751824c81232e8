// The grenade rain that punishes a broken line: each grenade spins down a
// short random way past the redoubt and blows up, and the first blast
// kills the hero.
#include "actors/actor_common.h"
#include "actors/hero.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

TGranata::TGranata(TSpriteEngine* engine) : TSprite(engine) {
  SetDrawMode(1);
  Angle = 0;
  SetImageName("granata");
  SetName("granata");
  SetZ(51);
  // The draws in this order: spin, speed, depth.
  Spin = PlayOf().Random(2) == 0 ? -1 : 1;
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.4f;
  FallSpeed = static_cast<float>(PlayOf().Random(7) / 10.0 + 0.5);
  FuseDepth = PlayOf().Random(100);
}

void TGranata::Move(float delta) {
  TSprite::Move(delta);
  if (!PlayOf().Playing()) return;
  Angle += static_cast<float>(Spin) * 0.01f;
  Y += FallSpeed * delta;
  if (Y > FieldOf().RedutLineY + static_cast<float>(FuseDepth)) {
    Dead();
    Engine->Spawn<TDust>(kDustExplosion, X, Y, Z() + 1);
  }
}

void TGranata::Dead() {
  // A full clear calls Dead three times over; the blast happens once.
  if (IsDead) return;
  TSprite::Dead();
  PlayOf().PlaySound("granat_effect");
  KillHero(FieldOf());
}

}  // namespace zx
