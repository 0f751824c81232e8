// Field pickups: the five ordinary mushrooms in their growth stages, the
// exploding and the prize mushroom, and the nine bonus medals.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

namespace {

constexpr double kTau = 2 * M_PI;
constexpr int kSize = 48;
// Where a stem meets the ground. The game stands a mushroom 10 px above its
// planting point and centres the picture, so at 0.78 scale the planting point
// falls 13 source px below the frame centre (y 37); the foot sits a little
// lower so its soil covers that point.
constexpr double kFootX = 24, kFootY = 39;

const Rgb kSpot = Hex(0xF7F0DA);
const Rgb kSoil = Darker(pal::kEarth, 0.15);

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Elliptic arc continuing the current path (cairo_arc in a scaled space).
void ArcPath(cairo_t* cr, double cx, double cy, double rx, double ry, double a0, double a1,
             bool negative = false) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  if (negative) {
    cairo_arc_negative(cr, 0, 0, 1, a0, a1);
  } else {
    cairo_arc(cr, 0, 0, 1, a0, a1);
  }
  cairo_restore(cr);
}

// Fills the current path with light falling from the top left of the circle
// (cx, cy, r), then outlines it. Consumes the path.
void LitFill(cairo_t* cr, Rgb base, double cx, double cy, double r, double outline = 1.8, double light = 0.38,
             double dark = 0.4) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.42, cy - r * 0.5, r * 0.06, cx, cy, r * 1.2);
  Rgb hi = Lighter(base, light), lo = Darker(base, dark);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (outline > 0) {
    Outline(cr, base, outline);
  } else {
    cairo_new_path(cr);
  }
}

// A soft round glow, strongest at r0 and gone at r1.
void Glow(cairo_t* cr, double cx, double cy, double r0, double r1, Rgb c, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  cairo_pattern_add_color_stop_rgba(g, 0.0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1.0, c.r, c.g, c.b, 0.0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r1, 0, kTau);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A four-pointed glint.
void Sparkle(cairo_t* cr, double x, double y, double r, double alpha) {
  if (alpha <= 0 || r <= 0) return;
  Glow(cr, x, y, 0, r * 0.9, Hex(0xFFF6C8), alpha * 0.6);
  cairo_move_to(cr, x, y - r);
  cairo_curve_to(cr, x + r * 0.12, y - r * 0.12, x + r * 0.12, y - r * 0.12, x + r, y);
  cairo_curve_to(cr, x + r * 0.12, y + r * 0.12, x + r * 0.12, y + r * 0.12, x, y + r);
  cairo_curve_to(cr, x - r * 0.12, y + r * 0.12, x - r * 0.12, y + r * 0.12, x - r, y);
  cairo_curve_to(cr, x - r * 0.12, y - r * 0.12, x - r * 0.12, y - r * 0.12, x, y - r);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xFFFDF0), alpha);
  cairo_fill(cr);
}

// ---------------------------------------------------------------------------
// Mushroom parts. Caps are seen from above and a little in front: the dome's
// back silhouette above the rim centre, the front lip as a lower half ellipse.

struct Cap {
  double cx, cy;  // rim centre
  double rx, ry;  // rim ellipse
  double h;       // dome height above the rim centre
};

struct Spot {
  double u, v, r;  // u across (-1..1), v from apex (-1) to front lip (1), radius at full size
};

void DomePath(cairo_t* cr, const Cap& c) {
  cairo_new_sub_path(cr);
  ArcPath(cr, c.cx, c.cy, c.rx, c.h, M_PI, kTau);
  ArcPath(cr, c.cx, c.cy, c.rx, c.ry, 0, M_PI);
  cairo_close_path(cr);
}

void ConePath(cairo_t* cr, const Cap& c) {
  double x = c.cx, y = c.cy, rx = c.rx, h = c.h;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x - rx, y);
  cairo_curve_to(cr, x - rx * 0.78, y - h * 0.42, x - rx * 0.3, y - h * 0.9, x - rx * 0.06, y - h);
  cairo_curve_to(cr, x - rx * 0.02, y - h * 1.02, x + rx * 0.02, y - h * 1.02, x + rx * 0.06, y - h);
  cairo_curve_to(cr, x + rx * 0.3, y - h * 0.9, x + rx * 0.78, y - h * 0.42, x + rx, y);
  ArcPath(cr, x, y, rx, c.ry, 0, M_PI);
  cairo_close_path(cr);
}

using CapPathFn = void (*)(cairo_t*, const Cap&);

Rgb StemShade(double t) { return Mix(Lighter(pal::kStem, 0.5), Darker(pal::kStem, 0.3), t); }

