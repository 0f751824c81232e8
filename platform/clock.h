// Millisecond clock. The real one reads SDL's tick count; the stepped one is
// advanced by the loop (10 ms a tick) so a seeded run replays frame for frame.
#pragma once

#include <cstdint>

namespace zx {

class IClock {
 public:
  virtual ~IClock() = default;
  // Milliseconds since some fixed start; wraps like a 32-bit tick count.
  virtual uint32_t Millis() = 0;
  // Called by the main loop once per tick.
  virtual void Advance() {}
};

class SystemClock final : public IClock {
 public:
  uint32_t Millis() override;
};

class SteppedClock final : public IClock {
 public:
  explicit SteppedClock(uint32_t start = 1000, uint32_t step = 10) : now_(start), step_(step) {}
  uint32_t Millis() override { return now_; }
  void Advance() override { now_ += step_; }
  void Set(uint32_t ms) { now_ = ms; }

 private:
  uint32_t now_, step_;
};

// Sleeps the current thread; used by the frame cap.
void SleepMillis(uint32_t ms);

// Milliseconds since the kernel started this process (before main ran),
// or a negative number where that cannot be read.
double MillisSinceProcessStart();

}  // namespace zx
