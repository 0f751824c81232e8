// Screenshots of a real window (SDL's dummy video driver stands in for a
// desktop): after the switch to full screen the output is larger than the
// picture, and the shot is still the 800x600 picture, like the windowed one.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/session.h"
#include "game_fixture.h"
#include "persistence/config.h"

namespace {

using zxtest::GameDir;

// Runs the game with a window on the dummy driver; its exit status.
int RunWindowed(const GameDir& dir, const std::string& args) {
  const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + std::string(ZARVEX_BIN) +
                          "' --uncapped --workdir '" + dir.Path() + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(ScreenshotWindow, FullScreenStillGivesThe800x600Picture) {
  std::string shots[2];
  for (int full = 0; full < 2; ++full) {
    GameDir dir(full ? "shotfull" : "shotwin");
    zx::Session s;
    s.SetDefaults();
    s.PlayerCount = 1;
    s.PlayerNames[0] = "Shot";
    s.Fullscreen = full == 1;  // start-up switches to full screen then
    ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), s, full == 1, true));
    const std::string shot = dir.File("shot.png");
    ASSERT_EQ(RunWindowed(dir, "--seed 1 --start-stage 1 --ticks 5 --screenshot 3:'" + shot + "'"), 0)
        << (full ? "full screen" : "windowed");
    shots[full] = dir.Read("shot.png");
  }
  SDL_Surface* pics[2] = {};
  for (int i = 0; i < 2; ++i) {
    SDL_RWops* rw = SDL_RWFromConstMem(shots[i].data(), static_cast<int>(shots[i].size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    ASSERT_TRUE(raw) << i;
    pics[i] = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(pics[i]);
    EXPECT_EQ(pics[i]->w, 800);
    EXPECT_EQ(pics[i]->h, 600);
  }
  // Scaled up for the screen and back down, the picture stays the same
  // picture: a small mean difference, where a shifted or cut one differs a lot.
  double sum = 0;
  for (int y = 0; y < 600; ++y) {
    const auto* a = reinterpret_cast<const uint8_t*>(pics[0]->pixels) + y * pics[0]->pitch;
    const auto* b = reinterpret_cast<const uint8_t*>(pics[1]->pixels) + y * pics[1]->pitch;
    for (int x = 0; x < 800 * 4; ++x) sum += std::abs(a[x] - b[x]);
  }
  const double mean = sum / (800.0 * 600 * 4);
  EXPECT_LT(mean, 12.0);
  for (SDL_Surface* p : pics) SDL_FreeSurface(p);
}

}  // namespace