// A stem from under the cap (top) to the ground (foot); `bulge` widens the
// middle, `bulb` the foot.
void DrawStem(cairo_t* cr, double x, double top, double foot, double wTop, double wFoot, double bulge,
              double bulb = 0) {
  double mid = (top + foot) / 2, wMid = (wTop + wFoot) / 2 + bulge;
  double fr = wFoot + bulb, ry = std::max(1.2, fr * 0.38);
  cairo_new_path(cr);
  cairo_move_to(cr, x - wTop, top);
  cairo_curve_to(cr, x - wMid, mid - (foot - top) * 0.15, x - fr * 1.05, foot - ry * 1.6, x - fr, foot);
  ArcPath(cr, x, foot, fr, ry, M_PI, 0, true);
  cairo_curve_to(cr, x + fr * 1.05, foot - ry * 1.6, x + wMid, mid - (foot - top) * 0.15, x + wTop, top);
  cairo_close_path(cr);
  double w = std::max(wMid, fr);
  cairo_pattern_t* g = cairo_pattern_create_linear(x - w, 0, x + w, 0);
  Rgb a = StemShade(0), b = StemShade(0.35), d = StemShade(1);
  cairo_pattern_add_color_stop_rgb(g, 0.0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 0.4, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, d.r, d.g, d.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Outline(cr, pal::kStem, 1.6);
}

// Shade the cap throws on the stem, just under the front lip.
void StemShadow(cairo_t* cr, const Cap& c, double w) {
  SetColor(cr, Darker(pal::kStem, 0.45), 0.55);
  Ellipse(cr, c.cx + w * 0.15, c.cy + c.ry * 0.9, w * 1.25, std::max(1.5, c.ry * 0.45));
  cairo_fill(cr);
}

// Earth pushed up round the foot, drawn behind the stem, and blades of grass
// in front of it, so the mushroom stands in the field rather than over it.
void Soil(cairo_t* cr, double x, double y, double rx) {
  cairo_new_path(cr);
  cairo_move_to(cr, x - rx, y + 0.8);
  cairo_curve_to(cr, x - rx * 0.7, y - 2.2, x + rx * 0.7, y - 2.2, x + rx, y + 0.8);
  cairo_curve_to(cr, x + rx * 0.6, y + 2.6, x - rx * 0.6, y + 2.6, x - rx, y + 0.8);
  cairo_close_path(cr);
  LitFill(cr, kSoil, x - rx * 0.2, y, rx, 1.2, 0.3, 0.25);
}

void GrassTuft(cairo_t* cr, double x, double y, double size, uint32_t seed) {
  Rng rng(seed);
  const Rgb blade[] = {Lighter(pal::kGrassLight, 0.1), Lighter(pal::kGrassLight, 0.3),
                       Mix(pal::kGrassLight, pal::kGrassDark, 0.3)};
  for (int i = 0; i < 3; ++i) {
    double bx = x + (i - 1) * size * 0.45 + rng.Uniform(-0.5, 0.5);
    double lean = (i - 1) * 1.2 + rng.Uniform(-0.6, 0.6), len = size * rng.Uniform(0.8, 1.15);
    cairo_new_path(cr);
    cairo_move_to(cr, bx - 1.1, y);
    cairo_curve_to(cr, bx - 0.6, y - len * 0.5, bx + lean * 0.5, y - len * 0.8, bx + lean * 1.2, y - len);
    cairo_curve_to(cr, bx + lean * 0.4, y - len * 0.6, bx + 1.1, y - len * 0.4, bx + 1.1, y);
    cairo_close_path(cr);
    SetColor(cr, blade[i]);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(pal::kGrassDark, 0.45));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
}

void Grass(cairo_t* cr, double x, double y, double halfWidth, uint32_t seed) {
  double size = std::clamp(halfWidth * 0.9, 3.2, 6.0);
  GrassTuft(cr, x + halfWidth + 0.5, y + 1.6, size, seed);
  if (halfWidth > 3.5) GrassTuft(cr, x - halfWidth - 1.0, y + 1.9, size * 0.8, seed * 7 + 3);
}

// A cap whose front lip clears the ground by `stem` px of visible stem.
Cap CapOver(double x, double foot, double stem, double rx, double ry, double h) {
  return Cap{x, foot - stem - ry * 0.85, rx, ry, h};
}

// The parts in painting order: soil, stem, the cap's shade on it, grass.
void StemInSoil(cairo_t* cr, const Cap& c, double foot, double wTop, double wFoot, double bulge, double bulb,
                uint32_t seed) {
  Soil(cr, c.cx, foot, std::max(3.5, (wFoot + bulb) * 1.55));
  DrawStem(cr, c.cx, c.cy, foot, wTop, wFoot, bulge, bulb);
  StemShadow(cr, c, wTop);
  Grass(cr, c.cx, foot, wFoot + bulb, seed);
}

void DrawSpots(cairo_t* cr, const Cap& c, const std::vector<Spot>& spots, double scale, Rgb cap, Rgb fill) {
  for (const Spot& s : spots) {
    double x = c.cx + s.u * c.rx;
    double y = c.cy + (s.v < 0 ? s.v * c.h * 0.92 : s.v * c.ry);
    double r = std::max(1.0, s.r * scale * 1.3);
    double squash = 0.62 + 0.25 * (1 - std::fabs(s.u));
    cairo_new_path(cr);
    Ellipse(cr, x, y, r, r * squash);
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(cap, 0.45), 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    SetColor(cr, Hex(0xFFFFFF), 0.15 + 0.55 * (fill.r + fill.g + fill.b) / 3);
    Ellipse(cr, x - r * 0.25, y - r * 0.25 * squash, r * 0.45, r * 0.3 * squash);
    cairo_fill(cr);
  }
}

// The cap body: lit fill, darker front lip, spots, a highlight, outline.
void DrawCap(cairo_t* cr, const Cap& c, CapPathFn path, Rgb base, const std::vector<Spot>& spots,
             double spotScale, Rgb spotFill = kSpot) {
  double r = std::max(c.rx, c.h);
  path(cr, c);
  LitFill(cr, base, c.cx, c.cy - c.h * 0.35, r, 0);
  cairo_save(cr);
  path(cr, c);
  cairo_clip(cr);
  // The lip turns away from the light: a darker band along the front edge.
  cairo_new_path(cr);
  ArcPath(cr, c.cx, c.cy, c.rx * 1.02, c.ry * 1.02, 0, M_PI);
  ArcPath(cr, c.cx, c.cy - c.ry * 0.25, c.rx * 0.95, c.ry * 0.55, M_PI, 0, true);
  cairo_close_path(cr);
  SetColor(cr, Darker(base, 0.45), 0.6);
  cairo_fill(cr);
  DrawSpots(cr, c, spots, spotScale, base, spotFill);
  Glow(cr, c.cx - c.rx * 0.38, c.cy - c.h * 0.55, 0, c.rx * 0.5, Hex(0xFFFFFF), 0.4);
  cairo_restore(cr);
  path(cr, c);
  Outline(cr, base, 1.8);
}

// ---------------------------------------------------------------------------
// The five ordinary mushrooms. g runs 0 (a button just through the soil) to
// 1 (fully grown).

// Penny bun: a broad cushion on a fat barrel stem, a few big spots.
void GribBun(cairo_t* cr, double g) {
  double rx = Lerp(8.5, 21, g);
  Cap c = CapOver(kFootX, kFootY, Lerp(1.5, 8, g), rx, rx * Lerp(0.5, 0.42, g), rx * Lerp(0.62, 0.58, g));
  StemInSoil(cr, c, kFootY, rx * 0.36, rx * 0.42, rx * 0.14, 0, 1);
  DrawCap(cr, c, DomePath, pal::kCap1,
          {{-0.45, -0.4, 3.2}, {0.3, -0.6, 2.6}, {0.55, 0.1, 2.4}, {-0.1, 0.35, 2.2}}, rx / 21);
}

// Parasol: a wide flat cap with a dark boss on a tall slim stem, scaly spots
// in a ring.
void GribParasol(cairo_t* cr, double g) {
  double rx = Lerp(7.5, 22, g);
  Cap c = CapOver(kFootX, kFootY, Lerp(2, 14, g), rx, rx * 0.36, rx * Lerp(0.8, 0.36, g));
  StemInSoil(cr, c, kFootY, rx * Lerp(0.3, 0.14, g), rx * Lerp(0.34, 0.18, g), 0, rx * 0.08, 2);
  std::vector<Spot> ring;
  for (int i = 0; i < 9; ++i) {
    double a = kTau * i / 9 + 0.3;
    ring.push_back({0.68 * std::cos(a), 0.62 * std::sin(a), 1.7});
  }
  DrawCap(cr, c, DomePath, pal::kCap2, ring, rx / 22);
  // The boss in the middle, darker and raised.
  double br = rx * 0.26, by = c.cy - c.h * 0.35;
  cairo_new_path(cr);
  Ellipse(cr, c.cx, by, br, br * 0.62);
  LitFill(cr, Darker(pal::kCap2, 0.3), c.cx, by, br, 1.1);
}

// Liberty cap: a tall pointed cone.
void GribCone(cairo_t* cr, double g) {
  double rx = Lerp(6, 15.5, g);
  Cap c = CapOver(kFootX, kFootY, Lerp(2, 10, g), rx, rx * 0.4, rx * Lerp(1.25, 1.35, g));
  StemInSoil(cr, c, kFootY, rx * 0.24, rx * 0.3, rx * 0.05, 0, 3);
  // A deep ochre, darker and more orange than the prize's bright gold, so the
  // two never pass for each other, in colour or in grey.
  DrawCap(cr, c, ConePath, Hex(0xB8802C),
          {{-0.05, -0.78, 2.0},
           {-0.42, -0.3, 2.4},
           {0.38, -0.45, 2.0},
           {0.08, 0.1, 2.2},
           {0.62, 0.2, 1.6},
           {-0.66, 0.28, 1.6}},
          rx / 15.5);
}

// Honey cluster: several small round caps from one clump, the younger ones
// joining as it grows.
void GribCluster(cairo_t* cr, double g) {
  struct Member {
    double dx, dy, born, size;
  };
  const Member members[] = {{3, -2, 0.0, 1.0}, {-7, 1, 0.2, 0.72}, {10, 2, 0.45, 0.55}};
  uint32_t seed = 40;
  for (const Member& m : members) {
    ++seed;
    if (g < m.born) continue;
    double t = (g - m.born) / (1 - m.born);
    double rx = Lerp(6.5, 15, t) * m.size;
    double fx = kFootX + m.dx * std::min(1.0, g * 2 + 0.3), fy = kFootY + m.dy;
    Cap c = CapOver(fx, fy, Lerp(1.5, 11, t) * m.size, rx, rx * 0.42, rx * Lerp(0.95, 0.72, t));
    StemInSoil(cr, c, fy, rx * 0.25, rx * 0.32, rx * 0.04, 0, seed);
    DrawCap(cr, c, DomePath, pal::kCap4, {{-0.35, -0.45, 2.2}, {0.4, -0.2, 1.8}, {-0.05, 0.3, 1.6}}, rx / 15);
  }
}

// Fly cap: a deep red dome crowded with warts, a skirt on the stem and a bulb
// at its foot.
void GribFly(cairo_t* cr, double g) {
  double rx = Lerp(8, 20, g);
  Cap c = CapOver(kFootX, kFootY, Lerp(2, 11, g), rx, rx * 0.42, rx * Lerp(1.2, 0.78, g));
  double wt = rx * 0.2;
  StemInSoil(cr, c, kFootY, wt, rx * 0.24, 0, rx * 0.16, 5);
  if (g > 0.2) {  // the skirt, once the cap has torn free of it
    double y = c.cy + c.ry + (kFootY - c.cy - c.ry) * 0.25, w = wt * 1.9;
    cairo_new_path(cr);
    cairo_move_to(cr, kFootX - wt, y - 1.5);
    cairo_curve_to(cr, kFootX - w, y, kFootX - w, y + 2.2, kFootX - w * 0.9, y + 2.6);
    cairo_curve_to(cr, kFootX - w * 0.3, y + 3.6, kFootX + w * 0.3, y + 3.6, kFootX + w * 0.9, y + 2.6);
    cairo_curve_to(cr, kFootX + w, y + 2.2, kFootX + w, y, kFootX + wt, y - 1.5);
    cairo_close_path(cr);
    ShadeFill(cr, pal::kStem, 1.3);
  }
  DrawCap(cr, c, DomePath, pal::kCap5,
          {{-0.5, -0.55, 2.0},
           {0.0, -0.8, 1.8},
           {0.45, -0.5, 1.9},
           {-0.75, -0.05, 1.6},
           {-0.25, -0.1, 2.1},
           {0.25, -0.15, 1.7},
           {0.72, 0.05, 1.6},
           {-0.5, 0.45, 1.6},
           {0.05, 0.5, 1.9},
           {0.5, 0.5, 1.5}},
          rx / 20);
}

using GribFn = void (*)(cairo_t*, double);

// ---------------------------------------------------------------------------
// The two special mushrooms, looping.

// Exploding mushroom: a swollen acid dome studded with dark horns like a sea
// mine; it swells, its horn tips flash and a toxic haze pulses round it.
void MazytHorns(cairo_t* cr, const Cap& c, double p) {
  const Rgb horn = Hex(0x2E4A1C);
  const Rgb tip = Mix(Hex(0xE0501E), Hex(0xFFF3B0), p);  // amber to a hot warning yellow
  for (int i = 0; i < 7; ++i) {
    double a = -M_PI + 0.36 + i * (M_PI - 0.72) / 6;
    double bx = c.cx + std::cos(a) * c.rx * 0.9, by = c.cy + std::sin(a) * c.h * 0.9;
    double nx = std::cos(a) * c.h, ny = std::sin(a) * c.rx, len = std::hypot(nx, ny);
    nx /= len;
    ny /= len;
    double L = 5.2 + 1.3 * p, w = 2.3;
    cairo_new_path(cr);
    cairo_move_to(cr, bx - ny * w, by + nx * w);
    cairo_line_to(cr, bx + nx * L - ny * 0.9, by + ny * L + nx * 0.9);
    cairo_line_to(cr, bx + nx * L + ny * 0.9, by + ny * L - nx * 0.9);
    cairo_line_to(cr, bx + ny * w, by - nx * w);
    cairo_close_path(cr);
    ShadeFill(cr, horn, 1.4);
    Glow(cr, bx + nx * L, by + ny * L, 0, 2.4 + 2.4 * p, tip, 0.55 + 0.45 * p);
    cairo_new_path(cr);
    cairo_arc(cr, bx + nx * L, by + ny * L, 1.1, 0, kTau);
    SetColor(cr, tip);
    cairo_fill(cr);
  }
}

void DrawMazyt(cairo_t* cr, int frame, int frames) {
  double ph = static_cast<double>(frame) / frames;
  double p = 0.5 - 0.5 * std::cos(kTau * ph);  // 0 at rest, 1 at the swell
  double rx = 16 + 2.8 * p;
  Cap c = CapOver(kFootX, kFootY, 7 - 1.2 * p, rx, rx * 0.42, rx * 0.84 + 1.6 * p);
  Glow(cr, c.cx, c.cy - c.h * 0.3, rx * 0.5, 24, Hex(0xA8F050), 0.3 + 0.5 * p);
  StemInSoil(cr, c, kFootY, 4.2, 4.6, 0.8, 1.6, 6);
  MazytHorns(cr, c, p);
  // At the swell the whole rim flares: the warning before it blows.
  DomePath(cr, c);
  SetColor(cr, Hex(0xEFFFB0), 0.75 * p * p);
  cairo_set_line_width(cr, 4.5);
  cairo_stroke(cr);
  Rgb body = Mix(pal::kAcid, Hex(0xC8F27A), 0.4 * p);
  DrawCap(
      cr, c, DomePath, body,
      {{-0.45, -0.35, 3.4}, {0.25, -0.62, 2.8}, {0.56, -0.05, 3.0}, {-0.12, 0.3, 2.9}, {-0.74, 0.12, 2.2}},
      1.0, Hex(0x2A3A1A));
  // Rising spores, each on its own phase.
  for (int i = 0; i < 4; ++i) {
    double t = std::fmod(ph + i * 0.25, 1.0);
    double sx = c.cx + (i % 2 ? 1 : -1) * (3 + 3.5 * i) + std::sin(kTau * (t + i * 0.3)) * 1.5;
    double sy = c.cy - c.h - 3 - t * 8;
    double a = std::sin(M_PI * t);
    cairo_new_path(cr);
    cairo_arc(cr, sx, sy, 1.2 + 0.5 * (i % 2), 0, kTau);
    SetColor(cr, Hex(0xD6FF8E), 0.9 * a);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x2E4A1C), 0.8 * a);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

// Prize mushroom: a plump golden dome with a breathing halo and glints that
// wander round it.
void DrawPriz(cairo_t* cr, int frame, int frames) {
  double ph = static_cast<double>(frame) / frames;
  double p = 0.5 - 0.5 * std::cos(kTau * ph);
  double foot = 40;  // drawn at 0.62, so its planting point sits lower in the frame
  double rx = 19 + 0.8 * p;
  Cap c = CapOver(kFootX, foot, 6, rx, rx * 0.42, rx * 0.8);
  Glow(cr, kFootX, c.cy - 3, 10, 24, Hex(0xFFE680), 0.5 + 0.4 * p);
  StemInSoil(cr, c, foot, 4.8, 5.2, 0.8, 1.2, 7);
  Rgb gold = Mix(pal::kGold, Hex(0xFFE98A), 0.3 + 0.35 * p);
  DrawCap(cr, c, DomePath, gold,
          {{-0.45, -0.4, 2.8}, {0.3, -0.62, 2.3}, {0.58, 0.0, 2.4}, {-0.1, 0.3, 2.6}, {-0.72, 0.18, 1.8}},
          1.0, Hex(0xFFF8E2));
  // A white glint on the lit shoulder in every frame: the prize's mark.
  Sparkle(cr, kFootX - rx * 0.36, c.cy - c.h * 0.52, 6.5 + 1.5 * p, 0.95);
  for (int i = 0; i < 3; ++i) {
    double a = kTau * (ph + i / 3.0) - M_PI / 2;
    double sx = kFootX + std::cos(a) * 19, sy = c.cy - 4 + std::sin(a) * 12;
    double s = std::sin(M_PI * std::fmod(ph * 2 + i / 3.0, 1.0));
    Sparkle(cr, sx, sy, 2.2 + 2.8 * s, 0.4 + 0.6 * s);
  }
}

// ---------------------------------------------------------------------------
// Bonus medals: a tinted rim, a lit face and a bold icon; the medal rocks
// about its upright axis while a light sweep crosses the face.

// Strokes the current path as a thick bar of `fill` with a dark edge.
void IconStroke(cairo_t* cr, Rgb fill, double width) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, Mix(Darker(fill, 0.75), pal::kOutline, 0.5));
  cairo_set_line_width(cr, width + 2.8);
  cairo_stroke_preserve(cr);
  SetColor(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

const Rgb kIconWhite = Hex(0xFFF9EA);

void IconBullets(cairo_t* cr, double) {
  const Rgb brass = Hex(0xEBC04E), copper = Hex(0xD97F3C);
  const double xs[] = {-7, 0, 7}, ys[] = {-1, -4, -1};
  for (int i = 0; i < 3; ++i) {
    double x = xs[i], y = ys[i];
    // Speed streaks under each round.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + 11);
    cairo_line_to(cr, x, y + 13.5);
    IconStroke(cr, kIconWhite, 1.6);
    cairo_new_path(cr);
    cairo_rectangle(cr, x - 2.7, y, 5.4, 9);
    ShadeFill(cr, brass, 1.5);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 2.7, y + 0.3);
    cairo_curve_to(cr, x - 2.7, y - 3.5, x - 1, y - 6.5, x, y - 7);
    cairo_curve_to(cr, x + 1, y - 6.5, x + 2.7, y - 3.5, x + 2.7, y + 0.3);
    cairo_close_path(cr);
    ShadeFill(cr, copper, 1.5);
  }
}

