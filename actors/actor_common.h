// Small helpers every actor shares: centring on the picture, distances, and
// the one way of finding other sprites (a scan of the engine list by index
// over the count taken at the start, comparing kind tags).
#pragma once

#include <cmath>

#include "gameplay/battlefield.h"
#include "platform/sprite.h"

namespace zx {

// (X, Y) becomes the picture's centre; redone whenever the picture changes.
inline void CentreOnPicture(TSprite& s) {
  s.OffsetX = -static_cast<float>(s.VisibleWidth()) / 2;
  s.OffsetY = -static_cast<float>(s.VisibleHeight()) / 2;
}

inline float DistanceTo(const TSprite& s, float x, float y) {
  const float dx = s.X - x, dy = s.Y - y;
  return std::sqrt(dx * dx + dy * dy);
}
inline float DistanceBetween(const TSprite& a, const TSprite& b) { return DistanceTo(a, b.X, b.Y); }

// Visits the sprites listed when the scan starts, in list order, dead ones
// included (they stay listed until RemoveDead). `visit(sprite)` returns true
// to stop. Sprites created during the scan may shift later ones; that is the
// game's rule, not a fault.
template <class F>
void ScanSprites(TSpriteEngine& engine, F&& visit) {
  const int n = engine.SpriteCount();
  for (int i = 0; i < n; ++i) {
    TSprite* s = engine.SpriteAt(i);
    if (s != nullptr && visit(*s)) return;
  }
}

// The same, only over sprites of one kind, cast to the class that sets the tag.
template <class T, class F>
void ScanTagged(TSpriteEngine& engine, Tag tag, F&& visit) {
  ScanSprites(engine, [&](TSprite& s) { return s.Is(tag) && visit(static_cast<T&>(s)); });
}

}  // namespace zx
