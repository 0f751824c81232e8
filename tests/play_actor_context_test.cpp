// Each actor works on the controller it was made for: two worlds side by
// side never reach into each other, whichever was made last and whatever
// the other is doing in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "actors/bonuses.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/autoplay.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// What one world's play has done so far, as far as the actors change it.
struct Effects {
  int pendingScore, score, enemiesAlive, breakthroughs, lives, rockets, mushroomsInCell;
  size_t sounds;
  int sprites;
  bool operator==(const Effects&) const = default;
};

void PrintTo(const Effects& e, std::ostream* os) {
  *os << "{pending " << e.pendingScore << ", score " << e.score << ", alive " << e.enemiesAlive
      << ", through " << e.breakthroughs << ", lives " << e.lives << ", rockets " << e.rockets
      << ", mushrooms " << e.mushroomsInCell << ", sounds " << e.sounds << ", sprites " << e.sprites << "}";
}

Effects EffectsOf(PlayWorld& w) {
  return Effects{w.session.PendingScore,     w.session.GetScore(), w.session.EnemiesAlive,
                 w.session.Breakthroughs,    w.session.Lives,      w.field.Slot(kSlotRockets).Count,
                 w.Cell(5, 4).MushroomsHere, w.sounds.size(),      w.engine.SpriteCount()};
}

TEST(ActorContext, AnActorChangesOnlyTheWorldItWasMadeFor) {
  struct Case {
    const char* what;
    std::function<void(PlayWorld&)> act;
  };
  // Each world starts with one foot soldier standing in its top row.
  const auto setUp = [](PlayWorld& w) { w.Spawn<TNemec>(Cx(9), Cy(1), Cx(9), Cy(1), 9, 1); };
  const Case cases[] = {
      {"a score text pays into its own session", [](PlayWorld& w) { w.Spawn<TText>(100.0f, 100.0f, 7); }},
      {"a foot soldier counts in its own session",
       [](PlayWorld& w) { w.Spawn<TNemec>(Cx(3), -5.0f, Cx(3), 7.0f, 3, 0); }},
      {"a soldier's death counts down its own session",
       [](PlayWorld& w) { w.First<TNemec>(tags::kNemec)->Dead(); }},
      {"a mushroom takes its cell and plays its sound in its own world",
       [](PlayWorld& w) { w.Spawn<TGrib>(1, Cx(4), Cy(5) + 10, 4, 5); }},
      {"a rocket uses up its own world's rockets",
       [](PlayWorld& w) {
         w.field.Slot(kSlotRockets).Active = true;
         w.field.Slot(kSlotRockets).Count = 3;
         w.Spawn<TKobrikRoket>(400.0f, 500.0f);
       }},
      {"an extra life goes to its own session",
       [](PlayWorld& w) {
         TPriz* b = w.Spawn<TPriz>(400.0f, 300.0f);
         b->SetImageName("bonus_7");
         b->Dead();
       }},
      {"a soldier past the line breaks through in its own session",
       [](PlayWorld& w) {
         w.Spawn<TNemec_7>(Cx(5), 480.0f, Cx(5), 600.0f);
         w.MoveSprites(40);
       }},
      {"a bullet on a soldier pays and plants in its own world",
       [](PlayWorld& w) {
         w.Spawn<TNemec>(Cx(4), Cy(5), Cx(4), Cy(5), 4, 5);
         w.Spawn<TKobrikBullet>(Cx(4), Cy(5));
         w.MoveSprites(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first world is the one acting; the second is made after it, the
    // way a controller bound last would have taken over.
    auto acting = std::make_unique<PlayWorld>();
    auto other = std::make_unique<PlayWorld>();
    setUp(*acting);
    setUp(*other);
    const Effects otherBefore = EffectsOf(*other);
    const Effects actingBefore = EffectsOf(*acting);
    c.act(*acting);
    EXPECT_EQ(EffectsOf(*other), otherBefore);
    EXPECT_NE(EffectsOf(*acting), actingBefore);
    // And the same the other way round, the last made world acting.
    const Effects firstBefore = EffectsOf(*acting);
    const Effects secondBefore = EffectsOf(*other);
    c.act(*other);
    EXPECT_EQ(EffectsOf(*acting), firstBefore);
    EXPECT_NE(EffectsOf(*other), secondBefore);
  }
}

// Every sprite's kind, place and layer, and the counters, after each tick.
uint64_t Digest(const PlayWorld& w) {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (int i = 0; i < w.engine.SpriteCount(); ++i) {
    const TSprite* s = w.engine.SpriteAt(i);
    mix(static_cast<uint64_t>(s->NameTag().Id()));
    mix(static_cast<uint64_t>(static_cast<int64_t>(s->X * 64)));
    mix(static_cast<uint64_t>(static_cast<int64_t>(s->Y * 64)));
    mix(static_cast<uint64_t>(s->Z()));
    mix(s->IsDead ? 1 : 0);
  }
  mix(static_cast<uint64_t>(w.session.GetScore()));
  mix(static_cast<uint64_t>(w.session.PendingScore));
  mix(static_cast<uint64_t>(w.session.EnemiesAlive));
  mix(static_cast<uint64_t>(w.session.Breakthroughs));
  return h;
}

// A busy stage: waves, every special soldier and plane often, the
// built-in player firing at them.
void StartBusy(PlayWorld& w, int stage) {
  TLevelSetting s = TestLevelSetting();
  s.SoldierCount = 40;
  s.MazytInterval = 170;
  s.PrizMushroomInterval = 190;
  s.PlaneInterval = 230;
  s.Nemec4Interval = 150;
  s.Nemec3Interval = 130;
  s.Nemec7Interval = 110;
  s.BreakthroughLimit = 1000;
  w.FillLevelTables(s);
  w.StartStage(stage);
  w.SkipBanner();
}

void PlayTick(PlayWorld& w, AutoPlayer& player) {
  player.Drive(w.input);
  w.RunFrames(1);
  w.input.ClearEdges();
}

TEST(ActorContext, AWorldPlaysTheSameWithAnotherPlayingBesideIt) {
  constexpr int kTicks = 1500;
  std::vector<uint64_t> alone;
  {
    PlayWorld w;
    StartBusy(w, 2);
    AutoPlayer player(w.gproc);
    for (int t = 0; t < kTicks; ++t) {
      PlayTick(w, player);
      alone.push_back(Digest(w));
    }
    ASSERT_GT(w.session.GetScore() + w.session.PendingScore, 0) << "the run should have hit something";
  }
  // The same world, now with a second one made after it and playing
  // another stage on another seed tick for tick in between.
  PlayWorld w;
  PlayWorld beside;
  beside.rng.Seed(kPlaySeed + 1);
  StartBusy(w, 2);
  StartBusy(beside, 7);
  AutoPlayer player(w.gproc);
  AutoPlayer besidePlayer(beside.gproc);
  for (int t = 0; t < kTicks; ++t) {
    PlayTick(beside, besidePlayer);
    PlayTick(w, player);
    ASSERT_EQ(Digest(w), alone[static_cast<size_t>(t)]) << "tick " << t;
  }
}

}  // namespace
}  // namespace zx
