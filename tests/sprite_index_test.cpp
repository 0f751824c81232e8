// The engine's shortcuts (list positions, members by tag, planted sprites
// by place) and the scans built on them must answer exactly as walking the
// list would, while the list keeps changing under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "actors/actor_common.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace zx {
namespace {

const char* const kNames[] = {"a", "b", "c"};

// A field of sprites at random places and Zs; every third one is planted.
struct Field {
  explicit Field(uint32_t seed) : engine(nullptr, nullptr) {
    rng.Seed(seed);
    for (int i = 0; i < 60; ++i) Add();
  }
  TSprite* Add() {
    TSprite* s = engine.Spawn<TSprite>();
    s->SetName(kNames[rng.Random(3)]);
    s->X = static_cast<float>(rng.Random(900) - 50);
    s->Y = static_cast<float>(rng.Random(700) - 50);
    s->CollideRadius = rng.Random(20);
    s->SetZ(rng.Random(6));
    if (rng.Random(3) == 0) {
      // Half of them are filed under one of a few cells too.
      const int cell = rng.Random(2) == 0 ? rng.Random(4) : -1;
      engine.AddFixed(s, cell);
      planted.insert(s);
      if (cell >= 0) cellOf[s] = cell;
    }
    return s;
  }
  // One random change: a new sprite, a new Z, a new name or a freed sprite.
  void Change() {
    TSprite* s = engine.SpriteAt(rng.Random(engine.SpriteCount()));
    switch (rng.Random(4)) {
      case 0:
        Add();
        break;
      case 1:
        s->SetZ(rng.Random(6));
        break;
      case 2:
        s->SetName(kNames[rng.Random(3)]);
        break;
      default:
        if (engine.SpriteCount() > 10) {
          planted.erase(s);
          cellOf.erase(s);
          delete s;  // what RemoveDead does
        }
        break;
    }
  }
  RandomGen rng;
  TSpriteEngine engine;
  std::set<const TSprite*> planted;
  std::map<const TSprite*, int> cellOf;
};

void ExpectAnswersMatchTheWalk(const TSpriteEngine& e) {
  size_t tagged = 0;
  for (const char* n : kNames) tagged += e.Tagged(Tag::Of(n)).size();
  EXPECT_EQ(tagged, static_cast<size_t>(e.SpriteCount()));
  for (int i = 0; i < e.SpriteCount(); ++i) {
    TSprite* s = e.SpriteAt(i);
    ASSERT_EQ(e.IndexOf(s), i);
    EXPECT_EQ(e.ListedAfter(*s), e.SpriteAt(i + 1));
    if (i > 0) {
      EXPECT_TRUE(TSpriteEngine::ListedBefore(*e.SpriteAt(i - 1), *s));
    }
    const std::vector<TSprite*>& members = e.Tagged(s->NameTag());
    EXPECT_EQ(std::count(members.begin(), members.end(), s), 1) << "listed once under its own tag";
  }
}

TEST(SpriteIndex, PositionsAndTagsFollowEveryChange) {
  Field f(11);
  for (int step = 0; step < 400; ++step) {
    f.Change();
    ExpectAnswersMatchTheWalk(f.engine);
  }
}

TEST(SpriteIndex, PlantedSpritesNearAPlaceAreAllFound) {
  Field f(5);
  for (int q = 0; q < 200; ++q) {
    const float x = static_cast<float>(f.rng.Random(1200) - 200),
                y = static_cast<float>(f.rng.Random(900) - 150);
    std::vector<TSprite*> near;
    FixedNear(f.engine, x, y, 25, near);
    for (int i = 0; i < f.engine.SpriteCount(); ++i) {
      TSprite* s = f.engine.SpriteAt(i);
      if (std::hypot(s->X - x, s->Y - y) >= 25 + static_cast<float>(s->CollideRadius)) continue;
      // Planted sprites within reach are among the answers; others never are.
      EXPECT_EQ(std::find(near.begin(), near.end(), s) != near.end(), f.planted.count(s) == 1);
    }
  }
}

TEST(SpriteIndex, PlantedSpritesInABoxOrFiledUnderACellAreAllFound) {
  Field f(7);
  for (int step = 0; step < 300; ++step) {
    f.Change();
    // A box longer than it is wide, or the other way round.
    const float x = static_cast<float>(f.rng.Random(1200) - 200),
                y = static_cast<float>(f.rng.Random(900) - 150);
    const float w = static_cast<float>(f.rng.Random(80)), h = static_cast<float>(f.rng.Random(80));
    std::multiset<const TSprite*> inBox;
    f.engine.ForFixedInBox(x - w, y - h, x + w, y + h, [&](TSprite& s) { inBox.insert(&s); });
    for (int i = 0; i < f.engine.SpriteCount(); ++i) {
      const TSprite* s = f.engine.SpriteAt(i);
      if (std::fabs(s->X - x) > w || std::fabs(s->Y - y) > h) continue;
      EXPECT_EQ(inBox.count(s), f.planted.count(s)) << "each planted sprite in the box once, no other";
    }
    const int cell = f.rng.Random(5);  // 4 was never filed
    std::multiset<const TSprite*> filed, expected;
    f.engine.ForFixedInCell(cell, [&](TSprite& s) { filed.insert(&s); });
    for (const auto& [s, c] : f.cellOf)
      if (c == cell) expected.insert(s);
    EXPECT_EQ(filed, expected);
  }
  f.engine.ForFixedInCell(-1, [](TSprite&) { ADD_FAILURE() << "no sprite is filed under no cell"; });
}

// A scan whose visit moves the scanning sprite to just behind, just in front
// of or among what it meets, as the draw-order rules do: the shortcut must meet the
// same sprites in the same order, leaving the list in the same order.
struct Scan {
  std::vector<std::pair<float, float>> met;    // where the sprites met stand
  std::vector<std::pair<float, float>> order;  // the list after each scan, by place
};

// The candidates of a vector, as SetZByLastMet asks for them.
auto EachOf(const std::vector<TSprite*>& v) {
  return [&v](auto&& visit) {
    for (TSprite* s : v) visit(*s);
  };
}

enum class ScanBy { kWalk, kShortcut, kLastMet };
// How a sprite met moves the scanner: by place to just behind, among or just
// in front of it; always just behind it, as nearer mushrooms and trees do to
// a mushroom; just behind or just in front, as mushrooms do to a soldier.
enum class Rule { kMixed, kBehind, kBehindOrInFront };

Scan RunScan(uint32_t seed, ScanBy by, Rule rule) {
  Field f(seed);
  Scan out;
  for (int round = 0; round < 30; ++round) {
    f.Change();
    TSprite& self = *f.engine.SpriteAt(f.rng.Random(f.engine.SpriteCount()));
    // Wide enough that a scan meets several sprites, some of them of the
    // Z it has just taken.
    const float reach = 250;
    const auto acts = [&](const TSprite& s) {
      return &s != &self && s.Is(Tag::Of("a")) && DistanceBetween(self, s) < reach;
    };
    const auto zFor = [&](const TSprite& s) {
      out.met.emplace_back(s.X, s.Y);
      if (rule == Rule::kBehind) return s.Z() + 1;
      if (rule == Rule::kBehindOrInFront) return s.Z() + (s.Y < self.Y ? 1 : -1);
      return s.Z() + (s.X < self.X ? 1 : s.Y < self.Y ? 0 : -1);
    };
    if (by == ScanBy::kWalk) {
      ScanSprites(f.engine, [&](TSprite& s) {
        if (acts(s)) self.SetZ(zFor(s));
        return false;
      });
    } else {
      std::vector<TSprite*> candidates;
      for (TSprite* s : f.engine.Tagged(Tag::Of("a")))
        if (acts(*s)) candidates.push_back(s);
      // Repeats and `self` among them change nothing.
      if (!candidates.empty()) candidates.push_back(candidates.front());
      candidates.push_back(&self);
      if (by == ScanBy::kShortcut) {
        ScanMovingSelf(f.engine, self, candidates, zFor);
      } else {
        SetZByLastMet(f.engine, self, EachOf(candidates), zFor);
      }
    }
    for (int i = 0; i < f.engine.SpriteCount(); ++i)
      out.order.emplace_back(f.engine.SpriteAt(i)->X, f.engine.SpriteAt(i)->Y);
    out.order.emplace_back(-1e9f, static_cast<float>(self.Z()));
  }
  return out;
}

TEST(SpriteIndex, ScanMovingItselfMeetsWhatTheWalkMeets) {
  for (Rule rule : {Rule::kMixed, Rule::kBehind, Rule::kBehindOrInFront})
    for (uint32_t seed : {1u, 2u, 3u, 17u, 99u, 123u, 4567u}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", rule " << static_cast<int>(rule));
      const Scan walk = RunScan(seed, ScanBy::kWalk, rule);
      const Scan shortcut = RunScan(seed, ScanBy::kShortcut, rule);
      EXPECT_FALSE(walk.met.empty());
      EXPECT_EQ(walk.met, shortcut.met);
      EXPECT_EQ(walk.order, shortcut.order);
      // These meet fewer sprites; only where the scanner ends up counts.
      if (rule != Rule::kMixed) {
        EXPECT_EQ(walk.order, RunScan(seed, ScanBy::kLastMet, rule).order);
      }
    }
}

