// A whole game through the real binary: the menus by scripted clicks, play
// by the built-in player with one life until it is lost, then the closing
// screens by keys, ending on the high-score table with the new row saved.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "controls/gui_classes.h"
#include "core/session.h"
#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"
#include "screens/framework.h"

namespace {

using zxtest::GameDir;
using zxtest::RunGame;
using zxtest::StatusField;

constexpr const char* kPlayer = "Tester";
constexpr const char* kCountry = "Ruritania";

struct Point {
  int x = -1, y = -1;
};
// The middle of a button once its panel has dropped in from y -500: the
// slide moves whole pixels, 100 times, so it may stop short of the
// layout's place or pass it.
Point ButtonCentre(zx::GuiRoot& gui, const std::string& panelName, const std::string& name) {
  zx::TGuiControl* panel = gui.FindControl(panelName);
  zx::TGuiControl* c = gui.FindControl(name);
  if (!panel || !c) return {};
  const float step = zx::RoundEven(static_cast<float>(panel->Top() + 500) / 100.0f);
  const int shift = static_cast<int>(-500 + 100 * step) - panel->Top();
  return {c->Left() + c->Width() / 2, c->Top() + shift + c->Height() / 2};
}

// Stage 1 made deadly: enemy planes and rocket soldiers every 300 ticks on
// easy (the file's interval plus 1000), so one life lasts a few thousand
// ticks even in the built-in player's hands.
void ArmStageOne(const GameDir& dir) {
  std::istringstream in(dir.Read("Data/setting.txt"));
  std::ostringstream out;
  std::string line;
  // Three header lines and the stage's caption, then plane (3) and rocket soldier (4).
  for (int i = 0; std::getline(in, line); ++i) {
    if (i == 4 + 3 || i == 4 + 4) line = "-700" + line.substr(line.find_first_not_of("-0123456789"));
    out << line << "\n";
  }
  dir.Write("Data/setting.txt", out.str());
}

// Key presses are a down and, one tick later, the release the screens read.
void Key(std::ostringstream& s, long tick, int vk) {
  s << tick << " keydown " << vk << "\n" << tick + 1 << " keyup " << vk << "\n";
}

TEST(StageFlowEndToEnd, AGameLostWithItsLastLifeEndsInTheHighScoreTable) {
  GameDir dir("stageflow");
  zx::Session profile;
  profile.SetDefaults();
  profile.PlayerCount = 1;
  profile.PlayerNames[0] = kPlayer;
  ASSERT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), profile, false, true));
  ArmStageOne(dir);

  zx::GuiRoot gui;
  std::string err;
  ASSERT_TRUE(zx::LoadGuiLayout(gui, dir.File("Data/gfx.fgg"), err, zx::GameGuiClasses(nullptr))) << err;
  zx::TGuiControl* start = gui.FindControl("b_mainmenu_startgame");  // the menu does not slide
  const Point easy = ButtonCentre(gui, "scr_choosedif", "b_choosedif_easy");
  ASSERT_TRUE(start);
  ASSERT_GE(easy.x, 0);

  // The logo gives way to the menu at tick 495; each panel slides for 101
  // ticks. The closing keys come well after the game is lost (about tick
  // 4300 with this seed): the score screen simply waits for them.
  constexpr long kClosing = 6000;
  std::ostringstream script;
  script << "520 click " << start->Left() + start->Width() / 2 << " " << start->Top() + start->Height() / 2
         << "\n";
  script << "640 click " << easy.x << " " << easy.y << "\n";
  Key(script, 800, 13);       // skips the briefing
  Key(script, kClosing, 13);  // your score: next
  script << kClosing + 250 << " text " << kCountry << "\n";
  Key(script, kClosing + 260, 13);  // your country: next
  Key(script, kClosing + 500, 27);  // send score: no
  dir.Write("script.txt", script.str());

  const long ticks = kClosing + 800;
  auto r = RunGame(dir, "--seed 1 --autoplay --lives 1 --input '" + dir.File("script.txt") + "' --ticks " +
                            std::to_string(ticks) + " --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 8) << r.output;
  EXPECT_EQ(StatusField(r.output, "games_over"), 1) << r.output;
  const long score = StatusField(r.output, "score");
  EXPECT_GE(score, 100) << "enough to enter the default table";

  zx::Session saved;
  saved.SetDefaults();
  zx::ResetHighScores(saved);
  ASSERT_EQ(zx::LoadConfig(dir.File("Config.cfg"), saved).status, zx::ConfigLoadResult::kLoaded);
  EXPECT_EQ(saved.Country, kCountry);
  int rows = 0;
  for (const zx::HighScoreRow& row : saved.HighScoreTable[0]) {
    if (row.Name != kPlayer) continue;
    ++rows;
    EXPECT_EQ(row.Score, std::to_string(score));
  }
  EXPECT_EQ(rows, 1);
}

}  // namespace
