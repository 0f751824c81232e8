/*
 * Draws the default row in a fixed order and turns render times into steps.
 */
#include "shell/states.h"

namespace zx {

void DefaultRow(FrameLayers& L) {
  L.SpritePass(L.Step());
  L.DrawGui();
  L.UpdateParticles(L.Step() * 10);
  L.ParticlePass();
  L.CursorLayer();
}

float FrameStepper::Step(uint32_t now) {
  if (last_ == 0) {
    last_ = now;
    return 0.001f;
  }
  uint32_t elapsed = now - last_;  // unsigned: survives the 49-day wrap
  float step = static_cast<float>(static_cast<int64_t>(elapsed) * 0.001);
  // A gap of 1 ms or more gives 0.001; a repeated millisecond gives 0.
  if (step > 0.001f) step = 0.001f;
  last_ = now;
  return step;
}

}  // namespace zx
