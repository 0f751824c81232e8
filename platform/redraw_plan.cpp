#include "platform/redraw_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zx {

namespace {

// Rounding at the edges of a scaled or filtered draw reaches a pixel past
// the exact corners.
constexpr int kMargin = 1;

constexpr PixelBox kWindow{0, 0, kScreenWidth, kScreenHeight};

PixelBox Cut(PixelBox b) {
  b.x0 = std::max(b.x0, 0);
  b.y0 = std::max(b.y0, 0);
  b.x1 = std::min(b.x1, kScreenWidth);
  b.y1 = std::min(b.y1, kScreenHeight);
  if (b.Empty()) return PixelBox{};
  return b;
}

// Far outside the window is as good as the window's edge; this keeps the
// conversion to int defined.
int Clamped(float v) { return static_cast<int>(std::clamp(v, -4096.0f, 4096.0f)); }

template <class T>
size_t Mix(size_t h, const T& v) {
  size_t bits = 0;
  std::memcpy(&bits, &v, std::min(sizeof v, sizeof bits));
  return (h ^ bits) * 0x100000001B3ull;
}

}  // namespace

size_t DrawingHash(const DrawCmd& c) {
  size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, c.op);
  h = Mix(h, c.image);
  h = Mix(h, c.pattern);
  h = Mix(h, c.fx);
  for (int i = 0; i < 4; ++i) {
    h = Mix(h, c.pts[i].x);
    h = Mix(h, c.pts[i].y);
    h = Mix(h, c.colors[i]);
  }
  h = Mix(h, c.x);
  h = Mix(h, c.y);
  if (c.op == DrawCmd::kText) h = Mix(h, std::hash<std::string>()(c.text));
  return h;
}

bool SameDrawing(const DrawCmd& a, const DrawCmd& b) {
  if (a.op != b.op || a.image != b.image || a.pattern != b.pattern || a.mirrorX != b.mirrorX ||
      a.mirrorY != b.mirrorY || a.fx != b.fx || a.x != b.x || a.y != b.y || a.scaleX != b.scaleX ||
      a.scaleY != b.scaleY || a.angle != b.angle || a.font != b.font || a.outline != b.outline ||
      a.outlineColor != b.outlineColor)
    return false;
  for (int i = 0; i < 4; ++i)
    if (a.pts[i].x != b.pts[i].x || a.pts[i].y != b.pts[i].y || a.colors[i] != b.colors[i]) return false;
  return a.text == b.text;
}

PixelBox ReachOf(const DrawCmd& c) {
  float x0 = c.pts[0].x, x1 = x0, y0 = c.pts[0].y, y1 = y0;
  for (const PointF& p : c.pts) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return kWindow;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Cut(PixelBox{Clamped(std::floor(x0)) - kMargin, Clamped(std::floor(y0)) - kMargin,
                      Clamped(std::ceil(x1)) + kMargin, Clamped(std::ceil(y1)) + kMargin});
}

PixelBox TextReach(const DrawCmd& c, int w, int h) {
  if (!std::isfinite(c.x) || !std::isfinite(c.y)) return kWindow;
  const int x = Clamped(std::floor(c.x)) - c.outline, y = Clamped(std::floor(c.y)) - c.outline;
  return Cut(PixelBox{x - kMargin, y - kMargin, x + w + kMargin, y + h + kMargin});
}

bool RedrawPlanner::Mark(const PixelBox& b) {
  if (b.Empty()) return true;
  for (int ty = b.y0 / kTile; ty <= (b.y1 - 1) / kTile; ++ty)
    for (int tx = b.x0 / kTile; tx <= (b.x1 - 1) / kTile; ++tx) {
      unsigned char& t = tiles_[static_cast<size_t>(ty * kCols + tx)];
      if (t) continue;
      t = 1;
      if (++marked_ > kMaxTiles) return false;
    }
  return true;
}

