// wdata/config.ini: the share page reader, then a valid page is hovered,
// drawn through the countdown and clicked, as the quit screen does.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "persistence/share_screen.h"
#include "platform/canvas.h"
#include "platform/opener.h"

namespace {

// Opens nothing: the fuzzer's file names must not reach the desktop.
class CountingOpener final : public zx::IOpener {
 public:
  bool Open(const std::string&) override {
    ++opened;
    return true;
  }
  int opened = 0;
};

// Every named file is there except names ending in '?', so both paths of
// the reader's check are reachable.
bool Exists(const std::string& name) { return !name.empty() && name.back() != '?'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  zx::TShareScreen page = zx::ParseShareScreen(in, Exists);
  if (!page.Valid) {
    FUZZ_CHECK(!page.Problem.empty());
    FUZZ_CHECK(page.Buttons.empty());
    return 0;
  }
  FUZZ_CHECK(page.Countdown >= 0);
  zx::RecordingCanvas canvas;
  CountingOpener opener;
  int closes = 0;
  const int points[][2] = {{0, 0}, {400, 300}, {-1, -1}, {799, 599}, {INT32_MAX, INT32_MIN}};
  for (int round = 0; round < 3; ++round) {
    for (const auto& p : points) page.DrawShareScreen(canvas, p[0], p[1]);
    for (const zx::TButton& b : page.Buttons) {
      const int x = static_cast<int>((int64_t{b.X} + b.Width / 2));
      const int y = static_cast<int>((int64_t{b.Y} + b.Height / 2));
      page.DrawShareScreen(canvas, x, y);
      page.ClickShareScreen(x, y, opener, [&] { ++closes; });
    }
    canvas.Clear();
    // Runs the countdown out in a few steps, however long it is.
    for (int t = 0; t < 12 && page.Countdown > 0; ++t) page.Timer1Timer();
    if (round == 1) page.Countdown = 0;
  }
  return 0;
}
