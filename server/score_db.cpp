/*
 * Keeps scores in SQLite through one connection and two statements, prepared on opening and used
 * again by later calls. Open creates the table before it prepares them, because a statement cannot
 * be prepared against a missing table. Insert and Best take the same mutex, and both leave their
 * statement reset for the next call.
 */
#include "server/score_db.h"

#include <sqlite3.h>

namespace zx::scored {

namespace {

// Names travel as bytes in the game's code page; a BLOB keeps them exactly.
const char* const kSchema[] = {
    "PRAGMA journal_mode=WAL",
    "CREATE TABLE IF NOT EXISTS scores ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
    " name BLOB NOT NULL,"
    " country BLOB NOT NULL,"
    " score INTEGER NOT NULL CHECK (score >= 0),"
    " submitted_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS scores_rank ON scores (type, score DESC, submitted_at, id)",
};

const char* const kInsert =
    "INSERT INTO scores (type, name, country, score, submitted_at) VALUES (?1, ?2, ?3, ?4, ?5)";
// The order matches the scores_rank index, so SQLite can read the best rows straight from it
// without sorting; change the two together.
const char* const kBest =
    "SELECT name, country, score, submitted_at FROM scores WHERE type = ?1"
    " ORDER BY score DESC, submitted_at, id LIMIT ?2";

// SQLite returns a null pointer for a zero-length BLOB, so an empty country needs the test on p.
// The bytes are copied because the next step invalidates the pointer.
std::string Column(sqlite3_stmt* st, int i) {
  const void* p = sqlite3_column_blob(st, i);
  const int n = sqlite3_column_bytes(st, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::unique_ptr<ScoreDb> ScoreDb::Open(const std::string& path, std::string& error) {
  std::unique_ptr<ScoreDb> db(new ScoreDb());
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db->db_, flags, nullptr) != SQLITE_OK) {
    // A failed open normally still leaves a handle; it holds the message, and the destructor
    // closes it.
    error = "cannot open " + path + ": " + db->LastError();
    return nullptr;
  }
  sqlite3_busy_timeout(db->db_, 5000);
  for (const char* sql : kSchema) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db->db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      // journal_mode answers with a row, so the loop steps on to the end. The mode reported is not
      // looked at: an in-memory database cannot use WAL and still opens.
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      error = "cannot set up " + path + ": " + db->LastError();
      return nullptr;
    }
  }
  if (sqlite3_prepare_v3(db->db_, kInsert, -1, SQLITE_PREPARE_PERSISTENT, &db->insert_, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v3(db->db_, kBest, -1, SQLITE_PREPARE_PERSISTENT, &db->best_, nullptr) != SQLITE_OK) {
    error = "cannot prepare statements on " + path + ": " + db->LastError();
    return nullptr;
  }
  return db;
}

ScoreDb::~ScoreDb() {
  // Statements go before the connection, since sqlite3_close refuses while one is left. Both calls
  // accept null, so a half-opened object can be destroyed too.
  sqlite3_finalize(insert_);
  sqlite3_finalize(best_);
  sqlite3_close(db_);  // also checkpoints the write-ahead log
}

std::string ScoreDb::LastError() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

bool ScoreDb::Insert(int type, const ScoreRow& row, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  sqlite3_reset(insert_);
  sqlite3_bind_int(insert_, 1, type);
  sqlite3_bind_blob64(insert_, 2, row.name.data(), row.name.size(), SQLITE_TRANSIENT);
  sqlite3_bind_blob64(insert_, 3, row.country.data(), row.country.size(), SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert_, 4, row.score);
  sqlite3_bind_int64(insert_, 5, row.submittedAt);
  const int rc = sqlite3_step(insert_);
  // rc is kept from the step; the reset frees the statement for its next use, and clearing the
  // bindings releases the copies made by SQLITE_TRANSIENT.
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  if (rc != SQLITE_DONE) {
    error = LastError();
    return false;
  }
  return true;
}

bool ScoreDb::Best(int type, int limit, std::vector<ScoreRow>& rows, std::string& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  rows.clear();
  sqlite3_reset(best_);
  sqlite3_bind_int(best_, 1, type);
  sqlite3_bind_int(best_, 2, limit);
  int rc;
  while ((rc = sqlite3_step(best_)) == SQLITE_ROW) {
    ScoreRow r;
    r.name = Column(best_, 0);
    r.country = Column(best_, 1);
    r.score = sqlite3_column_int64(best_, 2);
    r.submittedAt = sqlite3_column_int64(best_, 3);
    rows.push_back(std::move(r));
  }
  // Ends the read, which would otherwise keep an old snapshot open and hold back checkpoints of
  // the log.
  sqlite3_reset(best_);
  if (rc != SQLITE_DONE) {
    error = LastError();
    rows.clear();
    return false;
  }
  return true;
}

}  // namespace zx::scored
