#include "actors/mushrooms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/actor_common.h"
#include "actors/bonuses.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr int kMushroomZ = 16;
constexpr float kGrowthAnimSpeed = 0.05f;
constexpr float kBlastRadius = 100;
constexpr int kPopPoints = 2;
constexpr int kBlastSoldierPoints = 100;
constexpr int kBlastMushroomPoints = 5;
constexpr int kBlastPoints = 40;

float DistanceWithDy(const TSprite& a, const TSprite& b, float dy) {
  const float dx = a.X - b.X;
  return std::sqrt(dx * dx + dy * dy);
}

// Whether mushroom `m` is drawn in front of `s`, a nearer mushroom or a
// tree standing behind it; depends on places only, never on Z.
bool StandsInFrontOf(const TGrib& m, const TSprite& s) {
  if (s.Is(tags::kGrib)) {
    const TGrib& g = static_cast<const TGrib&>(s);
    return DistanceBetween(m, g) < static_cast<float>(m.CollideRadius + g.CollideRadius) && g.BaseY < m.BaseY;
  }
  if (!s.Is(tags::kTree)) return false;
  const TTree& t = static_cast<const TTree&>(s);
  const float radii = static_cast<float>(m.CollideRadius + t.CollideRadius);
  // Far across is far in distance; the margin covers rounding.
  if (std::fabs(t.X - m.X) > radii + 11) return false;
  if (t.Kind < 5) return DistanceWithDy(t, m, t.Y - m.Y + 15) < radii && t.Y + 18 < m.Y;
  return DistanceWithDy(t, m, t.Y - m.Y - 5) < radii + 10 && t.Y - 5 < m.Y;
}

}  // namespace

TGrib::TGrib(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y, int col, int row)
    : TAnimatedSprite(engine), PlayActor(gproc), Col(col), Row(row) {
  SetName("grib");
  Play().PlaySound("grib_effect");
  BaseX = x;
  BaseY = y;
  X = x;
  Y = y - 10;
  Kind = kind;
  Field().FieldGrid.At(row, col).MushroomsHere += 1;
  const char* image = MushroomImage(kind);
  SetImageName(image);
  AnimPos = 0;
  Growth = 1;
  Lifetime = kind < kMushroomPrize ? 700 : 600;
  SetZ(kMushroomZ);
  if (kind < kMushroomExploding) {
    SetAnim(image, 0, 1, kGrowthAnimSpeed, false, false, true, 0);
  } else {
    SetAnim(image, 0, PatternCount(), kGrowthAnimSpeed, true, false, true, 0);
  }
  CentreOnPicture(*this);
  ScaleX = ScaleY = kind == kMushroomPrize ? 0.62f : 0.78f;
  CollideRadius = 15;
  engine->Spawn<TDust>(gproc, kDustPuff, BaseX, BaseY, Z() - 1);
  // A mushroom stays where it was planted: the engine finds it by place.
  engine->AddFixed(this, CellGrid::Contains(row, col) ? CellGrid::IndexOf(row, col) : -1);
  LinkNeighbours();
}

TGrib::~TGrib() { UnlinkNeighbours(); }

void TGrib::SetName(const std::string& s) {
  UnlinkNeighbours();
  TAnimatedSprite::SetName(s);
  LinkNeighbours();
}

// The game registers only its mushrooms by place, so every planted sprite
// near one is a TGrib, whatever its name; only the name of the one stood in
// front of counts.
void TGrib::LinkNeighbours() {
  if (!TSpriteEngine::IsFixed(*this)) return;
  Engine->ForFixedNear(X, Y, static_cast<float>(CollideRadius), [&](TSprite& s) {
    if (&s == this) return;
    TGrib& g = static_cast<TGrib&>(s);
    if (StandsInFrontOf(*this, g)) {
      inFrontOf_.push_back(&g);
      g.inFrontOfIt_.push_back(this);
    }
    if (StandsInFrontOf(g, *this)) {
      g.inFrontOf_.push_back(this);
      inFrontOfIt_.push_back(&g);
    }
  });
}

