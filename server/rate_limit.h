// Version requests per client address: a bucket of `perMinute` requests
// that refills evenly, so a player's occasional request always passes and
// a flood from one address is refused before it reaches the store.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zx::scored {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  // 0: no limit.
  explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

  // Every version request, from any thread: true when `client` may have one more.
  bool Allow(const std::string& client, Clock::time_point now);

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point at;
  };
  const int perMinute_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace zx::scored
