// Interface pictures: the panel plates (olive painted steel with a brass rim,
// a stamped groove and rivets, each drawn at its panel's exact size) and the
// buttons with their looks. Captions are not drawn here: the GUI writes them
// with the game's fonts over these pictures.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assetgen.h"
#include "draw.h"
#include "gui_layout_kit.h"

namespace ag {

void DrawTitleLogo(cairo_t* cr);  // the 600 x 300 title logo of the core pictures

namespace {

using gui::Box;
using gui::ButtonArt;
using gui::ButtonKind;
using gui::PlateLook;

const Rgb kBrassLight = Hex(0xEADBA8), kBrassDark = Hex(0x7E6B42);
const Rgb kInk = pal::kOutline;

// ------------------------------------------------------------------ texture

// Smooth value noise on a grid of `cell` pixels, in -1..1.
class ValueNoise {
 public:
  ValueNoise(int w, int h, int cell, uint32_t seed) : cell_(cell), cols_(w / cell + 2), rows_(h / cell + 2) {
    Rng rng(seed);
    v_.resize(static_cast<size_t>(cols_ * rows_));
    for (double& x : v_) x = rng.Uniform(-1, 1);
  }
  double At(int x, int y) const {
    const double fx = static_cast<double>(x) / cell_, fy = static_cast<double>(y) / cell_;
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    auto ease = [](double t) { return t * t * (3 - 2 * t); };
    const double tx = ease(fx - ix), ty = ease(fy - iy);
    auto v = [&](int c, int r) { return v_[static_cast<size_t>(r * cols_ + c)]; };
    const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
    const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
  }

 private:
  int cell_, cols_, rows_;
  std::vector<double> v_;
};

// Painted steel seen close: broad mottling of the paint, fine grain and
// faint horizontal brushing, as light and dark specks over whatever lies
// beneath. `strength` is the strongest alpha of a speck.
cairo_surface_t* GrainOverlay(int w, int h, uint32_t seed, double strength) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  ValueNoise coarse(w, h, 38, seed), mid(w, h, 9, seed * 31 + 7);
  Rng fine(seed * 17 + 3);
  std::vector<double> brush(static_cast<size_t>(h));
  for (double& b : brush) b = fine.Uniform(-1, 1);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    const double b =
        brush[static_cast<size_t>(y)] * 0.6 + brush[static_cast<size_t>(std::max(0, y - 1))] * 0.4;
    for (int x = 0; x < w; ++x) {
      double n = 0.45 * coarse.At(x, y) + 0.25 * mid.At(x, y) + 0.22 * fine.Uniform(-1, 1) + 0.18 * b;
      n = std::clamp(n, -1.0, 1.0);
      const int a = static_cast<int>(std::lround(std::fabs(n) * strength * 255));
      const int c = n > 0 ? a : 0;  // premultiplied: white specks carry their alpha as colour
      row[x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(c) << 16 |
               static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(c);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// Paints the grain over the current path, keeping the path.
void Grain(cairo_t* cr, int w, int h, uint32_t seed, double strength) {
  cairo_surface_t* g = GrainOverlay(w, h, seed, strength);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  cairo_set_source_surface(cr, g, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(g);
}

void Gradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb a, double alphaA, Rgb b,
              double alphaB, bool preserve = true) {
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, alphaA);
  cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, alphaB);
  cairo_set_source(cr, g);
  preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A brass line lit from the top left: light at the top-left corner, dark at the bottom right.
void BrassStroke(cairo_t* cr, double w, double h, double width, Rgb mid, double alpha = 1.0) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w * 0.35, h);
  Rgb light = Mix(mid, kBrassLight, 0.7), dark = Mix(mid, kBrassDark, 0.75);
  cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.45, mid.r, mid.g, mid.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, alpha);
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  cairo_pattern_destroy(g);
}

