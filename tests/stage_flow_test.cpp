// The screens around play against a hand-built panel tree: the flow's
// screens on a logic battlefield, with the music, mouse, timer
// and score-server hooks recorded.
#include "screens/stage_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "controls/gui_edit.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "tests/function_screen.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

using vk::kEnter, vk::kP, vk::kPause, vk::kF1;
constexpr int kEsc = vk::kEscape;
constexpr int kHomeLeft = 200, kHomeTop = 100;  // every panel; slides of 6 pixels a tick
using Music = std::pair<int, int>;

// The play screen itself, with its enters counted.
class CountingScreen final : public Screen {
 public:
  // Both arguments are kept by reference, so the wrapped screen and the counter must stay alive
  // while calls come in. FlowWorld declares countedPlay after flow, which means the wrapper is
  // destroyed before the screens it points into.
  CountingScreen(Screen& inner, int& enters) : inner_(inner), enters_(enters) {}
  void Enter(uint8_t code) override {
    // Counted before the call is passed on, so the enter is recorded even if the inner screen
    // changes state from within its own Enter.
    ++enters_;
    inner_.Enter(code);
  }
  void Tick(uint8_t code) override { inner_.Tick(code); }
  void Leave(uint8_t code) override { inner_.Leave(code); }
  void Render(uint8_t code, FrameLayers& layers) override { inner_.Render(code, layers); }
  CloseAction OnClose(uint8_t code) const override { return inner_.OnClose(code); }

 private:
  Screen& inner_;
  int& enters_;
};

// A PlayWorld with the flow's screens installed and its outside effects written into plain
// members. A test drives it with Click, Release and Tick, then reads the session, the panels and
// those records. The recording lambdas capture this, so an object must stay where it was built.
class FlowWorld : public PlayWorld {
 public:
  FlowWorld() {
    BuildPanels();
    ctx.gui = &gui;
    ctx.states = &states;
    ctx.session = &session;
    ctx.playSound = [this](const std::string& n) { sounds.push_back(n); };
    // Play frames and the frames of other screens go into one list under their state codes, so
    // frames.back() tells which screen drew last.
    ctx.frame = [this](uint8_t s) { frames.push_back(s); };
    ctx.setCursorVisible = [this](bool v) { cursorVisible = v; };
    StageFlowBackend b;
    b.switchMusic = [this](int from, int to) { music.emplace_back(from, to); };
    b.releaseMouse = [this] { ++mouseReleases; };
    b.playFrame = [this] { frames.push_back(gsPlaying); };
    b.setWindowTimer = [this](bool on) { windowTimer = on; };
    // Records the state that is current at the moment of sending, not just that a score was sent.
    // The send-score test uses this to show that the next screen has already been entered by then.
    b.submitScore = [this] { submittedIn.push_back(states.Current()); };
    flow = std::make_unique<StageFlowScreens>(ctx, gproc, std::move(b));
    flow->Install();
    // Wrapped after Install, because SetScreen puts the wrapper in the place of the play screen
    // that the flow has just installed. The wrapper still forwards each call to flow->Playing().
    countedPlay = std::make_unique<CountingScreen>(flow->Playing(), playEnters);
    states.SetScreen(gsPlaying, countedPlay.get());
    // The screens of others: only that they were entered.
    for (uint8_t code : {gsMainMenu, gsHighScores, gsBriefingScene, gsVictoryScene}) {
      // The enter handler stores its own code, so states.Current() reports the new screen just as
      // it would for a full one, and TickUntilLeft can see the change.
      others.Set(code, {[this, code] {
                          states.Store(code);
                          entered.push_back(code);
                        },
                        {},
                        {}});
    }
    // The tests depend on a freshly reset table: in the send-score cases 450 points earn a row and
    // 50 do not.
    ResetHighScores(session);
    session.PlayerName = "Tester";
  }

  GuiRoot gui;
  ScreenContext ctx;
  zxtest::FunctionScreens others{states};
  std::unique_ptr<StageFlowScreens> flow;
  std::unique_ptr<Screen> countedPlay;
  std::vector<uint8_t> frames, entered, submittedIn;
  std::vector<Music> music;
  int mouseReleases = 0, playEnters = 0;
  bool cursorVisible = false, windowTimer = false;

