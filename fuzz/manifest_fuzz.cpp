// manifest.txt of a data archive: every record accepted is in range.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The explicit size keeps zero bytes inside the input instead of ending the text there.
  const std::string text(reinterpret_cast<const char*>(data), size);
  zx::Manifest m;
  std::string error;
  // Refusing is a normal outcome, but it must give a reason; m is not examined then.
  if (!zx::ParseManifest(text, m, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const zx::ManifestImage& im : m.images) {
    FUZZ_CHECK(!im.name.empty() && !im.entry.empty());
    // Both ends are allowed: 1 and 8192 pass, 0 and 8193 fail.
    FUZZ_CHECK(im.patternWidth >= 1 && im.patternWidth <= 8192);
    FUZZ_CHECK(im.patternHeight >= 1 && im.patternHeight <= 8192);
    FUZZ_CHECK(im.patternCount >= 1 && im.patternCount <= 4096);
  }
  // With no fonts listed, nothing is checked here.
  for (const zx::ManifestFont& f : m.fonts) {
    FUZZ_CHECK(!f.name.empty() && !f.entry.empty());
    FUZZ_CHECK(f.size >= 1 && f.size <= 512);
  }
  return 0;
}
