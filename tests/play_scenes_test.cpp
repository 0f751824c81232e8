// The briefing and victory scenes: the page rules and dialogue, the
// portraits' mouths and eyes, and the screens themselves on a running game
// (Next, Skip, Enter, the untouched briefing, the victory's fixed length).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/hero.h"
#include "gameplay/play_module.h"
#include "gameplay/scenes.h"
#include "platform/device.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "shell/game.h"
#include "tests/game_fixture.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// --- Page rules and dialogue ------------------------------------------------

TEST(BriefingRules, PagesFollowTheTickCount) {
  // Each pair of values straddles a turn: a page keeps its last tick, so 5000 is still page 1 and
  // 5001 is page 2. Page 4 holds through 20000, and 0 means that no page is left to show.
  const std::pair<int, int> cases[] = {{0, 1},     {5000, 1},  {5001, 2},  {10000, 2}, {10001, 3},
                                       {15000, 3}, {15001, 4}, {20000, 4}, {20001, 0}};
  for (auto [ticks, page] : cases) EXPECT_EQ(BriefingPageAt(ticks), page) << ticks;
}

TEST(BriefingRules, NextJumpsToTheStartOfTheFollowingPage) {
  // The jump is one tick past the old page's end, so 5000 gives 5001, except that page 3 jumps to
  // 15002 rather than 15001. From 15001 on the tick comes back unchanged, so a further press on
  // the last page cannot rewind it or push it towards the end.
  const std::pair<int, int> cases[] = {{0, 5001},      {4999, 5001},   {5000, 5001},   {5001, 10001},
                                       {10000, 10001}, {10001, 15002}, {15000, 15002}, {15001, 15001},
                                       {15002, 15002}, {18000, 18000}};
  for (auto [from, to] : cases) EXPECT_EQ(NextPageTicks(from), to) << from;
  // Three presses from the start land on the last page, past the button swap.
  int t = 0;
  // The chain runs 0, 5001, 10001, 15002.
  for (int i = 0; i < 3; ++i) t = NextPageTicks(t);
  EXPECT_EQ(BriefingPageAt(t), 4);
  EXPECT_GE(t, kBriefingLastPageTicks);
}

TEST(BriefingRules, OnlyTheThreeBlockOpeningsHaveADialogue) {
  using S = Speaker;
  const std::pair<int, std::vector<S>> speakers[] = {
      {1, {S::kGeneral, S::kHero, S::kGeneral, S::kHero}},
      {6, {S::kHero, S::kGeneral, S::kHero, S::kGeneral}},
      {11, {S::kGeneral, S::kHero, S::kGeneral, S::kGeneral}},
  };
  for (const auto& [stage, who] : speakers) {
    const BriefingDialogue* d = DialogueBefore(stage);
    // A stage without a dialogue yields null, so this must stop the test before the pages are
    // dereferenced below. Page 1 sits at index 0.
    ASSERT_NE(d, nullptr) << stage;
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ((*d)[p].speaker, who[p]) << stage << " page " << p + 1;
  }
  // The list includes both neighbours of each opening, so an off-by-one in the stage match would
  // show up here.
  for (int stage : {0, 2, 5, 7, 10, 12, 15, 16}) EXPECT_EQ(DialogueBefore(stage), nullptr) << stage;
}

TEST(BriefingRules, LabelTextsFillTheSpeakersThreeAndBlankTheOthers) {
  // Stage 1 page 2: the hero, three lines; page 1: the general, two lines.
  const BriefingDialogue& d = *DialogueBefore(1);
  const std::array<std::string, 6> hero = BriefingLabelTexts(d[1]);
  // Slots 0 to 2 belong to the hero and 3 to 5 to the general. Unused slots must come back as
  // empty strings so that the previous page's text is overwritten. The trailing spaces are part of
  // the expected text.
  const std::array<std::string, 6> heroWant = {
      "Our troops have stormed", "ashore and have occupied ", "the coastal strip.", "", "", ""};
  EXPECT_EQ(hero, heroWant);
  const std::array<std::string, 6> general = BriefingLabelTexts(d[0]);
  const std::array<std::string, 6> generalWant = {"", "", "", "Soldier! Report ", "the situation!", ""};
  EXPECT_EQ(general, generalWant);
}

