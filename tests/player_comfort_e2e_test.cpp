// The player-comfort extras end to end: scripted input through the real
// binary (or the whole game in-process where a test must look inside).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "actors/hero.h"
#include "controls/gui_classes.h"
#include "game_fixture.h"
#include "gameplay/battlefield.h"
#include "gameplay/play_module.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"
#include "shell/game.h"
#include "shell/player_comfort.h"
#include "shell/states.h"

namespace zx {
namespace {

using zxtest::GameDir;
using zxtest::RunGame;
using zxtest::StatusField;

// With one saved player the logo leads to the main menu, and without a profile it leads to the
// name box. Tests that need the menu call this before their first run.
void WriteProfile(const GameDir& dir) {
  Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  ASSERT_TRUE(SaveConfig(dir.File("Config.cfg"), s, false, true));
}

// Overwrites in.txt, so one directory can serve several runs in turn. What a run saves there, such
// as Config.cfg, is still in place for the next. The caller's args go last and must set the number
// of ticks.
zxtest::RunResult Script(const GameDir& dir, const std::string& script, const std::string& args) {
  dir.Write("in.txt", script);
  return RunGame(dir, "--seed 1 --status - --input '" + dir.File("in.txt") + "' " + args);
}

// Compares the status text literally, including the space after the colon, so a change in how the
// status is printed would make this report false.
bool StatusFullscreen(const std::string& out) {
  return out.find("\"fullscreen\": true") != std::string::npos;
}

// A control's middle in picture coordinates.
void Middle(const GameDir& dir, const std::string& name, int& x, int& y) {
  // Reads the same layout file as the game, so click targets follow the layout when a button is
  // moved. The result comes back through references because ASSERT needs a function that returns
  // void.
  GuiRoot gui;
  std::string err;
  ASSERT_TRUE(LoadGuiLayout(gui, dir.File("Data/gfx.fgg"), err, GameGuiClasses(nullptr))) << err;
  TGuiControl* c = gui.FindControl(name);
  ASSERT_NE(c, nullptr) << name;
  x = c->Left() + c->Width() / 2;
  y = c->Top() + c->Height() / 2;
}

// The whole game in this process, driven by a harness script; `each` sees it after every tick.
void RunInProcess(const GameDir& dir, const std::string& script, int startStage, int ticks,
                  const std::function<void(Game&, int)>& each) {
  dir.Write("in.txt", script);
  zx::HarnessOptions opt;
  opt.seed = 3;
  opt.startStage = startStage;
  opt.inputPath = dir.File("in.txt");
  zxtest::InProcessGame run(dir, opt);
  EXPECT_TRUE(run.Created());
  // Step runs first, so each sees the game as tick t left it, counting from 0. The loop ends early
  // if the game stops, and the callback is not called for that last tick.
  for (int t = 0; t < ticks && run.Game().Step(); ++t) each(run.Game(), t);
}

TEST(LogoSkip, EveryConfirmingInputEndsTheLogoAsItsLastTickWould) {
  // A script line holds the tick, the event and its values. The keys are virtual key codes: 13 is
  // Enter, 27 Escape and 32 the space bar.
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"enter", "20 keydown 13\n21 keyup 13\n"},           {"escape", "20 keydown 27\n21 keyup 27\n"},
      {"space", "20 keydown 32\n21 keyup 32\n"},           {"click", "21 click 400 300\n"},
      {"pad", "20 padbutton a down\n21 padbutton a up\n"},
  };
  for (const auto& c : cases) {
    // Both ways out of the logo are tried, since a skip must choose the next state by the same
    // rule as the logo's own end: the menu when a player exists, the name box when none does.
    for (bool profile : {true, false}) {
      GameDir dir(std::string("logo-") + c.name);
      if (profile) WriteProfile(dir);
      auto r = Script(dir, c.script, "--ticks 200");
      // Well before tick 495; the skip key does not also confirm the empty name box.
      EXPECT_EQ(StatusField(r.output, "state"), profile ? gsMainMenu : gsEnterName) << c.name << r.output;
    }
  }
  GameDir dir("logo-untouched");
  // These two runs put the logo's own end between them: 494 ticks still show it, and 496 are
  // already past it. That is what makes the 200-tick runs above proof of a skip.
  auto r = Script(dir, "", "--ticks 494");
  EXPECT_EQ(StatusField(r.output, "state"), gsLogo) << "nothing pressed: the logo holds";
  r = Script(dir, "", "--ticks 496");
  EXPECT_EQ(StatusField(r.output, "state"), gsEnterName) << r.output;
}

