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
TSprite* FirstListed(const TSpriteEngine&, const Range& candidates, P&& match, TSprite* best = nullptr) {
  // Places compared by key alone; a sprite not listed counts as before
  // every listed one, as its place -1 would.
  const auto before = [](const TSprite& a, const TSprite& b) {
    if (!TSpriteEngine::Listed(a)) return TSpriteEngine::Listed(b);
    return TSpriteEngine::Listed(b) && TSpriteEngine::ListedBefore(a, b);
  };
  for (TSprite* s : candidates) {
    if (!match(*s)) continue;
    if (best == nullptr || before(*s, *best)) best = s;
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

// ScanSprites(engine, visit) for a visit that does nothing but
// `self.SetZ(zFor(sprite))`, and that only for the sprites of `candidates`
// (others than `self`; repeats are harmless). `zFor` looks at the sprite
// met, never at `self`. Each SetZ moves `self`, so the walk by index may
// pass a sprite twice or miss one: zFor is called for the same sprites, as
// often and in the same order as the walk would, and `self` is re-sorted
// once, to the Z of the walk's last SetZ. The steps between leave no trace:
// each took `self` out and put it back at the front of its Z, and only the
// last of them decides where it stands.
template <class Z>
void ScanMovingSelf(TSpriteEngine& engine, TSprite& self, const std::vector<TSprite*>& candidates, Z&& zFor) {
  thread_local std::vector<TSprite*> order;
  order.clear();
  for (TSprite* c : candidates)
    if (c != &self && TSpriteEngine::Listed(*c)) order.push_back(c);
  if (order.empty()) return;
  if (!TSpriteEngine::Listed(self)) {
    // Not listed: only the walk itself knows.
    ScanSprites(engine, [&](TSprite& s) {
      if (std::find(order.begin(), order.end(), &s) != order.end()) self.SetZ(zFor(s));
      return false;
    });
    return;
  }
  // The candidates in the order of the list without `self`, which does not
  // change meanwhile. A candidate at place k there is at k in the real list
  // in front of `self` and at k + 1 behind it.
  std::sort(order.begin(), order.end(),
            [](const TSprite* a, const TSprite* b) { return TSpriteEngine::ListedBefore(*a, *b); });
  order.erase(std::unique(order.begin(), order.end()), order.end());
  // Where `self` would stand after the SetZ so far: a fresh insertion goes
  // in front of every sprite of its Z.
  bool moved = false;
  int z = 0;
  const auto selfBefore = [&](const TSprite& c) {
    return moved ? z <= c.Z() : TSpriteEngine::ListedBefore(self, c);
  };
  // Whether b comes right after a in the list without `self`.
  const auto adjacent = [&](const TSprite& a, const TSprite& b) {
    const TSprite* n = engine.ListedAfter(a);
    if (n == &self) n = engine.ListedAfter(self);
    return n == &b;
  };
  // The walk goes on at the place after the last visit's; which candidate
  // sits there follows from the order alone. The last one comes again if
  // `self` has moved from behind it to before it. The next one is missed if
  // it directly followed the last one and `self` has moved from before the
  // last one to behind the next, shifting it back onto the place just
  // visited; the one after it is then at least two places on.
  size_t j = 0;
  while (j < order.size()) {
    TSprite& c = *order[j];
    const bool wasBefore = selfBefore(c);
    z = zFor(c);
    moved = true;
    if (!wasBefore && selfBefore(c)) continue;
    ++j;
    if (j < order.size() && wasBefore && !selfBefore(*order[j]) && adjacent(c, *order[j])) ++j;
  }
  self.SetZ(z);
}

// ScanMovingSelf for a zFor that changes nothing and puts `self` just behind
// (s.Z() + 1) or just in front of (s.Z() - 1) each sprite met, over the
// sprites that `forEach(visit)` passes to visit(TSprite&) (repeats and
// `self` harmless; it may be asked twice). The walk's last SetZ is for the
// last candidate in list order unless the walk skips that one, which needs
// the candidate before it to have the same Z, to send `self` behind it and
// to be directly followed by it: only then is the whole walk followed.
template <class ForEach, class Z>
void SetZByLastMet(TSpriteEngine& engine, TSprite& self, ForEach&& forEach, Z&& zFor) {
  const auto walk = [&] {
    thread_local std::vector<TSprite*> all;
    all.clear();
    forEach([](TSprite& c) { all.push_back(&c); });
    ScanMovingSelf(engine, self, all, zFor);
  };
  if (!TSpriteEngine::Listed(self)) return walk();
  TSprite* last = nullptr;
  TSprite* before = nullptr;
  forEach([&](TSprite& c) {
    if (&c == &self || &c == last || &c == before || !TSpriteEngine::Listed(c)) return;
    if (last == nullptr || TSpriteEngine::ListedBefore(*last, c)) {
      before = last;
      last = &c;
    } else if (before == nullptr || TSpriteEngine::ListedBefore(*before, c)) {
      before = &c;
    }
  });
  if (last == nullptr) return;
  const int z = zFor(*last);
  if (z < last->Z() && before != nullptr && before->Z() == last->Z() && zFor(*before) > before->Z()) {
    const TSprite* next = engine.ListedAfter(*before);
    if (next == &self) next = engine.ListedAfter(self);
    if (next == last) return walk();
  }
  self.SetZ(z);
}

}  // namespace zx
