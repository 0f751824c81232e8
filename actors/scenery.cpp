/*
 * Runs the scenery that blocks the hero's shots, and the effects, score texts and shadows shown
 * over play. Constructors name the picture before anything that measures it, such as centring or
 * counting frames. In play, trees and stage objects work out a hit point every tick and pass it to
 * StopShotAt, which kills at most one shot per call and spawns dust in its place. Points enter the
 * session's PendingScore when a TText is built; its later moves only float the number. Shadows are
 * driven by their owners through Follow.
 */
#include "actors/scenery.h"

#include <cmath>
#include <string>

#include "actors/actor_common.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr int kSceneryZ = 52;
// One below the hero's shots at 51, while the trees at 52 are one above them: a shot passes over
// the redoubt but behind a tree.
constexpr int kRedutZ = 50;
constexpr int kElkaZ = 1000;
constexpr int kTextZ = 1001;
constexpr int kStoppedShotDustZ = 100;
constexpr int kShadowAlpha = 85;

const char* TreeImage(int kind) {
  static const char* const kNames[] = {"tree_1", "tree_1", "tree_2", "tree_3", "tree_4", "pen_1", "pen_2"};
  // Entry 0 only pads the table so that kinds index it directly; a kind outside 1..6 gets the
  // first tree.
  return kNames[kind >= 1 && kind <= 6 ? kind : 1];
}

const char* DustImage(int kind) {
  if (kind == kDustHit) return "dust_2";
  if (kind == kDustExplosion) return "dust_3";
  return "dust_1";
}

void DrawScore(const TText& t) {
  const PlayContext& ctx = t.Play();
  // Without a canvas nothing is drawn, but the points still count, since the constructor adds them
  // separately.
  if (ctx.canvas)
    // The dark ring keeps the number readable over any ground.
    ctx.canvas->TextOutOutlined(ctx.Font(kFontSmall), std::to_string(t.Value), t.X, t.Y, kPlayTextColour,
                                0xE0101408, 1);
}

}  // namespace

bool StopShotAt(TGProc& gproc, TSpriteEngine& engine, float hx, float hy, float reach) {
  // The first shot in list order within reach; nothing changes before it is found.
  const auto reached = [&](TSprite& s) {
    // The limit itself is outside: a bullet of radius 4 against a reach of 8 is stopped at 11.9
    // but not at 12.
    return !s.IsDead && !(DistanceTo(s, hx, hy) >= static_cast<float>(s.CollideRadius) + reach);
  };
  // The bullet search is an argument of the rocket search, so it finishes first and hands over its
  // result, null when no bullet is in reach.
  TSprite* shot = FirstTagged(engine, tags::kRoket, reached, FirstTagged(engine, tags::kBullet, reached));
  if (shot == nullptr) return false;
  engine.Spawn<TDust>(gproc, kDustHit, shot->X, shot->Y, kStoppedShotDustZ);
  shot->Dead();
  return true;
}

// --- TRedut ---------------------------------------------------------------

TRedut::TRedut(TSpriteEngine* engine, TGProc& gproc) : TSprite(engine), PlayActor(gproc) {
  SetImageName(Play().Level().RedutImage);
  CentreOnPicture(*this);
  // A picture half as wide as the screen is scaled by 2; the test avoids dividing by zero when
  // there is no width.
  if (VisibleWidth() > 0) ScaleX = std::fabs(static_cast<float>(kScreenWidth) / VisibleWidth());
  ScaleY = 1.0f;
  SetZ(kRedutZ);
  SetName("redut");
  SetX(kScreenWidth / 2.0f);
  SetY(static_cast<float>(kScreenHeight - kRedutLineFromBottom));
  // Must follow SetY, because it publishes the final position.
  Field().RedutLineY = Y;
}

void TRedut::Dead() {
  if (Field().FullClearing) TSprite::Dead();
}

void TRedut::Move(float) {}

// --- TElka ----------------------------------------------------------------

TElka::TElka(TSpriteEngine* engine) : TSprite(engine) {
  SetImageName("elka_0");
  SetZ(kElkaZ);
  CentreOnPicture(*this);
  SetX(VisibleWidth() / 2.0f);
  SetY(273);
  SetName("elka");
}

void TElka::Move(float) { SetZ(kElkaZ); }

// --- TM_Object ------------------------------------------------------------

