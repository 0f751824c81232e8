// The slide arithmetic, the slide table and the choice mechanism of the
// menu screens, against a hand-built GUI tree and state table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/states.h"
#include "tests/function_screen.h"

namespace zx {
namespace {

struct Pos {
  int x, y;
  bool operator==(const Pos& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.x << ", " << p.y << ")"; }

// Runs a whole slide of a panel; the panel's position after each call.
std::vector<Pos> RunSlide(float sx, float sy, float tx, float ty, int calls, SlideState* out = nullptr) {
  TGuiForm panel;
  SlideState s;
  SlideIn(s, &panel, sx, sy, tx, ty);
  std::vector<Pos> at;
  for (int i = 0; i < calls; ++i) {
    StepSlide(s, &panel);
    at.push_back({panel.Left(), panel.Top()});
  }
  if (out) *out = s;
  return at;
}

TEST(Slide, MovesWholePixelsAlongTheLineExactlyAsFloat32Rounds) {
  struct Case {
    const char* what;
    float sx, sy, tx, ty;
    int tick;  // 1-based call of StepSlide
    Pos at;
  };
  const Case cases[] = {
      {"diagonal, one pixel across and six down per tick", 300, -500, 200, 100, 1, {299, -494}},
      {"diagonal, halfway", 300, -500, 200, 100, 50, {250, -200}},
      {"diagonal, arrived", 300, -500, 200, 100, 100, {200, 100}},
      {"vertical, six per tick", 250, -500, 250, 100, 1, {250, -494}},
      {"vertical, arrived", 250, -500, 250, 100, 100, {250, 100}},
      // y = Round(Slope * x + Intercept) with float32 products: the exact
      // value here is -348.5 (even: -348) and double arithmetic gives -348,
      // but float32 lands just below the half.
      {"float32 rounding below the half", 300, -500, 0, 5, 30, {210, -349}},
      // Exactly -245.5 on paper: float32 rounds to the even -246, where
      // double arithmetic would land above the half and give -245.
      {"float32 half to even", 300, -500, 0, 9, 50, {150, -246}},
      {"step of 2.5 rounds to 2", 300, -500, 550, -500, 10, {320, -500}},
      {"step of 3.5 rounds to 4", 300, -500, 650, -500, 10, {340, -500}},
      {"step of -1.5 rounds to -2", 300, -500, 150, -500, 10, {280, -500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Pos> at = RunSlide(c.sx, c.sy, c.tx, c.ty, c.tick);
    EXPECT_EQ(at.back(), c.at);
  }
}

TEST(Slide, DoneOnTheCallAfterArrivingAndAtTheLatestOnThe101st) {
  struct Case {
    const char* what;
    float sx, sy, tx, ty;
    int doneOnCall;
    Pos rest;  // where the panel stays
  };
  const Case cases[] = {
      {"arrives on move 100", 250, -500, 250, 100, 101, {250, 100}},
      {"arrives early: 2 pixels a tick over 150", 300, 0, 150, 0, 76, {150, 0}},
      {"stops short after 100 moves", 300, -500, 550, -500, 101, {500, -500}},
      {"overshoots after 100 moves", 300, -500, 650, -500, 101, {700, -500}},
      {"vertical step of 6.5 rounds to 6 and stops short", 100, -500, 100, 150, 101, {100, 100}},
      {"horizontal step of 0.5 rounds to nothing: no move at all", 300, -500, 350, 100, 101, {300, -500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlideState s;
    std::vector<Pos> at = RunSlide(c.sx, c.sy, c.tx, c.ty, c.doneOnCall - 1, &s);
    EXPECT_FALSE(s.SlideDone) << "still running after call " << c.doneOnCall - 1;
    TGuiForm panel;
    panel.SetPosition(at.back().x, at.back().y);
    StepSlide(s, &panel);
    EXPECT_TRUE(s.SlideDone);
    EXPECT_EQ((Pos{panel.Left(), panel.Top()}), c.rest);
    // Once done, further calls change nothing.
    const SlideState before = s;
    panel.SetPosition(1, 2);
    StepSlide(s, &panel);
    EXPECT_EQ((Pos{panel.Left(), panel.Top()}), (Pos{1, 2}));
    EXPECT_EQ(s.StepsLeft, before.StepsLeft);
  }
}

TEST(Slide, SlideOutKeepsTheHomeOfTheLastSlideInAndRestoreReturnsThere) {
  TGuiForm panel;
  panel.SetBounds(217, 143, 300, 200);
  SlideState s;
  SlideIn(s, &panel, 300, -500, 217, 143);
  EXPECT_EQ((Pos{panel.Left(), panel.Top()}), (Pos{300, -500})) << "placed at the start at once";
  EXPECT_EQ(s.HomeLeft, 217);
  EXPECT_EQ(s.HomeTop, 143);
  for (int i = 0; i < 40; ++i) StepSlide(s, &panel);
  SlideOut(s, &panel, static_cast<float>(panel.Left()), static_cast<float>(panel.Top()), -500, 300);
  EXPECT_FALSE(s.SlideDone);
  EXPECT_EQ(s.StepsLeft, 100);
  EXPECT_EQ(s.HomeLeft, 217);
  for (int i = 0; i < 101; ++i) StepSlide(s, &panel);
  EXPECT_TRUE(s.SlideDone);
  RestoreScreen(s, &panel);
  EXPECT_EQ((Pos{panel.Left(), panel.Top()}), (Pos{217, 143}));
  EXPECT_EQ(panel.Width(), 300) << "moving keeps the size";
}

TEST(Slide, WithoutAPanelTheStateStillRuns) {
  SlideState s;
  SlideIn(s, nullptr, 300, -500, 200, 100);
  for (int i = 0; i < 101; ++i) StepSlide(s, nullptr);
  EXPECT_TRUE(s.SlideDone);
  RestoreScreen(s, nullptr);
}

TEST(SlideTable, EachPanelSlidesFromAndToItsPlaces) {
  struct Case {
    const char* panel;
    PointF in, out;  // for a panel at home (120, 80)
  };
  const Case cases[] = {
      {"scr_exitgame", {300, -500}, {-500, 300}},  {"scr_help", {300, -500}, {-500, 300}},
      {"scr_highscore", {300, -500}, {-500, 300}}, {"scr_clear", {300, -500}, {-500, 300}},
      {"scr_options", {300, -500}, {-500, 300}},   {"scr_sound", {300, -500}, {-500, 300}},
      {"scr_graphics", {300, -500}, {-500, 300}},  {"SCR_Controls", {300, -500}, {-500, 300}},
      {"scr_change", {-500, 300}, {-500, 300}},    {"scr_create", {200, -500}, {300, -500}},
      {"scr_delete", {200, -500}, {300, -500}},    {"scr_entername", {200, -500}, {300, -500}},
      {"scr_exittomm", {120, -500}, {120, -500}},  {"scr_stagecomplete", {120, -500}, {120, -500}},
      {"scr_choosedif", {120, -500}, {120, -500}}, {"scr_yourscoreis", {120, -500}, {120, 700}},
      {"scr_sendscore", {120, -500}, {120, 700}},  {"scr_ycountry", {120, -500}, {120, 700}},
      {"scr_mainmenu", {120, 80}, {120, 80}},      {"scr_gameover", {120, 80}, {120, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    SlideGeometry g = GeometryOf(c.panel);
    EXPECT_EQ(g == SlideGeometry::kInPlace,
              std::string(c.panel) == "scr_mainmenu" || std::string(c.panel) == "scr_gameover");
    PointF in = SlideInStart(g, 120, 80), out = SlideOutTarget(g, 120, 80);
    EXPECT_EQ(in.x, c.in.x);
    EXPECT_EQ(in.y, c.in.y);
    EXPECT_EQ(out.x, c.out.x);
    EXPECT_EQ(out.y, c.out.y);
  }
}

// A GUI with two sliding panels, a state table that logs, and the context
// bound for the handlers.
class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    help_ = gui_.Add<TGuiForm>();
    help_->Name = "scr_help";
    help_->SetBounds(200, 100, 400, 300);
    help_->SetVisible(false);
    drop_ = gui_.Add<TGuiForm>();
    drop_->Name = "scr_choosedif";
    drop_->SetBounds(250, 120, 300, 200);
    drop_->SetVisible(false);
    ctx_.gui = &gui_;
    ctx_.states = &states_;
    ctx_.session = &session_;
    ctx_.playSound = [this](const std::string& n) { log_.push_back("sound " + n); };
    ctx_.frame = [this](uint8_t s) { log_.push_back("frame " + std::to_string(s)); };
    others_.Set(gsMainMenu, {[this] {
                               states_.Store(gsMainMenu);
                               log_.push_back("enter 4");
                             },
                             nullptr, nullptr});
    others_.Set(gsOptions, {[this] {
                              states_.Store(gsOptions);
                              log_.push_back("enter 7");
                            },
                            nullptr, nullptr});
  }

  void InstallHelp(std::function<void()> onEsc) {
    ctx_.InstallPanelScreen(
        {.state = gsHelp,
         .panel = "scr_help",
         .prepare = [this] { log_.push_back("prepare"); },
         .onEsc = std::move(onEsc),
         .routes = {{1, gsMainMenu, [this] { log_.push_back("step 1"); }}, {2, gsOptions}},
         .leave = [this] { log_.push_back("leave 6"); }});
  }
  // One game tick: the state's tick, then the key edges clear.
  void Tick() {
    states_.TickDispatch(states_.Current());
    session_.KeyReleased.fill(false);
  }
  // Ticks until the state changes; the number of ticks, or -1 after `limit`.
  int TicksUntilLeft(uint8_t state, int limit = 300) {
    for (int n = 1; n <= limit; ++n) {
      const bool doneBefore = ctx_.slide.SlideDone;
      Tick();
      if (states_.Current() != state) return n;
      EXPECT_FALSE(doneBefore && ctx_.choice.Any()) << "a pending choice waited past the slide's end";
    }
    return -1;
  }
  Pos HelpAt() const { return {help_->Left(), help_->Top()}; }

  GuiRoot gui_;
  TGuiForm* help_ = nullptr;
  TGuiForm* drop_ = nullptr;
  StateMachine states_;
  zxtest::FunctionScreens others_{states_};
  Session session_;
  ScreenContext ctx_;
  std::vector<std::string> log_;
};

TEST_F(Screens, EnterShowsBringsToFrontPreparesClearsChoicesAndSlidesIn) {
  InstallHelp(nullptr);
  ctx_.choice.Set(3);
  states_.EnterState(gsHelp);
  EXPECT_EQ(states_.Current(), gsHelp);
  EXPECT_TRUE(help_->Visible());
  EXPECT_EQ(gui_.Top().ChildAt(0), help_) << "drawn above its siblings";
  EXPECT_FALSE(ctx_.choice.Any());
  EXPECT_EQ(HelpAt(), (Pos{300, -500}));
  EXPECT_EQ(log_, std::vector<std::string>{"prepare"});
  Tick();
  EXPECT_EQ(HelpAt(), (Pos{299, -494}));
  EXPECT_EQ(log_.back(), "frame 6");
}

TEST_F(Screens, AChoiceActsOnlyOnceItsSlideIsDoneThenRestoresLeavesStepsAndEnters) {
  InstallHelp(nullptr);
  states_.EnterState(gsHelp);
  for (int i = 0; i < 10; ++i) Tick();
  ASSERT_EQ(HelpAt(), (Pos{290, -440}));
  // A click during the slide-in slides out from wherever the panel is.
  ASSERT_TRUE(ctx_.ChooseAndSlideOut(1, "scr_help"));
  EXPECT_EQ(ctx_.slide.StartX, 290);
  EXPECT_EQ(ctx_.slide.StartY, -440);
  EXPECT_EQ(ctx_.slide.HomeLeft, 200) << "home stays the layout place";
  // Steps of Round(-7.9) = -8 never hit -500 exactly: the 101st tick ends it.
  log_.clear();
  EXPECT_EQ(TicksUntilLeft(gsHelp), 101);
  EXPECT_EQ(states_.Current(), gsMainMenu);
  EXPECT_EQ(HelpAt(), (Pos{200, 100})) << "back at its layout place for next time";
  EXPECT_FALSE(help_->Visible());
  EXPECT_EQ(gui_.Top().ChildAt(gui_.Top().ChildCount() - 1), help_) << "sent to the back";
  std::vector<std::string> tail(log_.end() - 4, log_.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"frame 6", "leave 6", "step 1", "enter 4"}));
}

TEST_F(Screens, OnceAChoiceIsPendingADifferentOneIsIgnored) {
  InstallHelp(nullptr);
  states_.EnterState(gsHelp);
  for (int i = 0; i < 101; ++i) Tick();
  ASSERT_TRUE(ctx_.ChooseAndSlideOut(2, "scr_help"));
  for (int i = 0; i < 5; ++i) Tick();
  const Pos at = HelpAt();
  EXPECT_TRUE(ctx_.OtherChoicePending(1));
  EXPECT_FALSE(ctx_.ChooseAndSlideOut(1, "scr_help"));
  EXPECT_FALSE(ctx_.choice.Test(1));
  EXPECT_EQ(ctx_.slide.StartX, 200) << "the running slide-out was not restarted";
  EXPECT_EQ(HelpAt(), at);
  EXPECT_GT(TicksUntilLeft(gsHelp), 0);
  EXPECT_EQ(states_.Current(), gsOptions);
}

TEST_F(Screens, EscDuringTheSlideOutRestartsItFromTheCurrentPlace) {
  InstallHelp([this] { ctx_.ChooseAndSlideOut(1, "scr_help"); });
  states_.EnterState(gsHelp);
  for (int i = 0; i < 101; ++i) Tick();
  ASSERT_TRUE(ctx_.slide.SlideDone);
  session_.KeyReleased[27] = true;
  Tick();
  for (int i = 0; i < 29; ++i) Tick();
  session_.KeyReleased[27] = true;
  Tick();
  // The tick's own move came first (the 30th, to x = 200 - 7 * 30), then Esc.
  EXPECT_EQ(HelpAt().x, -10);
  EXPECT_EQ(ctx_.slide.StartX, -10);
  EXPECT_EQ(ctx_.slide.StartY, static_cast<float>(HelpAt().y));
  EXPECT_EQ(ctx_.slide.StepsLeft, 100) << "restarted in the Esc tick, before any move";
  // The first slide-out would have ended 71 ticks from here; the restarted
  // one moves Round(-4.9) = -5 a tick and reaches -500 on its 98th move.
  EXPECT_EQ(TicksUntilLeft(gsHelp), 99);
  EXPECT_EQ(states_.Current(), gsMainMenu);
}

// The same key pressed again and again, however often, still lets the screen
// go: a restart that would not move the panel leaves the running slide be.
TEST_F(Screens, RepeatingTheLeavingKeyAtAnyPaceStillLeaves) {
  ctx_.InstallPanelScreen({.state = gsChooseDifficulty,
                           .panel = "scr_choosedif",
                           .onEsc = [this] { ctx_.ChooseAndSlideOut(1, "scr_choosedif"); },
                           .routes = {{1, gsMainMenu}}});
  // 100 is the pace that held the country screen: the slide-out stops 20
  // pixels short after its 100 moves, and the next press came just before
  // the 101st call that would have ended it.
  for (int period : {100, 99, 101, 50, 33, 7, 2, 1}) {
    SCOPED_TRACE("Esc every " + std::to_string(period) + " ticks");
    states_.EnterState(gsChooseDifficulty);
    for (int i = 0; i < 101; ++i) Tick();
    int n = 0;
    for (; n < 1000 && states_.Current() == gsChooseDifficulty; ++n) {
      if (n % period == 0) session_.KeyReleased[27] = true;
      Tick();
    }
    EXPECT_EQ(states_.Current(), gsMainMenu);
    EXPECT_LE(n, 400);
  }
}

TEST_F(Screens, AVerticalDropStopsShortWhileShownAndIsPutBackOnLeaving) {
  ctx_.InstallPanelScreen({.state = gsChooseDifficulty,
                           .panel = "scr_choosedif",
                           .onEsc = [this] { ctx_.ChooseAndSlideOut(1, "scr_choosedif"); },
                           .routes = {{1, gsMainMenu}}});
  states_.EnterState(gsChooseDifficulty);
  EXPECT_EQ((Pos{drop_->Left(), drop_->Top()}), (Pos{250, -500}));
  for (int i = 0; i < 101; ++i) Tick();
  // 620 pixels in steps of Round(6.2) = 6: 600 pixels in 100 moves.
  EXPECT_TRUE(ctx_.slide.SlideDone);
  EXPECT_EQ((Pos{drop_->Left(), drop_->Top()}), (Pos{250, 100}));
  session_.KeyReleased[27] = true;
  Tick();
  EXPECT_EQ(ctx_.slide.TargetX, 250);
  EXPECT_EQ(ctx_.slide.TargetY, -500);
  EXPECT_GT(TicksUntilLeft(gsChooseDifficulty), 0);
  EXPECT_EQ((Pos{drop_->Left(), drop_->Top()}), (Pos{250, 120}));
}

TEST_F(Screens, LeavingHalfwayThroughASlidePutsThePanelBackForTheNextVisit) {
  InstallHelp(nullptr);
  states_.EnterState(gsHelp);
  for (int i = 0; i < 30; ++i) Tick();
  // A close request leaves the screen without a choice or RestoreScreen.
  states_.LeaveState(gsHelp);
  EXPECT_EQ(HelpAt(), (Pos{200, 100}));
  states_.EnterState(gsHelp);
  EXPECT_EQ(ctx_.slide.HomeLeft, 200);
  EXPECT_EQ(ctx_.slide.HomeTop, 100);
}

TEST_F(Screens, BindScreenButtonsSetsClickHandlersByNameAndReportsTheMissing) {
  TGuiButton* back = help_->Add<TGuiButton>();
  back->Name = "b_help_back";
  int clicks = 0;
  std::vector<std::string> missing =
      BindScreenButtons(gui_, {{"B_HELP_BACK", [&] { ++clicks; }}, {"b_help_next", [&] { clicks += 10; }}});
  EXPECT_EQ(missing, std::vector<std::string>{"b_help_next"});
  ASSERT_TRUE(back->OnClick);
  back->Click();
  EXPECT_EQ(clicks, 1);
}

TEST(ScreensUnbound, HelpersDoNothingWithoutAGame) {
  // No game: an empty context (no GUI, no states, no session), and nothing breaks.
  ScreenContext empty;
  empty.EnterPanel(gsHelp, "scr_help");
  empty.StepPanelSlide("scr_help");
  EXPECT_FALSE(empty.ActOnChoices("scr_help", {{1, gsMainMenu}}));
  empty.LeavePanel("scr_help");
  empty.PlayCheck();
  empty.InstallPanelScreen({.state = gsHelp, .panel = "scr_help"});
}

}  // namespace
}  // namespace zx
