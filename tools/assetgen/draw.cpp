/*
 * Colour mixing, shaded fills, basic shapes and a repeatable random generator for drawing with
 * cairo. The shape functions only add to the current path; ShadeFill, ShadeFillBox and Outline
 * then paint that path and use it up.
 */
#include "draw.h"

#include <cmath>

namespace ag {

// Linear per channel, with t not clamped: 0.2 mixed towards 1 by 0.28 gives 0.424.
Rgb Mix(Rgb a, Rgb b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighter(Rgb c, double t) { return Mix(c, Rgb{1, 1, 1}, t); }
Rgb Darker(Rgb c, double t) { return Mix(c, Rgb{0, 0, 0}, t); }

void SetColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void ShadeFillBox(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1, double outline) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  Rgb hi = Lighter(base, 0.28), lo = Darker(base, 0.32);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  // Keeps the path, since Outline strokes the same one next; with no outline it has to be dropped
  // by hand below.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (outline > 0) {
    Outline(cr, base, outline);
  } else {
    cairo_new_path(cr);
  }
}

void ShadeFill(cairo_t* cr, Rgb base, double outline, double x0, double y0, double x1, double y1) {
  // Equal corners, as in the defaults, mean no box was given, so the gradient runs across the
  // path's own extents.
  if (x0 == x1 && y0 == y1) {
    double ex0, ey0, ex1, ey1;
    cairo_path_extents(cr, &ex0, &ey0, &ex1, &ey1);
    x0 = ex0;
    y0 = ey0;
    x1 = ex1;
    y1 = ey1;
  }
  ShadeFillBox(cr, base, x0, y0, x1, y1, outline);
}

void Outline(cairo_t* cr, Rgb base, double width) {
  Rgb o = Mix(Darker(base, 0.7), pal::kOutline, 0.5);
  SetColor(cr, o);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero scale would put the cairo context into a lasting error state.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore, while a later stroke keeps an even width instead of being
  // stretched with the ellipse.
  cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side: 15 on a 40x20 box becomes 10.
  r = std::fmin(r, std::fmin(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Zero would map to itself forever, which is why the constructor turns a zero seed into 1.
uint32_t Rng::Next() {
  // xorshift32: tiny, fast and the same on every machine.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return s_;
}
double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }
// A non-positive n returns 0 without advancing the sequence.
int Rng::Int(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }

}  // namespace ag
