#include "shell/menu_sprites.h"

#include "shell/game.h"

namespace zx {

TCursor::TCursor(TSpriteEngine* engine) : TAnimatedSprite(engine) {
  SetName("cursor");
  SetImageName("cursor");
  SetZ(1000);
  CollideMethod = 1;
  Collides = false;
  AnimCount = 5;
  AnimSpeed = 500.0f;
  AnimLooped = true;
  DoAnimate = false;
  FollowPointer();
  if (HaveGame()) {
    Trail = G().Particles().SpawnEffect("Cursor.pss", X + PatternWidth() / 2.0f, Y + PatternHeight() / 2.0f);
    if (Trail) Trail->EffectName = "dontpaint";
  }
}

void TCursor::FollowPointer() {
  // The platform reports the pointer in window coordinates already, so the
  // frame and caption need no correction.
  if (!HaveGame()) return;
  X = static_cast<float>(G().Input().pointerX);
  Y = static_cast<float>(G().Input().pointerY);
}

void TCursor::Move(float delta) {
  TAnimatedSprite::Move(delta);
  FollowPointer();
  if (Trail) Trail->EffectPosition = {X + PatternWidth() / 2.0f, Y + PatternHeight() / 2.0f};
}

void TCursor::Draw() {
  if (!Visible) return;
  if (Trail && Engine && Engine->Canvas) Trail->DrawEffect(*Engine->Canvas, 0, 0);
  TAnimatedSprite::Draw();
}

void TCursor::Dead() {
  if (Trail) Trail->StopEffect(true);
  Trail = nullptr;
  TAnimatedSprite::Dead();
}

TMenuSprite::TMenuSprite(TSpriteEngine* engine, float centreY, float centreX, const std::string& imageName)
    : TSprite(engine) {
  SetImageName(imageName);
  X = centreX - PatternWidth() / 2.0f;
  Y = centreY - PatternHeight() / 2.0f;
  SetZ(500);
  Alpha = 0;
  CollideMethod = 1;
  Collides = false;
}

}  // namespace zx