void IconMagnet(cairo_t* cr, double) {
  const Rgb red = Hex(0xE0362E), steel = Hex(0xE4E8EC);
  cairo_new_path(cr);
  cairo_arc(cr, 0, -1, 7, M_PI, kTau);
  cairo_move_to(cr, -7, -1.2);
  cairo_line_to(cr, -7, 3.5);
  cairo_move_to(cr, 7, -1.2);
  cairo_line_to(cr, 7, 3.5);
  IconStroke(cr, red, 5.4);
  for (double x : {-7.0, 7.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, 5.2);
    cairo_line_to(cr, x, 7.6);
    IconStroke(cr, steel, 5.4);
  }
  // Highlight along the bend.
  cairo_new_path(cr);
  cairo_arc(cr, 0, -1, 7.6, M_PI * 1.1, M_PI * 1.45);
  SetColor(cr, Hex(0xFFFFFF), 0.6);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void IconRocket(cairo_t* cr, double ph) {
  const Rgb body = Hex(0xEEF0EA), red = Hex(0xD9352B);
  double flame = 5 + 2.2 * (0.5 + 0.5 * std::sin(kTau * ph * 2));
  cairo_new_path(cr);
  cairo_move_to(cr, -2.6, 6);
  cairo_curve_to(cr, -2.2, 6 + flame * 0.6, -0.8, 6 + flame, 0, 6 + flame + 1);
  cairo_curve_to(cr, 0.8, 6 + flame, 2.2, 6 + flame * 0.6, 2.6, 6);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 6, 0, 7 + flame);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.97, 0.75);
  cairo_pattern_add_color_stop_rgb(g, 1, 1, 0.55, 0.1);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Outline(cr, Hex(0xFF9A2E), 1.3);
  // Fins, then the body over their roots.
  for (double s : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, s * 3, -0.5);
    cairo_line_to(cr, s * 7, 5);
    cairo_line_to(cr, s * 7, 8);
    cairo_line_to(cr, s * 3, 6);
    cairo_close_path(cr);
    ShadeFill(cr, red, 1.5);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, -3.4, 6.5);
  cairo_line_to(cr, -3.4, -4);
  cairo_curve_to(cr, -3.4, -8, -1.5, -11, 0, -12.5);
  cairo_curve_to(cr, 1.5, -11, 3.4, -8, 3.4, -4);
  cairo_line_to(cr, 3.4, 6.5);
  cairo_close_path(cr);
  ShadeFillBox(cr, body, -3.4, 0, 3.4, 0, 1.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -3.0, -5.5);
  cairo_curve_to(cr, -2.6, -8.5, -1.3, -10.6, 0, -12);
  cairo_curve_to(cr, 1.3, -10.6, 2.6, -8.5, 3.0, -5.5);
  cairo_close_path(cr);
  ShadeFill(cr, red, 0);
}

