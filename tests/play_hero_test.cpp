// The hero pair, his two shots and the grenade rain, run on the logic
// fixture against the real mushrooms, soldiers and effect sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/bonuses.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "platform/key_codes.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// Puts the hero pair on the field and gives the tests helpers for keys, bonuses and dust. The
// walker and shooter are two sprites that act as one hero: the shooter fires, while the walker
// plays the walk and the death.
class HeroTest : public PlayFixture {
 protected:
  // Also called by tests in mid-run after engine.Clear(), which frees both sprites and leaves the
  // old pointers dangling. It restores the pair and the aim, but not lives, bonus slots or the
  // play state.
  void SetUp() override {
    walker = Spawn<TKobrik>(kKobrikWalker);
    shooter = Spawn<TKobrik>(kKobrikShooter);
    // Standing on the bottom edge, as the stage setup places them.
    for (TKobrik* k : {walker, shooter}) {
      k->X = kScreenWidth / 2.0f;
      // Solves for the Y at which the scaled bottom of the visible picture, including its offset,
      // lies exactly on the screen's lower edge.
      k->Y = kScreenHeight - (static_cast<float>(k->VisibleHeight()) + k->OffsetY) * k->ScaleY;
    }
    // KillHero receives just the field, so it finds the pair through these pointers.
    field.HeroWalker = walker;
    field.HeroShooter = shooter;
    field.AimX = kScreenWidth / 2;
  }
  // Polling at once makes the key visible to the next pass. Keys add up over several calls until
  // ReleaseAll.
  void Hold(int vk) {
    input.KeyDown(vk);
    keys.PollKeyboard();
  }
  void ReleaseAll() {
    input.held.fill(false);
    keys.PollKeyboard();
  }
  void PlaceBoth(float x) { walker->X = shooter->X = x; }
  // A bonus that stays where it is put, showing `image`.
  TPriz* StillBonus(const char* image, float x, float y) {
    TPriz* b = Spawn<TPriz>(x, y);
    // The picture decides what the bonus gives: "bonus_x5" turns on kSlotTimes5, "bonus_gun" turns
    // on kSlotRapidFire and "bonus_7" adds a life.
    b->SetImageName(image);
    // Stops the flight, so the distance to the hero is the one the test chose.
    b->ArcStep = 0;
    return b;
  }
  // Exact float comparison works here because the dust is expected at the very coordinates of the
  // sprite that left it.
  bool HasDust(const std::string& image, float x, float y, int z) const {
    for (const TDust* d : Live<TDust>(tags::kDust))
      if (d->ImageName() == image && d->X == x && d->Y == y && d->Z() == z) return true;
    return false;
  }
  TKobrik* walker = nullptr;
  TKobrik* shooter = nullptr;
};

// One pass takes the hero all the way to the aim, held to the range 15 to 780. An aim of 900 puts
// him at 780, yet AimX still reads 900 afterwards.
TEST_F(HeroTest, FollowsTheAimWithinItsLimitsAndNeverMovesTheAim) {
  struct Case {
    float from;
    int aim;
    float to;
  };
  const Case cases[] = {
      {400, 300, 300},
      {400, 520, 520},
      {400, 5, 15},
      {400, 900, 780},
      {400, 400, 400},
      // Beyond an edge he waits there until the pointer comes back past him.
      {15, -200, 15},
      {15, 10, 15},
      {15, 16, 16},
      {780, 2000, 780},
      {780, 779, 779},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " aim " << c.aim);
    PlaceBoth(c.from);
    field.AimX = c.aim;
    MoveSprites(1);
    EXPECT_FLOAT_EQ(shooter->X, c.to);
    EXPECT_FLOAT_EQ(walker->X, c.to);
    EXPECT_EQ(field.AimX, c.aim);
  }
}