  TGuiControl* C(const std::string& name) const { return gui.FindControl(name); }
  // Asks the control itself, not its panel. With no score to count, the Next button is already
  // shown after one tick, while the stage-complete panel appears much later.
  bool Shown(const std::string& name) const { return C(name)->Visible(); }
  std::string Text(const std::string& name) const { return C(name)->Text(); }
  // Calls the handler directly, without a mouse position or a look at whether the button is
  // visible or enabled, and without a tick. Two clicks in a row therefore land between the same
  // two ticks. A failed ASSERT here ends Click but not the test that called it.
  void Click(const std::string& name) {
    TGuiControl* c = C(name);
    ASSERT_TRUE(c->OnClick) << name;
    c->OnClick(*c);
  }
  // One frame-timer tick: the current state's tick, then the key edges clear.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // The state is read anew on each pass, so when one tick changes the state, the next one
      // already goes to the new screen.
      states.TickDispatch(states.Current());
      // Clearing after the dispatch lets a released key be seen by exactly one tick. Otherwise a
      // single Esc would answer the next screen as well.
      session.KeyReleased.fill(false);
    }
  }
  // Sets all the keys before a single tick, so they arrive together. That tick counts: a
  // TickUntilLeft after Release starts from the tick following the one that took the key.
  void Release(std::initializer_list<int> vks) {
    for (int vk : vks) session.KeyReleased[static_cast<size_t>(vk)] = true;
    Tick();
  }
  // Ticks until the state changes; the number of ticks, or -1.
  int TickUntilLeft(int limit = 400) {
    // The starting state is taken on entry, so a change that happened before the call is not
    // noticed. The result counts the tick that made the change, and -1 means the limit ran out in
    // the same state.
    const uint8_t from = states.Current();
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (states.Current() != from) return i;
    }
    return -1;
  }
  int LiveSprites() const {
    int n = 0;
    // Sprites marked IsDead may still be in the engine's list, so they are left out rather than
    // relying on SpriteCount alone.
    for (int i = 0; i < engine.SpriteCount(); ++i) n += engine.SpriteAt(i)->IsDead ? 0 : 1;
    return n;
  }
  int VisibleScenery() const {
    int n = 0;
    for (int i = 0; i < engine.SpriteCount(); ++i) {
      const TSprite* s = engine.SpriteAt(i);
      // Counts just the three scenery tags, so heroes, mushrooms and dust don't disturb the
      // comparison made before and after the exit prompt.
      if ((s->Is(tags::kTree) || s->Is(tags::kElka) || s->Is(tags::kMObject)) && s->Visible) ++n;
    }
    return n;
  }
  // A panel that has slid away has to be put back at its home position, or its next showing would
  // start from the wrong place. The tests check this after the panel is hidden again.
  bool AtHome(const std::string& panel) const {
    return C(panel)->Left() == kHomeLeft && C(panel)->Top() == kHomeTop;
  }
  // A stage in play, as the briefing leaves it.
  void Play(int stage) {
    StartStage(stage);
    // Goes through EnterState, so the play screen's enter handler runs and playEnters rises by
    // one. A test that calls Play once expects 1 from then on, unless a new stage starts.
    states.EnterState(gsPlaying);
  }

 private:
  TGuiForm* Panel(const char* name) {
    auto* p = gui.Add<TGuiForm>();
    p->Name = name;
    p->SetBounds(kHomeLeft, kHomeTop, 400, 300);
    // Panels start hidden, so a later Shown proves that the flow brought the panel up.
    p->SetVisible(false);
    return p;
  }
  template <class T>
  T* In(TGuiForm* panel, const char* name) {
    auto* c = panel->Add<T>();
    c->Name = name;
    // The controls of a panel all get the same rectangle and lie on top of one another. That does
    // no harm here, as Click finds a button by name and not by position.
    c->SetBounds(kHomeLeft + 10, kHomeTop + 10, 80, 30);
    return c;
  }
  void BuildPanels() {
    In<TGuiButton>(Panel("scr_mainmenu"), "b_mainmenu_startgame");
    TGuiForm* dif = Panel("scr_choosedif");
    for (const char* b : {"b_choosedif_back", "b_choosedif_easy", "b_choosedif_medium", "b_choosedif_hard"})
      In<TGuiButton>(dif, b);
    TGuiForm* exit = Panel("scr_exittomm");
    In<TGuiButton>(exit, "b_exitmm_yes");
    In<TGuiButton>(exit, "b_exitmm_no");
    TGuiForm* complete = Panel("scr_stagecomplete");
    In<TGuiLabel>(complete, "sc_score");
    // Hidden from the start, unlike the other buttons, because the flow is expected to reveal it
    // only when the score has been counted out.
    In<TGuiButton>(complete, "b_stagecomplete_next")->SetVisible(false);
    Panel("scr_gameover");
    TGuiForm* score = Panel("scr_yourscoreis");
    In<TGuiLabel>(score, "yourscore");
    In<TGuiButton>(score, "b_yourscore_next");
    TGuiForm* country = Panel("scr_ycountry");
    In<TGuiEdit>(country, "e_ycountry");
    In<TGuiButton>(country, "b_ycountry_next");
    TGuiForm* send = Panel("scr_sendscore");
    In<TGuiButton>(send, "b_sendscore_yes");
    In<TGuiButton>(send, "b_sendscore_no");
  }
};