namespace {

template <class T>
void DropOne(std::vector<T*>& list, const TSprite* s) {
  const auto at = std::find(list.begin(), list.end(), s);
  if (at == list.end()) return;
  *at = list.back();
  list.pop_back();
}

}  // namespace

void TGrib::UnlinkNeighbours() {
  for (TSprite* s : inFrontOf_) DropOne(static_cast<TGrib*>(s)->inFrontOfIt_, this);
  for (TGrib* g : inFrontOfIt_) DropOne(g->inFrontOf_, this);
  inFrontOf_.clear();
  inFrontOfIt_.clear();
}

void TGrib::Move(float delta) {
  TAnimatedSprite::Move(delta);
  if (!Play().Playing()) {
    DoAnimate = false;
    return;
  }
  DoAnimate = true;  // holds a finished growth animation on its last frame
  // Drawn in front of whatever stands behind it on the field. Only nearby
  // mushrooms and the trees can move it, so only they are visited.
  const auto behind = [this](auto&& visit) {
    for (TSprite* m : inFrontOf_) visit(*m);
    for (TSprite* t : Engine->Tagged(tags::kTree))
      if (StandsInFrontOf(*this, *t)) visit(*t);
  };
  SetZByLastMet(*Engine, *this, behind, [](const TSprite& s) { return s.Z() + 1; });
  if (Kind == kMushroomExploding || Kind == kMushroomPrize) {
    --Lifetime;
    if (Lifetime < 0) Kill(kDustPuff);
  }
}

void TGrib::Kill(int dustKind) {
  if (!IsDead) {
    Field().FieldGrid.At(Row, Col).MushroomsHere = 0;
    Engine->Spawn<TDust>(GProc(), dustKind, X, Y, Z() + 1);
  }
  TAnimatedSprite::Dead();
}

void TGrib::Grow() {
  if (IsDead) return;
  ++Growth;
  AnimPos = static_cast<float>(Growth);
  if (Growth < PatternCount()) {
    SetAnim(ImageName(), 0, Growth, kGrowthAnimSpeed, false, false, true, 0);
    // SetAnim rewinds a position past the new range; just past the end, the
    // next step settles on the new last frame, Growth - 1, at once.
    AnimPos = static_cast<float>(Growth);
    return;
  }
  // Fully grown: it pops.
  if (Play().Random(10) == 0) Engine->Spawn<TPriz>(GProc(), X, Y);
  if (!IsDead) Engine->Spawn<TText>(GProc(), X + 15, Y, kPopPoints);
  Kill(kDustPuff);
}

void TGrib::Explode() {
  if (IsDead) return;
  ScanSprites(*Engine, [this](TSprite& s) {
    if (IsSoldierTag(s.NameTag()) && DistanceBetween(*this, s) < kBlastRadius) {
      if (!s.IsDead) Engine->Spawn<TText>(GProc(), s.X, s.Y, kBlastSoldierPoints);
      s.Dead();
    }
    return false;
  });
  ScanTagged<TGrib>(*Engine, tags::kGrib, [this](TGrib& g) {
    if (&g != this && DistanceBetween(*this, g) < kBlastRadius) {
      if (!g.IsDead) Engine->Spawn<TText>(GProc(), g.X, g.Y, kBlastMushroomPoints);
      g.Kill(kDustPuff);
    }
    return false;
  });
  if (!IsDead) Engine->Spawn<TText>(GProc(), X, Y, kBlastPoints);
  Kill(kDustExplosion);
}

int ClearMushrooms(TSpriteEngine& engine, int limit) {
  int cleared = 0;
  const int n = engine.SpriteCount();
  for (int i = 1; i < n && cleared < limit; ++i) {
    TSprite* s = engine.SpriteAt(i);
    if (s == nullptr || !s->Is(tags::kGrib) || s->IsDead) continue;
    TGrib& grib = *static_cast<TGrib*>(s);
    grib.Kill(kDustPuff);
    grib.Play().PlaySound("grib_effect");
    ++cleared;
  }
  return cleared;
}

}  // namespace zx
