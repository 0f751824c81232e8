// The three battlefields, the redoubt line of each block and the scenery that
// stands on them: trees, stumps, two firs and a street lamp.
//
// Backgrounds are painted in two passes: a per-pixel ground (noise, relief,
// regions), then vector detail (tracks, hedges, craters, tufts) and a final
// grain over everything so the two passes read as one surface. The scenery is
// not painted into the ground: the game draws it as separate sprites, and
// their feet (where shots stop) are fixed points of each picture.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

namespace {

// ---------------------------------------------------------------- geometry

struct P {
  double x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, double k) { return {a.x * k, a.y * k}; }
P Lerp(P a, P b, double t) { return a + (b - a) * t; }
double Len(P a) { return std::hypot(a.x, a.y); }
P Unit(P a) {
  double l = Len(a);
  return l > 1e-9 ? a * (1.0 / l) : P{1, 0};
}
double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
double Smooth(double e0, double e1, double v) {
  double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A Catmull-Rom curve through the knots, sampled `per` points per span.
std::vector<P> Spline(const std::vector<P>& k, int per = 12) {
  std::vector<P> out;
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    P p0 = k[i ? i - 1 : 0], p1 = k[i], p2 = k[i + 1], p3 = k[std::min(i + 2, k.size() - 1)];
    for (int s = 0; s < per; ++s) {
      double t = s / static_cast<double>(per), t2 = t * t, t3 = t2 * t;
      out.push_back(
          (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
          0.5);
    }
  }
  out.push_back(k.back());
  return out;
}

// x as a function of y (or y of x) along a curve that is monotone in y (x):
// tabulated once, then looked up per pixel.
class Profile {
 public:
  Profile(const std::vector<P>& knots, bool ofY) : ofY_(ofY) {
    std::vector<P> pts = Spline(knots, 24);
    // Knots run in increasing key order, so outside the curve the nearer end holds.
    for (int i = 0; i < kN; ++i) {
      double v = kLo + i;
      double r = v < Key(pts.front()) ? Val(pts.front()) : Val(pts.back());
      for (size_t j = 0; j + 1 < pts.size(); ++j) {
        double a = Key(pts[j]), b = Key(pts[j + 1]);
        if (v >= a && v <= b) {
          double t = b - a < 1e-9 ? 0 : (v - a) / (b - a);
          r = Val(pts[j]) + (Val(pts[j + 1]) - Val(pts[j])) * t;
          break;
        }
      }
      tab_[i] = r;
    }
  }
  double At(double v) const {
    double f = std::clamp(v - kLo, 0.0, kN - 1.001);
    int i = static_cast<int>(f);
    return tab_[i] + (tab_[i + 1] - tab_[i]) * (f - i);
  }

 private:
  static constexpr int kLo = -40, kN = 900;
  double Key(P p) const { return ofY_ ? p.y : p.x; }
  double Val(P p) const { return ofY_ ? p.x : p.y; }
  bool ofY_;
  double tab_[kN];
};

void PolyPath(cairo_t* cr, const std::vector<P>& pts, bool close) {
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  if (close) cairo_close_path(cr);
}

// The curve shifted sideways by `d` (positive to the right of travel).
std::vector<P> Offset(const std::vector<P>& pts, double d) {
  std::vector<P> out;
  for (size_t i = 0; i < pts.size(); ++i) {
    P t = Unit(pts[std::min(i + 1, pts.size() - 1)] - pts[i ? i - 1 : 0]);
    out.push_back(pts[i] + P{-t.y, t.x} * d);
  }
  return out;
}

// A closed irregular blob around (cx, cy).
void BlobPath(cairo_t* cr, double cx, double cy, double rx, double ry, Rng& rng, double rough = 0.25,
              int n = 9) {
  std::vector<P> k;
  double a0 = rng.Uniform(0, 2 * M_PI);
  for (int i = 0; i < n; ++i) {
    double a = a0 + i * 2 * M_PI / n, f = 1 + rng.Uniform(-rough, rough);
    k.push_back({cx + std::cos(a) * rx * f, cy + std::sin(a) * ry * f});
  }
  std::vector<P> ring = k;
  ring.push_back(k[0]);
  ring.insert(ring.begin(), k.back());
  ring.push_back(k[1]);
  std::vector<P> s = Spline(ring, 6);
  // Drop the spans added only to close the loop smoothly.
  std::vector<P> loop(s.begin() + 6, s.end() - 6);
  PolyPath(cr, loop, true);
}

// Fill with a top-left lit radial shading and stroke the shared outline tone.
void Dome(cairo_t* cr, double cx, double cy, double r, Rgb base, double light = 0.3, double dark = 0.35,
          double outline = 1.6) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r * 1.15);
  Rgb hi = Lighter(base, light), lo = Darker(base, dark);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  if (outline > 0) {
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Outline(cr, base, outline);
  } else {
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

Rgb OutlineOf(Rgb base) { return Mix(Darker(base, 0.7), pal::kOutline, 0.5); }

void Line(cairo_t* cr, P a, P b, double w, Rgb c, double alpha = 1) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- noise

double Lattice(int x, int y, uint32_t seed) {
  uint32_t h =
      static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / 16777215.0;
}

double Noise(double x, double y, uint32_t seed) {
  int ix = static_cast<int>(x), iy = static_cast<int>(y);
  ix -= x < ix;  // floor without the libm call: this runs millions of times a picture
  iy -= y < iy;
  double tx = x - ix, ty = y - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Fractal noise in 0..1, `oct` octaves.
double Fbm(double x, double y, int oct, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < oct; ++i) {
    sum += Noise(x, y, seed + i * 101u) * amp;
    norm += amp;
    amp *= 0.5;
    x = x * 2.03 + 17.1;
    y = y * 2.03 + 5.3;
  }
  return sum / norm;
}

// ---------------------------------------------------------------- trees

struct TreeLook {
  uint32_t seed;
  double footY;  // local y of the trunk's foot, where shots stop
  P crown;       // crown centre
  double rx, ry;
  Rgb leaf, bark;
  int lobes;     // lobes around the rim
  bool birch;    // white bark, a lighter and looser crown
  bool damaged;  // shell-torn: lobes missing, bare branches showing
};

struct Lobe {
  P c;
  double r;
  double phase;
};

// A lobe of foliage: a circle whose rim is a row of small leaf-cluster bumps.
void LobePath(cairo_t* cr, const Lobe& l) {
  const int kBumps = 9;
  double r = l.r;
  cairo_new_sub_path(cr);
  for (int i = 0; i <= kBumps; ++i) {
    double a = l.phase + i * 2 * M_PI / kBumps;
    P p = l.c + P{std::cos(a) * r * 0.9, std::sin(a) * r * 0.9};
    if (i == 0) {
      cairo_move_to(cr, p.x, p.y);
      continue;
    }
    double am = a - M_PI / kBumps, a0 = a - 2 * M_PI / kBumps;
    P c1 = l.c + P{std::cos(a0 + 0.12) * r * 1.12, std::sin(a0 + 0.12) * r * 1.12};
    P c2 = l.c + P{std::cos(am + 0.35) * r * 1.14, std::sin(am + 0.35) * r * 1.14};
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
  }
  cairo_close_path(cr);
}

void DrawTrunk(cairo_t* cr, const TreeLook& t, double cx) {
  double fy = t.footY, top = t.crown.y;
  Rgb bark = t.bark;
  // Root flares first, so the trunk's outline closes over them.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * 3, fy - 7);
    cairo_curve_to(cr, cx + side * 6, fy - 2, cx + side * 9, fy, cx + side * 12, fy + 2.5);
    cairo_curve_to(cr, cx + side * 8, fy + 3.5, cx + side * 4, fy + 2.5, cx + side * 1, fy + 1.5);
    cairo_close_path(cr);
    ShadeFill(cr, Darker(bark, side < 0 ? 0.0 : 0.15), 1.5);
  }
  cairo_move_to(cr, cx - 2, fy - 3);
  cairo_curve_to(cr, cx - 1, fy + 1, cx + 1, fy + 4, cx + 3, fy + 5.5);
  cairo_line_to(cr, cx + 5, fy + 2);
  cairo_close_path(cr);
  ShadeFill(cr, bark, 1.4);
  cairo_move_to(cr, cx - 6, fy);
  cairo_curve_to(cr, cx - 4.5, fy - 8, cx - 4, top + 10, cx - 3.5, top);
  cairo_line_to(cr, cx + 3.5, top);
  cairo_curve_to(cr, cx + 4, top + 10, cx + 4.5, fy - 8, cx + 6, fy);
  cairo_curve_to(cr, cx + 2, fy + 1.5, cx - 2, fy + 1.5, cx - 6, fy);
  cairo_close_path(cr);
  ShadeFillBox(cr, bark, cx - 6, 0, cx + 6, 0, 1.7);
  if (t.birch) {
    // Birch bark: dark lenticels across a pale trunk.
    Rng rng(t.seed + 7);
    for (double y = top + 8; y < fy - 1; y += rng.Uniform(2.5, 4.5)) {
      double x0 = cx - 4 + rng.Uniform(0, 3), w = rng.Uniform(2, 4.5);
      Line(cr, {x0, y}, {x0 + w, y + 0.3}, 1.1, Hex(0x3A3A32), 0.8);
    }
  } else {
    for (int i = 0; i < 3; ++i) {
      double x = cx - 2.5 + i * 2.4;
      Line(cr, {x, top + 6}, {x + (i - 1) * 0.8, fy - 2}, 0.9, Darker(bark, 0.45), 0.55);
    }
  }
}

std::vector<Lobe> CrownLobes(const TreeLook& t) {
  Rng rng(t.seed);
  std::vector<Lobe> rim, inner, all;
  double baseR = t.rx * (t.birch ? 0.3 : 0.34);
  for (int i = 0; i < t.lobes; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / t.lobes + rng.Uniform(-0.18, 0.18);
    if (t.damaged && (i == 2 || i == 3)) continue;  // a torn gap on the right
    P c = t.crown + P{std::cos(a) * t.rx * 0.64, std::sin(a) * t.ry * 0.55};
    rim.push_back({c, baseR * rng.Uniform(0.85, 1.12), rng.Uniform(0, 1)});
  }
  int n = t.lobes / 2;
  for (int i = 0; i < n; ++i) {
    double a = -M_PI / 3 + i * 2 * M_PI / n + rng.Uniform(-0.3, 0.3);
    P c = t.crown + P{std::cos(a) * t.rx * 0.3, std::sin(a) * t.ry * 0.27 - t.ry * 0.1};
    inner.push_back({c, baseR * rng.Uniform(0.9, 1.1), rng.Uniform(0, 1)});
  }
  auto byY = [](const Lobe& a, const Lobe& b) { return a.c.y < b.c.y; };
  std::stable_sort(rim.begin(), rim.end(), byY);
  std::stable_sort(inner.begin(), inner.end(), byY);
  all = rim;
  all.insert(all.end(), inner.begin(), inner.end());
  all.push_back({t.crown + P{-t.rx * 0.1, -t.ry * 0.2}, baseR * 0.95, 0.3});
  return all;
}

void DeadBranch(cairo_t* cr, P a, P b, double w, Rng& rng) {
  Rgb c = Hex(0x5C4A38);
  P m = Lerp(a, b, 0.55) + P{rng.Uniform(-4, 4), rng.Uniform(-4, 4)};
  for (int pass = 0; pass < 2; ++pass) {
    SetColor(cr, pass ? c : OutlineOf(c));
    cairo_set_line_width(cr, pass ? w : w + 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, m.x, m.y);
    cairo_line_to(cr, b.x, b.y);
    P twig = Lerp(m, b, 0.4), tip = twig + Unit(b - a) * 7 + P{rng.Uniform(-6, 6), -5};
    cairo_move_to(cr, twig.x, twig.y);
    cairo_line_to(cr, tip.x, tip.y);
    cairo_stroke(cr);
  }
  Line(cr, a + P{0, -0.6}, m + P{0, -0.6}, w * 0.35, Lighter(c, 0.4), 0.6);
}

void DrawCrown(cairo_t* cr, const TreeLook& t) {
  std::vector<Lobe> lobes = CrownLobes(t);
  Rgb leaf = t.leaf;
  // One outline around the whole crown: every lobe stroked wide, then filled.
  SetColor(cr, OutlineOf(leaf));
  cairo_set_line_width(cr, 3.6);
  for (const Lobe& l : lobes) {
    cairo_new_path(cr);
    LobePath(cr, l);
    cairo_stroke(cr);
  }
  Rng rng(t.seed * 3 + 1);
  for (const Lobe& l : lobes) {
    // Lobes low and to the right sit in the crown's own shade.
    double shade = Clamp01(0.5 + ((l.c.x - t.crown.x) / t.rx + (l.c.y - t.crown.y) / t.ry) * 0.35);
    Rgb base = Mix(Lighter(leaf, 0.1), Darker(leaf, 0.18), shade);
    cairo_new_path(cr);
    LobePath(cr, l);
    Dome(cr, l.c.x, l.c.y, l.r, base, 0.32, 0.3, 0);
    // Leaf clusters: light on the lit side, dark in the lobe's lower right.
    for (int i = 0; i < 26; ++i) {
      bool lit = i < 15;
      double a = lit ? rng.Uniform(M_PI, 1.5 * M_PI) + rng.Uniform(-0.5, 0.5)
                     : rng.Uniform(0, 0.5 * M_PI) + rng.Uniform(-0.5, 0.5);
      double d = l.r * rng.Uniform(0.25, 0.8);
      P c = l.c + P{std::cos(a) * d, std::sin(a) * d};
      double s = rng.Uniform(1.0, 2.2);
      Ellipse(cr, c.x, c.y, s * 1.3, s);
      SetColor(cr, lit ? Lighter(base, 0.38) : Darker(base, 0.35), lit ? 0.55 : 0.45);
      cairo_fill(cr);
    }
    // The edge this lobe casts over the ones behind it.
    cairo_new_path(cr);
    cairo_arc(cr, l.c.x, l.c.y, l.r - 0.7, -0.3, 2.0);
    SetColor(cr, Darker(base, 0.55), 0.6);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  // Whole-crown light: bright upper left, deeper shade lower right.
  cairo_save(cr);
  cairo_new_path(cr);
  for (const Lobe& l : lobes) LobePath(cr, l);
  cairo_clip(cr);
  cairo_pattern_t* g =
      cairo_pattern_create_linear(t.crown.x - t.rx, t.crown.y - t.ry, t.crown.x + t.rx, t.crown.y + t.ry);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 0.16);
  cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.08, 0.02, 0.32);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

void DrawTree(cairo_t* cr, const TreeLook& t, double w) {
  double cx = w / 2;
  Rng rng(t.seed + 99);
  DrawTrunk(cr, t, cx);
  if (t.damaged) {
    // Bare limbs stripped by blast; one reaches out through the torn side.
    DeadBranch(cr, t.crown + P{6, 2}, t.crown + P{t.rx * 1.25, -t.ry * 0.35}, 3.2, rng);
    DeadBranch(cr, t.crown + P{4, 10}, t.crown + P{t.rx * 1.2, t.ry * 0.55}, 2.4, rng);
  }
  if (t.birch) {
    for (int i = 0; i < 3; ++i) {
      double a = -2.2 + i * 0.9;
      P b = t.crown + P{std::cos(a) * t.rx * 0.8, std::sin(a) * t.ry * 0.75};
      Line(cr, t.crown + P{0, t.ry * 0.2}, b, 3.4, OutlineOf(t.bark));
      Line(cr, t.crown + P{0, t.ry * 0.2}, b, 1.8, t.bark);
    }
  }
  DrawCrown(cr, t);
}

TreeLook TreeKind(int kind) {
  // Crowns sit above the foot so the trunk shows where the shots stop.
  switch (kind) {
    case 1:  // a broad oak
      return {1101, 80, {50, 36}, 47, 31, Hex(0x47692B), Hex(0x5E4A34), 9, false, false};
    case 2:  // a birch, pale and loose
      return {2202, 75, {50, 33}, 42, 29, Hex(0x87A23F), Hex(0xE4DFCF), 11, true, false};
    case 3:  // a round orchard apple tree
      return {3303, 80, {50, 37}, 44, 30, Hex(0x557A2E), Hex(0x6A4E36), 8, false, false};
    default:  // a shell-torn elm
      return {4404, 75, {44, 34}, 40, 28, Hex(0x617332), Hex(0x5A4838), 8, false, true};
  }
}

// ---------------------------------------------------------------- stumps

void DrawStump(cairo_t* cr, bool splintered) {
  const double cx = 35, topY = 19, rx = 18, ry = 8.5, baseY = 35;
  Rgb bark = Hex(0x5E4733), wood = Hex(0xC9A46A);
  Rng rng(splintered ? 52 : 51);
  // Roots spread over the ground, the near ones longer.
  const P roots[] = {{-27, 8}, {-17, 13}, {2, 14}, {19, 12}, {28, 6}};
  for (const P& r : roots) {
    P a{cx + r.x * 0.35, baseY - 4}, b{cx + r.x, baseY + r.y * 0.55};
    cairo_move_to(cr, a.x - 4, a.y);
    cairo_curve_to(cr, a.x - 2, b.y - 2, b.x - 2, b.y - 1.5, b.x, b.y);
    cairo_curve_to(cr, b.x + 1.5, b.y + 1, a.x + 4, b.y + 1, a.x + 4, a.y);
    cairo_close_path(cr);
    ShadeFill(cr, Darker(bark, r.x > 0 ? 0.12 : 0.0), 1.5);
  }
  // Body: bark sides from the cut down to the ground.
  cairo_move_to(cr, cx - rx, topY);
  cairo_curve_to(cr, cx - rx - 1, topY + 8, cx - rx - 2, baseY - 2, cx - rx - 3, baseY);
  cairo_curve_to(cr, cx - 8, baseY + 5, cx + 8, baseY + 5, cx + rx + 3, baseY);
  cairo_curve_to(cr, cx + rx + 2, baseY - 2, cx + rx + 1, topY + 8, cx + rx, topY);
  cairo_close_path(cr);
  ShadeFillBox(cr, bark, cx - rx, 0, cx + rx, 0, 1.8);
  for (int i = 0; i < 7; ++i) {
    double x = cx - rx + 3 + i * 5.2 + rng.Uniform(-1, 1);
    double bend = (x - cx) * 0.12;
    Line(cr, {x, topY + 4 + std::fabs(x - cx) * 0.1}, {x + bend, baseY + 1}, 1.1, Darker(bark, 0.5), 0.6);
  }
  // Moss on the shaded north side.
  for (int i = 0; i < 9; ++i) {
    Ellipse(cr, cx + 9 + rng.Uniform(-3, 7), topY + 9 + rng.Uniform(0, 9), rng.Uniform(1.5, 3), 1.5);
    SetColor(cr, Hex(0x5F7A32), 0.7);
    cairo_fill(cr);
  }
  if (!splintered) {
    // A clean saw cut with its growth rings.
    Ellipse(cr, cx, topY, rx, ry);
    ShadeFillBox(cr, wood, cx - rx, topY - ry, cx + rx, topY + ry, 1.6);
    for (int k = 1; k <= 4; ++k) {
      double f = k / 5.0;
      Ellipse(cr, cx + 1.5 - f * 1.5, topY + 0.5, rx * f, ry * f);
      SetColor(cr, Darker(wood, 0.25), 0.55);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
    Line(cr, {cx + 2, topY}, {cx + rx * 0.8, topY - 3}, 1.0, Darker(wood, 0.45), 0.7);  // a drying crack
    Ellipse(cr, cx - rx * 0.45, topY - ry * 0.45, rx * 0.3, ry * 0.2);
    SetColor(cr, Lighter(wood, 0.5), 0.45);
    cairo_fill(cr);
    return;
  }
  // Broken by a shell: a ragged rim of splinters, the pale heart showing.
  std::vector<P> rim;
  for (int i = 0; i <= 16; ++i) {
    double a = M_PI + i * M_PI / 16;
    double spike = (i % 2 ? rng.Uniform(3, 10) : rng.Uniform(0, 2)) * (1 - 0.5 * std::fabs(i - 7) / 8);
    rim.push_back({cx + std::cos(a) * rx, topY + std::sin(a) * ry - spike});
  }
  for (int i = 1; i < 16; ++i) {
    double a = i * M_PI / 16;
    rim.push_back({cx + std::cos(a) * rx, topY + std::sin(a) * ry});
  }
  PolyPath(cr, rim, true);
  ShadeFillBox(cr, wood, cx - rx, topY - ry - 8, cx + rx, topY + ry, 1.6);
  for (int i = 0; i < 6; ++i) {
    double x = cx - rx + 5 + i * 5.5;
    Line(cr, {x, topY - 5 + rng.Uniform(0, 3)}, {x + rng.Uniform(-2, 2), topY + 5}, 1.0, Darker(wood, 0.35),
         0.6);
  }
  Ellipse(cr, cx + 1, topY + 1.5, rx * 0.45, ry * 0.4);
  SetColor(cr, Darker(wood, 0.3), 0.5);
  cairo_fill(cr);
  // Chips knocked off around the foot.
  for (int i = 0; i < 7; ++i) {
    double x = cx + rng.Uniform(-28, 28), y = baseY + rng.Uniform(3, 14);
    RoundRect(cr, x, y, rng.Uniform(2.5, 5), rng.Uniform(1.3, 2.2), 0.6);
    ShadeFill(cr, wood, 0.9);
  }
}

// ---------------------------------------------------------------- firs

// One bough: a drooping spray of needles from the stem point `base` out to `tip`.
void Spray(cairo_t* cr, P base, P tip, double width, Rgb col, Rng& rng) {
  P d = tip - base;
  P n = Unit(P{-d.y, d.x});
  if (n.y > 0) n = n * -1;  // n points to the upper side of the bough
  P ctrl = Lerp(base, tip, 0.5) + n * (Len(d) * 0.12);
  auto at = [&](double s) { return Lerp(Lerp(base, ctrl, s), Lerp(ctrl, tip, s), s); };
  const int kN = 14;
  std::vector<P> upper, lower;
  for (int i = 0; i <= kN; ++i) {
    double s = i / static_cast<double>(kN);
    double hw = width * std::sin(M_PI * std::pow(s, 0.6)) * (1 - 0.35 * s) + 0.6;
    double jag = (i % 2 ? 1.0 : -0.6) * std::min(1.6, hw * 0.35);
    upper.push_back(at(s) + n * (hw * 0.8 + jag));
    lower.push_back(at(s) - n * (hw + jag * 1.4) + Unit(d) * (i % 2 ? 1.5 : 0));
  }
  std::reverse(lower.begin(), lower.end());
  upper.insert(upper.end(), lower.begin(), lower.end());
  PolyPath(cr, upper, true);
  P mid = at(0.5);
  ShadeFillBox(cr, col, mid.x + n.x * width - 4, mid.y + n.y * width - 4, mid.x - n.x * width + 3,
               mid.y - n.y * width + 3, 1.5);
  // Rib and needle strokes, lit on the upper side.
  cairo_move_to(cr, base.x, base.y);
  cairo_curve_to(cr, ctrl.x, ctrl.y, ctrl.x, ctrl.y, tip.x, tip.y);
  SetColor(cr, Darker(col, 0.45), 0.5);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  int strokes = static_cast<int>(Len(d) * 0.7);
  for (int i = 0; i < strokes; ++i) {
    double s = rng.Uniform(0.1, 0.92);
    double hw = width * std::sin(M_PI * std::pow(s, 0.6)) * (1 - 0.35 * s);
    bool up = rng.Int(2) == 0;
    P a = at(s), b = a + (up ? n * (hw * 0.75) : n * (-hw * 0.9)) + Unit(d) * rng.Uniform(1, 3.5);
    Line(cr, a, b, 0.9, up ? Lighter(col, 0.42) : Darker(col, 0.3), up ? 0.55 : 0.4);
  }
}

// A tier of boughs round the stem at `at`: side sprays behind, front sprays over
// them. `reachL`/`reachR` bound how far the tier spreads either way.
void FirTier(cairo_t* cr, P at, double reachL, double reachR, Rgb col, Rng& rng, bool withLeft = true) {
  struct Arm {
    double dx, dy, w, shade;
  };
  const Arm arms[] = {{-1.0, 0.42, 0.2, -0.05}, {1.0, 0.45, 0.2, 0.12},    {-0.62, 0.72, 0.2, 0.0},
                      {0.62, 0.75, 0.2, 0.1},   {-0.18, 0.62, 0.19, 0.02}, {0.2, 0.6, 0.19, 0.06}};
  for (const Arm& a : arms) {
    if (!withLeft && a.dx < -0.3) continue;
    double reach = a.dx < 0 ? reachL : reachR;
    double k = rng.Uniform(0.85, 1.08);
    P tip = at + P{a.dx * reach * k, a.dy * std::max(reachL, reachR) * 0.62 * k};
    Rgb c = a.shade > 0 ? Darker(col, a.shade) : Lighter(col, -a.shade);
    Spray(cr, at, tip, std::max(3.5, std::max(reachL, reachR) * a.w), c, rng);
  }
}

// A tapering stem from `foot` up to `top`, bending through `mid`.
void FirTrunk(cairo_t* cr, P foot, P mid, P top, double w) {
  Rgb bark = Hex(0x5A4232);
  std::vector<P> axis = Spline({foot, mid, top}, 10);
  std::vector<P> left, right;
  for (size_t i = 0; i < axis.size(); ++i) {
    double f = 1 - 0.7 * i / (axis.size() - 1.0);
    P t = Unit(axis[std::min(i + 1, axis.size() - 1)] - axis[i ? i - 1 : 0]);
    P n{-t.y, t.x};
    left.push_back(axis[i] - n * (w * f / 2));
    right.push_back(axis[i] + n * (w * f / 2));
  }
  std::reverse(right.begin(), right.end());
  left.insert(left.end(), right.begin(), right.end());
  PolyPath(cr, left, true);
  ShadeFillBox(cr, bark, foot.x - w, 0, foot.x + w, 0, 1.7);
  // Root flare at the foot.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, foot.x + side * 2, foot.y - 6);
    cairo_curve_to(cr, foot.x + side * 6, foot.y - 1, foot.x + side * 9, foot.y + 1, foot.x + side * 11,
                   foot.y + 3);
    cairo_line_to(cr, foot.x, foot.y + 2);
    cairo_close_path(cr);
    ShadeFill(cr, bark, 1.4);
  }
}

void DrawFir(cairo_t* cr) {
  // On a slope: the foot stands low right, the stem curves up and the crown
  // leans up the field, so shots stop on the bare trunk below the boughs.
  const P foot{103, 247}, bend{84, 214}, top{60, 8};
  Rng rng(0xe1ca1);
  Rgb needles = Hex(0x3A5F33);
  FirTrunk(cr, foot, bend, top + P{0, 6}, 11);
  const int kTiers = 13;
  for (int k = kTiers - 1; k >= 0; --k) {
    double t = k / (kTiers - 1.0);  // 0 at the top tier
    P at = Lerp(top + P{0, 3}, bend + P{-3, -22}, std::pow(t, 1.35));
    double reach = 8 + 50 * std::pow(t, 0.8);
    FirTier(cr, at, reach, std::min(reach, 113 - at.x), Mix(needles, Darker(needles, 0.22), t * 0.7), rng);
  }
  // Leader shoot.
  cairo_move_to(cr, top.x - 2.2, top.y + 9);
  cairo_line_to(cr, top.x - 0.5, top.y - 6);
  cairo_line_to(cr, top.x + 2.2, top.y + 9);
  cairo_close_path(cr);
  ShadeFill(cr, Lighter(needles, 0.15), 1.4);
}

void DrawEdgeFir(cairo_t* cr, double h) {
  // The near half of a tall fir whose stem runs just off the left edge.
  Rng rng(0xe1ca0);
  Rgb needles = Hex(0x30532F);
  FirTrunk(cr, {2, h - 4}, {2, h * 0.5}, {1, -10}, 18);
  const int kTiers = 15;
  for (int k = kTiers - 1; k >= 0; --k) {
    double t = k / (kTiers - 1.0);
    P at{-2 + rng.Uniform(-3, 3), -30 + t * (h - 95)};
    double reach = std::min(78 + 70 * t + rng.Uniform(-12, 8), 136.0);
    FirTier(cr, at, reach, reach, Mix(needles, Darker(needles, 0.18), t * 0.5), rng, false);
  }
}

// ---------------------------------------------------------------- street lamp

void DrawLamp(cairo_t* cr) {
  const double px = 75, foot = 211, headY = 34;
  Rgb iron = Hex(0x3D4A40);
  // Plinth with its mouldings.
  cairo_move_to(cr, px - 9, foot);
  cairo_line_to(cr, px - 7.5, foot - 14);
  cairo_line_to(cr, px - 5, foot - 18);
  cairo_line_to(cr, px + 5, foot - 18);
  cairo_line_to(cr, px + 7.5, foot - 14);
  cairo_line_to(cr, px + 9, foot);
  cairo_curve_to(cr, px + 4, foot + 2.5, px - 4, foot + 2.5, px - 9, foot);
  cairo_close_path(cr);
  ShadeFillBox(cr, iron, px - 9, 0, px + 9, 0, 1.8);
  RoundRect(cr, px - 9.5, foot - 15, 19, 3.5, 1.2);
  ShadeFillBox(cr, Lighter(iron, 0.1), px - 9, foot - 15, px + 9, foot - 11, 1.3);
  // Fluted shaft, thinning upwards.
  cairo_move_to(cr, px - 4, foot - 18);
  cairo_line_to(cr, px - 2.6, headY);
  cairo_line_to(cr, px + 2.6, headY);
  cairo_line_to(cr, px + 4, foot - 18);
  cairo_close_path(cr);
  ShadeFillBox(cr, iron, px - 4, 0, px + 4, 0, 1.7);
  Line(cr, {px - 1.8, foot - 22}, {px - 1.2, headY + 6}, 0.9, Lighter(iron, 0.5), 0.7);
  for (double y : {foot - 62.0, 92.0, 60.0}) {
    RoundRect(cr, px - 4.5, y, 9, 3.2, 1.2);
    ShadeFillBox(cr, iron, px - 4.5, y, px + 4.5, y + 3, 1.2);
  }
  // Ladder rest, then the swan-neck arm out to the left.
  Line(cr, {px - 9, 74}, {px + 9, 74}, 4.2, OutlineOf(iron));
  Line(cr, {px - 9, 74}, {px + 9, 74}, 2.2, Lighter(iron, 0.15));
  cairo_move_to(cr, px, headY + 2);
  cairo_curve_to(cr, px, headY - 22, px - 40, headY - 24, px - 48, headY - 4);
  SetColor(cr, OutlineOf(iron));
  cairo_set_line_width(cr, 5.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke_preserve(cr);
  SetColor(cr, iron);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  cairo_move_to(cr, px - 1, headY - 6);
  cairo_curve_to(cr, px - 4, headY - 17, px - 30, headY - 19, px - 40, headY - 10);
  SetColor(cr, Lighter(iron, 0.45), 0.7);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  // Scroll under the arm.
  cairo_new_path(cr);
  cairo_arc(cr, px - 12, headY - 4, 5, 0.3, 2 * M_PI - 0.6);
  SetColor(cr, OutlineOf(iron));
  cairo_set_line_width(cr, 2.8);
  cairo_stroke_preserve(cr);
  SetColor(cr, iron);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // Finial.
  Ellipse(cr, px, headY - 4, 3.2, 3.2);
  ShadeFill(cr, iron, 1.3);
  // The lantern: a hood, four panes of old glass and a bottom cone.
  const double lx = px - 48, top = headY + 1;
  cairo_move_to(cr, lx - 10, top + 7);
  cairo_line_to(cr, lx - 2, top - 1);
  cairo_line_to(cr, lx + 2, top - 1);
  cairo_line_to(cr, lx + 10, top + 7);
  cairo_close_path(cr);
  ShadeFill(cr, iron, 1.6);
  cairo_move_to(cr, lx - 8, top + 7);
  cairo_line_to(cr, lx + 8, top + 7);
  cairo_line_to(cr, lx + 6, top + 25);
  cairo_line_to(cr, lx - 6, top + 25);
  cairo_close_path(cr);
  ShadeFillBox(cr, Hex(0xD9D2A6), lx - 8, top + 7, lx + 8, top + 25, 1.6);
  Line(cr, {lx, top + 7.5}, {lx, top + 24.5}, 1.4, iron);
  Line(cr, {lx - 5.5, top + 9}, {lx - 4.5, top + 20}, 1.4, Rgb{1, 1, 0.95}, 0.75);
  // One pane broken: the dark inside and a shard.
  cairo_move_to(cr, lx + 1, top + 13);
  cairo_line_to(cr, lx + 7, top + 10);
  cairo_line_to(cr, lx + 6, top + 24);
  cairo_line_to(cr, lx + 1, top + 24);
  cairo_line_to(cr, lx + 3, top + 18);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x3A3A30), 0.85);
  cairo_fill(cr);
  cairo_move_to(cr, lx - 6, top + 25);
  cairo_line_to(cr, lx + 6, top + 25);
  cairo_line_to(cr, lx + 1.5, top + 31);
  cairo_line_to(cr, lx - 1.5, top + 31);
  cairo_close_path(cr);
  ShadeFill(cr, iron, 1.5);
  // A torn notice pasted on the post.
  cairo_move_to(cr, px - 4.5, 118);
  cairo_line_to(cr, px + 4.5, 117);
  cairo_line_to(cr, px + 4.8, 131);
  cairo_line_to(cr, px + 1, 129);
  cairo_line_to(cr, px - 4.2, 132);
  cairo_close_path(cr);
  ShadeFill(cr, Hex(0xD8CFA8), 1.0);
  for (int i = 0; i < 3; ++i)
    Line(cr, {px - 2.5, 121.0 + i * 3}, {px + 2.5, 121.0 + i * 3}, 0.8, Hex(0x55503F), 0.7);
}

