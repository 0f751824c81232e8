/*
 * Parses settings text, writes it back, and saves and loads it on disk, then compares
 * WindowScaling with SDL. ParseUserSettings fills a settings object and a list of issues with line
 * numbers; UserSettingsText turns the object back into text for the round trip. The last test runs
 * both scalings over the same output sizes.
 */
#include "shell/user_settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "platform/window_scaling.h"

namespace zx {
namespace {

TEST(UserSettings, ReadsKnownKeysKeepsUnknownOnesAndDefaultsBadValuesByLine) {
  const char* text =
      "# comment\n"
      "window_width = 1280\n"
      "window_height=abc\n"
      "  window_x = 40 \n"
      "window_y = 30\n"
      "integer_scaling = yes\n"
      "pause_on_focus_loss = maybe\n"
      "pad_dead_zone = 40000\n"
      "future_thing = 7\n"
      "no equals sign\n"
      "screenshot_dir = /tmp/shots here\n";
  UserSettings s;
  std::vector<UserSettingsIssue> issues;
  ParseUserSettings(text, s, issues);
  EXPECT_EQ(s.window.w, 1280);
  // The rejected abc leaves the default height in place.
  EXPECT_EQ(s.window.h, 600);
  EXPECT_TRUE(s.window.placed);
  EXPECT_EQ(s.window.x, 40);
  EXPECT_TRUE(s.integerScaling);
  EXPECT_TRUE(s.pauseOnFocusLoss) << "a bad value keeps the default";
  EXPECT_EQ(s.padDeadZone, 8000);
  EXPECT_EQ(s.screenshotDir, "/tmp/shots here");
  ASSERT_EQ(s.unknown.size(), 1u);
  EXPECT_EQ(s.unknown[0], (std::pair<std::string, std::string>{"future_thing", "7"}));
  std::vector<int> lines;
  for (const auto& i : issues) lines.push_back(i.line);
  EXPECT_EQ(lines, (std::vector<int>{3, 7, 8, 10}));

  // Written and read back, nothing changes, the unknown key included.
  UserSettings again;
  // Dropping the four issues of the first parse makes the empty check speak for the second alone.
  issues.clear();
  ParseUserSettings(UserSettingsText(s), again, issues);
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(again, s);
}

TEST(UserSettings, APlaceNeedsBothCoordinates) {
  UserSettings s;
  std::vector<UserSettingsIssue> issues;
  // A word in place of window_y raises no issue, but window_x alone does not make a place.
  ParseUserSettings("window_x = 10\nwindow_y = centered\n", s, issues);
  EXPECT_FALSE(s.window.placed);
  EXPECT_TRUE(issues.empty());
}

TEST(UserSettings, SavingReplacesTheFileWholeAndReportsAnUnwritableFolder) {
  zxtest::GameDir dir("ini-save");
  const std::string path = UserSettingsPathBeside(dir.File("Config.cfg"));
  EXPECT_EQ(path, dir.File("zarvex.ini"));
  UserSettings s;
  s.padDeadZone = 1234;
  std::string err;
  ASSERT_TRUE(SaveUserSettings(path, s, &err)) << err;
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  UserSettings back;
  ASSERT_TRUE(LoadUserSettings(path, back));
  EXPECT_EQ(back.padDeadZone, 1234);
  // The missing folders are not created, so the save fails and its message must carry the path.
  EXPECT_FALSE(SaveUserSettings(dir.File("no/such/folder/zarvex.ini"), s, &err));
  EXPECT_NE(err.find("no/such/folder/zarvex.ini"), std::string::npos) << err;
}

// Our mapping must agree with SDL's own letterboxing (its viewport and
// scale), which the window's drawing and mouse events go through.
TEST(WindowScalingMap, AgreesWithSdlsLogicalSize) {
  // The hint has to come before the initialisation; the dummy driver needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const struct {
    int w, h;
    bool integer;
  } sizes[] = {{800, 600, false},  {1920, 1080, false}, {1024, 1024, false}, {1920, 1080, true},
               {2000, 1300, true}, {640, 480, false},   {3000, 900, false}};
  for (const auto& z : sizes) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, z.w, z.h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    SDL_RenderSetLogicalSize(r, 800, 600);
    SDL_RenderSetIntegerScale(r, z.integer ? SDL_TRUE : SDL_FALSE);
    SDL_Rect vp;
    SDL_RenderGetViewport(r, &vp);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    WindowScaling ws;
    ws.Resize(z.w, z.h);
    ws.SetInteger(z.integer);
    int x, y, w, h;
    ws.Viewport(x, y, w, h);
    // SDL reports the viewport in logical units, so its scale turns it back into pixels. At
    // 1920x1080 the scale is 1.8 and the left bar 240 pixels, or 133.3 logical units; cut to 133
    // that gives 239.4, within the tolerance of 1.
    EXPECT_NEAR(x, vp.x * sx, 1) << z.w << "x" << z.h;
    EXPECT_NEAR(y, vp.y * sy, 1) << z.w << "x" << z.h;
    EXPECT_NEAR(w, vp.w * sx, 1) << z.w << "x" << z.h;
    // Points on the picture; on the bars only "outside" matters.
    for (int px : {x, x + w / 3, x + w / 2, x + w - 1}) {
      // SDL's own window-to-picture rule for a renderer without a window.
      const float lx = px / sx - vp.x, ly = (z.h / 2) / sy - vp.y;
      int mx, my;
      ws.ToLogical(px, z.h / 2, mx, my);
      EXPECT_NEAR(mx, lx, 1.5) << z.w << "x" << z.h << " at " << px;
      EXPECT_NEAR(my, ly, 1.5) << z.w << "x" << z.h;
    }
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace zx
