// End to end through the main menu: the greeting of the player read from
// Config.cfg, the help pages, the quit prompt answered no and then yes. The
// whole game runs on the recording device in a scratch game folder, and the
// real binary shows that yes ends the program cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/gui_classes.h"
#include "game_fixture.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "platform/device.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"
#include "platform/opener.h"
#include "shell/game.h"
#include "shell/help_pages.h"

namespace zx {
namespace {

using zxtest::GameDir;
using zxtest::InProcessGame;

// Saves a profile with one named player, so that the game goes from the logo to the main menu
// instead of asking for a first name. Call it before the game is created. A failed ASSERT here
// leaves only this helper, not the test that called it.
void WriteProfile(const GameDir& dir, const std::string& name) {
  Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = name;
  ASSERT_TRUE(SaveConfig(dir.File("Config.cfg"), s, false, true));
}

constexpr int kSlideTicks = 102;  // a whole slide and the tick that acts on it

TEST(MenuWalk, TheMainMenuGreetsThePlayerOfTheProfile) {
  GameDir dir("menu-greet");
  WriteProfile(dir, "Kolya");
  InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  // StepUntil stops as soon as the state changes; one more tick lets the menu draw the frame that
  // is examined next.
  g.Steps(1);
  EXPECT_TRUE(g.FrameHasText("Hello, Kolya!")) << "the hello label";
  EXPECT_EQ(g.Game().S().Lives, 3);
}

TEST(MenuWalk, HelpPagesThroughAllNineteenAndLeavesWithoutItsPicture) {
  GameDir dir("menu-help");
  WriteProfile(dir, "Kolya");
  InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  ASSERT_TRUE(g.Click("b_mainmenu_help"));
  EXPECT_EQ(g.State(), gsHelp);
  // The click changes the state at once, but the page still has to slide in before its buttons are
  // used.
  g.Steps(kSlideTicks);
  EXPECT_EQ(g.Game().S().HelpPage, 0);
  EXPECT_TRUE(g.FrameHasText("Hero "));
  EXPECT_TRUE(g.FrameHasText("shelter from evil enemies."));
  EXPECT_TRUE(g.FrameHasImage("kobrik_diwet"));
  EXPECT_TRUE(g.FrameHasImage("kobrik"));

  TList_Strings title, body;
  for (int page = 1; page <= 19; ++page) {
    ASSERT_TRUE(g.Click("b_help_next"));
    g.Steps(1);
    // Pages run from 0 to 18, so the eighteenth click reaches the last one and the nineteenth must
    // stay there.
    const int shown = page > 18 ? 18 : page;  // next on the last page keeps it
    EXPECT_EQ(g.Game().S().HelpPage, shown);
    // The expected lines come from the game's own page filler, so this checks that the right page
    // is on screen, not how it is worded.
    FillHelpPage(shown, title, body);
    EXPECT_TRUE(g.FrameHasText(title.Get(0))) << "page " << shown;
    EXPECT_TRUE(g.FrameHasText(body.Get(0))) << "page " << shown;
  }
  EXPECT_TRUE(g.FrameHasText("ZARVEX"));
  EXPECT_TRUE(g.FrameHasText("https://zarvex.example.org/"));
  EXPECT_TRUE(g.FrameHasImage("zvezda"));
  // Eighteen clicks lead from page 18 to page 0; the nineteenth tests the stop. No ticks are
  // needed between them because a click changes HelpPage at once.
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(g.Click("b_help_previous"));
  EXPECT_EQ(g.Game().S().HelpPage, 0) << "previous on page 0 keeps it";
  // Paging through the help and back must not pile up picture sprites.
  EXPECT_EQ(g.SpritesNamed("help"), 1);

  ASSERT_TRUE(g.Click("b_help_back"));
  ASSERT_TRUE(g.StepUntil(gsMainMenu, kSlideTicks));
  g.Steps(1);
  EXPECT_EQ(g.SpritesNamed("help"), 0);
  EXPECT_FALSE(g.FrameHasText("Hero "));
  EXPECT_TRUE(g.FrameHasText("Hello, Kolya!"));
}

TEST(MenuWalk, ClosingDuringHelpAndAnsweringNoReturnsToAMenuWithoutTheHelpPicture) {
  GameDir dir("menu-close");
  WriteProfile(dir, "Kolya");
  InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  TGuiControl* help = g.Game().Gui().FindControl("scr_help");
  ASSERT_NE(help, nullptr);
  // Read before the first slide moves the panel, so these are its layout coordinates.
  const int homeLeft = help->Left(), homeTop = help->Top();
  ASSERT_TRUE(g.Click("b_mainmenu_help"));
  g.Steps(40);  // halfway through the slide
  // Closing is refused and the prompt's state is set within the call, with no tick needed. The
  // help panel is still on its way in, so leaving must also undo its half-finished slide.
  EXPECT_FALSE(g.Game().FormCloseQuery());
  EXPECT_EQ(g.State(), gsExitGamePrompt);
  g.Steps(kSlideTicks);
  ASSERT_TRUE(g.Click("b_exit_no"));
  ASSERT_TRUE(g.StepUntil(gsMainMenu, kSlideTicks));
  g.Steps(1);
  EXPECT_EQ(g.SpritesNamed("help"), 0);
  EXPECT_FALSE(help->Visible());
  EXPECT_EQ(help->Left(), homeLeft) << "back at its layout place for the next visit";
  EXPECT_EQ(help->Top(), homeTop);
}

TEST(MenuWalk, EscOpensTheQuitPromptWhereEscAndNoLeadBackAndYesQuits) {
  GameDir dir("menu-quit");
  WriteProfile(dir, "Kolya");
  InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  g.ReleaseKey(27);
  g.Steps(1);
  EXPECT_EQ(g.State(), gsExitGamePrompt);
  g.Steps(kSlideTicks);
  g.ReleaseKey(27);  // Esc is no
  // The extra tick leaves room for a step to take up the key release; the click on the exit button
  // below changes the state without one.
  ASSERT_TRUE(g.StepUntil(gsMainMenu, kSlideTicks + 1));
  ASSERT_TRUE(g.Click("b_mainmenu_exit"));
  EXPECT_EQ(g.State(), gsExitGamePrompt);
  g.Steps(kSlideTicks);
  ASSERT_TRUE(g.Click("b_exit_yes"));
  // Counts the steps that still want to go on. Step must turn false only after the prompt has slid
  // out, hence at least 100, and the cap of 200 keeps a quit that never comes from hanging the
  // test.
  int ticks = 0;
  while (g.Game().Step() && ticks < 200) ++ticks;
  EXPECT_LT(ticks, 200) << "the loop ended";
  EXPECT_GE(ticks, 100) << "after the slide-out";
  EXPECT_EQ(g.State(), gsShareScreen);
}

TEST(MenuWalk, TheLogoButtonOpensTheWebShortcutOnlyWhenItExists) {
  GameDir dir("menu-logo");
  WriteProfile(dir, "Kolya");
  InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  auto* opener = dynamic_cast<RecordingOpener*>(&g.Game().Opener());
  ASSERT_NE(opener, nullptr);
  ASSERT_TRUE(g.Click("b_mainmenu_logo"));
  EXPECT_TRUE(opener->opened.empty());
  // Written while the game is running, so the second click opens it only if the file is looked for
  // at each click rather than once at the start.
  dir.Write("website.url", "[InternetShortcut]\r\nURL=https://zarvex.example.org/\r\n");
  ASSERT_TRUE(g.Click("b_mainmenu_logo"));
  EXPECT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(g.State(), gsMainMenu);
}

// The middle of a control of the layout in the folder, as "X Y".
std::string Centre(const GameDir& dir, const std::string& name) {
  // Loads the layout into a root of its own, with no game running, so the result is the control's
  // place at rest. A click scripted from it must wait until the panel has slid home. If the layout
  // does not load or lacks the name, the answer is the window's corner.
  GuiRoot gui;
  std::string err;
  if (!LoadGuiLayout(gui, dir.File("Data/gfx.fgg"), err, GameGuiClasses(nullptr))) return "0 0";
  TGuiControl* c = gui.FindControl(name);
  if (!c) return "0 0";
  return std::to_string(c->Left() + c->Width() / 2) + " " + std::to_string(c->Top() + c->Height() / 2);
}

TEST(MenuWalk, TheGameEndsWithStatusZeroWhenQuitIsConfirmed) {
  GameDir dir("menu-exit");
  WriteProfile(dir, "Kolya");
  std::ostringstream script;
  // The first number on each line is the tick. After each change of screen the script waits at
  // least 120 ticks (500 to 650, 660 to 800, 800 to 920), more than the 102 of a slide.
  script << "500 click " << Centre(dir, "b_mainmenu_help") << "\n"
         << "650 click " << Centre(dir, "b_help_next") << "\n"
         << "660 click " << Centre(dir, "b_help_back") << "\n"
         << "800 keyup 27\n"
         << "920 click " << Centre(dir, "b_exit_yes") << "\n";
  dir.Write("walk.txt", script.str());
  auto r = zxtest::RunGame(dir, "--seed 1 --ticks 3000 --status - --input " + dir.File("walk.txt"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "state"), gsShareScreen) << r.output;
  const long ticks = zxtest::StatusField(r.output, "ticks");
  // The yes click comes at tick 920 and the prompt then slides out, so the run must end between
  // ticks 1021 and 1029, far below the 3000 allowed.
  EXPECT_GT(ticks, 920 + 100) << r.output;
  EXPECT_LT(ticks, 920 + 110) << "ended by the quit, not by --ticks: " << r.output;
}

}  // namespace
}  // namespace zx