// Each sprite moves the shared aim by one and goes to it. The shooter moves first, so in one tick
// from 400 he reaches 401 and the walker 402. After ten ticks the walker is at 420 and the shooter
// one behind at 419.
TEST_F(HeroTest, MovementKeysStepEachSpriteSoThePairMovesTwoPixelsATick) {
  struct Case {
    const char* what;
    std::vector<int> held;
    float from;
    float walkerTo, shooterTo;
  };
  const Case cases[] = {
      {"right", {vk::kRight}, 400, 420, 419},
      {"left", {vk::kLeft}, 400, 380, 381},
      {"both: right first, then left", {vk::kRight, vk::kLeft}, 400, 400, 400},
      {"right at the right limit", {vk::kRight}, 780, 780, 780},
      {"left at the left limit", {vk::kLeft}, 15, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReleaseAll();
    PlaceBoth(c.from);
    // Without this the pair would first jump to the aim left by the previous case.
    field.AimX = static_cast<int>(c.from);
    for (int vk : c.held) Hold(vk);
    MoveSprites(10);
    EXPECT_FLOAT_EQ(walker->X, c.walkerTo);
    EXPECT_FLOAT_EQ(shooter->X, c.shooterTo);
    // At a limit the keys don't push the aim further either: holding right at 780 leaves it at
    // 780.
    EXPECT_EQ(field.AimX, static_cast<int>(c.walkerTo));
  }
}

// Entry 0 is the key for right and entry 1 the key for left. With these replaced the arrow key
// does nothing, even while it is held together with 'D'. Five ticks at two pixels take the walker
// from 400 to 410, and five more bring him back.
TEST_F(HeroTest, MovementKeysAreTheConfiguredOnes) {
  session.ControlKeys[0] = 'D';
  session.ControlKeys[1] = 'A';
  Hold(vk::kRight);
  MoveSprites(5);
  EXPECT_FLOAT_EQ(walker->X, 400);
  Hold('D');
  MoveSprites(5);
  EXPECT_FLOAT_EQ(walker->X, 410);
  ReleaseAll();
  Hold('A');
  MoveSprites(5);
  EXPECT_FLOAT_EQ(walker->X, 400);
}

TEST_F(HeroTest, WalkingAnimationRestartsOnlyWhileMovingAndAtMostEvery40Ticks) {
  // Longer than the 40-tick period, so the restart timer has run out before the first step.
  MoveSprites(45);  // standing still: the walk never starts
  EXPECT_EQ(walker->AnimCount, 0);
  Hold(vk::kRight);
  MoveSprites(1);  // the timer ran out while standing; the first step starts the walk
  EXPECT_FLOAT_EQ(walker->AnimSpeed, 0.2f);
  EXPECT_EQ(walker->AnimCount, 8);
  // A restart writes 0.2 again, so a speed that is still 0 proves that none has happened. The walk
  // started on the first moving tick, stays untouched for 39 more and restarts on the one after.
  walker->AnimSpeed = 0;  // marks the running walk
  MoveSprites(39);
  EXPECT_FLOAT_EQ(walker->AnimSpeed, 0);
  MoveSprites(1);
  EXPECT_FLOAT_EQ(walker->AnimSpeed, 0.2f);
}

TEST_F(HeroTest, NeitherMovesAnimatesNorFiresOutsideRunningPlay) {
  struct Case {
    const char* what;
    uint8_t state;
    bool started;
  };
  const Case cases[] = {{"stage banner", gsPlaying, false}, {"paused", gsPaused, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    states.Store(c.state);
    field.StageStarted = c.started;
    PlaceBoth(400);
    // The aim and the held key both call for a move, so staying at 400 shows that neither was
    // followed.
    field.AimX = 300;
    Hold(vk::kRight);
    // A value other than zero shows whether the countdown runs; it must still be 5 after three
    // passes.
    shooter->FireCooldown = 5;
    MoveSprites(3);
    EXPECT_FLOAT_EQ(shooter->X, 400);
    EXPECT_FLOAT_EQ(walker->X, 400);
    EXPECT_FALSE(shooter->DoAnimate);
    EXPECT_EQ(shooter->FireCooldown, 5);
    shooter->FireCooldown = 0;
    shooter->Fire();
    if (!c.started) {
      EXPECT_EQ(CountListed(tags::kBullet), 0);
    }
    ReleaseAll();
  }
}

// A bullet starts 7 right of the shooter and a rocket 15 right, both 5 above him. While the rocket
// slot is active every shot uses up one of its count, so three shots take it from 30 to 27.
TEST_F(HeroTest, FiresABulletOrWhileTheRocketBonusLastsARocket) {
  shooter->Fire();
  const TSprite* bullet = First<TSprite>(tags::kBullet);
  ASSERT_NE(bullet, nullptr);
  EXPECT_FLOAT_EQ(bullet->X, shooter->X + 7);
  EXPECT_FLOAT_EQ(bullet->Y, shooter->Y - 5);
  EXPECT_EQ(sounds, std::vector<std::string>{"granat_effect"});
  EXPECT_EQ(shooter->ImageName(), "kobrik_strelba");

  field.Slot(kSlotRockets) = BonusSlot{5, 250, true, 30, 0};
  for (int i = 0; i < 3; ++i) {
    // Clears the wait set by the shot before, so that three rockets can leave without any pass in
    // between.
    shooter->FireCooldown = 0;
    shooter->Fire();
  }
  const std::vector<TKobrikRoket*> rockets = Live<TKobrikRoket>(tags::kRoket);
  ASSERT_EQ(rockets.size(), 3u);
  EXPECT_FLOAT_EQ(rockets[0]->X, shooter->X + 15);
  EXPECT_FLOAT_EQ(rockets[0]->Y, shooter->Y - 5);
  // This is the bullet from the first shot; the rockets were fired in place of bullets, not along
  // with them.
  EXPECT_EQ(CountLive(tags::kBullet), 1);
  EXPECT_EQ(field.Slot(kSlotRockets).Count, 27);
  EXPECT_EQ(SoundCount("shoot"), 3);
}

// 181 ticks are three waits of 60 plus the first shot: shots fall on ticks 1, 61, 121 and 181,
// which makes 4. With a wait of 30 the same span holds 7.
TEST_F(HeroTest, FireRateIsOneShotIn60TicksOrIn30WithRapidFire) {
  struct Case {
    bool rapid;
    int shots;  // in 181 ticks of the fire button held
  };
  for (const Case& c : {Case{false, 4}, Case{true, 7}}) {
    SCOPED_TRACE(c.rapid ? "rapid fire" : "normal");
    field.Slot(kSlotRapidFire) = BonusSlot{5, 150, c.rapid, 0, 4000};
    shooter->FireCooldown = 0;
    sounds.clear();
    for (int t = 0; t < 181; ++t) {
      // The cooldown counts down in the sprite's move, so the pass has to come before the attempt
      // to fire.
      MoveSprites(1);
      shooter->Fire();
    }
    EXPECT_EQ(SoundCount("granat_effect"), c.shots);
  }
}

// Each row sets up a single obstacle and leaves the other conditions in order, so a refusal can be
// traced to that one. No pass is run, which keeps the cooldown of 1 from expiring.
TEST_F(HeroTest, FireIsRefusedDuringCooldownPickupBannerAndOnTheWalker) {
  struct Case {
    const char* what;
    int cooldown;
    const char* image;
    bool started;
    bool onWalker;
  };
  const Case cases[] = {{"cooldown", 1, "kobrik_diwet", true, false},
                        {"pickup", 0, "kobrik_priz", true, false},
                        {"banner", 0, "kobrik_diwet", false, false},
                        {"walker", 0, "kobrik", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKobrik* k = c.onWalker ? walker : shooter;
    k->FireCooldown = c.cooldown;
    k->SetImageName(c.image);
    field.StageStarted = c.started;
    k->Fire();
    EXPECT_EQ(CountListed(tags::kBullet), 0);
    EXPECT_TRUE(sounds.empty());
  }
}

// The pickup picture blocks firing until its animation ends. Z rises from 55 to 100 for that time
// and then drops back.
TEST_F(HeroTest, PickupTakesOneBonusPerSpriteAndPlaysOutBeforeFiringAgain) {
  StillBonus("bonus_x5", 400, shooter->Y + 10);
  MoveSprites(1);
  EXPECT_TRUE(field.SlotActive(kSlotTimes5));
  EXPECT_EQ(CountLive(tags::kBonus), 0);
  EXPECT_TRUE(field.HeroPickupActive);
  EXPECT_EQ(shooter->ImageName(), "kobrik_priz");
  EXPECT_EQ(shooter->Z(), 100);
  EXPECT_TRUE(walker->Visible);

  // Refused because the shooter shows "kobrik_priz", although his cooldown is zero.
  shooter->Fire();
  EXPECT_EQ(CountListed(tags::kBullet), 0);

  // The 5 frames shown at 0.05 a tick take about 100 ticks.
  int ticks = 1;
  // The count starts at 1 for the pass that took the bonus. The limit of 300 ends the loop if the
  // pickup never finishes.
  while (field.HeroPickupActive && ticks < 300) {
    MoveSprites(1);
    ++ticks;
  }
  EXPECT_GE(ticks, 100);
  EXPECT_LE(ticks, 102);
  EXPECT_EQ(shooter->ImageName(), "kobrik_diwet");
  EXPECT_EQ(shooter->Z(), 55);
  shooter->Fire();
  EXPECT_EQ(CountLive(tags::kBullet), 1);
}

TEST_F(HeroTest, WalkerTakesTheNextBonusDuringAPickupAndHidesUntilItEnds) {
  StillBonus("bonus_x5", 400, shooter->Y + 10);
  MoveSprites(1);
  ASSERT_TRUE(field.HeroPickupActive);
  // Raised to Z 100 for the pickup, the shooter now moves after the walker.
  StillBonus("bonus_gun", 400, shooter->Y + 10);
  // The walker now gets to the second bonus first. He takes it without a pickup picture of his own
  // and hides behind the shooter's.
  MoveSprites(1);
  EXPECT_EQ(CountLive(tags::kBonus), 0);
  EXPECT_TRUE(field.SlotActive(kSlotRapidFire));
  EXPECT_EQ(shooter->ImageName(), "kobrik_priz");
  EXPECT_FALSE(walker->Visible);
  // Half of the roughly 100 ticks a pickup lasts, so it is still running.
  MoveSprites(50);
  EXPECT_FALSE(walker->Visible);
  while (field.HeroPickupActive) MoveSprites(1);
  // The walker gets one more pass to notice that the pickup is over and show himself again.
  MoveSprites(1);
  EXPECT_TRUE(walker->Visible);
}

TEST_F(HeroTest, TakesABonusWithin25PixelsOfHisFeetEvenWhenDead) {
  struct Case {
    float dx;
    bool dead;
    bool taken;
  };
  const Case cases[] = {{24.5f, false, true}, {25.5f, false, false}, {0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << (c.dead ? " dead" : ""));
    if (c.dead) KillHero(field);
    // Lives carry over from row to row, so each row compares with its own starting value.
    const int lives = session.Lives;
    StillBonus("bonus_7", 400 + c.dx, shooter->Y + 10);
    MoveSprites(1);
    EXPECT_EQ(session.Lives, lives + (c.taken ? 1 : 0));
    engine.Clear();
    SetUp();
  }
}

TEST_F(HeroTest, KillHeroHidesTheShooterAndStartsTheWalkersDeathOnce) {
  field.ResetBonusesPending = false;
  KillHero(field);
  EXPECT_FALSE(shooter->Alive);
  EXPECT_FALSE(shooter->Visible);
  EXPECT_FALSE(walker->Alive);
  EXPECT_EQ(walker->ImageName(), "kobrik_dead");
  EXPECT_TRUE(field.ResetBonusesPending);
  // Moves the death animation off its start, so that a restart by the second KillHero would show
  // in AnimPos.
  MoveSprites(20);
  const float pos = walker->AnimPos;
  KillHero(field);
  EXPECT_FLOAT_EQ(walker->AnimPos, pos);

  // A dead hero stands still.
  field.AimX = 100;
  MoveSprites(1);
  EXPECT_FLOAT_EQ(walker->X, 400);
}

// The last frame is first passed after about 80 ticks, and 29 further passes follow at 10 or 11
// ticks each. That gives 80 + 290 = 370 ticks at the least and 82 + 319 = 401 at the most.
TEST_F(HeroTest, LifeIsLostWhenTheDeathAnimationHasHeldItsLastFrameLongEnough) {
  session.Lives = 3;
  KillHero(field);
  // 8 frames at 0.1 reach the last one after about 80 ticks; it is then
  // passed 30 times, once every 10 or 11 ticks.
  int ticks = 0;
  while (session.Lives == 3 && ticks < 600) {
    MoveSprites(1);
    ++ticks;
  }
  EXPECT_EQ(session.Lives, 2);
  EXPECT_GE(ticks, 80 + 29 * 10);
  EXPECT_LE(ticks, 82 + 29 * 11);
}

// Die needs both conditions, being the walker and no longer alive. Each call here meets just one
// of them, so the pictures don't change.
TEST_F(HeroTest, DiesOnlyOnTheWalkerAfterTheKill) {
  walker->Die();  // still alive: nothing
  EXPECT_EQ(walker->ImageName(), "kobrik");
  shooter->Alive = false;
  shooter->Die();  // not the walker: nothing
  EXPECT_EQ(shooter->ImageName(), "kobrik_diwet");
}

// --- Grenades ---

TEST_F(HeroTest, GrenadeDrawsSpinThenSpeedThenDepth) {
  for (int i = 0; i < 8; ++i) {
    // The copy must be made before the grenade is spawned, because the constructor draws from the
    // real generator. The checks then draw in the constructor's order: spin, speed from 0.5 to
    // 1.1, depth from 0 to 99.
    RandomGen twin = Twin();
    const TGranata* g = Spawn<TGranata>();
    EXPECT_EQ(g->Spin, twin.Random(2) == 0 ? -1 : 1);
    EXPECT_FLOAT_EQ(g->FallSpeed, twin.Random(7) / 10.0f + 0.5f);
    EXPECT_EQ(g->FuseDepth, twin.Random(100));
  }
}

TEST_F(HeroTest, GrenadeFallsPastTheLineByItsDepthThenKillsTheHero) {
  struct Case {
    float speed;
    int depth;
    int ticks;
  };
  // The grenade starts 10 above the line and must pass it by more than its depth. At 1.1 with
  // depth 0 it needs 10 / 1.1, so 10 ticks; at 0.8 with depth 40 it needs 50 / 0.8 = 62.5, so 63.
  // At 0.5 with depth 99 the 109 pixels are reached exactly after 218 ticks, and the blast comes
  // on the next one.
  const Case cases[] = {{1.1f, 0, 10}, {0.5f, 99, 219}, {0.8f, 40, 63}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " depth " << c.depth);
    TGranata* g = Spawn<TGranata>();
    g->X = 300;
    g->Y = field.RedutLineY - 10;
    g->FallSpeed = c.speed;
    g->FuseDepth = c.depth;
    const float startAngle = g->Angle;
    MoveSprites(c.ticks - 1);
    EXPECT_FALSE(g->IsDead);
    EXPECT_TRUE(shooter->Alive);
    EXPECT_NEAR(g->Angle, startAngle + static_cast<float>(g->Spin) * 0.01f * (c.ticks - 1), 1e-4);
    MoveSprites(1);
    // The grenade is dead but stays listed until the next pass, so its fields can still be read
    // below.
    EXPECT_TRUE(g->IsDead);
    EXPECT_FALSE(shooter->Alive);
    EXPECT_EQ(walker->ImageName(), "kobrik_dead");
    EXPECT_EQ(SoundCount("granat_effect"), 1);
    EXPECT_TRUE(HasDust("dust_3", g->X, g->Y, g->Z() + 1));
    engine.Clear();
    sounds.clear();
    SetUp();
  }
}

// Whichever grenade goes off first kills the hero. One that explodes later adds its sound but must
// not start his death animation over.
TEST_F(HeroTest, LaterGrenadesAndStageClearsOnlyExplode) {
  TGranata* first = Spawn<TGranata>();
  TGranata* second = Spawn<TGranata>();
  first->Dead();
  first->Dead();  // a full clear repeats Dead: one blast
  EXPECT_EQ(SoundCount("granat_effect"), 1);
  EXPECT_FALSE(walker->Alive);
  MoveSprites(15);
  const float pos = walker->AnimPos;
  second->Dead();
  EXPECT_EQ(SoundCount("granat_effect"), 2);
  EXPECT_FLOAT_EQ(walker->AnimPos, pos);
}

TEST_F(HeroTest, GrenadeIsFrozenOutsidePlay) {
  TGranata* g = Spawn<TGranata>();
  g->Y = 400;
  states.Store(gsPaused);
  // Neither the fall nor the spin advances while paused, and a single playing tick is enough to
  // get it moving again.
  MoveSprites(50);
  EXPECT_FLOAT_EQ(g->Y, 400);
  EXPECT_FLOAT_EQ(g->Angle, 0);
  states.Store(gsPlaying);
  MoveSprites(1);
  EXPECT_GT(g->Y, 400);
}

// --- Shots ---

class ShotTest : public HeroTest {
 protected:
  TSprite* Shot(bool rocket, float x, float y) {
    if (rocket) return Spawn<TKobrikRoket>(x, y);
    return Spawn<TKobrikBullet>(x, y);
  }
  // A target of `tag` standing at (x, y); grid walkers and mushrooms claim cell (row, col).
  TSprite* Target(Tag tag, float x, float y, int col = 2, int row = 2) {
    // These constructors take column before row, the reverse of Cell(row, col).
    if (tag == tags::kNemec) return Spawn<TNemec>(x, y, x, y + 12, col, row);
    if (tag == tags::kNemec3) return Spawn<TNemec_3>(x, y, x, y + 100);
    if (tag == tags::kNemec4) return Spawn<TNemec_4>(x, y, x, y + 100);
    if (tag == tags::kNemec5) return Spawn<TNemec_5>(x, y, x, y + 12, col, row);
    if (tag == tags::kNemec6) return Spawn<TNemec_6>(x, y, x, 600);
    if (tag == tags::kNemec7) return Spawn<TNemec_7>(x, y, x, 600);
    return Spawn<TGrib>(1, x, y + 10, col, row);  // a mushroom stands 10 above its planting point
  }
  // Gives every table row a fresh field. Sprites are removed before the grid is rebuilt, so no
  // soldier or mushroom of the last case keeps a cell taken. Bonus slots are left as they are.
  void Reset() {
    engine.Clear();
    field.FieldGrid.Rebuild();
    session.PendingScore = 0;
    session.EnemiesAlive = 0;
    sounds.clear();
    SetUp();
  }
};

// Hits are resolved inside the shot's own Move. Calling that directly leaves the target in place
// and keeps it listed as dead, which is what the second shot needs to meet.
TEST_F(ShotTest, SpecialSoldiersPayAndBlowAwayButDeadOnesAreSkipped) {
  struct Case {
    const char* what;
    Tag tag;
    int points;
    const char* dust;
    int explosions;
  };
  const Case cases[] = {{"rocket soldier", tags::kNemec4, 50, "dust_1", 0},
                        {"bomb thrower", tags::kNemec3, 60, "dust_3", 1},
                        {"flame-thrower", tags::kNemec7, 45, "dust_3", 1},
                        {"falling paratrooper", tags::kNemec6, 70, "dust_3", 1}};
  for (bool rocket : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (rocket ? " by rocket" : " by bullet"));
      Reset();
      TSprite* target = Target(c.tag, 400, 280);
      TSprite* shot = Shot(rocket, 400, 300);
      shot->Move(1);
      EXPECT_TRUE(target->IsDead);
      EXPECT_TRUE(shot->IsDead);
      EXPECT_EQ(session.PendingScore, c.points);
      EXPECT_TRUE(HasDust(c.dust, target->X, target->Y, target->Z() + 1));
      EXPECT_EQ(SoundCount("Explosion"), c.explosions);

      TSprite* second = Shot(rocket, 400, 300);
      second->Move(1);
      // The second shot flies on through the dead soldier, so the points are paid once.
      EXPECT_FALSE(second->IsDead);
      EXPECT_EQ(session.PendingScore, c.points);
    }
  }
}

