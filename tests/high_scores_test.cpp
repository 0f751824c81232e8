/*
 * Checks how a score enters the ten-row table of its difficulty, and how the high-score screen and
 * its clear prompt show and reset those tables. The first tests call InsertHighScore on a Session
 * filled by ResetHighScores and compare rows before and after. The later ones build the panels by
 * hand, enter the high-score state and then click buttons or set key-release flags, running ticks
 * until the state changes. Session is the shared state: the screen reads the tables and the viewed
 * difficulty from it, and the tests look at both the session and the control texts. Scores are
 * stored as text, so order has to be checked on their numeric value.
 */
#include "screens/high_scores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/states.h"
#include "tests/function_screen.h"

namespace zx {
namespace {

// Returns the score column of difficulty d from the top row down; 0 is easy, 1 medium and 2 hard.
std::vector<std::string> Scores(const Session& s, int d) {
  std::vector<std::string> out;
  for (const HighScoreRow& r : s.HighScoreTable[static_cast<size_t>(d)]) out.push_back(r.Score);
  return out;
}

Session DefaultTables() {
  Session s;
  ResetHighScores(s);
  return s;
}

// The default rows run from 1000 down to 100 in steps of 100. A new score takes the first row
// whose score is not greater: 550 passes row 5 with 600 and stops at row 6 with 500, while 600
// already stops at row 5.
TEST(InsertHighScore, EntersAtTheFirstRowItIsNotBelow) {
  struct Case {
    int score;
    bool entered;
    int row;  // 1-based; 0 when it did not enter
  };
  const Case cases[] = {
      {100, true, 10},    // ties the old row 10, which drops out
      {99, false, 0},     // below every row
      {1000, true, 1},    // ties row 1 and pushes it down
      {550, true, 6},     // between 600 and 500
      {600, true, 5},     // a tie goes above the stored row
      {123456, true, 1},  // far above
      {0, false, 0},      // nothing scored
      {-40, false, 0},    // below zero
  };
  for (const Case& c : cases) {
    // An insertion changes the table, so each case starts from fresh defaults and keeps a copy to
    // compare with.
    Session s = DefaultTables();
    const Session before = s;
    EXPECT_EQ(InsertHighScore(s, "Kolya", c.score, 1), c.entered) << c.score;
    if (!c.entered) {
      EXPECT_EQ(Scores(s, 1), Scores(before, 1)) << c.score;
      continue;
    }
    const auto& t = s.HighScoreTable[1];
    const auto& old = before.HighScoreTable[1];
    const size_t r = static_cast<size_t>(c.row - 1);
    EXPECT_EQ(t[r].Name, "Kolya") << c.score;
    EXPECT_EQ(t[r].Score, std::to_string(c.score)) << c.score;
    // Rows above stay, rows below move down by one, the old row 10 is lost.
    for (size_t i = 0; i < r; ++i) EXPECT_EQ(t[i].Score, old[i].Score) << c.score;
    // For row 10 this loop does not run, since nothing lies below it. For row 1 it checks that
    // nine old rows moved down.
    for (size_t i = r + 1; i < 10; ++i) EXPECT_EQ(t[i].Score, old[i - 1].Score) << c.score;
  }
}

// 750 fits between 800 in row 4's place above and 700 below, so it lands at index 3 and pushes 700
// to index 4.
TEST(InsertHighScore, TouchesOnlyItsOwnDifficulty) {
  Session s = DefaultTables();
  ASSERT_TRUE(InsertHighScore(s, "Olya", 750, 2));
  EXPECT_EQ(Scores(s, 0), Scores(DefaultTables(), 0));
  EXPECT_EQ(Scores(s, 1), Scores(DefaultTables(), 1));
  EXPECT_EQ(Scores(s, 2)[3], "750");
  EXPECT_EQ(Scores(s, 2)[4], "700");
}

// Place belongs to the position in the table and not to the player, so the numbers 1 to 10 must
// read the same after rows have moved.
TEST(InsertHighScore, MovesNamesWithTheirScoresButNotPlaces) {
  Session s = DefaultTables();
  ASSERT_TRUE(InsertHighScore(s, "A", 950, 0));
  ASSERT_TRUE(InsertHighScore(s, "B", 950, 0));  // newer above older
  ASSERT_TRUE(InsertHighScore(s, "C", 5000, 0));
  const auto& t = s.HighScoreTable[0];
  const std::vector<std::pair<std::string, std::string>> want = {{"C", "5000"},
                                                                 {kDefaultHighScoreName, "1000"},
                                                                 {"B", "950"},
                                                                 {"A", "950"},
                                                                 {kDefaultHighScoreName, "900"}};
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(t[i].Name, want[i].first) << i;
    EXPECT_EQ(t[i].Score, want[i].second) << i;
  }
  EXPECT_EQ(t[9].Score, "400");  // three rows dropped off the bottom
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(t[static_cast<size_t>(n - 1)].Place, std::to_string(n));
}

// 499 is below all ten rows and is refused. 500 already ties the first row, so it goes to the top
// and one of the old 500s drops out.
TEST(InsertHighScore, AFullTableOfEqualScoresTakesATieAtTheTop) {
  Session s = DefaultTables();
  for (auto& r : s.HighScoreTable[0]) r.Score = "500";
  EXPECT_FALSE(InsertHighScore(s, "low", 499, 0));
  ASSERT_TRUE(InsertHighScore(s, "tie", 500, 0));
  EXPECT_EQ(s.HighScoreTable[0][0].Name, "tie");
  for (const HighScoreRow& r : s.HighScoreTable[0]) EXPECT_EQ(r.Score, "500");
}

TEST(InsertHighScore, KeepsTheTableInOrderOverManyGames) {
  Session s = DefaultTables();
  uint32_t seed = 12345;
  for (int game = 0; game < 200; ++game) {
    // A fixed seed gives the same 200 scores on each run. The unsigned product wraps in a defined
    // way, and the shift drops the low bits, which vary least in such a generator. Scores lie
    // between 0 and 2999, so some games are refused and others enter.
    seed = seed * 1103515245u + 12345u;
    const int score = static_cast<int>((seed >> 8) % 3000);
    InsertHighScore(s, "p" + std::to_string(game), score, 2);
    const auto& t = s.HighScoreTable[2];
    // Compared as numbers, because as text "950" would sort above "1000".
    for (size_t i = 1; i < t.size(); ++i) ASSERT_GE(std::stoi(t[i - 1].Score), std::stoi(t[i].Score)) << game;
  }
}

// The high-score screen and the clear prompt on a hand-built panel tree.
class HighScoreScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHighScores(session);
    ctx.gui = &gui;
    ctx.states = &states;
    ctx.session = &session;
    others.At(gsMainMenu).enter = [this] { states.Store(gsMainMenu); };
    TGuiForm* p = Panel("scr_highscore");
    for (const char* b : {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard", "b_highscore_back",
                          "b_highscore_clear", "b_highscore_view"})
      p->Add<TGuiButton>()->Name = b;
    for (const char* prefix : {"n", "name", "score"})
      for (int r = 1; r <= 10; ++r) p->Add<TGuiLabel>()->Name = prefix + std::to_string(r);
    for (int col = 1; col <= 3; ++col)
      for (int d = 1; d <= 3; ++d)
        p->Add<TGuiLabel>()->Name = "t" + std::to_string(col) + "_" + std::to_string(d);
    TGuiForm* clear = Panel("scr_clear");
    for (const char* b : {"b_clear_yes", "b_clear_no"}) clear->Add<TGuiButton>()->Name = b;
    // The zx:: is needed because this fixture has the same name as the class under test. The
    // context pointers and the named controls are set up before the screens are made.
    screens = std::make_unique<zx::HighScoreScreens>(ctx);
    screens->Install();
  }
  TGuiForm* Panel(const char* name) {
    auto* p = gui.Add<TGuiForm>();
    p->Name = name;
    p->SetBounds(100, 100, 600, 400);
    p->SetVisible(false);
    return p;
  }
  TGuiControl* C(const std::string& name) { return gui.FindControl(name); }
  // Glyph 1 marks the selected tab and 0 the others.
  int Glyph(const char* tab) { return gui.Find<TGuiButton>(tab)->NormalGlyph; }
  // The release flags are set for a single dispatch and cleared afterwards, so one key press is
  // not seen again on the next tick.
  void Tick(std::initializer_list<int> released = {}) {
    for (int vk : released) session.KeyReleased[static_cast<size_t>(vk)] = true;
    states.TickDispatch(states.Current());
    session.KeyReleased.fill(false);
  }
  // Stops at the first change of state or after 150 ticks. It does not fail by itself, so the
  // caller has to check which state was reached.
  void RunToNextState() {
    const uint8_t from = states.Current();
    for (int i = 0; i < 150 && states.Current() == from; ++i) Tick();
  }

  GuiRoot gui;
  StateMachine states;
  // Built from states, so it must stay declared below it. screens comes last and is therefore
  // destroyed before the context and session it was given.
  zxtest::FunctionScreens others{states};
  Session session;
  ScreenContext ctx;
  std::unique_ptr<zx::HighScoreScreens> screens;
};

