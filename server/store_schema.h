// What both stores share about their schema and their tokens.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/store.h"

namespace zx::scored {

// The tables a store already holds, with their columns in order, and the
// schema version it records (0: none recorded).
struct SchemaFacts {
  std::map<std::string, std::vector<std::string>> tables;
  int version = 0;
};

// Before creating or migrating: false and a reason when a table of ours has
// other columns (a foreign schema) or the version is newer than this program.
bool CheckSchema(const SchemaFacts& facts, std::string& error);

// The outcome of a submission whose token was (or was not) found and taken.
TokenOutcome ClassifyToken(bool found, int64_t issuedAt, const Batch::Submission& s, int64_t lifetimeSeconds);

// True for the 32 lowercase hex digits the version request hands out; no
// other text ever reaches a store as a token.
bool IsTokenText(const std::string& token);

}  // namespace zx::scored
