/*
 * Keeps issued tokens in memory under one mutex, in a map for lookup and a queue in issue order
 * for ageing out. Issue purges first and then adds to both; Take removes from the map only, so the
 * queue can hold more entries than the map.
 */
#include "server/token_store.h"

#include <sys/random.h>

#include <cerrno>

namespace zx::scored {

namespace {

// 128 bits from the kernel's generator, written as 32 hex digits.
std::string RandomToken() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from got until all 16 are filled.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    got += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

}  // namespace

TokenStore::TokenStore(Clock::duration lifetime, size_t capacity)
    : lifetime_(lifetime), capacity_(capacity == 0 ? 1 : capacity) {}

void TokenStore::Purge(Clock::time_point now) {
  // Testing >= leaves room for the token Issue adds next: with capacity 3 and 3 entries, one goes.
  // Used tokens count here too until they leave the queue.
  while (!order_.empty() && (now - order_.front().first > lifetime_ || order_.size() >= capacity_)) {
    issued_.erase(order_.front().second);
    order_.pop_front();
  }
}

std::string TokenStore::Issue(Clock::time_point now) {
  std::string token = RandomToken();
  if (token.empty()) return token;
  std::lock_guard<std::mutex> lock(mutex_);
  Purge(now);
  issued_.emplace(token, now);
  order_.emplace_back(now, token);
  return token;
}

TokenStore::Outcome TokenStore::Take(const std::string& token, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = issued_.find(token);
  if (it == issued_.end()) return Outcome::kUnknown;
  const bool expired = now - it->second > lifetime_;
  // Its entry in order_ stays until it ages out; erasing by name there is harmless.
  issued_.erase(it);
  return expired ? Outcome::kExpired : Outcome::kAccepted;
}

size_t TokenStore::Remembered() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return issued_.size();
}

}  // namespace zx::scored
