/*
 * Sorts a request by its exact set of parameter names into a version request, a submission or a
 * table page. The first two check what they can without the store, then hand their work and the
 * reply callback to the committer, so the client hears of success only after the commit. Table
 * pages are answered on the calling thread from a cache of three, guarded by one shared mutex. A
 * commit reaches that cache through the callback given to the committer, which marks the changed
 * pages stale.
 */
#include "server/service.h"

#include <sys/random.h>

#include <cerrno>
#include <future>
#include <mutex>
#include <set>
#include <vector>

#include "server/html_page.h"
#include "server/record.h"
#include "server/store_schema.h"

namespace zx::scored {

namespace {

Reply Text(int status, const std::string& body) { return {status, "text/plain; charset=utf-8", body + "\n"}; }

// True when the parameter names are exactly `names`, each once.
bool HasExactly(const Params& params, const std::set<std::string>& names) {
  // Equal sizes alone are not enough: "version" sent twice without prg also makes two entries, and
  // the count below refuses it.
  if (params.size() != names.size()) return false;
  for (const auto& [name, value] : params)
    if (names.count(name) == 0 || params.count(name) != 1) return false;
  return true;
}

// 128 bits from the kernel's generator, written as 32 hex digits.
std::string RandomToken() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    // A signal may interrupt the call and a read may be short, so the loop goes on until 16 bytes
    // are there. Any other error gives an empty string, which Version answers with 503.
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

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ScoreService::ScoreService(ScoreStore& store, char key, ServiceOptions options)
    : store_(store),
      key_(key),
      options_(options),
      versionLimit_(options.versionsPerMinute),
      committer_(
          store, options.tokenLifetimeSeconds,
          [this](unsigned mask) {
            // One bit per difficulty: a mask of 5 marks pages 0 and 2 stale. Show calls the store
            // while it holds this mutex, so this callback must not run with the store's own lock
            // held, or the two could deadlock.
            std::unique_lock<std::shared_mutex> lock(pagesMutex_);
            for (size_t t = 0; t < 3; ++t)
              if (mask & (1u << t)) pageValid_[t] = false;
          },
          options.purgeEvery) {}

void ScoreService::Handle(const Request& r, std::function<void(Reply)> done) {
  const Params& params = r.params;
  if (r.path != kScorePath) return done(Text(404, "not found"));
  auto prg = params.find("prg");
  if (prg == params.end()) return done(Text(400, "missing prg"));
  if (params.count("prg") != 1 || prg->second != kProgram) return done(Text(400, "unknown program"));
  const bool version = HasExactly(params, {"version", "prg"});
  const bool submit = HasExactly(params, {"hs", "prg", "inf"});
  // Both hand out or use up a token; HEAD must leave everything as it was.
  if ((version || submit) && r.head) return done(Text(405, "only GET"));
  if (version) {
    // Checked after the form and the method, so a malformed request or a HEAD does not count
    // against the address. HandleNow leaves the client empty and is not limited.
    if (!r.client.empty() && !versionLimit_.Allow(r.client, RateLimiter::Clock::now()))
      return done(Text(429, "too many version requests from this address, try again in a minute"));
    return Version(r, done);
  }
  if (submit) return Submit(params.find("inf")->second, r.now, done);
  if (HasExactly(params, {"show", "prg", "type"})) {
    const std::string& type = params.find("type")->second;
    // Show uses the type as an index into arrays of three, so nothing outside 0..2 may pass.
    if (type.size() != 1 || type[0] < '0' || type[0] > '2') return done(Text(400, "bad type"));
    return done(Show(type[0] - '0'));
  }
  done(Text(400, "unknown request"));
}

Reply ScoreService::HandleNow(const std::string& path, const Params& params, int64_t now) {
  std::promise<Reply> answer;
  Request r;
  r.path = path;
  r.params = params;
  r.now = now;
  Handle(r, [&answer](Reply reply) { answer.set_value(std::move(reply)); });
  // Blocks until done has run, so this must not be called from the committer thread, which would
  // wait for itself.
  return answer.get_future().get();
}

void ScoreService::Version(const Request& r, std::function<void(Reply)>& done) {
  std::string token = RandomToken();
  if (token.empty()) return done(Text(503, "no token available, try again"));
  // f2..f4: program, protocol version, token lifetime in seconds; f5: the token.
  std::string body = std::string("OK|") + kProgram + "|1|" + std::to_string(options_.tokenLifetimeSeconds) +
                     "|" + token + "|";
  committer_.AddToken({std::move(token), r.now},
                      [done = std::move(done), body = std::move(body)](bool committed) {
                        done(committed ? Reply{200, "text/plain; charset=utf-8", body}
                                       : Text(503, "could not store the token, try again"));
                      });
}

void ScoreService::Submit(const std::string& inf, int64_t now, std::function<void(Reply)>& done) {
  std::string text, error;
  SubmissionRecord record;
  // Decoding, splitting, key and token form are all checked before the store is asked, so a
  // submission refused here leaves its token unused.
  if (!DecodeRecordText(inf, text, error) || !SplitRecord(text, record, error)) return done(Text(400, error));
  if (record.key.size() != 1 || record.key[0] != key_) return done(Text(403, "wrong key"));
  // Nothing else was ever handed out, so nothing else needs a look in the store.
  if (!IsTokenText(record.token)) return done(Text(403, "unknown or used token"));
  CheckedScore checked;
  std::string valueError;
  Batch::Submission s;
  s.token = record.token;
  // A bad value does not end the request here: the submission still goes to the store and uses up
  // its token, and valueError waits in the callback for the kTokenUsed reply.
  s.valuesOk = CheckRecordValues(record, checked, valueError);
  s.type = checked.type;
  s.row = ScoreRow{record.name, record.country, checked.score, now};
  s.now = now;
  committer_.Submit(std::move(s), [done = std::move(done), valueError](bool committed, TokenOutcome outcome) {
    // The outcome counts only once the batch is committed; after a rollback it describes nothing
    // that was kept.
    if (!committed) return done(Text(500, "could not store the score"));
    switch (outcome) {
      case TokenOutcome::kStored:
        return done(Text(200, "OK"));
      case TokenOutcome::kUnknown:
        return done(Text(403, "unknown or used token"));
      case TokenOutcome::kExpired:
        return done(Text(403, "token expired"));
      case TokenOutcome::kTokenUsed:
        return done(Text(400, valueError));
    }
  });
}

Reply ScoreService::Show(int type) {
  const size_t t = static_cast<size_t>(type);
  const auto fresh = [&] {
    return pageValid_[t] && std::chrono::steady_clock::now() - pageBuilt_[t] < options_.pageMaxAge;
  };
  {
    std::shared_lock<std::shared_mutex> lock(pagesMutex_);
    if (fresh()) return {200, "text/html; charset=utf-8", pages_[t]};
  }
  std::unique_lock<std::shared_mutex> lock(pagesMutex_);
  // Asked again because another thread may have rebuilt the page between the two locks. The
  // exclusive lock stays through the query, so waiting requests share one rebuild, and a commit
  // during it marks the page stale afterwards.
  if (!fresh()) {
    std::vector<ScoreRow> rows;
    std::string error;
    const auto started = std::chrono::steady_clock::now();
    if (!store_.Best(type, kTableRows, rows, error)) return Text(500, "could not read the scores");
    pages_[t] = RenderTablePage(type, rows);
    pageValid_[t] = true;
    // The age runs from before the query, not after the rendering, so a slow rebuild cannot make
    // old rows look newer.
    pageBuilt_[t] = started;
  }
  return {200, "text/html; charset=utf-8", pages_[t]};
}

}  // namespace zx::scored
