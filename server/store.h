// Where the scores and the handed-out tokens live. Two stores share this
// interface: an SQLite file (one machine) and a PostgreSQL database (any
// number of server processes). Every statement is prepared with its values
// bound; no submitted text ever becomes SQL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zx::scored {

struct ScoreRow {
  std::string name;     // Windows-1251 bytes as sent
  std::string country;  // Windows-1251 bytes as sent
  int64_t score = 0;
  int64_t submittedAt = 0;  // seconds since 1970, UTC
};

// What became of one submission in a batch.
enum class TokenOutcome {
  kStored,    // token taken, row inserted
  kUnknown,   // no such token (never handed out, or already used)
  kExpired,   // token taken, too old: nothing stored
  kTokenUsed  // token taken, the values were bad: nothing stored
};

// Everything the group committer writes in one transaction.
struct Batch {
  struct Submission {
    std::string token;
    int type = 0;
    ScoreRow row;
    bool valuesOk = true;  // false: take the token but store nothing
    int64_t now = 0;       // when it arrived, seconds since 1970, UTC
    TokenOutcome outcome = TokenOutcome::kUnknown;
  };
  struct NewToken {
    std::string token;
    int64_t issuedAt = 0;  // seconds since 1970, UTC
  };
  std::vector<NewToken> newTokens;
  std::vector<Submission> submissions;
  int64_t tokenLifetimeSeconds = 600;  // older than this at `now`: expired
  // False for a batch of tokens only: visible to every server at once, but
  // not waited for on disk. A crash of the machine may forget a few handed-out
  // tokens (their players are asked to try again); it never forgets a score.
  bool durable = true;
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  // The committer thread, once per batch: inserts the new tokens, takes each
  // submission's token and stores the good rows, all in one transaction,
  // durable on return. A token listed twice is taken once. False and a
  // reason when nothing was written.
  virtual bool Commit(Batch& batch, std::string& error) = 0;

  // The committer thread, now and then: forgets tokens handed out before
  // `before`. Returns how many went, or -1 on an error.
  virtual int64_t PurgeTokens(int64_t before, std::string& error) = 0;

  // Any thread: the best `limit` rows of difficulty `type`, highest score
  // first, the earlier submission first on a tie.
  virtual bool Best(int type, int limit, std::vector<ScoreRow>& rows, std::string& error) = 0;

  // Any thread, for the load balancer's health check: true while the store answers.
  virtual bool Healthy() = 0;
};

// The schema version this program writes; older ones are migrated at start.
constexpr int kSchemaVersion = 2;

// True for "postgresql://..." and "postgres://...": anything else is an SQLite file.
bool IsPostgresUri(const std::string& db);

// Opens (creating or migrating the schema) the store `db` names. Null with
// a reason when it cannot be opened, is damaged, or holds a foreign schema.
std::unique_ptr<ScoreStore> OpenStore(const std::string& db, std::string& error);

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error);
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri, std::string& error);

}  // namespace zx::scored
