// The stage controller: score drain, planting, the wave, the end of a stage,
// the breakthrough limit, lost lives, the clears and the spawners.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/function_screen.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

using StageControl = PlayFixture;

// Records the handlers the controller runs; enter handlers store their code.
class StateLog {
 public:
  // The handlers capture this and the state machine by address, so a StateLog must stay where it
  // was built, and both must outlive any state change. Storing the code on entry stands in for
  // what a real screen does, so later calls see the new current state.
  StateLog(StateMachine& states, std::initializer_list<uint8_t> codes) : screens_(states) {
    for (uint8_t code : codes) {
      screens_.Set(code, {[this, &states, code] {
                            log.push_back("enter " + std::to_string(code));
                            states.Store(code);
                          },
                          nullptr, [this, code] { log.push_back("leave " + std::to_string(code)); }});
    }
  }
  // Declared before screens_ and so destroyed after it: the handlers that write here are gone
  // before the log is.
  std::vector<std::string> log;

 private:
  zxtest::FunctionScreens screens_;
};

// Takes the row before the column, while TGrib's constructor wants the column first. The sprite
// sits 10 points below the middle of its cell.
TGrib* PlantAt(PlayWorld& w, int kind, int row, int col) {
  return w.Spawn<TGrib>(kind, CellGrid::CentreXOf(col), CellGrid::CentreYOf(row) + 10, col, row);
}