// 777 enters medium in row 4, below 1000, 900 and 800. The view counts difficulties from 0 but the
// label names count from 1, so view 1 shows the labels ending in _2.
TEST_F(HighScoreScreens, OpensOnTheViewedTableAndTabsSwitchIt) {
  ASSERT_TRUE(InsertHighScore(session, "Medium", 777, 1));
  session.HighScoreView = 1;  // as after a medium game entered the table
  states.EnterState(gsHighScores);
  EXPECT_EQ(Glyph("b_highscore_medium"), 1);
  EXPECT_EQ(Glyph("b_highscore_easy"), 0);
  EXPECT_EQ(Glyph("b_highscore_hard"), 0);
  EXPECT_EQ(C("name4")->Text(), "Medium");
  EXPECT_EQ(C("score4")->Text(), "777");
  EXPECT_EQ(C("n10")->Text(), "10");
  for (int col = 1; col <= 3; ++col)
    for (int d = 1; d <= 3; ++d)
      EXPECT_EQ(C("t" + std::to_string(col) + "_" + std::to_string(d))->Visible(), d == 2) << col << d;

  // No tick follows the click: the table and the tabs must have changed by the time Click returns.
  C("b_highscore_easy")->Click();
  EXPECT_EQ(session.HighScoreView, 0);
  EXPECT_EQ(Glyph("b_highscore_easy"), 1);
  EXPECT_EQ(Glyph("b_highscore_medium"), 0);
  EXPECT_EQ(C("score4")->Text(), "700");
  EXPECT_TRUE(C("t1_1")->Visible());
  EXPECT_FALSE(C("t1_2")->Visible());
  EXPECT_EQ(states.Current(), gsHighScores) << "a tab does not leave the screen";
}

