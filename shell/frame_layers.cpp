/*
 * Carries out the layer calls of one frame by passing each to the engine, particle manager, GUI,
 * cursor or backdrop held in the parts. A screen picks the layers and their order. A null cursor
 * or GUI makes its layer do nothing, while the other parts must be set.
 */
#include "shell/frame_layers.h"

#include "platform/canvas.h"
#include "platform/gui.h"
#include "platform/image.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "shell/backdrop_life.h"
#include "shell/menu_sprites.h"

namespace zx {

void GameFrameLayers::SpritePass(float delta) {
  // The move comes last, so the picture shows sprites where the previous move left them.
  p_.engine->RemoveDead();
  p_.engine->DrawAll();
  p_.engine->MoveAll(delta);
}

void GameFrameLayers::MoveSprites(float delta) { p_.engine->MoveAll(delta); }

void GameFrameLayers::CollideSprites() { p_.engine->CollideAll(); }

void GameFrameLayers::UpdateParticles(float step) { p_.particles->UpdateParticles(step); }

void GameFrameLayers::ParticlePass() {
  // The filter on "dontpaint" belongs to this pass; DrawAllParticles hands everything to the
  // manager without it.
  for (int i = 0; i < p_.particles->ParticleSystemCount(); ++i) {
    ParticleSystem* s = p_.particles->ParticleSystemAt(i);
    if (s->EffectName != "dontpaint") s->DrawEffect(*p_.canvas, 0, 0);
  }
}

void GameFrameLayers::DrawAllParticles() { p_.particles->DrawParticles(0, 0); }

void GameFrameLayers::Picture(const char* name, int fx) {
  p_.canvas->DrawImage(p_.images->FindImage(name), 0, 0, 0, fx);
}

void GameFrameLayers::Backdrop(const char* name, int fx) {
  Picture(name, fx);
  p_.backdrop->Draw(*p_.canvas);
}

void GameFrameLayers::DrawGui() {
  if (p_.gui) p_.gui->DrawGui(*p_.canvas);
}

void GameFrameLayers::CursorStep() {
  if (p_.cursor) p_.cursor->Move(0.001f);
}

void GameFrameLayers::CursorLayer() {
  if (p_.cursor) p_.cursor->Draw();
}

bool GameFrameLayers::CursorVisible() const { return p_.cursor && p_.cursor->Visible; }

}  // namespace zx
