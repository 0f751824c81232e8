// The state checker behind --check-flow: after every tick it tells whether
// the current state can still be left, so that a screen that shows a panel
// never sits without it (the kind of dead end a player can only kill).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace zx {

class Game;

// The name of a state code ("gsYourCountry"), or "unknown".
const char* StateName(uint8_t state);

class FlowChecker {
 public:
  explicit FlowChecker(Game& game) : game_(game) {}

  // Called by the loop after each tick; empty while all is well, otherwise
  // one line naming the tick, the state and what is wrong.
  std::string AfterTick(int64_t tick);
  // The state codes seen after a tick so far (what a run has covered).
  const std::bitset<256>& Seen() const { return seen_; }

  // How long a chosen way out may take to change the screen: a slide-out is
  // 101 ticks, and restarts by the same key can stretch it, never this far.
  static constexpr int kChoiceLimit = 600;
  // A choice made and its slide over must change the state within this many ticks.
  static constexpr int kDoneChoiceLimit = 2;
  // The most a 100-move slide can miss its target by (half a pixel a move).
  static constexpr int kSlideSlack = 50;
  // Ticks a screen may be without a usable way out once one is due.
  static constexpr int kExitGrace = 2;

 private:
  std::string Check(uint8_t state);

  Game& game_;
  int last_ = -1;
  int64_t ticksIn_ = 0;
  std::bitset<256> seen_;
  int pendingTicks_ = 0, doneTicks_ = 0, exitlessTicks_ = 0;
};

}  // namespace zx