// The mushroom appears at the centre of the soldier's cell, not where he was hit. For column 5 and
// row 7 that is (158, 228), although he stood at (400, 280).
TEST_F(ShotTest, GridWalkersPayAndLeaveAMushroomInTheirCell) {
  struct Case {
    const char* what;
    Tag tag;
    int points;
    bool deadOnesTakeShots;
  };
  const Case cases[] = {{"foot soldier", tags::kNemec, 20, true},
                        {"landed paratrooper", tags::kNemec5, 30, false}};
  for (bool rocket : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (rocket ? " by rocket" : " by bullet"));
      Reset();
      TSprite* target = Target(c.tag, 400, 280, 5, 7);
      TSprite* shot = Shot(rocket, 400, 300);
      // Taken after the shot is made, since a rocket draws its sway limit when constructed. The
      // next draw is then the mushroom's kind, from 1 to 5.
      RandomGen twin = Twin();
      shot->Move(1);
      EXPECT_TRUE(target->IsDead);
      EXPECT_TRUE(shot->IsDead);
      EXPECT_EQ(session.PendingScore, c.points);
      const TGrib* grown = First<TGrib>(tags::kGrib);
      ASSERT_NE(grown, nullptr);
      EXPECT_EQ(grown->Kind, twin.Random(5) + 1);
      EXPECT_FLOAT_EQ(grown->BaseX, CellGrid::CentreXOf(5));
      EXPECT_FLOAT_EQ(grown->BaseY, CellGrid::CentreYOf(7));
      EXPECT_EQ(Cell(7, 5).MushroomsHere, 1);

      // A second shot in the same tick, before the soldier leaves the list.
      TSprite* second = Shot(rocket, 400, 300);
      second->Move(1);
      // A dead foot soldier still stops a shot until he leaves the list, so two shots pay 40 and
      // put two mushrooms in the cell. A dead landed paratrooper is passed over and stays at 30
      // and one.
      EXPECT_EQ(second->IsDead, c.deadOnesTakeShots);
      EXPECT_EQ(session.PendingScore, c.deadOnesTakeShots ? 2 * c.points : c.points);
      EXPECT_EQ(Cell(7, 5).MushroomsHere, c.deadOnesTakeShots ? 2 : 1);
    }
  }
}

