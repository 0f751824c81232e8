// Which parts of the window a frame has to draw again. A render target that
// keeps its pixels from one frame to the next (the headless software one)
// already holds the last frame: where this frame queues the very same
// commands in the same order, its pixels come out the same, and only the
// places that some changed command touches (now or in the last frame) need
// the queue replayed, clipped to them. A menu over a still backdrop with a
// few embers moving then costs the embers' neighbourhoods, not the window.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"

namespace zx {

// Window pixels [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  bool Meets(const PixelBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Holds(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
  bool operator==(const PixelBox& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};

// Whether two queued commands are the same drawing: every field that can
// change a pixel is equal (pictures and fonts compared by address).
bool SameDrawing(const DrawCmd& a, const DrawCmd& b);
// Equal for the same drawing (SameDrawing), nearly always different otherwise.
size_t DrawingHash(const DrawCmd& c);

// The window pixels a picture or fill command can touch, widened by a
// margin for the renderer's rounding and cut to the window; the whole
// window for coordinates that are not finite. Text: its picture's size is
// given, the ring's width included (w x h drawn at floor(x, y) - outline).
PixelBox ReachOf(const DrawCmd& c);
PixelBox TextReach(const DrawCmd& c, int w, int h);

class RedrawPlanner {
 public:
  // Called by the device once a frame, before drawing `now`. `last` and
  // `lastReach` are the previous frame's commands and their reaches (that
  // frame fully on the target), `reach` those of `now`. Fills `areas` with
  // disjoint boxes covering every pixel that may differ, and returns true;
  // false when drawing everything is cheaper or the areas would not be few.
  bool Plan(const std::vector<DrawCmd>& last, const std::vector<PixelBox>& lastReach,
            const std::vector<DrawCmd>& now, const std::vector<PixelBox>& reach,
            std::vector<PixelBox>& areas);

  // The grid the areas are cut on, in pixels.
  static constexpr int kTile = 8;

 private:
  static constexpr int kCols = (kScreenWidth + kTile - 1) / kTile;
  static constexpr int kRows = (kScreenHeight + kTile - 1) / kTile;
  // Past this many changed tiles (about a third of the window) or areas,
  // the clipped replays cost more than one whole frame.
  static constexpr int kMaxTiles = kCols * kRows / 2;
  static constexpr size_t kMaxAreas = 1024;

  // Commands in between matched up to this many a frame; more are all
  // taken as changed (a busy play frame, drawn whole anyway).
  static constexpr size_t kMaxMatched = 1024;
  static constexpr size_t kNone = ~size_t{0};

  bool Mark(const PixelBox& b);

  std::vector<unsigned char> tiles_, keptOld_, keptNew_;
  std::unordered_map<size_t, size_t> byHash_;
  int marked_ = 0;
};

}  // namespace zx
