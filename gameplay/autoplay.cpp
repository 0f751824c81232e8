// The built-in player. It reads the battlefield the way a player reads the
// screen (where the soldiers are and which way they walk, where the
// mushrooms stand, where a rocket is heading) and answers only through the
// input state: mouse motion, the left button, Enter and clicks.
#include "gameplay/autoplay.h"

#include <algorithm>
#include <cmath>

#include "actors/enemies.h"
#include "actors/hero.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"
#include "platform/gui_control.h"
#include "platform/key_codes.h"

namespace zx {

namespace {

constexpr float kBulletSpeed = 2.0f;
constexpr float kShotOffsetX = 7;  // bullets leave at the hero's X + 7, 5 above him
constexpr float kShotOffsetY = -5;
constexpr float kMushroomReach = 14;  // a bullet stops this close to a mushroom's centre
constexpr float kFootSpeed = 0.8f;    // the foot soldiers' walk
constexpr float kHeroMinX = 15, kHeroMaxX = 780;
constexpr float kRocketLockY = 395;     // below 400 a rocket keeps its aim
constexpr float kRocketClearance = 85;  // a rocket kills within 50 pixels
constexpr float kEscapeStep = 5;

// Urgency of a target: how far down the field it is, plus these.
constexpr float kLoadedRocketBonus = 150;  // a rocket soldier that has not fired yet
constexpr float kBlockedPenalty = 300;     // a mushroom or tree is in the shot's way
constexpr float kReachCost = 0.25f;        // per pixel the hero must walk first

bool IsFootSoldier(const TSprite& s) { return s.Is(tags::kNemec) || s.Is(tags::kNemec5); }

// Where a walking soldier will be after `ticks`: the rest of its current
// walk, then foot soldiers go on sideways the way they face; the others
// stop where their walk ends.
PointF Predict(const TSentSprite& s, float ticks) {
  float vx = 0, vy = 0, steps = 0;
  if (!s.Arrived && s.StepsToGo > 0) {
    steps = s.StepsToGo;
    if (s.VerticalWalk()) {
      vy = s.StepY;
    } else {
      vx = s.StepX;
      vy = s.Slope * s.StepX;
    }
  }
  const float first = std::min(ticks, steps);
  PointF p{s.X + vx * first, s.Y + vy * first};
  const float rest = ticks - first;
  if (rest > 0 && IsFootSoldier(s)) {
    const bool right =
        s.Is(tags::kNemec) ? static_cast<const TNemec&>(s).GoRight : static_cast<const TNemec_5&>(s).GoRight;
    p.x = std::clamp(p.x + (right ? kFootSpeed : -kFootSpeed) * rest, CellGrid::CentreXOf(1),
                     CellGrid::CentreXOf(kGridCols));
  }
  return p;
}

// The x where a bullet fired now from height `shotY` meets the soldier.
float InterceptX(const TSentSprite& s, float shotY) {
  float ticks = std::max(0.0f, (shotY - s.Y) / kBulletSpeed);
  for (int i = 0; i < 4; ++i) ticks = std::max(0.0f, (shotY - Predict(s, ticks).y) / kBulletSpeed);
  return Predict(s, ticks).x;
}

// Where a scenery sprite stops shots, and how close they must come.
bool SceneryHitPoint(const TSprite& s, float& x, float& y, float& reach) {
  if (s.Is(tags::kTree)) {
    x = s.X;
    y = s.Y;
    reach = static_cast<float>(s.CollideRadius) + 4;
    return true;
  }
  if (s.Is(tags::kMObject)) {
    const bool fir = static_cast<const TM_Object&>(s).Kind == 0;
    x = s.X + (fir ? 43.0f : 30.0f);
    y = s.Y + (fir ? 117.0f : 101.0f);
    reach = static_cast<float>(s.CollideRadius) + 4;
    return true;
  }
  return false;
}

// Something stands on the line x between the hero's shot and `targetY`.
bool LineBlocked(const TSpriteEngine& engine, float x, float targetY, float shotY) {
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    const TSprite* s = engine.SpriteAt(i);
    if (s->IsDead) continue;
    float hx = s->X, hy = s->Y, reach = kMushroomReach;
    if (!s->Is(tags::kGrib) && !SceneryHitPoint(*s, hx, hy, reach)) continue;
    if (hy > targetY && hy < shotY && std::fabs(hx - x) < reach) return true;
  }
  return false;
}

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = ax + t * dx - px, ey = ay + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

// True when a hero at x is clear of every rocket that has stopped homing.
bool ClearOfRockets(const TSpriteEngine& engine, float x, float heroY) {
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    const TSprite* s = engine.SpriteAt(i);
    if (s->IsDead || !s->Is(tags::kRaketa) || s->Y < kRocketLockY) continue;
    const auto& r = static_cast<const TRaketa_N4&>(*s);
    if (DistanceToSegment(x, heroY, r.X, r.Y, r.TargetX, r.TargetY) < kRocketClearance) return false;
  }
  return true;
}

// Every x from `from` to `to` is clear: the hero can walk there safely.
bool WayClear(const TSpriteEngine& engine, float from, float to, float heroY) {
  const float dir = to >= from ? kEscapeStep : -kEscapeStep;
  for (float x = from; dir > 0 ? x < to : x > to; x += dir)
    if (!ClearOfRockets(engine, x, heroY)) return false;
  return ClearOfRockets(engine, to, heroY);
}

