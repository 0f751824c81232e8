#include "server/service.h"

#include <mutex>
#include <set>
#include <vector>

#include "server/html_page.h"
#include "server/record.h"

namespace zx::scored {

namespace {

Reply Text(int status, const std::string& body) { return {status, "text/plain; charset=utf-8", body + "\n"}; }

// True when the parameter names are exactly `names`, each once.
bool HasExactly(const Params& params, const std::set<std::string>& names) {
  if (params.size() != names.size()) return false;
  for (const auto& [name, value] : params)
    if (names.count(name) == 0 || params.count(name) != 1) return false;
  return true;
}

}  // namespace

RequestTime Now() {
  RequestTime t;
  t.mono = TokenStore::Clock::now();
  t.unixSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return t;
}

ScoreService::ScoreService(ScoreDb& db, char key, TokenStore::Clock::duration tokenLifetime)
    : db_(db), key_(key), tokens_(tokenLifetime) {}

Reply ScoreService::Handle(const std::string& path, const Params& params, const RequestTime& now) {
  if (path != kScorePath) return Text(404, "not found");
  auto prg = params.find("prg");
  if (prg == params.end()) return Text(400, "missing prg");
  if (params.count("prg") != 1 || prg->second != kProgram) return Text(400, "unknown program");
  if (HasExactly(params, {"version", "prg"})) return Version(now);
  if (HasExactly(params, {"hs", "prg", "inf"})) return Submit(params.find("inf")->second, now);
  if (HasExactly(params, {"show", "prg", "type"})) {
    const std::string& type = params.find("type")->second;
    if (type.size() != 1 || type[0] < '0' || type[0] > '2') return Text(400, "bad type");
    return Show(type[0] - '0');
  }
  return Text(400, "unknown request");
}

Reply ScoreService::Version(const RequestTime& now) {
  const std::string token = tokens_.Issue(now.mono);
  if (token.empty()) return Text(503, "no token available, try again");
  const auto lifetime = std::chrono::duration_cast<std::chrono::seconds>(tokens_.Lifetime()).count();
  // f2..f4: program, protocol version, token lifetime in seconds; f5: the token.
  return {200, "text/plain; charset=utf-8",
          std::string("OK|") + kProgram + "|1|" + std::to_string(lifetime) + "|" + token + "|"};
}

Reply ScoreService::Submit(const std::string& inf, const RequestTime& now) {
  std::string text, error;
  SubmissionRecord record;
  if (!DecodeRecordText(inf, text, error) || !SplitRecord(text, record, error)) return Text(400, error);
  if (record.key.size() != 1 || record.key[0] != key_) return Text(403, "wrong key");
  switch (tokens_.Take(record.token, now.mono)) {
    case TokenStore::Outcome::kAccepted:
      break;
    case TokenStore::Outcome::kUnknown:
      return Text(403, "unknown or used token");
    case TokenStore::Outcome::kExpired:
      return Text(403, "token expired");
  }
  CheckedScore checked;
  if (!CheckRecordValues(record, checked, error)) return Text(400, error);
  ScoreRow row{record.name, record.country, checked.score, now.unixSeconds};
  std::unique_lock<std::shared_mutex> lock(pagesMutex_);
  if (!db_.Insert(checked.type, row, error)) return Text(500, "could not store the score");
  pageValid_[static_cast<size_t>(checked.type)] = false;
  return Text(200, "OK");
}

Reply ScoreService::Show(int type) {
  const size_t t = static_cast<size_t>(type);
  {
    std::shared_lock<std::shared_mutex> lock(pagesMutex_);
    if (pageValid_[t]) return {200, "text/html; charset=utf-8", pages_[t]};
  }
  std::unique_lock<std::shared_mutex> lock(pagesMutex_);
  if (!pageValid_[t]) {
    std::vector<ScoreRow> rows;
    std::string error;
    if (!db_.Best(type, kTableRows, rows, error)) return Text(500, "could not read the scores");
    pages_[t] = RenderTablePage(type, rows);
    pageValid_[t] = true;
  }
  return {200, "text/html; charset=utf-8", pages_[t]};
}

}  // namespace zx::scored