// Row 0 lies above the grid, where no mushroom can grow, but the 20 points are paid all the same.
TEST_F(ShotTest, FootSoldierStillEnteringFromAboveLeavesNoMushroom) {
  TSprite* entering = Target(tags::kNemec, 400, 2, 5, 0);
  TSprite* shot = Shot(false, 400, 10);
  shot->Move(1);
  EXPECT_TRUE(entering->IsDead);
  EXPECT_EQ(session.PendingScore, 20);
  EXPECT_EQ(CountListed(tags::kGrib), 0);
}

TEST_F(ShotTest, TestsSoldiersKindByKindBeforeMushrooms) {
  const Tag order[] = {tags::kNemec,  tags::kNemec4, tags::kNemec3,
                       tags::kNemec7, tags::kNemec6, tags::kNemec5};
  // A sprite goes in front of those of equal Z, so the soldiers are listed
  // the other way round and list order cannot decide.
  TGrib* mushroom = static_cast<TGrib*>(Target(tags::kGrib, 400, 290, 12, 9));
  // All six stand on the same spot. Their cell is the default (2, 2), so mushrooms left by the
  // grid walkers grow far from the line of fire.
  for (const Tag t : order) Target(t, 400, 290);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(testing::Message() << "shot " << i + 1);
    Shot(false, 400, 300)->Move(1);
    // Needed because a dead foot soldier would stop the following shot as well, and the next kind
    // would never be hit.
    Flush();
    for (int j = 0; j < 6; ++j) EXPECT_EQ(CountLive(order[j]), j <= i ? 0 : 1) << "kind " << j;
    // The original mushroom stays at growth 1 while any soldier is left; the seventh shot is the
    // first to reach it.
    EXPECT_EQ(mushroom->Growth, 1);
  }
  Shot(false, 400, 300)->Move(1);
  EXPECT_EQ(mushroom->Growth, 2);
}