// ---------------------------------------------------------------- ground

// An opaque battlefield surface: painted per pixel, then with cairo, then given
// one shared grain, and finally copied into the frame.
class Ground {
 public:
  Ground(int w, int h)
      : w_(w), h_(h), s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(s_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
  }
  ~Ground() {
    cairo_destroy(cr_);
    cairo_surface_destroy(s_);
  }
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;
  cairo_t* cr() { return cr_; }

  void Pixels(const std::function<Rgb(double, double)>& f) {
    Each([&](int x, int y, double& r, double& g, double& b) {
      Rgb c = f(x + 0.5, y + 0.5);
      r = c.r, g = c.g, b = c.b;
    });
  }
  // Fine grit and a soft mottling over everything, so drawn detail and the
  // painted ground share one surface; `edge` darkens towards the borders.
  void Grain(uint32_t seed, double amount, double edge) {
    Each([&](int x, int y, double& r, double& g, double& b) {
      double k =
          1 + (Lattice(x, y, seed) - 0.5) * amount + (Noise(x / 2.6, y / 2.1, seed + 1) - 0.5) * amount * 1.3;
      double ex = std::min(x, w_ - 1 - x) / 90.0, ey = std::min(y, h_ - 1 - y) / 80.0;
      k *= 1 - edge * (1 - Smooth(0, 1, std::min(ex, ey)));
      r *= k, g *= k, b *= k;
    });
  }
  void PaintTo(cairo_t* dst) {
    cairo_set_source_surface(dst, s_, 0, 0);
    cairo_paint(dst);
  }

