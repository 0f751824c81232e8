// The special soldiers: the bomb thrower's throw, the rocket soldier's shot
// and exit, both paratroopers and the flame-thrower, and how the straight
// walkers mark and crush the cells they cross.
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_common.h"
#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// Drives each special soldier pass by pass up to the moment it changes what it does, then checks
// its picture, its new target, what it spawned and the cells around it. The grid ties the tests
// together: a cell has a soldier mark, a mushroom count and perhaps a mushroom sprite, and
// crushing or burning must keep count and sprite in step. Lengths of throws, landings and burns
// are checked as numbers of passes with a tick or two of tolerance. Sprites that may be freed
// during a test are followed through SpriteRef or dropped as soon as they are seen dead.
class EnemySpecial : public PlayFixture {};

// The opacity is the top byte of the colour, so 0x80FFFFFF gives 128. The first corner stands for
// the whole picture.
int Alpha(const DrawCmd& c) { return static_cast<int>(c.colors[0] >> 24); }

// --- TrackCell ----------------------------------------------------------------

TEST_F(EnemySpecial, StraightWalkerHoldsExactlyTheCellItStandsIn) {
  TNemec_3* s = Spawn<TNemec_3>(Cx(6), -20.0f, Cx(6), 300.0f);
  MoveSprites(20);
  EXPECT_TRUE(MarkedCells(*this).empty()) << "above the field it holds nothing";
  for (int i = 0; i < 600 && !s->Arrived; ++i) {
    MoveSprites(1);
    int row = 0, col = 0;
    // The grid is the judge: on each tick the single mark and the soldier's own Row and Col must
    // equal what CellAtPoint gives for his position.
    if (field.FieldGrid.CellAtPoint(s->X, s->Y, row, col)) {
      ASSERT_EQ(MarkedCells(*this), (Cells{{row, col}}));
      ASSERT_EQ(s->Row, row);
      ASSERT_EQ(s->Col, col);
    } else if (s->Row > 0) {
      // On a cell border: the last cell stays held.
      ASSERT_EQ(MarkedCells(*this), (Cells{{s->Row, s->Col}}));
    }
  }
  // Death gives back the last cell held, wherever the walk ended.
  s->Dead();
  EXPECT_TRUE(MarkedCells(*this).empty());
}

// --- TNemec_3 -----------------------------------------------------------------

TEST_F(EnemySpecial, BombThrowerStopsThrowsAtTheLastFrameAndWalksOn) {
  TNemec_3* t = Spawn<TNemec_3>(Cx(6), 100.0f, Cx(6), 100.0f);  // arrives at once
  MoveSprites(1);
  ASSERT_TRUE(t->Throwing);
  ASSERT_EQ(t->ImageName(), "nemec_3_bomba");
  // Starts at 1 because the pass that began the throw is already done; with the 100 ticks of
  // animation that makes about 101.
  int passes = 1;
  RandomGen before = Twin();
  while (CountListed(tags::kBomba) == 0 && passes < 400) {
    EXPECT_FLOAT_EQ(t->Y, 100) << "stands still while throwing";
    // Copied again before every pass, so when the loop ends it holds the generator as it was just
    // before the throw. That pass drew the distance to the next stop, which is checked below.
    before = Twin();
    MoveSprites(1);
    ++passes;
  }
  // Six frames at 0.05: the last one begins after 100 ticks.
  EXPECT_NEAR(passes, 101, 1);
  TBomb* bomb = First<TBomb>(tags::kBomba);
  ASSERT_NE(bomb, nullptr);
  EXPECT_FLOAT_EQ(bomb->X, Cx(6) + 3);
  EXPECT_FLOAT_EQ(bomb->Y, 100 + 21);
  EXPECT_EQ(bomb->Z(), 4) << "lies under the soldiers";
  EXPECT_EQ(t->ImageName(), "nemec_3");
  EXPECT_FALSE(t->Throwing);
  EXPECT_FLOAT_EQ(t->TargetX, Cx(6));
  EXPECT_FLOAT_EQ(t->TargetY, 100 + 50 + static_cast<float>(before.Random(200)));
  MoveSprites(5);
  EXPECT_GT(t->Y, 100) << "walking on";
  // Five more passes bring no second bomb: one stop gives one throw.
  EXPECT_EQ(CountListed(tags::kBomba), 1);
}

// --- TNemec_4 -----------------------------------------------------------------