void Stroke(cairo_t* cr, Rgb c, double alpha, double width) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A domed rivet in a pressed seat.
void Rivet(cairo_t* cr, double cx, double cy, double r, double dim = 0) {
  Ellipse(cr, cx, cy, r + 1.4, r + 1.4);
  SetColor(cr, kInk, 0.35 * (1 - dim));
  cairo_fill(cr);
  Ellipse(cr, cx, cy, r, r);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r * 1.25);
  Rgb hi = Mix(Hex(0xF6EED4), pal::kFieldGrey, dim), mid = Mix(Hex(0xB7A372), pal::kFieldGrey, dim),
      lo = Mix(Hex(0x54492F), pal::kDarkGrey, dim);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Stroke(cr, kInk, 0.85, 0.9);
}

// Rivets along a straight run, evenly spaced about every `step` pixels.
void RivetRow(cairo_t* cr, double x0, double y0, double x1, double y1, double step, double r) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  const int n = std::max(1, static_cast<int>(std::lround(len / step)));
  for (int i = 0; i <= n; ++i) Rivet(cr, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, r);
}

// A groove pressed into the plate: a dark line with a lit lip under it.
void Groove(cairo_t* cr, double x0, double y, double x1) {
  cairo_move_to(cr, x0, y + 0.5);
  cairo_line_to(cr, x1, y + 0.5);
  Stroke(cr, kInk, 0.55, 1.4);
  cairo_move_to(cr, x0, y + 2);
  cairo_line_to(cr, x1, y + 2);
  Stroke(cr, Hex(0xFFF3D0), 0.12, 1);
}

// Fine scratches and chipped paint, most of them near the rim.
void Wear(cairo_t* cr, double w, double h, uint32_t seed) {
  Rng rng(seed * 7 + 11);
  const int scratches = static_cast<int>(w * h / 9000) + 3;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < scratches; ++i) {
    const double x = rng.Uniform(14, w - 14), y = rng.Uniform(14, h - 14);
    const double len = rng.Uniform(5, 26), ang = rng.Uniform(-0.5, 0.5) + (rng.Int(4) == 0 ? 1.2 : 0);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + std::cos(ang) * len, y + std::sin(ang) * len);
    Stroke(cr, Hex(0xE8E0C0), rng.Uniform(0.05, 0.12), 0.8);
  }
  const int chips = static_cast<int>((w + h) / 22);
  for (int i = 0; i < chips; ++i) {
    const bool vertical = rng.Int(2) == 0;
    const double along = rng.Uniform(16, (vertical ? h : w) - 16), across = rng.Uniform(6, 11);
    const bool far = rng.Int(2) == 0;
    double x = vertical ? (far ? w - across : across) : along;
    double y = vertical ? along : (far ? h - across : across);
    Ellipse(cr, x, y, rng.Uniform(0.6, 1.8), rng.Uniform(0.5, 1.2));
    SetColor(cr, Hex(0xBDB491), rng.Uniform(0.12, 0.28));
    cairo_fill(cr);
  }
}

// ------------------------------------------------------------------- plates

// A recessed field: darker paint, shade under the upper lip, a lit lower lip.
void Well(cairo_t* cr, const Box& b) {
  RoundRect(cr, b.x, b.y, b.w, b.h, 6);
  SetColor(cr, Hex(0x10130B), 0.42);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  Gradient(cr, 0, b.y, 0, b.y + 10, kInk, 0.55, kInk, 0);
  cairo_restore(cr);
  cairo_new_path(cr);
  RoundRect(cr, b.x + 0.5, b.y + 0.5, b.w - 1, b.h - 1, 6);
  Stroke(cr, kInk, 0.7, 1.2);
  cairo_move_to(cr, b.x + 6, b.y + b.h + 1);
  cairo_line_to(cr, b.x + b.w - 6, b.y + b.h + 1);
  Stroke(cr, Hex(0xFFF3D0), 0.14, 1);
}

