// The long monkey run of the soak: seeded random input with the state
// checker on, game after game, from a stage of the chosen difficulty.
#pragma once

#include <cstdint>
#include <string>

namespace zxsoak {

struct MonkeyTotals {
  long ticks = 0;
  int games = 0;       // runs started (a quit through the menus starts the next)
  int statesSeen = 0;  // distinct state codes over all runs
};

// Runs in the current folder (a scratch copy of the game) until `ticks` are
// spent; false with `fault` set at the first state that cannot be left or
// when start-up is refused.
bool MonkeySoak(int difficulty, uint32_t seed, long ticks, MonkeyTotals& totals, std::string& fault);

}  // namespace zxsoak
