/*
 * Keeps a sprite and its particle trail on the mouse pointer, and builds still pictures centred on
 * a point. The pointer position comes from the shared input state, read once in the constructor
 * and again on each Move, while Draw paints the trail before the sprite so the pointer lies on
 * top.
 */
#include "shell/menu_sprites.h"

namespace zx {

TCursor::TCursor(TSpriteEngine* engine, TXParticleManager* particles, const InputState* input)
    : TAnimatedSprite(engine), input_(input) {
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
  if (particles) {
    Trail = particles->SpawnEffect("Cursor.pss", X + PatternWidth() / 2.0f, Y + PatternHeight() / 2.0f);
    // The name keeps the general particle pass from painting the trail, since Draw paints it
    // itself.
    if (Trail) Trail->EffectName = "dontpaint";
  }
}

void TCursor::FollowPointer() {
  // The platform reports the pointer in window coordinates already, so the
  // frame and caption need no correction.
  if (!input_) return;
  X = static_cast<float>(input_->pointerX);
  Y = static_cast<float>(input_->pointerY);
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
  // Cleared so that a later Move or Draw cannot reach the stopped effect.
  Trail = nullptr;
  TAnimatedSprite::Dead();
}

TMenuSprite::TMenuSprite(TSpriteEngine* engine, float centreY, float centreX, const std::string& imageName)
    : TSprite(engine) {
  SetImageName(imageName);
  // The size comes from the image, so it must be set first: a picture 200 wide centred on 400
  // starts at 300.
  X = centreX - PatternWidth() / 2.0f;
  Y = centreY - PatternHeight() / 2.0f;
  SetZ(500);
  Alpha = 0;
  CollideMethod = 1;
  Collides = false;
}

}  // namespace zx