TEST(SpriteIndex, AWalkThatSkipsTheLastCandidateEndsBehindTheOneBefore) {
  // `self`, then `near` and `far` of one Z, next to each other. Meeting
  // `near` sends `self` behind `far`, so the walk never meets `far`, which
  // would have sent it in front.
  for (bool walk : {true, false}) {
    SCOPED_TRACE(walk ? "walk" : "shortcut");
    TSpriteEngine e(nullptr, nullptr);
    TSprite* self = e.Spawn<TSprite>();
    TSprite* far = e.Spawn<TSprite>();
    TSprite* near = e.Spawn<TSprite>();
    far->SetZ(5);
    near->SetZ(5);
    ASSERT_EQ(e.SpriteAt(1), near);
    const auto zFor = [near](const TSprite& s) { return s.Z() + (&s == near ? 1 : -1); };
    if (walk) {
      ScanSprites(e, [&](TSprite& s) {
        if (&s != self) self->SetZ(zFor(s));
        return false;
      });
    } else {
      const std::vector<TSprite*> candidates{far, near};
      SetZByLastMet(e, *self, EachOf(candidates), zFor);
    }
    EXPECT_EQ(self->Z(), 6);
    EXPECT_EQ(e.SpriteAt(2), self);
  }
}

TEST(SpriteIndex, FirstListedIsTheWalksFirstMatch) {
  Field f(23);
  for (int step = 0; step < 200; ++step) {
    f.Change();
    const float x = static_cast<float>(f.rng.Random(800)), y = static_cast<float>(f.rng.Random(600));
    const auto match = [&](TSprite& s) { return DistanceTo(s, x, y) < 120; };
    TSprite* walked = nullptr;
    ScanTagged<TSprite>(f.engine, Tag::Of("b"), [&](TSprite& s) {
      if (!match(s)) return false;
      walked = &s;
      return true;
    });
    EXPECT_EQ(FirstTagged(f.engine, Tag::Of("b"), match), walked);
  }
}

}  // namespace
}  // namespace zx
