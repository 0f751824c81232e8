// What the field shows: the HUD, the backdrops and scenery, mushrooms, and
// the effect sprites (dust, score texts, shadows).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actors/actor_common.h"
#include "actors/bonuses.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "tests/play_fixture.h"

namespace zx {
namespace {

// The first text command drawing `text`, or null.
const DrawCmd* FindText(const RecordingCanvas& canvas, const std::string& text) {
  // The match is on the whole string, so "3" does not find "x 3". The result points into the
  // canvas's own command list, so it must be used before the canvas is cleared or drawn on again.
  for (const DrawCmd& c : canvas.Commands())
    if (c.op == DrawCmd::kText && c.text == text) return &c;
  return nullptr;
}

int CountOp(const std::vector<DrawCmd>& cmds, DrawCmd::Op op) {
  return static_cast<int>(
      std::count_if(cmds.begin(), cmds.end(), [op](const DrawCmd& c) { return c.op == op; }));
}

// --- HUD -------------------------------------------------------------------

using Hud = PlayFixture;

// A life count of 0 is still written out, as "x 0", rather than hidden.
TEST_F(Hud, ScoreLivesAndEnemiesSitBesideThePortraits) {
  session.SetScore(1234);
  session.Lives = 0;
  session.EnemiesAlive = 7;
  gproc.DrawHud();
  const TFont* large = fonts.Find(kFontLarge);
  const DrawCmd* score = FindText(canvas, "1234");
  const DrawCmd* lives = FindText(canvas, "x 0");
  const DrawCmd* enemies = FindText(canvas, "7 x");
  ASSERT_TRUE(score && lives && enemies);
  // The score is centred on x 400, so its left edge has to be worked out from the measured width
  // of the text.
  EXPECT_FLOAT_EQ(score->x, 400 - canvas.TextWidth(large, "1234") / 2.0f);
  EXPECT_FLOAT_EQ(score->y, 25);
  EXPECT_FLOAT_EQ(lives->x, 0.7f * 64 + 15);
  // The enemy count is right-aligned: its right edge stays at x 720 and longer numbers grow to the
  // left, away from the portrait.
  EXPECT_FLOAT_EQ(enemies->x, static_cast<float>(800 - 80 - canvas.TextWidth(large, "7 x")));
  EXPECT_EQ(score->font, large);
  EXPECT_EQ(score->colors[0], kPlayTextColour);
  const std::vector<DrawCmd> head = DrawsOf("golova_nemca");
  ASSERT_EQ(head.size(), 1u);
  // The portrait is 64 pixels wide at scale 0.7, which is 44.8, and keeps a 10 pixel margin, so it
  // starts at x 745.2.
  EXPECT_FLOAT_EQ(head[0].x, 800 - 10 - 0.7f * 64);
}

// Drawing the HUD is also what runs the bonus clocks: one DrawHud takes one off a running timer.
// An extra draw in a test therefore changes the state it goes on to check.
TEST_F(Hud, TimedBonusesShowRoundedHundredsAndCountOnlyInStartedPlay) {
  struct Case {
    int timer;
    const char* shown;
  };
  // The timer is divided by 100 and halves go to the even number: 150 is 1.5 and shows 2, 250 is
  // 2.5 and also shows 2, 350 is 3.5 and shows 4, and 50 shows 0. Adding a half and truncating
  // would give 3 for 250 and 1 for 50.
  const Case cases[] = {{4000, "40"}, {150, "2"}, {50, "0"}, {250, "2"}, {350, "4"}, {149, "1"}};
  session.SetScore(98765);  // no other text reads like a timer
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    canvas.Clear();
    // The values are the slot's x and y, its active flag, its count and its timer. The number is
    // drawn 32 right of and 25 below that corner, at (37, 225).
    field.Slot(kSlotMagnet) = BonusSlot{5, 200, true, 0, c.timer};
    gproc.DrawHud();
    const DrawCmd* t = FindText(canvas, c.shown);
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->x, 37);
    EXPECT_FLOAT_EQ(t->y, 225);
    EXPECT_EQ(field.Slot(kSlotMagnet).Timer, c.timer - 1);
  }

  field.Slot(kSlotRapidFire) = BonusSlot{5, 150, true, 0, 500};
  states.Store(gsPaused);
  gproc.DrawHud();
  EXPECT_EQ(field.Slot(kSlotRapidFire).Timer, 500) << "paused";
  states.Store(gsPlaying);
  field.StageStarted = false;
  gproc.DrawHud();
  EXPECT_EQ(field.Slot(kSlotRapidFire).Timer, 500) << "banner still up";

  field.StageStarted = true;
  // With one tick left, the draw that uses it up also switches the slot off. The canvas is then
  // cleared, so that the label check looks at the following frame alone.
  field.Slot(kSlotSlowDown) = BonusSlot{5, 300, true, 0, 1};
  gproc.DrawHud();
  EXPECT_FALSE(field.SlotActive(kSlotSlowDown));
  canvas.Clear();
  gproc.DrawHud();
  for (const DrawCmd& c : DrawsOf("bonus_label")) EXPECT_NE(c.pattern, kSlotSlowDown);
}

