// The state table: the Screen that serves each state code. A code without
// a screen is a no-op everywhere and draws the default row.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/game_state.h"
#include "shell/screen.h"

namespace zx {

struct StateHandlers {
  std::function<void()> enter, tick, leave;
};

// Serves a code whose handlers were given as functions (test fixtures that
// stand in for a screen): the default row, and a close request is refused.
class HandlerScreen final : public Screen {
 public:
  StateHandlers handlers;
  void Enter(uint8_t) override { Call(handlers.enter); }
  void Tick(uint8_t) override { Call(handlers.tick); }
  void Leave(uint8_t) override { Call(handlers.leave); }
  void Render(uint8_t, FrameLayers& layers) override { DefaultRow(layers); }

 private:
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

// The shell owns one table: the Screen that serves each code. Transitions
// always go through Change (leave the old, then enter the new) or one of the
// single steps where a screen skips the other half on purpose.
class StateMachine {
 public:
  uint8_t Current() const { return current_; }
  // Enter handlers store their own code through this.
  void Store(uint8_t code) { current_ = code; }

  // Start-up: `screen` serves `code` from now on (null: the code does
  // nothing). The table does not own it; it outlives the table's use.
  void SetScreen(uint8_t code, Screen* screen) { screens_[code] = screen; }
  Screen* ScreenOf(uint8_t code) const { return screens_[code]; }

  // Handlers given as functions; each replaces that one handler of the code.
  void Set(uint8_t code, StateHandlers h) { Adapter(code).handlers = std::move(h); }
  void SetEnter(uint8_t code, std::function<void()> f) { Adapter(code).handlers.enter = std::move(f); }
  void SetTick(uint8_t code, std::function<void()> f) { Adapter(code).handlers.tick = std::move(f); }
  void SetLeave(uint8_t code, std::function<void()> f) { Adapter(code).handlers.leave = std::move(f); }
  bool HasHandlers(uint8_t code) const { return screens_[code] != nullptr; }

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
  HandlerScreen& Adapter(uint8_t code);

  std::array<Screen*, 256> screens_{};
  std::array<std::unique_ptr<HandlerScreen>, 256> adapters_{};
  uint8_t current_ = gsLogo;
};

// Which states queue the menu backdrop under their frame (StandardFrame).
bool DrawsMenuBackdrop(uint8_t state);
// Which states poll the held-key keyboard at the start of their tick.
bool PollsKeyboard(uint8_t state);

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
