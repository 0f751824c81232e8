// The enemy soldiers: two kinds of foot soldier, the bomb thrower, the rocket
// soldier, the two paratroopers and the flame-thrower, walking down the field
// towards the hero (front views) or across it (side views), plus the bomb
// throw, the flame and the parachute. Every figure is built from the same
// parts so that the seven kinds read as one army and differ by kit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

namespace {

constexpr double kPi = M_PI;
constexpr double kLine = 1.7;  // outline weight at source size

// Kit colours next to the palette's uniform, helmet and armband.
constexpr Rgb kTrousers = Hex(0x646A59);
constexpr Rgb kBoot = Hex(0x45403A);
constexpr Rgb kLeather = Hex(0x4E4232);
constexpr Rgb kWood = Hex(0x80552F);
constexpr Rgb kSteel = Hex(0x4A4F52);
constexpr Rgb kBrass = Hex(0xBE9A45);
constexpr Rgb kSmock = Hex(0x838A6E);  // the paratroopers' splinter-pattern jump smock
constexpr Rgb kCamo1 = Hex(0x4F5B3A), kCamo2 = Hex(0x8C7552);
constexpr Rgb kTube = Hex(0xB39A5F);  // sand-yellow factory paint of the launcher
constexpr Rgb kTank = Hex(0x50574A);
constexpr Rgb kCanopy = Hex(0xD9D2B6);
constexpr Rgb kCord = Hex(0xCDBB8C);

// The flame picture is taller than the walk so the jet can reach the middle
// of the cell below (35 px at play scale, about 60 px here) while the soldier
// keeps the walk's centre.
constexpr int kFlameFrameH = 128;

struct Pt {
  double x, y;
};
Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(Pt a, double k) { return {a.x * k, a.y * k}; }
Pt Lerp(Pt a, Pt b, double t) { return a + (b - a) * t; }
double Len(Pt a) { return std::hypot(a.x, a.y); }
Pt Unit(Pt a) {
  double l = Len(a);
  return l > 1e-9 ? a * (1 / l) : Pt{0, 1};
}

// Two-bone reach: the joint between `a` and `c` for bones l1, l2, bent to the
// side `bend` (+1 or -1) of the line a-c.
Pt Joint(Pt a, Pt c, double l1, double l2, double bend) {
  Pt d = c - a;
  double dist = std::clamp(Len(d), 1e-3, l1 + l2 - 1e-3);
  Pt u = Unit(d), n{-u.y, u.x};
  double along = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist);
  double off = std::sqrt(std::max(0.0, l1 * l1 - along * along));
  return a + u * along + n * (off * bend);
}

Rgb OutlineOf(Rgb base) { return Mix(Darker(base, 0.7), pal::kOutline, 0.5); }

// The figures are also drawn mirrored (walking left); these keep the light
// coming from the top left of the picture whatever the drawing transform.
void DeviceExtents(cairo_t* cr, double& x0, double& y0, double& x1, double& y1) {
  double ex0, ey0, ex1, ey1;
  cairo_path_extents(cr, &ex0, &ey0, &ex1, &ey1);
  double xs[4] = {ex0, ex1, ex0, ex1}, ys[4] = {ey0, ey0, ey1, ey1};
  x0 = y0 = 1e9;
  x1 = y1 = -1e9;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    x0 = std::min(x0, xs[i]);
    x1 = std::max(x1, xs[i]);
    y0 = std::min(y0, ys[i]);
    y1 = std::max(y1, ys[i]);
  }
}

// Unit normal of direction d (user space) that points towards the light on screen.
Pt LitNormal(cairo_t* cr, Pt d) {
  Pt n{-d.y, d.x};
  double dx = n.x, dy = n.y;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return dx + dy > 0 ? n * -1 : n;
}

// Fills the path with a top-left lit gradient and a soft sheen, then outlines it.
void Lit(cairo_t* cr, Rgb base, double outline = kLine, double sheen = 0.0) {
  double x0, y0, x1, y1;
  DeviceExtents(cr, x0, y0, x1, y1);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  Rgb hi = Lighter(base, 0.26), lo = Darker(base, 0.34);
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (sheen > 0) {
    double w = x1 - x0, h = y1 - y0, cx = x0 + w * 0.32, cy = y0 + h * 0.28;
    cairo_pattern_t* s = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 0.42 * std::max(w, h));
    cairo_pattern_add_color_stop_rgba(s, 0, 1, 1, 0.92, sheen);
    cairo_pattern_add_color_stop_rgba(s, 1, 1, 1, 0.92, 0);
    cairo_set_source(cr, s);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(s);
  }
  if (outline > 0) {
    Outline(cr, base, outline);
  } else {
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

void Stroke(cairo_t* cr, Rgb c, double alpha, double width) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Line(cairo_t* cr, Pt a, Pt b, Rgb c, double alpha, double width) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  Stroke(cr, c, alpha, width);
}

void PolyPath(cairo_t* cr, std::initializer_list<Pt> pts) {
  bool first = true;
  for (Pt p : pts) {
    if (first) {
      cairo_move_to(cr, p.x, p.y);
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
    first = false;
  }
  cairo_close_path(cr);
}

void Ball(cairo_t* cr, Pt c, double rx, double ry, Rgb base, double outline = 1.4, double sheen = 0.2) {
  Ellipse(cr, c.x, c.y, rx, ry);
  Lit(cr, base, outline, sheen);
}

// A rounded rod through `pts`: outline, fill shaded across its width, a lit edge
// and a shaded edge. Limbs, straps, barrels and hoses are all rods.
void Rod(cairo_t* cr, std::initializer_list<Pt> pts, double w, Rgb base, double outline = kLine,
         cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND) {
  std::vector<Pt> p(pts);
  auto path = [&](double shift, double t0, double t1) {
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      Pt n = LitNormal(cr, Unit(p[i + 1] - p[i])) * shift;
      Pt a = Lerp(p[i], p[i + 1], i == 0 ? t0 : 0.0), b = Lerp(p[i], p[i + 1], i + 2 == p.size() ? t1 : 1.0);
      if (i == 0) cairo_move_to(cr, a.x + n.x, a.y + n.y);
      cairo_line_to(cr, a.x + n.x, a.y + n.y);
      cairo_line_to(cr, b.x + n.x, b.y + n.y);
    }
  };
  auto stroke = [&](Rgb c, double alpha, double width) {
    SetColor(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, cap);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  };
  bool round = cap == CAIRO_LINE_CAP_ROUND;
  cairo_save(cr);
  if (outline > 0) {
    if (round) {
      path(0, 0, 1);
      stroke(OutlineOf(base), 1, w + 2 * outline);
    } else {  // square ends get their outline from a slightly longer stroke
      Pt d0 = Unit(p[1] - p[0]), d1 = Unit(p.back() - p[p.size() - 2]);
      p.front() = p.front() - d0 * outline;
      p.back() = p.back() + d1 * outline;
      path(0, 0, 1);
      stroke(OutlineOf(base), 1, w + 2 * outline);
      p.front() = p.front() + d0 * outline;
      p.back() = p.back() - d1 * outline;
    }
  }
  path(0, 0, 1);
  stroke(base, 1, w);
  path(-w * 0.27, round ? 0.05 : 0, round ? 0.95 : 1);
  stroke(Darker(base, 0.3), 1, w * 0.42);
  path(w * 0.22, round ? 0.12 : 0, round ? 0.85 : 1);
  stroke(Lighter(base, 0.3), 0.8, std::max(0.9, w * 0.24));
  cairo_restore(cr);
}

// ---------------------------------------------------------------- the walk

struct Gait {
  double swing[2];  // -1 back .. 1 forward; [0] is the viewer's left leg (front) or far leg (side)
  double lift[2];   // 0 on the ground .. 1 foot highest
  double drop;      // the body sinks at each footfall
  double sway;      // -1..1, what the arms and kit swing with
};

