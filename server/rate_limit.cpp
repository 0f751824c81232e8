#include "server/rate_limit.h"

#include <algorithm>

namespace zx::scored {

namespace {
// Past this many addresses the full buckets (those that look new anyway)
// are dropped, so many addresses cannot grow the map without bound.
constexpr size_t kPruneAt = 65536;
}  // namespace

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  const double burst = perMinute_;
  const double perSecond = perMinute_ / 60.0;
  std::lock_guard<std::mutex> lock(mutex_);
  auto refill = [&](Bucket& b) {
    const double seconds = std::chrono::duration<double>(now - b.at).count();
    if (seconds > 0) b.tokens = std::min(burst, b.tokens + seconds * perSecond);
    b.at = std::max(b.at, now);
  };
  if (buckets_.size() >= kPruneAt) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
      refill(it->second);
      it = it->second.tokens >= burst ? buckets_.erase(it) : std::next(it);
    }
    if (buckets_.size() >= kPruneAt) buckets_.clear();  // a flood from everywhere: start over
  }
  auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst, now});
  Bucket& b = it->second;
  if (!fresh) refill(b);
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

}  // namespace zx::scored
