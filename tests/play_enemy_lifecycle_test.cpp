// How soldiers leave the field: the breakthrough, being shot or blown up in
// mid-pass, and what every soldier and plane owns: its place in the head
// count and its shadow.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// Runs soldiers and planes to their end and checks that the head count, the breakthrough count,
// the cell marks and the shadows agree afterwards. The two parameterised suites keep factories in
// their tables, because a sprite can only be made once the test's own world exists. The other
// tests place soldiers by hand and kill them by bullet, by bomb or by calling Dead directly. The
// grid is the state they share: a soldier that leaves must give up the cell it holds and must not
// clear a mark that belongs to another.
class EnemyLifecycle : public PlayFixture {};

// A foot soldier standing on the centre of (row, col), about to take its next step.
TNemec* SoldierAt(PlayWorld& w, int row, int col) {
  // Start and target are the same point, so the next pass is an arrival. The constructor takes the
  // column before the row, the reverse of Cell and of this helper.
  TNemec* s = w.Spawn<TNemec>(Cx(col), Cy(row), Cx(col), Cy(row), col, row);
  // The mark is set by hand to match a soldier who already holds this cell; the tests expect it to
  // be gone once he leaves or dies.
  w.Cell(row, col).SoldierHere = 1;
  return s;
}

// --- Breakthrough -------------------------------------------------------------

struct Breaker {
  const char* name;
  std::function<TSprite*(PlayWorld&)> make;
};
void PrintTo(const Breaker& c, std::ostream* os) { *os << c.name; }

class EnemyBreakthrough : public PlayFixture, public ::testing::WithParamInterface<Breaker> {};