// Three slots with different endings: rockets run on their count, while the friendly plane has
// neither count nor time and still stays active after a draw.
TEST_F(Hud, RocketsFriendlyPlaneAndTimesFiveLabels) {
  field.Slot(kSlotRockets) = BonusSlot{5, 250, true, 3, 0};
  field.Slot(kSlotFriendlyPlane) = BonusSlot{5, 350, true, 0, 0};
  field.Slot(kSlotTimes5) = BonusSlot{5, 400, true, 0, 0};
  gproc.DrawHud();
  const DrawCmd* rockets = FindText(canvas, "3");
  const DrawCmd* times5 = FindText(canvas, "x5");
  ASSERT_TRUE(rockets && times5);
  EXPECT_FLOAT_EQ(rockets->y, 280);
  EXPECT_FLOAT_EQ(times5->x, 20);
  EXPECT_FLOAT_EQ(times5->y, 414);
  std::vector<int> labels;
  for (const DrawCmd& c : DrawsOf("bonus_label")) labels.push_back(c.pattern);
  // The labels are compared as an ordered list, so a missing, doubled or reordered label fails as
  // well as a wrong one.
  EXPECT_EQ(labels, (std::vector<int>{kSlotRockets, kSlotFriendlyPlane, kSlotTimes5}));
  EXPECT_TRUE(field.SlotActive(kSlotFriendlyPlane));

  // Using up the last rocket does not end the bonus by itself here; the next DrawHud sees the
  // count at 0 and switches the slot off.
  field.Slot(kSlotRockets).Count = 0;
  gproc.DrawHud();
  EXPECT_FALSE(field.SlotActive(kSlotRockets));
}

// Numbers over the battlefield carry a dark ring; a bonus count sits on its
// own plate instead, so it never looks like a score floating up.
TEST_F(Hud, NumbersAreOutlinedAndBonusCountsSitOnAPlate) {
  session.SetScore(1234);
  session.Lives = 3;
  field.Slot(kSlotRapidFire) = BonusSlot{5, 150, true, 0, 1500};
  field.Slot(kSlotRockets) = BonusSlot{5, 250, true, 7, 0};
  gproc.DrawHud();
  const std::vector<DrawCmd>& cmds = canvas.Commands();
  for (const char* number : {"1234", "x 3"}) {
    const DrawCmd* t = FindText(canvas, number);
    ASSERT_NE(t, nullptr) << number;
    EXPECT_GE(t->outline, 2) << number;
    EXPECT_GT(ArgbA(t->outlineColor), 0x80) << number;
    EXPECT_LT(t->outlineColor & 0xFFFFFF, 0x303030u) << "a dark ring: " << number;
  }
  for (const char* count : {"15", "7"}) {
    SCOPED_TRACE(count);
    const DrawCmd* t = FindText(canvas, count);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->outline, 0);
    // The subtraction gives the text's index because FindText returns a pointer into the same list
    // that cmds refers to. If cmds were a copy, the result would be meaningless.
    const size_t at = static_cast<size_t>(t - cmds.data());
    ASSERT_GE(at, 1u);
    // The plate has to be the command directly before its number, otherwise it would cover the
    // number or something drawn in between. Corner 0 is its top left and corner 2 its bottom
    // right.
    const DrawCmd& plate = cmds[at - 1];
    EXPECT_EQ(plate.op, DrawCmd::kFillRect);
    EXPECT_LT(plate.pts[0].x, t->x);
    EXPECT_LE(plate.pts[0].y, t->y);
    EXPECT_GT(plate.pts[2].x, t->x);
    EXPECT_GT(plate.pts[2].y, t->y);
    EXPECT_GT(ArgbA(plate.colors[0]), 0x80) << "an opaque plate";
  }
}

TEST_F(Hud, HelmetsShowTheBreakthroughsUpToFifteen) {
  struct Case {
    int limit, breakthroughs, solid, faint;
  };
  // The row is as long as the limit, but no longer than 15, and solid helmets fill it first. A
  // limit of 20 with 3 through gives 3 solid and 12 faint; 20 through against a limit of 15 gives
  // 15 solid and no faint ones; a limit of 0 draws none.
  const Case cases[] = {{5, 2, 2, 3}, {20, 3, 3, 12}, {0, 0, 0, 0}, {15, 20, 15, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " " << c.breakthroughs);
    canvas.Clear();
    Level().BreakthroughLimit = c.limit;
    session.Breakthroughs = c.breakthroughs;
    gproc.DrawHud();
    const std::vector<DrawCmd> helmets = DrawsOf("kaska");
    EXPECT_EQ(CountOp(helmets, DrawCmd::kScaled), c.solid);
    EXPECT_EQ(CountOp(helmets, DrawCmd::kScaledAlpha), c.faint);
    if (!helmets.empty()) {
      EXPECT_FLOAT_EQ(helmets[0].x, 770);
      EXPECT_FLOAT_EQ(helmets[0].y, 125);
      EXPECT_FLOAT_EQ(helmets[0].scaleX, 0.4f);
      EXPECT_EQ(helmets[0].pattern, 1);
    }
    if (c.faint > 0) {
      // The faint helmets come after the solid ones, so the last one drawn is faint whenever there
      // are any.
      EXPECT_EQ(ArgbA(helmets.back().colors[0]), 100);
    }
  }
}

