// The score server's record decoding: the bytes as a submission's inf
// value, and as the record text behind it.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "server/record.h"

namespace {

void Split(const std::string& text) {
  zx::scored::SubmissionRecord record;
  std::string error;
  if (!zx::scored::SplitRecord(text, record, error)) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  // The fields are cut out of the text, so together they are never longer.
  FUZZ_CHECK(record.type.size() + record.name.size() + record.score.size() + record.key.size() +
                 record.token.size() + record.country.size() <=
             text.size());
  zx::scored::CheckedScore checked;
  if (zx::scored::CheckRecordValues(record, checked, error)) {
    FUZZ_CHECK(checked.type >= 0 && checked.type <= 2);
    FUZZ_CHECK(checked.score >= 0 && checked.score <= zx::scored::kMaxScore);
    FUZZ_CHECK(!record.name.empty() && record.name.size() <= zx::scored::kMaxNameBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text, error;
  if (zx::scored::DecodeRecordText(bytes, text, error)) {
    FUZZ_CHECK(text.size() >= 3 && text.compare(text.size() - 2, 2, "z=") == 0);
    Split(text);
  } else {
    FUZZ_CHECK(!error.empty());
  }
  Split(bytes);
  return 0;
}
