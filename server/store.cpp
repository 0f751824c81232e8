/*
 * Holds the checks that do not depend on the kind of store, and chooses the kind from the database
 * name. CheckSchema judges the tables and version found in a store, ClassifyToken turns a token
 * lookup into an outcome, and OpenStore hands the name to one of two openers.
 */
#include "server/store.h"

#include "server/store_schema.h"

namespace zx::scored {

namespace {

const std::map<std::string, std::vector<std::string>>& OurTables() {
  static const std::map<std::string, std::vector<std::string>> tables = {
      {"scores", {"id", "type", "name", "country", "score", "submitted_at"}},
      {"tokens", {"token", "issued_at"}},
      {"zarvex_meta", {"name", "value"}},
  };
  return tables;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

}  // namespace

bool CheckSchema(const SchemaFacts& facts, std::string& error) {
  // A table that is absent passes, so an empty store is accepted, and tables with other names are
  // ignored. Vectors compare in order, so the same columns rearranged count as foreign.
  for (const auto& [name, columns] : OurTables()) {
    auto it = facts.tables.find(name);
    if (it != facts.tables.end() && it->second != columns) {
      error = "its table " + name + " has the columns (" + Join(it->second) + "), not (" + Join(columns) +
              "): not a zarvex-scored store";
      return false;
    }
  }
  if (facts.tables.count("zarvex_meta") && facts.version == 0) {
    error = "its zarvex_meta table records no schema version";
    return false;
  }
  if (facts.version > kSchemaVersion) {
    error = "its schema version " + std::to_string(facts.version) + " is newer than this program's (" +
            std::to_string(kSchemaVersion) + ")";
    return false;
  }
  return true;
}

TokenOutcome ClassifyToken(bool found, int64_t issuedAt, const Batch::Submission& s,
                           int64_t lifetimeSeconds) {
  if (!found) return TokenOutcome::kUnknown;
  // Age is tested before the values, so a late submission with bad values is kExpired. With a
  // lifetime of 600 and issuedAt 1000, now 1600 still passes and 1601 does not.
  if (s.now - issuedAt > lifetimeSeconds) return TokenOutcome::kExpired;
  return s.valuesOk ? TokenOutcome::kStored : TokenOutcome::kTokenUsed;
}

bool IsTokenText(const std::string& token) {
  if (token.size() != 32) return false;
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool IsPostgresUri(const std::string& db) {
  return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ScoreStore> OpenStore(const std::string& db, std::string& error) {
  return IsPostgresUri(db) ? OpenPostgresStore(db, error) : OpenSqliteStore(db, error);
}

}  // namespace zx::scored
