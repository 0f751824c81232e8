// The sprite pass of every frame: MoveAll then DrawAll into the recording
// canvas, so the figure is the engine's own cost without any rasterising.
#include <benchmark/benchmark.h>

#include "platform/sprite.h"

namespace {

void Fill(zx::ImageList& images) {
  for (const char* n : {"nemec_1", "grib_1", "bonus_gun"}) {
    auto img = std::make_unique<zx::TImage>();
    img->name = n;
    img->patternWidth = img->patternHeight = 64;
    img->patternCount = 8;
    img->textureWidth = 512;
    img->textureHeight = 64;
    images.Add(std::move(img));
  }
}

void BM_MoveAndDraw(benchmark::State& state) {
  zx::ImageList images;
  Fill(images);
  zx::RecordingCanvas canvas;
  zx::TSpriteEngine engine(&images, &canvas);
  const char* names[] = {"nemec_1", "grib_1", "bonus_gun"};
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = engine.Spawn<zx::TAnimatedSprite>();
    s->SetAnim(names[i % 3], 0, 8, 0.1f, true, false, true, 0);
    s->SetZ(i % 7);
    s->X = static_cast<float>((i * 37) % 800);
    s->Y = static_cast<float>((i * 53) % 600);
    s->ScaleX = s->ScaleY = 0.58f;
  }
  for (auto _ : state) {
    engine.MoveAll(1.0f);
    engine.DrawAll();
    benchmark::DoNotOptimize(canvas.Commands().data());
    canvas.Clear();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoveAndDraw)->Arg(100)->Arg(1000)->Arg(5000)->Complexity();

// A sprite that re-sorts itself on every step, as shadows, soldiers and
// crowded mushrooms do: to one of a few Z values, so runs of equals stay long.
class Resorting : public zx::TSprite {
 public:
  Resorting(zx::TSpriteEngine* engine, int seed) : TSprite(engine), step_(seed) {}
  void Move(float) override {
    static constexpr int kZ[] = {15, 16, 17, 16, 18, 16, 14};
    step_ = (step_ + 3) % 7;  // every value in turn, whatever the start
    SetZ(kZ[step_]);
  }

 private:
  int step_;
};

// The list's own cost of MoveAll when every sprite re-sorts once a pass; the
// time per sprite should grow with the logarithm of the list's length only.
void BM_ResortAll(benchmark::State& state) {
  zx::ImageList images;
  zx::RecordingCanvas canvas;
  zx::TSpriteEngine engine(&images, &canvas);
  for (int i = 0; i < state.range(0); ++i) engine.Spawn<Resorting>(i % 7)->SetZ(16);
  for (auto _ : state) engine.MoveAll(1.0f);
  state.counters["per_sprite"] =
      benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResortAll)->Arg(500)->Arg(2000)->Arg(8000)->Complexity(benchmark::oNLogN);

}  // namespace