class EnemyRocketSoldier : public PlayFixture {
 protected:
  // A test that does not call this runs without a hero, which the rocket soldier treats
  // differently. AimX is an int, so x should be a whole number to keep aim and sprites together.
  void PlaceHero(float x) {
    TKobrik* walker = Spawn<TKobrik>(kKobrikWalker);
    TKobrik* shooter = Spawn<TKobrik>(kKobrikShooter);
    field.HeroWalker = walker;
    field.HeroShooter = shooter;
    for (TKobrik* k : {walker, shooter}) {
      k->X = x;
      k->Y = 525;
    }
    field.AimX = static_cast<int>(x);
  }
};

TEST_F(EnemyRocketSoldier, FiresOnceAtTheHeroEvenWhenHeIsDeadThenLeavesLeftCrushingItsRow) {
  PlaceHero(600);
  field.HeroShooter->Alive = false;  // the rocket is fired all the same
  field.HeroWalker->Alive = false;
  // At y 200 the soldier walks left along row 6, over columns 5 and 2. The mushroom in row 7 lies
  // just beside his way and must survive.
  SpriteRef<TGrib> inRow1 = PlantAt(*this, 6, 5);
  SpriteRef<TGrib> inRow2 = PlantAt(*this, 6, 2);
  SpriteRef<TGrib> below = PlantAt(*this, 7, 5);
  TNemec_4* s = Spawn<TNemec_4>(Cx(10), 200.0f, Cx(10), 200.0f);
  // Cleared after the spawns, so that the rocket sounds counted below begin with the shot.
  sounds.clear();
  MoveSprites(1);
  ASSERT_TRUE(s->HasFired);
  std::vector<TRaketa_N4*> rockets = Live<TRaketa_N4>(tags::kRaketa);
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_FLOAT_EQ(rockets[0]->StartX, Cx(10));
  EXPECT_FLOAT_EQ(rockets[0]->StartY, 200);
  EXPECT_FLOAT_EQ(rockets[0]->TargetX, 600);
  EXPECT_FLOAT_EQ(rockets[0]->TargetY, 525);
  EXPECT_EQ(SoundCount("granat_effect"), 1);
  EXPECT_FLOAT_EQ(s->TargetX, -20);
  EXPECT_FLOAT_EQ(s->TargetY, 200);
  EXPECT_EQ(s->Facing, 0) << "turns left in the tick it fires";
  EXPECT_EQ(s->ImageName(), "nemec_4_left");
  int ticks = 0;
  while (!s->IsDead && ticks < 1000) {
    MoveSprites(1);
    ++ticks;
  }
  ASSERT_TRUE(s->IsDead);
  // The exit lies at -20; one pixel of slack is allowed for the arrival.
  EXPECT_LE(s->X, -19.0f);
  MoveSprites(1);
  EXPECT_EQ(session.Breakthroughs, 0) << "leaving is no breakthrough";
  EXPECT_EQ(session.EnemiesAlive, 0);
  // Both references are empty because the crushed mushrooms have been freed by now, so they cannot
  // be asked for IsDead as the one below can.
  EXPECT_FALSE(inRow1 || inRow2) << "crushed on the way out";
  ASSERT_TRUE(below);
  EXPECT_FALSE(below->IsDead);
  EXPECT_EQ(Cell(6, 5).MushroomsHere, 0);
  EXPECT_EQ(Cell(7, 5).MushroomsHere, 1);
  EXPECT_EQ(session.PendingScore, 0) << "crushing pays nothing";
  EXPECT_TRUE(MarkedCells(*this).empty());
  EXPECT_EQ(CountListed(tags::kRaketa), 0);
  EXPECT_EQ(SoundCount("granat_effect"), 2) << "one rocket only, fired and burst";
}

TEST_F(EnemyRocketSoldier, WithNoHeroOnTheFieldItJustLeaves) {
  TNemec_4* s = Spawn<TNemec_4>(Cx(10), 200.0f, Cx(10), 200.0f);
  MoveSprites(1);
  // Set although no rocket was made; the soldier goes on to his exit instead of waiting for a
  // hero.
  EXPECT_TRUE(s->HasFired);
  EXPECT_EQ(CountListed(tags::kRaketa), 0);
  EXPECT_FLOAT_EQ(s->TargetX, -20);
}

// --- Paratroopers ----------------------------------------------------------------

