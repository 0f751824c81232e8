// The SQLite store: one file in write-ahead-log mode with full syncs, so a
// commit that returned survives a crash of the process or the machine.
#include <sqlite3.h>

#include <mutex>
#include <set>

#include "server/store.h"
#include "server/store_schema.h"

namespace zx::scored {

namespace {

// Run at each opening, inside Migrate's transaction, so each statement must do no harm to a file
// that already has the table or index. tokens_age serves the purge by age.
const char* const kCreate[] = {
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
    " name BLOB NOT NULL,"
    " country BLOB NOT NULL,"
    " score INTEGER NOT NULL CHECK (score >= 0),"
    " submitted_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (type, score DESC, submitted_at, id)",
    "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, issued_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tokens_age ON tokens (issued_at)",
    "CREATE TABLE IF NOT EXISTS zarvex_meta (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
};

// Owns one prepared statement and finalizes it when destroyed; a copy would finalize it twice.
// Prepare is meant to be called once per object, since a second call would overwrite the pointer
// and leak the first statement.
class Statement {
 public:
  Statement() = default;
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool Prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) == SQLITE_OK;
  }
  sqlite3_stmt* get() const { return st_; }
  // Steps once; the caller reads the row while it returns SQLITE_ROW.
  int Step() { return sqlite3_step(st_); }
  void Reset() {
    sqlite3_reset(st_);
    // WriteBatch binds with SQLITE_STATIC, so SQLite holds pointers into the batch; clearing them
    // here keeps none past the batch's life.
    sqlite3_clear_bindings(st_);
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

// A zero-length BLOB comes back as a null pointer and becomes an empty string. The copy is needed
// because the next step or reset invalidates the pointer.
std::string Blob(sqlite3_stmt* st, int i) {
  const void* p = sqlite3_column_blob(st, i);
  const int n = sqlite3_column_bytes(st, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

class SqliteStore final : public ScoreStore {
 public:
  // The statements go first (they are declared after the connection).
  ~SqliteStore() override = default;

  // Called once, before the store is shared, and so without the mutex. The order matters: damage
  // check, journal settings, tables, and then the statements, which cannot be prepared until their
  // tables exist.
  bool Open(const std::string& path, std::string& error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      error = "cannot open " + path + ": " + Error();
      return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    // A damaged file would answer 500 to every page while it used up tokens.
    std::vector<std::string> check;
    // A sound file gives exactly one row, "ok"; a damaged one gives descriptions of its faults,
    // and the first goes into the message. With no row at all the connection's own error is used.
    if (!Rows("PRAGMA quick_check", check) || check.size() != 1 || check[0] != "ok") {
      error = path + " is damaged (" + (check.empty() ? Error() : check[0]) +
              "); restore it from a backup or move it away";
      return false;
    }
    // Both settings are made outside a transaction, where SQLite lets them change. FULL matches
    // the starting value of syncFull_, which Commit relies on.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) {
      error = "cannot set up " + path + ": " + Error();
      return false;
    }
    if (!Migrate(path, error)) return false;
    const bool ok = begin_.Prepare(db_, "BEGIN IMMEDIATE") && commit_.Prepare(db_, "COMMIT") &&
                    rollback_.Prepare(db_, "ROLLBACK") &&
                    addToken_.Prepare(db_, "INSERT INTO tokens (token, issued_at) VALUES (?1, ?2)") &&
                    takeToken_.Prepare(db_, "DELETE FROM tokens WHERE token = ?1 RETURNING issued_at") &&
                    insert_.Prepare(db_,
                                    "INSERT INTO scores (type, name, country, score, submitted_at)"
                                    " VALUES (?1, ?2, ?3, ?4, ?5)") &&
                    best_.Prepare(db_,
                                  "SELECT name, country, score, submitted_at FROM scores WHERE type = ?1"
                                  " ORDER BY score DESC, submitted_at, id LIMIT ?2") &&
                    purge_.Prepare(db_, "DELETE FROM tokens WHERE issued_at < ?1") &&
                    ping_.Prepare(db_, "SELECT count(*) FROM zarvex_meta");
    if (!ok) {
      error = "cannot prepare statements on " + path + ": " + Error();
      return false;
    }
    return true;
  }

  // Writes the whole batch or nothing. The outcomes set in the batch hold only when this returns
  // true, because a rollback also brings back the tokens that were taken.
  bool Commit(Batch& batch, std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // In WAL mode NORMAL still survives a crash of the process; FULL also
    // one of the machine, at the price of a sync per commit.
    if (batch.durable != syncFull_) {
      if (!Exec(batch.durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL")) {
        error = Error();
        return false;
      }
      syncFull_ = batch.durable;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so waiting for another process happens here,
    // under the busy timeout, and not halfway through the batch.
    if (!Done(begin_)) {
      error = Error();
      return false;
    }
    if (!WriteBatch(batch)) {
      // The message is read before the rollback, which would replace it with its own result.
      error = Error();
      Done(rollback_);
      return false;
    }
    if (!Done(commit_)) {
      error = Error();
      // A COMMIT that fails, for example because the disk is full, may leave the transaction open,
      // and the next BEGIN would then fail. If SQLite has already rolled back, this one fails
      // harmlessly and its result is ignored.
      Done(rollback_);
      return false;
    }
    return true;
  }

  int64_t PurgeTokens(int64_t before, std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sqlite3_bind_int64(purge_.get(), 1, before);
    // Strictly older: with before at 1000 a token issued at 999 goes and one issued at 1000 stays.
    if (!Done(purge_)) {
      error = Error();
      return -1;
    }
    // The count belongs to the connection's latest change, so it must be read before the mutex is
    // released. 0 means nothing was old enough; -1 is kept for failure.
    return sqlite3_changes64(db_);
  }

  bool Best(int type, int limit, std::vector<ScoreRow>& rows, std::string& error) override {
    std::lock_guard<std::mutex> lock(mutex_);
    rows.clear();
    sqlite3_bind_int(best_.get(), 1, type);
    sqlite3_bind_int(best_.get(), 2, limit);
    int rc;
    while ((rc = best_.Step()) == SQLITE_ROW) {
      ScoreRow r;
      r.name = Blob(best_.get(), 0);
      r.country = Blob(best_.get(), 1);
      r.score = sqlite3_column_int64(best_.get(), 2);
      r.submittedAt = sqlite3_column_int64(best_.get(), 3);
      rows.push_back(std::move(r));
    }
    // Ends the read before anything else happens, so the page query does not hold an old snapshot
    // that keeps the log from being checkpointed.
    best_.Reset();
    if (rc != SQLITE_DONE) {
      error = Error();
      rows.clear();
      return false;
    }
    return true;
  }

  bool Healthy() override {
    std::lock_guard<std::mutex> lock(mutex_);
    const int rc = ping_.Step();
    ping_.Reset();
    // count(*) gives a row even for an empty table, so any other result means that the store could
    // not be read.
    return rc == SQLITE_ROW;
  }

 private:
  std::string Error() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

  // Runs a statement that returns no rows to keep, then resets it.
  static bool Done(Statement& s) {
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
    }
    s.Reset();
    return rc == SQLITE_DONE;
  }

  bool Exec(const char* sql) {
    Statement s;
    return s.Prepare(db_, sql) && Done(s);
  }

  // The first column of every row of `sql` as text.
  bool Rows(const std::string& sql, std::vector<std::string>& out) {
    Statement s;
    if (!s.Prepare(db_, sql.c_str())) return false;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(s.get(), 0);
      out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    // On an error the rows read so far stay in out, so callers must look at the result first.
    return rc == SQLITE_DONE;
  }

  bool Columns(const std::string& table, std::vector<std::string>& out) {
    Statement s;
    if (!s.Prepare(db_, "SELECT name FROM pragma_table_info(?1) ORDER BY cid")) return false;
    sqlite3_bind_text(s.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return rc == SQLITE_DONE;
  }

  // Reads the schema, checks it and creates what is absent in one write transaction. Two processes
  // opening the same new file therefore take turns, and a failure leaves the file's tables as they
  // were.
  bool Migrate(const std::string& path, std::string& error) {
    if (!Exec("BEGIN IMMEDIATE")) {
      error = "cannot lock " + path + ": " + Error();
      return false;
    }
    SchemaFacts facts;
    std::vector<std::string> tables;
    // Names starting with "sqlite_" are SQLite's own, such as the sqlite_sequence table that
    // AUTOINCREMENT brings, and are no part of the schema to check.
    bool ok =
        Rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", tables);
    for (const std::string& t : tables) {
      std::vector<std::string> cols;
      ok = ok && Columns(t, cols);
      facts.tables[t] = cols;
    }
    // A file without this table, or without the row, keeps the default version in facts. The block
    // also finalizes v, whose row is still open, before the transaction ends.
    if (ok && facts.tables.count("zarvex_meta")) {
      Statement v;
      ok = v.Prepare(db_, "SELECT value FROM zarvex_meta WHERE name = 'schema_version'");
      if (ok && v.Step() == SQLITE_ROW) facts.version = sqlite3_column_int(v.get(), 0);
    }
    if (!ok) {
      error = "cannot read the schema of " + path + ": " + Error();
      Exec("ROLLBACK");
      return false;
    }
    if (!CheckSchema(facts, error)) {
      error = path + ": " + error;
      Exec("ROLLBACK");
      return false;
    }
    for (const char* sql : kCreate) ok = ok && Exec(sql);
    Statement set;
    // The version is written in the same transaction as the tables, so neither appears without the
    // other. The && chain stops at the first failure, and COMMIT runs only when all before it
    // succeeded.
    ok = ok &&
         set.Prepare(db_, "INSERT OR REPLACE INTO zarvex_meta (name, value) VALUES ('schema_version', ?1)") &&
         sqlite3_bind_int(set.get(), 1, kSchemaVersion) == SQLITE_OK && Done(set) && Exec("COMMIT");
    if (!ok) {
      error = "cannot set up " + path + ": " + Error();
      Exec("ROLLBACK");
      return false;
    }
    return true;
  }

  // Inside the open transaction; false on any store error.
  bool WriteBatch(Batch& batch) {
    for (const Batch::NewToken& t : batch.newTokens) {
      sqlite3_bind_text(addToken_.get(), 1, t.token.data(), static_cast<int>(t.token.size()), SQLITE_STATIC);
      sqlite3_bind_int64(addToken_.get(), 2, t.issuedAt);
      // The token is the primary key, so a duplicate fails here and takes the whole batch back
      // with it.
      if (!Done(addToken_)) return false;
    }
    for (Batch::Submission& s : batch.submissions) {
      // One DELETE both finds the token and uses it up. When two submissions in a batch carry the
      // same token, the first gets the row and the second finds nothing.
      sqlite3_bind_text(takeToken_.get(), 1, s.token.data(), static_cast<int>(s.token.size()), SQLITE_STATIC);
      const int rc = takeToken_.Step();
      const bool found = rc == SQLITE_ROW;
      const int64_t issuedAt = found ? sqlite3_column_int64(takeToken_.get(), 0) : 0;
      // The delete returned its row but is not finished until it reports SQLITE_DONE; at most one
      // row can match. issuedAt is read above because stepping on invalidates the column.
      if (found && takeToken_.Step() != SQLITE_DONE) return false;
      takeToken_.Reset();
      // No row with SQLITE_DONE is an ordinary unknown token; any other code is a store error and
      // fails the batch.
      if (!found && rc != SQLITE_DONE) return false;
      s.outcome = ClassifyToken(found, issuedAt, s, batch.tokenLifetimeSeconds);
      // The delete stands for the other outcomes too, so an expired token, or one sent with bad
      // values, is gone after the commit.
      if (s.outcome != TokenOutcome::kStored) continue;
      sqlite3_bind_int(insert_.get(), 1, s.type);
      sqlite3_bind_blob64(insert_.get(), 2, s.row.name.data(), s.row.name.size(), SQLITE_STATIC);
      sqlite3_bind_blob64(insert_.get(), 3, s.row.country.data(), s.row.country.size(), SQLITE_STATIC);
      sqlite3_bind_int64(insert_.get(), 4, s.row.score);
      sqlite3_bind_int64(insert_.get(), 5, s.row.submittedAt);
      if (!Done(insert_)) return false;
    }
    return true;
  }

  // Holds a reference, so it sees the handle that Open stores later. Members are destroyed in
  // reverse order: the statements, declared after closer_, are finalized first, and sqlite3_close
  // then finds none left to refuse for.
  struct Closer {
    sqlite3*& db;
    ~Closer() { sqlite3_close(db); }  // also folds the write-ahead log back in
  };

  std::mutex mutex_;  // one connection, shared by the committer and the page reads
  sqlite3* db_ = nullptr;
  bool syncFull_ = true;
  Closer closer_{db_};
  Statement begin_, commit_, rollback_, addToken_, takeToken_, insert_, best_, purge_, ping_;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<SqliteStore>();
  // A failed Open may leave a handle and some statements behind; destroying the store here
  // releases them, and those still null are skipped.
  if (!store->Open(path, error)) return nullptr;
  return store;
}

}  // namespace zx::scored