TEST(FullscreenKeys, F11AndAltEnterSwitchInEveryStateAndAreSaved) {
  // Key code 122 is F11, 18 is Alt and 13 is Enter. The second F11 press switches back, so that
  // case ends windowed. In the Alt case the Enter at tick 10 merely skips the logo to reach the
  // name box.
  const struct {
    const char* name;
    const char* script;
    const char* args;
    bool fullscreen;
    int state;
  } cases[] = {
      {"f11-logo", "10 keydown 122\n11 keyup 122\n", "--ticks 60", true, gsLogo},
      {"f11-twice", "10 keydown 122\n11 keyup 122\n30 keydown 122\n31 keyup 122\n", "--ticks 60", false,
       gsLogo},
      // Enter with Alt held never reaches the name box as a confirmation.
      {"alt-enter-name",
       "10 keydown 13\n11 keyup 13\n100 keydown 18\n101 keydown 13\n102 keyup 13\n103 keyup 18\n",
       "--ticks 200", true, gsEnterName},
      {"f11-play", "30 keydown 122\n31 keyup 122\n", "--start-stage 1 --ticks 100", true, gsPlaying},
  };
  for (const auto& c : cases) {
    GameDir dir(c.name);
    auto r = Script(dir, c.script, c.args);
    EXPECT_EQ(StatusFullscreen(r.output), c.fullscreen) << c.name << r.output;
    EXPECT_EQ(StatusField(r.output, "state"), c.state) << c.name << r.output;
    Session s;
    s.SetDefaults();
    // Read back from the file and not from the status, so the switch has to be saved even in runs
    // that never leave the logo or the name box.
    ASSERT_EQ(LoadConfig(dir.File("Config.cfg"), s).status, ConfigLoadResult::kLoaded) << c.name;
    EXPECT_EQ(s.Fullscreen, c.fullscreen) << c.name << ": saved as the graphics screen saves it";
  }
}

TEST(FocusPause, LosingTheKeyboardPausesPlayOnlyAndCanBeSwitchedOff) {
  GameDir play("focus-play");
  // The focus comes back at tick 60, yet the game is still paused at 100: regaining the keyboard
  // does not resume play by itself.
  auto r = Script(play, "50 focus lost\n60 focus gained\n", "--start-stage 1 --ticks 100");
  EXPECT_EQ(StatusField(r.output, "state"), gsPaused) << r.output;

  GameDir menu("focus-menu");
  WriteProfile(menu);
  // The Enter release at tick 5 skips the logo, so the menu is already showing when the focus is
  // lost at tick 50.
  r = Script(menu, "5 keyup 13\n50 focus lost\n", "--ticks 100");
  EXPECT_EQ(StatusField(r.output, "state"), gsMainMenu) << r.output;

  GameDir off("focus-off");
  off.Write("zarvex.ini", "pause_on_focus_loss = false\n");
  r = Script(off, "50 focus lost\n", "--start-stage 1 --ticks 100");
  EXPECT_EQ(StatusField(r.output, "state"), gsPlaying) << r.output;
}