TEST_F(StageControl, ScoreDrainStepsByTheSizeOfWhatIsPending) {
  struct Case {
    int pending, scoreGain, pendingAfter;
  };
  // The limits are exclusive: above 1000 a call moves 100 points, above 100 it moves 10, and
  // otherwise 1. So 1001 drops to 901 and the next call would move 10. A negative amount is thrown
  // away without lowering the score.
  const Case cases[] = {
      {5000, 100, 4900}, {1001, 100, 901}, {1000, 10, 990}, {101, 10, 91},
      {100, 1, 99},      {1, 1, 0},        {0, 0, 0},       {-7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    session.SetScore(1234);
    session.PendingScore = c.pending;
    gproc.DrainScore();
    EXPECT_EQ(session.GetScore(), 1234 + c.scoreGain);
    EXPECT_EQ(session.PendingScore, c.pendingAfter);
  }
}

TEST_F(StageControl, SetupResetsTheStageAndDerivesTheTableFromTheDifficulty) {
  struct Case {
    uint8_t difficulty;
    int soldiers7, mushrooms, mazyt, plane, limit;
  };
  const TLevelSetting b = TestLevelSetting();
  // For stage 7 the soldier counts come to 31, 42 and 34, so the middle difficulty has the most
  // here. The breakthrough limit shrinks as the difficulty rises: two more than the table on 0,
  // two fewer on 2.
  const Case cases[] = {
      {0, 7 + 24, b.MushroomCount - 5, b.MazytInterval - 1000, b.PlaneInterval + 1000,
       b.BreakthroughLimit + 2},
      {1, 7 + 35, b.MushroomCount, b.MazytInterval, b.PlaneInterval, b.BreakthroughLimit},
      {2, 2 * 7 + 20, b.MushroomCount + 5, b.MazytInterval + 1000, b.PlaneInterval - 500,
       b.BreakthroughLimit - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    auto w = std::make_unique<PlayWorld>();
    w->session.Difficulty = c.difficulty;
    w->session.Stage = 7;
    w->session.Breakthroughs = 4;
    w->session.EnemiesAlive = 3;
    // An odd value that no table entry is expected to hold, so the timer check below can tell a
    // copied old interval from a freshly derived one.
    w->Level().PrizMushroomInterval = 77;  // as a previous stage left it
    w->field.Slot(kSlotMagnet).Active = true;
    w->field.ResetBonusesPending = false;
    w->gproc.SetupStage();

    EXPECT_EQ(w->gproc.Phase, kPhaseSpawning);
    EXPECT_EQ(w->gproc.LevelBannerTicks, 300);
    EXPECT_FALSE(w->field.StageStarted);
    EXPECT_EQ(w->session.Breakthroughs, 0);
    EXPECT_EQ(w->session.EnemiesAlive, 0);
    EXPECT_TRUE(w->gproc.Planting);
    // The countdowns come from the table before this setup adjusted it.
    EXPECT_EQ(w->gproc.SpawnTimers[kSpawnPrizMushroom], 77);
    EXPECT_EQ(w->gproc.SpawnTimers[kSpawnMazyt], b.MazytInterval);
    // Bonuses survive unless a reset is pending.
    EXPECT_TRUE(w->field.SlotActive(kSlotMagnet));

    // LevelSettings is indexed by the stage number itself, with no shift. Setup fills in pictures
    // beyond the current stage, which is why entries 5 and 11 are looked at too, although the
    // stage is 7.
    const TLevelSetting& l = w->session.LevelSettings[7];
    EXPECT_EQ(l.SoldierCount, c.soldiers7);
    EXPECT_EQ(l.MushroomCount, c.mushrooms);
    EXPECT_EQ(l.MazytInterval, c.mazyt);
    EXPECT_EQ(l.PlaneInterval, c.plane);
    EXPECT_EQ(l.BreakthroughLimit, c.limit);
    EXPECT_EQ(l.GrenadeCount, 15);
    EXPECT_EQ(l.BackgroundImage, "fon_2");
    EXPECT_EQ(l.RedutImage, "redut_2");
    EXPECT_EQ(w->session.LevelSettings[5].BackgroundImage, "fon_1");
    EXPECT_EQ(w->session.LevelSettings[11].RedutImage, "redut_3");

    // The hero pair stands on the bottom edge, walker first.
    TKobrik* walker = w->field.HeroWalker.Get();
    TKobrik* shooter = w->field.HeroShooter.Get();
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(walker->Kind, kKobrikWalker);
    EXPECT_EQ(shooter->Kind, kKobrikShooter);
    EXPECT_FLOAT_EQ(shooter->X, 400);
    // Y is the sprite's top, so the scaled visible height and the scaled offset are taken from 600
    // to put the feet exactly on the lower edge.
    EXPECT_FLOAT_EQ(shooter->Y, 600 - (shooter->VisibleHeight() + shooter->OffsetY) * shooter->ScaleY);
  }
}

TEST_F(StageControl, PendingBonusResetClearsEverySlot) {
  // The slot starts active and away from its rest position, so each check below sees a real
  // change. A reset slot is not all zeros: its Y returns to 250. The setup also uses up the
  // pending flag, so a later setup would keep the bonuses again.
  field.Slot(kSlotRockets) = BonusSlot{1, 2, true, 12, 0};
  field.ResetBonusesPending = true;
  gproc.SetupStage();
  EXPECT_FALSE(field.SlotActive(kSlotRockets));
  EXPECT_EQ(field.Slot(kSlotRockets).Count, 0);
  EXPECT_FLOAT_EQ(field.Slot(kSlotRockets).Y, 250);
  EXPECT_FALSE(field.ResetBonusesPending);
}

TEST_F(StageControl, PlantingRunsOnlyOnTheFirstStageOfEachBlock) {
  for (int stage = 1; stage <= kStageCount; ++stage) {
    SCOPED_TRACE(stage);
    auto w = std::make_unique<PlayWorld>();
    w->session.Stage = stage;
    w->Level().MushroomCount = 3;
    w->gproc.Planting = true;
    w->gproc.PlantTimer = 1;
    const uint32_t before = w->rng.State();
    // With the timer at 1 the first call already makes an attempt, then one follows every ten
    // calls: calls 1, 11, 21 and so on to 81, nine attempts in all. Three mushrooms are wanted,
    // which leaves six attempts to spare for cells already taken.
    for (int i = 0; i < 1 + 10 * 8; ++i) w->gproc.PlantStep();
    const bool plants = stage == 1 || stage == 6 || stage == 11;
    EXPECT_EQ(w->CountLive(tags::kGrib), plants ? 3 : 0);
    EXPECT_EQ(w->gproc.MushroomsPlanted, plants ? 3 : 0);
    // Planting ends itself once the wanted number stands. On the other stages the step returns
    // without clearing the flag, so it stays true there.
    EXPECT_EQ(w->gproc.Planting, !plants);
    if (!plants) {
      // A stage that plants nothing must not draw either, or all later random choices would shift.
      EXPECT_EQ(w->rng.State(), before);
    }
  }
}

TEST_F(StageControl, PlantingOnAnOccupiedCellLosesTheAttempt) {
  session.Stage = 1;
  Level().MushroomCount = 5;
  gproc.Planting = true;
  gproc.PlantTimer = 1;
  // The twin starts from the generator's present state and draws ahead of it, so the test can
  // foretell what PlantStep will pick. This works only while the draws here keep the same order
  // and ranges as those in the controller.
  RandomGen t = Twin();
  const int c = t.Random(23), r = t.Random(13) + 1;
  // The draws give a column of 0 to 22 and a row of 1 to 13, and the grid cell is one further on
  // in both, so rows 2 to 14 can be planted. A soldier blocks the cell here, so it is not just
  // another mushroom that does.
  Cell(r + 1, c + 1).SoldierHere = 1;

  gproc.PlantStep();
  EXPECT_EQ(CountLive(tags::kGrib), 0);
  EXPECT_EQ(gproc.MushroomsPlanted, 0);
  EXPECT_EQ(gproc.PlantTimer, 10);
  EXPECT_EQ(rng.State(), t.State()) << "a lost attempt draws only the cell";

  // The lost attempt set the timer back to 10. Nine calls bring it down to 1, and the tenth,
  // further down, tries again.
  for (int i = 0; i < 9; ++i) gproc.PlantStep();
  EXPECT_EQ(CountLive(tags::kGrib), 0);
  const int c2 = t.Random(23), r2 = t.Random(13) + 1;
  // Guards the test itself: had the second draw hit the blocked cell again, the expectations below
  // would not apply. The fixture's seed decides this.
  ASSERT_FALSE(c2 == c && r2 == r);
  // The draws come in the order column, row, x shift, y shift, kind, each in its own statement so
  // that the order is fixed. Cells are 35 points wide, and the shift keeps the mushroom 10 to 24
  // points in: column 4 gives an x between 150 and 164.
  const int x = 35 * c2 + 10 + t.Random(15);
  const int y = 35 * r2 + 10 + t.Random(15);
  const int kind = t.Random(5) + 1;
  gproc.PlantStep();
  TGrib* g = First<TGrib>(tags::kGrib);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Col, c2 + 1);
  EXPECT_EQ(g->Row, r2 + 1);
  EXPECT_FLOAT_EQ(g->BaseX, static_cast<float>(x));
  EXPECT_FLOAT_EQ(g->BaseY, static_cast<float>(y));
  EXPECT_EQ(g->Kind, kind);
  EXPECT_EQ(Cell(r2 + 1, c2 + 1).MushroomsHere, 1);
  EXPECT_EQ(gproc.MushroomsPlanted, 1);
}

TEST_F(StageControl, WaveEntryColumnsFollowTheStage) {
  struct Case {
    int first, last;
    std::vector<int> table;  // what each draw gives; empty: no draw
  };
  // The order inside a table matters, since the draw is an index into it: on stage 5 a draw of 2
  // gives column 11. An empty table means column 22 with the generator untouched.
  const Case cases[] = {
      {1, 3, {}},
      {4, 7, {22, 0, 11}},
      {8, 10, {22, 0, 6, 14}},
  };
  for (const Case& c : cases) {
    for (int stage = c.first; stage <= c.last; ++stage) {
      SCOPED_TRACE(stage);
      session.Stage = stage;
      std::set<int> seen;
      for (int i = 0; i < 60; ++i) {
        RandomGen t = Twin();
        const int expected =
            c.table.empty() ? 22 : c.table[static_cast<size_t>(t.Random(static_cast<int>(c.table.size())))];
        ASSERT_EQ(gproc.WaveEntryColumn(), expected);
        // Equal states show that the number of draws matches as well as the result, so stages 1 to
        // 3 are held to drawing nothing.
        ASSERT_EQ(rng.State(), t.State());
        seen.insert(expected);
      }
      // Makes sure that the 60 rounds reached all the entries. Otherwise a wrong one could go
      // unnoticed because it was never drawn.
      EXPECT_EQ(seen.size(), c.table.empty() ? 1u : c.table.size());
    }
  }
  // The last block has no table: any column from 1 to 21 may come up, always at the cost of one
  // draw.
  for (int stage = 11; stage <= 15; ++stage) {
    session.Stage = stage;
    for (int i = 0; i < 60; ++i) {
      RandomGen t = Twin();
      ASSERT_EQ(gproc.WaveEntryColumn(), t.Random(21) + 1);
    }
  }
}

TEST_F(StageControl, WaveSoldiersEnterAfterTheBannerEverySeventyTicks) {
  session.Stage = 2;
  Level().SoldierCount = 3;
  gproc.Phase = kPhaseSpawning;
  gproc.SoldierTimer = 30;
  field.StageStarted = false;
  // These hundred calls would run the timer of 30 out several times over, yet they must not touch
  // it: the first soldier below still enters on tick 30.
  for (int i = 0; i < 100; ++i) gproc.SpawnWaveStep();
  EXPECT_EQ(CountLive(tags::kNemec), 0) << "nothing enters while the banner shows";

  field.StageStarted = true;
  std::vector<int> spawnTicks;
  for (int tick = 1; tick <= 400; ++tick) {
    const int before = CountLive(tags::kNemec);
    gproc.SpawnWaveStep();
    if (CountLive(tags::kNemec) > before) spawnTicks.push_back(tick);
  }
  // 30 from the starting timer, then 70 more each time. The third soldier fills SoldierCount and
  // completes the wave, so the remaining 230 ticks bring no one.
  EXPECT_EQ(spawnTicks, (std::vector<int>{30, 100, 170}));
  EXPECT_EQ(gproc.Phase, kPhaseWaveComplete);
  for (TNemec* n : Live<TNemec>(tags::kNemec)) {
    EXPECT_FLOAT_EQ(n->X, 787);  // the right edge on stages 1-3
    // Stages 1 to 3 give an entry column of 22, and the soldier reports 23: entry columns count
    // from 0, while Col counts from 1.
    EXPECT_EQ(n->Col, 23);
  }
}

// Grown mushrooms, then the end of the stage.
class StageEnd : public PlayFixture {
 protected:
  // The log takes over gsStageComplete, so reaching the end of the stage is recorded and no real
  // screen is needed. Two calls of Grow bring the first mushroom from growth 1 to 3, and the
  // second stays at 1 to show that the harvest passes it by. The limit of 5 is what the lost-line
  // case below reaches.
  StageEnd() : states_log(states, {gsStageComplete}) {
    gproc.Phase = kPhaseWaveComplete;
    Level().BreakthroughLimit = 5;
    grown = PlantAt(*this, 2, 5, 5);
    grown->Grow();
    grown->Grow();
    small = PlantAt(*this, 3, 8, 8);
  }
  StateLog states_log;
  TGrib* grown = nullptr;
  TGrib* small = nullptr;
};

TEST_F(StageEnd, HarvestWaitsWhileEnemiesLiveThenEndsTheStage) {
  session.EnemiesAlive = 1;
  for (int i = 0; i < 50; ++i) gproc.Tick();
  EXPECT_EQ(grown->Growth, 3);
  EXPECT_FALSE(gproc.HarvestDone);

  session.EnemiesAlive = 0;
  const int effects = SoundCount("grib_effect");
  gproc.Tick();
  EXPECT_EQ(grown->Growth, 1);
  EXPECT_EQ(small->Growth, 1);
  // The harvest's points may be waiting or already partly drained into the score within the same
  // tick, so the sum is what can be relied on.
  EXPECT_EQ(session.GetScore() + session.PendingScore, 5);
  EXPECT_EQ(SoundCount("grib_effect"), effects + 1);
  EXPECT_FALSE(gproc.HarvestDone);

  // Ten ticks on, the next look finds nothing grown.
  for (int i = 0; i < 9; ++i) gproc.Tick();
  EXPECT_FALSE(gproc.HarvestDone);
  gproc.Tick();
  EXPECT_TRUE(gproc.HarvestDone);
  EXPECT_EQ(gproc.CompleteTimer, 199) << "200, counted from the tick that found nothing";

  // A special soldier arriving now holds the countdown.
  for (int i = 0; i < 100; ++i) gproc.Tick();
  // The hundred ticks above brought the countdown from 199 to 99. While an enemy lives it stands
  // still, however many ticks pass, and then goes on from 99 instead of starting over.
  session.EnemiesAlive = 2;
  for (int i = 0; i < 500; ++i) gproc.Tick();
  EXPECT_EQ(gproc.CompleteTimer, 99);
  EXPECT_TRUE(states_log.log.empty());
  session.EnemiesAlive = 0;
  // 98 ticks take the countdown from 99 to 1, so the state must not have changed yet. One more
  // reaches 0 and enters the stage-complete state.
  for (int i = 0; i < 98; ++i) gproc.Tick();
  EXPECT_TRUE(states_log.log.empty());
  gproc.Tick();
  EXPECT_EQ(states_log.log, (std::vector<std::string>{"enter 15"}));
}

TEST_F(StageEnd, NoHarvestWhileTheWaveEntersOrTheStageIsLost) {
  struct Case {
    const char* what;
    uint8_t phase;
    int lives, breakthroughs;
  };
  // Each row breaks one condition and leaves the others met, so a growth still at 3 can be put
  // down to that condition. Five breakthroughs equal the fixture's limit, and reaching it is
  // enough.
  const Case cases[] = {
      {"wave still entering", kPhaseSpawning, 3, 0},
      {"no lives", kPhaseWaveComplete, 0, 0},
      {"line broken", kPhaseWaveComplete, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gproc.Phase = c.phase;
    session.Lives = c.lives;
    session.Breakthroughs = c.breakthroughs;
    gproc.CheckStageEnd();
    EXPECT_EQ(grown->Growth, 3);
  }
}

TEST_F(StageControl, BreakthroughLimitDropsTheGrenadesOnce) {
  Level().BreakthroughLimit = 3;
  Level().GrenadeCount = 15;
  field.RedutLineY = 491;
  // One short of the limit, to show that the check fires on reaching 3 and not before.
  session.Breakthroughs = 2;
  gproc.CheckBreakthroughLimit();
  EXPECT_EQ(CountLive(tags::kGranata), 0);

  session.Breakthroughs = 3;
  gproc.CheckBreakthroughLimit();
  std::vector<TGranata*> grenades = Live<TGranata>(tags::kGranata);
  ASSERT_EQ(grenades.size(), 15u);
  std::set<float> xs;
  for (TGranata* g : grenades) {
    EXPECT_GE(g->X, 50);
    EXPECT_LE(g->X, 749);
    // The grenades start 10 points above the line held in RedutLineY: 491 - 10 = 481.
    EXPECT_FLOAT_EQ(g->Y, 481);
    xs.insert(g->X);
  }
  EXPECT_GT(xs.size(), 5u) << "spread along the line";
  EXPECT_EQ(gproc.Phase, kPhaseClosed);
  // The limit is still reached at this point, so a count that stays at 15 shows that closing the
  // phase keeps a second volley from falling.
  gproc.CheckBreakthroughLimit();
  EXPECT_EQ(CountListed(tags::kGranata), 15);
}

TEST_F(StageControl, ZeroLimitDropsTheGrenadesOnTheFirstTick) {
  StartStage(2);
  // With no breakthroughs yet, 0 already equals the limit, so the line counts as broken before any
  // enemy has crossed it.
  Level().BreakthroughLimit = 0;
  gproc.Tick();
  EXPECT_EQ(CountLive(tags::kGranata), Level().GrenadeCount);
}

TEST_F(StageControl, SpawnersCountWhileTheBannerShows) {
  StartStage(2);
  // A copy, not a reference: the ticks below change the live timers, and each must end exactly 10
  // lower than it was here. The spawners do not wait for StageStarted as the wave does.
  const auto timers = gproc.SpawnTimers;
  for (int i = 0; i < 10; ++i) gproc.Tick();
  for (int i = 0; i < kSpawnerCount; ++i)
    EXPECT_EQ(gproc.SpawnTimers[static_cast<size_t>(i)], timers[static_cast<size_t>(i)] - 10) << i;
  EXPECT_EQ(gproc.SoldierTimer, 30) << "the wave waits for the banner";
  EXPECT_EQ(CountLive(tags::kNemec), 0);
}

TEST_F(StageControl, LosingALifeRestartsTheStageWithFewerMushrooms) {
  StateLog states_log(states, {gsPlaying, gsGameOver});
  StartStage(3);
  // Twelve mushrooms in separate rows of one column. Losing a life takes ten of them, each with
  // its own sound, and leaves two.
  for (int i = 0; i < 12; ++i) PlantAt(*this, 1 + i % 5, 2 + i, 3);
  gproc.SoldiersSpawned = 9;
  session.Breakthroughs = 4;
  // This pointer is read again after the restart, so LoseLife has to mark the old walker dead
  // without freeing it at once.
  TKobrik* oldWalker = field.HeroWalker.Get();
  const int effects = SoundCount("grib_effect");

  gproc.LoseLife();
  EXPECT_EQ(session.Lives, 2);
  EXPECT_EQ(session.Stage, 3);
  EXPECT_EQ(gproc.SoldiersSpawned, 0);
  EXPECT_EQ(session.Breakthroughs, 0);
  EXPECT_EQ(gproc.Phase, kPhaseSpawning);
  // SetupStage by itself turns planting on. A restart after a lost life must end with it off, or
  // the mushrooms just taken would be planted again.
  EXPECT_FALSE(gproc.Planting);
  EXPECT_TRUE(oldWalker->IsDead);
  EXPECT_NE(field.HeroWalker.Get(), oldWalker);
  EXPECT_EQ(CountLive(tags::kGrib), 2);
  EXPECT_EQ(SoundCount("grib_effect"), effects + 10);
  // The restart leaves play and enters it again, so both handlers run in that order, even though
  // the state is the same before and after.
  EXPECT_EQ(states_log.log, (std::vector<std::string>{"leave 12", "enter 12"}));
  EXPECT_EQ(CountLive(tags::kRedut), 1);
  EXPECT_EQ(CountLive(tags::kTree), 4);

  // The last life goes to game over and leaves the field alone.
  states_log.log.clear();
  // Lives is not counted down to 0 on the way to game over. It stays at 1, the playing state's
  // leave handler does not run, and the hero and mushrooms remain on the field.
  session.Lives = 1;
  gproc.LoseLife();
  EXPECT_EQ(session.Lives, 1);
  EXPECT_EQ(states_log.log, (std::vector<std::string>{"enter 13"}));
  EXPECT_EQ(CountLive(tags::kGrib), 2);
  EXPECT_NE(field.HeroWalker.Get(), nullptr);
  EXPECT_FALSE(field.HeroWalker.Get()->IsDead);
}

// A sprite whose removal leaves behind one that a stage clear spares.
class LeavesSceneryOnDead : public TSprite {
 public:
  LeavesSceneryOnDead(TSpriteEngine* e, TGProc& g) : TSprite(e), gproc_(g) { SetName("bonus"); }
  // The spawn depends on IsDead and so must come before TSprite::Dead, which sets it. A second
  // call then adds nothing, and a clear that repeats its passes comes to an end.
  void Dead() override {
    if (!IsDead) Engine->Spawn<TM_Object>(gproc_, 1, X, Y)->SetZ(1);
    TSprite::Dead();
  }

 private:
  TGProc& gproc_;
};

TEST_F(StageControl, ClearsKeepTheirSprites) {
  StartStage(6);  // fir, fir object and stumps
  TSprite* cursor = Spawn<TSprite>();
  cursor->SetName("cursor");
  PlantAt(*this, 1, 4, 4);
  Spawn<TText>(100.0f, 100.0f, 1);
  Spawn<TDust>(kDustHit, 10.0f, 10.0f, 3);

  gproc.ClearStage();
  // The counts below are of listed sprites, dead ones included, so the removed ones have to be
  // flushed out first.
  Flush();
  EXPECT_EQ(gproc.Phase, kPhaseClosed);
  EXPECT_EQ(field.HeroWalker.Get(), nullptr);
  EXPECT_EQ(CountListed(tags::kKobrik), 0);
  EXPECT_EQ(CountListed(tags::kText), 0);
  EXPECT_EQ(CountListed(tags::kDust), 0);
  for (Tag kept : {tags::kCursor, tags::kGrib, tags::kElka, tags::kMObject, tags::kRedut})
    EXPECT_EQ(CountListed(kept), 1) << kept.Str();
  EXPECT_EQ(CountListed(tags::kTree), 3);

  // What a removal creates lands behind the walk's position; a later pass takes it.
  Spawn<LeavesSceneryOnDead>()->SetZ(2000);
  gproc.ClearAll();
  Flush();
  EXPECT_TRUE(field.FullClearing);
  // Unlike ClearStage, the full clear takes mushrooms, scenery and the spawned object too. Just
  // the cursor survives, and it must be the very sprite made above and not a new one.
  ASSERT_EQ(engine.SpriteCount(), 1);
  EXPECT_EQ(engine.SpriteAt(0), cursor);
}

TEST_F(StageControl, AdvancingGoesOnWithinABlockAndClearsAtItsEnd) {
  struct Case {
    int stage;
    std::string entered;
    int stageAfter;
    bool sceneryKept;
  };
  // Stage 4 leads straight back into play as stage 5 with the field kept. Stages 5 and 10 close a
  // block: the number moves on, and the field is emptied for new scenery. Stage 15 is the last, so
  // its number stays and its field is left standing.
  const Case cases[] = {
      {4, "enter 12", 5, true},
      {5, "enter 33", 6, false},
      {10, "enter 33", 11, false},
      {15, "enter 32", 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    auto w = std::make_unique<PlayWorld>();
    StateLog log(w->states, {gsPlaying, gsBriefingScene, gsVictoryScene});
    w->StartStage(c.stage);
    PlantAt(*w, 1, 4, 4);
    w->gproc.AdvanceStage();
    w->Flush();
    EXPECT_EQ(log.log, (std::vector<std::string>{c.entered}));
    EXPECT_EQ(w->session.Stage, c.stageAfter);
    EXPECT_EQ(w->CountLive(tags::kGrib), c.sceneryKept ? 1 : 0);
    EXPECT_EQ(w->CountLive(tags::kRedut), c.sceneryKept ? 1 : 0);
  }
}

// Two of the spawners produce sprites with the same kGrib tag, so the tag alone cannot tell which
// of them fired. The image name does, and it is null where the tag is enough.
struct SpawnerCase {
  int spawner;
  Tag tag;
  const char* image;  // mushrooms only
};

TEST(StageSpawners, EachFiresItsOwnSpriteAndNonPositiveIntervalsBecome1500) {
  const SpawnerCase cases[] = {
      {kSpawnMazyt, tags::kGrib, "grib_mazyt"}, {kSpawnPrizMushroom, tags::kGrib, "grib_priz"},
      {kSpawnPlane, tags::kPlaneNem, nullptr},  {kSpawnNemec4, tags::kNemec4, nullptr},
      {kSpawnNemec3, tags::kNemec3, nullptr},   {kSpawnNemec7, tags::kNemec7, nullptr},
  };
  for (const SpawnerCase& c : cases) {
    // The sprite must appear whatever the interval, because the interval matters only for the next
    // round. With 40 the timer restarts at 40, while -250 and 0 are replaced by the fallback.
    for (int interval : {-250, 0, 40}) {
      SCOPED_TRACE(testing::Message() << "spawner " << c.spawner << " interval " << interval);
      auto w = std::make_unique<PlayWorld>();
      IntervalField(w->Level(), c.spawner) = interval;
      // Set to 3 so that the first two ticks only count and the third fires.
      w->gproc.SpawnTimers[static_cast<size_t>(c.spawner)] = 3;
      w->gproc.Tick();
      w->gproc.Tick();
      EXPECT_EQ(w->CountLive(c.tag), 0);
      w->gproc.Tick();
      ASSERT_EQ(w->CountLive(c.tag), 1);
      if (c.image) {
        EXPECT_EQ(w->First<TSprite>(c.tag)->ImageName(), c.image);
      }
      const int expected = interval <= 0 ? kFallbackInterval : interval;
      // The fallback is written into the stage's table as well as the timer, so a bad interval is
      // corrected for good the first time its spawner fires.
      EXPECT_EQ(IntervalField(w->Level(), c.spawner), expected);
      EXPECT_EQ(w->gproc.SpawnTimers[static_cast<size_t>(c.spawner)], expected);
      // The other five only counted down.
      for (int other = 0; other < kSpawnerCount; ++other) {
        if (other != c.spawner) {
          EXPECT_EQ(w->gproc.SpawnTimers[static_cast<size_t>(other)], kQuietInterval - 3);
        }
      }
    }
  }
}

TEST(StageSpawners, MushroomAttemptOnAnOccupiedCellIsLost) {
  for (int spawner : {kSpawnMazyt, kSpawnPrizMushroom}) {
    SCOPED_TRACE(spawner);
    PlayWorld w;
    RandomGen t = w.Twin();
    const int c = t.Random(21) + 1;
    // The two mushroom kinds share a column range but not a row range: 1 to 13 for the first and 4
    // to 13 for the prize one. The column is drawn before the row, and the cell marked below is
    // one further on in both.
    const int r = spawner == kSpawnMazyt ? t.Random(13) + 1 : t.Random(10) + 4;
    w.Cell(r + 1, c + 1).MushroomsHere = 1;
    w.gproc.RunSpawner(spawner);
    EXPECT_EQ(w.CountLive(tags::kGrib), 0);
    // A lost attempt ends after these two draws, with no position or kind drawn for a mushroom
    // that will not appear.
    EXPECT_EQ(w.rng.State(), t.State());
  }
}

TEST(StageSpawners, SpecialSoldiersStepOffSceneryColumns) {
  struct Case {
    const char* background;
    std::vector<int> moved;
  };
  // The columns that scenery covers on each background. A soldier drawn there is moved one column
  // to the left, so none of the listed columns may directly follow another, or the move would end
  // on scenery again. An unknown background moves no one.
  const Case cases[] = {
      {"fon_1", {5, 9, 14, 20}},
      {"fon_2", {6, 12, 17, 19}},
      {"fon_3", {8}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    PlayWorld w;
    w.Level().BackgroundImage = c.background;
    for (int col = 1; col <= kGridCols; ++col) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), col) != c.moved.end();
      EXPECT_EQ(w.gproc.IsSceneryColumn(col), moved) << col;
      EXPECT_EQ(w.gproc.SceneryAdjustedColumn(col), moved ? col - 1 : col) << col;
    }
  }

  // Through the spawner: find a seed whose first draw lands on a tree column.
  for (uint32_t seed = 1; seed < 5000; ++seed) {
    RandomGen t;
    t.Seed(seed);
    // The draw gives columns 2 to 23, and 9 is one of the scenery columns of fon_1. A seed that
    // draws it must lead to a soldier in column 8.
    if (t.Random(22) + 2 != 9) continue;
    PlayWorld w;
    // Seeded after the world is built, so that nothing drawn during construction can come between
    // the seed and SpawnNemec4's first draw.
    w.rng.Seed(seed);
    w.Level().BackgroundImage = "fon_1";
    w.gproc.SpawnNemec4();
    TNemec_4* n = w.First<TNemec_4>(tags::kNemec4);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->X, CellGrid::CentreXOf(8));
    return;
  }
  FAIL() << "no seed draws column 9";
}

