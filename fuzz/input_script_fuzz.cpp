// The --input script of the harness: parse, then feed every event to an
// input state the way the game's tick loop does.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shell/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<zx::ScriptEvent> events;
  std::string error;
  if (!zx::ParseInputScript(text, events, error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  zx::InputState in;
  int64_t last = 0;
  for (const zx::ScriptEvent& e : events) {
    FUZZ_CHECK(e.tick >= last);
    // A new tick drops the previous tick's edges, as the tick loop does.
    if (e.tick != last) in.ClearEdges();
    last = e.tick;
    zx::ApplyScriptEvent(e, in);
  }
  return 0;
}