TEST(UserSettingsFile, BadLinesAreReportedByLineAndAnUntouchedFileIsNotRewritten) {
  GameDir dir("ini-bad");
  const std::string text = "# mine\npad_dead_zone = lots\nfuture_key = 1\npause_on_focus_loss = false\n";
  dir.Write("zarvex.ini", text);
  auto r = Script(dir, "50 focus lost\n", "--start-stage 1 --ticks 100");
  EXPECT_NE(r.output.find("zarvex.ini:2: bad value 'lots' for pad_dead_zone"), std::string::npos) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), gsPlaying) << "the good line after the bad one still counts";
  EXPECT_EQ(dir.Read("zarvex.ini"), text);
  GameDir fresh("ini-none");
  Script(fresh, "", "--ticks 20");
  EXPECT_FALSE(std::filesystem::exists(fresh.File("zarvex.ini")))
      << "a player who changes nothing gets no new file";
  EXPECT_TRUE(std::filesystem::exists(fresh.File("Config.cfg")));
}

TEST(Gamepad, PulledDuringPlayPausesAndStartResumes) {
  GameDir dir("pad-pulled");
  auto r = Script(dir, "1 pad added\n40 padbutton a down\n50 pad removed\n", "--start-stage 1 --ticks 100");
  EXPECT_EQ(StatusField(r.output, "state"), gsPaused) << r.output;
  // The same script is run twice and cut off at different ticks. At 50 just the first Start press
  // has happened and the game is paused; by 100 the press at tick 60 has resumed it.
  r = Script(dir,
             "1 pad added\n30 padbutton start down\n31 padbutton start up\n60 padbutton start down\n"
             "61 padbutton start up\n",
             "--start-stage 1 --ticks 50");
  EXPECT_EQ(StatusField(r.output, "state"), gsPaused) << r.output;
  r = Script(dir,
             "1 pad added\n30 padbutton start down\n31 padbutton start up\n60 padbutton start down\n"
             "61 padbutton start up\n",
             "--start-stage 1 --ticks 100");
  EXPECT_EQ(StatusField(r.output, "state"), gsPlaying) << r.output;
}

TEST(Gamepad, StickAndDpadMoveTheHeroAndTheTriggerFires) {
  // Returns the walker's last known X after up to 400 ticks, and the largest number of bullets
  // seen at once. Taking the maximum matters, because bullets may be gone again by the last tick.
  // shots is reset on each call, so it always belongs to the latest run.
  auto heroX = [](const std::string& name, const std::string& script, int& shots) {
    GameDir dir(name);
    float x = 0;
    shots = 0;
    RunInProcess(dir, script, 1, 400, [&](Game& g, int) {
      if (!g.Play()) return;
      if (TKobrik* h = g.Play()->GProc().Field.HeroWalker.Get()) x = h->X;
      shots = std::max(shots, static_cast<int>(g.Engine().Tagged(tags::kBullet).size()));
    });
    return x;
  };
  int shots = 0;
  // The baseline for the runs below. It also shows that no bullets appear without input, so those
  // counted in the trigger run come from the trigger.
  const float still = heroX("pad-still", "", shots);
  EXPECT_EQ(shots, 0);
  const float keyRight = heroX("key-right", "20 keydown 39\n", shots);
  const float right = heroX("pad-right", "1 pad added\n20 padaxis leftx 30000\n", shots);
  const float left = heroX("pad-left", "1 pad added\n20 padbutton dpleft down\n", shots);
  // 5000 out of a full throw of 32767 is about 15 percent, while the 30000 used above is about 92
  // percent.
  const float dead = heroX("pad-dead", "1 pad added\n20 padaxis leftx 5000\n", shots);
  heroX("pad-fire", "1 pad added\n20 padaxis righttrigger 32000\n", shots);
  EXPECT_GT(keyRight, still + 20);
  EXPECT_FLOAT_EQ(right, keyRight) << "the stick walks like the move key";
  EXPECT_LT(left, still - 20);
  EXPECT_FLOAT_EQ(dead, still) << "inside the dead zone the stick does nothing";
  EXPECT_GT(shots, 0) << "the right trigger fires";
}