TEST_P(EnemyBreakthrough, PassingTheRedoubtLineCountsOnceAndLeavesNoCellHeld) {
  TSprite* s = GetParam().make(*this);
  // The pass after the death frees the sprite, so from then on only this reference may be asked,
  // not s.
  SpriteRef<TSprite> ref(s);
  // The height before the latest pass. With Y afterwards it pins the death to the very pass that
  // crossed 491, whatever the soldier's speed.
  float yBefore = s->Y;
  int ticks = 0;
  while (!s->IsDead && ticks < 500) {
    yBefore = s->Y;
    MoveSprites(1);
    ++ticks;
  }
  ASSERT_TRUE(s->IsDead);
  EXPECT_LE(yBefore, 491.0f);
  EXPECT_GT(s->Y, 491.0f);
  EXPECT_EQ(session.Breakthroughs, 1);
  EXPECT_EQ(session.EnemiesAlive, 0);
  EXPECT_TRUE(MarkedCells(*this).empty());
  // One more pass frees the sprite and shows that the breakthrough is not counted a second time.
  MoveSprites(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(session.Breakthroughs, 1);
}

// The three straight walkers start at y 470, 21 pixels short of the line, and their targets of 560
// and 600 lie beyond it, so they cross it in mid-walk and not on arrival.
INSTANTIATE_TEST_SUITE_P(
    Soldiers, EnemyBreakthrough,
    ::testing::Values(
        Breaker{"foot", [](PlayWorld& w) -> TSprite* { return SoldierAt(w, 14, 1); }},
        Breaker{
            "paratrooper",
            [](PlayWorld& w) -> TSprite* { return w.Spawn<TNemec_5>(Cx(1), Cy(14), Cx(1), Cy(14), 1, 14); }},
        Breaker{"bomb_thrower_mid_walk",
                [](PlayWorld& w) -> TSprite* { return w.Spawn<TNemec_3>(Cx(4), 470.0f, Cx(4), 560.0f); }},
        Breaker{"falling_paratrooper",
                [](PlayWorld& w) -> TSprite* { return w.Spawn<TNemec_6>(Cx(4), 470.0f, Cx(4), 600.0f); }},
        Breaker{"flame_thrower",
                [](PlayWorld& w) -> TSprite* { return w.Spawn<TNemec_7>(Cx(4), 470.0f, Cx(4), 600.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Killed soldiers ------------------------------------------------------------

TEST_F(EnemyLifecycle, ShotFootSoldierAndLandedParatrooperLeaveAMushroomInTheirCell) {
  field.EnemiesActive = false;  // they stand still under the bullet
  struct Target {
    TSprite* soldier;
    int row, col, points;
  };
  std::vector<Target> targets = {
      {SoldierAt(*this, 5, 10), 5, 10, 20},
      {Spawn<TNemec_5>(Cx(15), Cy(8), Cx(15), Cy(8), 15, 8), 8, 15, 30},
  };
  // SoldierAt has marked the first target's cell; the paratrooper is spawned directly, so its mark
  // is added here.
  Cell(8, 15).SoldierHere = 1;
  for (const Target& t : targets) {
    session.PendingScore = 0;
    // Read anew each round, since both targets are alive in the first: the count goes from 2 to 1,
    // then from 1 to 0.
    const int alive = session.EnemiesAlive;
    Spawn<TKobrikBullet>(t.soldier->X, t.soldier->Y + 2);
    MoveSprites(1);
    EXPECT_TRUE(t.soldier->IsDead);
    EXPECT_EQ(session.EnemiesAlive, alive - 1);
    EXPECT_EQ(session.PendingScore, t.points);
    // The cell passes from the soldier to the mushroom in one pass: one count falls to 0 and the
    // other rises to 1.
    EXPECT_EQ(Cell(t.row, t.col).SoldierHere, 0);
    EXPECT_EQ(Cell(t.row, t.col).MushroomsHere, 1);
    int planted = 0;
    for (TGrib* g : Live<TGrib>(tags::kGrib)) {
      // The mushroom of the first round is still in the world during the second, so only those in
      // this target's cell count.
      if (g->Row != t.row || g->Col != t.col) continue;
      ++planted;
      EXPECT_FLOAT_EQ(g->BaseX, Cx(t.col));
      EXPECT_FLOAT_EQ(g->BaseY, Cy(t.row));
    }
    EXPECT_EQ(planted, 1);
  }
}

// A bomb lies under the soldiers (Z 4) and so explodes before they move in
// the same pass: the soldier it kills must not step into a new cell or break
// through afterwards.
TEST_F(EnemyLifecycle, SoldierKilledEarlierInThePassNeitherClaimsACellNorBreaksThrough) {
  TNemec* stepping = SoldierAt(*this, 5, 10);  // arrives this pass: would claim (5, 9)
  // Exactly 491 is not yet past the line, but the smallest step down would be.
  TNemec* breaking = Spawn<TNemec>(Cx(1), 491.0f, Cx(1), Cy(15), 1, 15);
  Cell(15, 1).SoldierHere = 1;
  // Both bombs lie 30 pixels below their soldiers, well within the blast's reach.
  TBomb* a = Spawn<TBomb>(Cx(10), Cy(5) + 30);
  TBomb* b = Spawn<TBomb>(Cx(1), 491.0f + 30);
  a->Fuse = b->Fuse = 1;
  // The blasts' puffs go in ahead of the soldiers; sprites at the end keep
  // both soldiers inside the pass's count.
  for (int i = 0; i < 3; ++i) Spawn<TSprite>()->SetZ(3000);
  MoveSprites(1);
  ASSERT_TRUE(stepping->IsDead && breaking->IsDead);
  // An unchanged height shows that the soldier made no move after his death in this pass.
  EXPECT_FLOAT_EQ(breaking->Y, 491.0f);
  EXPECT_EQ(session.Breakthroughs, 0);
  EXPECT_EQ(session.EnemiesAlive, 0);
  EXPECT_TRUE(MarkedCells(*this).empty());
}

// --- What every soldier shares ---------------------------------------------------

struct Owner {
  const char* name;
  std::function<TAnimatedSprite*(PlayWorld&)> make;
  // Decides the expected head count: 1 for a soldier, 0 for a plane.
  bool soldier;
  float dx, dy;  // where the shadow sits
};
void PrintTo(const Owner& c, std::ostream* os) { *os << c.name; }

// Both planes have 720 pixels to fly, so neither arrives within the 61 passes of the test. The
// friendly one is given the current stage, or it would be gone on its first tick of play.
TSentSprite* Plane(PlayWorld& w, bool friendly) {
  if (friendly) return w.Spawn<TPlane_rus>(100.0f, 80.0f, 820.0f, 80.0f, w.session.Stage);
  return w.Spawn<TPlane_nem>(100.0f, 80.0f, 820.0f, 80.0f);
}

// Shadow is read through the concrete type, which is picked by the case's name. static_cast checks
// nothing, so these names must match the Kinds table; an unlisted name is treated as the friendly
// plane.
SpriteRef<TTen> ShadowOf(TSprite* s, const std::string& name) {
  if (name == "foot") return static_cast<TNemec*>(s)->Shadow;
  if (name == "thrower") return static_cast<TNemec_3*>(s)->Shadow;
  if (name == "rocketeer") return static_cast<TNemec_4*>(s)->Shadow;
  if (name == "lander") return static_cast<TNemec_5*>(s)->Shadow;
  if (name == "faller") return static_cast<TNemec_6*>(s)->Shadow;
  if (name == "flamer") return static_cast<TNemec_7*>(s)->Shadow;
  if (name == "enemy_plane") return static_cast<TPlane_nem*>(s)->Shadow;
  return static_cast<TPlane_rus*>(s)->Shadow;
}

class EnemyOwners : public PlayFixture, public ::testing::WithParamInterface<Owner> {};

TEST_P(EnemyOwners, CountInEnemiesAliveOnceAndOwnOneShadow) {
  const Owner& o = GetParam();
  TAnimatedSprite* s = o.make(*this);
  EXPECT_EQ(session.EnemiesAlive, o.soldier ? 1 : 0);
  EXPECT_EQ(CountLive(tags::kTen), 1);
  SpriteRef<TTen> shadow = ShadowOf(s, o.name);
  ASSERT_NE(shadow.Get(), nullptr);
  // Lets the owners move and animate first, so that the shadow is not merely compared with
  // starting values. The lander is down after about 16 passes, so its new picture is covered too.
  MoveSprites(60);
  canvas.Clear();
  // The shadow shows the frame the owner showed when its Move began.
  const int frame = static_cast<int>(std::trunc(s->AnimPos));
  // Position, depth and picture are read before the pass as well; values taken after it would be
  // one step ahead of the shadow.
  const float x = s->X, y = s->Y;
  const int z = s->Z();
  const std::string picture = s->ImageName();
  MoveSprites(1);
  TTen* t = shadow.Get();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Z(), z - 1);
  EXPECT_EQ(t->PatternIndex, frame);
  EXPECT_EQ(t->ImageName(), picture);
  EXPECT_EQ(t->MirrorX, s->MirrorX);
  EXPECT_FLOAT_EQ(t->X, x + o.dx);
  EXPECT_FLOAT_EQ(t->Y, y + o.dy);
  s->Dead();
  // A second call must change nothing: a soldier's count goes from 1 to 0 and stays there instead
  // of reaching -1.
  s->Dead();
  EXPECT_TRUE(t->IsDead) << "killed with its owner";
  EXPECT_EQ(session.EnemiesAlive, 0);
  // Frees the dead sprites. From here on t must not be used; the reference has become empty
  // instead.
  Flush();
  EXPECT_FALSE(shadow);
  EXPECT_EQ(CountListed(tags::kTen), 0);
}

// The last two numbers are the shadow's offset from its owner: 3 pixels left and up for soldiers,
// 20 left and 15 up for planes.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyOwners,
    ::testing::Values(
        Owner{"foot", [](PlayWorld& w) -> TAnimatedSprite* { return SoldierAt(w, 3, 12); }, true, -3, -3},
        Owner{
            "thrower",
            [](PlayWorld& w) -> TAnimatedSprite* { return w.Spawn<TNemec_3>(Cx(4), -20.0f, Cx(4), 150.0f); },
            true, -3, -3},
        Owner{
            "rocketeer",
            [](PlayWorld& w) -> TAnimatedSprite* { return w.Spawn<TNemec_4>(Cx(4), -20.0f, Cx(4), 150.0f); },
            true, -3, -3},
        Owner{"lander",
              [](PlayWorld& w) -> TAnimatedSprite* {
                return w.Spawn<TNemec_5>(Cx(4), 130.0f, Cx(4), 142.0f, 4, 4);
              },
              true, -3, -3},
        Owner{
            "faller",
            [](PlayWorld& w) -> TAnimatedSprite* { return w.Spawn<TNemec_6>(Cx(4), 130.0f, Cx(4), 600.0f); },
            true, -3, -3},
        Owner{
            "flamer",
            [](PlayWorld& w) -> TAnimatedSprite* { return w.Spawn<TNemec_7>(Cx(4), -20.0f, Cx(4), 600.0f); },
            true, -3, -3},
        Owner{"enemy_plane", [](PlayWorld& w) -> TAnimatedSprite* { return Plane(w, false); }, false, -20,
              -15},
        Owner{"friendly_plane", [](PlayWorld& w) -> TAnimatedSprite* { return Plane(w, true); }, false, -20,
              -15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyLifecycle, ASoldierDiedBeforeEnteringTheGridFreesNoCell) {
  Cell(1, 23).SoldierHere = 1;  // someone else's claim
  // Still above the field at y -5, so it holds no cell although its column is that of the claim.
  // The thrower below starts higher still, at -20.
  TNemec* entering = Spawn<TNemec>(Cx(23), -5.0f, Cx(23), 7.0f, 23, 0);
  TNemec_3* thrower = Spawn<TNemec_3>(Cx(23), -20.0f, Cx(23), 100.0f);
  entering->Dead();
  thrower->Dead();
  // Would be 0 if either death had cleared a cell that its soldier never held.
  EXPECT_EQ(Cell(1, 23).SoldierHere, 1);
  EXPECT_EQ(session.EnemiesAlive, 0);
}

}  // namespace
}  // namespace zx