// With two banner ticks the first draw in play shows the banner and leaves one; the second uses up
// the last, sets StageStarted and plays the sound. Paused draws neither show the banner nor count.
TEST_F(Hud, BannerCountsDrawnFramesOfPlayThenStartsTheStage) {
  session.Stage = 3;
  field.StageStarted = false;
  gproc.LevelBannerTicks = 2;
  states.Store(gsPaused);
  gproc.DrawHud();
  EXPECT_EQ(gproc.LevelBannerTicks, 2);
  EXPECT_EQ(FindText(canvas, "Level 3"), nullptr);

  states.Store(gsPlaying);
  gproc.DrawHud();
  const DrawCmd* banner = FindText(canvas, "Level 3");
  ASSERT_NE(banner, nullptr);
  EXPECT_FLOAT_EQ(banner->y, 250);
  EXPECT_FALSE(field.StageStarted);
  gproc.DrawHud();
  EXPECT_TRUE(field.StageStarted);
  EXPECT_EQ(SoundCount("startlevel"), 1);
  // Commands pile up over several draws, so the old banner has to be wiped before the test can
  // tell that the next frame has none.
  canvas.Clear();
  gproc.DrawHud();
  EXPECT_EQ(FindText(canvas, "Level 3"), nullptr);
  EXPECT_EQ(SoundCount("startlevel"), 1);
}

// --- Backdrops and scenery ---------------------------------------------------

using Scenery = PlayFixture;

