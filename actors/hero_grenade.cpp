// The grenade rain that punishes a broken line: each grenade spins down a
// short random way past the redoubt and blows up, and the first blast
// kills the hero.
#include "actors/actor_common.h"
#include "actors/hero.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

TGranata::TGranata(TSpriteEngine* engine, TGProc& gproc) : TSprite(engine), PlayActor(gproc) {
  SetDrawMode(1);
  Angle = 0;
  SetImageName("granata");
  SetName("granata");
  SetZ(51);
  // The draws in this order: spin, speed, depth.
  Spin = Play().Random(2) == 0 ? -1 : 1;
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.4f;
  FallSpeed = static_cast<float>(Play().Random(7) / 10.0 + 0.5);
  FuseDepth = Play().Random(100);
}

void TGranata::Move(float delta) {
  TSprite::Move(delta);
  if (!Play().Playing()) return;
  Angle += static_cast<float>(Spin) * 0.01f;
  Y += FallSpeed * delta;
  if (Y > Field().RedutLineY + static_cast<float>(FuseDepth)) {
    Dead();
    Engine->Spawn<TDust>(GProc(), kDustExplosion, X, Y, Z() + 1);
  }
}

void TGranata::Dead() {
  // A full clear calls Dead three times over; the blast happens once.
  if (IsDead) return;
  TSprite::Dead();
  Play().PlaySound("granat_effect");
  KillHero(Field());
}

}  // namespace zx