bool RedrawPlanner::Plan(const std::vector<DrawCmd>& last, const std::vector<PixelBox>& lastReach,
                         const std::vector<DrawCmd>& now, const std::vector<PixelBox>& reach,
                         std::vector<PixelBox>& areas) {
  areas.clear();
  if (last.size() != lastReach.size() || now.size() != reach.size()) return false;
  const size_t n = now.size(), m = last.size();
  // The same commands at the start and at the end of both frames: every
  // pixel that no command in between touches comes out as it was.
  size_t head = 0;
  while (head < n && head < m && SameDrawing(now[head], last[head])) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && SameDrawing(now[n - 1 - tail], last[m - 1 - tail])) ++tail;
  // In between, the commands found again in the same order (a menu drawn
  // between embers under it and the pointer's sparks over it) are left
  // out too: a pixel that only such commands touch, in both frames, meets
  // the same commands in the same order. Matched by a hash that occurs
  // once among the last frame's commands, keeping the order.
  const size_t oldCount = m - tail - head, newCount = n - tail - head;
  keptOld_.assign(oldCount, 0);
  keptNew_.assign(newCount, 0);
  if (oldCount > 0 && newCount > 0 && oldCount <= kMaxMatched && newCount <= kMaxMatched) {
    byHash_.clear();
    for (size_t j = 0; j < oldCount; ++j) {
      auto [it, fresh] = byHash_.try_emplace(DrawingHash(last[head + j]), j);
      if (!fresh) it->second = kNone;
    }
    size_t after = 0;  // matches go forward in the last frame: one past the latest
    for (size_t i = 0; i < newCount; ++i) {
      auto it = byHash_.find(DrawingHash(now[head + i]));
      if (it == byHash_.end() || it->second == kNone || it->second < after) continue;
      if (!SameDrawing(now[head + i], last[head + it->second])) continue;
      keptNew_[i] = 1;
      keptOld_[it->second] = 1;
      after = it->second + 1;
    }
  }
  tiles_.assign(static_cast<size_t>(kCols * kRows), 0);
  marked_ = 0;
  for (size_t j = 0; j < oldCount; ++j)
    if (!keptOld_[j] && !Mark(lastReach[head + j])) return false;
  for (size_t i = 0; i < newCount; ++i)
    if (!keptNew_[i] && !Mark(reach[head + i])) return false;
  if (marked_ == 0) return true;  // nothing changed: nothing to draw

  // Runs of changed tiles along each row (a one-tile gap is drawn too: one
  // area fewer costs less than the gap's pixels), then runs of the same
  // width stacked in consecutive rows become one area.
  struct Run {
    int c0, c1, r0, r1;  // tile columns [c0, c1), rows [r0, r1)
  };
  std::vector<Run> runs;
  size_t open = 0;  // runs before this one ended above the last row
  for (int r = 0; r < kRows; ++r) {
    const size_t rowStart = runs.size();
    for (int c = 0; c < kCols;) {
      if (!tiles_[static_cast<size_t>(r * kCols + c)]) {
        ++c;
        continue;
      }
      int end = c + 1;
      while (end < kCols && (tiles_[static_cast<size_t>(r * kCols + end)] ||
                             (end + 1 < kCols && tiles_[static_cast<size_t>(r * kCols + end + 1)])))
        ++end;
      bool stacked = false;
      for (size_t i = open; i < rowStart; ++i)
        if (runs[i].r1 == r && runs[i].c0 == c && runs[i].c1 == end) {
          runs[i].r1 = r + 1;
          stacked = true;
          break;
        }
      if (!stacked) runs.push_back(Run{c, end, r, r + 1});
      c = end;
    }
    while (open < runs.size() && runs[open].r1 < r) ++open;
  }
  if (runs.size() > kMaxAreas) return false;
  for (const Run& u : runs)
    areas.push_back(Cut(PixelBox{u.c0 * kTile, u.r0 * kTile, u.c1 * kTile, u.r1 * kTile}));
  return true;
}

}  // namespace zx
