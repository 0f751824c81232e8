// How the 800x600 picture sits in a window of any size: scaled to fit with
// black bars, optionally by whole multiples only. Window points map back to
// picture points through it, so clicks land where they are drawn.
#pragma once

namespace zx {

struct WindowPlacement {
  int x = 0, y = 0, w = 800, h = 600;
  bool placed = false;  // false: centred by the system

  bool operator==(const WindowPlacement&) const = default;
};

class WindowScaling {
 public:
  void Resize(int w, int h);
  void SetInteger(bool on) { integer_ = on; }
  bool Integer() const { return integer_; }
  int WindowWidth() const { return w_; }
  int WindowHeight() const { return h_; }
  // The picture's rectangle in window points.
  void Viewport(int& x, int& y, int& w, int& h) const;
  // A window point in picture coordinates (may lie outside 0..799, 0..599 on a bar).
  void ToLogical(int wx, int wy, int& lx, int& ly) const;

 private:
  float Scale() const;
  int w_ = 800, h_ = 600;
  bool integer_ = false;
};

}  // namespace zx
