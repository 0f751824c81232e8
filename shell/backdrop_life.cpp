#include "shell/backdrop_life.h"

namespace zx {

namespace {

// Fixed, so backdrops move identically whatever --seed the game runs with,
// and without drawing from the game's own generator (replays stay put).
constexpr uint32_t kSceneSeed = 0x5EEDBA5Eu;

// Where the game-over picture's fires burn on the horizon.
constexpr float kSmokeX = 684, kSmokeY = 318;

// The victory sky: right of the ruined tower, above the crowd.
constexpr float kSkyLeft = 540, kSkyRight = 770, kSkyTop = 50, kSkyBottom = 250;
constexpr const char* kFireworks[] = {"firework_gold.pss", "firework_red.pss", "firework_green.pss"};

}  // namespace

void BackdropLife::Load(const Archive& a, const Archive& b, const TImage* particleImage, TCanvas* canvas) {
  particles_.LoadEffects(a);
  particles_.LoadEffects(b);
  particles_.ParticleImage = particleImage;
  particles_.Canvas = canvas;
  ready_ = particles_.HasTemplate("rain.pss") && particles_.HasTemplate("smoke_column.pss") &&
           particles_.HasTemplate("embers.pss") && particles_.HasTemplate(kFireworks[0]);
}

void BackdropLife::Show(Scene scene) {
  if (scene == scene_) return;
  particles_.Clear();
  scene_ = scene;
  rng_.Seed(kSceneSeed);
  untilBurst_ = 0;
  bursts_ = 0;
  switch (scene) {
    case Scene::kMenu:
      particles_.SpawnEffect("embers.pss", 400, 700);
      break;
    case Scene::kGameOver:
      particles_.SpawnEffect("rain.pss", 400, 300);
      particles_.SpawnEffect("smoke_column.pss", kSmokeX, kSmokeY);
      break;
    case Scene::kVictory:
    case Scene::kNone:
      break;
  }
  // Rain, smoke and embers are already under way when the scene opens.
  if (scene == Scene::kMenu || scene == Scene::kGameOver)
    for (int i = 0; i < 400; ++i) particles_.UpdateParticles(0.02f);
}

void BackdropLife::Burst() {
  const float x = kSkyLeft + static_cast<float>(rng_.RandomFloat()) * (kSkyRight - kSkyLeft);
  const float y = kSkyTop + static_cast<float>(rng_.RandomFloat()) * (kSkyBottom - kSkyTop);
  particles_.SpawnEffect(kFireworks[bursts_ % 3], x, y);
  ++bursts_;
  untilBurst_ = 0.45f + static_cast<float>(rng_.RandomFloat()) * 0.6f;
}

void BackdropLife::Step(float seconds) {
  if (scene_ == Scene::kNone) return;
  if (scene_ == Scene::kVictory) {
    untilBurst_ -= seconds;
    if (untilBurst_ <= 0) Burst();
  }
  particles_.UpdateParticles(seconds);
}

void BackdropLife::Draw(TCanvas& canvas, float dx, float dy) const {
  for (int i = 0; i < particles_.ParticleSystemCount(); ++i)
    particles_.ParticleSystemAt(i)->DrawEffect(canvas, dx, dy);
}

int BackdropLife::ParticleCount() const {
  int n = 0;
  for (int i = 0; i < particles_.ParticleSystemCount(); ++i)
    n += particles_.ParticleSystemAt(i)->ParticleCount();
  return n;
}

}  // namespace zx