void IconSnail(cairo_t* cr, double ph) {
  const Rgb shell = Hex(0xF0C46A), skin = Hex(0xF3EAD2);
  cairo_save(cr);
  cairo_translate(cr, 0.5, 0.5);
  cairo_scale(cr, 1.12, 1.12);
  double stretch = 1.2 * std::sin(kTau * ph);
  // The foot, stretching and gathering as it creeps.
  cairo_new_path(cr);
  cairo_move_to(cr, -11.5, 6.5);
  cairo_curve_to(cr, -11.5, 3.5, -4, 4, 4, 2.5);
  cairo_line_to(cr, 7.5 + stretch, -3.5);
  cairo_curve_to(cr, 10.5 + stretch, -5, 12.5 + stretch, -1, 11.5 + stretch, 2);
  cairo_curve_to(cr, 11 + stretch, 5.5, 8, 7.5, 4, 7.5);
  cairo_close_path(cr);
  ShadeFill(cr, skin, 1.5);
  for (double dx : {-0.5, 1.8}) {  // eye stalks
    cairo_new_path(cr);
    cairo_move_to(cr, 9 + stretch + dx * 0.3, -3);
    cairo_line_to(cr, 8.5 + stretch + dx * 1.6, -9);
    IconStroke(cr, skin, 1.4);
    cairo_new_path(cr);
    cairo_arc(cr, 8.5 + stretch + dx * 1.6, -9.3, 1.5, 0, kTau);
    ShadeFill(cr, skin, 1.2);
  }
  cairo_new_path(cr);
  cairo_arc(cr, -2.5, -1, 8, 0, kTau);
  LitFill(cr, shell, -2.5, -1, 8, 1.7, 0.4, 0.35);
  // The spiral of the shell.
  cairo_new_path(cr);
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0, a = -M_PI / 2 + t * kTau * 1.6, r = 6.2 * (1 - t) + 0.8;
    double x = -2.5 + std::cos(a) * r, y = -1 + std::sin(a) * r;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  SetColor(cr, Darker(shell, 0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void IconPlane(cairo_t* cr, double ph) {
  const Rgb olive = Lighter(pal::kOlive, 0.18);
  // Wings, tailplane, then the fuselage over them.
  cairo_new_path(cr);
  RoundRect(cr, -12.5, -3.8, 25, 5.6, 2.8);
  ShadeFill(cr, olive, 1.6);
  cairo_new_path(cr);
  RoundRect(cr, -5.5, 7, 11, 3.6, 1.8);
  ShadeFill(cr, olive, 1.5);
  cairo_new_path(cr);
  Ellipse(cr, 0, 0, 2.8, 11.5);
  ShadeFill(cr, olive, 1.6);
  // Red stars on the wing tips mark him as ours.
  for (double x : {-8.5, 8.5}) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
      double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 0.9 : 2.2;
      cairo_line_to(cr, x + std::cos(a) * r, -1 + std::sin(a) * r);
    }
    cairo_close_path(cr);
    SetColor(cr, Hex(0xD9352B));
    cairo_fill(cr);
  }
  // A spinning propeller disc at the nose.
  double a = kTau * ph * 3;
  cairo_new_path(cr);
  Ellipse(cr, 0, -11.8, 5.5, 1.6);
  SetColor(cr, Hex(0xFFFFFF), 0.35);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -5 * std::cos(a), -11.8);
  cairo_line_to(cr, 5 * std::cos(a), -11.8);
  SetColor(cr, Darker(pal::kOlive, 0.5));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void IconTimesFive(cairo_t* cr, double) {
  cairo_new_path(cr);
  cairo_move_to(cr, -11, -3.5);
  cairo_line_to(cr, -4.5, 3);
  cairo_move_to(cr, -11, 3);
  cairo_line_to(cr, -4.5, -3.5);
  IconStroke(cr, kIconWhite, 3.0);
  cairo_new_path(cr);
  cairo_move_to(cr, 10, -9.5);
  cairo_line_to(cr, 2.2, -9.5);
  cairo_line_to(cr, 1.4, -2.2);
  cairo_arc(cr, 5.2, 3.2, 5.5, -2.45, 2.55);
  IconStroke(cr, kIconWhite, 3.6);
}

void IconHelmetHeart(cairo_t* cr, double ph) {
  const Rgb helmet = Lighter(pal::kHeroHelmet, 0.3), heart = Hex(0xE8343A);
  // The hero's helmet, ringed in cream so the olive stands off the green face.
  cairo_new_path(cr);
  cairo_move_to(cr, -11, 4);
  cairo_curve_to(cr, -11, -5.5, -6, -11.5, 0, -11.5);
  cairo_curve_to(cr, 6, -11.5, 11, -5.5, 11, 4);
  cairo_curve_to(cr, 13.5, 4.5, 13.5, 8, 11, 8);
  cairo_line_to(cr, -11, 8);
  cairo_curve_to(cr, -13.5, 8, -13.5, 4.5, -11, 4);
  cairo_close_path(cr);
  SetColor(cr, kIconWhite);
  cairo_set_line_width(cr, 3.6);
  cairo_stroke_preserve(cr);
  LitFill(cr, helmet, -2, -4, 12, 1.7, 0.5, 0.4);
  cairo_new_path(cr);  // the brim's edge
  cairo_move_to(cr, -11, 4.3);
  cairo_line_to(cr, 11, 4.3);
  SetColor(cr, Darker(helmet, 0.5));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // A beating heart on its front.
  double s = 0.62 * (1 + 0.14 * std::max(0.0, std::sin(kTau * ph * 2)));
  cairo_save(cr);
  cairo_translate(cr, 0, -3.2);
  cairo_scale(cr, s, s);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, 7);
  cairo_curve_to(cr, -4, 4, -7.5, 1, -7.5, -2.5);
  cairo_curve_to(cr, -7.5, -6, -2.5, -7, 0, -3.5);
  cairo_curve_to(cr, 2.5, -7, 7.5, -6, 7.5, -2.5);
  cairo_curve_to(cr, 7.5, 1, 4, 4, 0, 7);
  cairo_close_path(cr);
  cairo_restore(cr);
  SetColor(cr, kIconWhite);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  LitFill(cr, heart, 0, -3.5, 5, 1.1, 0.45, 0.35);
}

