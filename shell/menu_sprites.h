// The game's own mouse pointer with its particle trail, and the still
// picture sprite of the logo screen.
#pragma once

#include <string>

#include "platform/input.h"
#include "platform/particles.h"
#include "platform/sprite.h"

namespace zx {

class TCursor final : public TAnimatedSprite {
 public:
  // Created once at start-up; lives until exit. It follows the pointer of
  // `input` and trails an effect of `particles` (either may be null).
  TCursor(TSpriteEngine* engine, TXParticleManager* particles, const InputState* input);
  void Dead() override;
  void Move(float delta) override;
  void Draw() override;
  ParticleSystem* Trail = nullptr;

 private:
  void FollowPointer();
  const InputState* input_;
};

class TMenuSprite final : public TSprite {
 public:
  // Centred on (centreX, centreY), fully transparent.
  TMenuSprite(TSpriteEngine* engine, float centreY, float centreX, const std::string& imageName);
  void Move(float) override {}
};

}  // namespace zx