 private:
  template <typename F>
  void Each(F f) {
    cairo_surface_flush(s_);
    unsigned char* data = cairo_image_surface_get_data(s_);
    int stride = cairo_image_surface_get_stride(s_);
    for (int y = 0; y < h_; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
      for (int x = 0; x < w_; ++x) {
        uint32_t v = row[x];
        double r = ((v >> 16) & 255) / 255.0, g = ((v >> 8) & 255) / 255.0, b = (v & 255) / 255.0;
        f(x, y, r, g, b);
        auto q = [](double c) { return static_cast<uint32_t>(std::lround(Clamp01(c) * 255)); };
        row[x] = 0xff000000u | q(r) << 16 | q(g) << 8 | q(b);
      }
    }
    cairo_surface_mark_dirty(s_);
  }
  int w_, h_;
  cairo_surface_t* s_;
  cairo_t* cr_;
};

// Gentle relief lit from the top left: -1..1, positive on slopes facing the light.
double Relief(double x, double y, double scale, uint32_t seed) {
  double a = Fbm((x - 2) / scale, (y - 2) / (scale * 0.8), 3, seed);
  double b = Fbm((x + 2) / scale, (y + 2) / (scale * 0.8), 3, seed);
  return std::clamp((a - b) * scale * 0.35, -1.0, 1.0);
}

Rgb Shade(Rgb c, double k) { return k >= 0 ? Lighter(c, k) : Darker(c, -k); }

// Meadow grass: large patches of light and dark green, smaller clumps, dry spots.
Rgb GrassAt(double x, double y, uint32_t seed, double lush) {
  double big = Fbm(x / 170, y / 120, 3, seed), mid = Fbm(x / 34, y / 24, 3, seed + 7);
  double t = Clamp01(0.5 + (big - 0.5) * 1.7 + (mid - 0.5) * 0.9 + (lush - 0.5) * 0.5);
  Rgb c = Mix(pal::kGrassDark, pal::kGrassLight, t);
  double dry = Smooth(0.62, 0.78, Fbm(x / 60 + 9, y / 45, 2, seed + 13));
  c = Mix(c, Mix(pal::kGrassLight, pal::kSand, 0.45), dry * 0.45 * (1 - lush));
  // Blades: fine noise drawn out upwards, the way grass stands in a tilted view.
  double blades = Noise(x / 1.6, y / 4.5, seed + 21) * 0.65 + Noise(x / 4, y / 9, seed + 22) * 0.35;
  return Shade(c, (blades - 0.5) * 0.22);
}

// Short blades of grass fanning up from `base`.
void Tuft(cairo_t* cr, P base, double size, Rgb col, Rng& rng, double alpha = 0.75) {
  int n = 3 + rng.Int(3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    double dx = (i - (n - 1) / 2.0) * size * 0.32 + rng.Uniform(-0.8, 0.8);
    P tip = base + P{dx * 1.4, -size * rng.Uniform(0.7, 1.15)};
    P mid = Lerp(base, tip, 0.5) + P{dx * 0.2, 0};
    bool lit = dx < 0;
    SetColor(cr, lit ? Lighter(col, 0.22) : Darker(col, 0.25), alpha);
    cairo_set_line_width(cr, rng.Uniform(0.9, 1.4));
    cairo_move_to(cr, base.x + dx * 0.3, base.y);
    cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, tip.x, tip.y);
    cairo_stroke(cr);
  }
}

// A shell crater: thrown-out earth, a raised rim and a bowl whose far wall
// catches the light while the near wall under the top-left rim lies in shade.
void Crater(cairo_t* cr, P c, double r, Rgb earth, Rng& rng) {
  cairo_pattern_t* halo = cairo_pattern_create_radial(c.x, c.y, r * 0.9, c.x, c.y, r * 2.3);
  Rgb he = Darker(earth, 0.12);
  cairo_pattern_add_color_stop_rgba(halo, 0, he.r, he.g, he.b, 0.55);
  cairo_pattern_add_color_stop_rgba(halo, 1, he.r, he.g, he.b, 0);
  cairo_set_source(cr, halo);
  Ellipse(cr, c.x, c.y, r * 2.3, r * 2.3 * 0.8);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  for (int i = 0; i < static_cast<int>(r * 2.5); ++i) {
    double a = rng.Uniform(0, 2 * M_PI), d = r * rng.Uniform(1.15, 2.3);
    P p = c + P{std::cos(a) * d, std::sin(a) * d * 0.8};
    double s = rng.Uniform(0.8, 2.2) * (1.4 - d / (r * 2.3));
    Ellipse(cr, p.x, p.y, s * 1.3, s);
    SetColor(cr, rng.Int(2) ? Lighter(earth, 0.15) : Darker(earth, 0.3), 0.75);
    cairo_fill(cr);
  }
  BlobPath(cr, c.x, c.y, r * 1.32, r * 1.08, rng, 0.12);
  cairo_pattern_t* rim = cairo_pattern_create_linear(c.x - r, c.y - r, c.x + r, c.y + r);
  Rgb rl = Lighter(earth, 0.22), rd = Darker(earth, 0.12);
  cairo_pattern_add_color_stop_rgb(rim, 0, rl.r, rl.g, rl.b);
  cairo_pattern_add_color_stop_rgb(rim, 1, rd.r, rd.g, rd.b);
  cairo_set_source(cr, rim);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(rim);
  SetColor(cr, Darker(earth, 0.4), 0.35);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  BlobPath(cr, c.x, c.y + r * 0.05, r, r * 0.78, rng, 0.1);
  cairo_pattern_t* bowl =
      cairo_pattern_create_linear(c.x - r * 0.7, c.y - r * 0.6, c.x + r * 0.6, c.y + r * 0.7);
  Rgb bd = Darker(earth, 0.5), bl = Lighter(earth, 0.05);
  cairo_pattern_add_color_stop_rgb(bowl, 0, bd.r, bd.g, bd.b);
  cairo_pattern_add_color_stop_rgb(bowl, 0.55, Darker(earth, 0.3).r, Darker(earth, 0.3).g,
                                   Darker(earth, 0.3).b);
  cairo_pattern_add_color_stop_rgb(bowl, 1, bl.r, bl.g, bl.b);
  cairo_set_source(cr, bowl);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(bowl);
  SetColor(cr, Darker(earth, 0.55), 0.6);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Ellipse(cr, c.x - r * 0.1, c.y + r * 0.05, r * 0.35, r * 0.25);
  SetColor(cr, Darker(earth, 0.55), 0.5);
  cairo_fill(cr);
}