class StageFlowTest : public ::testing::Test, public FlowWorld {};

// --- the counter and the trim ------------------------------------------------------

TEST(ScoreCounter, StepsByTheDistanceLeft) {
  struct Case {
    const char* shown;
    int score;
    const char* next;
    bool finished;
  };
  const Case cases[] = {
      {"0", 2500, "100", false},     {"1499", 2500, "1599", false},  // 1001 short: by 100
      {"1500", 2500, "1510", false},                                 // exactly 1000: by 10
      {"2399", 2500, "2409", false},                                 // 101 short: by 10
      {"2400", 2500, "2401", false},                                 // exactly 100: by 1
      {"2499", 2500, "2500", false}, {"2500", 2500, "2500", true},
      {"2600", 2500, "2600", true},  {"0", 0, "0", true},
  };
  for (const Case& c : cases) {
    std::string label = c.shown;
    // The step that reaches the score still returns false, as 2499 to 2500 shows; the next call
    // finds nothing left and returns true. A label already past the score, such as 2600 of 2500,
    // is left alone and not counted down.
    EXPECT_EQ(ScoreCounterStep(label, c.score), c.finished) << c.shown << " of " << c.score;
    EXPECT_EQ(label, c.next) << c.shown << " of " << c.score;
  }
}

TEST(ScoreCounter, CountsTo2500ByHundredsThenTensThenOnes) {
  std::string label = "0";
  std::vector<int> sizes;
  // The loop condition makes the step and the body records its size, so the final call, which
  // changes nothing, adds no entry. The limit of 1000 entries ends the loop if the counter never
  // finishes.
  for (int shown = 0; sizes.size() < 1000 && !ScoreCounterStep(label, 2500); shown = std::stoi(label))
    sizes.push_back(std::stoi(label) - shown);
  ASSERT_EQ(label, "2500");
  // From 0 to 1500 more than 1000 points remain, giving 15 steps of 100. From 1500 to 2400 there
  // are 90 steps of 10, and the last 100 points go one by one: 205 steps in all.
  std::vector<int> want(15, 100);
  want.insert(want.end(), 90, 10);
  want.insert(want.end(), 100, 1);
  EXPECT_EQ(sizes, want);
}

TEST(TrimSpaces, OnlyTheSpaceCharacterIsTaken) {
  const std::pair<const char*, const char*> cases[] = {
      {"  Ruritania  ", "Ruritania"}, {"   ", ""}, {"", ""}, {"New  Zembla", "New  Zembla"}, {"\tX ", "\tX"}};
  // Spaces go from both ends while those inside a name stay. A tab is not a space here, so it also
  // shields whatever follows it: "\tX " loses just its last character.
  for (auto [in, out] : cases) EXPECT_EQ(TrimSpaces(in), out) << '"' << in << '"';
}

// --- new game and difficulty --------------------------------------------------------

