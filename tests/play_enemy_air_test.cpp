// The planes, the two bombs and the homing rocket: where paratroopers are
// refused, the friendly plane's bookkeeping and bombs, blast radii and
// payouts, the fuse, and the rocket's homing and its hit on the hero.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// Each test puts planes, bombs or rockets into the fixture's world, advances it with MoveSprites
// and reads the outcome from sprite fields, session counters, field slots and recorded sounds. Two
// parameterised suites run tables of cases, one for the places where a plane drops and one for the
// two kinds of bomb; the rocket suite first sets up a hero made of two sprites. Where the outcome
// is random, a test takes a Twin of the generator just before the deciding pass and makes the same
// draws in the same order, so taking it earlier or later would predict the wrong numbers.
class EnemyAir : public PlayFixture {};

// A drop yields one of two kinds at random, so a test that only asks whether anything was dropped
// has to add both lists.
int Paratroopers(const PlayWorld& w) { return w.CountListed(tags::kNemec5) + w.CountListed(tags::kNemec6); }

// --- The enemy plane's drops --------------------------------------------------

struct DropCase {
  // Doubles as the suffix of the generated test name, so it must be unique in its table and use
  // only letters, digits and underscores.
  const char* name;
  const char* background;
  float x, tx;  // the plane's walk; it drops one pixel on
  bool dropped;
};
// googletest finds this overload through the argument's namespace; without it a failing case would
// be printed as raw bytes.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class EnemyPlaneDrop : public PlayFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(EnemyPlaneDrop, RefusedOverSceneryAndAtTheEdgesOtherwiseAParatrooper) {
  const DropCase& c = GetParam();
  Level().BackgroundImage = c.background;
  TPlane_nem* p = Spawn<TPlane_nem>(c.x, 90.0f, c.tx, 90.0f);
  // The timer loses one a tick of play, so 1 makes the very first pass the drop.
  p->DropTimer = 1;
  RandomGen twin = Twin();
  MoveSprites(1);
  ASSERT_EQ(Paratroopers(*this), c.dropped ? 1 : 0);
  if (!c.dropped) {
    EXPECT_EQ(p->DropTimer, 150) << "the timer restarts all the same";
    return;
  }
  // The plane moves before it drops, so the column is looked up one pixel along its walk: from x
  // 10 towards 800 that is 11.
  const int col = gproc.ColumnAt(c.x < c.tx ? c.x + 1 : c.x - 1);
  // The first draw picks the kind: 0 gives the TNemec_6, which falls on towards y 600, and 1 the
  // TNemec_5, which lands 12 pixels below its start.
  if (twin.Random(2) == 0) {
    TNemec_6* s = First<TNemec_6>(tags::kNemec6);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->StartX, Cx(col));
    EXPECT_FLOAT_EQ(s->StartY, 130);
    EXPECT_FLOAT_EQ(s->TargetY, 600);
  } else {
    TNemec_5* s = First<TNemec_5>(tags::kNemec5);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->StartX, Cx(col));
    EXPECT_FLOAT_EQ(s->StartY, 130);
    EXPECT_FLOAT_EQ(s->TargetY, 142);
    EXPECT_EQ(s->Col, col);
    EXPECT_EQ(s->Row, 4);
  }
  // Only the paratrooper is in the head count; the plane adds nothing to it.
  EXPECT_EQ(session.EnemiesAlive, 1);
}