// An ordinary mushroom grows when a bullet hits it and is destroyed by a rocket, without points.
// Kinds 6 and 7 die from either shot and pay 40 and 10. A destroyed mushroom gives its cell back.
TEST_F(ShotTest, MushroomsStopShotsAndReactByKind) {
  struct Case {
    int kind;
    bool rocket;
    bool killed;
    int points;
    const char* dust;  // left where the mushroom stood, or null
  };
  const Case cases[] = {
      {1, false, false, 0, nullptr}, {4, true, true, 0, "dust_1"},   {6, false, true, 40, "dust_3"},
      {6, true, true, 40, "dust_3"}, {7, false, true, 10, "dust_3"}, {7, true, true, 10, "dust_3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.rocket ? " by rocket" : " by bullet"));
    Reset();
    TGrib* m = Spawn<TGrib>(c.kind, 400, 300, 12, 9);
    TSprite* shot = Shot(c.rocket, 400, 295);
    // Copied once the shot exists, so a rocket's own draw doesn't shift the prediction of the
    // bonus count.
    RandomGen twin = Twin();
    shot->Move(1);
    EXPECT_TRUE(shot->IsDead);
    // The burst is at the height where the shot was placed, not two pixels higher.
    EXPECT_TRUE(HasDust("dust_2", 400, 295, 100));
    EXPECT_EQ(m->IsDead, c.killed);
    EXPECT_EQ(Cell(9, 12).MushroomsHere, c.killed ? 0 : 1);
    EXPECT_EQ(session.PendingScore, c.points);
    if (!c.killed) {
      EXPECT_EQ(m->Growth, 2);
    }
    if (c.dust != nullptr) {
      EXPECT_TRUE(HasDust(c.dust, m->X, m->Y, m->Z() + 1));
    }
    // A prize mushroom releases 2 to 5 bonuses, as Random(4) gives 0 to 3; other kinds release
    // none.
    EXPECT_EQ(CountLive(tags::kBonus), c.kind == kMushroomPrize ? twin.Random(4) + 2 : 0);
  }
}

// Gaps half a pixel to either side fix each reach: 14 for a bullet and 15 for a rocket against a
// mushroom, 27 for a bullet against a rocket soldier.
TEST_F(ShotTest, ReachIsTheSumOfRadiiFiveShortForMushrooms) {
  struct Case {
    Tag tag;
    bool rocket;
    float gap;
    bool hit;
  };
  const Case cases[] = {
      {tags::kGrib, false, 13.5f, true},   {tags::kGrib, false, 14.5f, false},
      {tags::kGrib, true, 14.5f, true},    {tags::kGrib, true, 15.5f, false},
      {tags::kNemec4, false, 26.5f, true}, {tags::kNemec4, false, 27.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.rocket ? "rocket" : "bullet") << " gap " << c.gap);
    Reset();
    TSprite* target = Target(c.tag, 400, 250, 12, 8);
    // Measured from the target's actual Y, because a mushroom stands higher than the point it was
    // planted at.
    TSprite* shot = Shot(c.rocket, 400, target->Y + c.gap);
    shot->Move(1);
    EXPECT_EQ(shot->IsDead, c.hit);
  }
}

