// SDL's game controllers for the SDL device: opens each as it is plugged
// in, closes it when pulled, and writes their buttons and axes into the
// input state. The device's event loop hands it every event.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input.h"

namespace zx {

class SdlGamepads {
 public:
  ~SdlGamepads() { Close(); }
  // Starts SDL's controller part; without it there is no controller, nothing else changes.
  void Open();
  void Close();
  // True when the event was a controller's; `added`/`removed` tell a plug or pull.
  bool Handle(const SDL_Event& e, InputState& input, bool& added, bool& removed);

 private:
  bool open_ = false;
  std::vector<SDL_GameController*> pads_;
};

}  // namespace zx