// A cart track: soft verge, packed earth, two ruts and a grassy crown between.
void Track(cairo_t* cr, const std::vector<P>& pts, double half, Rgb earth, Rgb verge, Rng& rng) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  PolyPath(cr, pts, false);
  SetColor(cr, Mix(earth, verge, 0.55), 0.5);
  cairo_set_line_width(cr, half * 2 + 7);
  cairo_stroke(cr);
  PolyPath(cr, pts, false);
  SetColor(cr, earth, 0.92);
  cairo_set_line_width(cr, half * 2);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    std::vector<P> rut = Offset(pts, side * half * 0.5);
    PolyPath(cr, rut, false);
    SetColor(cr, Darker(earth, 0.3), 0.6);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    PolyPath(cr, Offset(rut, 1.3), false);
    SetColor(cr, Lighter(earth, 0.2), 0.35);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
  }
  PolyPath(cr, pts, false);
  SetColor(cr, verge, 0.45);
  cairo_set_line_width(cr, 2.6);
  double dash[] = {9, 5, 14, 7};
  cairo_set_dash(cr, dash, 4, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (size_t i = 0; i < pts.size(); ++i) {
    for (int k = 0; k < 2; ++k) {
      P p = pts[i] + P{rng.Uniform(-half, half), rng.Uniform(-3, 3)};
      Ellipse(cr, p.x, p.y, rng.Uniform(0.8, 1.8), rng.Uniform(0.6, 1.2));
      SetColor(cr, rng.Int(2) ? Lighter(earth, 0.35) : Darker(earth, 0.35), 0.7);
      cairo_fill(cr);
    }
  }
}

// A hedgerow along the curve: two loose rows of bushes of mixed size, with the
// odd gap where a gate or a shell opened it.
void Hedge(cairo_t* cr, const std::vector<P>& pts, Rgb leaf, Rng& rng) {
  PolyPath(cr, pts, false);
  SetColor(cr, Darker(pal::kGrassDark, 0.1), 0.35);  // the uncut verge either side
  cairo_set_line_width(cr, 20);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  std::vector<Lobe> bushes;
  double along = 0, next = 0, gapEnd = -1;
  for (size_t i = 1; i < pts.size(); ++i) {
    double seg = Len(pts[i] - pts[i - 1]);
    P t = Unit(pts[i] - pts[i - 1]), n{-t.y, t.x};
    while (next <= along + seg) {
      P p = Lerp(pts[i - 1], pts[i], (next - along) / seg);
      if (next > gapEnd && rng.Int(110) == 0 && next > 30) gapEnd = next + rng.Uniform(10, 20);
      if (next > gapEnd) {
        double r = rng.Int(9) == 0 ? rng.Uniform(9, 11.5) : rng.Uniform(4.5, 8.5);
        bushes.push_back({p + n * rng.Uniform(-3.5, 3.5) + P{0, -r * 0.45}, r, rng.Uniform(0, 1)});
      }
      next += rng.Uniform(4, 7);
    }
    along += seg;
  }
  SetColor(cr, OutlineOf(leaf));
  cairo_set_line_width(cr, 3.2);
  for (const Lobe& b : bushes) {
    cairo_new_path(cr);
    LobePath(cr, b);
    cairo_stroke(cr);
  }
  std::stable_sort(bushes.begin(), bushes.end(), [](const Lobe& a, const Lobe& b) { return a.c.y < b.c.y; });
  for (const Lobe& b : bushes) {
    Rgb c = Mix(Mix(leaf, Hex(0x5E6E2C), rng.Uniform(0, 0.5)), Darker(leaf, 0.2), rng.Uniform(0, 1));
    cairo_new_path(cr);
    LobePath(cr, b);
    Dome(cr, b.c.x, b.c.y, b.r, c, 0.3, 0.35, 0);
    for (int k = 0; k < 5; ++k) {
      double a = rng.Uniform(M_PI * 0.9, M_PI * 1.6), d = b.r * rng.Uniform(0.2, 0.7);
      Ellipse(cr, b.c.x + std::cos(a) * d, b.c.y + std::sin(a) * d, 1.4, 1.1);
      SetColor(cr, Lighter(c, 0.4), 0.5);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, b.c.x, b.c.y, b.r - 0.6, -0.2, 2.0);
    SetColor(cr, Darker(c, 0.5), 0.5);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }
}

// A worn footpath: just a soft trodden line, no wheel ruts.
void FootPath(cairo_t* cr, const std::vector<P>& pts, double half, Rgb earth) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double widths[] = {half * 2 + 6, half * 2, half * 1.1};
  const double alphas[] = {0.3, 0.7, 0.35};
  for (int i = 0; i < 3; ++i) {
    PolyPath(cr, pts, false);
    SetColor(cr, i == 2 ? Lighter(earth, 0.12) : earth, alphas[i]);
    cairo_set_line_width(cr, widths[i]);
    cairo_stroke(cr);
  }
}

struct Frame {
  P o, u, v;  // origin and the two unit axes of a rotated rectangle
  P At(double a, double b) const { return o + u * a + v * b; }
};

Frame MakeFrame(P o, double rot) {
  return {o, {std::cos(rot), std::sin(rot)}, {-std::sin(rot), std::cos(rot)}};
}

// A small stone or brick block, rounded, shaded and outlined.
void Block(cairo_t* cr, const Frame& f, double a, double b, double w, double h, Rgb col,
           double outline = 1.0) {
  cairo_save(cr);
  P c = f.At(a, b);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, std::atan2(f.u.y, f.u.x));
  RoundRect(cr, -w / 2, -h / 2, w, h, std::min(w, h) * 0.3);
  cairo_restore(cr);
  ShadeFill(cr, col, outline);
}

Rgb StoneColour(Rng& rng) {
  const Rgb tones[] = {Hex(0x8E897C), Hex(0x7D786C), Hex(0x9A9381), Hex(0x857A68), Hex(0x747267)};
  return tones[rng.Int(5)];
}

Rgb BrickColour(Rng& rng) {
  const Rgb tones[] = {Hex(0x8A5A44), Hex(0x7C5040), Hex(0x94664C), Hex(0x6E4A3C)};
  return tones[rng.Int(4)];
}

void Puddle(cairo_t* cr, P c, double rx, double ry, Rng& rng) {
  BlobPath(cr, c.x, c.y, rx, ry, rng, 0.2);
  cairo_pattern_t* g = cairo_pattern_create_linear(c.x - rx, c.y - ry, c.x + rx, c.y + ry);
  Rgb a = Mix(pal::kWater, Hex(0x9FB4BE), 0.35), b = Darker(pal::kWater, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, 0.85);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, Hex(0x4A4234), 0.5);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// A heap of broken brick and stone with dust round it.
void Rubble(cairo_t* cr, P c, double r, Rng& rng) {
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r * 1.6);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.47, 0.4, 0.6);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.47, 0.4, 0);
  cairo_set_source(cr, g);
  Ellipse(cr, c.x, c.y, r * 1.6, r * 1.25);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  int n = static_cast<int>(r * 3.2);
  for (int i = 0; i < n; ++i) {
    double a = rng.Uniform(0, 2 * M_PI), d = r * std::pow(rng.Uniform(0, 1), 0.7);
    P p = c + P{std::cos(a) * d, std::sin(a) * d * 0.75 - (r - d) * 0.35};
    Frame f = MakeFrame(p, rng.Uniform(-1.5, 1.5));
    if (rng.Int(3) == 0) {
      std::vector<P> chunk;
      double s = rng.Uniform(2.5, 5.5);
      for (int k = 0; k < 5; ++k) {
        double b = k * 2 * M_PI / 5 + rng.Uniform(-0.3, 0.3);
        chunk.push_back(p +
                        P{std::cos(b) * s * rng.Uniform(0.7, 1.2), std::sin(b) * s * rng.Uniform(0.6, 1)});
      }
      PolyPath(cr, chunk, true);
      ShadeFill(cr, StoneColour(rng), 1.1);
    } else {
      Block(cr, f, 0, 0, rng.Uniform(6, 9), rng.Uniform(3, 4.2), BrickColour(rng), 1.0);
    }
  }
}

// A picket fence along the ground line; `broken` of the pickets are down or gone.
void Fence(cairo_t* cr, const std::vector<P>& pts, double broken, Rng& rng) {
  Rgb wood = Hex(0x8A7456);
  std::vector<P> feet;
  double along = 0, next = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    double seg = Len(pts[i] - pts[i - 1]);
    while (next <= along + seg) {
      feet.push_back(Lerp(pts[i - 1], pts[i], (next - along) / seg));
      next += 5.5;
    }
    along += seg;
  }
  const double kH = 11;
  // Rails first, broken where the run of pickets is broken.
  for (size_t i = 0; i + 1 < feet.size(); i += 1) {
    if (rng.Uniform(0, 1) < broken * 0.4) continue;
    for (double h : {3.5, 8.5}) {
      Line(cr, feet[i] + P{0, -h}, feet[i + 1] + P{0, -h}, 3.0, OutlineOf(wood));
      Line(cr, feet[i] + P{0, -h}, feet[i + 1] + P{0, -h}, 1.3, Darker(wood, 0.1));
    }
  }
  for (size_t i = 0; i < feet.size(); ++i) {
    P f = feet[i];
    double roll = rng.Uniform(0, 1);
    if (roll < broken * 0.5) continue;
    P top = f + P{rng.Uniform(-1, 1), -kH};
    if (roll < broken)
      top = f + P{rng.Uniform(5, 9) * (rng.Int(2) ? 1 : -1), rng.Uniform(-3, 2)};  // knocked flat
    Line(cr, f, top, 4.0, OutlineOf(wood));
    Line(cr, f, top, 2.2, wood);
    Line(cr, f + P{-0.5, -1}, Lerp(f, top, 0.85) + P{-0.5, 0}, 0.7, Lighter(wood, 0.4), 0.8);
  }
}

// Samples a y-of-x or x-of-y profile into a polyline between two keys.
std::vector<P> Trace(const Profile& f, bool ofY, double from, double to, double step = 4) {
  std::vector<P> pts;
  for (double v = from;; v += step) {
    v = std::min(v, to);
    pts.push_back(ofY ? P{f.At(v), v} : P{v, f.At(v)});
    if (v >= to) break;
  }
  return pts;
}

// ---------------------------------------------------------------- coastal fields

// The sea in the top-left cove, a beach, and farmland split by hedgerows that
// the four trees stand in; a cart track runs from the far side down to the line.
struct Coast {
  enum Region { kSea, kBeach, kPlough, kMeadow, kPasture, kGrass, kWheat, kTrampled };
  Profile shore{{{205, -40}, {188, 0}, {160, 60}, {118, 140}, {70, 220}, {30, 290}, {-10, 360}, {-50, 440}},
                true};
  Profile track{{{432, -30},
                 {422, 40},
                 {405, 120},
                 {388, 200},
                 {386, 262},
                 {405, 330},
                 {448, 395},
                 {505, 450},
                 {540, 520},
                 {552, 640}},
                true};
  Profile h1{{{60, 238}, {152, 258}, {300, 282}, {475, 301}, {640, 318}, {840, 335}}, false};
  Profile h2{{{650, -30}, {662, 60}, {674, 168}, {684, 250}, {690, 320}}, true};
  Profile h3{{{200, 62}, {240, 88}, {288, 117}, {350, 140}, {390, 150}}, false};

  double ShoreDist(double x, double y) const {
    return x - shore.At(y) - (Fbm(y / 30, 3.7, 2, 71) - 0.5) * 16;
  }
  double SandWidth(double y) const { return 38 + Fbm(y / 50, 1.3, 2, 72) * 26; }

  Region RegionAt(double x, double y) const {
    double d = ShoreDist(x, y);
    if (d < 0) return kSea;
    if (d < SandWidth(y)) return kBeach;
    if (y > h1.At(x)) return x < track.At(y) ? kWheat : kTrampled;
    if (x > h2.At(y)) return kMeadow;
    if (x > track.At(y)) return kPlough;
    return y < h3.At(x) ? kPasture : kGrass;
  }

  Rgb Land(double x, double y) const {
    switch (RegionAt(x, y)) {
      case kPlough: {
        double v = (x * 0.97 + y * 0.22) / 7.5 + Fbm(x / 40, y / 40, 2, 81) * 2;
        double furrow = 0.5 + 0.5 * std::sin(v * 2 * M_PI);
        Rgb c = Mix(Hex(0x6F5838), Hex(0x9A7D52), furrow);
        c = Mix(c, pal::kGrassDark, 0.22 * Smooth(0.55, 1, furrow) + Fbm(x / 50, y / 40, 2, 82) * 0.2);
        return c;
      }
      case kWheat: {
        // Mown hay: swaths laid in rows, pale stubble between them.
        double v = (y + x * 0.09) / 11 + Fbm(x / 60, y / 60, 2, 89) * 0.8;
        double swath = Smooth(0.25, 0.45, 0.5 + 0.5 * std::sin(v * 2 * M_PI));
        Rgb stubble = Mix(Hex(0xA7A262), Hex(0xBDB077), Fbm(x / 70, y / 50, 3, 83));
        Rgb hay = Mix(Hex(0x8E9548), Hex(0x7D8A3E), Fbm(x / 30, y / 20, 2, 90));
        Rgb c = Mix(stubble, hay, swath * 0.6);
        double straw = Noise(x / 3.5, y / 1.3, 91);  // lying straw runs along the rows
        return Shade(c, (straw - 0.5) * 0.18);
      }
      case kTrampled: {
        Rgb c = GrassAt(x, y, 84, 0.35);
        return Mix(c, pal::kEarth, 0.55 * Smooth(0.6, 0.75, Fbm(x / 45, y / 32, 3, 85)));
      }
      case kMeadow:
        return GrassAt(x, y, 86, 0.7);
      case kPasture:
        return GrassAt(x, y, 87, 0.62);
      default:
        return GrassAt(x, y, 88, 0.42);
    }
  }