void Stripes(cairo_t* cr, const Box& well, int top, int rows, int height) {
  for (int i = 0; i < rows; ++i) {
    const double y = well.y + top + i * height;
    if (i % 2 == 0) {
      cairo_rectangle(cr, well.x + 4, y, well.w - 8, height);
      SetColor(cr, Hex(0xFFF3D0), 0.045);
      cairo_fill(cr);
    }
    cairo_move_to(cr, well.x + 10, y + height - 0.5);
    cairo_line_to(cr, well.x + well.w - 10, y + height - 0.5);
    Stroke(cr, pal::kBorder, 0.08, 1);
  }
}

// A five-pointed star in a ring, pressed faintly into the paint.
void Emblem(cairo_t* cr, double cx, double cy, double r) {
  auto star = [&](double dx, double dy) {
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.36 : r * 0.8;
      const double x = cx + dx + rr * std::cos(a), y = cy + dy + rr * std::sin(a);
      i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
    }
    cairo_close_path(cr);
  };
  auto ring = [&](double dx, double dy, double rr) { Ellipse(cr, cx + dx, cy + dy, rr, rr); };
  // The lit lip is offset down and right of each pressed edge, the shade up and left.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  star(1, 1);
  ring(1, 1, r);
  Stroke(cr, Hex(0xFFF3D0), 0.07, 2);
  star(0, 0);
  SetColor(cr, kInk, 0.16);
  cairo_fill_preserve(cr);
  Stroke(cr, kInk, 0.3, 1.5);
  ring(0, 0, r);
  Stroke(cr, kInk, 0.3, 2);
}

void DrawPlate(cairo_t* cr, const PlateLook& p) {
  const double w = p.w, h = p.h;
  constexpr double kRadius = 12, kRivetInset = 8.5, kGroove = 14;
  auto body = [&] { RoundRect(cr, 1.5, 1.5, w - 3, h - 3, kRadius); };
  // Olive paint at nine-tenths, lit from the top left.
  body();
  SetColor(cr, pal::kPanel, 0.9);
  cairo_fill_preserve(cr);
  Grain(cr, p.w, p.h, p.seed, 0.075);
  Gradient(cr, 0, 0, w * 0.3, h, Hex(0xFFF6DC), 0.07, kInk, 0.2);
  cairo_new_path(cr);
  if (p.band > 0) {
    // The title strip stands slightly proud of the plate.
    RoundRect(cr, kGroove, kGroove - 6, w - 2 * kGroove, p.band - kGroove + 6, 6);
    Gradient(cr, 0, kGroove - 6, 0, p.band, Hex(0xFFF6DC), 0.07, Hex(0xFFF6DC), 0.015, false);
    Groove(cr, kGroove + 4, p.band, w - kGroove - 4);
  }
  for (size_t i = 0; i < p.wells.size(); ++i) {
    Well(cr, p.wells[i]);
    if (i == 0 && p.stripeRows > 0) Stripes(cr, p.wells[i], p.stripeTop, p.stripeRows, p.stripeHeight);
  }
  if (p.emblemR > 0) Emblem(cr, p.emblemX, p.emblemY, p.emblemR);
  // The stamped edge: a groove run all round inside the rim.
  RoundRect(cr, kGroove, kGroove, w - 2 * kGroove, h - 2 * kGroove, 7);
  Stroke(cr, kInk, 0.45, 1.3);
  RoundRect(cr, kGroove + 1.2, kGroove + 1.2, w - 2 * kGroove, h - 2 * kGroove, 7);
  Stroke(cr, Hex(0xFFF3D0), 0.08, 1);
  Wear(cr, w, h, p.seed);
  // Brass rim with a dark edge either side.
  body();
  BrassStroke(cr, w, h, 3.2, pal::kBorder);
  cairo_new_path(cr);
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, kRadius + 1);
  Stroke(cr, kInk, 0.9, 1);
  RoundRect(cr, 3.6, 3.6, w - 7.2, h - 7.2, kRadius - 2);
  Stroke(cr, kInk, 0.55, 0.9);
  // Rivets round the rim, between it and the groove.
  const double k = kRivetInset, step = 96, r = 2.9;
  RivetRow(cr, k + 10, k, w - k - 10, k, step, r);
  RivetRow(cr, k + 10, h - k, w - k - 10, h - k, step, r);
  if (h > 150) {
    RivetRow(cr, k, k + 44, k, h - k - 44, step, r);
    RivetRow(cr, w - k, k + 44, w - k, h - k - 44, step, r);
  }
}

