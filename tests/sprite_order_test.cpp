// The engine's list against a plain list kept by the rules themselves (a new
// or re-sorted sprite goes before the first one whose Z is not smaller; a
// freed one leaves): thousands of sprites, moves that re-sort themselves and
// others, spawn and kill during the pass, the field growing and emptying.
// The walk of MoveAll and every position must match the plain list's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/random.h"
#include "platform/sprite.h"

namespace zx {
namespace {

// What a moving sprite may do to the list, on either side.
class Ops {
 public:
  virtual ~Ops() = default;
  virtual int Count() = 0;
  virtual int IdAt(int i) = 0;
  virtual void SetZ(int id, int z) = 0;
  virtual void Spawn(int z) = 0;
  virtual void Kill(int id) = 0;
};

struct Script {
  int zRange;
  int spawnIn, killIn;  // chances out of 100 a visit
};

// One visit's acts, drawn in the same order on both sides.
void Act(RandomGen& rng, const Script& sc, int self, Ops& ops) {
  const int roll = rng.Random(100);
  if (roll < 30) {
    ops.SetZ(self, rng.Random(sc.zRange));
  } else if (roll < 45) {
    const int other = ops.IdAt(rng.Random(ops.Count()));
    ops.SetZ(other, rng.Random(sc.zRange));
  } else if (roll < 55) {
    ops.SetZ(self, -1);  // the same Z again: to the front of its equals
    return;
  }
  if (rng.Random(100) < sc.spawnIn) ops.Spawn(rng.Random(sc.zRange));
  if (rng.Random(100) < sc.killIn) ops.Kill(ops.IdAt(rng.Random(ops.Count())));
}

// --- The plain list ---------------------------------------------------------

class PlainList final : public Ops {
 public:
  struct Entry {
    int id, z;
  };
  std::vector<Entry> list;
  std::vector<int> dead;
  int nextId = 0;

  void Insert(int id, int z) {
    auto at = std::find_if(list.begin(), list.end(), [z](const Entry& e) { return e.z >= z; });
    list.insert(at, Entry{id, z});
  }
  size_t Find(int id) const {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].id == id) return i;
    return list.size();
  }
  int Count() override { return static_cast<int>(list.size()); }
  int IdAt(int i) override { return list[static_cast<size_t>(i)].id; }
  void SetZ(int id, int z) override {
    const size_t at = Find(id);
    if (z < 0) z = list[at].z;
    list.erase(list.begin() + static_cast<long>(at));
    Insert(id, z);
  }
  void Spawn(int z) override { Insert(nextId++, z); }
  void Kill(int id) override {
    if (std::find(dead.begin(), dead.end(), id) == dead.end()) dead.push_back(id);
  }
  void RemoveDead() {
    for (int id : dead) list.erase(list.begin() + static_cast<long>(Find(id)));
    dead.clear();
  }
};

// --- The engine ---------------------------------------------------------------

class Actor;

class EngineSide final : public Ops {
 public:
  EngineSide(const Script& sc, uint32_t seed) : engine(nullptr, nullptr), script(sc) { rng.Seed(seed); }
  ~EngineSide() override { engine.Clear(); }
  int Count() override { return engine.SpriteCount(); }
  int IdAt(int i) override;
  void SetZ(int id, int z) override;
  void Spawn(int z) override;
  void Kill(int id) override;

  TSpriteEngine engine;
  Script script;
  RandomGen rng;
  std::map<int, Actor*> byId;
  std::vector<int> visits;
  int nextId = 0;
};

class Actor final : public TSprite {
 public:
  Actor(TSpriteEngine* e, EngineSide* side, int id) : TSprite(e), side_(side), id_(id) {}
  ~Actor() override { side_->byId.erase(id_); }
  void Move(float) override {
    side_->visits.push_back(id_);
    Act(side_->rng, side_->script, id_, *side_);
  }
  int id() const { return id_; }

 private:
  EngineSide* side_;
  int id_;
};

int EngineSide::IdAt(int i) { return static_cast<Actor*>(engine.SpriteAt(i))->id(); }
void EngineSide::SetZ(int id, int z) {
  Actor* a = byId.at(id);
  a->SetZ(z < 0 ? a->Z() : z);
}
void EngineSide::Spawn(int z) {
  const int id = nextId++;
  Actor* a = engine.Spawn<Actor>(this, id);
  byId[id] = a;
  a->SetZ(z);
}
void EngineSide::Kill(int id) { byId.at(id)->Dead(); }

void ExpectSameList(EngineSide& e, const PlainList& p) {
  ASSERT_EQ(e.engine.SpriteCount(), static_cast<int>(p.list.size()));
  for (size_t i = 0; i < p.list.size(); ++i) {
    const auto* a = static_cast<const Actor*>(e.engine.SpriteAt(static_cast<int>(i)));
    ASSERT_EQ(a->id(), p.list[i].id) << "at " << i;
    ASSERT_EQ(a->Z(), p.list[i].z) << "at " << i;
  }
  // Positions asked for in an order unlike the walk's.
  for (size_t i = p.list.size(); i-- > 0;) {
    const TSprite* s = e.byId.at(p.list[i].id);
    ASSERT_EQ(e.engine.IndexOf(s), static_cast<int>(i));
  }
}

struct Phase {
  int rounds;
  Script script;
};

void RunBothSides(uint32_t seed, int start, const std::vector<Phase>& phases) {
  EngineSide e(phases.front().script, seed);
  PlainList p;
  RandomGen prng;
  prng.Seed(seed);
  RandomGen field;
  field.Seed(seed + 1000);
  for (int i = 0; i < start; ++i) {
    const int z = field.Random(phases.front().script.zRange);
    e.Spawn(z);
    p.Spawn(z);
  }
  ExpectSameList(e, p);
  for (const Phase& ph : phases) {
    e.script = ph.script;
    for (int round = 0; round < ph.rounds; ++round) {
      SCOPED_TRACE(round);
      e.engine.RemoveDead();
      p.RemoveDead();
      e.visits.clear();
      e.engine.MoveAll(1.0f);
      std::vector<int> plainVisits;
      const int n = p.Count();
      for (int i = 0; i < n && i < p.Count(); ++i) {
        const int id = p.IdAt(i);
        plainVisits.push_back(id);
        Act(prng, ph.script, id, p);
      }
      ASSERT_EQ(e.visits, plainVisits);
      ExpectSameList(e, p);
    }
  }
  // Emptied completely and filled again.
  e.engine.Clear();
  EXPECT_EQ(e.engine.SpriteCount(), 0);
  for (int i = 0; i < 100; ++i) e.Spawn(i % 3);
  EXPECT_EQ(e.engine.SpriteCount(), 100);
  EXPECT_EQ(e.engine.IndexOf(e.byId.at(e.nextId - 1)), 0) << "the newest of the lowest Z comes first";
}

TEST(SpriteOrder, FewZValuesLongRunsOfEquals) {
  for (uint32_t seed : {3u, 8u}) {
    SCOPED_TRACE(seed);
    RunBothSides(seed, 1500, {{6, {4, 20, 20}}, {8, {4, 0, 60}}, {4, {4, 60, 0}}});
  }
}

TEST(SpriteOrder, ManyZValuesTheFieldGrowsThenEmpties) {
  for (uint32_t seed : {5u, 21u}) {
    SCOPED_TRACE(seed);
    RunBothSides(seed, 300, {{5, {1000, 70, 10}}, {12, {1000, 2, 70}}, {3, {40, 50, 50}}});
  }
}

}  // namespace
}  // namespace zx