TEST_F(Scenery, BackdropDrawsTheBlocksBackgroundAndRedoubt) {
  struct Case {
    int stage;
    const char* background;
    const char* redut;
  };
  // The stage number alone picks the pictures: 3, 8 and 13 fall into three different blocks.
  // Stages 0 and 16 belong to none and must draw nothing at all.
  const Case cases[] = {{3, "fon_1", "redut_1"},
                        {8, "fon_2", "redut_2"},
                        {13, "fon_3", "redut_3"},
                        {0, nullptr, nullptr},
                        {16, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    canvas.Clear();
    session.Stage = c.stage;
    gproc.DrawBackdrop();
    if (!c.background) {
      EXPECT_TRUE(canvas.Commands().empty());
      continue;
    }
    // Exactly two commands, with the background first; in the other order the full-screen picture
    // would hide the redoubt.
    ASSERT_EQ(canvas.Commands().size(), 2u);
    const DrawCmd& bg = canvas.Commands()[0];
    EXPECT_EQ(bg.op, DrawCmd::kStretched);
    EXPECT_EQ(bg.image->name, c.background);
    EXPECT_FLOAT_EQ(bg.pts[2].x, 800);
    EXPECT_FLOAT_EQ(bg.pts[2].y, 600);
    const DrawCmd& redut = canvas.Commands()[1];
    EXPECT_EQ(redut.image->name, c.redut);
    EXPECT_EQ(redut.pattern, 1);
    EXPECT_FLOAT_EQ(redut.y, 435);
  }
}

TEST_F(Scenery, EachBackgroundGetsItsSpritesAndMarkedCells) {
  struct Case {
    const char* background;
    int trees, elka, objects;
    std::vector<std::pair<int, int>> cells;
  };
  // Cells are given as row, then column. Sprites and cells need not match in number: fon_2 has
  // five sprites but four marked cells.
  const Case cases[] = {
      {"fon_1", 4, 0, 0, {{4, 9}, {8, 5}, {9, 14}, {6, 20}}},
      {"fon_2", 3, 1, 1, {{5, 6}, {12, 12}, {10, 17}, {4, 19}}},
      {"fon_3", 0, 0, 1, {{9, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    // A new world for every background, since sprites and cell marks left from the previous one
    // would add to the counts.
    auto w = std::make_unique<PlayWorld>();
    w->Level().BackgroundImage = c.background;
    w->gproc.CreateScenery();
    EXPECT_EQ(w->CountLive(tags::kTree), c.trees);
    EXPECT_EQ(w->CountLive(tags::kElka), c.elka);
    EXPECT_EQ(w->CountLive(tags::kMObject), c.objects);
    // Adding up the whole grid catches marks in unexpected cells and cells marked twice, which the
    // lookups of the listed cells could let through.
    int marked = 0;
    for (int r = 1; r <= kGridRows; ++r)
      for (int col = 1; col <= kGridCols; ++col) marked += w->Cell(r, col).MushroomsHere;
    EXPECT_EQ(marked, static_cast<int>(c.cells.size()));
    for (auto [r, col] : c.cells) EXPECT_EQ(w->Cell(r, col).MushroomsHere, 1) << r << "," << col;
  }
}

// The same stumps exist twice, as sprites from CreateScenery and as still pictures from
// DrawSceneryOverlay. Both must land on the same pixels, or a stump would shift when one takes the
// place of the other.
TEST_F(Scenery, StumpSpritesMatchTheStillPictures) {
  session.Stage = 7;
  Level().BackgroundImage = "fon_2";
  gproc.CreateScenery();
  gproc.DrawSceneryOverlay();
  std::vector<DrawCmd> stills = DrawsOf("pen_1");
  for (const DrawCmd& c : DrawsOf("pen_2")) stills.push_back(c);
  std::vector<TTree*> stumps;
  for (TTree* t : Live<TTree>(tags::kTree))
    if (t->Kind >= 5) stumps.push_back(t);
  ASSERT_EQ(stumps.size(), 3u);
  ASSERT_EQ(stills.size(), 3u);
  for (TTree* t : stumps) {
    const bool matched = std::any_of(stills.begin(), stills.end(), [t](const DrawCmd& c) {
      // A sprite's X and Y plus its offsets give the top left corner, which is what the draw
      // command records. The order of the two lists does not matter; a stump just needs one still
      // with its picture and place.
      return c.image->name == t->ImageName() && c.x == t->X + t->OffsetX && c.y == t->Y + t->OffsetY;
    });
    EXPECT_TRUE(matched) << t->ImageName() << " at " << t->X << "," << t->Y;
  }
  const std::vector<DrawCmd> elka = DrawsOf("elka_0");
  ASSERT_EQ(elka.size(), 1u);
  EXPECT_FLOAT_EQ(elka[0].x, 0);
  EXPECT_FLOAT_EQ(elka[0].y, 0);  // 546 tall, centred on 273
  TElka* fir = First<TElka>(tags::kElka);
  ASSERT_NE(fir, nullptr);
  EXPECT_FLOAT_EQ(fir->X + fir->OffsetX, 0);
}

TEST_F(Scenery, TogglingAndHidingTouchOnlyTheirKinds) {
  Level().BackgroundImage = "fon_2";
  gproc.CreateScenery();
  // Planting a mushroom also raises a puff of dust, so the HideDust check further down has a
  // sprite to look at.
  TGrib* g = Spawn<TGrib>(1, 100.0f, 100.0f, 3, 3);
  gproc.ToggleScenery();
  for (Tag t : {tags::kTree, tags::kElka, tags::kMObject})
    for (TSprite* s : Live<TSprite>(t)) EXPECT_FALSE(s->Visible);
  EXPECT_TRUE(g->Visible);
  gproc.HideDust();
  for (TSprite* d : Live<TSprite>(tags::kDust)) EXPECT_FALSE(d->Visible);
  gproc.ToggleScenery();
  for (Tag t : {tags::kTree, tags::kElka, tags::kMObject})
    for (TSprite* s : Live<TSprite>(t)) EXPECT_TRUE(s->Visible);
}

TEST_F(Scenery, RedoubtStretchesAcrossTheLineAndObeysOnlyAFullClear) {
  session.Stage = 12;
  Level().RedutImage = "redut_3";
  // Cleared first, so that the 491 found below must have been written by the redoubt when it was
  // created.
  field.RedutLineY = 0;
  TRedut* r = Spawn<TRedut>();
  EXPECT_EQ(r->ImageName(), "redut_3");
  EXPECT_FLOAT_EQ(r->X, 400);
  EXPECT_FLOAT_EQ(r->Y, 491);
  EXPECT_FLOAT_EQ(r->ScaleX, 1);
  EXPECT_FLOAT_EQ(field.RedutLineY, 491);
  EXPECT_EQ(r->Z(), 50);
  // Dead is a request that the redoubt refuses while FullClearing is off, so sweeping up the other
  // sprites leaves it standing.
  r->Dead();
  EXPECT_FALSE(r->IsDead);
  field.FullClearing = true;
  r->Dead();
  EXPECT_TRUE(r->IsDead);
}

// A shot as the scenery sees it: a tag, a position and a radius.
TSprite* Shot(PlayWorld& w, const char* name, float x, float y, int radius) {
  // A plain sprite is enough, because the scenery finds shots by their tag. It does not fly, so
  // its distance from the hit point stays as the test set it.
  TSprite* s = w.Spawn<TSprite>();
  s->SetName(name);
  s->X = x;
  s->Y = y;
  s->CollideRadius = radius;
  return s;
}

TEST_F(Scenery, ShotsStopOnlyNearTheHitPoint) {
  struct Case {
    const char* what;
    int kind;  // 0..1 objects, 11..16 trees (kind - 10)
    float x, y, hx, hy, reach;
  };
  // Position and hit point are given separately because they differ: the lamp at (234, 187) is hit
  // at (264, 288), and tree 1 is hit 15 pixels below its own position.
  const Case cases[] = {
      {"lamp", 1, 234, 187, 264, 288, 8},     {"fir", 0, 547, 200, 590, 317, 8},
      {"tree 1", 11, 152, 245, 152, 260, 15}, {"tree 2", 12, 288, 109, 288, 119, 15},
      {"stump", 15, 195, 150, 195, 145, 20},
  };
  for (const Case& c : cases) {
    for (const char* name : {"bullet", "roket"}) {
      SCOPED_TRACE(testing::Message() << c.what << " " << name);
      auto w = std::make_unique<PlayWorld>();
      if (c.kind < 10) {
        w->Spawn<TM_Object>(c.kind, c.x, c.y);
      } else {
        w->Spawn<TTree>(c.kind - 10, c.x, c.y);
      }
      const float reach = c.reach + 5;  // the shot's radius is 5
      // For the lamp the reach is 8 + 5 = 13. The near shot lies 12.75 to the right and is
      // stopped; the far one lies exactly 13 above and flies on. Quarters are exact in a float, so
      // the border case does not hang on rounding.
      TSprite* near = Shot(*w, name, c.hx + reach - 0.25f, c.hy, 5);
      TSprite* far = Shot(*w, name, c.hx, c.hy - reach, 5);
      w->MoveSprites(1);
      EXPECT_TRUE(near->IsDead);
      EXPECT_FALSE(far->IsDead) << "exactly at the reach is a miss";
      TDust* spark = w->First<TDust>(tags::kDust);
      ASSERT_NE(spark, nullptr);
      EXPECT_EQ(spark->ImageName(), "dust_2");
      // The spark appears where the shot was, not at the hit point of the scenery.
      EXPECT_FLOAT_EQ(spark->X, near->X);
      EXPECT_EQ(spark->Z(), 100);
    }
  }
}

TEST_F(Scenery, OneShotStoppedPerTickAndNoneOutsidePlay) {
  Spawn<TTree>(1, 300.0f, 300.0f);
  // The hit point of this tree is (300, 315), so the dead shot lies right on it. It must be passed
  // over and must not use up the one stop allowed in the tick.
  TSprite* dead = Shot(*this, "bullet", 300, 315, 5);
  dead->Dead();
  TSprite* first = Shot(*this, "bullet", 300, 316, 5);
  TSprite* second = Shot(*this, "roket", 301, 315, 5);
  // The Z values fix which of the two live shots is met first. Both are one pixel from the hit
  // point, so distance does not decide between them.
  first->SetZ(1);
  second->SetZ(2);
  states.Store(gsPaused);
  MoveSprites(3);
  EXPECT_FALSE(first->IsDead);
  states.Store(gsPlaying);
  MoveSprites(1);
  EXPECT_TRUE(first->IsDead);
  EXPECT_FALSE(second->IsDead);
  MoveSprites(1);
  EXPECT_TRUE(second->IsDead);
}

// --- Effect sprites ---------------------------------------------------------

using Effects = PlayFixture;

TEST_F(Effects, DustKindsPlayOnceAtTheirScale) {
  struct Case {
    int kind;
    const char* image;
    float scale;
  };
  const Case cases[] = {
      {kDustPuff, "dust_1", 0.78f}, {kDustHit, "dust_2", 0.54f}, {kDustExplosion, "dust_3", 0.78f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TDust* d = Spawn<TDust>(c.kind, 100.0f, 120.0f, 33);
    EXPECT_EQ(d->ImageName(), c.image);
    EXPECT_FLOAT_EQ(d->ScaleX, c.scale);
    EXPECT_FLOAT_EQ(d->ScaleY, c.scale);
    EXPECT_FLOAT_EQ(d->OffsetX, -32);
    EXPECT_EQ(d->Z(), 33);
    EXPECT_TRUE(d->Is(tags::kDust));
    states.Store(gsPaused);
    MoveSprites(200);
    EXPECT_EQ(d->PatternIndex, 0) << "frozen outside play";
    states.Store(gsPlaying);
    // Six frames of ten ticks last 60 ticks, so after 58 the last frame, number 5, is showing. The
    // 200 paused ticks before do not count.
    MoveSprites(58);
    // An ASSERT, because d must not be read once the puff has finished and left the list.
    ASSERT_EQ(CountListed(tags::kDust), 1);
    EXPECT_EQ(d->PatternIndex, 5);
    MoveSprites(5);
    EXPECT_EQ(CountListed(tags::kDust), 0) << "gone after six frames of ten ticks";
  }
}

TEST_F(Effects, ScoreTextPaysTimesFiveAndRisesOffTheTop) {
  struct Case {
    int points;
    bool times5;
    int value;
  };
  for (const Case& c : {Case{100, false, 100}, Case{100, true, 500}, Case{5, true, 25}}) {
    SCOPED_TRACE(testing::Message() << c.points << " x5 " << c.times5);
    auto w = std::make_unique<PlayWorld>();
    // Starting from 7 shows that the text adds its points to the pending score instead of
    // replacing it.
    w->session.PendingScore = 7;
    w->field.Slot(kSlotTimes5).Active = c.times5;
    // Creating the text is what pays the points: the constructor multiplies by five when the bonus
    // is active, adds the result to PendingScore and draws the number. A text spawned just for
    // show would change the score.
    TText* t = w->Spawn<TText>(200.0f, 300.0f, c.points);
    EXPECT_EQ(t->Value, c.value);
    EXPECT_EQ(w->session.PendingScore, 7 + c.value);
    EXPECT_FLOAT_EQ(t->X, 175);
    EXPECT_EQ(t->Z(), 1001);
    ASSERT_NE(FindText(w->canvas, std::to_string(c.value)), nullptr) << "drawn at once";
  }

  TText* t = Spawn<TText>(200.0f, 300.0f, 3);
  states.Store(gsPaused);
  canvas.Clear();
  MoveSprites(50);
  EXPECT_FLOAT_EQ(t->Y, 300);
  EXPECT_EQ(FindText(canvas, "3"), nullptr);
  states.Store(gsPlaying);
  // It rises one pixel a tick, so after 300 ticks it stands at 0 and is still alive; the following
  // tick takes it off the top and ends it.
  MoveSprites(300);
  EXPECT_FLOAT_EQ(t->Y, 0);
  EXPECT_FALSE(t->IsDead);
  MoveSprites(1);
  EXPECT_TRUE(t->IsDead);
}

// An owner that animates and leads its shadow, as soldiers do.
class Walker : public TAnimatedSprite {
 public:
  // The animation is set and centred before the shadow is spawned, as the shadow starts from the
  // owner's position.
  explicit Walker(TSpriteEngine* e) : TAnimatedSprite(e) {
    SetZ(10);
    SetAnim("nemec_1", 0, 8, 0.35f, true, 0);
    CentreOnPicture(*this);
    shadow = e->Spawn<TTen>(X, Y, "nemec_1", 0.58f, 0.58f, false);
  }
  void Move(float delta) override {
    // Follow has to run before the owner's own step, so the shadow gets the frame and place from
    // before that step. The owner then moves 1 to the right, which makes the gap 3 + 1 = 4 pixels.
    shadow->Follow(Z() - 1, PatternIndex, ImageName(), X - 3, Y - 3, delta);
    TAnimatedSprite::Move(delta);
    X += 1;
  }
  TTen* shadow;
};

TEST_F(Effects, ShadowShowsItsOwnersFrameOneZBelow) {
  TTen* t = Spawn<TTen>(50.0f, 60.0f, "plane_nem", 0.7f, 0.5f, true);
  EXPECT_TRUE(t->Is(tags::kTen));
  EXPECT_EQ(t->Alpha, 85);
  EXPECT_EQ(t->Red + t->Green + t->Blue, 0);
  EXPECT_TRUE(t->MirrorX);
  EXPECT_FLOAT_EQ(t->OffsetX, -80);
  EXPECT_FLOAT_EQ(t->ScaleY, 0.5f);
  // Taking over another picture must also redo the offsets, or the shadow would hang off centre by
  // the size of the old one.
  t->Follow(4, 5, "nemec_7_ogon", 100, 120, 1);
  EXPECT_EQ(t->Z(), 4);
  EXPECT_EQ(t->PatternIndex, 5);
  EXPECT_EQ(t->ImageNumber, 5);
  EXPECT_EQ(t->ImageName(), "nemec_7_ogon");
  EXPECT_FLOAT_EQ(t->OffsetY, -64);
  EXPECT_FLOAT_EQ(t->X, 100);

  // Drawn before its owner moves again, the shadow shows the frame the
  // owner showed in the previous frame, 3 pixels up and left.
  Walker* w = Spawn<Walker>();
  std::vector<int> ownerFrames, shadowFrames;
  for (int frame = 0; frame < 40; ++frame) {
    canvas.Clear();
    MoveSprites(1);
    // The first shadow is still in the engine, but it shows nemec_7_ogon by now, so these two
    // draws are the walker and its own shadow.
    const std::vector<DrawCmd> drawn = DrawsOf("nemec_1");
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(drawn[0].colors[0], MakeArgb(85, 0, 0, 0)) << "the shadow is drawn first";
    shadowFrames.push_back(drawn[0].pattern);
    ownerFrames.push_back(drawn[1].pattern);
    // The shadow starts at the owner's own X and gets its 3 pixel offset from the first Follow, so
    // frame 0 is left out.
    if (frame > 0) {
      EXPECT_FLOAT_EQ(drawn[0].x, drawn[1].x - 4) << frame;
    }
  }
  std::set<int> distinct(ownerFrames.begin(), ownerFrames.end());
  // Without this check a walker stuck on one frame would pass the comparison below.
  EXPECT_GT(distinct.size(), 4u);
  for (size_t i = 2; i < ownerFrames.size(); ++i) EXPECT_EQ(shadowFrames[i], ownerFrames[i - 1]) << i;
  EXPECT_EQ(w->shadow->Z(), w->Z() - 1);
}

// --- Mushrooms --------------------------------------------------------------

using Mushrooms = PlayFixture;

TEST_F(Mushrooms, KindsTakeTheirPictureScaleAndLifetime) {
  struct Case {
    int kind;
    const char* image;
    float scale;
    int lifetime, animCount;
    bool looped;
  };
  const Case cases[] = {
      {1, "grib_1", 0.78f, 700, 1, false},
      {5, "grib_5", 0.78f, 700, 1, false},
      {6, "grib_mazyt", 0.78f, 700, 6, true},
      {7, "grib_priz", 0.62f, 600, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto w = std::make_unique<PlayWorld>();
    // The constructor takes the column before the row, the opposite of Cell: 5, 6 here is Cell(6,
    // 5) below.
    TGrib* g = w->Spawn<TGrib>(c.kind, 140.0f, 200.0f, 5, 6);
    EXPECT_EQ(g->ImageName(), c.image);
    EXPECT_FLOAT_EQ(g->ScaleX, c.scale);
    EXPECT_EQ(g->Lifetime, c.lifetime);
    EXPECT_EQ(g->AnimCount, c.animCount);
    EXPECT_EQ(g->AnimLooped, c.looped);
    // The mushroom stands 10 pixels above the y it was given, while its puff keeps that y and lies
    // one Z behind it. Distances to a mushroom have to be measured from the raised position.
    EXPECT_FLOAT_EQ(g->Y, 190);
    EXPECT_EQ(g->Z(), 16);
    EXPECT_EQ(g->CollideRadius, 15);
    EXPECT_EQ(w->Cell(6, 5).MushroomsHere, 1);
    EXPECT_EQ(w->SoundCount("grib_effect"), 1);
    TDust* puff = w->First<TDust>(tags::kDust);
    ASSERT_NE(puff, nullptr);
    EXPECT_FLOAT_EQ(puff->Y, 200);
    EXPECT_EQ(puff->Z(), 15);
  }
}

TEST_F(Mushrooms, FourHitsGrowAndPopAFiveFrameMushroom) {
  TGrib* g = Spawn<TGrib>(2, 140.0f, 200.0f, 4, 6);
  // Growth starts at 1, so three hits bring it to 4 and show frames 1, 2 and 3. The fourth hit
  // pops the mushroom.
  for (int hit = 1; hit <= 3; ++hit) {
    g->Grow();
    MoveSprites(1);
    EXPECT_EQ(g->Growth, hit + 1);
    EXPECT_EQ(g->PatternIndex, hit) << "shows frame Growth - 1 at once";
    MoveSprites(300);
    EXPECT_EQ(g->PatternIndex, hit) << "and holds it";
    EXPECT_FALSE(g->IsDead);
  }
  EXPECT_EQ(session.PendingScore, 0);
  // The twin repeats the world's random numbers, so it has to be taken right before the last hit;
  // a number drawn in between would put the two out of step.
  RandomGen t = Twin();
  const bool bonus = t.Random(10) == 0;
  g->Grow();
  EXPECT_TRUE(g->IsDead);
  EXPECT_EQ(session.PendingScore, 2);
  EXPECT_EQ(Cell(6, 4).MushroomsHere, 0);
  EXPECT_EQ(CountLive(tags::kBonus), bonus ? 1 : 0);
  g->Grow();
  EXPECT_EQ(session.PendingScore, 2) << "a dead mushroom does not grow";
}

TEST_F(Mushrooms, OneInTenPopsLeaveABonus) {
  int bonuses = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    auto w = std::make_unique<PlayWorld>();
    w->rng.Seed(seed);
    // Taken before the planting, so the match below also requires that planting and the first
    // three hits draw no random numbers.
    RandomGen t = w->Twin();
    TGrib* g = w->Spawn<TGrib>(1, 140.0f, 200.0f, 4, 6);
    for (int i = 0; i < 4; ++i) g->Grow();
    const int got = w->CountLive(tags::kBonus);
    ASSERT_EQ(got, t.Random(10) == 0 ? 1 : 0) << seed;
    bonuses += got;
  }
  // About 20 of 200 are expected. The limits are wide because the exact check is made for every
  // seed above; these rule out a bonus that hardly ever or nearly always comes.
  EXPECT_GT(bonuses, 5);
  EXPECT_LT(bonuses, 40);
}

TEST_F(Mushrooms, SpecialKindsVanishWhenTheirLifetimeRunsOut) {
  struct Case {
    int kind, lastTick;
  };
  for (const Case& c : {Case{kMushroomPrize, 600}, Case{kMushroomExploding, 700}}) {
    SCOPED_TRACE(c.kind);
    auto w = std::make_unique<PlayWorld>();
    TGrib* g = w->Spawn<TGrib>(c.kind, 140.0f, 200.0f, 4, 6);
    // An ordinary mushroom carries a Lifetime of 700 too, but it does not run out, as the 2000
    // further ticks show.
    TGrib* ordinary = w->Spawn<TGrib>(3, 400.0f, 400.0f, 12, 12);
    w->states.Store(gsPaused);
    w->MoveSprites(1000);
    EXPECT_EQ(g->Lifetime, c.lastTick) << "no ageing outside play";
    w->states.Store(gsPlaying);
    // After exactly its lifetime in ticks it is still there; the next tick removes it and frees
    // its cell.
    w->MoveSprites(c.lastTick);
    EXPECT_FALSE(g->IsDead);
    w->MoveSprites(1);
    EXPECT_TRUE(g->IsDead);
    EXPECT_EQ(w->Cell(6, 4).MushroomsHere, 0);
    w->MoveSprites(2000);
    EXPECT_FALSE(ordinary->IsDead);
  }
}

// A soldier as a blast sees it.
TSprite* Soldier(PlayWorld& w, const char* tag, float x, float y) {
  TSprite* s = w.Spawn<TSprite>();
  s->SetName(tag);
  s->X = x;
  s->Y = y;
  return s;
}

TEST_F(Mushrooms, ExplosionReachesBelowOneHundredPixels) {
  for (bool times5 : {false, true}) {
    SCOPED_TRACE(times5);
    auto w = std::make_unique<PlayWorld>();
    w->field.Slot(kSlotTimes5).Active = times5;
    // Planted at y 300, it stands at 290, and the blast is measured from there. The soldier at x
    // 499 is 99 away and dies; the one at y 390 is exactly 100 away and lives. The mushrooms at
    // 301 and at y 400 repeat the pair.
    TGrib* mazyt = w->Spawn<TGrib>(kMushroomExploding, 400.0f, 300.0f, 12, 9);
    TSprite* in = Soldier(*w, "nemec_5", 499, 290);
    TSprite* out = Soldier(*w, "nemec", 400, 390);
    TSprite* deadAlready = Soldier(*w, "nemec_7", 420, 290);
    deadAlready->Dead();
    TGrib* gIn = w->Spawn<TGrib>(1, 301.0f, 300.0f, 9, 9);
    TGrib* gOut = w->Spawn<TGrib>(1, 400.0f, 400.0f, 12, 12);
    const int dustBefore = w->CountLive(tags::kDust);

    mazyt->Explode();
    EXPECT_TRUE(in->IsDead);
    EXPECT_FALSE(out->IsDead);
    EXPECT_TRUE(gIn->IsDead);
    EXPECT_FALSE(gOut->IsDead);
    EXPECT_TRUE(mazyt->IsDead);
    EXPECT_EQ(w->Cell(9, 9).MushroomsHere, 0);
    // The sum is 145, or 725 with the times five bonus. The soldier that was already dead lies
    // well within reach and must not be paid for again.
    EXPECT_EQ(w->session.PendingScore, (100 + 5 + 40) * (times5 ? 5 : 1));
    // Two new dust sprites for two mushrooms gone; the count of dust_3 below shows that just one
    // of them is the big blast.
    EXPECT_EQ(w->CountLive(tags::kDust), dustBefore + 2);
    int blasts = 0;
    for (TDust* d : w->Live<TDust>(tags::kDust)) blasts += d->ImageName() == "dust_3";
    EXPECT_EQ(blasts, 1);

    mazyt->Explode();
    EXPECT_EQ(w->session.PendingScore, (100 + 5 + 40) * (times5 ? 5 : 1));
  }
}

TEST_F(Mushrooms, KillingEitherOfTwoInACellFreesIt) {
  TGrib* a = Spawn<TGrib>(1, 140.0f, 200.0f, 4, 6);
  Spawn<TGrib>(2, 145.0f, 205.0f, 4, 6);
  EXPECT_EQ(Cell(6, 4).MushroomsHere, 2);
  a->Kill(kDustExplosion);
  // Killing sets the cell to 0 instead of taking one off, although the second mushroom is still
  // alive. A 0 in the grid therefore does not prove that no mushroom stands there.
  EXPECT_EQ(Cell(6, 4).MushroomsHere, 0);
  const int dust = CountLive(tags::kDust);
  a->Kill(kDustPuff);
  EXPECT_EQ(CountLive(tags::kDust), dust) << "dust only the first time";
}

TEST_F(Mushrooms, NearerMushroomsAndTreesDrawInFront) {
  TGrib* back = Spawn<TGrib>(1, 200.0f, 200.0f, 6, 6);
  TGrib* front = Spawn<TGrib>(1, 205.0f, 220.0f, 6, 7);
  Spawn<TTree>(1, 300.0f, 300.0f);
  TGrib* belowTree = Spawn<TGrib>(1, 300.0f, 330.0f, 9, 10);
  TGrib* aboveTree = Spawn<TGrib>(1, 300.0f, 290.0f, 9, 9);
  // A re-sorted sprite may make the pass skip its neighbour; a few passes settle.
  MoveSprites(3);
  EXPECT_EQ(front->Z(), back->Z() + 1);
  // The mushroom below the tree is lifted to 53 to be drawn over it, while the one above keeps its
  // starting Z of 16.
  EXPECT_EQ(belowTree->Z(), 53);
  EXPECT_EQ(aboveTree->Z(), 16);
}

TEST_F(Mushrooms, PlantingFreeingAndRenamingChangeWhomAMushroomDrawsInFrontOf) {
  // Planted first, so it must learn of the one planted behind it later.
  TGrib* front = Spawn<TGrib>(1, 205.0f, 220.0f, 6, 7);
  TGrib* back = Spawn<TGrib>(1, 200.0f, 200.0f, 6, 6);
  MoveSprites(3);
  EXPECT_EQ(front->Z(), back->Z() + 1);
  // Raising the one behind must pull the front one along, since its Z is worked out again from the
  // neighbour in later passes.
  back->SetZ(40);
  MoveSprites(3);
  EXPECT_EQ(front->Z(), 41);

  // Once the one behind is freed, nothing moves it; a mushroom planted
  // afterwards elsewhere (perhaps in the freed memory) is no neighbour.
  back->Kill(kDustPuff);
  // Kill just marks the sprite dead; Flush is what frees it, so it has to come before the next
  // planting.
  Flush();
  TGrib* far = Spawn<TGrib>(1, 500.0f, 100.0f, 15, 3);
  MoveSprites(3);
  // With nobody left behind it, the front mushroom keeps the Z it had; it does not fall back to
  // 16.
  EXPECT_EQ(front->Z(), 41);
  EXPECT_EQ(far->Z(), 16);

  // A sprite renamed away from "grib" is no mushroom to the others.
  TGrib* again = Spawn<TGrib>(1, 200.0f, 200.0f, 6, 6);
  // Z 30 is chosen below the 41 that front already has. Front takes exactly its neighbour's Z plus
  // 1, so it would drop to 31 if the renamed sprite counted, and it does so once the name is back.
  again->SetZ(30);
  again->SetName("grib_gone");
  MoveSprites(3);
  EXPECT_EQ(front->Z(), 41);
  again->SetName("grib");
  MoveSprites(3);
  EXPECT_EQ(front->Z(), again->Z() + 1);
  EXPECT_EQ(front->Z(), 31);

  // Its own name is nothing to a mushroom: renamed, it still goes in front
  // of those behind it, one planted later among them, until that is freed.
  front->SetName("grib_renamed");
  TGrib* later = Spawn<TGrib>(1, 228.0f, 218.0f, 7, 7);
  // Two mushrooms are behind front now, at 30 and 50, and it must clear the higher: 51, not 31.
  // When the higher one is freed, the other brings it down to 31 again.
  later->SetZ(50);
  MoveSprites(3);
  EXPECT_EQ(front->Z(), 51);
  later->Kill(kDustPuff);
  Flush();
  Spawn<TGrib>(1, 600.0f, 100.0f, 18, 3);
  MoveSprites(3);
  EXPECT_EQ(front->Z(), 31);
}

TEST_F(Mushrooms, ClearanceSkipsTheFirstListedAndTheDead) {
  TGrib* first = Spawn<TGrib>(1, 100.0f, 100.0f, 3, 3);
  // The low Z puts this mushroom at the head of the list, and the clearance spares the one it
  // finds there.
  first->SetZ(-10);
  TGrib* dead = Spawn<TGrib>(1, 200.0f, 100.0f, 6, 3);
  dead->Kill(kDustPuff);
  for (int i = 0; i < 4; ++i) Spawn<TGrib>(1, 300.0f + 40 * i, 300.0f, 9 + i, 9);
  // Counted after the planting, because planting a mushroom plays the same sound as clearing one
  // away.
  const int effects = SoundCount("grib_effect");
  // The result is the number really removed. Of five live mushrooms the first is spared, so asking
  // for 3 removes 3, and asking for 10 finds just the 1 that is left.
  EXPECT_EQ(ClearMushrooms(engine, 3), 3);
  EXPECT_EQ(CountLive(tags::kGrib), 2);
  EXPECT_EQ(ClearMushrooms(engine, 10), 1);
  ASSERT_EQ(CountLive(tags::kGrib), 1);
  EXPECT_EQ(First<TGrib>(tags::kGrib), first);
  // Four sounds for four mushrooms over two calls: the effect is played per mushroom, not per
  // clearance.
  EXPECT_EQ(SoundCount("grib_effect"), effects + 4);
}

}  // namespace
}  // namespace zx