// ------------------------------------------------------------------ buttons

struct Look {
  Rgb top, bottom;  // body gradient
  Rgb rim;          // border colour
  double alpha;     // body opacity
  double shine;     // lit upper edge
  double sink;      // shade under the upper edge (pressed in)
  double glow;      // inner glow of the rim (under the pointer)
  double dim;       // 0 full colour .. 1 greyed out
};

Look LookFor(int frame) {
  switch (frame) {
    case gui::kGlyphHover:
      return {Hex(0x5E6945), Hex(0x30361F), pal::kHighlight, 0.97, 0.3, 0, 0.35, 0};
    case gui::kGlyphPressed:
      return {Hex(0x1A1E13), Hex(0x373E29), Hex(0xD9A23A), 0.97, 0, 0.55, 0.15, 0};
    case gui::kGlyphDisabled:
      return {Hex(0x30352A), Hex(0x262A20), pal::kFieldGrey, 0.62, 0.05, 0, 0, 1};
    default:
      return {Hex(0x4C5538), Hex(0x262B1C), pal::kBorder, 0.95, 0.22, 0, 0, 0};
  }
}

void BodyShape(cairo_t* cr, double w, double h, double r, bool tab, double inset = 1.5) {
  if (!tab) {
    RoundRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, r);
    return;
  }
  // Rounded at the top only: the tab stands on the table under it.
  const double x = inset, y = inset, x1 = w - inset, y1 = h;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y1);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_arc(cr, x1 - r, y + r, r, 1.5 * M_PI, 2 * M_PI);
  cairo_line_to(cr, x1, y1);
}

// The raised (or pressed) steel plate every button is made of.
void ButtonPlate(cairo_t* cr, const ButtonArt& a, const Look& l, uint32_t seed, bool tab = false) {
  const double w = a.w, h = a.h, r = a.kind == ButtonKind::kLink ? 5 : 7;
  BodyShape(cr, w, h, r, tab);
  cairo_close_path(cr);
  Gradient(cr, 0, 0, 0, h, l.top, l.alpha, l.bottom, l.alpha);
  Grain(cr, a.w, a.h, seed, 0.06 * l.alpha);
  cairo_save(cr);
  cairo_clip(cr);
  if (l.sink > 0) {
    cairo_rectangle(cr, 0, 0, w, h * 0.45);
    Gradient(cr, 0, 0, 0, h * 0.45, kInk, l.sink, kInk, 0, false);
  }
  if (l.shine > 0) {
    cairo_move_to(cr, r + 2, 4.5);
    cairo_line_to(cr, w - r - 2, 4.5);
    Stroke(cr, Hex(0xFFF6DC), l.shine, 1.2);
  }
  if (l.glow > 0) {
    BodyShape(cr, w, h, r, tab);
    Stroke(cr, l.rim, l.glow, 7);
  }
  cairo_restore(cr);
  // Brass rim, a dark edge outside it and a fine dark line inside.
  const bool thin = a.kind == ButtonKind::kLink;
  BodyShape(cr, w, h, r, tab, thin ? 1.4 : 2.0);
  BrassStroke(cr, w, h, thin ? 1.3 : 2.2, l.rim, l.dim > 0 ? 0.75 : 1);
  cairo_new_path(cr);
  BodyShape(cr, w, h, r + 1, tab, 0.5);
  Stroke(cr, kInk, 0.85, 1);
  BodyShape(cr, w, h, r - 1, tab, thin ? 2.6 : 3.6);
  Stroke(cr, kInk, 0.5, 0.8);
}