TEST(StageFlowNewGame, StartsFreshAndTheDifficultyOpensTheBriefing) {
  for (uint8_t difficulty : {0, 1, 2}) {
    FlowWorld w;
    // Dirties the values a new game has to reset, so the checks below can't pass merely because
    // the session was fresh.
    w.session.SetScore(700);
    w.session.PendingScore = 30;
    w.session.Stage = 7;
    w.session.GameOverBackdrop = w.session.VictoryBackdrop = true;
    // Set to 1 so that the check on Lives shows that the number comes from the backend.
    w.flow->Backend().newGameLives = 1;
    // Store sets the state without running the menu's enter handler, which keeps the entered list
    // empty until the briefing opens.
    w.states.Store(gsMainMenu);
    w.Click("b_mainmenu_startgame");
    EXPECT_EQ(w.session.GetScore(), 0);
    EXPECT_EQ(w.session.PendingScore, 0);
    EXPECT_EQ(w.session.Stage, 1);
    EXPECT_FALSE(w.session.GameOverBackdrop || w.session.VictoryBackdrop);
    EXPECT_EQ(w.session.Lives, 1);
    EXPECT_EQ(w.states.Current(), gsChooseDifficulty);
    EXPECT_TRUE(w.Shown("scr_choosedif"));
    w.sounds.clear();
    // Twenty ticks are well short of the 101 a slide takes, so the choice is made while the panel
    // is still moving in.
    w.Tick(20);
    w.Click(
        std::vector<std::string>{"b_choosedif_easy", "b_choosedif_medium", "b_choosedif_hard"}[difficulty]);
    EXPECT_EQ(w.session.Difficulty, difficulty);
    EXPECT_TRUE(w.sounds.empty()) << "the click sounds only once the panel is gone";
    EXPECT_GT(w.TickUntilLeft(), 0);
    EXPECT_EQ(w.entered, std::vector<uint8_t>{gsBriefingScene});
    EXPECT_EQ(w.music, (std::vector<Music>{{kMenuMusic, kBriefingMusic}}));
    EXPECT_EQ(w.sounds, std::vector<std::string>{"check"});
    EXPECT_FALSE(w.Shown("scr_choosedif"));
    EXPECT_TRUE(w.AtHome("scr_choosedif"));
  }
}

TEST_F(StageFlowTest, EscOnTheDifficultyChoiceGoesBackToTheMenu) {
  states.Store(gsMainMenu);
  Click("b_mainmenu_startgame");
  Release({kEsc});  // during the slide-in: out from where the panel is
  // The way out takes 101 ticks after the one that took the key, even though the panel had barely
  // begun to come in. The menu music was never changed, so going back must not switch it either.
  EXPECT_EQ(TickUntilLeft(), 101);
  EXPECT_EQ(entered, std::vector<uint8_t>{gsMainMenu});
  EXPECT_TRUE(music.empty());
}

// --- pause and the exit prompt ---------------------------------------------------------

TEST(StageFlowPause, ResumesWithoutThePlayEnterHandler) {
  for (int key : {kP, kPause, kF1}) {
    FlowWorld w;
    w.Play(3);
    ASSERT_EQ(w.playEnters, 1);
    EXPECT_FALSE(w.cursorVisible);
    EXPECT_TRUE(w.windowTimer);
    TDust* dust = w.Spawn<TDust>(kDustPuff, 100.0f, 100.0f, 5);
    // Pending points pass into the score one per play tick, which makes the score a clock for
    // whether the stage is running: 1 after the tick with the key, still 1 after 30 paused ticks,
    // 2 after the first tick back in play.
    w.session.PendingScore = 5;
    w.Release({key});
    EXPECT_EQ(w.states.Current(), gsPaused) << key;
    EXPECT_TRUE(w.cursorVisible);
    EXPECT_FALSE(dust->Visible);
    EXPECT_EQ(w.sounds.back(), "check");
    EXPECT_EQ(w.session.GetScore(), 1) << "the stage ran on in the tick that took the key";
    // The play enter handler turns the timer on. Turned off by hand here, it stays off after the
    // resume, a second sign besides playEnters that the handler did not run.
    w.windowTimer = false;
    w.Tick(30);
    EXPECT_EQ(w.session.GetScore(), 1) << "the stage stands still while paused";
    EXPECT_EQ(w.frames.back(), gsPaused);
    w.Release({key});
    EXPECT_EQ(w.states.Current(), gsPlaying);
    EXPECT_EQ(w.playEnters, 1);
    EXPECT_FALSE(w.windowTimer);
    EXPECT_FALSE(w.cursorVisible);
    w.Tick();
    EXPECT_EQ(w.session.GetScore(), 2);
  }
}

