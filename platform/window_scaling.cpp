#include "platform/window_scaling.h"

#include <algorithm>
#include <cmath>

#include "platform/types.h"

namespace zx {

void WindowScaling::Resize(int w, int h) {
  w_ = std::max(1, w);
  h_ = std::max(1, h);
}

float WindowScaling::Scale() const {
  float s = std::min(static_cast<float>(w_) / kScreenWidth, static_cast<float>(h_) / kScreenHeight);
  // Whole multiples only, and never below one, as SDL's integer scaling
  // does: a window smaller than the picture then shows part of it.
  if (integer_) s = std::max(1.0f, std::floor(s));
  return s;
}

void WindowScaling::Viewport(int& x, int& y, int& w, int& h) const {
  const float s = Scale();
  w = static_cast<int>(std::floor(kScreenWidth * s));
  h = static_cast<int>(std::floor(kScreenHeight * s));
  x = (w_ - w) / 2;
  y = (h_ - h) / 2;
}

void WindowScaling::ToLogical(int wx, int wy, int& lx, int& ly) const {
  int vx, vy, vw, vh;
  Viewport(vx, vy, vw, vh);
  const float s = Scale();
  lx = static_cast<int>(std::floor((wx - vx) / s));
  ly = static_cast<int>(std::floor((wy - vy) / s));
}

}  // namespace zx
