// States served by plain functions, for fixtures that stand in for the
// screens of others (log an enter, store a code). An unset function does
// nothing; the row is the default one and a close request is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "shell/screen.h"
#include "shell/states.h"

namespace zxtest {

class FunctionScreens {
 public:
  struct Handlers {
    std::function<void()> enter, tick, leave;
  };

  explicit FunctionScreens(zx::StateMachine& states) : states_(states) {}
  // Takes its screens off the table.
  ~FunctionScreens() {
    for (auto& [code, screen] : screens_)
      if (states_.ScreenOf(code) == screen.get()) states_.SetScreen(code, nullptr);
  }
  FunctionScreens(const FunctionScreens&) = delete;
  FunctionScreens& operator=(const FunctionScreens&) = delete;

  // `code` is served by these functions from now on, replacing its screen.
  void Set(uint8_t code, Handlers h) { At(code) = std::move(h); }
  // The functions of `code`, which this serves from now on.
  Handlers& At(uint8_t code) {
    std::unique_ptr<One>& s = screens_[code];
    if (!s) s = std::make_unique<One>();
    states_.SetScreen(code, s.get());
    return s->h;
  }

 private:
  struct One final : zx::Screen {
    Handlers h;
    void Enter(uint8_t) override { Call(h.enter); }
    void Tick(uint8_t) override { Call(h.tick); }
    void Leave(uint8_t) override { Call(h.leave); }
    void Render(uint8_t, zx::FrameLayers& layers) override { zx::DefaultRow(layers); }
    static void Call(const std::function<void()>& f) {
      if (f) f();
    }
  };

  zx::StateMachine& states_;
  std::map<uint8_t, std::unique_ptr<One>> screens_;
};

}  // namespace zxtest