TEST_F(StageFlowTest, EscAndPauseInOneTickOpenOnlyThePrompt) {
  Play(2);
  // Both keys are set in the same tick. If pause were handled too, the state would end as gsPaused
  // or the prompt would be covered, so Esc has to win and end the key handling.
  Release({kEsc, kP});
  EXPECT_EQ(states.Current(), gsExitToMenuPrompt);
  EXPECT_TRUE(Shown("scr_exittomm"));
}

TEST_F(StageFlowTest, EscOnTheExitPromptReturnsToPlayWithTheScenery) {
  Play(1);
  // The count is taken before the prompt hides the scenery and compared after the return. It must
  // be above zero, or the check for hidden scenery would prove nothing.
  const int scenery = VisibleScenery();
  ASSERT_GT(scenery, 0);
  TDust* dust = Spawn<TDust>(kDustPuff, 100.0f, 100.0f, 5);
  Release({kEsc});
  EXPECT_EQ(states.Current(), gsExitToMenuPrompt);
  EXPECT_EQ(VisibleScenery(), 0);
  EXPECT_FALSE(dust->Visible);
  EXPECT_TRUE(cursorVisible);
  EXPECT_EQ(mouseReleases, 1);
  EXPECT_TRUE(Shown("scr_exittomm"));
  // Lets the slide-in finish, so the answer is given with the panel resting at home and not on its
  // way.
  Tick(101);
  EXPECT_TRUE(AtHome("scr_exittomm"));
  Release({kEsc});
  EXPECT_FALSE(cursorVisible);
  EXPECT_EQ(sounds.back(), "check");
  EXPECT_EQ(TickUntilLeft(), 101);
  EXPECT_EQ(states.Current(), gsPlaying);
  // The return from the prompt is a resume, like the one from pause: the stage goes on without a
  // second enter, and the music is left as it was.
  EXPECT_EQ(playEnters, 1);
  EXPECT_EQ(VisibleScenery(), scenery);
  EXPECT_FALSE(Shown("scr_exittomm"));
  EXPECT_TRUE(AtHome("scr_exittomm"));
  EXPECT_TRUE(music.empty());
}

TEST_F(StageFlowTest, YesOnTheExitPromptClearsTheFieldForTheScore) {
  Play(2);
  session.SetScore(40);
  Release({kEsc});
  Tick(50);
  Click("b_exitmm_yes");
  Click("b_exitmm_no");  // too late: the first answer decides
  // The music changes at the click, before the panel has slid away, while the sprites are checked
  // once the state has moved on to the score screen.
  EXPECT_EQ(music, (std::vector<Music>{{kStageMusic, kMenuMusic}}));
  EXPECT_GT(TickUntilLeft(), 0);
  EXPECT_EQ(states.Current(), gsYourScore);
  EXPECT_EQ(LiveSprites(), 0);
  EXPECT_TRUE(Shown("scr_yourscoreis"));
  EXPECT_FALSE(Shown("scr_exittomm"));
  EXPECT_TRUE(AtHome("scr_exittomm"));
}

// --- stage complete ------------------------------------------------------------------------