TEST_F(EnemySpecial, ParachuteFadesOverTheFirstTicksOfPlayThenTheSoldierAnimates) {
  TNemec_6* s = Spawn<TNemec_6>(Cx(7), 90.0f, Cx(7), 600.0f);
  std::vector<int> alphas;
  for (int i = 0; i < 300; ++i) {
    // Each pass draws afresh, so without this the canopies of earlier ticks would be found again.
    canvas.Clear();
    MoveSprites(1);
    const std::vector<DrawCmd> draws = DrawsOf("parawyt");
    ASSERT_LE(draws.size(), 1u);
    // The canopy loses one step of opacity a tick: tick 0 draws it at 255, tick 254 at 1, and from
    // tick 255 on it is not drawn.
    if (i < 255) {
      ASSERT_EQ(draws.size(), 1u) << "tick " << i;
      EXPECT_EQ(draws[0].op, DrawCmd::kImageAlpha);
      EXPECT_EQ(draws[0].pattern, 1);
      EXPECT_FLOAT_EQ(draws[0].x, s->X - 33);
      EXPECT_FLOAT_EQ(draws[0].y, s->Y - 55);
      alphas.push_back(Alpha(draws[0]));
      EXPECT_EQ(s->AnimPos, 0) << "hangs on its first frame under the canopy";
    } else {
      EXPECT_TRUE(draws.empty());
    }
    if (i == 100) {
      // Outside play the canopy neither shows nor fades.
      states.Store(gsPaused);
      canvas.Clear();
      MoveSprites(20);
      EXPECT_TRUE(DrawsOf("parawyt").empty());
      // Ticks 0 to 100 are 101 ticks of play, which leaves 154; the 20 paused passes took nothing.
      EXPECT_EQ(s->ParachuteAlpha, 255 - 101);
      states.Store(gsPlaying);
    }
  }
  ASSERT_EQ(alphas.size(), 255u);
  EXPECT_EQ(alphas.front(), 255);
  EXPECT_EQ(alphas.back(), 1);
  EXPECT_FALSE(s->Parachute);
  EXPECT_FLOAT_EQ(s->AnimSpeed, 0.05f);
  // About 45 ticks remain after the canopy, which at 0.05 make a little over two frames.
  EXPECT_GT(s->AnimPos, 1.0f) << "animates once the canopy is gone";
}

TEST_F(EnemySpecial, FallingParatrooperCrushesEachMushroomOfItsColumnAsItEntersTheCell) {
  std::vector<TGrib*> column;
  // Raw pointers, so an entry is set to null in the pass that kills its mushroom, before the next
  // one frees it.
  for (int r = 4; r <= 13; ++r) column.push_back(PlantAt(*this, r, 7));
  TGrib* neighbour = PlantAt(*this, 8, 8);
  TNemec_6* s = Spawn<TNemec_6>(Cx(7), 90.0f, Cx(7), 600.0f);
  SpriteRef<TNemec_6> ref(s);
  while (ref && !ref->IsDead) {
    MoveSprites(1);
    // Once the soldier himself has ended, his row no longer says anything about the column.
    if (!ref || ref->IsDead) break;
    for (TGrib* g : column) {
      if (g == nullptr) continue;
      // Dead down to and including the soldier's row, alive below it: with him in row 6, row 6 is
      // crushed and rows 7 to 13 still stand. Crushing too early fails here just as crushing too
      // late does.
      ASSERT_EQ(g->IsDead, g->Row <= s->Row) << "row " << g->Row << " with the soldier in row " << s->Row;
    }
    // The dead ones are freed next pass; stop looking at them.
    for (TGrib*& g : column)
      if (g != nullptr && g->IsDead) g = nullptr;
  }
  // An entry turns null only after its mushroom was seen dead, so this means that all ten were
  // crushed.
  for (TGrib* g : column) EXPECT_EQ(g, nullptr);
  EXPECT_FALSE(neighbour->IsDead);
  EXPECT_EQ(session.PendingScore, 0);
  EXPECT_EQ(session.Breakthroughs, 1);
}