// --- Portraits ----------------------------------------------------------------

using BriefingPortraits = PlayFixture;

// The frame of `image` drawn by one call, or -1 when it was not drawn.
int PatternDrawn(const PlayWorld& w, const std::string& image) {
  // Only the first draw of the image counts. Frame 0 is a valid result, which is why a missing
  // draw is reported as -1.
  const std::vector<DrawCmd> d = w.DrawsOf(image);
  return d.empty() ? -1 : d.front().pattern;
}

TEST_F(BriefingPortraits, GeneralStandsBottomLeftAndFlipsHisMouthEvery50Ticks) {
  TBriefingScene scene;
  // Kept unadvanced, so that comparing states at the end shows whether drawing the general
  // consumed any random numbers.
  const RandomGen before = Twin();
  std::vector<int> mouth;
  for (int t = 1; t <= 160; ++t) {
    // Without clearing, the draws of earlier ticks would still be listed and the first one found
    // would be stale.
    canvas.Clear();
    scene.DrawGeneral(gproc.Ctx, t);
    mouth.push_back(PatternDrawn(*this, "gszast_general_rot"));
    if (t == 1) {
      ASSERT_EQ(DrawsOf("gszast_general").size(), 1u);
      EXPECT_EQ(DrawsOf("gszast_general")[0].x, 0);
      EXPECT_EQ(DrawsOf("gszast_general")[0].y, 600 - 420);
      EXPECT_EQ(DrawsOf("gszast_general_rot")[0].x, 191);
      EXPECT_EQ(DrawsOf("gszast_general_rot")[0].y, 300);
      EXPECT_EQ(DrawsOf("gszast_oblaco_2")[0].x, 300);
      EXPECT_EQ(DrawsOf("gszast_oblaco_2")[0].y, 0);
    }
  }
  // The flip happens after the frame of ticks 50, 100, 150 is drawn.
  for (int t = 1; t <= 160; ++t) EXPECT_EQ(mouth[static_cast<size_t>(t - 1)], (t - 1) / 50 % 2) << t;
  // The general makes no draws on the generator.
  EXPECT_EQ(rng.State(), before.State());
}

TEST_F(BriefingPortraits, HeroMouthCyclesEvery30TicksAndHisEyesGlanceOnTheGenerator) {
  TBriefingScene scene;
  RandomGen twin = Twin();
  int shift = 0;  // the glance as the twin predicts it
  for (int t = 1; t <= 250; ++t) {
    canvas.Clear();
    scene.DrawHero(gproc.Ctx, t);
    // Ticks 1 to 30 fall in window 0, 31 to 60 in window 1, and tick 121 opens window 4, which
    // wraps to frame 0 again.
    const int window = (t - 1) / 30;  // 0 1 2 1 0 1 2 1 ...
    const int cycle[] = {0, 1, 2, 1};
    EXPECT_EQ(PatternDrawn(*this, "gszast_kobrik_rot"), cycle[window % 4]) << t;
    ASSERT_EQ(DrawsOf("gszast_kobrik_glaz").size(), 1u);
    // The eyes are checked against the old shift, before the twin draws: on tick 50 they still use
    // the previous glance, and the new one is first visible on tick 51, at 283 or 288.
    EXPECT_EQ(DrawsOf("gszast_kobrik_glaz")[0].y, 288 - shift) << t;
    // The twin has to draw on exactly the ticks when the scene does. One extra or missing draw
    // would put the two generators out of step for the rest of the loop.
    if (t % 50 == 0) shift = twin.Random(2) == 0 ? 5 : 0;
    EXPECT_EQ(scene.EyeShift, shift) << t;
  }
  // Over 250 ticks that makes five draws, at 50, 100, 150, 200 and 250.
  EXPECT_EQ(rng.State(), twin.State()) << "one draw per 50 ticks, none between";
  const std::vector<DrawCmd> hero = DrawsOf("gszast_kobrik");
  EXPECT_EQ(hero[0].x, 800 - 360);
  EXPECT_EQ(hero[0].y, 600 - 420);
  EXPECT_EQ(DrawsOf("gszast_kobrik_rot")[0].x, 506);
  EXPECT_EQ(DrawsOf("gszast_kobrik_rot")[0].y, 362);
  EXPECT_EQ(DrawsOf("gszast_oblaco")[0].x, 0);
}

