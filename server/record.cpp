/*
 * Takes a submission apart in three steps, called in this order: letters to record text, text to
 * named fields, fields to checked values. Each step returns false with a short reason at the first
 * rule broken, and the service uses that reason as its reply. The steps share no state, so several
 * threads may run them at once.
 */
#include "server/record.h"

#include <cstring>

#include "core/text_code.h"

namespace zx::scored {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  // The length test comes first: with a shorter s the subtraction would wrap round to a huge
  // offset and compare would throw.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool DecodeRecordText(const std::string& inf, std::string& text, std::string& error) {
  if (inf.empty()) {
    error = "empty record";
    return false;
  }
  // DecodeText skips foreign characters, which would shift every later bit.
  for (char c : inf) {
    if (std::memchr(kCodeAlphabet, c, 32) == nullptr) {
      error = "record is not text-coded";
      return false;
    }
  }
  // Five record bytes are eight letters; anything else is a cut-off record.
  if (inf.size() % 8 != 0) {
    error = "truncated record";
    return false;
  }
  std::string decoded = DecodeText(inf);
  // A text of 52 bytes is padded to 55 and arrives as 88 letters; here end stops at 52 and padding
  // is 3.
  size_t end = decoded.size();
  while (end > 0 && decoded[end - 1] == '0') --end;
  const size_t padding = decoded.size() - end;
  // Zeros only count as padding after the closing "z=", and there are
  // never five of them (that would be a whole group of nothing).
  if (padding >= 5 || !EndsWith(decoded.substr(0, end), "z=")) {
    error = "record does not end with z=";
    return false;
  }
  decoded.resize(end);
  text = std::move(decoded);
  return true;
}

bool SplitRecord(const std::string& text, SubmissionRecord& record, std::string& error) {
  static const char* const kNames[] = {"type=", "name=", "score=", "key=", "p=", "add="};
  std::string* const values[] = {&record.type, &record.name,  &record.score,
                                 &record.key,  &record.token, &record.country};
  constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
  const std::string last = "|z=";
  if (!EndsWith(text, last)) {
    error = "record does not end with z=";
    return false;
  }
  if (text.compare(0, 5, kNames[0]) != 0) {
    error = "record does not start with type=";
    return false;
  }
  const size_t close = text.size() - last.size();
  size_t pos = std::strlen(kNames[0]);
  // The first match of the next name ends a value. In "type=1|name=a|b|score=5" the type starts at
  // 5, "|name=" is found at 6, and pos moves to 12, where "a|b" begins.
  for (size_t i = 0; i < kCount; ++i) {
    size_t next;
    if (i + 1 < kCount) {
      next = text.find(std::string("|") + kNames[i + 1], pos);
      if (next == std::string::npos || next > close) {
        error = std::string("missing field ") + kNames[i + 1];
        return false;
      }
    } else {
      next = close;  // the country runs to the closing field
    }
    *values[i] = text.substr(pos, next - pos);
    if (i + 1 < kCount) pos = next + 1 + std::strlen(kNames[i + 1]);
  }
  return true;
}

bool CheckRecordValues(const SubmissionRecord& record, CheckedScore& out, std::string& error) {
  if (record.type.size() != 1 || record.type[0] < '0' || record.type[0] > '2') {
    error = "bad type";
    return false;
  }
  const std::string& s = record.score;
  if (s.empty()) {
    error = "score is empty";
    return false;
  }
  int64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') {
      error = "score is not a number";
      return false;
    }
    value = value * 10 + (c - '0');
    // Testing after each digit means value can reach 1000000009 at most, so no number of digits
    // overflows it. Leading zeros pass: "007" is 7.
    if (value > kMaxScore) {
      error = "score out of range";
      return false;
    }
  }
  if (record.name.empty()) {
    error = "name is empty";
    return false;
  }
  if (record.name.size() > kMaxNameBytes) {
    error = "name too long";
    return false;
  }
  if (record.country.size() > kMaxCountryBytes) {
    error = "country too long";
    return false;
  }
  // Written only after all checks have passed, so on failure the caller's defaults stay.
  out.type = record.type[0] - '0';
  out.score = value;
  return true;
}

}  // namespace zx::scored
