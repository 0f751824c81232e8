// The layout loader on damaged copies of the generated Data/gfx.fgg: cut
// short anywhere or with bytes changed, it reports an error or builds a
// tree, and never crashes or hangs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "controls/gui_classes.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"

namespace zx {
namespace {

std::vector<uint8_t> GeneratedLayout() {
  std::ifstream in(std::string(ZARVEX_GAME_DIR) + "/Data/gfx.fgg", std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GeneratedLayoutDamage, EveryCutIsAnErrorWithAMessage) {
  const std::vector<uint8_t> good = GeneratedLayout();
  ASSERT_GT(good.size(), 1000u);
  GuiRoot whole;
  std::string err;
  ASSERT_TRUE(LoadGuiLayoutBytes(whole, good, err, GameGuiClasses(nullptr))) << err;
  // Cut at a spread of points, including the first bytes and the last one.
  for (size_t cut = 0; cut < good.size(); cut += 1 + cut / 7) {
    std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    GuiRoot root;
    std::string e;
    EXPECT_FALSE(LoadGuiLayoutBytes(root, part, e, GameGuiClasses(nullptr))) << "cut at " << cut;
    EXPECT_FALSE(e.empty()) << "cut at " << cut;
  }
  std::vector<uint8_t> last(good.begin(), good.end() - 1);
  GuiRoot root;
  EXPECT_FALSE(LoadGuiLayoutBytes(root, last, err, GameGuiClasses(nullptr)));
}

TEST(GeneratedLayoutDamage, ChangedBytesNeverCrash) {
  const std::vector<uint8_t> good = GeneratedLayout();
  ASSERT_FALSE(good.empty());
  uint32_t seed = 12345;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bad = good;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      size_t at = (seed >> 8) % bad.size();
      seed = seed * 1103515245u + 12345u;
      bad[at] = static_cast<uint8_t>(seed >> 16);
    }
    GuiRoot root;
    std::string e;
    if (!LoadGuiLayoutBytes(root, bad, e, GameGuiClasses(nullptr))) {
      EXPECT_FALSE(e.empty());
    }
  }
}

}  // namespace
}  // namespace zx
