// Motion on the still backdrops: rain and a drifting smoke column over the
// game-over picture, fireworks bursting over the victory picture, embers
// rising over the menu backdrop. Its own particle manager, so these systems
// are drawn in the backdrop layer, under every panel, text and button, and
// never by the pass that draws the play's effects.
#pragma once

#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "shell/screen.h"

namespace zx {

class BackdropLife {
 public:
  using Scene = BackdropScene;

  // Start-up, once the archives are open: the templates and the particle image.
  void Load(const Archive& a, const Archive& b, const TImage* particleImage, TCanvas* canvas);
  // Every rendered frame: the backdrop now on screen. A new scene starts from
  // the same fixed seed, so the same frames show the same motion every run.
  void Show(Scene scene);
  // Every rendered frame while a scene shows: advances by `seconds`.
  void Step(float seconds);
  // Right after the backdrop picture, before anything drawn over it; (dx, dy)
  // is where the picture's top-left corner is now.
  void Draw(TCanvas& canvas, float dx = 0, float dy = 0) const;

  Scene Current() const { return scene_; }
  int ParticleCount() const;
  int SystemCount() const { return particles_.ParticleSystemCount(); }
  bool Ready() const { return ready_; }

 private:
  void Burst();

  TXParticleManager particles_;
  Scene scene_ = Scene::kNone;
  RandomGen rng_;
  float untilBurst_ = 0;
  int bursts_ = 0;
  bool ready_ = false;
};

}  // namespace zx