void IconShovel(cairo_t* cr, double) {
  const Rgb wood = Hex(0x9A6432), steel = Hex(0xC9D2D8);
  cairo_save(cr);
  cairo_rotate(cr, M_PI / 4);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -2);
  cairo_line_to(cr, 0, -11);
  IconStroke(cr, wood, 2.6);
  cairo_new_path(cr);  // the grip
  cairo_move_to(cr, -3.2, -12.5);
  cairo_line_to(cr, 3.2, -12.5);
  IconStroke(cr, wood, 2.6);
  cairo_new_path(cr);  // the blade
  cairo_move_to(cr, -5, -2.5);
  cairo_line_to(cr, 5, -2.5);
  cairo_curve_to(cr, 5.4, 4, 3.5, 9, 0, 12);
  cairo_curve_to(cr, -3.5, 9, -5.4, 4, -5, -2.5);
  cairo_close_path(cr);
  ShadeFillBox(cr, steel, -5, -2, 5, 10, 1.7);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -1);
  cairo_line_to(cr, 0, 7.5);
  SetColor(cr, Darker(steel, 0.35));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void IconMushroomPlus(cairo_t* cr, double) {
  Cap c{-2.5, 1.5, 9.5, 4, 8.5};
  DrawStem(cr, -2.5, 1.5, 10.5, 3.2, 3.8, 0.6);
  StemShadow(cr, c, 3.2);
  DrawCap(cr, c, DomePath, pal::kCap5,
          {{-0.45, -0.45, 2.0}, {0.3, -0.6, 1.7}, {0.5, 0.1, 1.6}, {-0.1, 0.2, 1.6}}, 1.0);
  cairo_new_path(cr);
  cairo_move_to(cr, 8.5, -11.5);
  cairo_line_to(cr, 8.5, -3.5);
  cairo_move_to(cr, 4.5, -7.5);
  cairo_line_to(cr, 12.5, -7.5);
  IconStroke(cr, kIconWhite, 3.2);
}

