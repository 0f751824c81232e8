// Bonuses: their effects on the slots, the field and the session, their
// hops and bounces, and what the hero's shots do to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "actors/bonuses.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// Common helpers for the bonus tests. A bonus draws its kind at random when it is made, so Bonus
// sets the image afterwards to get a known one; the effect follows the image.
class BonusTest : public PlayFixture {
 protected:
  // A bonus showing `image`; a still one keeps its place (no arc progress).
  TPriz* Bonus(const char* image, float x = 400, float y = 300, bool still = true) {
    TPriz* b = Spawn<TPriz>(x, y);
    b->SetImageName(image);
    if (still) b->ArcStep = 0;
    return b;
  }
  // Picks a bonus up: Dead applies the effect while the bonus is armed.
  void Take(const char* image) { Bonus(image)->Dead(); }
  bool HasDust(const std::string& image, float x, float y, int z) const {
    // The exact comparison of floats works because the expected place is copied from the sprite
    // that raised the dust, not computed again.
    for (const TDust* d : Live<TDust>(tags::kDust))
      if (d->ImageName() == image && d->X == x && d->Y == y && d->Z() == z) return true;
    return false;
  }
};

// The part of a slot that a pickup can change. A list of changes pairs a slot number with the
// state wanted there.
struct SlotState {
  bool active;
  int count, timer;
};
using SlotChanges = std::vector<std::pair<int, SlotState>>;

