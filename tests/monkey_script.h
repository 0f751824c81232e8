// Seeded random input for the state checker: keys the game uses, Enter,
// Escape, P, typing, clicks at random points and at the buttons the screen
// shows at that moment, close requests and pauses. It drives a game in this
// process and writes what it did as a harness input script, so a seed gives
// the same run again and the script replays it through the binary.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "shell/harness.h"

namespace zx {
class Game;
}

namespace zxtest {

// splitmix64: the same numbers on every machine and library, unlike the
// standard distributions.
class MonkeyRng {
 public:
  explicit MonkeyRng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next();
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

class Monkey {
 public:
  // Without `escapes` no Escape key and no close request: the built-in
  // player then gets through stages instead of being called off.
  explicit Monkey(uint32_t seed, bool escapes = true, bool mayQuit = false)
      : rng_(seed), escapes_(escapes), mayQuit_(mayQuit) {
    script_ << "# monkey seed " << seed << "\n";
  }

  // Applies this tick's input to the game, as a script line would before the
  // tick, and records it; false when a close request was allowed (the game
  // has ended).
  bool BeforeTick(zx::Game& game, int64_t tick);
  // Runs up to `ticks` ticks; the number run (fewer when the game ended).
  long Run(zx::Game& game, long ticks);
  std::string Script() const { return script_.str(); }

 private:
  void Emit(zx::Game& game, const zx::ScriptEvent& e, const std::string& line);
  bool PickButton(zx::Game& game, int& x, int& y);
  bool Quits(zx::Game& game, int x, int y) const;

  MonkeyRng rng_;
  bool escapes_, mayQuit_;
  std::ostringstream script_;
  int64_t next_ = 1;  // the tick of the next action
  struct Held {
    int64_t upAt;
    int vk;
  };
  std::vector<Held> held_;
};

}  // namespace zxtest