TEST_F(BriefingPortraits, TheSceneShowsTheBlockAndThePagesSpeaker) {
  struct Case {
    int stage, ticks;
    const char* backdrop;
    const char* speaker;  // null: no portrait
  };
  // The last two rows have no speaker for different reasons: tick 20001 is past the final page,
  // and stage 3 has no dialogue at all. The backdrop is expected in both.
  const Case cases[] = {
      {1, 1, "fon_1", "gszast_general"},
      {1, 5001, "fon_1", "gszast_kobrik"},
      {6, 1, "fon_2", "gszast_kobrik"},
      {6, 15001, "fon_2", "gszast_general"},
      {11, 15001, "fon_3", "gszast_general"},
      {1, 20001, "fon_1", nullptr},
      {3, 1, "fon_1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " at " + std::to_string(c.ticks));
    session.Stage = c.stage;
    canvas.Clear();
    TBriefingScene scene;
    scene.Draw(gproc, c.ticks, c.stage);
    EXPECT_EQ(DrawsOf(c.backdrop).size(), 1u);
    // The null test must come first, because building a string from a null pointer is undefined
    // behaviour. With a null speaker both flags end up false and neither portrait may be drawn.
    const bool general = c.speaker != nullptr && std::string(c.speaker) == "gszast_general";
    const bool hero = c.speaker != nullptr && !general;
    EXPECT_EQ(DrawsOf("gszast_general").size(), general ? 1u : 0u);
    EXPECT_EQ(DrawsOf("gszast_kobrik").size(), hero ? 1u : 0u);
  }
}

// --- The screens on a running game --------------------------------------------

// A whole game on a window-less device, started in a scratch copy of the
// game folder and stepped by hand.
class SceneGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<zxtest::GameDir>("scenes");
    // The working directory belongs to the whole process, so the old one is remembered for
    // TearDown to restore.
    home_ = fs::current_path();
    fs::current_path(dir_->Path());
    GameConfig cfg;
    cfg.options.headless = true;
    // A fixed seed keeps the stages started here the same from run to run.
    cfg.options.seed = 11;
    cfg.device = std::make_unique<NullDevice>();
    game_ = std::make_unique<Game>(std::move(cfg));
    int code = 0;
    ASSERT_TRUE(game_->FormCreate(code));
  }
  void TearDown() override {
    // The order matters: the game is destroyed while its folder is still current, then the process
    // moves back, and only then is the scratch folder object released. Later tests therefore do
    // not start inside it.
    game_.reset();
    fs::current_path(home_);
    dir_.reset();
  }

  Session& S() { return game_->S(); }
  uint8_t State() { return game_->States().Current(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) game_->Step();
  }
  TGuiControl& Control(const std::string& name) {
    TGuiControl* c = game_->Gui().FindControl(name);
    // Throwing fails the test with the missing control's name, where returning a reference through
    // null would be undefined.
    if (c == nullptr) throw std::runtime_error("the layout has no " + name);
    return *c;
  }
  // The way the difficulty choice and the stage-complete screen open it.
  void OpenBriefing(int stage) {
    // The stage is set before the state change so that entering the briefing already sees the
    // right one.
    S().Stage = stage;
    game_->States().Change(gsBriefingScene);
  }
  void PressEnter() {
    // Both events arrive between two steps, so callers run a step afterwards for the press to take
    // effect.
    game_->Input().KeyDown(vk::kEnter);
    game_->Input().KeyUp(vk::kEnter);
  }
  // Labels count from 1, so Dl_1 to Dl_3 show the hero's lines and Dl_4 to Dl_6 the general's.
  std::string Label(int i) { return Control("Dl_" + std::to_string(i)).Text(); }

  std::unique_ptr<zxtest::GameDir> dir_;
  fs::path home_;
  std::unique_ptr<Game> game_;
};