TEST_F(StageFlowTest, StageCompletePanelShowsAtTick50AndCountsFromTick200) {
  Play(4);
  session.SetScore(30);
  states.EnterState(gsStageComplete);
  EXPECT_EQ(sounds.back(), "stagecomplete");
  EXPECT_FALSE(Shown("scr_stagecomplete"));
  Tick(50);
  EXPECT_FALSE(Shown("scr_stagecomplete"));
  // A screen's tick count starts at 0, so the first 50 ticks see 0 to 49 and the 51st is the one
  // that sees 50 and shows the panel.
  Tick();
  EXPECT_TRUE(Shown("scr_stagecomplete"));
  EXPECT_TRUE(cursorVisible);
  EXPECT_EQ(mouseReleases, 1);
  // These bring the total to 201 ticks, the last of which sees 200 and leaves the label at 0. The
  // next one makes the first step. With 30 points left the steps are of 1, so 29 more ticks reach
  // 30.
  Tick(150);
  EXPECT_EQ(Text("sc_score"), "0");
  Tick();
  EXPECT_EQ(Text("sc_score"), "1");
  Tick(29);
  EXPECT_EQ(Text("sc_score"), "30");
  EXPECT_FALSE(Shown("b_stagecomplete_next"));
  Release({kEnter});  // the counter finishes in this tick and takes the key
  EXPECT_TRUE(Shown("b_stagecomplete_next"));
  EXPECT_EQ(TickUntilLeft(), 101);
  EXPECT_FALSE(Shown("b_stagecomplete_next"));
  EXPECT_FALSE(Shown("scr_stagecomplete"));
  EXPECT_TRUE(AtHome("scr_stagecomplete"));
}

TEST_F(StageFlowTest, StageCompleteWithNoScoreOffersNextAtOnce) {
  Play(4);
  states.EnterState(gsStageComplete);
  // With a score of 0 the counter is finished on its first call, so the first tick both reveals
  // Next and accepts Enter, long before the panel itself is due.
  Release({kEnter});
  EXPECT_TRUE(Shown("b_stagecomplete_next"));
  Tick(50);
  EXPECT_TRUE(Shown("scr_stagecomplete")) << "made visible at tick 50 while it slides away";
  EXPECT_EQ(states.Current(), gsStageComplete);
  EXPECT_GT(TickUntilLeft(), 0);
  EXPECT_EQ(session.Stage, 5);
}

TEST(StageFlowStageComplete, LeadsOnByStage) {
  struct Case {
    int stage;
    uint8_t state;
    int nextStage;
    bool mushroomsKept;
  };
  const Case cases[] = {
      {4, gsPlaying, 5, true},
      {5, gsBriefingScene, 6, false},
      {10, gsBriefingScene, 11, false},
      {15, gsVictoryScene, 15, true},
  };
  for (const Case& c : cases) {
    FlowWorld w;
    w.Play(c.stage);
    w.Spawn<TGrib>(1, 300.0f, 200.0f, 9, 6);
    w.session.SetScore(5);
    w.states.EnterState(gsStageComplete);
    // Enough for the count to end: the first step comes in tick 202, the fifth point in tick 206,
    // and tick 207 finds the counter finished.
    w.Tick(210);
    w.Click("b_stagecomplete_next");
    EXPECT_TRUE(w.sounds.empty() || w.sounds.back() != "check") << "next makes no sound";
    ASSERT_GT(w.TickUntilLeft(), 0) << c.stage;
    EXPECT_EQ(w.states.Current(), c.state) << c.stage;
    // The stage number goes up on the way to the next stage or briefing, but stays at 15 when the
    // victory scene follows.
    EXPECT_EQ(w.session.Stage, c.nextStage) << c.stage;
    // Mushrooms survive from stage 4 into stage 5 and into the victory scene, while the two cases
    // that lead to a briefing clear them.
    EXPECT_EQ(w.CountLive(tags::kGrib) == 1, c.mushroomsKept) << c.stage;
    if (c.state == gsPlaying) {
      EXPECT_EQ(w.playEnters, 2) << c.stage;
      EXPECT_EQ(w.CountLive(tags::kKobrik), 2) << "a fresh hero pair";
    }
  }
}

// --- game over and the closing screens -------------------------------------------------------