using IconFn = void (*)(cairo_t*, double);

struct Medal {
  const char* name;
  uint32_t face;
  IconFn icon;
};

void DrawMedal(cairo_t* cr, int frame, int frames, Rgb face, IconFn icon) {
  const double cx = kSize / 2.0, cy = kSize / 2.0, rim = 19.2, inner = 15.6;
  double ph = static_cast<double>(frame) / frames;
  double turn = 0.6 * std::sin(kTau * ph);
  double sx = std::cos(turn), edge = std::sin(turn) * 3.4;
  Rgb rimCol = Lighter(face, 0.5);
  Glow(cr, cx, cy, rim - 1, 24, Lighter(face, 0.6), 0.62 + 0.3 * std::cos(kTau * ph));
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The medal's thickness shows on the side it turns away from.
  cairo_new_path(cr);
  Ellipse(cr, -edge, 0.6, rim * sx, rim);
  LitFill(cr, Darker(rimCol, 0.35), 0, 0, rim, 1.8, 0.1, 0.3);
  cairo_scale(cr, sx, 1);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, rim, 0, kTau);
  LitFill(cr, rimCol, 0, 0, rim, 1.8, 0.55, 0.35);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, inner, 0, kTau);
  LitFill(cr, face, 0, 0, inner, 0, 0.3, 0.45);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, inner, 0, kTau);
  SetColor(cr, Darker(face, 0.55));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  icon(cr, ph);
  // A light sweep across the face, clipped to it.
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, rim, 0, kTau);
  cairo_clip(cr);
  double d = -30 + 60 * ph;
  cairo_pattern_t* g = cairo_pattern_create_linear(d - 5, d - 5, d + 5, d + 5);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.38);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  // A glint travelling round the rim.
  double a = -2.3 + kTau * ph;
  Sparkle(cr, cx + std::cos(a) * rim * 0.85 * sx, cy + std::sin(a) * rim * 0.85, 3.6,
          0.5 + 0.5 * std::cos(kTau * ph * 2));
}

}  // namespace