TEST_F(ShotTest, SceneryStopsShotsButBombsDoNot) {
  const TTree* tree = Spawn<TTree>(1, 300, 200);
  TSprite* stopped = Shot(false, 300, 300);
  Spawn<TBomb>(500, 200);
  TSprite* passing = Shot(false, 500, 300);
  int ticks = 0;
  // Stops right after the pass that killed the shot, while it is still listed and can be read.
  while (!stopped->IsDead && ticks < 60) {
    MoveSprites(1);
    ++ticks;
  }
  EXPECT_TRUE(stopped->IsDead);
  EXPECT_GT(stopped->Y, tree->Y);  // at the trunk, not at the crown
  // Brings the total to 60 ticks for the other shot, which climbs 120 pixels from 300 to 180 and
  // so gets past the bomb at 200. This also frees the stopped shot, so it must not be read from
  // here on.
  MoveSprites(60 - ticks);
  EXPECT_FALSE(passing->IsDead);
  EXPECT_LT(passing->Y, 200);
  EXPECT_EQ(CountLive(tags::kBomba), 1);
}

TEST_F(ShotTest, ShotsClimbTwoPixelsATickInPlayAndVanishAboveTheScreen) {
  for (bool rocket : {false, true}) {
    SCOPED_TRACE(rocket ? "rocket" : "bullet");
    Reset();
    TSprite* shot = Shot(rocket, 400, 3);
    states.Store(gsPaused);
    shot->Move(1);
    EXPECT_FLOAT_EQ(shot->Y, 3);
    states.Store(gsPlaying);
    shot->Move(1);
    EXPECT_FLOAT_EQ(shot->Y, 1);
    EXPECT_FALSE(shot->IsDead);
    // From Y 1 another step would take it to -1, above the screen, so it dies without scoring.
    shot->Move(1);
    EXPECT_TRUE(shot->IsDead);
    EXPECT_EQ(session.PendingScore, 0);
  }
}