  Rgb At(double x, double y) const {
    double d = ShoreDist(x, y), sand = SandWidth(y);
    Rgb c;
    if (d < 0) {
      double depth = Smooth(0, 140, -d);
      c = Mix(Lighter(pal::kWater, 0.12), Darker(pal::kWater, 0.28), depth);
      double swell = std::sin((d + Fbm(x / 60, y / 40, 3, 73) * 40) / 7.0);
      c = Shade(c, Smooth(0.55, 1, swell) * 0.1 * (1 - depth * 0.5));
      c = Mix(c, Hex(0xE8EEE6), Smooth(-5, -0.5, d) * 0.8);  // surf on the sand
      c = Mix(c, Hex(0xD8E2DC), Smooth(0.72, 0.9, Fbm(x / 9, y / 5, 2, 74)) * Smooth(-30, -12, d) * 0.5);
      return c;
    }
    double ripple = std::sin((d + Fbm(x / 25, y / 25, 2, 75) * 12) / 3.2);
    c = Shade(pal::kSand, ripple * 0.035 + (Fbm(x / 20, y / 16, 3, 76) - 0.5) * 0.12);
    c = Mix(c, Darker(pal::kSand, 0.28), 1 - Smooth(0, 12, d));  // wet sand
    if (d > sand - 30) {
      // Dune grass takes over in ragged clumps rather than a smooth fade.
      double edge = d - sand + (Fbm(x / 11, y / 9, 3, 77) - 0.5) * 46;
      Rgb dune = Mix(Hex(0x8A9150), pal::kGrassLight, Smooth(0, 30, edge));
      dune = Shade(dune, (Noise(x / 1.6, y / 4.5, 92) - 0.5) * 0.2);
      c = Mix(c, dune, Smooth(-4, 3, edge));
      c = Mix(c, Land(x, y), Smooth(10, 34, edge));
    }
    // Behind the line: sand carried up from the beach, trodden flat.
    double back = Smooth(470, 520, y + (Fbm(x / 30, 1, 2, 78) - 0.5) * 30);
    c = Mix(c, Mix(Darker(pal::kSand, 0.12), pal::kEarth, Fbm(x / 26, y / 20, 2, 79) * 0.6), back);
    return Shade(c, Relief(x, y, 70, 80) * 0.07);
  }
};