void RegisterFieldPictures(Registry& r) {
  const GribFn gribs[] = {GribBun, GribParasol, GribCone, GribCluster, GribFly};
  for (int k = 0; k < 5; ++k) {
    GribFn fn = gribs[k];
    r.Add("grib_" + std::to_string(k + 1), kSize, kSize, 5, [fn](cairo_t* cr, int f, int n, double, double) {
      fn(cr, n > 1 ? static_cast<double>(f) / (n - 1) : 1.0);
    });
  }
  r.Add("grib_mazyt", kSize, kSize, 6,
        [](cairo_t* cr, int f, int n, double, double) { DrawMazyt(cr, f, n); });
  r.Add("grib_priz", kSize, kSize, 6, [](cairo_t* cr, int f, int n, double, double) { DrawPriz(cr, f, n); });
  const Medal medals[] = {
      {"bonus_gun", 0xD63A2E, IconBullets},
      {"bonus_magnit", 0x3552C8, IconMagnet},
      {"bonus_rocket", 0xEE7A1C, IconRocket},
      {"bonus_zamedl", 0x17A7A0, IconSnail},
      {"bonus_4", 0x3A9BE0, IconPlane},
      {"bonus_x5", 0xD23E93, IconTimesFive},
      {"bonus_7", 0x3DA845, IconHelmetHeart},
      {"bonus_lopata", 0xE3B81F, IconShovel},
      {"bonus_gr_plus", 0x8A4CCB, IconMushroomPlus},
  };
  for (const Medal& m : medals) {
    Rgb face = Hex(m.face);
    IconFn icon = m.icon;
    r.Add(m.name, kSize, kSize, 8,
          [face, icon](cairo_t* cr, int f, int n, double, double) { DrawMedal(cr, f, n, face, icon); });
  }
}

}  // namespace ag
