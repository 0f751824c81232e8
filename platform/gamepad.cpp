/*
 * Folds controller reports into one held state plus lists of the button changes since the last
 * clearing. Button and Axis apply single reports, and ReleaseAll goes through Button so that a
 * lost controller ends its presses like ordinary releases. The lists grow until ClearEdges, which
 * therefore has to run after the tick's readers.
 */
#include "platform/gamepad.h"

#include <SDL.h>

#include <algorithm>

namespace zx {

// Our numbers are SDL's, so an event's button or axis indexes the state as is.
static_assert(int{kPadButtonCount} == int{SDL_CONTROLLER_BUTTON_MAX});
static_assert(int{kPadAxisCount} == int{SDL_CONTROLLER_AXIS_MAX});
static_assert(int{kPadStart} == int{SDL_CONTROLLER_BUTTON_START} &&
              int{kPadRight} == int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
static_assert(int{kPadRightTrigger} == int{SDL_CONTROLLER_AXIS_TRIGGERRIGHT});

void PadState::Button(int button, bool down) {
  if (button < 0 || button >= kPadButtonCount) return;
  auto& h = held[static_cast<size_t>(button)];
  // A repeated report leaves no edge. Down then up within one tick ends with held false but one
  // entry in each list, so a short tap is not lost.
  if (h == down) return;
  h = down;
  (down ? downs : ups).push_back(button);
}

void PadState::Axis(int a, int value) {
  if (a < 0 || a >= kPadAxisCount) return;
  axis[static_cast<size_t>(a)] = std::clamp(value, -32768, 32767);
}

void PadState::ReleaseAll() {
  for (int b = 0; b < kPadButtonCount; ++b) Button(b, false);
  axis.fill(0);
  removedThisTick = true;
}

void PadState::ClearEdges() {
  downs.clear();
  ups.clear();
  removedThisTick = false;
}

int PadButtonFromName(const std::string& name) {
  SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

int PadAxisFromName(const std::string& name) {
  SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
  return a == SDL_CONTROLLER_AXIS_INVALID ? -1 : static_cast<int>(a);
}

}  // namespace zx