void PlateButton(cairo_t* cr, const ButtonArt& a, int frame) {
  Look l = LookFor(frame);
  // The greeting's link is a lighter strip that leaves the stage to the menu buttons.
  if (a.kind == ButtonKind::kLink) l.alpha *= 0.55;
  ButtonPlate(cr, a, l, static_cast<uint32_t>(a.w * 13 + a.h + frame));
  if (a.kind == ButtonKind::kPlate) {
    const double r = 2.6, y = a.h / 2.0 + (frame == gui::kGlyphPressed ? 0.6 : 0);
    Rivet(cr, 11, y, r, l.dim);
    Rivet(cr, a.w - 11, y, r, l.dim);
  }
}

void TabButton(cairo_t* cr, const ButtonArt& a, int frame) {
  // Off: dark and dim-rimmed, set back. Selected: lit, gold-rimmed.
  const Look off{Hex(0x2C3122), Hex(0x1C2015), Mix(pal::kBorder, pal::kDarkGrey, 0.35), 0.92, 0.12, 0, 0, 0};
  const Look on{Hex(0x5E6945), Hex(0x3A4129), pal::kHighlight, 0.97, 0.32, 0, 0.25, 0};
  const Look l = frame == gui::kTabOff ? off : frame == gui::kTabOn ? on : LookFor(gui::kGlyphDisabled);
  ButtonPlate(cr, a, l, static_cast<uint32_t>(a.w * 5 + frame), true);
  if (frame == gui::kTabOn) {
    // The selected tab's foot glows where it meets its table.
    cairo_rectangle(cr, 6, a.h - 5, a.w - 12, 3);
    SetColor(cr, pal::kHighlight, 0.95);
    cairo_fill(cr);
  }
}

