// The game's one random generator: Random(n) gives 0 <= r < n. A linear
// congruential generator, so a fixed seed replays the same draws anywhere.
#pragma once

#include <cstdint>

namespace zx {

class RandomGen {
 public:
  void Seed(uint32_t seed) { state_ = seed; }
  uint32_t State() const { return state_; }
  // Integer in [0, n); 0 when n <= 0.
  int Random(int n);
  // Float in [0, 1).
  double RandomFloat();

 private:
  uint32_t Next();
  uint32_t state_ = 0;
};

}  // namespace zx
