// The straight-line walker, the foot soldier's snake down the grid, its
// attacks on mushrooms, its pace and draw order.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "actors/enemies.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

class EnemyFoot : public PlayFixture {};

// A foot soldier standing on the centre of (row, col), about to take its next step.
TNemec* SoldierAt(PlayWorld& w, int row, int col) {
  TNemec* s = w.Spawn<TNemec>(Cx(col), Cy(row), Cx(col), Cy(row), col, row);
  w.Cell(row, col).SoldierHere = 1;
  return s;
}

// --- TSentSprite ----------------------------------------------------------

struct WalkCase {
  const char* name;
  float x0, y0, tx, ty, speed;
  int callsToArrive;  // Moves until Arrived is set
  float endX, endY;   // where the walk leaves the sprite
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class EnemyWalk : public PlayFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(EnemyWalk, StepsOncePerCallAndStopsWhereTheRuleSays) {
  const WalkCase& c = GetParam();
  TSentSprite* s = Spawn<TSentSprite>();
  s->X = c.x0;
  s->Y = c.y0;
  s->Speed = c.speed;
  s->MoveTo(c.tx, c.ty);
  const bool vertical = s->VerticalWalk();
  int calls = 0;
  while (!s->Arrived && calls < 1000) {
    s->Move(1.0f);
    ++calls;
    if (vertical) {
      EXPECT_EQ(s->X, c.x0) << "a vertical walk never touches x";
    } else {
      EXPECT_NEAR(s->Y, s->LineY(s->X), 1e-3) << "a walk keeps to its line";
    }
  }
  EXPECT_EQ(calls, c.callsToArrive);
  EXPECT_NEAR(s->X, c.endX, 1e-3);
  EXPECT_NEAR(s->Y, c.endY, 1e-3);
  // Once arrived it stays put.
  s->Move(1.0f);
  EXPECT_NEAR(s->X, c.endX, 1e-3);
  EXPECT_NEAR(s->Y, c.endY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Walks, EnemyWalk,
                         ::testing::Values(
                             // 0.4 pixels sideways rounds to a vertical walk: x never changes, and
                             // the walk ends one step past the target.
                             WalkCase{"vertical", 100, 100, 100.4f, 110, 1, 12, 100, 110.9912f},
                             // Target = position: over on the next Move without moving.
                             WalkCase{"zero_length", 100, 100, 100, 100, 0.8f, 1, 100, 100},
                             WalkCase{"zero_length_off_grid", 100.5f, 73.25f, 100.5f, 73.25f, 0.5f, 1, 100.5f,
                                      73.25f},
                             // 10 pixels at 3 a step: four steps, the last one beyond the target.
                             WalkCase{"overshoot", 0, 0, 10, 0, 3, 5, 12, 0},
                             // Walking left, the truncated position meets the target at x 0.5,
                             // before the steps run out.
                             WalkCase{"truncated_arrival", 10, 0, 0, 0, 0.95f, 11, 0.5f, 0},
                             WalkCase{"diagonal", 0, 0, 30, 40, 5, 11, 30, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyFoot, SentWalkCountsCallsNotDelta) {
  TSentSprite* s = Spawn<TSentSprite>();
  s->X = 50;
  s->Y = 50;
  s->Speed = 1;
  s->MoveTo(50, 60);
  for (int i = 0; i < 10; ++i) s->Move(0.0f);
  EXPECT_FALSE(s->Arrived);
  s->Move(0.0f);
  EXPECT_TRUE(s->Arrived) << "ten steps of nothing still use the walk up";
  EXPECT_FLOAT_EQ(s->Y, 50);
}

TEST_F(EnemyFoot, SentWalkRestartsFromWhereItStands) {
  TSentSprite* s = Spawn<TSentSprite>();
  s->X = 0;
  s->Y = 0;
  s->Speed = 3;
  s->MoveTo(10, 0);
  while (!s->Arrived) s->Move(1.0f);
  s->MoveTo(12, 30);  // from x 12, where the overshoot left it: a vertical walk
  EXPECT_FLOAT_EQ(s->StartX, 12);
  EXPECT_TRUE(s->VerticalWalk());
  EXPECT_FALSE(s->Arrived);
  s->Move(1.0f);
  EXPECT_FLOAT_EQ(s->X, 12);
  EXPECT_FLOAT_EQ(s->Y, 3);
}

// --- The snake rule -------------------------------------------------------

struct SnakeCase {
  const char* name;
  int row, col;
  bool goRight;
  Cells mushrooms, soldiers;
  int newRow, newCol;
  bool newGoRight;
  int blocked;
};
void PrintTo(const SnakeCase& c, std::ostream* os) { *os << c.name; }

class EnemySnakeRule : public PlayFixture, public ::testing::WithParamInterface<SnakeCase> {};

TEST_P(EnemySnakeRule, ClaimsTheNextCellOrCountsABlock) {
  const SnakeCase& c = GetParam();
  for (auto [r, col] : c.mushrooms) Cell(r, col).MushroomsHere = 1;
  for (auto [r, col] : c.soldiers) Cell(r, col).SoldierHere = 1;
  TNemec* s = SoldierAt(*this, c.row, c.col);
  s->GoRight = c.goRight;
  s->StepGrid();
  EXPECT_EQ(s->Row, c.newRow);
  EXPECT_EQ(s->Col, c.newCol);
  EXPECT_EQ(s->GoRight, c.newGoRight);
  EXPECT_EQ(s->BlockedCount, c.blocked);
  EXPECT_EQ(Cell(c.newRow, c.newCol).SoldierHere, 1);
  if (c.newRow != c.row || c.newCol != c.col) {
    EXPECT_EQ(Cell(c.row, c.col).SoldierHere, 0);
  }
  // The others' claims are left alone.
  for (auto [r, col] : c.soldiers) EXPECT_EQ(Cell(r, col).SoldierHere, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EnemySnakeRule,
    ::testing::Values(
        SnakeCase{"left_when_free", 5, 10, false, {}, {}, 5, 9, false, 0},
        SnakeCase{"right_when_free", 5, 10, true, {}, {}, 5, 11, true, 0},
        SnakeCase{"left_edge_goes_down_and_turns", 5, 1, false, {}, {}, 6, 1, true, 0},
        SnakeCase{"right_edge_goes_down_and_turns", 5, 23, true, {}, {}, 6, 23, false, 0},
        SnakeCase{"mushroom_ahead_goes_down", 5, 10, false, {{5, 9}}, {}, 6, 10, true, 0},
        SnakeCase{"soldier_ahead_goes_down", 5, 10, false, {}, {{5, 9}}, 6, 10, true, 0},
        SnakeCase{"below_taken_goes_diagonal_left", 5, 10, false, {{5, 9}, {6, 10}}, {}, 6, 9, false, 0},
        SnakeCase{"below_taken_goes_diagonal_right", 5, 10, true, {{5, 11}}, {{6, 10}}, 6, 11, true, 0},
        // Only its own side counts: the free cell on the right is not tried.
        SnakeCase{"boxed_on_its_side_turns", 5, 10, false, {{5, 9}, {6, 10}, {6, 9}}, {}, 5, 10, true, 1},
        SnakeCase{"left_edge_boxed_turns", 5, 1, false, {{6, 1}}, {}, 5, 1, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A soldier at (5, 10) facing left, walled in by mushrooms on (5, 9) and
// (6, 10) and by soldiers on every other way out.
class EnemyBoxedSoldier : public PlayFixture {
 protected:
  void Box(bool withMushrooms) {
    for (auto [r, c] : Cells{{5, 11}, {6, 9}, {6, 11}}) Cell(r, c).SoldierHere = 1;
    if (withMushrooms) {
      rowMushroom = PlantAt(*this, 5, 9);
      columnMushroom = PlantAt(*this, 6, 10);
    } else {
      for (auto [r, c] : Cells{{5, 9}, {6, 10}}) Cell(r, c).SoldierHere = 1;
    }
    soldier = SoldierAt(*this, 5, 10);
  }
  TNemec* soldier = nullptr;
  TGrib* rowMushroom = nullptr;
  TGrib* columnMushroom = nullptr;
};

TEST_F(EnemyBoxedSoldier, EveryFourthBlockedStepDestroysTheMushroomOnTheDrawnLine) {
  bool sawRow = false, sawColumn = false;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    engine.Clear();
    field.FieldGrid.Rebuild();
    rng.Seed(seed);
    Box(true);
    for (int i = 0; i < 3; ++i) soldier->StepGrid();
    EXPECT_EQ(CountLive(tags::kGrib), 2) << "three blocks are tolerated";
    EXPECT_EQ(soldier->BlockedCount, 3);
    RandomGen twin = Twin();
    const bool alongRow = twin.Random(2) == 0;
    soldier->StepGrid();
    EXPECT_EQ(soldier->BlockedCount, 0);
    EXPECT_EQ(rowMushroom->IsDead, alongRow) << "seed " << seed;
    EXPECT_EQ(columnMushroom->IsDead, !alongRow) << "seed " << seed;
    EXPECT_EQ(Cell(alongRow ? 5 : 6, alongRow ? 9 : 10).MushroomsHere, 0);
    EXPECT_EQ(session.PendingScore, 0) << "no points for a gnawed mushroom";
    EXPECT_EQ(soldier->Row, 5);
    EXPECT_EQ(soldier->Col, 10);
    (alongRow ? sawRow : sawColumn) = true;
  }
  EXPECT_TRUE(sawRow && sawColumn);
}

TEST_F(EnemyBoxedSoldier, AnAttackWithNothingInReachStillResetsTheCount) {
  Box(false);
  PlantAt(*this, 7, 10);  // two rows down: 70 pixels, out of reach
  for (int i = 0; i < 4; ++i) soldier->StepGrid();
  EXPECT_EQ(soldier->BlockedCount, 0);
  EXPECT_EQ(CountLive(tags::kGrib), 1);
}

TEST_F(EnemyBoxedSoldier, InPlayTheBlockedSoldierGnawsItsWayOut) {
  Box(true);
  SpriteRef<TGrib> row(rowMushroom), column(columnMushroom);
  MoveSprites(20);  // each arrival at its own centre is one blocked step
  EXPECT_EQ(CountLive(tags::kGrib), 1);
  EXPECT_NE(row.Get() == nullptr, column.Get() == nullptr) << "one of the two has gone";
}

// --- Walking the field ------------------------------------------------------

TEST_F(EnemyFoot, WaveSoldierSnakesDownTheEmptyFieldHoldingOneCellAtATime) {
  TNemec* s = Spawn<TNemec>(Cx(23), -5.0f, Cx(23), 7.0f, 23, 0);
  EXPECT_EQ(session.EnemiesAlive, 1);
  SpriteRef<TNemec> ref(s);
  int lastRow = 0, ticks = 0, claimed = 0;
  float lastY = s->Y;
  int prevRow = -1, prevCol = -1;
  while (ref && ticks < 30000) {
    MoveSprites(1);
    canvas.Clear();
    ++ticks;
    TNemec* n = ref.Get();
    if (n == nullptr || n->IsDead) break;
    ASSERT_GE(n->Row, lastRow) << "soldiers never move up";
    lastRow = n->Row;
    lastY = n->Y;
    const Cells marked = MarkedCells(*this);
    ASSERT_LE(marked.size(), 1u);
    if (!marked.empty()) {
      ASSERT_EQ(marked[0], std::make_pair(n->Row, n->Col));
      if (marked[0] != std::make_pair(prevRow, prevCol)) ++claimed;
      prevRow = n->Row;
      prevCol = n->Col;
    }
  }
  // Rows 1 to 14 crossed end to end, then the step down to row 15.
  EXPECT_EQ(claimed, 14 * 22 + 13 + 1);
  EXPECT_LE(lastY, 491.0f);
  EXPECT_EQ(session.Breakthroughs, 1);
  EXPECT_EQ(session.EnemiesAlive, 0);
  EXPECT_TRUE(MarkedCells(*this).empty());
}

TEST_F(EnemyFoot, SlowDownAppliesFromTheNextCellAndNotToParatroopers) {
  TNemec* foot = SoldierAt(*this, 5, 20);
  TNemec_5* para = Spawn<TNemec_5>(Cx(10), Cy(5), Cx(10), Cy(5), 10, 5);
  MoveSprites(2);  // both arrive and start the walk one cell left
  ASSERT_FLOAT_EQ(foot->TargetX, Cx(19));
  ASSERT_FLOAT_EQ(para->TargetX, Cx(9));
  field.Slot(kSlotSlowDown).Active = true;
  const float x0 = foot->X;
  MoveSprites(10);
  EXPECT_NEAR(x0 - foot->X, 8.0f, 1e-3) << "the walk under way keeps 0.8 a tick";
  EXPECT_FLOAT_EQ(foot->Speed, 0.5f);
  EXPECT_FLOAT_EQ(foot->AnimSpeed, 0.05f);
  EXPECT_FLOAT_EQ(para->Speed, 0.8f);
  for (int i = 0; i < 200 && foot->TargetX != Cx(18); ++i) MoveSprites(1);
  ASSERT_FLOAT_EQ(foot->TargetX, Cx(18));
  const float x1 = foot->X;
  MoveSprites(10);
  EXPECT_NEAR(x1 - foot->X, 5.0f, 1e-3) << "the next cell at the slow pace";
}

TEST_F(EnemyFoot, SoldierSortsItselfAgainstTheMushroomsItPasses) {
  // Mushroom base 10 below its centre; the soldier counts as past it once
  // its own y - 15 lies below that base.
  for (auto [dy, inFront] : {std::pair{-30.0f, false}, std::pair{24.0f, false}, std::pair{30.0f, true}}) {
    engine.Clear();
    field.FieldGrid.Rebuild();
    TGrib* g = PlantAt(*this, 6, 10);
    TNemec* s = Spawn<TNemec>(Cx(10), Cy(6) + dy, Cx(10), Cy(6) + dy, 10, 6);
    MoveSprites(1);
    EXPECT_EQ(s->Z(), g->Z() + (inFront ? 1 : -1)) << "dy " << dy;
  }
}

TEST_F(EnemyFoot, SoldiersFreezeOutsidePlayButTheirShadowsFollow) {
  TNemec* s = Spawn<TNemec>(Cx(5), 100.0f, Cx(5), 200.0f, 5, 3);
  MoveSprites(5);
  for (auto [state, active] : {std::pair{gsPaused, true}, std::pair{gsPlaying, false}}) {
    states.Store(state);
    field.EnemiesActive = active;
    const float y = s->Y;
    const float frame = s->AnimPos;
    s->Y += 7;  // moved by hand: the shadow still follows
    MoveSprites(30);
    EXPECT_FLOAT_EQ(s->Y, y + 7);
    EXPECT_FLOAT_EQ(s->AnimPos, frame);
    TTen* shadow = s->Shadow.Get();
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->Y, s->Y - 3);
  }
}

}  // namespace
}  // namespace zx
