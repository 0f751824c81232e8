/*
 * Random multiplies the stepped 32-bit state by n and keeps the high half: 0x80000000 with n = 10
 * gives 5.
 */
#include "platform/random.h"

namespace zx {

uint32_t RandomGen::Next() {
  state_ = state_ * 134775813u + 1u;
  return state_;
}

int RandomGen::Random(int n) {
  if (n <= 0) return 0;
  uint64_t r = static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n);
  return static_cast<int>(r >> 32);
}

double RandomGen::RandomFloat() { return Next() / 4294967296.0; }

}  // namespace zx
