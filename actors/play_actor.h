// What every actor of play is handed when it is made: the stage controller
// that runs it, and through the controller the battlefield and the play
// services. The actors' classes take it as the first constructor argument
// after the engine, so `engine.Spawn<T>(gproc, ...)` makes one; an actor
// that makes another hands on its own controller. The shadow and the fir
// use none of it and take none.
#pragma once

#include "gameplay/gproc.h"

namespace zx {

class PlayActor {
 public:
  explicit PlayActor(TGProc& gproc) : gproc_(&gproc) {}

  // Whoever owns the controller frees the sprites made for it first (the
  // game at shutdown, the test world, the benchmark), so it outlives them.
  TGProc& GProc() const { return *gproc_; }
  Battlefield& Field() const { return gproc_->Field; }
  PlayContext& Play() const { return gproc_->Ctx; }

 private:
  TGProc* gproc_;
};

}  // namespace zx