// Steel beach obstacles, three girders crossed.
void Hedgehog(cairo_t* cr, P c, double s) {
  Rgb steel = Hex(0x5A5C58);
  const P arms[3][2] = {{{-1, -0.5}, {1, 0.6}}, {{1, -0.55}, {-1, 0.55}}, {{0.05, -1}, {-0.05, 0.7}}};
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& a : arms) {
      Line(cr, c + a[0] * s, c + a[1] * s, pass ? 2.2 : 4.4, pass ? steel : OutlineOf(steel));
    }
  }
  Line(cr, c + P{-s * 0.8, -s * 0.5}, c + P{s * 0.1, -s * 0.1}, 0.9, Lighter(steel, 0.5), 0.8);
  // Water lapping round the feet.
  for (const auto& a : arms) {
    P f = c + a[1] * s;
    Ellipse(cr, f.x, f.y + 0.5, 3.2, 1.2);
    SetColor(cr, Hex(0xDCE6E2), 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

void DrawCoast(cairo_t* dst) {
  Coast k;
  Ground g(800, 600);
  g.Pixels([&](double x, double y) { return k.At(x, y); });
  cairo_t* cr = g.cr();
  Rng rng(0xc0a57);
  Track(cr, Spline({{432, -20}, {405, 120}, {386, 262}, {448, 395}, {512, 470}, {538, 512}}, 16), 11,
        Hex(0x8E7550), pal::kGrassDark, rng);
  const Rgb hedge = Hex(0x3E5E27);
  Hedge(cr, Trace(k.h1, false, 122, 378), hedge, rng);
  Hedge(cr, Trace(k.h1, false, 422, 808), hedge, rng);
  Hedge(cr, Trace(k.h2, true, -10, 312), hedge, rng);
  Hedge(cr, Trace(k.h3, false, 226, 384), hedge, rng);
  // Craters: most near the line, where the shelling fell.
  const struct {
    double x, y, r;
  } holes[] = {{556, 405, 21}, {230, 388, 16}, {742, 420, 17}, {526, 135, 13}, {104, 432, 12},
               {310, 468, 11}, {760, 205, 12}, {648, 462, 10}, {470, 60, 9}};
  FootPath(cr, Spline({{142, 92}, {190, 140}, {250, 178}, {320, 196}, {388, 204}}, 12), 4.5, Hex(0x9A8660));
  for (const auto& h : holes) Crater(cr, {h.x, h.y}, h.r, Hex(0x7C6242), rng);
  // Rain has pooled in the deepest holes.
  Puddle(cr, {552, 407}, 8, 4.5, rng);
  Puddle(cr, {739, 422}, 6, 3.5, rng);
  for (int i = 0; i < 60; ++i) {  // stones turned up by the plough
    P p{rng.Uniform(400, 660), rng.Uniform(0, 290)};
    if (k.RegionAt(p.x, p.y) != Coast::kPlough) continue;
    Block(cr, MakeFrame(p, rng.Uniform(0, 3)), 0, 0, rng.Uniform(2.5, 4.5), rng.Uniform(2, 3),
          StoneColour(rng), 0.8);
  }
  for (int i = 0; i < 1500; ++i) {
    P p{rng.Uniform(0, 800), rng.Uniform(0, 520)};
    Coast::Region r = k.RegionAt(p.x, p.y);
    if (r == Coast::kSea || std::fabs(p.x - k.track.At(p.y)) < 16) continue;
    if (r == Coast::kBeach) {
      double d = k.ShoreDist(p.x, p.y);
      if (d > k.SandWidth(p.y) - 22) Tuft(cr, p, rng.Uniform(5, 8), Hex(0x8C9A4E), rng, 0.85);  // marram
      continue;
    }
    Rgb base = k.At(p.x, p.y);
    Tuft(cr, p, rng.Uniform(3, 5.5), r == Coast::kPlough ? pal::kGrassDark : base, rng, 0.6);
    if ((r == Coast::kMeadow || r == Coast::kPasture) && rng.Int(5) == 0) {
      Ellipse(cr, p.x + rng.Uniform(-6, 6), p.y + rng.Uniform(-4, 4), 1.1, 0.9);
      SetColor(cr, rng.Int(2) ? Hex(0xF2EEDC) : Hex(0xE8D36A), 0.85);
      cairo_fill(cr);
    }
  }
  // Tide line of weed and driftwood.
  for (double y = -5; y < 330; y += rng.Uniform(6, 16)) {
    double x = k.shore.At(y) + 13 + rng.Uniform(-3, 5);
    Ellipse(cr, x, y, rng.Uniform(1, 2.5), rng.Uniform(0.7, 1.3));
    SetColor(cr, Hex(0x5A5236), 0.5);
    cairo_fill(cr);
  }
  Hedgehog(cr, {58, 52}, 7);
  Hedgehog(cr, {100, 18}, 6);
  Hedgehog(cr, {26, 142}, 7);
  g.Grain(0xc0a58, 0.07, 0.1);
  g.PaintTo(dst);
}

// ---------------------------------------------------------------- forest clearing

// A sunny clearing ringed by dark forest: firs close in along the top and the
// right, a path winds down to the line, a small pond lies on the right.
struct Forest {
  Profile path{
      {{330, -30}, {322, 60}, {300, 150}, {292, 240}, {318, 320}, {330, 400}, {305, 470}, {292, 640}}, true};

  double Open(double x, double y) const {
    double e = std::pow((x - 420) / 370, 2) + std::pow((y - 270) / 285, 2);
    e += (Fbm(x / 60, y / 50, 4, 201) - 0.5) * 0.9;
    return 1 - Smooth(0.6, 1.0, e);
  }
  double Pond(double x, double y) const {
    double e = std::hypot((x - 706) / 50, (y - 398) / 27);
    return e + (Fbm(x / 18, y / 14, 2, 202) - 0.5) * 0.35;
  }

  Rgb At(double x, double y) const {
    double open = Open(x, y);
    Rgb grass = GrassAt(x, y, 203, 0.55);
    double sun = Smooth(0.5, 0.72, Fbm(x / 90, y / 70, 3, 204));  // light falling through gaps
    grass = Shade(grass, sun * 0.1 - 0.03);
    double litter = Fbm(x / 24, y / 20, 3, 205);
    Rgb floor = Mix(Hex(0x435A2A), Hex(0x5A5034), Smooth(0.5, 0.75, litter) * 0.8);
    floor = Shade(floor, (Noise(x / 1.3, y / 1.3, 206) - 0.5) * 0.2);  // needles and moss grain
    Rgb c = Mix(floor, grass, Smooth(0.1, 0.6, open));
    c = Darker(c, 0.22 * (1 - Smooth(0, 0.45, open)));
    double pond = Pond(x, y);
    if (pond < 1.35) {
      Rgb mud = Mix(Hex(0x5E5034), Hex(0x4A4A2E), Fbm(x / 10, y / 8, 2, 207));
      c = Mix(c, mud, Smooth(1.35, 1.05, pond));
      Rgb water = Mix(Darker(pal::kWater, 0.1), Darker(pal::kWater, 0.4), Smooth(1, 0.2, pond));
      water = Shade(water, Smooth(0.6, 0.85, Fbm(x / 14, y / 4, 2, 208)) * 0.12);  // sky on ripples
      c = Mix(c, water, Smooth(1.0, 0.9, pond));
    }
    // Behind the line: bare trodden earth.
    double back = Smooth(470, 515, y + (Fbm(x / 30, 2, 2, 209) - 0.5) * 30);
    c = Mix(c, Mix(Hex(0x6A5639), Hex(0x58482F), Fbm(x / 20, y / 16, 2, 210)), back);
    return Shade(c, Relief(x, y, 60, 211) * 0.08);
  }
};

// A fir crown seen from above: boughs radiating from the leader, the long outer
// ones dark, the short upper ones catching the light.
void FirTop(cairo_t* cr, P c, double r, Rng& rng) {
  Rgb base = Hex(0x2F4E2D);
  for (int ring = 0; ring < 3; ++ring) {
    int n = 9 - ring * 2;
    double len = r * (1.0 - ring * 0.3), a0 = rng.Uniform(0, 2 * M_PI);
    Rgb col = Lighter(base, ring * 0.09);
    for (int i = 0; i < n; ++i) {
      double a = a0 + i * 2 * M_PI / n + rng.Uniform(-0.2, 0.2);
      P tip = c + P{std::cos(a) * len * rng.Uniform(0.85, 1.05),
                    std::sin(a) * len * 0.82 * rng.Uniform(0.85, 1.05)};
      bool lit = std::cos(a) + std::sin(a) < -0.3;
      Spray(cr, c, tip, len * 0.28, lit ? Lighter(col, 0.08) : Darker(col, 0.1), rng);
    }
  }
}

// A clump of bracken: fronds with paired leaflets fanning from one root.
void Fern(cairo_t* cr, P base, double size, Rng& rng) {
  Rgb col = Mix(Hex(0x5F8A34), Hex(0x7A8F3A), rng.Uniform(0, 1));
  struct Seg {
    P a, b;
    bool lit;
  };
  std::vector<Seg> segs;
  int fronds = 3 + rng.Int(3);
  for (int f = 0; f < fronds; ++f) {
    double a = -M_PI / 2 + (f - (fronds - 1) / 2.0) * 0.7 + rng.Uniform(-0.2, 0.2);
    P tip = base + P{std::cos(a) * size, std::sin(a) * size * 0.8};
    P mid = Lerp(base, tip, 0.5) + P{0, size * 0.12};
    P d = Unit(tip - base), n{-d.y, d.x};
    for (int k = 1; k < 8; ++k) {
      double t = k / 8.0;
      P p = Lerp(Lerp(base, mid, t), Lerp(mid, tip, t), t);
      double l = size * 0.28 * (1 - t * 0.8);
      for (int s = -1; s <= 1; s += 2) segs.push_back({p, p + n * (s * l) + d * (l * 0.4), s < 0});
    }
    segs.push_back({base, tip, false});
  }
  for (const Seg& s : segs) Line(cr, s.a, s.b, 3.0, OutlineOf(col), 0.7);
  for (const Seg& s : segs) Line(cr, s.a, s.b, 1.5, s.lit ? Lighter(col, 0.18) : Darker(col, 0.1));
}

// Pale chips and sawdust round a felled trunk.
void Chips(cairo_t* cr, P c, double r, Rng& rng) {
  for (int i = 0; i < 26; ++i) {
    double a = rng.Uniform(0, 2 * M_PI), d = r * std::sqrt(rng.Uniform(0.15, 1));
    P p = c + P{std::cos(a) * d, std::sin(a) * d * 0.6};
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_rotate(cr, rng.Uniform(0, M_PI));
    cairo_rectangle(cr, -1.6, -0.7, rng.Uniform(2.2, 4), 1.4);
    cairo_restore(cr);
    SetColor(cr, Mix(Hex(0xD8BC84), Hex(0xB4925E), rng.Uniform(0, 1)), 0.85);
    cairo_fill(cr);
  }
}

void DrawForest(cairo_t* dst) {
  Forest k;
  Ground g(800, 600);
  g.Pixels([&](double x, double y) { return k.At(x, y); });
  cairo_t* cr = g.cr();
  Rng rng(0xf0e57);
  Track(cr, Spline({{330, -20}, {300, 150}, {292, 240}, {318, 320}, {330, 400}, {306, 468}, {298, 515}}, 16),
        9, Hex(0x6E5A3C), Hex(0x3E5526), rng);
  FootPath(cr, Spline({{322, 330}, {420, 350}, {530, 360}, {640, 385}}, 12), 5, Hex(0x6E5A3C));
  const struct {
    double x, y, r;
  } holes[] = {{470, 118, 15}, {566, 442, 18}, {204, 418, 14},
               {712, 205, 12}, {430, 470, 10}, {150, 300, 10}};
  for (const auto& h : holes) Crater(cr, {h.x, h.y}, h.r, Hex(0x5E4C34), rng);
  for (int i = 0; i < 1400; ++i) {
    P p{rng.Uniform(0, 800), rng.Uniform(0, 505)};
    double open = k.Open(p.x, p.y);
    if (k.Pond(p.x, p.y) < 1.1 || std::fabs(p.x - k.path.At(p.y)) < 13) continue;
    if (k.Pond(p.x, p.y) < 1.5) {
      Tuft(cr, p, rng.Uniform(6, 10), Hex(0x6E7E36), rng, 0.9);  // reeds on the bank
      continue;
    }
    if (open < 0.35 && rng.Int(3) > 0) {
      Line(cr, p, p + P{rng.Uniform(-6, 6), rng.Uniform(-3, 3)}, 1.0, Hex(0x4A3A28), 0.6);  // twigs
      continue;
    }
    Tuft(cr, p, rng.Uniform(3, 5.5), k.At(p.x, p.y), rng, 0.6);
  }
  for (int i = 0; i < 160; ++i) {
    P p{rng.Uniform(0, 800), rng.Uniform(20, 470)};
    double open = k.Open(p.x, p.y);
    if (open > 0.1 && open < 0.6 && k.Pond(p.x, p.y) > 1.6 && std::fabs(p.x - k.path.At(p.y)) > 16)
      Fern(cr, p, rng.Uniform(12, 19), rng);
  }
  for (int i = 0; i < 9; ++i) {  // lily pads
    P p{706 + rng.Uniform(-36, 36), 398 + rng.Uniform(-16, 16)};
    if (k.Pond(p.x, p.y) > 0.8) continue;
    double r = rng.Uniform(2.5, 4.2), a = rng.Uniform(0, 2 * M_PI);
    cairo_move_to(cr, p.x, p.y);
    cairo_arc(cr, p.x, p.y, r, a + 0.5, a + 2 * M_PI - 0.1);
    cairo_close_path(cr);
    ShadeFill(cr, Hex(0x5E8A36), 1.0);
  }
  Chips(cr, {195, 146}, 30, rng);
  Chips(cr, {401, 386}, 28, rng);
  Chips(cr, {650, 121}, 28, rng);
  // Undergrowth where the clearing meets the trees.
  for (int i = 0; i < 160; ++i) {
    P p{rng.Uniform(0, 800), rng.Uniform(0, 470)};
    double open = k.Open(p.x, p.y);
    if (open < 0.05 || open > 0.3 || k.Pond(p.x, p.y) < 1.6 || std::fabs(p.x - k.path.At(p.y)) < 18) continue;
    std::vector<P> clump;
    for (int j = 0; j < 4; ++j) clump.push_back(p + P{j * 7.0 + rng.Uniform(-2, 2), rng.Uniform(-4, 4)});
    Hedge(cr, clump, Mix(Hex(0x2F4A26), Hex(0x3E5529), rng.Uniform(0, 1)), rng);
  }
  // Dark forest closing in along the top and the right: two rows of crowns.
  for (int row = 0; row < 2; ++row) {
    for (double x = 120 + row * 20; x < 830; x += rng.Uniform(30, 40)) {
      FirTop(cr, {x, row ? rng.Uniform(-6, 6) : rng.Uniform(-26, -16)}, rng.Uniform(22, 30), rng);
    }
    for (double y = 10 + row * 18; y < 450; y += rng.Uniform(32, 42)) {
      FirTop(cr, {row ? rng.Uniform(794, 802) : rng.Uniform(816, 824), y}, rng.Uniform(22, 30), rng);
    }
  }
  g.Grain(0xf0e58, 0.08, 0.22);
  g.PaintTo(dst);
}

// ---------------------------------------------------------------- town outskirts

// The edge of a shelled town: a cobbled road with a pavement on its left (where
// the lamp stands), a burnt-out house on the right, gardens and broken fences.
struct Town {
  static constexpr double kHalf = 34, kWalk = 42;
  Profile road{
      {{372, -30}, {365, 60}, {352, 160}, {338, 260}, {345, 340}, {375, 420}, {410, 500}, {430, 640}}, true};

  Rgb At(double x, double y) const {
    double d = x - road.At(y);
    Rgb weeds = Mix(GrassAt(x, y, 301, 0.3), Hex(0x7F7F4A), 0.3);
    Rgb dirt = Mix(Hex(0x7C6B4E), Hex(0x6A5E48), Fbm(x / 30, y / 24, 3, 302));
    dirt = Shade(dirt, (Noise(x / 2, y / 2, 303) - 0.5) * 0.16);
    double bare = Smooth(0.38, 0.66, Fbm(x / 80, y / 60, 4, 304)) * 0.85;
    Rgb c = Mix(weeds, dirt, bare);
    // Dust and grit thrown along both sides of the road.
    double near = 1 - Smooth(kHalf, kHalf + 26, d < 0 ? -d - kWalk : d);
    c = Mix(c, Mix(Hex(0x8A7F66), dirt, 0.4), near * 0.7);
    if (std::fabs(d) < kHalf + 1 || (d < 0 && -d < kHalf + kWalk)) c = Hex(0x5E574A);  // grout under stones
    double back = Smooth(470, 515, y + (Fbm(x / 30, 3, 2, 305) - 0.5) * 30);
    c = Mix(c, Mix(Hex(0x7A6650), Hex(0x86695A), Fbm(x / 22, y / 18, 2, 306)), back);
    return Shade(c, Relief(x, y, 60, 307) * 0.06);
  }
};

// Setts laid in rows across the road, the pavement's flags and both kerbs.
void Cobbles(cairo_t* cr, const Town& t, Rng& rng) {
  std::vector<P> centre = Trace(t.road, true, -20, 520, 1);
  double along = 0, next = 0;
  int row = 0;
  for (size_t i = 1; i < centre.size(); ++i) {
    P d = Unit(centre[i] - centre[i - 1]);
    along += Len(centre[i] - centre[i - 1]);
    if (along < next) continue;
    next += 6.4;
    ++row;
    Frame f{centre[i], {-d.y, d.x}, d};  // u across the road, v along it
    f.u = f.u * -1;                      // u points to the right
    double off = (row % 2) * 4.5;
    for (double a = -Town::kHalf + 3 - off; a < Town::kHalf - 3; a += rng.Uniform(8.5, 10)) {
      if (a < -Town::kHalf + 2 || rng.Int(22) == 0) continue;  // a lost sett
      Block(cr, f, a + 4.2, rng.Uniform(-0.4, 0.4), 7.8, 5.4, StoneColour(rng), 0.9);
    }
    if (row % 2 == 0) {
      for (int side = -1; side <= 1; side += 2)
        Block(cr, f, side * (Town::kHalf + 0.5), 0, 4.2, 12.6, Hex(0x9C988C), 1.0);  // kerbs
    }
    if (row % 3 == 0) {
      for (int k = 0; k < 3; ++k) {
        if (rng.Int(14) == 0) continue;
        double a = -Town::kHalf - 3 - k * 13.3 - 6.6;
        Rgb flag = Mix(Hex(0x948E7E), Hex(0x857F70), rng.Uniform(0, 1));
        Block(cr, f, a, 0, 12.6, 18.6, flag, 1.0);
        if (rng.Int(6) == 0) {  // cracked
          P p = f.At(a - 4, -5), q = f.At(a + 3, 6);
          Line(cr, p, q, 0.8, Darker(flag, 0.45), 0.8);
        }
      }
    }
  }
}

// A house burnt down to its footings: brick wall stubs, a tiled floor and heaps.
void Ruin(cairo_t* cr, P o, double w, double h, double rot, Rng& rng) {
  Frame f = MakeFrame(o, rot);
  std::vector<P> floor = {f.At(0, 0), f.At(w, 0), f.At(w, h), f.At(0, h)};
  cairo_save(cr);
  PolyPath(cr, floor, true);
  cairo_clip(cr);
  // Floor tiles under ash: worn, cracked, many gone to bare screed.
  PolyPath(cr, floor, true);
  SetColor(cr, Hex(0x6A6254));
  cairo_fill(cr);
  const double kTile = 8;
  for (double b = 0; b < h; b += kTile) {
    for (double a = 0; a < w; a += kTile) {
      P c = f.At(a + kTile / 2, b + kTile / 2);
      double ash = Fbm(c.x / 26, c.y / 22, 3, 308);
      if (ash > 0.58 || rng.Int(7) == 0) continue;
      bool dark = (static_cast<int>(a / kTile) + static_cast<int>(b / kTile)) % 2;
      Rgb tile = dark ? Hex(0x7E6454) : Hex(0x9C9080);
      std::vector<P> q = {f.At(a + 0.5, b + 0.5), f.At(a + kTile - 0.5, b + 0.5),
                          f.At(a + kTile - 0.5, b + kTile - 0.5), f.At(a + 0.5, b + kTile - 0.5)};
      PolyPath(cr, q, true);
      SetColor(cr, Mix(tile, Hex(0x6A6254), Smooth(0.3, 0.58, ash) * 0.8 + rng.Uniform(0, 0.15)));
      cairo_fill(cr);
    }
  }
  // Soot where the fire burned hottest.
  P hot = f.At(w * 0.6, h * 0.45);
  cairo_pattern_t* g = cairo_pattern_create_radial(hot.x, hot.y, 0, hot.x, hot.y, w * 0.45);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.15, 0.13, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.16, 0.15, 0.13, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  Rubble(cr, f.At(w * 0.3, h * 0.35), 14, rng);
  Rubble(cr, f.At(w * 0.75, h * 0.7), 17, rng);
  // Charred beam across the floor.
  P b0 = f.At(w * 0.15, h * 0.75), b1 = f.At(w * 0.62, h * 0.2);
  Line(cr, b0, b1, 7.5, OutlineOf(Hex(0x3E3428)));
  Line(cr, b0, b1, 5, Hex(0x4A3D30));
  Line(cr, b0 + P{-1, -1.5}, b1 + P{-1, -1.5}, 1.2, Hex(0x7A6A58), 0.7);
  // Wall stubs: the side facing the road has its doorway; the rest is broken here and there.
  struct Wall {
    double a0, b0, a1, b1;
  };
  const Wall walls[] = {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}};
  for (int k = 0; k < 4; ++k) {
    const Wall& wl = walls[k];
    double len = std::hypot(wl.a1 - wl.a0, wl.b1 - wl.b0);
    for (double s = 0; s < len; s += 8) {
      double t = s / len;
      bool door = k == 3 && t > 0.4 && t < 0.58;
      bool breach = (k == 0 && t > 0.55 && t < 0.8) || (k == 2 && t > 0.15 && t < 0.3);
      if (door || breach) continue;
      Frame wf = MakeFrame(f.At(wl.a0 + (wl.a1 - wl.a0) * t, wl.b0 + (wl.b1 - wl.b0) * t),
                           rot + (k % 2 ? M_PI / 2 : 0));
      int courses = 2 + rng.Int(2);
      for (int c = 0; c < courses; ++c)
        Block(cr, wf, (c % 2) * 4, (c - 1) * 4.6, 8.4, 4.4, BrickColour(rng), 1.0);
      if (rng.Int(4) == 0) {
        Block(cr, MakeFrame(wf.At(rng.Uniform(-4, 4), rng.Uniform(8, 14)), rng.Uniform(0, 3)), 0, 0, 7.5, 3.8,
              BrickColour(rng), 1.0);
      }
    }
  }
}

void DrawTown(cairo_t* dst) {
  Town k;
  Ground g(800, 600);
  g.Pixels([&](double x, double y) { return k.At(x, y); });
  cairo_t* cr = g.cr();
  Rng rng(0x70e57);
  Cobbles(cr, k, rng);
  Puddle(cr, {350, 232}, 11, 5, rng);
  Puddle(cr, {382, 418}, 8, 4, rng);
  Ruin(cr, {560, 48}, 176, 132, -0.06, rng);
  Ruin(cr, {64, 70}, 104, 84, 0.05, rng);
  // A vegetable garden with its fence half down.
  Frame gf = MakeFrame({46, 330}, 0.04);
  for (double b = 6; b < 96; b += 11) {
    std::vector<P> bed = {gf.At(6, b), gf.At(164, b)};
    PolyPath(cr, bed, false);
    SetColor(cr, Hex(0x5A4A34), 0.75);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (double a = 10; a < 160; a += rng.Uniform(7, 11)) {
      P p = gf.At(a, b);
      Tuft(cr, p + P{0, 2}, rng.Uniform(3.5, 5), Hex(0x5F8436), rng, 0.9);
    }
  }
  Fence(cr, {gf.At(0, 0), gf.At(170, 0)}, 0.25, rng);
  Fence(cr, {gf.At(170, 0), gf.At(170, 100)}, 0.45, rng);
  Fence(cr, {gf.At(0, 0), gf.At(0, 100)}, 0.2, rng);
  Fence(cr, {{440, 28}, {452, 120}, {458, 205}}, 0.35, rng);
  std::vector<P> roadside = Trace(k.road, true, 236, 430, 6);
  for (P& q : roadside) q.x += Town::kHalf + 16;
  Fence(cr, roadside, 0.3, rng);
  const struct {
    double x, y, r;
  } holes[] = {{600, 372, 19}, {160, 468, 13}, {728, 292, 15}, {250, 60, 12},
               {356, 108, 15}, {520, 455, 12}, {470, 350, 10}, {760, 470, 11}};
  for (const auto& h : holes) Crater(cr, {h.x, h.y}, h.r, Hex(0x6E5E48), rng);
  for (int i = 0; i < 10; ++i) {  // setts thrown out of the road by the hit
    double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(18, 34);
    Block(cr, MakeFrame({356 + std::cos(a) * d, 108 + std::sin(a) * d * 0.8}, rng.Uniform(0, 3)), 0, 0, 7.8,
          5.4, StoneColour(rng), 0.9);
  }
  FootPath(cr, Spline({{388, 152}, {450, 136}, {510, 122}, {560, 116}}, 10), 5, Hex(0x7A6A50));
  for (int i = 0; i < 26; ++i) {  // boards and roof tiles blown out of the houses
    P p = i < 13 ? P{rng.Uniform(530, 780), rng.Uniform(10, 230)}
                 : P{rng.Uniform(30, 220), rng.Uniform(40, 190)};
    Frame f = MakeFrame(p, rng.Uniform(0, M_PI));
    if (rng.Int(2)) {
      Block(cr, f, 0, 0, rng.Uniform(14, 24), 3.2, Mix(Hex(0x8A7456), Hex(0x5E4A36), rng.Uniform(0, 1)), 1.0);
    } else {
      Block(cr, f, 0, 0, 6, 4.5, Hex(0x9A5A40), 0.9);
    }
  }
  Rubble(cr, {622, 226}, 12, rng);
  Rubble(cr, {540, 196}, 8, rng);
  Rubble(cr, {240, 430}, 9, rng);
  Rubble(cr, {520, 300}, 9, rng);
  Rubble(cr, {150, 252}, 10, rng);
  Rubble(cr, {700, 430}, 11, rng);
  for (int i = 0; i < 900; ++i) {
    P p{rng.Uniform(0, 800), rng.Uniform(0, 505)};
    double d = p.x - k.road.At(p.y);
    if (d > -Town::kHalf - Town::kWalk - 4 && d < Town::kHalf + 4) continue;
    Tuft(cr, p, rng.Uniform(3, 6), k.At(p.x, p.y), rng, 0.6);
  }
  g.Grain(0x70e58, 0.07, 0.12);
  g.PaintTo(dst);
}

// ---------------------------------------------------------------- redoubts

constexpr double kRedutW = 800, kRedutH = 112;

// A filled burlap sandbag lying across the wall, its tied end to one side.
void Sandbag(cairo_t* cr, P c, double w, double h, double rot, Rgb col, Rng& rng) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, rot);
  double x0 = -w / 2, x1 = w / 2, y0 = -h / 2, y1 = h / 2, b = h * 0.2;
  cairo_move_to(cr, x0 + 3, y0 + 1);
  cairo_curve_to(cr, x0 + w * 0.3, y0 - b, x1 - w * 0.3, y0 - b, x1 - 3, y0 + 1);
  cairo_curve_to(cr, x1 + 1.5, y0 + h * 0.3, x1 + 1.5, y1 - h * 0.3, x1 - 3, y1 - 1);
  cairo_curve_to(cr, x1 - w * 0.3, y1 + b * 0.7, x0 + w * 0.3, y1 + b * 0.7, x0 + 3, y1 - 1);
  cairo_curve_to(cr, x0 - 1.5, y1 - h * 0.3, x0 - 1.5, y0 + h * 0.3, x0 + 3, y0 + 1);
  cairo_close_path(cr);
  ShadeFillBox(cr, col, x0, y0 - 2, x1 * 0.5, y1 + 3, 1.7);
  // The sewn seam along the top, the folded and tied end.
  bool left = rng.Int(2) == 0;
  double e = left ? x0 + 6 : x1 - 6;
  cairo_move_to(cr, e, y0 + 2);
  cairo_curve_to(cr, e + (left ? -2 : 2), y0 + h * 0.4, e + (left ? -2 : 2), y1 - h * 0.4, e, y1 - 2);
  SetColor(cr, Darker(col, 0.42), 0.7);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  Line(cr, {x0 + 7, y0 + 2.2}, {x1 - 7, y0 + 2.2}, 1.0, Lighter(col, 0.35), 0.7);
  // Weave and sag creases.
  for (int i = 0; i < 5; ++i) {
    double x = rng.Uniform(x0 + 8, x1 - 8), y = rng.Uniform(y0 + 4, y1 - 3);
    Line(cr, {x, y}, {x + rng.Uniform(2, 5), y + rng.Uniform(-0.6, 0.6)}, 0.8, Darker(col, 0.3), 0.45);
  }
  cairo_restore(cr);
}

