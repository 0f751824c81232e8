// The score server's requests as one function from (path, query
// parameters) to (status, content type, body), so the HTTP layer only
// carries bytes and every rule can be tested without a socket.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <shared_mutex>
#include <string>

#include "server/score_db.h"
#include "server/token_store.h"

namespace zx::scored {

// URL-decoded query parameters; a bare word such as "version" has an empty value.
using Params = std::multimap<std::string, std::string>;

struct Reply {
  int status = 200;
  std::string contentType;
  std::string body;
};

struct RequestTime {
  TokenStore::Clock::time_point mono;  // token ages
  int64_t unixSeconds = 0;             // stored with a score
};

// The time of a request as the server sees it.
RequestTime Now();

constexpr const char* kScorePath = "/cgi/version.pl";
constexpr const char* kProgram = "Zarvex";

class ScoreService {
 public:
  // `key` is the one-character marker a submission's key= field must hold.
  ScoreService(ScoreDb& db, char key, TokenStore::Clock::duration tokenLifetime = std::chrono::minutes(10));

  // Every GET of the HTTP server, from any of its threads.
  Reply Handle(const std::string& path, const Params& params, const RequestTime& now);

 private:
  Reply Version(const RequestTime& now);
  Reply Submit(const std::string& inf, const RequestTime& now);
  Reply Show(int type);

  ScoreDb& db_;
  const char key_;
  TokenStore tokens_;
  // The rendered pages, rebuilt after an insert of their difficulty. The
  // lock also spans insert + invalidate, so no stale page is ever cached.
  std::shared_mutex pagesMutex_;
  std::array<std::string, 3> pages_;
  std::array<bool, 3> pageValid_{};
};

}  // namespace zx::scored