TM_Object::TM_Object(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y)
    : TSprite(engine), PlayActor(gproc), Kind(kind) {
  SetX(x);
  SetY(y);
  SetImageName(kind == 0 ? "elka_1" : "fonar");
  SetName("mobject");
  SetZ(kSceneryZ);
  CentreOnPicture(*this);
  CollideRadius = 8;
}

void TM_Object::Move(float) {
  if (!Play().Playing()) return;
  // The foot of the trunk or the lamp post.
  const float hx = Kind == 0 ? X + 43 : X + 30;
  // A fir at (100, 200) stops shots around (143, 317), a lamp there around (130, 301).
  const float hy = Kind == 0 ? Y + 117 : Y + 101;
  StopShotAt(GProc(), *Engine, hx, hy, 8);
}

// --- TTree ----------------------------------------------------------------

TTree::TTree(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y)
    : TSprite(engine), PlayActor(gproc), Kind(kind) {
  SetX(x);
  SetY(y);
  SetImageName(TreeImage(kind));
  SetZ(kSceneryZ);
  SetName("tree");
  CentreOnPicture(*this);
  // Serves both as the reach for stopping shots and in the mushrooms' draw-order test, so changing
  // it affects both.
  CollideRadius = kind < 5 ? 15 : 20;
}

void TTree::Move(float) {
  if (!Play().Playing()) return;
  // Kinds 1 and 3 keep 15; stumps are hit slightly above their centre.
  float dy = 15;
  if (Kind == 2 || Kind == 4) dy = 10;
  if (Kind == 5 || Kind == 6) dy = -5;
  StopShotAt(GProc(), *Engine, X, Y + dy, static_cast<float>(CollideRadius));
}

// --- TDust ----------------------------------------------------------------

TDust::TDust(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y, int z)
    : TAnimatedSprite(engine), PlayActor(gproc) {
  SetName("dust");
  const char* image = DustImage(kind);
  SetImageName(image);
  AnimPos = 0;
  SetX(x);
  SetY(y);
  SetZ(z);
  SetAnim(image, 0, PatternCount(), 0.1f, false, false, true, 0);
  CentreOnPicture(*this);
  ScaleX = ScaleY = kind == kDustHit ? 0.54f : 0.78f;
}

void TDust::Dead() { TAnimatedSprite::Dead(); }

void TDust::Move(float delta) {
  TAnimatedSprite::Move(delta);
  if (!Play().Playing()) {
    DoAnimate = false;
    return;
  }
  DoAnimate = true;
  // Tested after the base Move, so the puff goes in the same tick its animation ends.
  if (AnimEnded) Dead();
}

// --- TText ----------------------------------------------------------------

TText::TText(TSpriteEngine* engine, TGProc& gproc, float x, float y, int points)
    : TSprite(engine), PlayActor(gproc) {
  SetImageName("text");
  SetName("text");
  SetX(x - 25);
  SetY(y);
  // Multiplied before it is stored, so the number shown equals the points paid: 20 becomes 100 in
  // both. The slot ending later changes nothing.
  if (Field().SlotActive(kSlotTimes5)) points *= 5;
  Value = points;
  Play().session->PendingScore += points;
  CentreOnPicture(*this);
  ScaleX = ScaleY = 0.2f;
  SetZ(kTextZ);
  DrawScore(*this);
}

void TText::Move(float delta) {
  if (!Play().Playing()) return;
  SetY(Y - 1 * delta);
  DrawScore(*this);
  if (Y < 0) Dead();
}

// --- TTen -----------------------------------------------------------------

TTen::TTen(TSpriteEngine* engine, float x, float y, const std::string& picture, float scaleX, float scaleY,
           bool mirrorX)
    : TAnimatedSprite(engine) {
  SetImageName(picture);
  SetName("ten");
  SetX(x);
  SetY(y);
  CentreOnPicture(*this);
  ScaleX = scaleX;
  ScaleY = scaleY;
  SetColor(0, 0, 0, kShadowAlpha);
  MirrorX = mirrorX;
}

void TTen::Follow(int z, int frame, const std::string& picture, float x, float y, float delta) {
  TAnimatedSprite::Move(delta);
  SetZ(z);
  // The frame is set after the base Move, so the owner's frame overrides any step the shadow's own
  // animation took.
  AnimPos = static_cast<float>(frame);
  SetX(x);
  SetY(y);
  SetImageName(picture);
  CentreOnPicture(*this);
  SetPatternIndex(frame);
  ImageNumber = frame;
}

}  // namespace zx