// Frame 0 is the passing pose, legs together, so a held first frame reads as standing.
Gait Walk(int frame, int frames) {
  double a = 2 * kPi * frame / frames, s = std::sin(a), c = std::cos(a);
  return Gait{{s, -s}, {std::max(0.0, c), std::max(0.0, -c)}, 1.4 * s * s, s};
}

enum class Helmet { Plain, Netted, Jump };

struct Kit {
  Helmet helmet = Helmet::Plain;
  bool smock = false;  // paratrooper: camouflage jump smock, harness, bloused trousers
  Rgb tunic = pal::kFieldGrey;
};

// ---------------------------------------------------------------- heads

void HelmetNet(cairo_t* cr, Pt c, double rx, double ry) {
  // A rubber band round the dome with sprigs tucked in: the gunner's mark.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, kPi * 0.05, kPi * 0.95);
  cairo_restore(cr);
  Stroke(cr, Hex(0x2C2F27), 1, 1.8);
  const Rgb leaf = Hex(0x55662F);
  for (double t : {0.18, 0.42, 0.66, 0.86}) {
    double a = kPi * (0.1 + 0.8 * t);
    Pt p{c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
    Pt tip = p + Pt{(t - 0.5) * 5.5, -4.5};
    cairo_move_to(cr, p.x, p.y);
    cairo_curve_to(cr, p.x - 2, p.y - 2, tip.x - 1, tip.y + 1, tip.x, tip.y);
    cairo_curve_to(cr, tip.x + 1.5, tip.y + 2, p.x + 2, p.y - 1, p.x, p.y);
    cairo_close_path(cr);
    Lit(cr, leaf, 1.0);
  }
}

// Front view: the dome seen from above, the flared rim and a sliver of face below it.
void HeadFront(cairo_t* cr, Pt c, Helmet kind) {
  bool jump = kind == Helmet::Jump;
  // Face and chin under the brim.
  Ellipse(cr, c.x, c.y + 11.2, 5.8, jump ? 5.4 : 4.9);
  Lit(cr, pal::kSkin, 1.5);
  cairo_save(cr);
  Ellipse(cr, c.x, c.y + 11.2, 5.8, jump ? 5.4 : 4.9);
  cairo_clip(cr);
  Ellipse(cr, c.x, c.y + 8.6, 7, 2.6);  // the brim's shade over the eyes
  SetColor(cr, Darker(pal::kSkin, 0.7), 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
  Line(cr, {c.x - 2, c.y + 14}, {c.x + 2, c.y + 14}, Darker(pal::kSkin, 0.5), 0.7, 0.9);
  Line(cr, {c.x - 5, c.y + 8}, {c.x - 1, c.y + 15}, kLeather, 0.9, 1.0);  // chin strap
  Rgb shell = pal::kEnemyHelmet;
  if (jump) {
    Ellipse(cr, c.x, c.y + 1.6, 11.4, 8.4);
    Lit(cr, Darker(shell, 0.15), kLine);
    Ellipse(cr, c.x, c.y - 0.2, 10.4, 9.2);
  } else {
    // Coal-scuttle: a wide flared skirt with the dome standing out of it.
    cairo_move_to(cr, c.x - 14.2, c.y + 6.5);
    cairo_curve_to(cr, c.x - 14, c.y - 6, c.x + 14, c.y - 6, c.x + 14.2, c.y + 6.5);
    cairo_curve_to(cr, c.x + 9, c.y + 11.5, c.x - 9, c.y + 11.5, c.x - 14.2, c.y + 6.5);
    cairo_close_path(cr);
    Lit(cr, Darker(shell, 0.15), kLine);
    Ellipse(cr, c.x, c.y - 0.8, 10.6, 9.6);
  }
  Lit(cr, shell, 1.3, 0.28);
  // Brim edge catching the light.
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y - 0.8, jump ? 9.4 : 9.2, kPi * 0.15, kPi * 0.85);
  Stroke(cr, Darker(shell, 0.45), 0.7, 1.2);
  if (kind == Helmet::Netted) HelmetNet(cr, {c.x, c.y - 0.8}, 10.2, 8.8);
  Ball(cr, {c.x - 4.2, c.y - 4.6}, 3.0, 1.8, Lighter(shell, 0.55), 0, 0);
}

// Side view facing right: dome, short visor at the front, the neck guard flaring at the back.
void HeadSide(cairo_t* cr, Pt c, Helmet kind) {
  bool jump = kind == Helmet::Jump;
  // Face: cheek, nose and chin below the visor.
  cairo_move_to(cr, c.x + 1, c.y + 3);
  cairo_line_to(cr, c.x + 9.5, c.y + 4);
  cairo_line_to(cr, c.x + 11.6, c.y + 8.5);
  cairo_line_to(cr, c.x + 9.8, c.y + 9.5);
  cairo_curve_to(cr, c.x + 10.2, c.y + 12.5, c.x + 8, c.y + 14.5, c.x + 4.5, c.y + 14);
  cairo_curve_to(cr, c.x + 1, c.y + 13.5, c.x - 1, c.y + 10, c.x + 1, c.y + 3);
  cairo_close_path(cr);
  Lit(cr, pal::kSkin, 1.5);
  Line(cr, {c.x + 6.5, c.y + 6.3}, {c.x + 8.5, c.y + 6.6}, Darker(pal::kSkin, 0.6), 0.9, 1.1);  // eye
  Line(cr, {c.x + 2, c.y + 6}, {c.x + 4, c.y + 13.5}, kLeather, 0.9, 1.0);                      // chin strap
  Rgb shell = pal::kEnemyHelmet;
  if (jump) {
    cairo_move_to(cr, c.x + 10.5, c.y + 4.5);
    cairo_curve_to(cr, c.x + 11, c.y - 9, c.x - 10, c.y - 10, c.x - 10.5, c.y + 5);
    cairo_curve_to(cr, c.x - 6, c.y + 6.5, c.x + 4, c.y + 6, c.x + 10.5, c.y + 4.5);
  } else {
    cairo_move_to(cr, c.x + 12.5, c.y + 4.2);
    cairo_curve_to(cr, c.x + 11.5, c.y + 1, c.x + 10.5, c.y - 9, c.x - 1, c.y - 9.3);
    cairo_curve_to(cr, c.x - 9, c.y - 9.3, c.x - 11, c.y - 3, c.x - 10.5, c.y + 1.5);
    cairo_curve_to(cr, c.x - 12, c.y + 4, c.x - 14, c.y + 7, c.x - 15.5, c.y + 8.5);
    cairo_curve_to(cr, c.x - 11, c.y + 8.5, c.x - 7, c.y + 5.5, c.x - 3, c.y + 4.5);
    cairo_curve_to(cr, c.x + 3, c.y + 3.5, c.x + 8, c.y + 3.5, c.x + 12.5, c.y + 4.2);
  }
  cairo_close_path(cr);
  Lit(cr, shell, kLine, 0.28);
  // The ridge where the dome turns into the skirt.
  cairo_move_to(cr, c.x - 9.5, c.y + 1.5);
  cairo_curve_to(cr, c.x - 4, c.y + 0.5, c.x + 4, c.y + 0.5, c.x + 10.5, c.y + 2);
  Stroke(cr, Darker(shell, 0.4), jump ? 0.0 : 0.6, 1.0);
  if (kind == Helmet::Netted) {
    cairo_move_to(cr, c.x - 9, c.y + 0.5);
    cairo_curve_to(cr, c.x - 3, c.y - 1.5, c.x + 4, c.y - 1.5, c.x + 10, c.y + 0.5);
    Stroke(cr, Hex(0x2C2F27), 1, 1.8);
    for (double x : {-6.0, -1.0, 4.0}) {
      Pt p{c.x + x, c.y - 0.7};
      PolyPath(cr, {p, p + Pt{-3.5, -4}, p + Pt{-1, -5.5}, p + Pt{1.5, -1}});
      Lit(cr, Hex(0x55662F), 1.0);
    }
  }
  Ball(cr, {c.x - 2.5, c.y - 5.5}, 3.4, 1.8, Lighter(shell, 0.55), 0, 0);
}

// ---------------------------------------------------------------- bodies

// A red band round the upper arm, square-ended so it reads as a band, not a patch.
void Armband(cairo_t* cr, Pt shoulder, Pt elbow, double w) {
  Pt a = Lerp(shoulder, elbow, 0.36), b = Lerp(shoulder, elbow, 0.66);
  Pt n = LitNormal(cr, Unit(b - a));
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cr, w + 0.6);
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  SetColor(cr, pal::kArmband);
  cairo_stroke(cr);
  cairo_set_line_width(cr, w * 0.3);
  cairo_move_to(cr, a.x + n.x * w * 0.22, a.y + n.y * w * 0.22);
  cairo_line_to(cr, b.x + n.x * w * 0.22, b.y + n.y * w * 0.22);
  SetColor(cr, Lighter(pal::kArmband, 0.3));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Sleeve from shoulder through elbow to the hand, with the hand on top.
void Arm(cairo_t* cr, Pt shoulder, Pt elbow, Pt hand, const Kit& kit, bool band, double w = 6.4) {
  Pt wrist = Lerp(elbow, hand, 0.8);
  Rod(cr, {shoulder, elbow, wrist}, w, kit.smock ? kSmock : kit.tunic);
  if (kit.smock) {  // splinter patches along the sleeve
    const double dashes[2][2] = {{3.0, 4.5}, {2.2, 5.3}};
    for (int i = 0; i < 2; ++i) {
      cairo_save(cr);
      cairo_set_dash(cr, dashes[i], 2, i * 3.6);
      cairo_move_to(cr, shoulder.x, shoulder.y);
      cairo_line_to(cr, elbow.x, elbow.y);
      cairo_line_to(cr, wrist.x, wrist.y);
      SetColor(cr, i ? kCamo2 : kCamo1, 0.85);
      cairo_set_line_width(cr, w * (i ? 0.5 : 0.7));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  }
  if (band) Armband(cr, shoulder, elbow, w);
  Ball(cr, hand, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
}

// Small seeds give xorshift a slow start; spread them over the whole range first.
Rng Seeded(uint32_t key) { return Rng(key * 2654435761u + 0x9E3779B9u); }

void SmockCamo(cairo_t* cr, double x0, double y0, uint32_t seed) {
  Rng rng = Seeded(seed);
  for (int i = 0; i < 16; ++i) {
    Pt p{x0 + rng.Uniform(0, 34), y0 + rng.Uniform(0, 28)};
    double a = rng.Uniform(-0.6, 0.6) + (i % 2 ? 0.5 : -0.5), l = rng.Uniform(3.5, 6.5);
    Pt d{std::cos(a) * l, std::sin(a) * l}, n{-d.y * 0.5, d.x * 0.5};
    PolyPath(cr, {p - d, p + n, p + d * 0.8, p - n * 0.7});
    SetColor(cr, i % 3 == 0 ? kCamo2 : kCamo1, 0.85);
    cairo_fill(cr);
  }
}

// Front torso, its top at the shoulders (y0): tunic or smock, belt and buckle.
void TorsoFront(cairo_t* cr, double y0, const Kit& kit) {
  auto shape = [&] {
    cairo_move_to(cr, 21, y0 + 22);
    cairo_curve_to(cr, 19.5, y0 + 15, 18.5, y0 + 8, 19, y0 + 5);
    cairo_curve_to(cr, 19.5, y0 + 1, 23, y0, 27, y0);
    cairo_line_to(cr, 37, y0);
    cairo_curve_to(cr, 41, y0, 44.5, y0 + 1, 45, y0 + 5);
    cairo_curve_to(cr, 45.5, y0 + 8, 44.5, y0 + 15, 43, y0 + 22);
    cairo_line_to(cr, 44, y0 + 25);
    cairo_curve_to(cr, 38, y0 + 26.5, 26, y0 + 26.5, 20, y0 + 25);
    cairo_close_path(cr);
  };
  Rgb cloth = kit.smock ? kSmock : kit.tunic;
  shape();
  Lit(cr, cloth, 0, 0.12);
  if (kit.smock) {
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    SmockCamo(cr, 15, y0 - 2, 0x51a7);
    cairo_restore(cr);
  }
  shape();
  Outline(cr, cloth, kLine);
  // Shade cast by the helmet on the collar.
  Ellipse(cr, 32, y0 + 1.5, 11, 4);
  SetColor(cr, Darker(cloth, 0.6), 0.35);
  cairo_fill(cr);
  // Breast pockets and buttons.
  for (double x : {25.0, 39.0}) {
    Line(cr, {x - 3, y0 + 8}, {x + 3, y0 + 8}, Darker(cloth, 0.4), 0.8, 1.1);
    Line(cr, {x - 3, y0 + 8.6}, {x + 3, y0 + 8.6}, Lighter(cloth, 0.3), 0.5, 0.6);
  }
  for (int i = 0; i < 3; ++i) Ball(cr, {32, y0 + 8.5 + i * 4.5}, 0.9, 0.9, Hex(0x9A9C8E), 0, 0);
  if (kit.smock) {
    for (double x : {24.5, 39.5}) Line(cr, {x, y0 + 1}, {x + (x < 32 ? 2 : -2), y0 + 17}, kLeather, 1, 2.0);
  }
  // Belt with a light buckle.
  RoundRect(cr, 20.3, y0 + 16.5, 23.4, 3.6, 1.2);
  Lit(cr, kLeather, 1.1);
  RoundRect(cr, 30, y0 + 16.3, 4.2, 4, 0.8);
  Lit(cr, Hex(0x9A9C8E), 1.0, 0.3);
}

// Legs seen from the front: the forward leg reaches lower and shows its toe.
void LegsFront(cairo_t* cr, const Gait& g, double hipY, const Kit& kit) {
  int order[2] = {0, 1};
  if (g.swing[0] > g.swing[1]) std::swap(order[0], order[1]);  // the far leg first
  for (int i : order) {
    double side = i == 0 ? -1 : 1, s = g.swing[i], lift = g.lift[i];
    Pt hip{32 + side * 5.4, hipY};
    double footY = 55.6 + 3.0 * s - 3.4 * lift;
    Pt foot{32 + side * 6.2, footY};
    Pt knee = Lerp(hip, foot, 0.45) + Pt{side * 0.6, 0};
    if (kit.smock) {
      Rod(cr, {hip, knee, foot + Pt{0, -2.5}}, 8.2, kTrousers);
      Ball(cr, knee + Pt{0, 1}, 3.2, 2.4, Darker(kTrousers, 0.25), 1.0, 0.1);  // knee pad
      Ellipse(cr, foot.x, foot.y - 0.8, 3.9, 2.6 + 0.9 * std::max(0.0, s));
      Lit(cr, kBoot, 1.4, 0.15);
    } else {
      Rod(cr, {hip, knee}, 8.2, kTrousers);
      Rod(cr, {knee + Pt{0, 0.5}, foot + Pt{0, -1.5}}, 7.2, kBoot);
      Ellipse(cr, foot.x, foot.y, 3.9, 2.2 + 1.0 * std::max(0.0, s));
      Lit(cr, kBoot, 1.4, 0.15);
    }
  }
}

// Side torso facing right, its top at the shoulders (y0).
void TorsoSide(cairo_t* cr, double y0, const Kit& kit) {
  auto shape = [&] {
    cairo_move_to(cr, 26.5, y0 + 22.5);
    cairo_curve_to(cr, 25.5, y0 + 15, 25, y0 + 6, 27, y0 + 1.5);
    cairo_curve_to(cr, 29, y0 - 0.5, 35, y0 - 0.5, 37.5, y0 + 1.5);
    cairo_curve_to(cr, 40.5, y0 + 5, 41, y0 + 12, 39.5, y0 + 18);
    cairo_line_to(cr, 40, y0 + 22.5);
    cairo_curve_to(cr, 36, y0 + 24, 30, y0 + 24, 26.5, y0 + 22.5);
    cairo_close_path(cr);
  };
  Rgb cloth = kit.smock ? kSmock : kit.tunic;
  shape();
  Lit(cr, cloth, 0, 0.12);
  if (kit.smock) {
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    SmockCamo(cr, 16, y0 - 2, 0x7e11);
    cairo_restore(cr);
  }
  shape();
  Outline(cr, cloth, kLine);
  Line(cr, {35, y0 + 8}, {39.5, y0 + 8}, Darker(cloth, 0.4), 0.8, 1.1);  // pocket flap
  RoundRect(cr, 25.7, y0 + 15.5, 14.6, 3.6, 1.2);
  Lit(cr, kLeather, 1.1);
}

// One leg in side view: hip, knee (bent forward), boot with its toe to the right.
void LegSide(cairo_t* cr, Pt hip, double swing, double lift, bool far, const Kit& kit) {
  Rgb tone = far ? Darker(kTrousers, 0.22) : kTrousers;
  Rgb boot = far ? Darker(kBoot, 0.15) : kBoot;
  Pt ankle{hip.x + 7.2 * swing, 57.2 - 4.4 * lift};
  Pt knee = Joint(hip, ankle, 8.8, 8.8, -1);
  double toeDrop = lift > 0.05 ? 1.8 : 0.0;  // a lifted foot hangs toe down
  if (kit.smock) {
    Rod(cr, {hip, knee, Lerp(knee, ankle, 0.75)}, 8.0, tone);
    Ball(cr, knee, 2.6, 2.6, Darker(tone, 0.25), 1.0, 0.1);
  } else {
    Rod(cr, {hip, knee}, 8.0, tone);
  }
  Rod(cr, {kit.smock ? Lerp(knee, ankle, 0.65) : knee, ankle}, 6.6, boot);
  Rod(cr, {ankle + Pt{-1.8, 1}, ankle + Pt{5.2, 1.5 + toeDrop}}, 4.4, boot, 1.4);
}

// ---------------------------------------------------------------- kit

// Rifle from butt to muzzle: stock, steel receiver, fore-end, barrel and bayonet.
void Rifle(cairo_t* cr, Pt butt, Pt muzzle, bool bayonet) {
  auto at = [&](double t) { return Lerp(butt, muzzle, t); };
  if (bayonet) Rod(cr, {at(0.92), at(1.16)}, 1.6, Hex(0x8C9296), 1.1);
  Rod(cr, {at(0.3), at(1.0)}, 2.4, kSteel, 1.3);
  Rod(cr, {at(0.0), at(0.1), at(0.3)}, 5.2, kWood, 1.5);
  Rod(cr, {at(0.3), at(0.42)}, 4.0, kSteel, 1.4);
  Rod(cr, {at(0.43), at(0.8)}, 3.8, kWood, 1.4);
}

// Submachine gun from the folded stock to the muzzle, the long magazine hanging
// down from its middle towards `down`.
void Smg(cairo_t* cr, Pt rear, Pt muzzle, Pt down) {
  auto at = [&](double t) { return Lerp(rear, muzzle, t); };
  Pt mag = at(0.42);
  Rod(cr, {mag, mag + down * 9.0}, 3.4, Darker(kSteel, 0.15), 1.4);
  Rod(cr, {at(0.0), at(0.62)}, 4.6, kSteel, 1.5);
  Rod(cr, {at(0.6), at(1.0)}, 2.6, Darker(kSteel, 0.1), 1.3);
  Rod(cr, {at(0.18), at(0.18) + down * 4.2}, 2.6, Hex(0x5B4030), 1.2);  // pistol grip
}

// Carried time bomb: the iron ball of the thrown bomb with its brass fuse cap.
void CarriedBomb(cairo_t* cr, Pt c, double r, double spark) {
  Ball(cr, c, r, r, Darker(pal::kEnemyHelmet, 0.22), 1.7, 0.4);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r * 0.72, 0, 2 * kPi);
  Stroke(cr, pal::kOutline, 0.4, 0.9);
  Ball(cr, c + Pt{r * 0.15, -r * 0.3}, r * 0.34, r * 0.34, kBrass, 1.1, 0.3);
  Pt a = c + Pt{r * 0.3, -r * 0.55}, b = c + Pt{r * 0.9, -r * 1.15};
  cairo_move_to(cr, a.x, a.y);
  cairo_curve_to(cr, a.x + 2, a.y - 1, b.x - 2, b.y + 1.5, b.x, b.y);
  Stroke(cr, pal::kOutline, 0.9, 2.2);
  cairo_move_to(cr, a.x, a.y);
  cairo_curve_to(cr, a.x + 2, a.y - 1, b.x - 2, b.y + 1.5, b.x, b.y);
  Stroke(cr, kCord, 1, 1.0);
  if (spark > 0) {
    Ball(cr, b, 2.2 * spark, 2.2 * spark, pal::kFire2, 0, 0);
    Ball(cr, b, 1.1 * spark, 1.1 * spark, pal::kFire1, 0, 0);
  }
}

// ---------------------------------------------------------------- soldiers

enum class Kind { Rifleman, Gunner, Bomber, Rocket, Para5, Para6, Flamer };

Kit KitOf(Kind k) {
  Kit kit;
  if (k == Kind::Gunner) kit.helmet = Helmet::Netted;
  if (k == Kind::Para5 || k == Kind::Para6) {
    kit.helmet = Helmet::Jump;
    kit.smock = true;
  }
  return kit;
}

// Where the shoulders and the head of a front figure sit for a given body drop.
struct FrontFrame {
  double top;   // shoulders
  Pt shL, shR;  // viewer's left and right shoulder joints
  Pt head;
};

FrontFrame FrontBody(double drop) {
  double top = 21 + drop;
  return FrontFrame{top, {19.8, top + 6}, {44.2, top + 6}, {32, 13.5 + drop * 0.85}};
}

// Arm from a shoulder to a hand, the elbow falling outward and down.
void FrontArm(cairo_t* cr, Pt sh, Pt hand, const Kit& kit, bool band, double l = 8.6) {
  double side = sh.x < 32 ? -1 : 1;
  Pt e1 = Joint(sh, hand, l, l, 1), e2 = Joint(sh, hand, l, l, -1);
  auto score = [&](Pt e) { return e.x * side + 0.4 * e.y; };
  Pt elbow = score(e1) > score(e2) ? e1 : e2;
  Arm(cr, sh, elbow, hand, kit, band);
}

void RiflemanFront(cairo_t* cr, const Gait& g, const Kit& kit, bool carbine) {
  FrontFrame f = FrontBody(g.drop);
  LegsFront(cr, g, f.top + 21, kit);
  TorsoFront(cr, f.top, kit);
  // Bread bag and mess tin peek out at the hip.
  if (!kit.smock) {
    RoundRect(cr, 40.5, f.top + 18, 6, 7, 2);
    Lit(cr, Hex(0x7B7558), 1.3);
  }
  double b = g.sway * 0.6;
  Pt butt{21.5, f.top + 27 + b}, muzzle{carbine ? 49.0 : 52.0, f.top - (carbine ? 3.0 : 6.0) + b};
  Pt grip = Lerp(butt, muzzle, 0.2), fore = Lerp(butt, muzzle, 0.5);
  FrontArm(cr, f.shL, grip, kit, false);
  FrontArm(cr, f.shR, fore, kit, true);
  HeadFront(cr, f.head, kit.helmet);
  Rifle(cr, butt, muzzle, !carbine);
  Ball(cr, grip, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
  Ball(cr, fore, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
}

void GunnerFront(cairo_t* cr, const Gait& g, const Kit& kit) {
  FrontFrame f = FrontBody(g.drop);
  LegsFront(cr, g, f.top + 21, kit);
  TorsoFront(cr, f.top, kit);
  // Gas-mask canister on its strap at the hip.
  if (!kit.smock) {
    RoundRect(cr, 43, f.top + 13, 5.4, 12, 2.6);
    Lit(cr, Hex(0x687058), 1.3, 0.2);
    for (double y : {17.0, 21.0})
      Line(cr, {43.8, f.top + y}, {47.6, f.top + y}, Darker(Hex(0x687058), 0.4), 0.9, 0.9);
  }
  // Magazine pouches either side of the buckle.
  for (double x : {22.5, 36.5}) {
    for (int i = 0; i < 3; ++i) {
      RoundRect(cr, x + i * 1.9, f.top + 19, 2.4, 6.2, 0.8);
      Lit(cr, Hex(0x6A6650), 0.9);
    }
  }
  double b = g.sway * 0.6;
  Pt rear{43, f.top + 12 + b}, muzzle{19, f.top + 19 + b};
  Pt grip = Lerp(rear, muzzle, 0.2) + Pt{0, 3.5}, fore = Lerp(rear, muzzle, 0.58);
  FrontArm(cr, f.shR, grip, kit, true);
  FrontArm(cr, f.shL, fore, kit, false);
  HeadFront(cr, f.head, kit.helmet);
  Smg(cr, rear, muzzle, Unit({0.25, 1}));
  Ball(cr, grip, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
  Ball(cr, fore, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
}

// ---------------------------------------------------------------- side views

// Side views are drawn facing right; walking left is the mirror image.
void Mirror(cairo_t* cr) {
  cairo_translate(cr, 64, 0);
  cairo_scale(cr, -1, 1);
}

struct SideFrame {
  double top;  // shoulders
  Pt shoulder, hip, head;
};

SideFrame SideBody(double drop) {
  double top = 21 + drop;
  return SideFrame{top, {33, top + 4.5}, {32, top + 19.5}, {33.5, 13.5 + drop * 0.85}};
}

// Arm in side view with the elbow hanging below the line shoulder-hand.
void SideArm(cairo_t* cr, Pt sh, Pt hand, const Kit& kit, bool band, bool far, double l = 8.8) {
  Pt e1 = Joint(sh, hand, l, l, 1), e2 = Joint(sh, hand, l, l, -1);
  Pt elbow = e1.y > e2.y ? e1 : e2;
  Kit k = kit;
  if (far) k.tunic = Darker(kit.tunic, 0.2);
  Arm(cr, sh, elbow, hand, k, band);
}

void SideLegs(cairo_t* cr, const Gait& g, const SideFrame& f, const Kit& kit) {
  LegSide(cr, f.hip + Pt{-0.5, 0}, g.swing[0], g.lift[0], true, kit);
  LegSide(cr, f.hip + Pt{0.5, 0}, g.swing[1], g.lift[1], false, kit);
}

void RiflemanSide(cairo_t* cr, const Gait& g, const Kit& kit, bool carbine) {
  SideFrame f = SideBody(g.drop);
  double b = g.sway * 0.5;
  Pt butt{21, f.top + 15 + b}, muzzle{carbine ? 53.0 : 55.0, f.top + 5.5 + b};
  Pt grip = Lerp(butt, muzzle, 0.24), fore = Lerp(butt, muzzle, 0.64);
  SideArm(cr, f.shoulder + Pt{-1.5, 0}, grip, kit, false, true);
  SideLegs(cr, g, f, kit);
  if (!kit.smock) {  // bread bag and mess tin on the back of the belt
    RoundRect(cr, 21, f.top + 13, 7, 9, 2.5);
    Lit(cr, Hex(0x7B7558), 1.4);
    RoundRect(cr, 22, f.top + 5, 5.5, 8, 2.5);
    Lit(cr, Hex(0x6B7160), 1.3, 0.2);
  }
  TorsoSide(cr, f.top, kit);
  HeadSide(cr, f.head, kit.helmet);
  Rifle(cr, butt, muzzle, !carbine);
  SideArm(cr, f.shoulder, fore, kit, true, false);
}

void GunnerSide(cairo_t* cr, const Gait& g, const Kit& kit) {
  SideFrame f = SideBody(g.drop);
  double b = g.sway * 0.5;
  Pt rear{25, f.top + 13 + b}, muzzle{50, f.top + 12.5 + b};
  Pt grip = Lerp(rear, muzzle, 0.22) + Pt{0, 3.5}, fore = Lerp(rear, muzzle, 0.52) + Pt{0, 1};
  SideArm(cr, f.shoulder + Pt{-1.5, 0}, grip, kit, false, true);
  SideLegs(cr, g, f, kit);
  RoundRect(cr, 21.5, f.top + 9, 5.4, 12, 2.6);  // gas-mask canister
  Lit(cr, Hex(0x687058), 1.3, 0.2);
  TorsoSide(cr, f.top, kit);
  for (int i = 0; i < 3; ++i) {
    RoundRect(cr, 34.5 + i * 2, f.top + 17.5, 2.4, 6.4, 0.8);
    Lit(cr, Hex(0x6A6650), 0.9);
  }
  HeadSide(cr, f.head, kit.helmet);
  Smg(cr, rear, muzzle, Unit({0.1, 1}));
  SideArm(cr, f.shoulder, fore, kit, true, false);
}

// ---------------------------------------------------------------- bomb thrower

// Where the thrower's hands and bomb are; the walk and every throw frame are poses.
struct ThrowPose {
  Gait legs;
  double drop = 0;
  Pt bomb{32, 0};    // relative to the shoulders' top for a held bomb
  bool held = true;  // false: the bomb flies free (absolute position) or is gone
  bool gone = false;
  Pt handL{24.5, 14}, handR{39.5, 14};  // relative to the shoulders' top
  double spark = 0;
};

void DrawThrower(cairo_t* cr, const ThrowPose& p) {
  Kit kit = KitOf(Kind::Bomber);
  FrontFrame f = FrontBody(p.drop);
  Pt top{0, f.top};
  LegsFront(cr, p.legs, f.top + 21, kit);
  TorsoFront(cr, f.top, kit);
  // Satchel with the next bombs at the hip, its strap across the chest.
  Line(cr, {22, f.top + 1}, {41, f.top + 16}, kLeather, 1, 2.2);
  RoundRect(cr, 40, f.top + 15, 8, 9, 2.5);
  Lit(cr, Hex(0x6F684E), 1.4, 0.15);
  Line(cr, {40.5, f.top + 18}, {47.5, f.top + 18}, Darker(Hex(0x6F684E), 0.4), 1, 1.0);
  Pt bomb = p.held ? p.bomb + top : p.bomb;
  FrontArm(cr, f.shL, p.handL + top, kit, false);
  FrontArm(cr, f.shR, p.handR + top, kit, true);
  HeadFront(cr, f.head, kit.helmet);
  if (!p.gone) {
    if (!p.held) {  // a short blur behind the flying bomb
      cairo_move_to(cr, bomb.x - 2, bomb.y - 14);
      cairo_line_to(cr, bomb.x, bomb.y);
      Stroke(cr, Hex(0xDADBD2), 0.45, 7);
    }
    CarriedBomb(cr, bomb, 6.6, p.spark);
  }
  if (p.held) {
    Ball(cr, p.handL + top, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
    Ball(cr, p.handR + top, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
  }
}

ThrowPose ThrowerWalk(const Gait& g) {
  ThrowPose p;
  p.legs = g;
  p.drop = g.drop;
  double b = g.sway * 0.5;
  p.bomb = {32, 18 + b};
  p.handL = {25, 21.5 + b};
  p.handR = {39, 21.5 + b};
  return p;
}

// The throw: crouch and light the cord, swing the bomb up and back over the
// head, bring it forward and let go towards the hero, recover.
ThrowPose ThrowFrame(int frame) {
  ThrowPose p;
  Gait wide{{-0.35, 0.35}, {0, 0}, 0, 0};
  Gait step{{-0.5, 0.9}, {0, 0}, 0, 0};
  p.legs = wide;
  p.spark = 1;
  switch (frame) {
    case 0:  // crouch, cord lit
      p.drop = 2.2;
      p.bomb = {32, 18};
      p.handL = {25.5, 18.5};
      p.handR = {38.5, 18.5};
      break;
    case 1:  // swing up past the left shoulder
      p.drop = 0.8;
      p.bomb = {44.5, 1};
      p.handL = {39.5, 3};
      p.handR = {48.5, 4};
      break;
    case 2:  // top of the wind-up, high above the shoulder
      p.drop = -0.6;
      p.bomb = {46.5, -9};
      p.handL = {41.5, -7.5};
      p.handR = {50.5, -6.5};
      break;
    case 3:  // forward over the head
      p.legs = step;
      p.drop = 1.8;
      p.bomb = {33, 10};
      p.handL = {27, 9};
      p.handR = {39.5, 9};
      break;
    case 4:  // let go: the bomb flies down the field
      p.legs = step;
      p.drop = 3;
      p.held = false;
      p.bomb = {36, 55};
      p.handL = {27.5, 20};
      p.handR = {38.5, 20};
      break;
    default:  // recover, hands empty
      p.legs = Gait{{-0.2, 0.45}, {0, 0}, 0, 0};
      p.drop = 1.2;
      p.gone = true;
      p.held = false;
      p.handL = {23.5, 17};
      p.handR = {41, 17};
      break;
  }
  return p;
}

// ---------------------------------------------------------------- rocket soldier

// Launcher tube from its rear to its muzzle, sand painted: square-cut ends, the
// rear guard ring, a band near the front and, seen end on, the dark bore.
void Tube(cairo_t* cr, Pt rear, Pt muzzle, double w, double boreRy) {
  const auto kButt = CAIRO_LINE_CAP_BUTT;
  Pt d = Unit(muzzle - rear);
  Rod(cr, {rear, muzzle}, w, kTube, 1.6, kButt);
  Rod(cr, {rear, rear + d * 2.4}, w + 2.6, Darker(kTube, 0.18), 1.4, kButt);
  Rod(cr, {muzzle - d * 5, muzzle - d * 3.4}, w + 1.0, Darker(kTube, 0.25), 1.0, kButt);
  if (boreRy > 0) {
    Ellipse(cr, muzzle.x, muzzle.y, w * 0.62, boreRy);
    Lit(cr, Darker(kTube, 0.1), 1.3);
    Ellipse(cr, muzzle.x, muzzle.y + 0.3, w * 0.4, boreRy * 0.62);
    SetColor(cr, Hex(0x24231E));
    cairo_fill(cr);
  } else {  // the muzzle rim seen from the side
    Pt n{-d.y, d.x};
    Line(cr, muzzle + n * (w * 0.5), muzzle - n * (w * 0.5), Darker(kTube, 0.45), 1, 1.2);
  }
}

void RocketFront(cairo_t* cr, const Gait& g) {
  Kit kit = KitOf(Kind::Rocket);
  FrontFrame f = FrontBody(g.drop);
  double b = g.sway * 0.5;
  // A spare rocket's fins stick up from the back pack.
  Rod(cr, {{45.5, f.top - 6}, {44.5, f.top + 6}}, 5.2, Hex(0x5E6450), 1.4);
  PolyPath(cr, {{42, f.top - 5}, {49, f.top - 5}, {48, f.top - 10}, {43, f.top - 10}});
  Lit(cr, Hex(0x4E5344), 1.2);
  LegsFront(cr, g, f.top + 21, kit);
  TorsoFront(cr, f.top, kit);
  Pt rear{10.5, f.top - 15.5 + b}, muzzle{22.5, f.top + 22 + b};
  Pt handL{19.5, f.top + 16 + b}, handR{25.5, f.top + 12 + b};
  FrontArm(cr, f.shR, handR, kit, true);
  HeadFront(cr, f.head, kit.helmet);
  Tube(cr, rear, muzzle, 7.6, 3.4);
  FrontArm(cr, f.shL, handL, kit, false);
  Ball(cr, handR, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
}

void RocketSide(cairo_t* cr, const Gait& g) {
  Kit kit = KitOf(Kind::Rocket);
  SideFrame f = SideBody(g.drop);
  double b = g.sway * 0.4;
  Pt rear{5, f.top + 2 + b}, muzzle{58, f.top - 1 + b};
  Pt grip{43, f.top + 6 + b}, fore{48.5, f.top + 4 + b};
  SideArm(cr, f.shoulder + Pt{-1.5, 0}, grip, kit, false, true);
  SideLegs(cr, g, f, kit);
  // Carrier with a spare rocket on the back.
  RoundRect(cr, 19, f.top + 1, 8, 15, 2.5);
  Lit(cr, Hex(0x5E6450), 1.4, 0.15);
  PolyPath(cr, {{19.5, f.top + 1}, {26.5, f.top + 1}, {25.5, f.top - 4}, {20.5, f.top - 4}});
  Lit(cr, Hex(0x4E5344), 1.2);
  TorsoSide(cr, f.top, kit);
  Tube(cr, rear, muzzle, 7.4, 0);  // on the far shoulder, behind the head
  HeadSide(cr, f.head, kit.helmet);
  // The shield, seen edge on, and the grip under the tube.
  PolyPath(cr, {{45, f.top - 9 + b}, {47.5, f.top - 9 + b}, {48, f.top + 8 + b}, {45.5, f.top + 8 + b}});
  Lit(cr, Darker(kTube, 0.12), 1.3);
  Rod(cr, {grip + Pt{0, -3}, grip}, 2.6, Hex(0x5B4030), 1.2);
  SideArm(cr, f.shoulder, fore, kit, true, false);
}

// ---------------------------------------------------------------- flame-thrower

constexpr Pt kNozzle{32.5, 51.5};  // the wand's tip in the flame-thrower's front view

void FlamerBody(cairo_t* cr, const Gait& g, double pilot, bool firing) {
  Kit kit = KitOf(Kind::Flamer);
  FrontFrame f = FrontBody(g.drop);
  double b = firing ? 0 : g.sway * 0.5;
  // The two fuel tanks on his back stand up either side of the helmet.
  for (double x : {14.5, 40.5}) {
    RoundRect(cr, x, f.top - 18, 9, 27, 4.5);
    Lit(cr, kTank, 1.7, 0.3);
    Line(cr, {x + 1, f.top - 11}, {x + 8, f.top - 11}, Darker(kTank, 0.4), 0.9, 1.0);
  }
  Rod(cr, {{22.5, f.top - 14}, {41.5, f.top - 14}}, 2.6, kBrass, 1.2);  // manifold
  Ball(cr, {32, f.top - 14}, 2.6, 2.6, kBrass, 1.2, 0.3);
  LegsFront(cr, g, f.top + 21, kit);
  TorsoFront(cr, f.top, kit);
  Line(cr, {21, f.top + 1}, {21, f.top + 16}, kLeather, 1, 2.2);  // harness straps
  Line(cr, {43, f.top + 1}, {43, f.top + 16}, kLeather, 1, 2.2);
  Pt rear{29.5, f.top + 11 + b}, tip = kNozzle + Pt{0, g.drop + b};
  // The hose from the tank round his side to the back of the wand.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, 17, f.top + 3);
    cairo_curve_to(cr, 11, f.top + 9, 13, f.top + 19, rear.x - 1, rear.y + 1.5);
    if (pass == 0) {
      Stroke(cr, OutlineOf(Hex(0x3E3A33)), 1, 5.4);
    } else {
      Stroke(cr, Hex(0x4C483F), 1, 2.6);
    }
  }
  Pt handR = Lerp(rear, tip, 0.12) + Pt{-2.2, 0}, handL = Lerp(rear, tip, 0.5) + Pt{2.6, 0};
  FrontArm(cr, f.shL, handR, kit, false);
  FrontArm(cr, f.shR, handL, kit, true);
  HeadFront(cr, f.head, kit.helmet);
  Rod(cr, {rear, tip}, 4.4, kSteel, 1.5);
  Rod(cr, {Lerp(rear, tip, 0.8), Lerp(rear, tip, 0.88)}, 5.6, kBrass, 1.1);  // igniter collar
  Ball(cr, handR, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
  Ball(cr, handL, 2.9, 2.6, pal::kSkin, 1.3, 0.15);
  if (pilot > 0) {  // the small pilot flame that keeps the wand ready
    Pt t = tip + Pt{0, 2.0};
    cairo_move_to(cr, t.x - 1.6 * pilot, t.y);
    cairo_curve_to(cr, t.x - 1.8 * pilot, t.y + 2.5 * pilot, t.x - 0.5, t.y + 3.5 * pilot, t.x + 0.3,
                   t.y + 4.4 * pilot);
    cairo_curve_to(cr, t.x + 1.2, t.y + 3 * pilot, t.x + 1.8 * pilot, t.y + 2 * pilot, t.x + 1.6 * pilot,
                   t.y);
    cairo_close_path(cr);
    SetColor(cr, pal::kFire2, 0.95);
    cairo_fill(cr);
    Ball(cr, t + Pt{0, 1}, 0.9 * pilot, 1.2 * pilot, pal::kFire1, 0, 0);
  }
}

// Soft round puff of smoke or fire.
void Puff(cairo_t* cr, Pt c, double r, Rgb col, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x - r * 0.3, c.y - r * 0.3, 0, c.x, c.y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.7, col.r, col.g, col.b, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  cairo_new_path(cr);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// The jet from `from` straight down over `len` px (of `full` at full stretch),
// fattening into rolling, ragged fire; t0 > 0 cuts it off at the nozzle. The
// seed sets this frame's flicker.
void FlameJet(cairo_t* cr, Pt from, double len, double full, double t0, uint32_t seed, double smoke) {
  Rng rng = Seeded(seed);
  double wob = rng.Uniform(0, 2 * kPi);
  auto centre = [&](double t) { return from + Pt{std::sin(wob + t * 5.0) * 2.2 * t, len * t}; };
  auto radius = [&](double t) { return 2.0 + 11.0 * std::pow(t * len / full, 1.3); };
  auto tAt = [&](double u) { return t0 + (1 - t0) * std::sqrt(u); };  // more fire towards the end
  // Warm light spilling round the jet.
  for (double t : {0.3, 0.65}) {
    if (t >= t0) Puff(cr, centre(t), radius(t) * 1.8 + 4, pal::kFire2, 0.22);
  }
  // Oily smoke rolling off the far end and up the sides.
  for (int i = 0; i < 11; ++i) {
    double t = tAt(rng.Uniform(0.3, 1.0));
    double side = i % 2 ? 1 : -1;
    Pt c = centre(t) + Pt{side * radius(t) * rng.Uniform(0.6, 1.2), rng.Uniform(-4, 7)};
    Puff(cr, c, rng.Uniform(4.5, 8.5), i % 3 ? pal::kSmoke1 : pal::kSmoke2, 0.7 * smoke);
  }
  struct Layer {
    Rgb col;
    double spread, size;
    int count;
  };
  const Layer layers[] = {{Darker(pal::kFire3, 0.12), 0.75, 0.62, 34},
                          {pal::kFire3, 0.62, 0.58, 30},
                          {pal::kFire2, 0.45, 0.5, 28},
                          {pal::kFire1, 0.22, 0.36, 22}};
  for (int li = 0; li < 4; ++li) {
    const Layer& L = layers[li];
    // The tube of fire itself, so the blobs never leave gaps along the axis.
    for (int i = 0; i <= 20; ++i) {
      double t = t0 + (1 - t0) * i / 20.0;
      double r = radius(t) * L.size * (li == 3 ? 1.3 - 0.8 * t : 1.0);
      Pt c = centre(t);
      SetColor(cr, L.col);
      cairo_new_path(cr);
      cairo_arc(cr, c.x, c.y, std::max(0.4, r), 0, 2 * kPi);
      cairo_fill(cr);
    }
    // Ragged billows round it.
    for (int i = 0; i < L.count; ++i) {
      double t = tAt(rng.Uniform(0, 1));
      double r = radius(t);
      Pt c = centre(t) + Pt{rng.Uniform(-1, 1) * r * L.spread, rng.Uniform(-0.6, 0.5) * r * L.spread};
      double rr = r * L.size * rng.Uniform(0.55, 1.0) * (li == 3 ? 1.2 - 0.7 * t : 1.0);
      SetColor(cr, L.col);
      cairo_new_path(cr);
      cairo_arc(cr, c.x, c.y, std::max(0.4, rr), 0, 2 * kPi);
      cairo_fill(cr);
    }
  }
  // Loose licks breaking off the edges and the far end.
  for (int i = 0; i < 10; ++i) {
    double t = tAt(rng.Uniform(0.2, 1.0));
    double side = i % 2 ? 1 : -1;
    Pt c = centre(t) + Pt{side * radius(t) * rng.Uniform(0.8, 1.15), rng.Uniform(-4, 5)};
    double rr = rng.Uniform(1.2, 2.6);
    Ellipse(cr, c.x, c.y, rr, rr * 1.5);
    SetColor(cr, i % 3 ? pal::kFire3 : pal::kFire2, 0.9);
    cairo_fill(cr);
  }
}

// Six frames: ignition, the jet growing to the cell below, licking, cut off.
void DrawFlame(cairo_t* cr, int frame) {
  cairo_translate(cr, 0, (kFlameFrameH - 64) / 2.0);  // the soldier keeps the walk's centre
  Gait braced{{-0.3, 0.3}, {0, 0}, 0.8, 0};
  FlamerBody(cr, braced, 0, true);
  Pt from = kNozzle + Pt{0, braced.drop + 2.5};
  // The fire reaches the middle of the cell below: the soldier's centre plus
  // 35 px at play scale, about 60 px here, counting the fireball's radius.
  const double reach = std::max(6.0, (kFlameFrameH - 64) / 2.0 + 48 - from.y);
  struct Step {
    double len, cut, smoke;
  };
  const Step steps[] = {{0.3, 0, 0.2}, {0.7, 0, 0.4}, {1.0, 0, 0.7},
                        {1.0, 0, 0.9}, {1.0, 0, 1.0}, {1.0, 0.55, 1.0}};
  const Step& s = steps[std::clamp(frame, 0, 5)];
  FlameJet(cr, from, reach * s.len, reach, s.cut, static_cast<uint32_t>(frame) + 11, s.smoke);
  // Heat glow round the nozzle while the valve is open.
  if (s.cut == 0) Puff(cr, from, 6, pal::kFire1, 0.8);
}

// ---------------------------------------------------------------- parachute

constexpr Pt kHarness{33, 55};  // where the lines meet: the soldier's centre

// Canopy seen from the front and a little above, eight gores, scalloped hem.
void DrawCanopy(cairo_t* cr) {
  const int kGores = 8;
  const double cx = 33, top = 2.5, hemY = 29, halfW = 31;
  std::vector<Pt> hem;
  for (int i = 0; i <= kGores; ++i) {
    double a = kPi * i / kGores;  // around the front half of the rim
    hem.push_back({cx - halfW * std::cos(a), hemY + 3.5 * std::sin(a)});
  }
  // Lines first: from each hem point to the harness.
  for (const Pt& h : hem) Line(cr, h, kHarness, Hex(0x5A5646), 0.95, 1.0);
  auto shell = [&] {
    cairo_move_to(cr, hem[0].x, hem[0].y);
    cairo_curve_to(cr, cx - halfW - 1, top + 4, cx - halfW * 0.45, top, cx, top);
    cairo_curve_to(cr, cx + halfW * 0.45, top, cx + halfW + 1, top + 4, hem[kGores].x, hem[kGores].y);
    for (int i = kGores; i > 0; --i) {
      Pt a = hem[i], b = hem[i - 1];
      Pt m = Lerp(a, b, 0.5) + Pt{0, -3.2};
      cairo_curve_to(cr, a.x, a.y, m.x, m.y, b.x, b.y);
    }
    cairo_close_path(cr);
  };
  shell();
  Lit(cr, kCanopy, 0, 0.25);
  cairo_save(cr);
  shell();
  cairo_clip(cr);
  // Alternate gores a shade darker, the seams running up to the vent.
  for (int i = 0; i < kGores; ++i) {
    Pt a = hem[i], b = hem[i + 1];
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x + (cx - a.x) * 0.1, top + 6, cx + (a.x - cx) * 0.25, top + 1, cx, top + 1);
    cairo_curve_to(cr, cx + (b.x - cx) * 0.25, top + 1, b.x + (cx - b.x) * 0.1, top + 6, b.x, b.y);
    cairo_close_path(cr);
    if (i % 2) {
      SetColor(cr, Darker(kCanopy, 0.22), 0.55);
      cairo_fill(cr);
    } else {
      cairo_new_path(cr);
    }
  }
  for (int i = 1; i < kGores; ++i) {
    Pt a = hem[i];
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, a.x + (cx - a.x) * 0.1, top + 6, cx + (a.x - cx) * 0.25, top + 1, cx, top + 1);
    Stroke(cr, Darker(kCanopy, 0.4), 0.6, 0.9);
  }
  // Shade along the hem inside.
  cairo_move_to(cr, hem[0].x, hem[0].y - 4);
  for (int i = 1; i <= kGores; ++i) cairo_line_to(cr, hem[i].x, hem[i].y - 4);
  Stroke(cr, Darker(kCanopy, 0.35), 0.35, 4);
  cairo_restore(cr);
  shell();
  Outline(cr, kCanopy, 1.8);
  // Risers and the harness ring.
  Line(cr, {29.5, 47}, kHarness, Hex(0x4E4A3C), 1, 1.6);
  Line(cr, {36.5, 47}, kHarness, Hex(0x4E4A3C), 1, 1.6);
  Ball(cr, kHarness, 1.6, 1.6, Hex(0x9A9C8E), 1.0, 0.3);
}

// The canopy spilling its air: sagging, folded, lines gone slack.
void DrawCollapsed(cairo_t* cr) {
  const double cx = 33;
  std::vector<Pt> hem = {{6, 44},  {12, 40}, {19, 43}, {26, 39}, {33, 42},
                         {40, 38}, {47, 42}, {54, 39}, {60, 44}};
  for (size_t i = 0; i < hem.size(); i += 2) {
    Pt h = hem[i];
    Pt m = Lerp(h, kHarness, 0.5) + Pt{h.x < cx ? -3.0 : 3.0, 3};
    cairo_move_to(cr, h.x, h.y);
    cairo_curve_to(cr, m.x, m.y, m.x, m.y, kHarness.x, kHarness.y);
    Stroke(cr, Hex(0x5A5646), 0.9, 1.0);
  }
  auto shell = [&] {
    cairo_move_to(cr, hem[0].x, hem[0].y);
    cairo_curve_to(cr, 2, 32, 12, 18, 22, 21);
    cairo_curve_to(cr, 27, 12, 39, 12, 43, 20);
    cairo_curve_to(cr, 53, 17, 63, 30, hem.back().x, hem.back().y);
    for (size_t i = hem.size() - 1; i > 0; --i) {
      Pt m = Lerp(hem[i], hem[i - 1], 0.5) + Pt{0, -2.5};
      cairo_curve_to(cr, hem[i].x, hem[i].y, m.x, m.y, hem[i - 1].x, hem[i - 1].y);
    }
    cairo_close_path(cr);
  };
  shell();
  Lit(cr, kCanopy, 0, 0.2);
  cairo_save(cr);
  shell();
  cairo_clip(cr);
  for (double x : {14.0, 24.0, 33.0, 42.0, 52.0}) {  // folds
    cairo_move_to(cr, x, 44);
    cairo_curve_to(cr, x - 2, 34, x + 2, 26, x + (x - cx) * 0.2, 18);
    Stroke(cr, Darker(kCanopy, 0.35), 0.55, 2.2);
    cairo_move_to(cr, x + 2, 43);
    cairo_curve_to(cr, x, 34, x + 4, 26, x + 2 + (x - cx) * 0.2, 19);
    Stroke(cr, Lighter(kCanopy, 0.4), 0.5, 1.0);
  }
  cairo_restore(cr);
  shell();
  Outline(cr, kCanopy, 1.8);
  Ball(cr, kHarness, 1.6, 1.6, Hex(0x9A9C8E), 1.0, 0.3);
}

}  // namespace

void RegisterEnemyPictures(Registry& r) {
  using Side = void (*)(cairo_t*, const Gait&);
  // A front view and its two side views.
  auto walker = [&r](const std::string& name, DrawFn front, Side side) {
    r.Add(name, 64, 64, 8, std::move(front));
    r.Add(name + "_left", 64, 64, 8, [side](cairo_t* cr, int f, int n, double, double) {
      Mirror(cr);
      side(cr, Walk(f, n));
    });
    r.Add(name + "_right", 64, 64, 8,
          [side](cairo_t* cr, int f, int n, double, double) { side(cr, Walk(f, n)); });
  };
  walker(
      "nemec_1",
      [](cairo_t* cr, int f, int n, double, double) {
        RiflemanFront(cr, Walk(f, n), KitOf(Kind::Rifleman), false);
      },
      [](cairo_t* cr, const Gait& g) { RiflemanSide(cr, g, KitOf(Kind::Rifleman), false); });
  walker(
      "nemec_2",
      [](cairo_t* cr, int f, int n, double, double) { GunnerFront(cr, Walk(f, n), KitOf(Kind::Gunner)); },
      [](cairo_t* cr, const Gait& g) { GunnerSide(cr, g, KitOf(Kind::Gunner)); });
  r.Add("nemec_3", 64, 64, 8,
        [](cairo_t* cr, int f, int n, double, double) { DrawThrower(cr, ThrowerWalk(Walk(f, n))); });
  r.Add("nemec_3_bomba", 64, 64, 6,
        [](cairo_t* cr, int f, int, double, double) { DrawThrower(cr, ThrowFrame(f)); });
  walker(
      "nemec_4", [](cairo_t* cr, int f, int n, double, double) { RocketFront(cr, Walk(f, n)); },
      [](cairo_t* cr, const Gait& g) { RocketSide(cr, g); });
  walker(
      "nemec_5",
      [](cairo_t* cr, int f, int n, double, double) {
        RiflemanFront(cr, Walk(f, n), KitOf(Kind::Para5), true);
      },
      [](cairo_t* cr, const Gait& g) { RiflemanSide(cr, g, KitOf(Kind::Para5), true); });
  r.Add("nemec_6", 64, 64, 8,
        [](cairo_t* cr, int f, int n, double, double) { GunnerFront(cr, Walk(f, n), KitOf(Kind::Para6)); });
  r.Add("nemec_7", 64, 64, 8, [](cairo_t* cr, int f, int n, double, double) {
    FlamerBody(cr, Walk(f, n), 0.75 + 0.25 * std::sin(f * 2.3), false);
  });
  r.Add("nemec_7_ogon", 64, kFlameFrameH, 6,
        [](cairo_t* cr, int f, int, double, double) { DrawFlame(cr, f); });
  r.Add("parawyt", 66, 80, 2, [](cairo_t* cr, int f, int, double, double) {
    if (f == 1) {
      DrawCanopy(cr);
    } else {
      DrawCollapsed(cr);
    }
  });
}

}  // namespace ag