// Neighbouring cases bracket each limit. Column 8 is refused under fon_3 but free under fon_1 and
// fon_2, so the refusal depends on the background. At the left edge a plane from 5 is at 6 when
// its timer runs out and is refused, while one from 10 is at 11 and drops.
INSTANTIATE_TEST_SUITE_P(Columns, EnemyPlaneDrop,
                         ::testing::Values(DropCase{"fon3_fir_column", "fon_3", Cx(8), 800, false},
                                           DropCase{"fon3_next_column", "fon_3", Cx(9), 800, true},
                                           DropCase{"fon1_tree_column", "fon_1", Cx(14), 0, false},
                                           DropCase{"fon1_free_column", "fon_1", Cx(8), 800, true},
                                           DropCase{"fon2_lamp_column", "fon_2", Cx(19), 800, false},
                                           DropCase{"fon2_fon3_column_is_free", "fon_2", Cx(8), 800, true},
                                           DropCase{"left_edge", "fon_3", 5, 800, false},
                                           DropCase{"just_inside_left", "fon_3", 10, 800, true},
                                           DropCase{"right_edge", "fon_3", 790, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyAir, EnemyPlaneDropsEveryHundredAndFiftyTicksAndGoesOnArrival) {
  Level().BackgroundImage = "fon_3";
  TPlane_nem* p = Spawn<TPlane_nem>(-20.0f, 90.0f, 220.0f, 90.0f);  // right: mirrored
  EXPECT_TRUE(p->MirrorX);
  EXPECT_EQ(SoundCount("AIRPLANE"), 1);
  EXPECT_EQ(p->Z(), 1005);
  // The timer starts at 150, so after 149 passes it has one tick left.
  MoveSprites(149);
  EXPECT_EQ(Paratroopers(*this), 0);
  MoveSprites(1);
  EXPECT_EQ(Paratroopers(*this), 1);
  // Held separately because the shadow is looked up after the plane has died.
  SpriteRef<TTen> shadow = p->Shadow;
  // The walk of 240 pixels at one a tick ends near pass 240, before a second drop could come at
  // 300. That is why one paratrooper is expected at the end; the limit of 400 keeps a plane that
  // never arrives from hanging the test.
  int ticks = 150;
  while (!p->IsDead && ticks < 400) {
    MoveSprites(1);
    ++ticks;
  }
  ASSERT_TRUE(p->IsDead);
  EXPECT_GE(p->X, 219.0f);
  // In the pass that kills it the shadow is only marked dead, not yet freed, so the reference
  // still resolves.
  ASSERT_NE(shadow.Get(), nullptr);
  EXPECT_TRUE(shadow->IsDead);
  EXPECT_EQ(session.EnemiesAlive, 1) << "planes are not counted";
}

TEST_F(EnemyAir, PlanesHoldStillOutsidePlayButIgnoreHeldEnemies) {
  TPlane_nem* p = Spawn<TPlane_nem>(300.0f, 90.0f, 100.0f, 90.0f);
  EXPECT_FALSE(p->MirrorX);
  field.EnemiesActive = false;
  MoveSprites(10);
  EXPECT_FLOAT_EQ(p->X, 290);
  states.Store(gsPaused);
  MoveSprites(10);
  EXPECT_FLOAT_EQ(p->X, 290);
  // Ten ticks of play off the starting 150; the ten paused passes took nothing.
  EXPECT_EQ(p->DropTimer, 140);
}

// --- The friendly plane -------------------------------------------------------

TEST_F(EnemyAir, FriendlyPlaneHoldsItsSlotAndDropsBombsDriftingRight) {
  session.Stage = 3;
  // The last argument is the stage the plane belongs to. It has to equal session.Stage here, or
  // the plane would be gone before its first bomb.
  TPlane_rus* p = Spawn<TPlane_rus>(820.0f, 100.0f, -20.0f, 100.0f, 3);  // flying left
  EXPECT_EQ(field.FriendlyPlaneFlying, 1);
  EXPECT_TRUE(field.SlotActive(kSlotFriendlyPlane));
  EXPECT_FALSE(p->MirrorX);
  gproc.LaunchFriendlyPlane();
  EXPECT_EQ(CountListed(tags::kPlaneRus), 1) << "one friendly plane at a time";
  MoveSprites(99);
  EXPECT_EQ(CountListed(tags::kAviaBomb), 0);
  RandomGen twin = Twin();
  // Read before the pass, because the plane moves one pixel left and only then drops. At one pixel
  // a tick from 820 it stands at 721 after 99 passes, so the bomb starts at 720.
  const float x = p->X - 1, y = p->Y;
  MoveSprites(1);
  std::vector<TAvia_bomb*> bombs = Live<TAvia_bomb>(tags::kAviaBomb);
  ASSERT_EQ(bombs.size(), 1u);
  const TAvia_bomb* b = bombs[0];
  EXPECT_FLOAT_EQ(b->StartX, x);
  EXPECT_FLOAT_EQ(b->StartY, y + 40);
  EXPECT_FLOAT_EQ(b->TargetX, x + 50);
  // The twin's draws must keep the order of the game: first the extra depth of the aim, then the
  // spin. Swapping these two checks would compare the wrong numbers.
  EXPECT_FLOAT_EQ(b->TargetY, y + 40 + static_cast<float>(twin.Random(150)));
  EXPECT_EQ(b->Spin, twin.Random(2) == 0 ? -1 : 1);
  EXPECT_EQ(b->DrawMode, 1);
  // The stage it was called in is over: gone on its next tick of play, the
  // bonus free again.
  session.Stage = 4;
  SpriteRef<TTen> shadow = p->Shadow;
  MoveSprites(1);
  EXPECT_TRUE(p->IsDead);
  EXPECT_EQ(field.FriendlyPlaneFlying, 0);
  EXPECT_FALSE(field.SlotActive(kSlotFriendlyPlane));
  ASSERT_NE(shadow.Get(), nullptr);
  EXPECT_TRUE(shadow->IsDead);
}

TEST_F(EnemyAir, FriendlyPlaneFreesTheBonusWhenItArrives) {
  TPlane_rus* p = Spawn<TPlane_rus>(100.0f, 100.0f, 110.0f, 100.0f, session.Stage);
  EXPECT_TRUE(p->MirrorX);
  // Ten pixels take about ten passes; 20 leaves some slack without looping for ever.
  for (int i = 0; i < 20 && !p->IsDead; ++i) MoveSprites(1);
  EXPECT_TRUE(p->IsDead);
  EXPECT_GE(p->X, 110.0f);
  EXPECT_EQ(field.FriendlyPlaneFlying, 0);
  EXPECT_FALSE(field.SlotActive(kSlotFriendlyPlane));
  // This pass takes the dead plane off the list, so the count of 1 below can only be the new one.
  MoveSprites(1);
  gproc.LaunchFriendlyPlane();
  EXPECT_EQ(CountListed(tags::kPlaneRus), 1) << "a new one may come";
}

// --- Blasts -------------------------------------------------------------------

struct BlastCase {
  const char* name;
  bool aerial;
  int points;  // 100 for each live soldier only from the aerial bomb, 40 from both
};
void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }

class EnemyBlast : public PlayFixture, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(EnemyBlast, KillsWithinNinetyNinePixelsAndPaysByBombKind) {
  const BlastCase& c = GetParam();
  constexpr float bx = 400, by = 300;
  field.EnemiesActive = false;  // the soldiers stand where they are put
  TNemec* near = Spawn<TNemec>(bx + 99, by, bx + 99, by, 14, 9);
  TNemec* far = Spawn<TNemec>(bx + 100, by, bx + 100, by, 15, 9);
  TNemec_7* nearSpecial = Spawn<TNemec_7>(bx, by - 99, bx, 600.0f);
  TNemec_3* farSpecial = Spawn<TNemec_3>(bx, by + 100, bx, 500.0f);
  // About 42 pixels from the centre, well inside the blast. Only its being dead already keeps it
  // from being paid for: the aerial bomb must bring 240, not 340.
  TNemec* alreadyShot = Spawn<TNemec>(bx + 30, by + 30, bx + 30, by + 30, 12, 9);
  TGrib* nearMushroom = Spawn<TGrib>(1, bx - 99, by + 10, 9, 9);
  TGrib* farMushroom = Spawn<TGrib>(1, bx - 100, by + 10, 8, 9);
  // Ten pixels from the centre, as is the other bomb below: both survive because of what they are,
  // not because of distance.
  TPlane_nem* plane = Spawn<TPlane_nem>(bx + 10, by, 0.0f, by);
  TBomb* otherBomb = Spawn<TBomb>(bx - 10, by);
  if (c.aerial) {
    Spawn<TAvia_bomb>(bx, by, bx, by);  // no way to go: bursts at once
  } else {
    Spawn<TBomb>(bx, by)->Fuse = 1;
  }
  // The pass is run by hand in two halves so that a soldier can be killed between them. Killed
  // before RemoveDead, it would already be off the list when the bomb moves.
  engine.RemoveDead();
  // Score and sounds start from nothing here, so what is checked below comes from the blast and
  // not from setting up the scene.
  session.PendingScore = 0;
  sounds.clear();
  // Shot earlier in the same pass: still listed when the blast comes.
  alreadyShot->Dead();
  engine.MoveAll(1.0f);
  EXPECT_TRUE(near->IsDead);
  EXPECT_TRUE(nearSpecial->IsDead);
  EXPECT_FALSE(far->IsDead);
  EXPECT_FALSE(farSpecial->IsDead);
  EXPECT_TRUE(nearMushroom->IsDead);
  EXPECT_FALSE(farMushroom->IsDead);
  EXPECT_FALSE(plane->IsDead);
  EXPECT_FALSE(otherBomb->IsDead) << "bombs do not set each other off";
  EXPECT_EQ(session.PendingScore, c.points);
  EXPECT_EQ(SoundCount("Explosion"), 1);
  int puffs = 0;
  // Only dust with this picture lying exactly on the centre counts; dust elsewhere is ignored.
  for (TDust* d : Live<TDust>(tags::kDust))
    if (d->X == bx && d->Y == by && d->ImageName() == "dust_3") ++puffs;
  EXPECT_GE(puffs, 1);
  // Five soldiers were spawned and three are dead: near, nearSpecial and alreadyShot. The two at
  // 100 pixels are left.
  EXPECT_EQ(session.EnemiesAlive, 2);
}

INSTANTIATE_TEST_SUITE_P(Bombs, EnemyBlast,
                         ::testing::Values(BlastCase{"time_bomb", false, 40},
                                           BlastCase{"aerial_bomb", true, 40 + 2 * 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyAir, TimeBombBurnsThreeHundredTicksOfPlayAndPaysEvenForNothing) {
  TBomb* b = Spawn<TBomb>(200.0f, 200.0f);
  MoveSprites(150);
  states.Store(gsPaused);
  MoveSprites(50);
  states.Store(gsPlaying);
  // 150 and 149 make 299 ticks of play, one short of the fuse. Had the 50 paused passes burnt it
  // too, the bomb would have gone off during this call.
  MoveSprites(149);
  EXPECT_FALSE(b->IsDead);
  EXPECT_EQ(session.PendingScore, 0);
  MoveSprites(1);
  EXPECT_TRUE(b->IsDead);
  EXPECT_EQ(session.PendingScore, 40);
  EXPECT_EQ(SoundCount("Explosion"), 1);
}

TEST_F(EnemyAir, AerialBombFliesToItsAimSpinningThenBursts) {
  TAvia_bomb* b = Spawn<TAvia_bomb>(300.0f, 100.0f, 350.0f, 220.0f);  // 130 pixels
  // The direction is drawn at random as -1 or 1, so the expected angle takes its sign from the
  // bomb itself.
  const float spin = static_cast<float>(b->Spin);
  states.Store(gsPaused);
  MoveSprites(20);
  EXPECT_FLOAT_EQ(b->X, 300) << "nothing at all outside play";
  states.Store(gsPlaying);
  MoveSprites(100);
  // 100 ticks at 0.005 each; the tolerance allows for rounding in the repeated additions.
  EXPECT_NEAR(b->Angle, spin * 0.5f, 1e-4);
  EXPECT_FALSE(b->IsDead);
  int passes = 100;
  while (!b->IsDead && passes < 300) {
    MoveSprites(1);
    ++passes;
  }
  EXPECT_NEAR(passes, 131, 1) << "one pixel a tick";
  EXPECT_TRUE(b->IsDead);
  EXPECT_NEAR(b->X, 350, 1);
  EXPECT_NEAR(b->Y, 220, 1);
  // Nobody was in reach, so only the flat 40 is paid, without the 100 for each soldier.
  EXPECT_EQ(session.PendingScore, 40);
}

// --- The homing rocket ---------------------------------------------------------

class EnemyRocket : public PlayFixture {
 protected:
  // The hero is two sprites in one place, and the field has to point at both. AimX must agree with
  // their x, because a pass moves the shooter to it: any other value would pull him away from 400
  // at once.
  void SetUp() override {
    walker = Spawn<TKobrik>(kKobrikWalker);
    shooter = Spawn<TKobrik>(kKobrikShooter);
    field.HeroWalker = walker;
    field.HeroShooter = shooter;
    for (TKobrik* k : {walker, shooter}) {
      k->X = 400;
      k->Y = 525;
    }
    field.AimX = 400;
  }
  // Runs passes until the rocket is marked dead; returns the passes run.
  int RunUntilBurst(TRaketa_N4* r, int limit) {
    int n = 0;
    // Stops in the very pass that marks the rocket dead. The next pass would free it, and the
    // callers still read its fields. Reaching the limit looks the same from here, so they check
    // IsDead first.
    while (!r->IsDead && n < limit) {
      MoveSprites(1);
      ++n;
    }
    return n;
  }
  TKobrik* walker = nullptr;
  TKobrik* shooter = nullptr;
};

TEST_F(EnemyRocket, HomesWhileAboveFourHundredAndKillsTheHeroOnContact) {
  TRaketa_N4* r = Spawn<TRaketa_N4>(400.0f, 100.0f, 400.0f, 525.0f);
  EXPECT_EQ(SoundCount("granat_effect"), 1);
  EXPECT_FLOAT_EQ(r->Angle, 3.14159265f) << "pointing down";
  MoveSprites(100);
  field.AimX = 250;  // the hero steps aside; the rocket follows
  MoveSprites(1);
  EXPECT_FLOAT_EQ(shooter->X, 250);
  EXPECT_FLOAT_EQ(r->TargetX, 250);
  EXPECT_FLOAT_EQ(r->TargetY, 525);
  EXPECT_GT(r->Angle, 3.14159265f) << "turned towards the hero on its left";
  RunUntilBurst(r, 1000);
  ASSERT_TRUE(r->IsDead);
  EXPECT_FALSE(shooter->Alive);
  // The two halves die differently: the shooter is hidden, while the walker stays and shows the
  // dead picture.
  EXPECT_FALSE(shooter->Visible);
  EXPECT_FALSE(walker->Alive);
  EXPECT_EQ(walker->ImageName(), "kobrik_dead");
  EXPECT_TRUE(r->HitHero);
  // 50 pixels for the contact itself and one more for the last tick of flight.
  EXPECT_LT(std::hypot(r->X - 250, r->Y - 525), 50.0f + 1.0f) << "burst one tick after the hit";
  EXPECT_EQ(SoundCount("granat_effect"), 2);
}

TEST_F(EnemyRocket, BelowFourHundredKeepsItsAimAndMissesAHeroWhoMovedAway) {
  TRaketa_N4* r = Spawn<TRaketa_N4>(400.0f, 100.0f, 400.0f, 525.0f);
  // Brings the rocket down to the height where its aim is fixed before the hero moves, so a change
  // of AimX can no longer turn it.
  for (int i = 0; i < 1000 && r->Y < 400; ++i) MoveSprites(1);
  field.AimX = 700;
  RunUntilBurst(r, 1000);
  ASSERT_TRUE(r->IsDead);
  EXPECT_FLOAT_EQ(r->TargetX, 400);
  EXPECT_NEAR(r->X, 400, 1);
  EXPECT_NEAR(r->Y, 525, 1.5);
  EXPECT_TRUE(shooter->Alive);
  EXPECT_TRUE(walker->Alive);
  EXPECT_FALSE(r->HitHero);
}

TEST_F(EnemyRocket, ArrivingBesideTheHeroKillsHimInTheSameTick) {
  // Start and aim are the same point, so the first tick is already the arrival.
  TRaketa_N4* r = Spawn<TRaketa_N4>(400.0f, 490.0f, 400.0f, 490.0f);  // 35 pixels above
  MoveSprites(1);
  EXPECT_TRUE(r->IsDead);
  EXPECT_FALSE(shooter->Alive);
  EXPECT_EQ(walker->ImageName(), "kobrik_dead");
}

TEST_F(EnemyRocket, AHeroAlreadyDeadIsNotKilledAgain) {
  KillHero(field);
  walker->SetImageName("kobrik");  // so a second Die would show
  TRaketa_N4* r = Spawn<TRaketa_N4>(400.0f, 300.0f, 400.0f, 525.0f);
  RunUntilBurst(r, 1000);
  ASSERT_TRUE(r->IsDead);
  // The rocket still flies to its aim and bursts; it just records no hit on a dead hero.
  EXPECT_FALSE(r->HitHero);
  EXPECT_EQ(walker->ImageName(), "kobrik");
}

TEST_F(EnemyRocket, FrozenOutsidePlay) {
  TRaketa_N4* r = Spawn<TRaketa_N4>(400.0f, 100.0f, 400.0f, 525.0f);
  states.Store(gsPaused);
  MoveSprites(50);
  EXPECT_FLOAT_EQ(r->Y, 100);
}

}  // namespace
}  // namespace zx