// The pull starts at full strength and fades with every move of the bullet. At first it copies the
// hero's shift exactly; once the pull is spent his steps no longer matter.
TEST_F(ShotTest, MagnetCarriesBulletsWithTheHeroAndFadesOutOver200Ticks) {
  field.Slot(kSlotMagnet) = BonusSlot{5, 200, true, 0, 3000};
  TKobrikBullet* b = Spawn<TKobrikBullet>(shooter->X + 7, shooter->Y - 5);
  shooter->X += 50;
  b->Move(1);
  EXPECT_FLOAT_EQ(b->X, shooter->X + 7);
  shooter->X -= 100;  // now left of the launch line
  b->Move(1);
  // The pull has lost a little by the second move, so the bullet is slightly off the hero's line.
  EXPECT_NEAR(b->X, shooter->X + 7, 0.6f);
  // These make 198 moves in all, just short of the 200 that use up the pull. The hero is at 350,
  // and the bullet has already drifted back beyond 407.
  for (int i = 0; i < 196; ++i) b->Move(1);
  EXPECT_GT(b->Homing, 0);
  EXPECT_GT(b->X, shooter->X + 7 + 50);  // the fading pull leaves him behind
  for (int i = 0; i < 3; ++i) b->Move(1);
  EXPECT_FLOAT_EQ(b->Homing, 0);
  // With no pull left the bullet rides on its launch line, shifted as the pull leaves it.
  EXPECT_FLOAT_EQ(b->X, b->LaunchX + 7);
  shooter->X += 200;
  b->Move(1);
  EXPECT_FLOAT_EQ(b->X, b->LaunchX + 7);

  // When the magnet runs out the bullet keeps its line.
  TKobrikBullet* c = Spawn<TKobrikBullet>(shooter->X + 7, shooter->Y - 5);
  shooter->X -= 30;
  c->Move(1);
  // Switched off while the pull is still strong: the bullet stays at its present X rather than
  // returning to its launch line.
  field.Slot(kSlotMagnet).Active = false;
  const float x = c->X;
  shooter->X += 60;
  c->Move(1);
  EXPECT_FLOAT_EQ(c->X, x);
}

