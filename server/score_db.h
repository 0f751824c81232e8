// The SQLite file of stored scores (schema in docs/score-server.md). Every
// statement is prepared once with its values bound, so no submitted text
// ever becomes SQL. One connection behind a mutex: inserts are rare and the
// table pages are cached above this layer.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zx::scored {

struct ScoreRow {
  std::string name;     // Windows-1251 bytes as sent
  std::string country;  // Windows-1251 bytes as sent
  int64_t score = 0;
  int64_t submittedAt = 0;  // seconds since 1970, UTC
};

class ScoreDb {
 public:
  // Opens or creates the file (":memory:" for a private in-memory one) and
  // its table; null with a reason when it cannot.
  static std::unique_ptr<ScoreDb> Open(const std::string& path, std::string& error);
  ~ScoreDb();
  ScoreDb(const ScoreDb&) = delete;
  ScoreDb& operator=(const ScoreDb&) = delete;

  // A checked submission of difficulty `type`.
  bool Insert(int type, const ScoreRow& row, std::string& error);
  // The best `limit` rows of `type`: highest score first, earlier first on a tie.
  bool Best(int type, int limit, std::vector<ScoreRow>& rows, std::string& error);

 private:
  ScoreDb() = default;
  std::string LastError() const;

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* best_ = nullptr;
};

}  // namespace zx::scored