TEST(MenuFocus, PadAndArrowKeysMoveAVisibleFocusAndPressTheButton) {
  GameDir dir("pad-menu");
  WriteProfile(dir);
  // The order the focus walks, read from the layout as the main menu shows it.
  std::vector<std::string> order;
  // The order is read on the last of the 300 ticks, when the menu is up. The run below sends its
  // first pad press at tick 300, so both see the menu equally far along.
  RunInProcess(dir, "5 keyup 13\n", 0, 300, [&](Game& g, int t) {
    if (t != 299) return;
    for (TGuiControl* c : MenuFocus::Candidates(g.Gui())) order.push_back(c->Name);
  });
  ASSERT_GE(order.size(), 3u);
  std::vector<std::string> walked;
  bool framed = false;
  RunInProcess(dir,
               "5 keyup 13\n300 padbutton dpdown down\n301 padbutton dpdown up\n"
               "302 padbutton dpdown down\n303 padbutton dpdown up\n320 keydown 38\n321 keyup 38\n",
               0, 330, [&](Game& g, int t) {
                 TGuiControl* c = g.Comfort()->Focus().Current(g.Gui());
                 // Sampled on the ticks of the presses. The first press only brings the focus up
                 // on the first button, the second moves it on, and the Up arrow (38) takes it
                 // back, which gives first, second, first.
                 if (t == 300 || t == 302 || t == 320) walked.push_back(c ? c->Name : "");
                 if (t == 325) {
                   // Looks for a filled rectangle that starts left of the button and reaches past
                   // its left edge, as a frame drawn round it would. The cast relies on the
                   // in-process game drawing to a NullDevice.
                   auto& dev = static_cast<NullDevice&>(g.Device());
                   for (const DrawCmd& d : dev.LastFrame())
                     if (d.op == DrawCmd::kFillRect && c && d.pts[0].x < c->Left() && d.pts[2].x > c->Left())
                       framed = true;
                 }
               });
  EXPECT_EQ(walked, (std::vector<std::string>{order[0], order[1], order[0]}));
  EXPECT_TRUE(framed) << "the focus is drawn round its button";
  // Pressing: the help button reached with the pad opens help.
  const auto help = std::find(order.begin(), order.end(), "b_mainmenu_help");
  ASSERT_NE(help, order.end());
  std::ostringstream s;
  s << "5 keyup 13\n";
  int t = 300;
  // One press more than the button's index, because the first only shows the focus. At index 2 the
  // presses fall on ticks 300, 302 and 304, t ends at 306, and the button is pressed at 316.
  for (long i = 0; i <= help - order.begin(); ++i, t += 2)
    s << t << " padbutton dpdown down\n" << t + 1 << " padbutton dpdown up\n";
  s << t + 10 << " padbutton a down\n" << t + 11 << " padbutton a up\n";
  auto r = Script(dir, s.str(), "--ticks " + std::to_string(t + 200));
  EXPECT_EQ(StatusField(r.output, "state"), gsHelp) << s.str() << r.output;
  // B is Escape: the main menu's quit prompt.
  r = Script(dir, "5 keyup 13\n300 padbutton b down\n301 padbutton b up\n", "--ticks 450");
  EXPECT_EQ(StatusField(r.output, "state"), gsExitGamePrompt) << r.output;
}

TEST(WindowScaling, ClicksOnAResizedWindowLandOnTheScaledButton) {
  GameDir dir("resize-click");
  WriteProfile(dir);
  int x = 0, y = 0;
  Middle(dir, "b_mainmenu_help", x, y);
  // 1920x1080: scale 1.8, bars of 240 points left and right.
  std::ostringstream s;
  // Multiplying by 9 before dividing by 5 applies the 1.8 in whole numbers. A button at x 400 is
  // clicked at 240 + 720 = 960. The height fits exactly, 600 * 1.8 = 1080, so y gets no bar added.
  s << "5 keyup 13\n100 resize 1920 1080\n300 click " << 240 + x * 9 / 5 << " " << y * 9 / 5 << "\n";
  auto r = Script(dir, s.str(), "--ticks 500");
  EXPECT_EQ(StatusField(r.output, "state"), gsHelp) << s.str() << r.output;
  // The same point unscaled misses it.
  std::ostringstream miss;
  miss << "5 keyup 13\n100 resize 1920 1080\n300 click " << x << " " << y << "\n";
  r = Script(dir, miss.str(), "--ticks 500");
  EXPECT_EQ(StatusField(r.output, "state"), gsMainMenu) << r.output;
  // Whole multiples only: 1920x1080 shows the picture once, in the middle.
  dir.Write("zarvex.ini", "integer_scaling = true\n");
  std::ostringstream sharp;
  // 1920 holds two widths of 800 but 1080 just one height of 600, so the scale is 1. The bars are
  // then (1920 - 800) / 2 = 560 at the sides and (1080 - 600) / 2 = 240 above and below.
  sharp << "5 keyup 13\n100 resize 1920 1080\n300 click " << 560 + x << " " << 240 + y << "\n";
  r = Script(dir, sharp.str(), "--ticks 500");
  EXPECT_EQ(StatusField(r.output, "state"), gsHelp) << sharp.str() << r.output;
}