void CentredText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb c, double alpha) {
  cairo_select_font_face(cr, "Play", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
  SetColor(cr, c, alpha);
  cairo_show_text(cr, text);
  cairo_new_path(cr);
}

// An option switch: a signal lamp at the left and a stamped ON/OFF window at the right.
void ToggleButton(cairo_t* cr, const ButtonArt& a, int frame) {
  const bool on = frame == gui::kToggleOn, disabled = frame == gui::kGlyphDisabled;
  const Look l = LookFor(disabled ? gui::kGlyphDisabled : gui::kGlyphNormal);
  ButtonPlate(cr, a, l, static_cast<uint32_t>(a.w * 3 + frame));
  const double cy = a.h / 2.0, lx = 28;
  // The lamp in its brass bezel.
  Ellipse(cr, lx, cy, 12, 12);
  SetColor(cr, kInk, 0.9);
  cairo_fill(cr);
  Ellipse(cr, lx, cy, 11, 11);
  BrassStroke(cr, a.w, a.h, 2, disabled ? pal::kFieldGrey : pal::kBorder);
  cairo_new_path(cr);
  if (on) {
    Ellipse(cr, lx, cy, 16, 16);
    cairo_pattern_t* halo = cairo_pattern_create_radial(lx, cy, 6, lx, cy, 16);
    cairo_pattern_add_color_stop_rgba(halo, 0, pal::kAcid.r, pal::kAcid.g, pal::kAcid.b, 0.45);
    cairo_pattern_add_color_stop_rgba(halo, 1, pal::kAcid.r, pal::kAcid.g, pal::kAcid.b, 0);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
  }
  Ellipse(cr, lx, cy, 8.5, 8.5);
  const Rgb glass0 = on ? Hex(0xE9FFC2) : Hex(0x4C5640), glass1 = on ? pal::kAcid : Hex(0x232819),
            glass2 = on ? Hex(0x3F6E1A) : Hex(0x14170F);
  cairo_pattern_t* g = cairo_pattern_create_radial(lx - 2.5, cy - 3, 0.5, lx, cy, 9);
  cairo_pattern_add_color_stop_rgb(g, 0, glass0.r, glass0.g, glass0.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, glass1.r, glass1.g, glass1.b);
  cairo_pattern_add_color_stop_rgb(g, 1, glass2.r, glass2.g, glass2.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Ellipse(cr, lx - 3, cy - 3.5, 2.6, 1.8);
  SetColor(cr, Hex(0xFFFFFF), on ? 0.7 : 0.25);
  cairo_fill(cr);
  // The state window.
  const Box win{a.w - 76, 10, 60, a.h - 20};
  RoundRect(cr, win.x, win.y, win.w, win.h, 4);
  SetColor(cr, Hex(0x11140C), 0.92);
  cairo_fill_preserve(cr);
  Stroke(cr, kInk, 0.9, 1);
  cairo_move_to(cr, win.x + 4, win.y + win.h + 1);
  cairo_line_to(cr, win.x + win.w - 4, win.y + win.h + 1);
  Stroke(cr, Hex(0xFFF3D0), 0.15, 1);
  CentredText(cr, on ? "ON" : "OFF", win.x + win.w / 2.0, win.y + win.h / 2.0, 15,
              on ? pal::kAcid : Hex(0x8C907E), disabled ? 0.45 : 1);
}

void LogoButton(cairo_t* cr, const ButtonArt& a, int frame) {
  const double s = static_cast<double>(a.w) / 600;
  if (frame == gui::kGlyphHover) {
    // A warm light behind the emblem under the pointer, fading out to the frame's edge.
    cairo_save(cr);
    cairo_translate(cr, a.w / 2.0, a.h / 2.0);
    cairo_scale(cr, a.w / 2.0, a.h / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0.1, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, pal::kHighlight.r, pal::kHighlight.g, pal::kHighlight.b, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::kHighlight.r, pal::kHighlight.g, pal::kHighlight.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
  }
  cairo_save(cr);
  const double press = frame == gui::kGlyphPressed ? 0.97 : 1.0;
  cairo_translate(cr, a.w * (1 - press) / 2 + (press < 1 ? 1 : 0),
                  a.h * (1 - press) / 2 + (press < 1 ? 1 : 0));
  cairo_scale(cr, s * press, s * press);
  cairo_push_group(cr);
  DrawTitleLogo(cr);
  cairo_pattern_t* logo = cairo_pop_group(cr);
  cairo_set_source(cr, logo);
  cairo_paint_with_alpha(cr, frame == gui::kGlyphDisabled ? 0.45 : 1.0);
  if (frame == gui::kGlyphPressed || frame == gui::kGlyphHover) {
    // Tint only where the logo is.
    cairo_set_source_rgba(cr, frame == gui::kGlyphHover ? 1 : 0, frame == gui::kGlyphHover ? 0.97 : 0,
                          frame == gui::kGlyphHover ? 0.85 : 0, frame == gui::kGlyphHover ? 0.12 : 0.2);
    cairo_mask(cr, logo);
  }
  cairo_pattern_destroy(logo);
  cairo_restore(cr);
}

void DrawButton(cairo_t* cr, const ButtonArt& a, int frame) {
  switch (a.kind) {
    case ButtonKind::kTab:
      TabButton(cr, a, frame);
      break;
    case ButtonKind::kToggle:
      ToggleButton(cr, a, frame);
      break;
    case ButtonKind::kLogo:
      LogoButton(cr, a, frame);
      break;
    default:
      PlateButton(cr, a, frame);
      break;
  }
}

}  // namespace

void RegisterGuiPictures(Registry& r) {
  for (const ButtonArt& a : gui::kAllButtons) {
    r.Add(
        a.picture, a.w, a.h, gui::FramesOf(a),
        [a](cairo_t* cr, int f, int, double, double) { DrawButton(cr, a, f); }, Pack::GData);
  }
  for (const PlateLook& p : gui::BuildGui().plates) {
    r.Add(
        p.picture, p.w, p.h, 1, [p](cairo_t* cr, int, int, double, double) { DrawPlate(cr, p); },
        Pack::GData);
  }
}

}  // namespace ag
