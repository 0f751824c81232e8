// The state table: the Screen that serves each state code. A code without
// a screen is a no-op everywhere and draws the default row.
#pragma once

#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "shell/screen.h"

namespace zx {

// The shell owns one table: the Screen that serves each code. Transitions
// always go through Change (leave the old, then enter the new) or one of the
// single steps where a screen skips the other half on purpose.
class StateMachine {
 public:
  uint8_t Current() const { return current_; }
  // Each screen's Enter stores its own code through this.
  void Store(uint8_t code) { current_ = code; }

  // Start-up: `screen` serves `code` from now on (null: the code does
  // nothing). The table does not own it; it outlives the table's use.
  void SetScreen(uint8_t code, Screen* screen) { screens_[code] = screen; }
  Screen* ScreenOf(uint8_t code) const { return screens_[code]; }

  void EnterState(uint8_t code) {
    if (Screen* s = screens_[code]) s->Enter(code);
  }
  void TickDispatch(uint8_t code) {
    if (Screen* s = screens_[code]) s->Tick(code);
  }
  void LeaveState(uint8_t code) {
    if (Screen* s = screens_[code]) s->Leave(code);
  }
  // The usual screen change: the old state's leave, then the new one's enter.
  void Change(uint8_t to) {
    LeaveState(current_);
    EnterState(to);
  }

 private:
  std::array<Screen*, 256> screens_{};
  uint8_t current_ = gsLogo;
};

// Float32 time step of the render, clamped to 0.001 s.
class FrameStepper {
 public:
  // Returns the step for a render at `nowMs`.
  float Step(uint32_t nowMs);
  uint32_t LastRenderTime() const { return last_; }

 private:
  uint32_t last_ = 0;
};

}  // namespace zx
