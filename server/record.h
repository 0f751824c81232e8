// The score submission record: the text behind a submission's inf value,
// "type=d|name=...|score=...|key=K|p=<token>|add=<country>|z=", padded at its
// end with "0" to a multiple of five bytes and then written with EncodeText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zx::scored {

// The fields as they stand in the record; name and country are
// Windows-1251 bytes and may hold "|".
struct SubmissionRecord {
  std::string type, name, score, key, token, country;
};

// Checked values of a record, ready to store.
struct CheckedScore {
  int type = 0;
  int64_t score = 0;
};

// No game of fifteen stages comes near this; larger values are forged.
constexpr int64_t kMaxScore = 100000000;
// The game's edits allow 16 (name) and 32 (country) characters; a hand-
// edited settings file may give a little more.
constexpr size_t kMaxNameBytes = 32;
constexpr size_t kMaxCountryBytes = 64;

// The submission handler's first step: inf back to the record text with
// the "0" padding after the closing "z=" removed. False and a reason when
// inf is not a whole encoded record.
bool DecodeRecordText(const std::string& inf, std::string& text, std::string& error);

// Splits the record text by field name in the fixed order. Each value runs
// to the "|" that starts the next field name, and the country to the
// closing "|z=", so a "|" typed into a name or a country stays in it.
bool SplitRecord(const std::string& text, SubmissionRecord& record, std::string& error);

// The checks of everything but the key and the token: difficulty 0..2, a
// decimal score within 0..kMaxScore, name and country lengths.
bool CheckRecordValues(const SubmissionRecord& record, CheckedScore& out, std::string& error);

}  // namespace zx::scored
