// The state table: an enter, tick and leave handler per state code. A
// code without a handler is a no-op everywhere.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/game_state.h"
#include "shell/screen.h"

namespace zx {

struct StateHandlers {
  std::function<void()> enter, tick, leave;
};

// The shell owns one table. Screens register handlers; transitions always
// go through Change (leave the old, then enter the new) or one of the
// single steps where a screen skips the other half on purpose.
class StateMachine {
 public:
  uint8_t Current() const { return current_; }
  // Enter handlers store their own code through this.
  void Store(uint8_t code) { current_ = code; }

  void Set(uint8_t code, StateHandlers h) { table_[code] = std::move(h); }
  void SetEnter(uint8_t code, std::function<void()> f) { table_[code].enter = std::move(f); }
  void SetTick(uint8_t code, std::function<void()> f) { table_[code].tick = std::move(f); }
  void SetLeave(uint8_t code, std::function<void()> f) { table_[code].leave = std::move(f); }
  bool HasHandlers(uint8_t code) const {
    const StateHandlers& h = table_[code];
    return h.enter || h.tick || h.leave;
  }

  void EnterState(uint8_t code) { Call(table_[code].enter); }
  void TickDispatch(uint8_t code) { Call(table_[code].tick); }
  void LeaveState(uint8_t code) { Call(table_[code].leave); }
  // The usual screen change: the old state's leave, then the new one's enter.
  void Change(uint8_t to) {
    LeaveState(current_);
    EnterState(to);
  }

 private:
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
  std::array<StateHandlers, 256> table_{};
  uint8_t current_ = gsLogo;
};

// Which states queue the menu backdrop under their frame.
bool DrawsMenuBackdrop(uint8_t state);
// Which states poll the held-key keyboard at the start of their tick.
bool PollsKeyboard(uint8_t state);

CloseAction CloseActionFor(uint8_t state);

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
