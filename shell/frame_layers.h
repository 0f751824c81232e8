// The shell's side of a frame's layers: each block of a state's row over the
// running game's engine, particles, GUI, cursor and backdrop. DeviceRender
// makes one per frame and hands it to the current screen.
#pragma once

#include "shell/screen.h"

namespace zx {

class BackdropLife;
class GuiRoot;
class ImageList;
class TCursor;
class TSpriteEngine;
class TXParticleManager;

class GameFrameLayers final : public FrameLayers {
 public:
  struct Parts {
    TCanvas* canvas = nullptr;
    ImageList* images = nullptr;
    TSpriteEngine* engine = nullptr;
    TXParticleManager* particles = nullptr;
    const BackdropLife* backdrop = nullptr;
    TCursor* cursor = nullptr;  // null: no cursor layer
    GuiRoot* gui = nullptr;     // null: no GUI loaded
  };
  GameFrameLayers(const Parts& parts, float step) : p_(parts), step_(step) {}

  float Step() const override { return step_; }
  void SpritePass(float delta) override;
  void MoveSprites(float delta) override;
  void CollideSprites() override;
  void UpdateParticles(float step) override;
  void ParticlePass() override;
  void DrawAllParticles() override;
  void Picture(const char* name, int fx) override;
  void Backdrop(const char* name, int fx) override;
  void DrawGui() override;
  void CursorStep() override;
  void CursorLayer() override;
  bool CursorVisible() const override;
  TCanvas& Canvas() override { return *p_.canvas; }

 private:
  Parts p_;
  float step_;
};

}  // namespace zx