TEST_F(BonusTest, PickupsSwitchTheirSlotsAndMagnetAndRocketsExcludeEachOther) {
  struct Case {
    const char* what;
    SlotChanges before;
    const char* image;
    SlotChanges after;
  };
  const Case cases[] = {
      {"rapid fire", {}, "bonus_gun", {{0, {true, 0, 4000}}}},
      {"rapid fire again restarts", {{0, {true, 0, 123}}}, "bonus_gun", {{0, {true, 0, 4000}}}},
      {"magnet", {}, "bonus_magnit", {{1, {true, 0, 3000}}}},
      {"magnet ends rockets",
       {{2, {true, 12, 0}}},
       "bonus_magnit",
       {{1, {true, 0, 3000}}, {2, {false, 12, 0}}}},
      {"rockets", {}, "bonus_rocket", {{2, {true, 30, 0}}}},
      {"rockets end the magnet",
       {{1, {true, 0, 1500}}},
       "bonus_rocket",
       {{1, {false, 0, 1500}}, {2, {true, 30, 0}}}},
      {"rockets again reset to 30", {{2, {true, 12, 0}}}, "bonus_rocket", {{2, {true, 30, 0}}}},
      {"rapid fire with the magnet", {{1, {true, 0, 1500}}}, "bonus_gun", {{0, {true, 0, 4000}}}},
      {"rapid fire with rockets", {{2, {true, 5, 0}}}, "bonus_gun", {{0, {true, 0, 4000}}}},
      {"slow-down", {}, "bonus_zamedl", {{3, {true, 0, 2000}}}},
      {"points x5", {}, "bonus_x5", {{5, {true, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    field.ResetBonusSlots();
    std::array<SlotState, kBonusSlotCount> expected{};
    // The starting states go into the field and into the expected array alike, and the changes
    // listed under after then overwrite some of them. A slot that a case does not name must
    // therefore come through unchanged. For example, rapid fire picked up with the magnet running
    // has to leave slot 1 active with its timer at 1500.
    for (auto [i, s] : c.before) {
      field.Slot(i).Active = s.active;
      field.Slot(i).Count = s.count;
      field.Slot(i).Timer = s.timer;
      expected[static_cast<size_t>(i)] = s;
    }
    for (auto [i, s] : c.after) expected[static_cast<size_t>(i)] = s;
    const int lives = session.Lives;
    Take(c.image);
    for (int i = 0; i < kBonusSlotCount; ++i) {
      SCOPED_TRACE(testing::Message() << "slot " << i);
      const BonusSlot& got = field.Slot(i);
      const SlotState& want = expected[static_cast<size_t>(i)];
      EXPECT_EQ(got.Active, want.active);
      EXPECT_EQ(got.Count, want.count);
      EXPECT_EQ(got.Timer, want.timer);
      EXPECT_FLOAT_EQ(got.X, 5);
      // The pickup must not move the slots, which stand 50 apart: slot 3 is at 300.
      EXPECT_FLOAT_EQ(got.Y, 150.0f + 50 * i);
    }
    // None of these pickups may give a life or ask for a plane; those effects have tests of their
    // own.
    EXPECT_EQ(session.Lives, lives);
    EXPECT_FALSE(gproc.PlaneRequested);
  }
}

TEST_F(BonusTest, EffectIsAppliedOnceAndOnlyWhileArmed) {
  struct Case {
    const char* what;
    void (*end)(TPriz&);
    int lives;
  };
  const Case cases[] = {
      {"touched", [](TPriz& b) { b.Dead(); }, 1},
      {"touched, then cleared with the stage", [](TPriz& b) { b.Dead(), b.Dead(), b.Dead(); }, 1},
      {"disarmed", [](TPriz& b) { b.Armed = false, b.Dead(); }, 0},
      {"blown up", [](TPriz& b) { b.BlowUp(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int lives = session.Lives;
    c.end(*Bonus("bonus_7"));
    EXPECT_EQ(session.Lives, lives + c.lives);
  }
}

TEST_F(BonusTest, PlaneBonusAsksForOneFriendlyPlaneAtATime) {
  Take("bonus_4");
  EXPECT_TRUE(gproc.PlaneRequested);
  // The pickup just raises a request. Serving it makes the plane, turns its slot on and drops the
  // request; while that slot is active, another pickup asks for nothing.
  gproc.ServePlaneRequest();
  EXPECT_FALSE(gproc.PlaneRequested);
  EXPECT_EQ(CountLive(tags::kPlaneRus), 1);
  ASSERT_TRUE(field.SlotActive(kSlotFriendlyPlane));
  Take("bonus_4");
  EXPECT_FALSE(gproc.PlaneRequested);
}

TEST_F(BonusTest, ShovelClearsUpToTwentyMushrooms) {
  for (int i = 0; i < 25; ++i) {
    // Gives each mushroom its own cell: columns 1 to 20 of row 2, then columns 1 to 5 of row 3.
    const int col = 1 + i % 20, row = 2 + i / 20;
    Spawn<TGrib>(1, CellGrid::CentreXOf(col), CellGrid::CentreYOf(row), col, row);
  }
  // Drops the sounds of the planting, so that only those of the clearing are counted.
  sounds.clear();
  Take("bonus_lopata");
  EXPECT_EQ(CountLive(tags::kGrib), 5);
  EXPECT_EQ(SoundCount("grib_effect"), 20);
}

// What the mushroom-plus bonus should plant, drawn on a twin generator:
// (row, col, x, y, kind) per planting.
using Planting = std::tuple<int, int, float, float, int>;
// Repeats the bonus's draws in the same order: column, row, then x, y and kind. The generator and
// the set of taken cells are passed by value, so the caller's copies stay as they were. Rows and
// columns are stored one higher than drawn, while the position uses the drawn numbers: column 4
// and row 6 give cell (7, 5), with x from 150 to 164 and y from 220 to 234.
std::vector<Planting> PredictMushroomPlus(RandomGen twin, std::set<std::pair<int, int>> taken) {
  std::vector<Planting> out;
  for (int i = 0; i < 5; ++i) {
    const int c = twin.Random(22) + 1;
    const int r = twin.Random(13) + 1;
    // A taken cell ends this try before x, y and kind are drawn, which shifts the draws of all
    // later tries. The insert also blocks a cell that an earlier try has just planted.
    if (!taken.insert({r + 1, c + 1}).second) continue;
    const int x = 35 * c + 10 + twin.Random(15);
    const int y = 35 * r + 10 + twin.Random(15);
    const int kind = twin.Random(5) + 1;
    out.emplace_back(r + 1, c + 1, static_cast<float>(x), static_cast<float>(y), kind);
  }
  // Both lists are sorted before they are compared, so the order of planting does not matter.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(BonusTest, MushroomPlusPlantsInFreeCellsOnlyAndIgnoresSoldiers) {
  // The bonus has to exist before the twin is taken, because making it uses up draws of its own.
  TPriz* b = Bonus("bonus_gr_plus");
  // Find the first two cells it will draw; take the first with a mushroom
  // and put a soldier in the second.
  RandomGen probe = Twin();
  const int c1 = probe.Random(22) + 1, r1 = probe.Random(13) + 1;
  const TGrib* old =
      Spawn<TGrib>(2, CellGrid::CentreXOf(c1 + 1), CellGrid::CentreYOf(r1 + 1), c1 + 1, r1 + 1);
  RandomGen probe2 = Twin();
  // Skips the two draws of the first cell. That cell is occupied, so no position or kind is drawn
  // for it and the next two numbers already belong to the second cell.
  probe2.Random(22), probe2.Random(13);
  const int c2 = probe2.Random(22) + 1, r2 = probe2.Random(13) + 1;
  // A soldier does not block a cell, so a mushroom is still expected here.
  Cell(r2 + 1, c2 + 1).SoldierHere = 1;

  const std::vector<Planting> want = PredictMushroomPlus(Twin(), {{r1 + 1, c1 + 1}});
  ASSERT_FALSE(want.empty());
  b->Dead();
  std::vector<Planting> got;
  for (const TGrib* g : Live<TGrib>(tags::kGrib))
    if (g != old) got.emplace_back(g->Row, g->Col, g->BaseX, g->BaseY, g->Kind);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
  // The predicted list ought to contain this cell already; checking it by itself shows that the
  // soldier's cell really came up.
  EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const Planting& p) {
    return std::get<0>(p) == r2 + 1 && std::get<1>(p) == c2 + 1;
  }));
}

TEST_F(BonusTest, CreationDrawsTheFirstArcThenTheKind) {
  bool sawExtraLife = false, sawSlowDownOfKind6 = false;
  // Goes on until kind 6 has given both of its images, with a limit so that a missing one fails
  // the test instead of looping on.
  for (int i = 0; i < 400 && !(sawExtraLife && sawSlowDownOfKind6); ++i) {
    // The twin is taken before each bonus is made, so that it predicts all the draws of that
    // bonus.
    RandomGen twin = Twin();
    const TPriz* b = Spawn<TPriz>(300, 200);
    const float curve = static_cast<float>((twin.Random(46) + 5) / 1000.0);
    const int dir = twin.Random(2) == 0 ? -1 : 1;
    float t = static_cast<float>(-twin.Random(150));
    // An arc higher than 500 gets one new, shorter start. With curve 0.05, a start of -149 would
    // rise about 1110, so it is drawn again from 0 to -59, which rises 174 at most. With curve
    // 0.005 the same -149 rises about 111 and stays.
    if (t * t * curve > 500) t = static_cast<float>(-twin.Random(60));
    const int kind = twin.Random(9);
    static const char* const kImages[] = {"bonus_gun",    "bonus_magnit", "bonus_rocket",
                                          "bonus_zamedl", "bonus_4",      "bonus_x5",
                                          nullptr,        "bonus_lopata", "bonus_gr_plus"};
    // Only kind 6 needs a further draw, and one in three of these is the extra life. The other
    // kinds must not draw here, or the next bonus would differ.
    std::string image = kind == 6 ? (twin.Random(3) == 0 ? "bonus_7" : "bonus_zamedl") : kImages[kind];
    ASSERT_FLOAT_EQ(b->Curve, curve);
    ASSERT_EQ(b->Dir, dir);
    ASSERT_FLOAT_EQ(b->ArcT0, t);
    ASSERT_FLOAT_EQ(b->ArcH0, t * t * curve);
    ASSERT_EQ(b->BonusKind, kind);
    ASSERT_EQ(b->ImageName(), image);
    sawExtraLife = sawExtraLife || image == "bonus_7";
    sawSlowDownOfKind6 = sawSlowDownOfKind6 || (kind == 6 && image == "bonus_zamedl");
  }
  EXPECT_TRUE(sawExtraLife && sawSlowDownOfKind6);
}

TEST_F(BonusTest, HopsRiseForTwiceTheStartParameterThenFall) {
  // Spawns until the arc starts at -20 or below, so the rise lasts at least 40 ticks.
  TPriz* b = nullptr;
  while (b == nullptr || b->ArcT0 > -20) b = Spawn<TPriz>(400, 300);
  // The arc parameter runs from its negative start up to 0 at the top, half a unit per tick. A
  // start of -20 takes 40 ticks and carries the bonus 20 sideways; with curve 0.01 it rises 20 *
  // 20 * 0.01 = 4.
  const int rise = static_cast<int>(-2 * b->ArcT0);
  float lastY = b->Y;
  for (int t = 1; t <= rise; ++t) {
    b->Move(1);
    EXPECT_LT(b->Y, lastY) << "tick " << t;
    lastY = b->Y;
  }
  EXPECT_FLOAT_EQ(b->Y, 300 - b->ArcH0);
  EXPECT_FLOAT_EQ(b->X, 400 - static_cast<float>(b->Dir) * b->ArcT0);
  b->Move(1);
  EXPECT_GT(b->Y, lastY);
}

TEST_F(BonusTest, TurnsBackFromTheSideMargins) {
  struct Case {
    float x;
    int dir;
  };
  // The values 30 and 770 belong to the margins. The result does not depend on the direction drawn
  // at creation.
  for (const Case& c : {Case{30, 1}, Case{12, 1}, Case{770, -1}, Case{790, -1}}) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    TPriz* b = Spawn<TPriz>(c.x, 300);
    b->Move(1);
    EXPECT_EQ(b->Dir, c.dir);
    // The new arc begins where the bonus stood and the first half-unit step comes after the turn,
    // so the turn itself causes no jump.
    EXPECT_FLOAT_EQ(b->ArcX0, c.x);
    EXPECT_FLOAT_EQ(b->X, c.x + 0.5f * static_cast<float>(c.dir));
  }
}

TEST_F(BonusTest, BouncesWhenItsScaledPictureTouchesTheBottom) {
  // 48-pixel frames at scale 0.62: the bottom is 14.88 below the centre.
  for (auto [y, bounced] : {std::pair{585.2f, true}, std::pair{585.0f, false}}) {
    SCOPED_TRACE(testing::Message() << "y " << y);
    TPriz* b = Bonus("bonus_x5", 400, y);
    b->Move(1);
    EXPECT_EQ(b->Bounces, bounced ? 1 : 0);
  }
}

TEST_F(BonusTest, NinthBounceRemovesItWithoutEffect) {
  // The extra life image is used because an effect that was wrongly applied would show in the
  // lives.
  TPriz* b = Bonus("bonus_7", 400, 300, false);
  const int lives = session.Lives;
  int ticks = 0;
  // The tick limit stops the loop if the bonus never goes away; the checks below then fail.
  while (!b->IsDead && ticks < 50000) {
    b->Move(1);
    ++ticks;
  }
  EXPECT_TRUE(b->IsDead);
  EXPECT_EQ(b->Bounces, 9);
  // The bonus is disarmed before it dies, which is what keeps Dead from applying the effect.
  EXPECT_FALSE(b->Armed);
  EXPECT_EQ(session.Lives, lives);
}

// Outside play a tick must neither move the sprite nor run its animation.
TEST_F(BonusTest, FrozenOutsidePlay) {
  TPriz* b = Spawn<TPriz>(400, 300);
  states.Store(gsPaused);
  for (int i = 0; i < 20; ++i) b->Move(1);
  EXPECT_FLOAT_EQ(b->X, 400);
  EXPECT_FLOAT_EQ(b->Y, 300);
  EXPECT_FALSE(b->DoAnimate);
}

// Sets a still bonus among targets on both sides of the blast's reach of about 100. The soldiers
// are 99 and 101 below it and the mushrooms 99 to the left and 101 to the right, so a small change
// of the radius shows.
class BonusShotTest : public BonusTest {
 protected:
  void SetUp() override {
    bonus = Bonus("bonus_7");
    nearSoldier = Spawn<TNemec_4>(400, 399, 400, 450);
    farSoldier = Spawn<TNemec_4>(400, 401, 400, 450);
    deadSoldier = Spawn<TNemec_3>(350, 300, 350, 450);
    // This soldier is well within reach but already dead, so the blast must not pay for it again.
    deadSoldier->Dead();
    nearMushroom = Spawn<TGrib>(1, 301, 310, 9, 9);  // stands at (301, 300)
    farMushroom = Spawn<TGrib>(1, 501, 310, 15, 9);
    lives = session.Lives;
  }
  TSprite* Hit(bool rocket, float dy = 10) {
    TSprite* shot = rocket ? static_cast<TSprite*>(Spawn<TKobrikRoket>(400, 300 + dy))
                           : Spawn<TKobrikBullet>(400, 300 + dy);
    // The bonus looks for shots in its own move, so one tick of the bonus is enough and the shot
    // itself does not have to move.
    bonus->Move(1);
    return shot;
  }
  void ExpectBlownUp() {
    EXPECT_TRUE(bonus->IsDead);
    EXPECT_TRUE(HasDust("dust_3", bonus->X, bonus->Y, bonus->Z() + 1));
    EXPECT_EQ(SoundCount("Explosion"), 1);
    EXPECT_TRUE(nearSoldier->IsDead);
    EXPECT_FALSE(farSoldier->IsDead);
    EXPECT_TRUE(nearMushroom->IsDead);
    EXPECT_FALSE(farMushroom->IsDead);
    // The whole sum for what the blast reached; a second payment for the dead soldier would push
    // it higher.
    EXPECT_EQ(session.PendingScore, 105);
    EXPECT_EQ(session.Lives, lives);  // no effect
  }
  TPriz* bonus = nullptr;
  TSprite *nearSoldier = nullptr, *farSoldier = nullptr, *deadSoldier = nullptr;
  TGrib *nearMushroom = nullptr, *farMushroom = nullptr;
  int lives = 0;
};

TEST_F(BonusShotTest, TwoBulletsOnlyStartNewArcsAndTheThirdBlowsItUp) {
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(testing::Message() << "bullet " << i);
    TSprite* bullet = Spawn<TKobrikBullet>(400, 310);
    // The twin is taken after the bullet is made and right before the move, so its first number is
    // the one the hit draws.
    RandomGen twin = Twin();
    bonus->Move(1);
    EXPECT_TRUE(bullet->IsDead);
    EXPECT_TRUE(HasDust("dust_2", bullet->X, bullet->Y, 100));
    EXPECT_EQ(bonus->Hits, i);
    EXPECT_FALSE(bonus->IsDead);
    // The hit starts a new arc: its curve is the next draw.
    EXPECT_FLOAT_EQ(bonus->Curve, static_cast<float>((twin.Random(46) + 5) / 1000.0));
  }
  // Hits that do not blow the bonus up pay nothing.
  EXPECT_EQ(session.PendingScore, 0);
  EXPECT_TRUE(Hit(false)->IsDead);
  ExpectBlownUp();
}

TEST_F(BonusShotTest, OneRocketBlowsItUp) {
  TSprite* rocket = Hit(true);
  EXPECT_TRUE(rocket->IsDead);
  EXPECT_TRUE(HasDust("dust_2", rocket->X, rocket->Y, 100));
  ExpectBlownUp();
}

TEST_F(BonusShotTest, HitsToBlowDecidesHowManyBulletsItTakes) {
  // Lowering the limit makes the first bullet count as the last one, with the same blast as after
  // three.
  bonus->HitsToBlow = 1;
  Hit(false);
  ExpectBlownUp();
}

TEST_F(BonusShotTest, MissesAndDeadShotsPassBy) {
  // A bullet misses at a distance of 14.5 and a rocket at 15.5; the default distance of 10 used by
  // the other tests hits with both.
  EXPECT_FALSE(Hit(false, 14.5f)->IsDead);
  EXPECT_FALSE(Hit(true, 15.5f)->IsDead);
  // This one lies right on the bonus, so only its being dead keeps it from counting as a hit.
  TSprite* spent = Spawn<TKobrikBullet>(400, 300);
  spent->Dead();
  bonus->Move(1);
  EXPECT_EQ(bonus->Hits, 0);
  EXPECT_FALSE(bonus->IsDead);
}

TEST_F(BonusShotTest, TimesFiveMultipliesTheBlast) {
  // Turns the points slot on through a second bonus, and the blast then pays 525 instead of 105.
  Take("bonus_x5");
  bonus->BlowUp();
  EXPECT_EQ(session.PendingScore, 5 * 105);
}

}  // namespace
}  // namespace zx
