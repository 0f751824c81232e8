// The PostgreSQL store: any number of zarvex-scored processes on one
// database behave as one server, since the tokens live there too. A batch
// is a handful of statements whatever its size: the values travel as
// arrays, so a commit costs a few round trips and one WAL flush.
#include <libpq-fe.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "server/store.h"
#include "server/store_schema.h"

namespace zx::scored {

namespace {

// Run in this order on every start, so each statement must do nothing when its object exists, and
// a table must precede its index. The columns of scores_rank follow the ORDER BY of "best", which
// lets the top rows be read from the index without a sort.
const char* const kCreate[] = {
    "CREATE TABLE IF NOT EXISTS scores ("
    " id BIGSERIAL PRIMARY KEY,"
    " type SMALLINT NOT NULL CHECK (type BETWEEN 0 AND 2),"
    " name BYTEA NOT NULL,"
    " country BYTEA NOT NULL,"
    " score BIGINT NOT NULL CHECK (score >= 0),"
    " submitted_at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (type, score DESC, submitted_at, id)",
    "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, issued_at BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tokens_age ON tokens (issued_at)",
    "CREATE TABLE IF NOT EXISTS zarvex_meta (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
};

// A statement's name and its SQL. The name is known only within the session that prepared it, so
// every new connection must prepare it again.
struct Prepared {
  const char* name;
  const char* sql;
};
// Those that need no table of ours, prepared on every connection.
const Prepared kBaseStatements[] = {
    {"begin", "BEGIN"},
    {"commit", "COMMIT"},
    {"rollback", "ROLLBACK"},
    {"ping", "SELECT 1"},
    {"lock_schema", "SELECT pg_advisory_xact_lock(2857301)"},
    {"tables",
     "SELECT table_name::text, column_name::text FROM information_schema.columns"
     " WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position"},
};
// Those on the tables, prepared once the schema is in place.
const Prepared kStatements[] = {
    {"add_tokens", "INSERT INTO tokens (token, issued_at) SELECT * FROM unnest($1::text[], $2::bigint[])"},
    {"take_tokens", "DELETE FROM tokens WHERE token = ANY($1::text[]) RETURNING token, issued_at"},
    {"insert_scores",
     "INSERT INTO scores (type, name, country, score, submitted_at)"
     " SELECT t, decode(n, 'hex'), decode(c, 'hex'), s, a"
     " FROM unnest($1::smallint[], $2::text[], $3::text[], $4::bigint[], $5::bigint[]) AS u(t, n, c, s, a)"},
    {"best",
     "SELECT name, country, score, submitted_at FROM scores WHERE type = $1"
     " ORDER BY score DESC, submitted_at, id LIMIT $2"},
    {"purge", "DELETE FROM tokens WHERE issued_at < $1"},
    {"no_wait", "SET LOCAL synchronous_commit TO off"},
};

// libpq ends its messages with a newline, which would break up the one-line errors built here.
std::string Trimmed(const char* message) {
  std::string s = message ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// A result freed on every path.
struct Result {
  // Owned by this object alone, hence no copying. It may be null: PQclear ignores that and
  // PQresultStatus reports it as a fatal error, so Ok() is false.
  PGresult* r = nullptr;
  explicit Result(PGresult* res) : r(res) {}
  ~Result() { PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  bool Ok() const {
    const ExecStatusType s = PQresultStatus(r);
    // Commands without rows, such as BEGIN, give COMMAND_OK; SELECT and DELETE ... RETURNING give
    // TUPLES_OK, even with no rows.
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
};

// An array literal of elements that need no escaping inside quotes (hex
// digits, decimal numbers), so it is built by joining.
class ArrayText {
 public:
  void Add(const std::string& element) {
    // The first element opens the brace and later ones add a comma: "12" and "34" end up as
    // {"12","34"} after Done().
    text_ += text_.empty() ? "{\"" : ",\"";
    text_ += element;
    text_ += '"';
  }
  std::string Done() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

// Two lower-case digits per byte, so byte 0xC0 becomes "c0"; decode(..., 'hex') in "insert_scores"
// turns it back. This keeps arbitrary name bytes within what ArrayText can carry unescaped.
std::string Hex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, since a negative char would index outside kHex.
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Turns the text form of a BYTEA column back into its bytes. The length comes from libpq, not from
// a terminator, so zero bytes survive; if libpq cannot allocate, the result is empty.
std::string Unescape(const char* text) {
  size_t n = 0;
  unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
  if (!raw) return {};
  std::string out(reinterpret_cast<const char*>(raw), n);
  PQfreemem(raw);
  return out;
}

// One connection with its statements prepared; reconnects when it broke.
class Connection {
 public:
  explicit Connection(std::string uri) : uri_(std::move(uri)) {}
  ~Connection() {
    if (conn_) PQfinish(conn_);
  }

  // Call before each use. PQstatus sends nothing to the server, so a lost connection is noticed
  // only when a statement fails; the next Connect then replaces it.
  bool Connect(std::string& error) {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdb(uri_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
      error = "cannot connect to PostgreSQL: " + Trimmed(PQerrorMessage(conn_));
      PQfinish(conn_);
      conn_ = nullptr;
      return false;
    }
    // By default libpq prints notices to stderr, and CREATE ... IF NOT EXISTS raises one for each
    // object already there.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // Before the schema is in place, preparing kStatements would fail on missing tables. A
    // connection that could not prepare everything is dropped, so the next call starts afresh
    // rather than using half a set.
    if (Prepare(kBaseStatements, error) && (!schemaReady_ || Prepare(kStatements, error))) return true;
    PQfinish(conn_);
    conn_ = nullptr;
    return false;
  }

  // Once the tables exist: their statements, now and after every reconnect.
  bool SchemaReady(std::string& error) {
    // Set for good, so that Connect prepares these statements too from now on.
    schemaReady_ = true;
    return Prepare(kStatements, error);
  }

  // Runs a prepared statement with text parameters; null params are not used.
  PGresult* Run(const char* name, std::initializer_list<const std::string*> params = {}) {
    // Holds pointers into the callers' strings, which must outlive the call; that is why callers
    // pass the addresses of named strings.
    const char* values[8] = {};
    int n = 0;
    for (const std::string* p : params) {
      if (n == 8) return nullptr;  // no statement here takes more
      values[n++] = p->c_str();
    }
    // The null formats and the final 0 select text for both parameters and results, which is why
    // readers use atoll and Unescape.
    return PQexecPrepared(conn_, name, n, values, nullptr, nullptr, 0);
  }
  bool Do(const char* name, std::initializer_list<const std::string*> params = {}) {
    Result r(Run(name, params));
    return r.Ok();
  }
  // A statement used once at start, prepared and run unnamed.
  PGresult* RunOnce(const char* sql, const std::string* param = nullptr) {
    const char* values[1] = {param ? param->c_str() : nullptr};
    return PQexecParams(conn_, sql, param ? 1 : 0, nullptr, values, nullptr, nullptr, 0);
  }
  // Plain text, no values: only the fixed schema statements.
  bool Exec(const char* sql) {
    Result r(PQexec(conn_, sql));
    return r.Ok();
  }
  // libpq keeps only the message of the latest operation, so read this before sending a rollback.
  std::string Error() const { return conn_ ? Trimmed(PQerrorMessage(conn_)) : "not connected"; }

 private:
  template <size_t N>
  bool Prepare(const Prepared (&statements)[N], std::string& error) {
    for (const Prepared& p : statements) {
      // No parameter types are given; the server infers them from the SQL and its casts.
      Result r(PQprepare(conn_, p.name, p.sql, 0, nullptr));
      if (!r.Ok()) {
        error = std::string("cannot prepare ") + p.name + ": " + Error();
        return false;
      }
    }
    return true;
  }

  const std::string uri_;
  PGconn* conn_ = nullptr;
  bool schemaReady_ = false;
};

// Writes and reads have a connection and a mutex each, because one libpq connection must not be
// used by two threads at once. A table page thus need not wait for a running commit.
class PostgresStore final : public ScoreStore {
 public:
  explicit PostgresStore(const std::string& uri) : writer_(uri), reader_(uri) {}

  bool Open(std::string& error) {
    // Both connections hold only the base statements at this point. Migrate must have committed
    // before SchemaReady, or the reader would not see the tables.
    if (!writer_.Connect(error) || !reader_.Connect(error) || !Migrate(error)) return false;
    return writer_.SchemaReady(error) && reader_.SchemaReady(error);
  }

  // Runs the whole batch in one transaction. WriteBatch fills in the outcomes before the commit,
  // so they hold only if this returns true.
  bool Commit(Batch& batch, std::string& error) override {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (!writer_.Connect(error)) return false;
    if (!writer_.Do("begin")) {
      error = writer_.Error();
      return false;
    }
    // "no_wait" lasts for this transaction only: its commit returns before the WAL is flushed, so
    // a database crash may lose a batch that is not durable.
    if ((!batch.durable && !writer_.Do("no_wait")) || !WriteBatch(batch) || !writer_.Do("commit")) {
      error = writer_.Error();
      writer_.Do("rollback");
      return false;
    }
    return true;
  }

  // Returns the number of tokens deleted, or -1 on failure. The bound is exclusive: with `before`
  // 1000, a token issued at 999 goes and one issued at 1000 stays.
  int64_t PurgeTokens(int64_t before, std::string& error) override {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (!writer_.Connect(error)) return -1;
    const std::string b = std::to_string(before);
    Result r(writer_.Run("purge", {&b}));
    if (!r.Ok()) {
      error = writer_.Error();
      return -1;
    }
    return std::atoll(PQcmdTuples(r.r));
  }

  bool Best(int type, int limit, std::vector<ScoreRow>& rows, std::string& error) override {
    std::lock_guard<std::mutex> lock(readMutex_);
    // Cleared first, so a failed call leaves no rows from an earlier one.
    rows.clear();
    if (!reader_.Connect(error)) return false;
    const std::string t = std::to_string(type), l = std::to_string(limit);
    Result r(reader_.Run("best", {&t, &l}));
    if (!r.Ok()) {
      error = reader_.Error();
      return false;
    }
    for (int i = 0; i < PQntuples(r.r); ++i) {
      ScoreRow row;
      // Column numbers follow the SELECT list of "best".
      row.name = Unescape(PQgetvalue(r.r, i, 0));
      row.country = Unescape(PQgetvalue(r.r, i, 1));
      row.score = std::atoll(PQgetvalue(r.r, i, 2));
      row.submittedAt = std::atoll(PQgetvalue(r.r, i, 3));
      rows.push_back(std::move(row));
    }
    return true;
  }

  bool Healthy() override {
    std::lock_guard<std::mutex> lock(readMutex_);
    std::string error;
    // The first ping may be what reveals a broken connection; the second round then reconnects and
    // tries again.
    for (int attempt = 0; attempt < 2; ++attempt)
      if (reader_.Connect(error) && reader_.Do("ping")) return true;
    return false;
  }

 private:
  // Everything up to the commit is one transaction, and the advisory lock is released when it
  // ends, by commit or rollback alike.
  bool Migrate(std::string& error) {
    // Several instances may start at once: the advisory lock lets one
    // create the tables while the others wait and then find them.
    if (!writer_.Do("begin") || !writer_.Do("lock_schema")) {
      error = "cannot lock the schema: " + writer_.Error();
      writer_.Do("rollback");
      return false;
    }
    SchemaFacts facts;
    {
      Result r(writer_.Run("tables"));
      if (!r.Ok()) {
        error = "cannot read the schema: " + writer_.Error();
        writer_.Do("rollback");
        return false;
      }
      // Rows arrive by table and column position, so each list is in column order and can be
      // compared as a whole.
      for (int i = 0; i < PQntuples(r.r); ++i)
        facts.tables[PQgetvalue(r.r, i, 0)].push_back(PQgetvalue(r.r, i, 1));
    }
    // The shape is checked before the version is read, because a SELECT on a missing table or
    // column would abort the transaction.
    if (facts.tables.count("zarvex_meta") &&
        facts.tables["zarvex_meta"] == std::vector<std::string>{"name", "value"}) {
      Result r(writer_.RunOnce("SELECT value FROM zarvex_meta WHERE name = 'schema_version'"));
      if (r.Ok() && PQntuples(r.r) == 1) facts.version = std::atoi(PQgetvalue(r.r, 0, 0));
    }
    // Comes before any CREATE, so a database that is refused is left unchanged.
    if (!CheckSchema(facts, error)) {
      error = "the PostgreSQL database: " + error;
      writer_.Do("rollback");
      return false;
    }
    bool ok = true;
    for (const char* sql : kCreate) ok = ok && writer_.Exec(sql);
    const std::string v = std::to_string(kSchemaVersion);
    Result set(
        writer_.RunOnce("INSERT INTO zarvex_meta (name, value) VALUES ('schema_version', $1)"
                        " ON CONFLICT (name) DO UPDATE SET value = EXCLUDED.value",
                        &v));
    // Earlier failures must be tested before the commit: PostgreSQL answers COMMIT in a failed
    // transaction with a rollback, yet reports the command as completed.
    if (!ok || !set.Ok() || !writer_.Do("commit")) {
      error = "cannot set up the PostgreSQL database: " + writer_.Error();
      writer_.Do("rollback");
      return false;
    }
    return true;
  }

  // Must run inside Commit's transaction. New tokens go in before any are taken, so a token issued
  // and used in the same batch is found.
  bool WriteBatch(Batch& batch) {
    if (!batch.newTokens.empty()) {
      ArrayText tokens, times;
      for (const Batch::NewToken& t : batch.newTokens) {
        tokens.Add(t.token);  // 32 hex digits, made here
        times.Add(std::to_string(t.issuedAt));
      }
      const std::string a = tokens.Done(), b = times.Done();
      if (!writer_.Do("add_tokens", {&a, &b})) return false;
    }
    if (batch.submissions.empty()) return true;
    ArrayText wanted;
    // Other texts could need escaping in the array literal. Left out here, they are missing from
    // `taken` and are classified as not found.
    for (const Batch::Submission& s : batch.submissions)
      if (IsTokenText(s.token)) wanted.Add(s.token);
    std::map<std::string, int64_t> taken;
    {
      const std::string w = wanted.Done();
      // Deleting and reading in one statement means that of several servers given the same token,
      // only one gets it back.
      Result r(writer_.Run("take_tokens", {&w}));
      if (!r.Ok()) return false;
      for (int i = 0; i < PQntuples(r.r); ++i)
        taken.emplace(PQgetvalue(r.r, i, 0), std::atoll(PQgetvalue(r.r, i, 1)));
    }
    ArrayText types, names, countries, scores, times;
    bool any = false;
    // In batch order, so of two submissions with the same token the first one gets it. The token
    // is used up even when the outcome is not kStored.
    for (Batch::Submission& s : batch.submissions) {
      auto it = taken.find(s.token);
      const bool found = it != taken.end();
      s.outcome = ClassifyToken(found, found ? it->second : 0, s, batch.tokenLifetimeSeconds);
      if (found) taken.erase(it);  // a second use in the same batch finds nothing
      if (s.outcome != TokenOutcome::kStored) continue;
      // The five arrays grow together: unnest pairs them by position, so each stored submission
      // must add exactly one element to every one.
      types.Add(std::to_string(s.type));
      names.Add(Hex(s.row.name));
      countries.Add(Hex(s.row.country));
      scores.Add(std::to_string(s.row.score));
      times.Add(std::to_string(s.row.submittedAt));
      any = true;
    }
    if (!any) return true;
    const std::string t = types.Done(), n = names.Done(), c = countries.Done(), s = scores.Done(),
                      a = times.Done();
    return writer_.Do("insert_scores", {&t, &n, &c, &s, &a});
  }

  std::mutex writeMutex_, readMutex_;
  Connection writer_;  // the committer's
  Connection reader_;  // table pages and health checks
};

}  // namespace

// Hands out a store only once its schema is ready; otherwise returns null with the reason in
// `error`, and the connections close with the discarded object.
std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& uri, std::string& error) {
  auto store = std::make_unique<PostgresStore>(uri);
  if (!store->Open(error)) return nullptr;
  return store;
}

}  // namespace zx::scored