TEST_F(StageFlowTest, TheLastLifeLostEndsInGameOverThenYourScore) {
  Play(3);
  session.Lives = 1;
  // The state changes inside LoseLife itself, so the checks that follow need no tick.
  gproc.LoseLife();
  EXPECT_EQ(states.Current(), gsGameOver);
  EXPECT_EQ(LiveSprites(), 0);
  EXPECT_EQ(music, (std::vector<Music>{{kStageMusic, kEndingMusic}}));
  EXPECT_EQ(sounds.back(), "gameover");
  EXPECT_FALSE(windowTimer);
  EXPECT_TRUE(session.GameOverBackdrop);
  Tick(60);
  EXPECT_FALSE(Shown("scr_gameover"));
  Tick();
  EXPECT_TRUE(Shown("scr_gameover"));
  EXPECT_TRUE(AtHome("scr_gameover"));
  // The 61 ticks already made and these 439 add up to 500 for the whole screen. The limit is
  // raised because the default of 400 would run out first.
  EXPECT_EQ(TickUntilLeft(600), 439);
  EXPECT_EQ(states.Current(), gsYourScore);
  EXPECT_FALSE(Shown("scr_gameover"));
}

TEST_F(StageFlowTest, YourScoreCountsThenOffersNext) {
  session.SetScore(2500);
  states.EnterState(gsYourScore);
  EXPECT_EQ(Text("yourscore"), "0");
  EXPECT_FALSE(Shown("b_yourscore_next"));
  Tick(41);
  EXPECT_EQ(Text("yourscore"), "0");
  Tick();
  EXPECT_EQ(Text("yourscore"), "100");
  int ticks = 42;
  while (Text("yourscore") != "2500" && ticks < 1000) {
    EXPECT_FALSE(Shown("b_yourscore_next"));
    Tick();
    ++ticks;
  }
  // The first 41 ticks leave the label at 0, then one step per tick takes the 205 steps to 2500.
  // One more tick is needed for the counter to report that it is done, and that tick shows Next.
  EXPECT_EQ(ticks, 41 + 205);
  Tick();
  EXPECT_TRUE(Shown("b_yourscore_next"));
  Click("b_yourscore_next");
  EXPECT_EQ(sounds.back(), "check");
  EXPECT_EQ(TickUntilLeft(), 101);
  EXPECT_EQ(states.Current(), gsYourCountry);
}

TEST_F(StageFlowTest, EnterAfterTick100SkipsTheRestOfTheCount) {
  session.SetScore(2500);
  states.EnterState(gsYourScore);
  Tick(100);
  Release({kEnter});  // ScreenTicks is 100: too early
  EXPECT_FALSE(ctx.choice.Any());
  // This tick sees 101 and the key is taken. Before it the count had made 60 of its 205 steps,
  // 1500 by hundreds and 450 by tens, so the label stood at 1950 and Next had not been offered.
  Release({kEnter});
  EXPECT_TRUE(ctx.choice.Test(1));
  EXPECT_GT(TickUntilLeft(), 0);
  EXPECT_EQ(states.Current(), gsYourCountry);
  EXPECT_LT(std::stoi(Text("yourscore")), 2500);
}

TEST_F(StageFlowTest, ABlankCountryKeepsNextDisabledAndSpacesAreKept) {
  // A name made of spaces counts as blank for the Next button, yet the edit shows it unchanged.
  session.Country = "   ";
  states.EnterState(gsYourCountry);
  EXPECT_EQ(Text("e_ycountry"), "   ");
  EXPECT_TRUE(C("e_ycountry")->Focused());
  EXPECT_TRUE(Shown("b_ycountry_next"));
  Tick(101);
  Release({kEnter});
  EXPECT_FALSE(C("b_ycountry_next")->Enabled());
  // Enter was released while the button was disabled, so it must not have been remembered: 150
  // ticks, more than a slide needs, leave the screen where it is.
  EXPECT_EQ(TickUntilLeft(150), -1);
  C("e_ycountry")->SetText("  Ruritania ");
  Tick();
  EXPECT_TRUE(C("b_ycountry_next")->Enabled());
  Release({kEnter});
  EXPECT_EQ(sounds.back(), "check");
  EXPECT_GT(TickUntilLeft(), 0);
  EXPECT_EQ(states.Current(), gsSendScorePrompt);
  // Trimming decides only whether the name is blank; the session keeps the text with its spaces.
  EXPECT_EQ(session.Country, "  Ruritania ");
}