TEST(FullscreenKeys, AHeldKeySwitchesOnce) {
  GameDir dir("f11-held");
  // Auto-repeat sends more presses before the release.
  auto r = Script(dir, "10 keydown 122\n11 keydown 122\n12 keydown 122\n13 keyup 122\n", "--ticks 40");
  EXPECT_TRUE(StatusFullscreen(r.output)) << r.output;
}

TEST(Screenshot, F12WritesAPngIntoThePicturesFolderOrSaysWhyNot) {
  GameDir dir("shot");
  const std::string pictures = dir.File("pics");
  // Set in the test's own environment, which the game started by RunGame inherits. It has to be
  // unset at the end, or later tests would save into this directory.
  setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
  auto r = Script(dir, "50 keydown 123\n51 keyup 123\n", "--ticks 80");
  std::vector<std::filesystem::path> pngs;
  std::error_code ec;
  // With an error code a missing folder gives an empty list and does not throw, so the count check
  // below can fail with the game's output in its message.
  for (auto& e : std::filesystem::directory_iterator(pictures + "/Zarvex", ec)) pngs.push_back(e.path());
  ASSERT_EQ(pngs.size(), 1u) << r.output;
  EXPECT_EQ(pngs[0].extension(), ".png");
  std::ifstream png(pngs[0], std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file opens with one non-text byte followed by the letters PNG, so the comparison starts
  // at the second byte.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_GT(std::filesystem::file_size(pngs[0]), 1000u);

  // A plain file stands where the pictures folder should be, so no Zarvex folder can be made
  // beneath it. The game must name the full path it tried and still run to a normal end.
  dir.Write("blocked", "a file where the folder should be");
  setenv("XDG_PICTURES_DIR", dir.File("blocked").c_str(), 1);
  r = Script(dir, "50 keydown 123\n51 keyup 123\n", "--ticks 80");
  unsetenv("XDG_PICTURES_DIR");
  EXPECT_NE(r.output.find("Cannot save screenshots in " + dir.File("blocked") + "/Zarvex"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.exitCode, 0);
}

TEST(Screenshot, TheNoteShowsForTwoSeconds) {
  GameDir dir("shot-note");
  setenv("XDG_PICTURES_DIR", dir.File("pics").c_str(), 1);
  // The ticks on which the note was up. A start stage of 0 leaves the game to begin at the logo,
  // so this also shows that the note does not depend on play.
  std::vector<int> noted;
  RunInProcess(dir, "50 keydown 123\n51 keyup 123\n", 0, 400, [&](Game& g, int t) {
    if (!g.Comfort()->Note().empty()) noted.push_back(t);
  });
  unsetenv("XDG_PICTURES_DIR");
  ASSERT_FALSE(noted.empty());
  EXPECT_EQ(noted.front(), 50);
  // The distance from the first to the last tick is one less than the number of ticks shown, which
  // the tolerance of 2 allows for.
  EXPECT_NEAR(noted.back() - noted.front(), 200, 2) << "two seconds of 10 ms ticks";
}

}  // namespace
}  // namespace zx