TEST_F(SceneGame, NextPagesOnAndOnTheLastPageOneButtonIsLeft) {
  OpenBriefing(1);
  // The label texts are filled in by a step, not by opening the screen.
  Steps(1);
  EXPECT_TRUE(Control("scr_scene_zastavka").Showing());
  EXPECT_TRUE(Control("b_zastavka_next").Visible());
  EXPECT_EQ(Control("b_zastavka_skip").Text(), "Skip");
  EXPECT_EQ(Control("b_zastavka_skip").Left(), 400);
  EXPECT_EQ(Label(4), "Soldier! Report ");
  EXPECT_EQ(Label(1), "");

  const int after[] = {5001, 10001, 15002};
  const char* firstLine[] = {"Our troops have stormed", "Build the redoubts and", "Yes, Sir! We're awaiting"};
  // The label where the page's speaker begins: 1 for the hero, 4 for the general. The other side's
  // first label must then be blank.
  const int firstLabel[] = {1, 4, 1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    Control("b_zastavka_next").Click();
    // The click moves the tick counter at once, while the new page's text appears only after the
    // following step.
    EXPECT_EQ(S().ScreenTicks, after[i]);
    Steps(1);
    EXPECT_EQ(Label(firstLabel[i]), firstLine[i]);
    EXPECT_EQ(Label(firstLabel[i] == 1 ? 4 : 1), "");
  }
  // On the last page the skip button takes over: it is relabelled and moved from 400 to 584.
  EXPECT_FALSE(Control("b_zastavka_next").Visible());
  EXPECT_EQ(Control("b_zastavka_skip").Text(), "Next");
  EXPECT_EQ(Control("b_zastavka_skip").Left(), 584);
  EXPECT_EQ(State(), gsBriefingScene);

  // The one button left starts play; entering again restores both buttons.
  Control("b_zastavka_skip").Click();
  EXPECT_EQ(State(), gsPlaying);
  OpenBriefing(6);
  // No step has run since the briefing was reopened, so entering the state must itself undo the
  // last page's button changes.
  EXPECT_TRUE(Control("b_zastavka_next").Visible());
  EXPECT_EQ(Control("b_zastavka_skip").Text(), "Skip");
  EXPECT_EQ(Control("b_zastavka_skip").Left(), 400);
}

class SceneGameWays : public SceneGame, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneGameWays, SkipOrEnterStartsPlayOnAFreshlySetUpBlock) {
  const bool byEnter = GetParam();
  OpenBriefing(6);
  Steps(7000);  // page 2
  if (byEnter) {
    PressEnter();
    // Enter is handled during a step, whereas the button's click changes the state immediately.
    Steps(1);
  } else {
    Control("b_zastavka_skip").Click();
  }
  EXPECT_EQ(State(), gsPlaying);
  Steps(1);
  EXPECT_FALSE(Control("scr_scene_zastavka").Visible());
  TGProc& gp = game_->Play()->GProc();
  EXPECT_NE(gp.Field.HeroWalker.Get(), nullptr);
  EXPECT_NE(gp.Field.HeroShooter.Get(), nullptr);
  EXPECT_EQ(gp.Phase, kPhaseSpawning);
  int redoubts = 0, firs = 0;
  for (int i = 0; i < game_->Engine().SpriteCount(); ++i) {
    // Is yields true or false, which adds 1 or 0 to the count.
    redoubts += game_->Engine().SpriteAt(i)->Is(tags::kRedut);
    firs += game_->Engine().SpriteAt(i)->Is(tags::kElka);
  }
  EXPECT_EQ(redoubts, 1) << "set up once";
  EXPECT_EQ(firs, 1) << "block 2's scenery";
}

