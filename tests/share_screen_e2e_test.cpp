// Quitting through the real binary: main menu, Esc, yes on the quit prompt,
// then the page from wdata/config.ini with its countdown. Esc and the close
// box are refused while it runs and close the game after it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "controls/gui_classes.h"
#include "core/session.h"
#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"

namespace {

namespace fs = std::filesystem;
using zxtest::GameDir;
using zxtest::RunGame;
using zxtest::StatusField;

// The quit prompt is open from tick 500 and has slid in by 602; yes at 630
// starts its slide-out, after which the page shows (about tick 732) and
// counts 3 seconds (300 ticks) down.
constexpr long kEsc = 500, kYes = 630;
constexpr long kDuring = kYes + 200;  // well inside the countdown
constexpr long kAfter = kYes + 500;   // well after it

struct Point {
  int x = 0, y = 0;
};

void PrepareFolder(const GameDir& dir, Point& yes) {
  zx::Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), s, false, true));
  fs::copy_file(fs::path(ZARVEX_GAME_DIR) / "website.url", dir.File("website.url"));
  zx::GuiRoot gui;
  std::string err;
  ASSERT_TRUE(zx::LoadGuiLayout(gui, dir.File("Data/gfx.fgg"), err, zx::GameGuiClasses(nullptr))) << err;
  zx::TGuiControl* c = gui.FindControl("b_exit_yes");
  ASSERT_NE(c, nullptr);
  yes = {c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
Surface LoadRgb(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  return Surface(c, SDL_FreeSurface);
}
uint32_t Pixel(const SDL_Surface* s, int x, int y) {
  const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
  return row[x] | 0xFF000000u;
}
struct Box {
  int x, y, w, h;
  bool Holds(int px, int py, int margin = 0) const {
    return px >= x - margin && px < x + w + margin && py >= y - margin && py < y + h + margin;
  }
};
// The two buttons of the generated page (docs/share-page.md).
constexpr Box kSiteBox = {140, 438, 270, 62}, kExitBox = {440, 438, 220, 62};

TEST(ShareScreenEndToEnd, EscWaitsForTheCountdownThenCloses) {
  GameDir dir("share-esc");
  Point yes;
  PrepareFolder(dir, yes);
  std::ostringstream script;
  script << kEsc << " keyup 27\n"
         << kYes << " click " << yes.x << " " << yes.y << "\n"
         << kDuring << " keyup 27\n"
         << kAfter << " keyup 27\n";
  dir.Write("quit.txt", script.str());
  const std::string during = dir.File("during.png"), after = dir.File("after.png");
  auto r = RunGame(dir, "--seed 1 --ticks 3000 --status - --input " + dir.File("quit.txt") +
                            " --screenshot " + std::to_string(kDuring - 1) + ":" + during + " --screenshot " +
                            std::to_string(kAfter - 1) + ":" + after);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 31) << r.output;
  const long ticks = StatusField(r.output, "ticks");
  EXPECT_GT(ticks, kAfter) << "not closed by the first Esc: " << r.output;
  EXPECT_LE(ticks, kAfter + 1) << "closed by the second Esc, not by --ticks: " << r.output;
  if (const char* keep = std::getenv("ZX_KEEP_SHOTS")) {
    fs::copy_file(during, fs::path(keep) / "share-during.png", fs::copy_options::overwrite_existing);
    fs::copy_file(after, fs::path(keep) / "share-after.png", fs::copy_options::overwrite_existing);
  }

  // The page picture is what shows, away from the buttons and the pointer.
  Surface page = LoadRgb(dir.File("wdata/thanks.png"));
  Surface shot1 = LoadRgb(during), shot2 = LoadRgb(after);
  ASSERT_TRUE(page && shot1 && shot2) << IMG_GetError();
  ASSERT_EQ(shot1->w, 800);
  ASSERT_EQ(shot1->h, 600);
  int compared = 0, differing = 0;
  for (int y = 0; y < 600; y += 5)
    for (int x = 0; x < 800; x += 5) {
      if (kSiteBox.Holds(x, y) || kExitBox.Holds(x, y) || Box{yes.x, yes.y, 1, 1}.Holds(x, y, 64)) continue;
      ++compared;
      if (Pixel(shot1.get(), x, y) != Pixel(page.get(), x, y)) ++differing;
    }
  EXPECT_GT(compared, 10000);
  EXPECT_EQ(differing, 0) << "the page picture covers the window";

  // The exit button changes from its waiting picture (with the figure) to its usable one.
  differing = 0;
  for (int y = kExitBox.y; y < kExitBox.y + kExitBox.h; ++y)
    for (int x = kExitBox.x; x < kExitBox.x + kExitBox.w; ++x)
      if (Pixel(shot1.get(), x, y) != Pixel(shot2.get(), x, y)) ++differing;
  EXPECT_GT(differing, kExitBox.w * kExitBox.h / 10);
}

TEST(ShareScreenEndToEnd, TheCloseBoxWaitsForTheCountdownToo) {
  GameDir dir("share-close");
  Point yes;
  PrepareFolder(dir, yes);
  std::ostringstream script;
  script << kEsc << " keyup 27\n"
         << kYes << " click " << yes.x << " " << yes.y << "\n"
         << kDuring << " close\n"
         << kAfter << " close\n";
  dir.Write("quit.txt", script.str());
  auto r = RunGame(dir, "--seed 1 --ticks 3000 --status - --input " + dir.File("quit.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 31) << r.output;
  const long ticks = StatusField(r.output, "ticks");
  // A close is handled before the tick runs, so the loop ends at that tick.
  EXPECT_GE(ticks, kAfter) << "not closed during the countdown: " << r.output;
  EXPECT_LE(ticks, kAfter + 1) << "closed by the close box, not by --ticks: " << r.output;
}

}  // namespace