Rgb BagColour(Rng& rng) {
  const Rgb tones[] = {Hex(0xB59E68), Hex(0xA89262), Hex(0xC2AC74), Hex(0x9C9464), Hex(0xB8A46E)};
  return tones[rng.Int(5)];
}

// A course of bags in running bond from x0 to x1 around height y.
void BagCourse(cairo_t* cr, double y, double w, double h, double shift, Rng& rng, double x0 = -30,
               double x1 = kRedutW + 30) {
  for (double x = x0 + shift; x < x1; x += w - 3 + rng.Uniform(-2, 2)) {
    Sandbag(cr, {x + rng.Uniform(-1, 1), y + rng.Uniform(-1.2, 1.2)}, w + rng.Uniform(-3, 3),
            h + rng.Uniform(-1, 1), rng.Uniform(-0.05, 0.05), BagColour(rng), rng);
  }
}

// A strand of barbed wire sagging from a to b.
void Wire(cairo_t* cr, P a, P b, double sag, Rng& rng) {
  Rgb steel = Hex(0x6A6B66);
  P m = Lerp(a, b, 0.5) + P{0, sag};
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, m.x, m.y, m.x, m.y, b.x, b.y);
    SetColor(cr, pass ? Lighter(steel, 0.25) : OutlineOf(steel), pass ? 0.9 : 0.9);
    cairo_set_line_width(cr, pass ? 0.7 : 1.7);
    cairo_stroke(cr);
  }
  double len = Len(b - a);
  for (double d = rng.Uniform(2, 5); d < len; d += rng.Uniform(5, 7)) {
    double t = d / len;
    P p = Lerp(Lerp(a, m, t), Lerp(m, b, t), t);
    Line(cr, p + P{-1.6, -1.6}, p + P{1.6, 1.6}, 1.1, OutlineOf(steel), 0.9);
    Line(cr, p + P{-1.6, 1.6}, p + P{1.6, -1.6}, 1.1, OutlineOf(steel), 0.9);
  }
}

// An iron picket driven into the ground, leaning a little.
void Picket(cairo_t* cr, P foot, double h, double lean) {
  Rgb iron = Hex(0x5C5A52);
  P top = foot + P{lean, -h};
  Line(cr, foot, top, 4.2, OutlineOf(iron));
  Line(cr, foot, top, 2.2, iron);
  Line(cr, foot + P{-0.6, -2}, top + P{-0.6, 1}, 0.8, Lighter(iron, 0.4), 0.8);
}

// A loose roll of concertina wire lying along the ground.
void Concertina(cairo_t* cr, double x0, double x1, double y, Rng& rng) {
  Rgb steel = Hex(0x6A6B66);
  for (int pass = 0; pass < 2; ++pass) {
    for (double x = x0; x < x1; x += 4.2) {
      double ry = 7 + std::sin(x * 0.05) * 1.2;
      cairo_save(cr);
      cairo_translate(cr, x, y - ry + rng.Uniform(-0.4, 0.4));
      cairo_rotate(cr, 0.25);
      Ellipse(cr, 0, 0, 5.2, ry);
      cairo_restore(cr);
      SetColor(cr, pass ? Lighter(steel, 0.3) : OutlineOf(steel), pass ? 0.8 : 0.75);
      cairo_set_line_width(cr, pass ? 0.6 : 1.3);
      cairo_stroke(cr);
    }
  }
}

// Fades the strip's lowest rows so the trench floor melts into the battlefield.
void FadeBottom(cairo_t* cr, double from, double to) {
  cairo_save(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, from, 0, to);
  cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
  cairo_set_source(cr, g);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
}

// The trodden floor behind the wall, where the hero stands.
void TrenchFloor(cairo_t* cr, double y0, Rgb ground, uint32_t seed) {
  Rng rng(seed);
  cairo_rectangle(cr, 0, y0, kRedutW, kRedutH - y0);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, kRedutH);
  Rgb top = Darker(ground, 0.2);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.4, ground.r, ground.g, ground.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int i = 0; i < 900; ++i) {
    double x = rng.Uniform(0, kRedutW), y = rng.Uniform(y0, kRedutH);
    Ellipse(cr, x, y, rng.Uniform(0.6, 1.8), rng.Uniform(0.5, 1.1));
    SetColor(cr, rng.Int(2) ? Lighter(ground, 0.2) : Darker(ground, 0.25), 0.5);
    cairo_fill(cr);
  }
  // Boot prints up and down the line.
  for (int i = 0; i < 60; ++i) {
    double x = rng.Uniform(0, kRedutW), y = rng.Uniform(y0 + 6, kRedutH - 8);
    for (int k = 0; k < 2; ++k) {
      Ellipse(cr, x + k * 6, y + (k ? 3 : 0), 1.8, 3.2);
      SetColor(cr, Darker(ground, 0.22), 0.45);
      cairo_fill(cr);
    }
  }
  // Spent cartridge cases.
  for (int i = 0; i < 40; ++i) {
    double x = rng.Uniform(0, kRedutW), y = rng.Uniform(y0 + 3, kRedutH - 6);
    Line(cr, {x, y}, {x + 2.6, y + rng.Uniform(-1, 1)}, 1.3, Hex(0xC9A648), 0.9);
  }
}