TEST_F(HighScoreScreens, ClearingWhileViewingHardResetsEveryTable) {
  // Each table gets a foreign top row, so a reset limited to the viewed difficulty would leave X
  // in the other two.
  for (int d = 0; d < 3; ++d) InsertHighScore(session, "X", 5000, d);
  session.HighScoreView = 2;
  states.EnterState(gsHighScores);
  C("b_highscore_clear")->Click();
  RunToNextState();
  ASSERT_EQ(states.Current(), gsClearScoresPrompt);
  Tick({27});  // Esc is no
  RunToNextState();
  ASSERT_EQ(states.Current(), gsHighScores);
  EXPECT_EQ(C("name1")->Text(), "X");
  C("b_highscore_clear")->Click();
  RunToNextState();
  C("b_clear_yes")->Click();
  RunToNextState();
  ASSERT_EQ(states.Current(), gsHighScores);
  Session fresh;
  ResetHighScores(fresh);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(Scores(session, d), Scores(fresh, d)) << d;
  EXPECT_EQ(C("name1")->Text(), kDefaultHighScoreName) << "the screen shows the tables afresh";
  EXPECT_EQ(Glyph("b_highscore_hard"), 1);
  Tick({27});
  RunToNextState();
  EXPECT_EQ(states.Current(), gsMainMenu);
}

}  // namespace
}  // namespace zx