// The parameter is true for Enter and false for the button, and the generated names say which way
// failed.
INSTANTIATE_TEST_SUITE_P(Both, SceneGameWays, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Enter" : "SkipButton"; });

TEST_F(SceneGame, AnUntouchedBriefingTurnsAPageEvery5000TicksAndEndsAt20000) {
  OpenBriefing(11);
  struct Check {
    int ticks, label;
    const char* text;
  };
  // Labels follow stage 11's speakers: the general, the hero, then the general on both remaining
  // pages. The first two rows pin the turn to a single tick.
  const Check checks[] = {{5000, 4, "Any news from the "},
                          {5001, 1, "Our troops are close by "},
                          {10001, 4, "Here the enemy has massed "},
                          {15001, 4, "We will strike hard and take "},
                          {19999, 4, "We will strike hard and take "}};
  int done = 0;
  for (const Check& c : checks) {
    // The check ticks are totals from the opening, so only the difference is stepped: 5000, 1,
    // 5000, 5000 and 4998.
    Steps(c.ticks - done);
    done = c.ticks;
    EXPECT_EQ(State(), gsBriefingScene) << c.ticks;
    EXPECT_EQ(Label(c.label), c.text) << c.ticks;
  }
  // This is step 20000, on which the briefing ends by itself.
  Steps(1);
  EXPECT_EQ(State(), gsPlaying);
  EXPECT_EQ(S().Stage, 11);
}

TEST_F(SceneGame, EnterOnTheBriefingsLastTickStartsPlayOnlyOnce) {
  OpenBriefing(1);
  Steps(kBriefingEndTicks - 1);
  // The key press and the timeout now fall on the same step, and each alone would start play.
  PressEnter();
  Steps(1);
  EXPECT_EQ(State(), gsPlaying);
  int redoubts = 0, heroes = 0;
  for (int i = 0; i < game_->Engine().SpriteCount(); ++i) {
    redoubts += game_->Engine().SpriteAt(i)->Is(tags::kRedut);
    // Walker and shooter share this tag, so a single hero pair counts as two.
    heroes += game_->Engine().SpriteAt(i)->Is(tags::kKobrik);
  }
  EXPECT_EQ(redoubts, 1);
  EXPECT_EQ(heroes, 2) << "one walker and one shooter";
}

TEST_F(SceneGame, VictoryCannotBeSkippedAndLeadsToYourScoreAfter500Ticks) {
  game_->States().LeaveState(State());
  S().Stage = 15;
  // Play is set up by hand in place of a normal state change, so the stage number has to be in
  // place first.
  game_->Play()->GProc().SetupStageWithScenery();
  game_->States().EnterState(gsPlaying);
  Steps(5);
  game_->States().EnterState(gsVictoryScene);
  // Entering the state raises the flag and shows the screen before any step has run.
  EXPECT_TRUE(S().VictoryBackdrop);
  EXPECT_TRUE(Control("scr_scene_victory").Showing());
  Steps(1);
  EXPECT_EQ(game_->Engine().SpriteCount(), 1) << "only the pointer is left";
  PressEnter();
  // With the step before the key press this makes 499, so the scene must still be up. The next
  // step is the 500th and moves on to the score.
  Steps(498);
  EXPECT_EQ(State(), gsVictoryScene);
  Steps(1);
  EXPECT_EQ(State(), gsYourScore);
  EXPECT_FALSE(Control("scr_scene_victory").Visible());
}

}  // namespace
}  // namespace zx