TEST(StageFlowSendScore, BothAnswersKeepTheScoreLocally) {
  struct Case {
    const char* answer;  // a button, or "esc"
    int score;
    uint8_t next;
    bool sent;
  };
  const Case cases[] = {
      {"b_sendscore_yes", 5000, gsHighScores, true},
      {"b_sendscore_no", 5000, gsHighScores, false},
      {"esc", 450, gsHighScores, false},
      {"b_sendscore_no", 50, gsMainMenu, false},
      {"b_sendscore_yes", 50, gsMainMenu, true},
  };
  for (const Case& c : cases) {
    FlowWorld w;
    w.session.SetScore(c.score);
    w.session.Difficulty = 1;
    w.states.EnterState(gsSendScorePrompt);
    w.Tick(10);
    if (std::string(c.answer) == "esc") {
      w.Release({kEsc});
    } else {
      w.Click(c.answer);
    }
    // The answer is silent at first. The sound comes when the panel has gone, as on the difficulty
    // choice, so the list is checked here and again after the state has changed.
    EXPECT_TRUE(w.sounds.empty()) << c.answer;
    ASSERT_GT(w.TickUntilLeft(), 0) << c.answer;
    EXPECT_EQ(w.entered, std::vector<uint8_t>{c.next}) << c.answer << " " << c.score;
    EXPECT_EQ(w.music, (std::vector<Music>{{kEndingMusic, kMenuMusic}}));
    EXPECT_EQ(w.sounds, std::vector<std::string>{"check"});
    // Sending depends on the answer alone: 50 points are sent after a yes although they earn no
    // row. The recorded state is the next screen, which shows that the sending comes after its
    // enter.
    EXPECT_EQ(w.submittedIn, c.sent ? std::vector<uint8_t>{c.next} : std::vector<uint8_t>{}) << c.answer;
    const auto& medium = w.session.HighScoreTable[1];
    // Rows hold the score as text, so the number is converted before comparing. The table is
    // chosen by difficulty, 1 here, and the same index becomes the view that opens.
    const bool listed = std::any_of(medium.begin(), medium.end(), [&](const HighScoreRow& r) {
      return r.Name == "Tester" && r.Score == std::to_string(c.score);
    });
    EXPECT_EQ(listed, c.next == gsHighScores) << c.answer << " " << c.score;
    if (c.next == gsHighScores) {
      EXPECT_EQ(w.session.HighScoreView, 1);
    }
    EXPECT_FALSE(w.Shown("scr_sendscore"));
  }
}

TEST_F(StageFlowTest, AWholeGameChangesTheMusicAtEachTurn) {
  states.Store(gsMainMenu);
  Click("b_mainmenu_startgame");
  Click("b_choosedif_hard");
  TickUntilLeft();
  ASSERT_EQ(states.Current(), gsBriefingScene);
  // The briefing here is just a recorder and doesn't end by itself, so play is started by hand.
  // This is why no switch from the briefing music to the stage music appears in the list checked
  // at the end.
  Play(1);  // the briefing's end, with its own 4 -> 2
  session.Lives = 1;
  session.SetScore(1234);
  gproc.LoseLife();
  Tick(kGameOverTicks);
  ASSERT_EQ(states.Current(), gsYourScore);
  // Past tick 100, when Enter begins to work, but well before 1234 points are counted out, so the
  // key cuts the count short.
  Tick(120);
  Release({kEnter});
  TickUntilLeft();
  session.Country = "Ruritania";
  C("e_ycountry")->SetText("Ruritania");
  Tick(101);
  Release({kEnter});
  TickUntilLeft();
  ASSERT_EQ(states.Current(), gsSendScorePrompt);
  Tick(101);
  Click("b_sendscore_no");
  TickUntilLeft();
  EXPECT_EQ(states.Current(), gsHighScores);
  // Index 2 is the hard table, chosen by the button clicked at the beginning, and 1234 points take
  // the top row of the freshly reset table.
  EXPECT_EQ(session.HighScoreTable[2][0].Score, "1234");
  EXPECT_EQ(music,
            (std::vector<Music>{
                {kMenuMusic, kBriefingMusic}, {kStageMusic, kEndingMusic}, {kEndingMusic, kMenuMusic}}));
}

}  // namespace
}  // namespace zx