TEST_F(EnemySpecial, LandingParatrooperTakesUpTheSnakeFromTheRowItLandsIn) {
  // The enemy plane's drop from y 90: created at 130 in row 4, lands 12 lower.
  TNemec_5* s = Spawn<TNemec_5>(Cx(7), 130.0f, Cx(7), 142.0f, 7, 4);
  EXPECT_EQ(session.EnemiesAlive, 1);
  int ticks = 0;
  // While he is in the air no cell is marked, so the first mark gives away the pass in which he
  // lands.
  while (MarkedCells(*this).empty() && ticks < 100) {
    EXPECT_EQ(s->ImageName(), "nemec_5");
    MoveSprites(1);
    ++ticks;
  }
  // Twelve pixels at 0.8; the arrival steps the grid at once.
  EXPECT_NEAR(ticks, 16, 1);
  EXPECT_EQ(s->Row, 4);
  // He lands in column 7 but steps on in the same pass, so the first cell ever marked is (4, 6)
  // and not the one he came down in.
  EXPECT_EQ(s->Col, 6);
  EXPECT_EQ(MarkedCells(*this), (Cells{{4, 6}}));
  EXPECT_FLOAT_EQ(s->TargetX, Cx(6));
  EXPECT_FLOAT_EQ(s->TargetY, Cy(4));
  EXPECT_EQ(s->ImageName(), "nemec_5_left");
  s->Dead();
  EXPECT_TRUE(MarkedCells(*this).empty());
  EXPECT_EQ(session.EnemiesAlive, 0);
}

// --- TNemec_7 -----------------------------------------------------------------

class EnemyFlameThrower : public PlayFixture {
 protected:
  // Walks down column 9 until it stands still burning, or gives up.
  TNemec_7* WalkToBurn(int maxTicks) {
    TNemec_7* f = Spawn<TNemec_7>(Cx(9), -20.0f, Cx(9), 600.0f);
    // Giving up returns the soldier as well, so a caller has to check the picture or the target
    // before relying on a burn.
    for (int i = 0; i < maxTicks && f->ImageName() != "nemec_7_ogon"; ++i) MoveSprites(1);
    return f;
  }
};

TEST_F(EnemyFlameThrower, StopsAboveAMushroomBurnsItAtTheLastFrameAndWalksOn) {
  TGrib* target = PlantAt(*this, 5, 9);
  TNemec_7* f = WalkToBurn(400);
  ASSERT_EQ(f->ImageName(), "nemec_7_ogon");
  EXPECT_EQ(f->Row, 4) << "burns from the cell above";
  EXPECT_EQ(f->TargetMushroom.Get(), target);
  const float y = f->Y;
  int ticks = 0;
  while (!target->IsDead && ticks < 300) {
    EXPECT_FLOAT_EQ(f->Y, y);
    MoveSprites(1);
    ++ticks;
  }
  ASSERT_TRUE(target->IsDead);
  // Timed from the pass in which the burning picture appeared, since WalkToBurn stops right there.
  EXPECT_NEAR(ticks, 100, 2);
  EXPECT_EQ(Cell(5, 9).MushroomsHere, 0);
  EXPECT_EQ(f->ImageName(), "nemec_7");
  // The burn leaves the goal of the walk as it was, unlike the throw of TNemec_3, which sets a new
  // one.
  EXPECT_FLOAT_EQ(f->TargetY, 600);
  EXPECT_EQ(session.PendingScore, 0);
  MoveSprites(800);
  EXPECT_EQ(session.Breakthroughs, 1);
  EXPECT_TRUE(MarkedCells(*this).empty());
}

TEST_F(EnemyFlameThrower, BurnsTheCellsFirstMushroomInListOrder) {
  // Planted at one spot, none stands in front of another: their Zs stay as set.
  TGrib* planted = PlantAt(*this, 5, 9);
  TGrib* first = PlantAt(*this, 5, 9);
  first->SetZ(14);
  TGrib* renamed = PlantAt(*this, 5, 9);
  renamed->SetZ(12);
  renamed->SetName("renamed");      // before it in the list, but no mushroom now
  PlantAt(*this, 5, 10)->SetZ(10);  // the next column
  TNemec_7* f = WalkToBurn(400);
  ASSERT_EQ(f->ImageName(), "nemec_7_ogon");
  EXPECT_EQ(f->TargetMushroom.Get(), first);
  EXPECT_EQ(planted->Z(), 16);
  EXPECT_EQ(renamed->Z(), 12);
}

