// Config.cfg: the reader, what start-up does with a loaded session, and the
// promise that a loaded file saves and loads back to the same lines.
#include <cstdint>
#include <string>

#include "controls/gui_edit.h"
#include "fuzz/fuzz_check.h"
#include "persistence/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zx::Session s;
  s.SetDefaults();
  const zx::Session before = s;
  zx::ConfigLoadResult r = zx::ParseConfig(text, s);
  if (r.status != zx::ConfigLoadResult::kLoaded) {
    FUZZ_CHECK(r.status == zx::ConfigLoadResult::kDamaged);
    FUZZ_CHECK(!r.message.empty());
    // A damaged file changes nothing.
    FUZZ_CHECK(zx::ConfigValueLines(s) == zx::ConfigValueLines(const_cast<zx::Session&>(before)));
    return 0;
  }
  // As start-up does right after the load.
  s.RemoveControlKeysFromAllowed();
  s.PlayerName = s.PlayerNames[static_cast<size_t>(s.CurrentPlayer)];
  // The controls screen shows the first three keys, and re-assigning one
  // frees the old key and takes the new one.
  for (int i = 0; i < 3; ++i) {
    const int k = s.ControlKeys[static_cast<size_t>(i)];
    (void)zx::KeyName(k);
    zx::ReleaseKey(s, k);
    zx::ReserveKey(s, k);
  }

  const std::vector<std::string> lines = zx::ConfigValueLines(s);
  std::string saved;
  for (const std::string& l : lines) saved += zx::EncodeText(l) + "\r\n";
  zx::Session t;
  t.SetDefaults();
  FUZZ_CHECK(zx::ParseConfig(saved, t).status == zx::ConfigLoadResult::kLoaded);
  FUZZ_CHECK(zx::ConfigValueLines(t) == lines);
  return 0;
}