// The direction turns after the limit has been passed, so a limit of 3 swings between 4 and -4 and
// repeats after 16 ticks, and a limit of 0 swings between 1 and -1 in 4.
TEST_F(ShotTest, RocketSwaysOnePixelATickToOneBeyondItsLimitAndIgnoresTheMagnet) {
  {
    // Copied before the rocket is made, as its constructor draws the limit, from 0 to 77.
    RandomGen twin = Twin();
    const TKobrikRoket* r = Spawn<TKobrikRoket>(400, 500);
    EXPECT_EQ(r->SwayLimit, twin.Random(78));
  }
  field.Slot(kSlotMagnet) = BonusSlot{5, 200, true, 0, 3000};
  struct Case {
    int limit;
    std::vector<int> offsets;
  };
  const Case cases[] = {{0, {1, 0, -1, 0, 1, 0, -1}},
                        {3, {1, 2, 3, 4, 3, 2, 1, 0, -1, -2, -3, -4, -3, -2, -1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit);
    TKobrikRoket* r = Spawn<TKobrikRoket>(400, 500);
    r->SwayLimit = c.limit;
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      r->Move(1);
      // Offsets count from the launch X of 400 although the magnet is active, so the hero's
      // position has no part in a rocket's path.
      EXPECT_FLOAT_EQ(r->X, 400.0f + static_cast<float>(c.offsets[i])) << "tick " << i + 1;
      EXPECT_FLOAT_EQ(r->Y, 500.0f - 2.0f * static_cast<float>(i + 1));
    }
  }
}

}  // namespace
}  // namespace zx