void DrawRedoubtSand(cairo_t* cr) {
  Rng rng(0x5a4d);
  TrenchFloor(cr, 70, Hex(0xB9A372), 0x5a4e);
  // Wire on the enemy side: pickets with strands between and coils in front.
  std::vector<P> feet;
  for (double x = 18; x < kRedutW; x += rng.Uniform(58, 72)) feet.push_back({x, 33 + rng.Uniform(-2, 2)});
  Concertina(cr, -10, 260, 30, rng);
  Concertina(cr, 330, 520, 29, rng);
  Concertina(cr, 590, 810, 30, rng);
  for (const P& f : feet) Picket(cr, f, 26 + rng.Uniform(-3, 3), rng.Uniform(-2, 2));
  for (size_t i = 0; i + 1 < feet.size(); ++i) {
    P a = feet[i], b = feet[i + 1];
    Wire(cr, a + P{0, -24}, b + P{0, -24}, 3, rng);
    Wire(cr, a + P{0, -14}, b + P{0, -14}, 2.5, rng);
    Wire(cr, a + P{0, -24}, b + P{0, -6}, 1.5, rng);
  }
  // Kit left on the floor behind the wall: ammunition boxes and spare bags.
  for (double x : {96.0, 452.0, 730.0}) {
    Rgb box = Hex(0x5E6A34);
    cairo_save(cr);
    cairo_translate(cr, x, 88);
    cairo_rotate(cr, rng.Uniform(-0.08, 0.08));
    cairo_rectangle(cr, -13, -5, 26, 7);  // lid
    ShadeFillBox(cr, Lighter(box, 0.12), -13, -5, 13, 2, 1.5);
    cairo_rectangle(cr, -13, 2, 26, 6);  // the side facing us
    ShadeFillBox(cr, Darker(box, 0.12), -13, 2, 13, 8, 1.5);
    cairo_rectangle(cr, -2, -1, 4, 2);  // rope handle and brass catch
    SetColor(cr, Hex(0x8A7A58));
    cairo_fill(cr);
    cairo_rectangle(cr, 8, 3, 2.5, 3);
    SetColor(cr, Hex(0xC9A648));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  for (double x : {270.0, 612.0}) Sandbag(cr, {x, 91}, 38, 14, rng.Uniform(-0.3, 0.3), BagColour(rng), rng);
  // Three courses of bags.
  BagCourse(cr, 72, 46, 20, 0, rng);
  BagCourse(cr, 56, 44, 18, 22, rng);
  BagCourse(cr, 41, 42, 16, 8, rng);
  FadeBottom(cr, 96, kRedutH);
}

// A log lying along the wall from x0 to x1, its sawn end showing on the lit left.
void Log(cairo_t* cr, double x0, double x1, double y, double r, Rng& rng) {
  Rgb bark = Mix(Hex(0x6A5038), Hex(0x5A4532), rng.Uniform(0, 1)), wood = Hex(0xC9A46A);
  cairo_move_to(cr, x0, y - r);
  cairo_line_to(cr, x1, y - r + rng.Uniform(-0.8, 0.8));
  cairo_curve_to(cr, x1 + r * 0.5, y - r, x1 + r * 0.5, y + r, x1, y + r);
  cairo_line_to(cr, x0, y + r);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - r, 0, y + r);
  Rgb hi = Lighter(bark, 0.3), lo = Darker(bark, 0.4);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.35, bark.r, bark.g, bark.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Outline(cr, bark, 1.7);
  // Bark: long furrows, a few knots and a lopped branch.
  for (int i = 0; i < static_cast<int>((x1 - x0) / 9); ++i) {
    double x = rng.Uniform(x0 + 4, x1 - 6), yy = y + rng.Uniform(-r * 0.7, r * 0.7), l = rng.Uniform(8, 20);
    Line(cr, {x, yy}, {std::min(x + l, x1 - 2), yy + rng.Uniform(-0.8, 0.8)}, 0.9,
         yy < y - r * 0.3 ? Lighter(bark, 0.35) : Darker(bark, 0.4), 0.6);
  }
  for (int i = 0; i < static_cast<int>((x1 - x0) / 70) + 1; ++i) {
    double x = rng.Uniform(x0 + 12, x1 - 10), yy = y + rng.Uniform(-r * 0.4, r * 0.3);
    Ellipse(cr, x, yy, 2.4, 1.6);
    ShadeFill(cr, Darker(bark, 0.25), 1.0);
  }
  // Sawn end: rings round the heart.
  Ellipse(cr, x0, y, r * 0.42, r);
  ShadeFillBox(cr, wood, x0 - r * 0.4, y - r, x0 + r * 0.4, y + r, 1.6);
  for (int k = 1; k <= 3; ++k) {
    Ellipse(cr, x0 + 0.3, y + 0.4, r * 0.42 * k / 4, r * k / 4);
    SetColor(cr, Darker(wood, 0.3), 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

// A timber board nailed along the revetment.
void Plank(cairo_t* cr, double x0, double x1, double y, double h, Rng& rng) {
  Rgb wood = Mix(Hex(0x9A7A52), Hex(0x85683F), rng.Uniform(0, 1));
  cairo_rectangle(cr, x0, y, x1 - x0, h);
  ShadeFillBox(cr, wood, 0, y, 0, y + h, 1.5);
  for (int i = 0; i < static_cast<int>((x1 - x0) / 12); ++i) {
    double x = rng.Uniform(x0 + 3, x1 - 10), yy = y + rng.Uniform(1.5, h - 1.5);
    Line(cr, {x, yy}, {x + rng.Uniform(6, 16), yy + rng.Uniform(-0.4, 0.4)}, 0.8, Darker(wood, 0.35), 0.55);
  }
  for (double x : {x0 + 4, x1 - 4}) {
    Ellipse(cr, x, y + h / 2, 1.1, 1.1);
    SetColor(cr, Hex(0x3F3E3A), 0.9);
    cairo_fill(cr);
  }
}

// A post driven in behind the logs to hold them, its top cut round.
void Post(cairo_t* cr, double x, double top, double bottom, double w) {
  Rgb bark = Hex(0x5E4834);
  RoundRect(cr, x - w / 2, top, w, bottom - top, w * 0.45);
  ShadeFillBox(cr, bark, x - w / 2, 0, x + w / 2, 0, 1.7);
  Ellipse(cr, x, top + w * 0.35, w * 0.42, w * 0.26);
  ShadeFill(cr, Hex(0xB89460), 1.0);
  // Wire lashing round the post and the log behind.
  for (double y : {top + 12, top + 16})
    Line(cr, {x - w / 2 - 1, y}, {x + w / 2 + 1, y + 1.5}, 1.1, Hex(0x5A5B57), 0.9);
}

// A knife rest: a beam on crossed legs, wound with wire.
void KnifeRest(cairo_t* cr, double x0, double x1, double y, Rng& rng) {
  Rgb wood = Hex(0x7A6040);
  for (double x = x0; x <= x1 + 0.1; x += (x1 - x0) / 2) {
    Line(cr, {x - 8, y + 8}, {x + 7, y - 16}, 4.6, OutlineOf(wood));
    Line(cr, {x - 8, y + 8}, {x + 7, y - 16}, 2.6, wood);
    Line(cr, {x + 8, y + 8}, {x - 7, y - 16}, 4.6, OutlineOf(wood));
    Line(cr, {x + 8, y + 8}, {x - 7, y - 16}, 2.6, Lighter(wood, 0.1));
  }
  Line(cr, {x0 - 4, y - 4}, {x1 + 4, y - 4}, 5.4, OutlineOf(wood));
  Line(cr, {x0 - 4, y - 4}, {x1 + 4, y - 4}, 3.4, wood);
  Line(cr, {x0 - 3, y - 5}, {x1 + 3, y - 5}, 0.9, Lighter(wood, 0.4), 0.7);
  for (double x = x0 + 3; x < x1; x += 11) Wire(cr, {x, y - 15}, {x + 11, y + 6}, 1, rng);
  Wire(cr, {x0 + 7, y - 15}, {x1 - 7, y - 15}, 3, rng);
}

void DrawRedoubtLogs(cairo_t* cr) {
  Rng rng(0x1095);
  TrenchFloor(cr, 70, Hex(0x6E5A3C), 0x1096);
  // Duckboards along the floor.
  for (double x = -10; x < kRedutW; x += rng.Uniform(130, 160)) {
    double len = rng.Uniform(100, 124), y = 84 + rng.Uniform(-1, 1);
    Line(cr, {x, y + 1}, {x + len, y + 1}, 2.5, Hex(0x4A3A28), 0.9);
    Line(cr, {x, y + 8}, {x + len, y + 8}, 2.5, Hex(0x4A3A28), 0.9);
    for (double sx = x + 3; sx < x + len - 3; sx += 7.5) {
      cairo_rectangle(cr, sx, y - 1, 5.2, 11);
      ShadeFill(cr, Mix(Hex(0x8E7452), Hex(0x7A6244), rng.Uniform(0, 1)), 1.1);
    }
  }
  for (double x = 30; x < kRedutW; x += rng.Uniform(140, 190))
    KnifeRest(cr, x, x + rng.Uniform(60, 80), 28, rng);
  // Two courses of logs, a timber revetment under them, posts in front.
  for (int course = 0; course < 2; ++course) {
    double y = 40 + course * 14, r = 8.5 + course * 0.8;
    for (double x = -20 - course * 70; x < kRedutW;) {
      double len = rng.Uniform(150, 250);
      Log(cr, x, x + len, y + rng.Uniform(-0.8, 0.8), r, rng);
      x += len + rng.Uniform(-2, 4);
    }
  }
  for (double x = -10; x < kRedutW;) {
    double len = rng.Uniform(90, 170);
    Plank(cr, x, x + len, 62, 9, rng);
    Plank(cr, x + rng.Uniform(20, 60), x + len + rng.Uniform(20, 60), 70, 9, rng);
    x += len;
  }
  for (double x = 40; x < kRedutW; x += rng.Uniform(100, 125)) Post(cr, x, 30 + rng.Uniform(-2, 2), 82, 9);
  // Sandbags stopping the odd gap on top.
  for (double x : {180.0, 520.0, 700.0}) {
    Sandbag(cr, {x, 31}, 40, 15, rng.Uniform(-0.06, 0.06), BagColour(rng), rng);
    Sandbag(cr, {x + 34, 32}, 40, 15, rng.Uniform(-0.06, 0.06), BagColour(rng), rng);
  }
  FadeBottom(cr, 96, kRedutH);
}

// A stretch of shot-up brick wall from x0 to x1: a ragged top stepping down brick
// by brick, plaster clinging here and there, its top face catching the light.
void BrickWall(cairo_t* cr, double x0, double x1, double top, double bottom, Rng& rng) {
  std::vector<P> edge;
  double y = top + rng.Uniform(0, 8);
  for (double x = x0; x < x1; x += 6) {
    y = std::clamp(y + rng.Int(3) * 4.5 - 4.5, top, top + 18);
    edge.push_back({x, y});
    edge.push_back({std::min(x + 6, x1), y});
  }
  // Broken ends fall away towards the ground.
  edge.front().y = edge[1].y + 8;
  edge.back().y = edge[edge.size() - 2].y + 10;
  std::vector<P> poly = edge;
  poly.push_back({x1 - 3, bottom});
  poly.push_back({x0 + 3, bottom});
  cairo_save(cr);
  PolyPath(cr, poly, true);
  cairo_clip_preserve(cr);
  SetColor(cr, Hex(0xA3988A));  // mortar
  cairo_fill(cr);
  for (int row = 0; top - 4 + row * 5 < bottom; ++row) {
    double by = top - 4 + row * 5, off = (row % 2) * 6;
    for (double bx = x0 - 12 + off; bx < x1; bx += 12) {
      cairo_rectangle(cr, bx + 0.6, by + 0.6, 10.8, 3.9);
      Rgb b = BrickColour(rng);
      SetColor(cr, Shade(b, (rng.Uniform(0, 1) - 0.5) * 0.15));
      cairo_fill(cr);
    }
  }
  // Plaster patches and scorch.
  for (int i = 0; i < static_cast<int>((x1 - x0) / 40); ++i) {
    BlobPath(cr, rng.Uniform(x0, x1), rng.Uniform(top + 14, bottom - 6), rng.Uniform(5, 10),
             rng.Uniform(3, 6), rng, 0.35);
    SetColor(cr, Hex(0xB4A890), 0.7);
    cairo_fill(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.12);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.08, 0.05, 0.03, 0.35);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  PolyPath(cr, poly, true);
  Outline(cr, Hex(0x7C5040), 1.8);
  // The wall's broken top, seen from above: a lit strip along the edge.
  for (size_t i = 0; i + 1 < edge.size(); ++i) {
    if (i % 2) continue;
    Line(cr, edge[i] + P{1, 1.6}, edge[i + 1] + P{-1, 1.6}, 2.2, Hex(0xC29A7C), 0.9);
  }
}

void DrawRedoubtRubble(cairo_t* cr) {
  Rng rng(0xb41c);
  TrenchFloor(cr, 70, Hex(0x7C6A58), 0xb41d);
  // Out in front: a twisted girder, loose rubble and a strand of wire on pickets.
  Rubble(cr, {90, 26}, 12, rng);
  Rubble(cr, {430, 24}, 10, rng);
  Rubble(cr, {690, 27}, 13, rng);
  Rgb steel = Hex(0x5E5750);
  std::vector<P> girder = Spline({{230, 10}, {262, 18}, {300, 22}, {330, 33}}, 8);
  // A bent I-beam: the web in shade between two lit flanges, rust along it.
  PolyPath(cr, girder, false);
  SetColor(cr, OutlineOf(steel));
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  PolyPath(cr, girder, false);
  SetColor(cr, Darker(Hex(0x6E5A4A), 0.25));
  cairo_set_line_width(cr, 7);
  cairo_stroke(cr);
  for (double side : {-2.6, 2.6}) {
    PolyPath(cr, Offset(girder, side), false);
    SetColor(cr, side < 0 ? Lighter(Hex(0x7A6452), 0.2) : Hex(0x6E5A4A));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
  }
  std::vector<P> feet;
  for (double x = 40; x < kRedutW; x += rng.Uniform(90, 120)) feet.push_back({x, 32 + rng.Uniform(-2, 2)});
  for (const P& f : feet) Picket(cr, f, 22, rng.Uniform(-3, 3));
  for (size_t i = 0; i + 1 < feet.size(); ++i) {
    Wire(cr, feet[i] + P{0, -20}, feet[i + 1] + P{0, -20}, 4, rng);
    Wire(cr, feet[i] + P{0, -10}, feet[i + 1] + P{0, -10}, 3, rng);
  }
  // Wall: stretches of brick with sandbags filling the breaches between them.
  const double cuts[] = {-10, 130, 225, 385, 470, 640, 722, 810};
  for (int k = 0; k + 1 < 8; ++k) {
    double x0 = cuts[k], x1 = cuts[k + 1];
    if (k % 2 == 0) {
      BrickWall(cr, x0, x1, 30, 80, rng);
    } else {
      cairo_save(cr);
      cairo_rectangle(cr, x0 - 14, 0, x1 - x0 + 28, kRedutH);
      cairo_clip(cr);
      BagCourse(cr, 72, 44, 19, 0, rng, x0 - 10, x1 + 10);
      BagCourse(cr, 56, 42, 18, 20, rng, x0 - 10, x1 + 10);
      BagCourse(cr, 41, 40, 16, 6, rng, x0 - 6, x1 + 6);
      cairo_restore(cr);
    }
  }
  // Bricks fallen at the wall's foot on our side.
  for (int i = 0; i < 40; ++i) {
    Block(cr, MakeFrame({rng.Uniform(0, kRedutW), rng.Uniform(82, 92)}, rng.Uniform(-0.6, 0.6)), 0, 0, 8.5, 4,
          BrickColour(rng), 1.0);
  }
  FadeBottom(cr, 96, kRedutH);
}

}  // namespace
}  // namespace ag

namespace ag {

void RegisterScenery(Registry& r) {
  r.Add("fon_1", 800, 600, 1, [](cairo_t* cr, int, int, double, double) { DrawCoast(cr); });
  r.Add("fon_2", 800, 600, 1, [](cairo_t* cr, int, int, double, double) { DrawForest(cr); });
  r.Add("fon_3", 800, 600, 1, [](cairo_t* cr, int, int, double, double) { DrawTown(cr); });
  r.Add("redut_1", 800, 112, 2, [](cairo_t* cr, int, int, double, double) { DrawRedoubtSand(cr); });
  r.Add("redut_2", 800, 112, 2, [](cairo_t* cr, int, int, double, double) { DrawRedoubtLogs(cr); });
  r.Add("redut_3", 800, 112, 2, [](cairo_t* cr, int, int, double, double) { DrawRedoubtRubble(cr); });
  for (int k = 1; k <= 4; ++k) {
    r.Add("tree_" + std::to_string(k), 100, 130, 2,
          [k](cairo_t* cr, int, int, double w, double) { DrawTree(cr, TreeKind(k), w); });
  }
  r.Add("pen_1", 70, 60, 2, [](cairo_t* cr, int, int, double, double) { DrawStump(cr, false); });
  r.Add("pen_2", 70, 60, 2, [](cairo_t* cr, int, int, double, double) { DrawStump(cr, true); });
  r.Add("elka_1", 120, 260, 2, [](cairo_t* cr, int, int, double, double) { DrawFir(cr); });
  r.Add("fonar", 90, 220, 2, [](cairo_t* cr, int, int, double, double) { DrawLamp(cr); });
  r.Add("elka_0", 130, 546, 2, [](cairo_t* cr, int, int, double, double h) { DrawEdgeFir(cr, h); });
}

}  // namespace ag