TEST_F(EnemyFlameThrower, AMushroomRemovedWhileBurningIsNotConfusedWithItsSuccessor) {
  TGrib* target = PlantAt(*this, 5, 9);
  TNemec_7* f = WalkToBurn(400);
  ASSERT_EQ(f->TargetMushroom.Get(), target);
  // Thirty ticks into a burn of about 100, so there is plenty of it left when the successor is
  // planted.
  MoveSprites(30);
  target->Kill(1);  // shot by the hero, say
  MoveSprites(1);   // and freed
  // The reference empties when its sprite is freed. A plain pointer would still hold the old
  // address and could match the new mushroom.
  EXPECT_EQ(f->TargetMushroom.Get(), nullptr);
  TGrib* successor = PlantAt(*this, 5, 9);  // may well reuse the freed memory
  // About 70 ticks of the burn remain; 120 leaves slack without looping for ever.
  for (int i = 0; i < 120 && f->ImageName() == "nemec_7_ogon"; ++i) MoveSprites(1);
  EXPECT_EQ(f->ImageName(), "nemec_7") << "the burn ends as usual";
  EXPECT_FALSE(successor->IsDead);
  EXPECT_EQ(Cell(5, 9).MushroomsHere, 1);
}

TEST_F(EnemyFlameThrower, LeavesMushroomsInItsOwnCellAndCountsWithoutSpritesAlone) {
  TGrib* own = PlantAt(*this, 5, 9);
  Cell(8, 9).MushroomsHere = 1;  // counted, but no mushroom sprite there
  // Starts in the same cell as the mushroom, so it never comes to stand in the cell above it.
  TNemec_7* f = Spawn<TNemec_7>(Cx(9), Cy(5), Cx(9), 600.0f);
  for (int i = 0; i < 200; ++i) {
    MoveSprites(1);
    ASSERT_EQ(f->ImageName(), "nemec_7");
  }
  // A row above 7 shows that he walked on into (8, 9) instead of stopping in row 7 to burn a
  // mushroom that is only a count.
  EXPECT_GT(f->Row, 7);
  EXPECT_FALSE(own->IsDead);
}

// --- The crush ------------------------------------------------------------------

// A cell crowded with mushrooms of several Zs, the last of them at the very
// end of the list, so that the dust of the others pushes it past the end of
// a walk over the starting count. The crush must take exactly what that walk
// takes and leave the same list behind.
struct CrushOutcome {
  std::vector<bool> dead;
  std::vector<std::string> list;  // name and Z, in list order
};

CrushOutcome CrushCrowdedCell(bool walk) {
  PlayWorld w;
  std::vector<TGrib*> gribs;
  for (int z : {16, 20, 16, 18, 17, 20, 16, 19, 40}) {
    gribs.push_back(w.Spawn<TGrib>(1, Cx(5), Cy(3), 5, 3));
    gribs.back()->SetZ(z);
  }
  gribs.push_back(w.Spawn<TGrib>(1, Cx(6), Cy(3), 6, 3));  // the next cell: stays
  gribs.push_back(w.Spawn<TGrib>(1, Cx(5), Cy(3), 5, 3));
  gribs.back()->SetName("renamed");               // no longer a mushroom to the walk: stays
  w.Spawn<TGrib>(1, Cx(5), Cy(3), 5, 3)->Dead();  // already dead: no second dust
  if (walk) {
    ScanTagged<TGrib>(w.engine, tags::kGrib, [](TGrib& g) {
      if (!g.IsDead && g.Col == 5 && g.Row == 3) g.Kill(1);
      return false;
    });
  } else {
    CrushMushroomsInCell(w.engine, 3, 5);
  }
  CrushOutcome out;
  for (TGrib* g : gribs) out.dead.push_back(g->IsDead);
  for (int i = 0; i < w.engine.SpriteCount(); ++i) {
    const TSprite& s = *w.engine.SpriteAt(i);
    out.list.push_back(s.Name() + "@" + std::to_string(s.Z()));
  }
  return out;
}

TEST(Crush, TakesWhatTheWalkOfTheListTakes) {
  const CrushOutcome walked = CrushCrowdedCell(true), crushed = CrushCrowdedCell(false);
  EXPECT_EQ(crushed.dead, walked.dead);
  EXPECT_EQ(crushed.list, walked.list);
  // The dust of the five crushed at Z 16 to 18 pushes the four at Z 19 and
  // above past the walk's end; the next cell's mushroom and the renamed one stay.
  EXPECT_EQ(walked.dead,
            (std::vector<bool>{true, false, true, true, true, false, true, false, false, false, false}));
}

}  // namespace
}  // namespace zx