// The nearest x to the hero that is clear of the rockets; the hero's own x
// when nowhere is.
float NearestClearX(const TSpriteEngine& engine, float heroX, float heroY) {
  for (float d = kEscapeStep; d < kHeroMaxX; d += kEscapeStep) {
    for (float x : {heroX - d, heroX + d}) {
      if (x >= kHeroMinX && x <= kHeroMaxX && ClearOfRockets(engine, x, heroY)) return x;
    }
  }
  return heroX;
}

}  // namespace

void AutoPlayer::Drive(InputState& input) {
  const uint8_t state = gproc_.Ctx.State();
  if (state != lastState_) {
    lastState_ = state;
    answered_ = false;
  }
  const TKobrik* hero = gproc_.Field.HeroShooter.Get();
  if (state != gsPlaying || hero == nullptr || !hero->Alive) {
    SetButton(input, false);
    if (state != gsPlaying) TakeTheWayOn(input, state);
    return;
  }
  const int want = static_cast<int>(std::lround(std::clamp(ChooseTargetX(), kHeroMinX, kHeroMaxX)));
  const int dx = std::clamp(want - gproc_.Field.AimX, -MaxStepPerTick, MaxStepPerTick);
  if (dx != 0) input.MouseMove(dx, 0);

  bool fire = false;
  if (const TSprite* target = ChooseTarget()) {
    const float shotY = hero->Y + kShotOffsetY;
    const float meet = InterceptX(static_cast<const TSentSprite&>(*target), shotY);
    fire = std::fabs(meet - (hero->X + kShotOffsetX)) <= FireTolerance;
  } else {
    // Nothing to shoot at: the shots grow mushrooms for the harvest.
    fire = true;
  }
  SetButton(input, fire && gproc_.Field.StageStarted);
}

const TSprite* AutoPlayer::ChooseTarget() const {
  const TKobrik* hero = gproc_.Field.HeroShooter.Get();
  if (hero == nullptr) return nullptr;
  const TSpriteEngine& engine = *gproc_.Ctx.engine;
  const float shotX = hero->X + kShotOffsetX, shotY = hero->Y + kShotOffsetY;
  const TSprite* best = nullptr;
  float bestScore = 0;
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    const TSprite* s = engine.SpriteAt(i);
    // Above the top edge a shot is gone before it gets there.
    if (s->IsDead || !IsSoldierTag(s->NameTag()) || s->Y < 0) continue;
    const auto& soldier = static_cast<const TSentSprite&>(*s);
    const float meet = InterceptX(soldier, shotY);
    if (meet < kHeroMinX + kShotOffsetX || meet > kHeroMaxX + kShotOffsetX) continue;
    float score = s->Y - kReachCost * std::fabs(meet - shotX);
    if (s->Is(tags::kNemec4) && !static_cast<const TNemec_4&>(*s).HasFired) score += kLoadedRocketBonus;
    if (LineBlocked(engine, meet, s->Y, shotY)) score -= kBlockedPenalty;
    if (best == nullptr || score > bestScore) {
      best = s;
      bestScore = score;
    }
  }
  return best;
}

float AutoPlayer::ChooseTargetX() const {
  const TKobrik* hero = gproc_.Field.HeroShooter.Get();
  if (hero == nullptr) return static_cast<float>(gproc_.Field.AimX);
  float want = hero->X;
  if (const TSprite* target = ChooseTarget())
    want = InterceptX(static_cast<const TSentSprite&>(*target), hero->Y + kShotOffsetY) - kShotOffsetX;
  want = std::clamp(want, kHeroMinX, kHeroMaxX);
  const TSpriteEngine& engine = *gproc_.Ctx.engine;
  if (WayClear(engine, hero->X, want, hero->Y)) return want;
  return NearestClearX(engine, hero->X, hero->Y);
}

void AutoPlayer::SetButton(InputState& input, bool down) {
  if (down == buttonDown_) return;
  input.MouseButton(0, down);
  buttonDown_ = down;
}

bool AutoPlayer::Showing(const char* control) const {
  const TGuiControl* c = FindControl ? FindControl(control) : nullptr;
  return c != nullptr && c->Showing();
}

void AutoPlayer::TakeTheWayOn(InputState& input, uint8_t state) {
  if (answered_) return;
  if (state == gsStageComplete && Showing("b_stagecomplete_next")) {
    input.KeyDown(vk::kEnter);
    input.KeyUp(vk::kEnter);
    answered_ = true;
  } else if (state == gsBriefingScene) {
    // The skip button, or Enter, which skips as well.
    if (Showing("b_zastavka_skip")) {
      const TGuiControl* skip = FindControl("b_zastavka_skip");
      input.PointerTo(skip->Left() + skip->Width() / 2, skip->Top() + skip->Height() / 2);
      input.MouseButton(0, true);
      input.MouseButton(0, false);
    } else {
      input.KeyDown(vk::kEnter);
      input.KeyUp(vk::kEnter);
    }
    answered_ = true;
  }
}

}  // namespace zx
