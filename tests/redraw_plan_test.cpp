// The areas a frame draws again must hold every pixel where the commands
// touching it differ from the last frame's, and stay small when little moved.
#include "platform/redraw_plan.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zx {
namespace {

struct Frame {
  std::vector<DrawCmd> cmds;
  std::vector<PixelBox> reach;
};

Frame Of(const std::vector<DrawCmd>& cmds) {
  Frame f{cmds, {}};
  for (const DrawCmd& c : cmds) f.reach.push_back(c.op == DrawCmd::kText ? TextReach(c, 40, 12) : ReachOf(c));
  return f;
}

class Pictures {
 public:
  Pictures() {
    for (int i = 0; i < 4; ++i) {
      pics_[i].name = "p" + std::to_string(i);
      pics_[i].patternWidth = i < 3 ? 8 + 30 * i : 200;
      pics_[i].patternHeight = i < 3 ? 6 + 20 * i : 150;
    }
  }
  DrawCmd Picture(int pic, float x, float y, Argb tint = 0xFFFFFFFF) {
    RecordingCanvas c;
    c.DrawImageAlpha(&pics_[pic], 0, x, y, ArgbA(tint), ArgbA(tint), ArgbA(tint), ArgbA(tint), kFxBlend);
    return c.Commands().front();
  }
  DrawCmd Text(const std::string& text, float x, float y) {
    RecordingCanvas c;
    c.TextOut(&font_, text, x, y, 0xFFFFFFFF);
    return c.Commands().front();
  }

 private:
  TImage pics_[4];  // the last one large
  TFont font_;
};

bool Covered(const std::vector<PixelBox>& areas, int x, int y) {
  for (const PixelBox& a : areas)
    if (x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1) return true;
  return false;
}

size_t CoveredPixels(const std::vector<PixelBox>& areas) {
  size_t n = 0;
  for (const PixelBox& a : areas) n += static_cast<size_t>(a.x1 - a.x0) * static_cast<size_t>(a.y1 - a.y0);
  return n;
}

// The commands whose reach holds the pixel, in drawing order.
std::vector<const DrawCmd*> Touching(const Frame& f, int x, int y) {
  std::vector<const DrawCmd*> out;
  for (size_t i = 0; i < f.cmds.size(); ++i)
    if (f.reach[i].Meets(PixelBox{x, y, x + 1, y + 1})) out.push_back(&f.cmds[i]);
  return out;
}

bool SameSequence(const std::vector<const DrawCmd*>& a, const std::vector<const DrawCmd*>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameDrawing(*a[i], *b[i])) return false;
  return true;
}

void ExpectSound(const Frame& last, const Frame& now, const std::vector<PixelBox>& areas, int step) {
  for (size_t i = 0; i < areas.size(); ++i) {
    EXPECT_FALSE(areas[i].Empty());
    EXPECT_TRUE((PixelBox{0, 0, kScreenWidth, kScreenHeight}.Holds(areas[i])));
    for (size_t j = i + 1; j < areas.size(); ++j) EXPECT_FALSE(areas[i].Meets(areas[j])) << "areas overlap";
  }
  int missed = 0;
  for (int y = 0; y < kScreenHeight; y += step)
    for (int x = 0; x < kScreenWidth; x += step)
      if (!SameSequence(Touching(last, x, y), Touching(now, x, y)) && !Covered(areas, x, y)) ++missed;
  EXPECT_EQ(missed, 0) << "pixels whose commands changed left out of the areas";
}

