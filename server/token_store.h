// Single-use tokens handed out by the version request and echoed back in
// the submission's p= field, so a submission has to follow a fresh version
// request and cannot be replayed.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace zx::scored {

class TokenStore {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Outcome { kAccepted, kUnknown, kExpired };

  // `capacity` bounds the tokens remembered at once; past it the oldest go
  // first, so a flood of version requests cannot exhaust memory.
  explicit TokenStore(Clock::duration lifetime = std::chrono::minutes(10), size_t capacity = 100000);

  // The version request: a fresh token from the system's random source,
  // remembered with `now`. Empty if the system gives no randomness.
  std::string Issue(Clock::time_point now);

  // The submission, once its key is right: looks the token up and forgets
  // it whatever the outcome, so no token is accepted twice.
  Outcome Take(const std::string& token, Clock::time_point now);

  Clock::duration Lifetime() const { return lifetime_; }
  size_t Remembered() const;

 private:
  void Purge(Clock::time_point now);  // with mutex_ held

  const Clock::duration lifetime_;
  const size_t capacity_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Clock::time_point> issued_;
  std::deque<std::pair<Clock::time_point, std::string>> order_;  // issue order, for expiry
};

}  // namespace zx::scored
