// Prints one line per tick of the busy stage: the sprite count and a digest
// of the whole list in order (kind, Z, place, picture, frame, dead flag) and
// of what the actors drew. Two builds that print the same lines played the
// same game. Usage: zarvex_busy_trace [sprites] [ticks]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/busy_stage.h"

namespace {

struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) { Bytes(s.data(), s.size()); }
};

}  // namespace

int main(int argc, char** argv) {
  const int total = argc > 1 ? std::atoi(argv[1]) : 500;
  const int ticks = argc > 2 ? std::atoi(argv[2]) : 100;
  zx::NullDevice device;
  device.Initialize(zx::DeviceOptions{});
  zx::bench::GameData data(&device);
  std::string error;
  if (!data.Load(device, error)) {
    std::fprintf(stderr, "busy_trace: %s\n", error.c_str());
    return 1;
  }
  zx::RecordingCanvas canvas;
  zx::bench::BusyStage stage(data, canvas, total);
  for (int t = 0; t < ticks; ++t) {
    stage.LogicTick();
    Digest d;
    const zx::TSpriteEngine& e = stage.Engine();
    for (int i = 0; i < e.SpriteCount(); ++i) {
      const zx::TSprite* s = e.SpriteAt(i);
      d.Add(s->Name());
      d.Add(s->Z());
      d.Add(s->X);
      d.Add(s->Y);
      d.Add(s->ImageName());
      d.Add(s->PatternIndex);
      d.Add(s->IsDead);
      d.Add(s->Alpha);
    }
    for (const zx::DrawCmd& c : canvas.Commands()) {
      d.Add(c.x);
      d.Add(c.y);
      d.Add(c.text);
    }
    canvas.Clear();
    std::printf("%d %d %016" PRIx64 "\n", t, e.SpriteCount(), d.h);
  }
  return 0;
}
