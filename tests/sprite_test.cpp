/*
 * Runs small sprite engines by hand and checks list order, delayed freeing, the move pass, frame
 * animation, drawing, image choice, name tags and collision. The list tests spawn probes that
 * write their moves and frees into one shared log, so the order of engine calls can be compared as
 * text. The engine owns what it spawns: tests hold plain pointers and never delete them. Where no
 * image or canvas is needed the engine gets null for both. The drawing test gives it a recording
 * canvas and reads back the one command produced.
 */
#include "platform/sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zx {
namespace {

// Points at a vector local to the running test and is null otherwise, when probes log nothing. A
// test that sets it must put null back before that vector goes, as later probes would write
// through a dangling pointer.
std::vector<std::string>* g_log = nullptr;

class Probe : public TAnimatedSprite {
 public:
  // With z 0 no SetZ call is made, so the probe keeps the place that creation gave it.
  Probe(TSpriteEngine* e, std::string id, int z = 0) : TAnimatedSprite(e), id(std::move(id)) {
    if (z) SetZ(z);
  }
  ~Probe() override {
    if (g_log) g_log->push_back("free " + id);
  }
  // The animation step runs before the entry is written, so a log line means the move has
  // finished.
  void Move(float d) override {
    TAnimatedSprite::Move(d);
    if (g_log) g_log->push_back("move " + id);
  }
  std::string id;
};

// The cast is unchecked: use this only on an engine that holds nothing but probes.
std::vector<std::string> Order(const TSpriteEngine& e) {
  std::vector<std::string> out;
  for (int i = 0; i < e.SpriteCount(); ++i) out.push_back(static_cast<Probe*>(e.SpriteAt(i))->id);
  return out;
}

TEST(SpriteEngine, InsertsBeforeTheFirstSpriteWhoseZIsNotSmaller) {
  TSpriteEngine e(nullptr, nullptr);
  e.Spawn<Probe>("a", 5);
  e.Spawn<Probe>("b", 1);
  e.Spawn<Probe>("c", 5);  // equal Z: goes in front of the earlier one
  e.Spawn<Probe>("d", 9);
  e.Spawn<Probe>("e");  // Z 0
  EXPECT_EQ(Order(e), (std::vector<std::string>{"e", "b", "c", "a", "d"}));
  // Index 4 is "d" with Z 9. Taken out and given Z 1, it goes before "b", the first whose Z is not
  // smaller than 1, while "e" with Z 0 stays ahead.
  static_cast<Probe*>(e.SpriteAt(4))->SetZ(1);  // "d" re-sorted
  EXPECT_EQ(Order(e), (std::vector<std::string>{"e", "d", "b", "c", "a"}));
  EXPECT_EQ(e.SpriteAt(-1), nullptr);
  EXPECT_EQ(e.SpriteAt(5), nullptr);
}

TEST(SpriteEngine, DeadSpritesStayUntilRemoveDeadFreesThemLastQueuedFirst) {
  std::vector<std::string> log;
  g_log = &log;
  {
    // The inner scope ends the engine while the log is still installed, so the free of "b" by the
    // engine's destructor can be checked afterwards.
    TSpriteEngine e(nullptr, nullptr);
    Probe* a = e.Spawn<Probe>("a");
    Probe* b = e.Spawn<Probe>("b");
    Probe* c = e.Spawn<Probe>("c");
    SpriteRef<Probe> ra(a), rc(c);
    SpriteRef<Probe> again(a);  // a second handle to one sprite leaves the first valid
    a->Dead();
    c->Dead();
    a->Dead();  // twice: queued once
    EXPECT_EQ(e.SpriteCount(), 3);
    EXPECT_EQ(e.DeadCount(), 2);
    e.MoveAll(1.0f);  // dead sprites still move
    // All three have Z 0 and each new one goes in front, so the walk runs c, b, a.
    EXPECT_EQ(log, (std::vector<std::string>{"move c", "move b", "move a"}));
    log.clear();
    EXPECT_TRUE(ra);
    EXPECT_EQ(again.Get(), a);
    // The queue holds a, then c, and is freed from its end: c goes first.
    e.RemoveDead();
    EXPECT_EQ(log, (std::vector<std::string>{"free c", "free a"}));
    EXPECT_FALSE(ra) << "a handle sees a freed sprite as gone";
    EXPECT_FALSE(again);
    EXPECT_EQ(rc.Get(), nullptr);
    EXPECT_EQ(e.SpriteCount(), 1);
    EXPECT_EQ(e.SpriteAt(0), b);
    log.clear();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free b"}));
  g_log = nullptr;
}

TEST(SpriteEngine, ReSortingADeadSpriteKeepsItQueuedForFreeing) {
  std::vector<std::string> log;
  g_log = &log;
  TSpriteEngine e(nullptr, nullptr);
  Probe* a = e.Spawn<Probe>("a", 5);
  e.Spawn<Probe>("b", 3);
  a->Dead();
  // The list was b (3), a (5); the new Z moves "a" to the front. Its place in the list changes but
  // its single entry in the queue must survive.
  a->SetZ(1);  // a shadow keeps following its owner's Z after both died
  EXPECT_EQ(e.DeadCount(), 1);
  e.RemoveDead();
  EXPECT_EQ(log, (std::vector<std::string>{"free a"}));
  EXPECT_EQ(e.SpriteCount(), 1);
  g_log = nullptr;
}

class Spawner : public TSprite {
 public:
  explicit Spawner(TSpriteEngine* e) : TSprite(e) {}
  void Move(float) override {
    ++moves;
    // Z 50 puts the newcomer behind "x" (10), at index 2, which is ahead of the walk. Only the
    // count of 2 taken at the start keeps it from moving in this pass.
    if (moves == 1) Engine->Spawn<Probe>("late", 50);  // lands after this one
  }
  int moves = 0;
};

TEST(SpriteEngine, MoveAllWalksTheCountTakenAtTheStart) {
  std::vector<std::string> log;
  g_log = &log;
  TSpriteEngine e(nullptr, nullptr);
  e.Spawn<Spawner>();
  e.Spawn<Probe>("x", 10);
  e.MoveAll(1.0f);
  // Two sprites at the start: the one created during the pass waits a tick.
  EXPECT_EQ(log, (std::vector<std::string>{"move x"}));
  EXPECT_EQ(e.SpriteCount(), 3);
  g_log = nullptr;
}

// One play of frames 2 to 5: mode 0 runs forward, 1 backward, 2 back and forth. The last three
// fields are the state expected after the given number of steps.
struct AnimCase {
  const char* what;
  unsigned char mode;
  bool looped;
  float speed;
  int steps;
  float pos;
  bool animating;
  bool ended;
};

TEST(AnimatedSprite, PlayModes) {
  // A wrap drops the excess: nine steps of 0.5 from 2 make 6.5, yet the result is 2.0, not 2.5. In
  // the overshoot case 2 + 2 * 2.5 = 7 is held at 5.
  const AnimCase cases[] = {
      // forward over frames 2..5 (count 4) at speed 0.5
      {"forward, looped, mid-way", 0, true, 0.5f, 3, 3.5f, true, false},
      {"forward, looped, wraps to the start", 0, true, 0.5f, 9, 2.0f, true, true},
      {"forward, held on the last frame", 0, false, 0.5f, 9, 5.0f, false, true},
      {"forward, overshoot past the end sets no AnimEnded", 0, false, 2.5f, 2, 5.0f, false, false},
      {"backward, looped wraps to the last frame", 1, true, 0.5f, 1, 5.0f, true, false},
      {"backward, once stops on the first frame", 1, false, 0.5f, 1, 2.0f, false, false},
      {"back and forth turns at the end", 2, true, 1.0f, 5, 4.0f, true, false},
  };
  for (const AnimCase& c : cases) {
    TSpriteEngine e(nullptr, nullptr);
    auto* s = e.Spawn<TAnimatedSprite>();
    s->SetAnim("img", 2, 4, c.speed, c.looped, false, true, c.mode);
    // Every mode starts on the first frame, so one backward step gives 1.5 and at once meets the
    // lower end.
    EXPECT_FLOAT_EQ(s->AnimPos, 2.0f) << c.what;
    for (int i = 0; i < c.steps; ++i) s->Move(1.0f);
    EXPECT_FLOAT_EQ(s->AnimPos, c.pos) << c.what;
    EXPECT_EQ(s->DoAnimate, c.animating) << c.what;
    EXPECT_EQ(s->AnimEnded, c.ended) << c.what;
    // The frame shown is the position cut to a whole number: 3.5 shows frame 3.
    EXPECT_EQ(s->PatternIndex, static_cast<int>(c.pos)) << c.what;
    EXPECT_EQ(s->ImageNumber, s->PatternIndex) << c.what;
  }
}

TEST(AnimatedSprite, NotMovingMeansNoAnimation) {
  TSpriteEngine e(nullptr, nullptr);
  auto* s = e.Spawn<TAnimatedSprite>();
  s->SetAnim("img", 0, 4, 1.0f, true, 0);
  s->Moving = false;
  s->Move(1.0f);
  EXPECT_FLOAT_EQ(s->AnimPos, 0.0f);
  // Moving is switched back on so that DoAnimate alone holds the position in the second half.
  s->Moving = true;
  s->DoAnimate = false;
  s->Move(1.0f);
  EXPECT_FLOAT_EQ(s->AnimPos, 0.0f);
}

TEST(Sprite, DrawsAtTheTruncatedCentredPositionWithItsTint) {
  ImageList images;
  auto img = std::make_unique<TImage>();
  img->name = "box";
  img->patternWidth = 40;
  img->patternHeight = 20;
  img->patternCount = 2;
  img->textureWidth = 80;
  img->textureHeight = 20;
  images.Add(std::move(img));
  RecordingCanvas canvas;
  // Images and canvas are declared before the engine, so they outlive the pointers it was given.
  TSpriteEngine e(&images, &canvas);
  auto* s = e.Spawn<TSprite>();
  s->SetImageName("box");
  s->X = 100.7f;
  s->Y = 50.2f;
  s->OffsetX = -s->VisibleWidth() / 2.0f;
  s->OffsetY = -s->VisibleHeight() / 2.0f;
  s->ScaleX = s->ScaleY = 0.5f;
  s->SetColor(10, 20, 30, 128);
  s->PatternIndex = 7;  // out of range: clamped to the last frame
  auto* hidden = e.Spawn<TSprite>();
  hidden->SetImageName("box");
  hidden->Visible = false;
  auto* missing = e.Spawn<TSprite>();
  missing->SetImageName("nothing");
  e.DrawAll();
  // The hidden sprite and the one with an unknown image add no command. ASSERT stops the test
  // before the first element is read from an empty list.
  ASSERT_EQ(canvas.Commands().size(), 1u);
  const DrawCmd& c = canvas.Commands()[0];
  EXPECT_EQ(c.pattern, 1);
  EXPECT_FLOAT_EQ(c.x, 80.0f);  // trunc(100.7 - 20)
  EXPECT_FLOAT_EQ(c.y, 40.0f);  // trunc(50.2 - 10)
  // Scaled about the centre: 20 x 10 around (100, 50).
  EXPECT_FLOAT_EQ(c.pts[0].x, 90.0f);
  // The centre is 80 + 40 / 2 = 100 and half the scaled width is 10, hence 90 to 110.
  EXPECT_FLOAT_EQ(c.pts[2].x, 110.0f);
  EXPECT_FLOAT_EQ(c.pts[0].y, 45.0f);
  EXPECT_EQ(c.colors[0], MakeArgb(128, 10, 20, 30));
  EXPECT_EQ(c.fx, kFxBlend);
}

TEST(Sprite, ImageNumberSelectsTheImageWhenNotPlain) {
  ImageList images;
  for (const char* n : {"grib1", "grib2"}) {
    auto img = std::make_unique<TImage>();
    img->name = n;
    img->patternWidth = img->patternHeight = img->textureWidth = img->textureHeight = 8;
    images.Add(std::move(img));
  }
  TSpriteEngine e(&images, nullptr);
  auto* s = e.Spawn<TSprite>();
  s->SetImageName("grib");
  EXPECT_EQ(s->Image(), nullptr);
  // From here the number is joined to the name: "grib" and 2 select "grib2".
  s->PlainImageName = false;
  s->ImageNumber = 2;
  ASSERT_NE(s->Image(), nullptr);
  EXPECT_EQ(s->Image()->name, "grib2");
  // A changed number must take effect after an image was already found.
  s->ImageNumber = 1;
  EXPECT_EQ(s->Image()->name, "grib1");
}

TEST(Sprite, TagsCompareByName) {
  TSpriteEngine e(nullptr, nullptr);
  auto* a = e.Spawn<TSprite>();
  auto* b = e.Spawn<TSprite>();
  a->SetName("nemec_3");
  // Built at run time, so the equal tags cannot come from two uses of one literal's address.
  b->SetName(std::string("nemec_") + "3");
  EXPECT_EQ(a->NameTag(), b->NameTag());
  EXPECT_TRUE(a->Is(Tag::Of("nemec_3")));
  EXPECT_FALSE(a->Is(Tag::Of("nemec")));
  EXPECT_EQ(a->Name(), "nemec_3");
  EXPECT_EQ(e.Spawn<TSprite>()->Name(), "");
}

TEST(Sprite, CircleCollisionNeedsBothToCollide) {
  TSpriteEngine e(nullptr, nullptr);
  auto* b = e.Spawn<TSprite>();
  auto* a = e.Spawn<TSprite>();  // same Z: goes first, so it runs the test and keeps the result
  a->CollideRadius = b->CollideRadius = 5;
  // Distance 9 against radii 5 + 5: 100 is greater than 81, so they touch once both take part.
  b->CollideCenterX = 9;
  a->Collides = true;
  e.CollideAll();
  EXPECT_FALSE(a->Collided);
  b->Collides = true;
  e.CollideAll();
  EXPECT_TRUE(a->Collided);
  b->CollideCenterX = 10;  // (5 + 5)^2 is not greater than 10^2
  // The flag set by the previous pass must also be cleared by this one.
  e.CollideAll();
  EXPECT_FALSE(a->Collided);
}

TEST(Sprite, DrawModeAboveFiveBecomesZero) {
  TSpriteEngine e(nullptr, nullptr);
  auto* s = e.Spawn<TSprite>();
  s->SetDrawMode(4);
  EXPECT_EQ(s->DrawMode, 4);
  // A mode out of range falls back to 0 and does not keep the earlier 4.
  s->SetDrawMode(6);
  EXPECT_EQ(s->DrawMode, 0);
}

}  // namespace
}  // namespace zx
