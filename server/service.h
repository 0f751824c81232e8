// The score server's requests as one function from a request (path, query
// parameters, time, client) to a reply (status, content type, body), so the
// HTTP layer only carries bytes and every rule can be tested without a
// socket. Version requests and submissions go through the group committer
// and are answered after their commit; table pages come from a cache.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>

#include "server/committer.h"
#include "server/rate_limit.h"
#include "server/store.h"

namespace zx::scored {

// URL-decoded query parameters; a bare word such as "version" has an empty value.
using Params = std::multimap<std::string, std::string>;

struct Reply {
  int status = 200;
  std::string contentType;
  std::string body;
};

struct Request {
  std::string path;
  Params params;
  int64_t now = 0;     // seconds since 1970, UTC
  bool head = false;   // HEAD: never changes anything
  std::string client;  // the peer's address, for the version request limit
};

struct ServiceOptions {
  int64_t tokenLifetimeSeconds = 600;
  int versionsPerMinute = 0;  // per client address; 0: no limit
  // Other processes on the same store add rows this one does not see, so a
  // cached page is rebuilt at least this often.
  std::chrono::milliseconds pageMaxAge{1000};
  std::chrono::seconds purgeEvery{60};
};

// Seconds since 1970, UTC, as a request is stamped.
int64_t UnixNow();

constexpr const char* kScorePath = "/cgi/version.pl";
constexpr const char* kProgram = "Zarvex";

class ScoreService {
 public:
  // `key` is the one-character marker a submission's key= field must hold.
  ScoreService(ScoreStore& store, char key, ServiceOptions options = {});

  // Every request of the HTTP server, from any of its threads. `done` runs
  // exactly once: at once, or on the committer thread after the commit.
  void Handle(const Request& request, std::function<void(Reply)> done);

  // The same, waiting for the answer (tests, fuzzing).
  Reply HandleNow(const std::string& path, const Params& params, int64_t now);

  // GET /healthz: whether the store answers.
  bool Healthy() { return store_.Healthy(); }

 private:
  void Version(const Request& r, std::function<void(Reply)>& done);
  void Submit(const std::string& inf, int64_t now, std::function<void(Reply)>& done);
  Reply Show(int type);

  ScoreStore& store_;
  const char key_;
  const ServiceOptions options_;
  RateLimiter versionLimit_;
  // The rendered pages with the time they were built; a local insert of
  // their difficulty marks them stale at once.
  std::shared_mutex pagesMutex_;
  std::array<std::string, 3> pages_;
  std::array<bool, 3> pageValid_{};
  std::array<std::chrono::steady_clock::time_point, 3> pageBuilt_{};
  GroupCommitter committer_;  // last: it stops before the pages go
};

}  // namespace zx::scored