TEST(RedrawPlan, CoversWhatChangedAndLittleElse) {
  Pictures p;
  const DrawCmd back = p.Picture(2, 0, 0), panel = p.Picture(2, 300, 200), title = p.Text("Hello", 320, 210);
  const DrawCmd ember = p.Picture(0, 100, 500), spark = p.Picture(0, 600, 100);
  struct Case {
    const char* what;
    std::vector<DrawCmd> last, now;
    bool changes;
  } cases[] = {
      {"the same frame", {back, ember, panel, title}, {back, ember, panel, title}, false},
      {"an ember moved under the menu",
       {back, ember, panel, title, spark},
       {back, p.Picture(0, 103, 497), panel, title, spark},
       true},
      {"embers under and sparks over a still menu",
       {back, ember, p.Picture(0, 200, 520), panel, title, spark},
       {back, p.Picture(0, 101, 499), panel, title, p.Picture(0, 602, 98), p.Picture(0, 640, 90)},
       true},
      {"the text changed", {back, panel, title}, {back, panel, p.Text("Hello, you", 320, 210)}, true},
      {"a tint changed", {back, panel, title}, {back, p.Picture(2, 300, 200, 0x80FFFFFF), title}, true},
      {"two overlapping pictures swapped",
       {back, p.Picture(1, 50, 50), p.Picture(1, 60, 55)},
       {back, p.Picture(1, 60, 55), p.Picture(1, 50, 50)},
       true},
      {"one drawing appears", {back, panel}, {back, panel, spark}, true},
      {"one drawing goes", {back, ember, panel}, {back, panel}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Frame last = Of(c.last), now = Of(c.now);
    RedrawPlanner planner;
    std::vector<PixelBox> areas;
    ASSERT_TRUE(planner.Plan(last.cmds, last.reach, now.cmds, now.reach, areas));
    EXPECT_EQ(!areas.empty(), c.changes);
    ExpectSound(last, now, areas, 1);
    // Small drawings moved: a few tiles, never the window or the menu.
    EXPECT_LT(CoveredPixels(areas), size_t{kScreenWidth * kScreenHeight / 50});
  }
}

TEST(RedrawPlan, GivesUpWhenMostOfTheWindowChangesOrTheListsDoNotMatch) {
  Pictures p;
  std::vector<DrawCmd> last, now;
  for (int i = 0; i < 40; ++i) {
    last.push_back(p.Picture(3, static_cast<float>(i * 20 % 700), static_cast<float>(i * 37 % 500)));
    now.push_back(p.Picture(3, static_cast<float>(i * 20 % 700) + 3, static_cast<float>(i * 37 % 500)));
  }
  const Frame a = Of(last), b = Of(now);
  RedrawPlanner planner;
  std::vector<PixelBox> areas;
  EXPECT_FALSE(planner.Plan(a.cmds, a.reach, b.cmds, b.reach, areas)) << "most of the window moved";
  std::vector<PixelBox> shortReach(b.reach.begin(), b.reach.end() - 1);
  EXPECT_FALSE(planner.Plan(a.cmds, a.reach, b.cmds, shortReach, areas));
  // Not finite: the whole window.
  DrawCmd lost = p.Picture(0, 10, 10);
  lost.pts[2].x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ReachOf(lost), (PixelBox{0, 0, kScreenWidth, kScreenHeight}));
}

TEST(RedrawPlan, SeededRandomFramesNeverLeaveAChangedPixelOut) {
  Pictures p;
  std::mt19937 rng(20261221);
  auto coord = [&](int range) { return static_cast<float>(static_cast<int>(rng() % (range + 80)) - 40); };
  std::vector<DrawCmd> cmds;
  for (int i = 0; i < 60; ++i) cmds.push_back(p.Picture(static_cast<int>(rng() % 3), coord(800), coord(600)));
  Frame last = Of(cmds);
  RedrawPlanner planner;
  int planned = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // A few changes a frame, of every kind: moves, new and gone drawings,
    // swaps, a changed tint, and duplicates of one drawing.
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
      const size_t at = rng() % cmds.size();
      switch (rng() % 6) {
        case 0:
          cmds[at] = p.Picture(0, cmds[at].x + static_cast<float>(rng() % 5) - 2, cmds[at].y + 1.5f);
          break;
        case 1:
          cmds.insert(cmds.begin() + static_cast<long>(at), p.Picture(0, coord(800), coord(600)));
          break;
        case 2:
          if (cmds.size() > 10) cmds.erase(cmds.begin() + static_cast<long>(at));
          break;
        case 3:
          if (at + 1 < cmds.size()) std::swap(cmds[at], cmds[at + 1]);
          break;
        case 4:
          cmds[at].colors[0] ^= 0x01000000;
          break;
        case 5:
          cmds.insert(cmds.begin() + static_cast<long>(at), cmds[rng() % cmds.size()]);
          break;
      }
    }
    const Frame now = Of(cmds);
    std::vector<PixelBox> areas;
    if (planner.Plan(last.cmds, last.reach, now.cmds, now.reach, areas)) {
      ++planned;
      ExpectSound(last, now, areas, 3);
    }
    last = now;
  }
  EXPECT_GT(planned, 30) << "a few small changes a frame are drawn in parts";
}

}  // namespace
}  // namespace zx