TEST(StageSpawners, FriendlyPlaneIsRefusedWhileOneFlies) {
  PlayWorld w;
  w.field.FriendlyPlaneFlying = 1;
  w.gproc.PlaneRequested = true;
  const uint32_t before = w.rng.State();
  w.gproc.Tick();
  // A refused request is dropped, not kept: the flag is cleared although no plane came, and no
  // draw is spent, so the plane does not turn up later when the sky is free.
  EXPECT_FALSE(w.gproc.PlaneRequested);
  EXPECT_EQ(w.CountLive(tags::kPlaneRus), 0);
  EXPECT_EQ(w.rng.State(), before);

  w.field.FriendlyPlaneFlying = 0;
  w.gproc.PlaneRequested = true;
  RandomGen t = w.Twin();
  // One draw picks the side. 0 starts the plane 20 points outside the left edge, and 1 starts it
  // 20 points beyond the right edge of the 800-point field.
  const bool fromLeft = t.Random(2) == 0;
  w.gproc.Tick();
  TPlane_rus* plane = w.First<TPlane_rus>(tags::kPlaneRus);
  ASSERT_NE(plane, nullptr);
  EXPECT_FLOAT_EQ(plane->X, fromLeft ? -20.0f : 820.0f);
  EXPECT_EQ(w.field.FriendlyPlaneFlying, 1);

  // The plane just launched set FriendlyPlaneFlying itself, so this request is refused without the
  // test having to set the counter again.
  w.gproc.PlaneRequested = true;
  w.gproc.Tick();
  EXPECT_EQ(w.CountLive(tags::kPlaneRus), 1);
}

}  // namespace
}  // namespace zx
