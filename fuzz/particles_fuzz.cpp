// .pss particle templates: the reader, then a system made from an accepted
// template lives a few seconds and is drawn, as the game does with it.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/particles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zx::ParticleTemplate t;
  std::string error;
  if (!zx::ParsePss(text, t, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  // Numbers are refused unless finite, whatever float range they overflow.
  for (float v : {t.rate, t.duration, t.lifeMin, t.lifeMax, t.speedMin, t.speedMax, t.angleMin, t.angleMax,
                  t.gravityX, t.gravityY, t.radius, t.sizeStart, t.sizeEnd})
    FUZZ_CHECK(std::isfinite(v));
  zx::TImage image;
  image.name = "particle";
  image.patternWidth = image.patternHeight = 16;
  image.patternCount = 4;
  image.textureWidth = 64;
  image.textureHeight = 16;
  zx::RecordingCanvas canvas;
  zx::ParticleSystem sys(t, &image, 400, 300, 12345);
  for (int frame = 0; frame < 300 && !sys.Finished(); ++frame) {
    sys.Update(0.01f);
    FUZZ_CHECK(sys.ParticleCount() <= zx::kMaxParticlesPerSystem);
    if (frame % 100 == 0) {
      sys.DrawEffect(canvas, 0, 0);
      canvas.Clear();
    }
  }
  sys.StopEffect(false);
  sys.Update(0.5f);
  sys.DrawEffect(canvas, 0, 0);
  return 0;
}
