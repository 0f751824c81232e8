/*
 * Keeps the list of open SDL controllers in step with plug and pull events and passes their
 * buttons and axes to a single PadState shared by them all.
 */
#include "platform/gamepad_sdl.h"

#include <algorithm>

namespace zx {

void SdlGamepads::Open() {
  if (open_) return;
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Pads present at start arrive as added events, like later ones.
}

void SdlGamepads::Close() {
  // Controllers are closed while the subsystem still runs; the emptied list and cleared flag leave
  // the destructor nothing to do after an explicit Close.
  for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

bool SdlGamepads::Handle(const SDL_Event& e, InputState& input, bool& added, bool& removed) {
  added = removed = false;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here `which` is a device index, while in the removed event it is an instance id, hence the
      // different lookups.
      SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which);
      if (p && std::find(pads_.begin(), pads_.end(), p) == pads_.end()) {
        pads_.push_back(p);
        input.pad.connected = static_cast<int>(pads_.size());
        added = true;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* p = SDL_GameControllerFromInstanceID(e.cdevice.which);
      auto it = std::find(pads_.begin(), pads_.end(), p);
      if (p && it != pads_.end()) {
        SDL_GameControllerClose(p);
        pads_.erase(it);
        input.pad.connected = static_cast<int>(pads_.size());
        // With one state for all pads, pulling one also releases what the others hold.
        input.pad.ReleaseAll();
        removed = true;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input.pad.Button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      input.pad.Axis(e.caxis.axis, e.caxis.value);
      return true;
    default:
      return false;
  }
}

}  // namespace zx
