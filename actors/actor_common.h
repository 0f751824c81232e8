// Small helpers every actor shares: centring on the picture, distances, and
// the one way of finding other sprites (a scan of the engine list by index
// over the count taken at the start, comparing kind tags).
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// The answers of those scans without the walk. The engine knows each
// sprite's list position, its members by tag and its planted mushrooms by
// place, so a scan that touches only a few of them can visit just those in
// the order the walk would.

// The first sprite in list order among `candidates` for which `match`
// holds, or null: what a scan that stops at its first match finds, as long
// as nothing changes the list before that match. `match` must change nothing.
template <class Range, class P>
TSprite* FirstListed(const TSpriteEngine& engine, const Range& candidates, P&& match,
                     TSprite* best = nullptr) {
  int bestAt = best ? engine.IndexOf(best) : -1;
  for (TSprite* s : candidates) {
    if (!match(*s)) continue;
    const int at = engine.IndexOf(s);
    if (best == nullptr || at < bestAt) {
      best = s;
      bestAt = at;
    }
  }
  return best;
}

// FirstListed over the sprites of one tag.
template <class P>
TSprite* FirstTagged(const TSpriteEngine& engine, Tag tag, P&& match, TSprite* best = nullptr) {
  return FirstListed(engine, engine.Tagged(tag), match, best);
}

// The planted mushrooms (and any other fixed sprite) that may lie within
// reach + their radius of (x, y), into `out` (cleared first).
inline void FixedNear(const TSpriteEngine& engine, float x, float y, float reach,
                      std::vector<TSprite*>& out) {
  out.clear();
  engine.ForFixedNear(x, y, reach, [&](TSprite& s) { out.push_back(&s); });
}

// ScanSprites(engine, visit) for a visit that changes nothing but `self`'s
// place in the list (SetZ) and does nothing at all unless `acts(sprite)`
// holds, which only `candidates` can satisfy (sprites other than `self`;
// extra ones are harmless) and which no SetZ changes. Each SetZ moves
// `self`, so the walk by index may pass a sprite twice or miss one; the
// sprites that act are visited exactly as often and in the order the walk
// would.
template <class A, class F>
void ScanMovingSelf(TSpriteEngine& engine, TSprite& self, const std::vector<TSprite*>& candidates, A&& acts,
                    F&& visit) {
  thread_local std::vector<std::pair<int, TSprite*>> order;
  order.clear();
  for (TSprite* c : candidates)
    if (c != &self && acts(*c)) order.emplace_back(0, c);
  if (order.empty()) return;
  const int n = engine.SpriteCount();
  int selfAt = engine.IndexOf(&self);
  if (selfAt < 0) {
    ScanSprites(engine, visit);  // not listed: only the walk itself knows
    return;
  }
  // Places in the list without `self`; that list does not change meanwhile.
  size_t kept = 0;
  for (size_t j = 0; j < order.size(); ++j) {
    const int at = engine.IndexOf(order[j].second);
    if (at >= 0) order[kept++] = {at > selfAt ? at - 1 : at, order[j].second};
  }
  order.resize(kept);
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  order.erase(std::unique(order.begin(), order.end()), order.end());
  // The walk's index over the real list; a sprite at place k in the list
  // without `self` is at k in front of `self` and at k + 1 behind it.
  int i = 0;
  while (true) {
    TSprite* next = nullptr;
    for (const auto& [k, c] : order) {
      const int at = k < selfAt ? k : k + 1;
      if (at >= i) {
        i = at;
        next = c;
        break;
      }
    }
    if (next == nullptr || i >= n) return;
    if (visit(*next)) return;
    selfAt = engine.IndexOf(&self);
    ++i;
  }
}

}  // namespace zx
