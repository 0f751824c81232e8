// The pictures every screen shares: the title logo, the menu backdrop, the
// mouse pointer, the particle sprites and the score spark.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

// Also used by the share page, so it is drawn the same way in both places.
void DrawTitleLogo(cairo_t* cr);
void DrawMenuBackdrop(cairo_t* cr);

namespace {

struct Pt {
  double x, y;
};
using Piece = std::vector<Pt>;

// Adds one closed polygon to the current path and leaves painting to the caller, so several calls
// can build one path. It reads p[0] without a test, so a piece needs at least one point.
void PolyPath(cairo_t* cr, const Piece& p) {
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
  cairo_close_path(cr);
}

// ---------------------------------------------------------------------------
// Stencil lettering. Each letter is a few separate slabs on a 100-unit cap
// height; the gaps between slabs are the stencil bridges.

struct Glyph {
  // The advance to the next letter before the gap is added, not a bound on the slabs. The leg of
  // the R reaches x 84 in a glyph 82 wide and so takes 2 units of the gap that follows.
  double width;
  std::vector<Piece> pieces;
};

// Reflects a slab about the middle of a glyph of width w. Reflection alone would turn a clockwise
// outline anticlockwise, so the points are read in reverse and the winding stays the same. With w
// = 88, the inner edge of aLeft at x 41 lands at 47, which leaves a bridge 6 units wide at the
// centre.
Piece Mirror(const Piece& p, double w) {
  Piece m;
  for (auto it = p.rbegin(); it != p.rend(); ++it) m.push_back({w - it->x, it->y});
  return m;
}

// Returns the letters in reading order, with y running down from the cap line at 0 to the baseline
// at 100. WordPieces takes the order and spacing of the word from this list, so a change of width
// here also moves the right edge that DrawWord and DrawTitleLogo have written in as numbers.
std::vector<Glyph> ZarvexGlyphs() {
  std::vector<Glyph> g;
  g.push_back({84,
               {{{0, 0}, {84, 0}, {84, 23}, {0, 23}},
                {{50, 29}, {84, 29}, {34, 71}, {0, 71}},
                {{0, 77}, {84, 77}, {84, 100}, {0, 100}}}});
  // A: the legs carry half a crossbar each and meet at a centre bridge.
  Piece aLeft = {{0, 100}, {29, 0}, {41, 0}, {41, 40}, {34.5, 62}, {41, 62}, {41, 80}, {29.5, 80}, {24, 100}};
  g.push_back({88, {aLeft, Mirror(aLeft, 88)}});
  // R: the bowl is open towards the stem.
  Piece rBowl = {{30, 0},  {66, 0},  {82, 15}, {82, 43}, {67, 58}, {30, 58},
                 {30, 38}, {53, 38}, {58, 33}, {58, 25}, {53, 20}, {30, 20}};
  g.push_back(
      {82, {{{0, 0}, {24, 0}, {24, 100}, {0, 100}}, rBowl, {{42, 64}, {67, 64}, {84, 100}, {59, 100}}}});
  Piece vLeft = {{0, 0}, {25, 0}, {41, 56}, {41, 100}, {30, 100}};
  g.push_back({88, {vLeft, Mirror(vLeft, 88)}});
  g.push_back({70,
               {{{0, 0}, {23, 0}, {23, 100}, {0, 100}},
                {{29, 0}, {70, 0}, {70, 22}, {29, 22}},
                {{29, 39}, {62, 39}, {62, 61}, {29, 61}},
                {{29, 78}, {70, 78}, {70, 100}, {29, 100}}}});
  g.push_back({88,
               {{{0, 0}, {26, 0}, {88, 100}, {62, 100}},
                {{62, 0}, {88, 0}, {60, 45.2}, {47, 24.2}},
                {{28, 54.8}, {41, 75.8}, {26, 100}, {0, 100}}}});
  return g;
}

// All slabs of the word, placed and slanted, in logo coordinates.
std::vector<Piece> WordPieces(double left, double top, double scale, double slant) {
  std::vector<Piece> out;
  double x = 0;
  for (const Glyph& gl : ZarvexGlyphs()) {
    for (const Piece& p : gl.pieces) {
      Piece q;
      for (const Pt& v : p) {
        // The slant is a shear measured from the baseline: a point at y 100 stays put, and one at
        // y 0 moves right by slant * 100 units. With a slant of 0.12 the cap line leans 12 units,
        // times the scale.
        q.push_back({left + (x + v.x + slant * (100 - v.y)) * scale, top + v.y * scale});
      }
      out.push_back(q);
    }
    // The 9 is the gap between letters. The six widths add up to 500 and the five inner gaps to
    // 45, so the upright word is 545 units wide, or 557 with the 12 units of lean at the top.
    x += gl.width + 9;
  }
  return out;
}

// Puts all slabs into one path, so a single fill, stroke or clip covers the whole word. Cairo's
// plain fill, stroke and clip use the path up, which is why the callers build it again before each
// step.
void WordPath(cairo_t* cr, const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) PolyPath(cr, p);
}

// Scatters the wear over the box from (x0, y0) to (x1, y1) and lets a clip to the lettering
// discard what falls between the slabs. The counts therefore apply to the whole box, and fewer
// marks than that show.
void DrawWorn(cairo_t* cr, const std::vector<Piece>& word, double x0, double y0, double x1, double y1) {
  cairo_save(cr);
  WordPath(cr, word);
  cairo_clip(cr);
  // A fixed seed gives the same marks on each run. The three loops share this generator, so one
  // more or one fewer draw in an early loop shifts the marks in the later ones.
  Rng rng(0x5eed10);
  // Chipped paint: small dark flecks and a few pale scuffs.
  for (int i = 0; i < 420; ++i) {
    double x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1), r = rng.Uniform(0.4, 1.3);
    bool pale = rng.Int(4) == 0;
    SetColor(cr, pale ? Hex(0xE8DDB0) : Hex(0x2A2E1A), pale ? 0.3 : rng.Uniform(0.15, 0.4));
    Ellipse(cr, x, y, r * rng.Uniform(1, 2.5), r);
    cairo_fill(cr);
  }
  // Scratches.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 70; ++i) {
    double x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1);
    double a = rng.Uniform(-0.5, 0.5), len = rng.Uniform(4, 16);
    SetColor(cr, Hex(0x23261A), rng.Uniform(0.3, 0.55));
    cairo_set_line_width(cr, rng.Uniform(0.6, 1.2));
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + len * std::cos(a), y + len * std::sin(a));
    cairo_stroke(cr);
  }
  // Larger bare-metal chips on the slab edges.
  for (int i = 0; i < 26; ++i) {
    double x = rng.Uniform(x0, x1), y = rng.Uniform(y0, y1);
    // The chip starts at its own centre and then visits five of the six directions around it, from
    // 60 to 300 degrees. The missing sixth leaves a notch towards the right, which makes the chip
    // look broken instead of round.
    cairo_move_to(cr, x, y);
    for (int k = 1; k < 6; ++k) {
      double a = k * 2 * M_PI / 6 + rng.Uniform(-0.4, 0.4), r = rng.Uniform(1.5, 4.0);
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColor(cr, Hex(0x3B3F2A), 0.75);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Paints the word in layers from the outside in: brass edge, dark rim, steel fill, bevel, wear and
// a closing line. The order matters, because strokes are centred on the outline and each later
// layer hides the inner part of the one before.
void DrawWord(cairo_t* cr, double left, double top, double scale) {
  const double slant = 0.12, h = 100 * scale;
  std::vector<Piece> word = WordPieces(left, top, scale, slant);
  // Used just for the area of the wear. The slanted word ends 557 units from left at scale 1, and
  // the 20 added in the DrawWorn call takes the box to 570, past the last slab.
  double right = left + 550 * scale;
  // A thin brass edge outside a heavy dark rim, so the slabs stand out on black.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  WordPath(cr, word);
  cairo_pattern_t* brass = cairo_pattern_create_linear(0, top, 0, top + h);
  cairo_pattern_add_color_stop_rgb(brass, 0, 0.95, 0.80, 0.36);
  cairo_pattern_add_color_stop_rgb(brass, 1, 0.45, 0.33, 0.10);
  cairo_set_source(cr, brass);
  cairo_set_line_width(cr, 11);
  cairo_stroke(cr);
  cairo_pattern_destroy(brass);
  WordPath(cr, word);
  SetColor(cr, pal::kOutline);
  // The brass stroke reaches 5.5 outside the slab and this one 3.75, so 1.75 units of brass stay
  // visible around the rim.
  cairo_set_line_width(cr, 7.5);
  cairo_stroke(cr);
  // Painted olive steel: light khaki top, olive below a soft horizon line.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + h);
  auto stop = [g](double t, Rgb c) { cairo_pattern_add_color_stop_rgb(g, t, c.r, c.g, c.b); };
  stop(0.0, Hex(0xE4D59A));
  stop(0.22, pal::kKhaki);
  // The stops at 0.50 and 0.54 lie close together on purpose of contrast: the change from khaki to
  // olive happens within 4 units of a 100-unit letter and reads as a reflected horizon.
  stop(0.50, Mix(pal::kKhaki, pal::kOlive, 0.45));
  stop(0.54, pal::kOlive);
  stop(1.0, Darker(pal::kHeroHelmet, 0.2));
  WordPath(cr, word);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Bevel: a gold rim on the lit (top-left) edges, shade on the others.
  for (const Piece& p : word) {
    // The bevel is the slab's own outline stroked twice with an offset, clipped to the slab. Each
    // slab needs its own save and restore, because a clip can only shrink and the next slab lies
    // outside this one.
    cairo_save(cr);
    PolyPath(cr, p);
    cairo_clip(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_translate(cr, -2.4, -2.4);
    PolyPath(cr, p);
    SetColor(cr, Hex(0x20240F), 0.6);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The offsets add up: -2.4 and then +4.2 leave the outline 1.8 down and right of the slab. The
    // first, dark stroke falls inside the lower right edges. The gold one, 1.6 to either side of
    // its line, covers about 0.2 to 3.4 inside the top and left edges and falls outside the
    // opposite ones.
    cairo_translate(cr, 4.2, 4.2);
    PolyPath(cr, p);
    SetColor(cr, Mix(pal::kGold, Hex(0xFFF3B0), 0.3), 0.85);
    cairo_set_line_width(cr, 3.2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  DrawWorn(cr, word, left, top, right + 20, top + h);
  // Thin dark line to close the bevel.
  WordPath(cr, word);
  SetColor(cr, Hex(0x15170F));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
}

// Walks round the centre in half steps, switching between the outer radius r and r * inner, so
// inner is a ratio and not a length. Subtracting a quarter turn puts the first tip straight up
// when rot is 0. With 5 points the step is 36 degrees, and with r 23 and inner 0.42 the notches
// lie at 9.66.
void StarPath(cairo_t* cr, double cx, double cy, double r, double inner, int points, double rot) {
  for (int i = 0; i < points * 2; ++i) {
    double a = rot - M_PI / 2 + i * M_PI / points, rr = i % 2 ? r * inner : r;
    if (i == 0) {
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    } else {
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

// One rifle lying along +x from the origin: stock at the left, muzzle right.
void DrawRifle(cairo_t* cr) {
  // The rifle covers x from 0 to 160 and y from -11 to 9. DrawEmblem relies on this extent when it
  // chooses the point where the two rifles cross. Barrel, sight and band are painted after the
  // wood so that they lie on top of it.
  Rgb wood = Hex(0x7A4E2A), steel = Hex(0x62665E);
  cairo_move_to(cr, 0, -5);
  cairo_line_to(cr, 34, -4);
  cairo_line_to(cr, 44, -6);
  cairo_line_to(cr, 118, -5);
  cairo_line_to(cr, 118, 1);
  cairo_line_to(cr, 46, 2);
  cairo_line_to(cr, 36, 6);
  cairo_line_to(cr, 2, 9);
  cairo_close_path(cr);
  ShadeFillBox(cr, wood, 0, -6, 0, 9, 2);
  cairo_rectangle(cr, 50, -8, 110, 4.4);
  ShadeFillBox(cr, steel, 0, -8, 0, -3.6, 1.6);
  cairo_rectangle(cr, 66, -11, 16, 4);
  ShadeFillBox(cr, steel, 0, -11, 0, -7, 1.4);
  cairo_rectangle(cr, 96, -5, 6, 7);
  ShadeFillBox(cr, Hex(0x8F8A6A), 0, -5, 0, 2, 1.2);
}

void DrawEmblem(cairo_t* cr, double cx, double cy) {
  for (int side = -1; side <= 1; side += 2) {
    cairo_save(cr);
    // Cairo applies the transform set last to the drawing first, so this block reads from the
    // bottom up. The rifle slides back by 88 to put its crossing point at the origin, grows by
    // 1.3, tilts muzzle up by 0.5 radians, is mirrored when side is -1, and moves to the emblem.
    // Mirroring before the tilt would make both rifles lean the same way.
    cairo_translate(cr, cx, cy + 6);
    cairo_scale(cr, side, 1);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1.3, 1.3);
    cairo_translate(cr, -88, 0);
    DrawRifle(cr);
    cairo_restore(cr);
  }
  // Gold ring plate behind the star.
  Ellipse(cr, cx, cy, 33, 33);
  ShadeFillBox(cr, pal::kGold, cx - 30, cy - 30, cx + 30, cy + 30, 2.5);
  Ellipse(cr, cx, cy, 27, 27);
  ShadeFillBox(cr, pal::kOlive, cx + 24, cy + 24, cx - 24, cy - 24, 1.5);
  StarPath(cr, cx, cy + 1, 23, 0.42, 5, 0);
  ShadeFillBox(cr, Hex(0xC23A2E), cx - 20, cy - 22, cx + 18, cy + 20, 2);
  // Facets: each point has a lit and a shaded half.
  for (int i = 0; i < 5; ++i) {
    // Here a is the direction of a star tip and b that of the notch 36 degrees further on,
    // matching StarPath with rot 0. The radii 21 and 9.2 stay a little inside the star's 23 and
    // 9.66, so a red edge remains round the shaded half.
    double a = -M_PI / 2 + i * 2 * M_PI / 5, b = a + M_PI / 5;
    cairo_move_to(cr, cx, cy + 1);
    cairo_line_to(cr, cx + 21 * std::cos(a), cy + 1 + 21 * std::sin(a));
    cairo_line_to(cr, cx + 9.2 * std::cos(b), cy + 1 + 9.2 * std::sin(b));
    cairo_close_path(cr);
    SetColor(cr, Hex(0x6E1A14), 0.45);
    cairo_fill(cr);
  }
}

void DrawRibbon(cairo_t* cr, double cx, double y, double halfW, double h) {
  double l = cx - halfW, r = cx + halfW;
  // Tails behind the band, notched.
  for (int side = -1; side <= 1; side += 2) {
    // The side sign lets one set of offsets serve both ends. A tail starts 10 inside the band,
    // which is painted later and hides the joint, reaches 34 beyond it and is notched back to 24.
    // For the logo the band runs from 122 to 478 and the tails out to 88 and 512.
    double e = side < 0 ? l : r;
    cairo_move_to(cr, e - side * 10, y + 7);
    cairo_line_to(cr, e + side * 34, y + 7);
    cairo_line_to(cr, e + side * 24, y + 7 + h / 2);
    cairo_line_to(cr, e + side * 34, y + 7 + h);
    cairo_line_to(cr, e - side * 10, y + 7 + h);
    cairo_close_path(cr);
    ShadeFillBox(cr, Darker(pal::kOlive, 0.35), 0, y + 7, 0, y + 7 + h, 2);
  }
  cairo_move_to(cr, l, y);
  cairo_curve_to(cr, cx - halfW / 2, y - 4, cx + halfW / 2, y - 4, r, y);
  cairo_line_to(cr, r, y + h);
  cairo_curve_to(cr, cx + halfW / 2, y + h - 4, cx - halfW / 2, y + h - 4, l, y + h);
  cairo_close_path(cr);
  ShadeFillBox(cr, Darker(pal::kOlive, 0.1), 0, y, 0, y + h, 2.2);
  cairo_move_to(cr, l + 5, y + 4);
  cairo_curve_to(cr, cx - halfW / 2, y, cx + halfW / 2, y, r - 5, y + 4);
  SetColor(cr, pal::kBorder, 0.9);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_move_to(cr, l + 5, y + h - 4);
  cairo_curve_to(cr, cx - halfW / 2, y + h - 8, cx + halfW / 2, y + h - 8, r - 5, y + h - 4);
  cairo_stroke(cr);
}

// Sets text with extra space between letters, centred on cx. It measures first and places second,
// because the start depends on the total width. Characters are taken one byte at a time, so the
// text has to be ASCII: a single byte of a longer UTF-8 sequence is not a valid string for cairo.
// An empty text adds no glyphs.
void SpacedText(cairo_t* cr, const char* text, double cx, double baseline, double size, double spacing,
                Rgb fill) {
  cairo_select_font_face(cr, "Play", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  double total = 0;
  std::vector<double> adv;
  for (const char* c = text; *c; ++c) {
    char s[2] = {*c, 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    adv.push_back(e.x_advance);
    // The space counts between letters but not after the last one, otherwise the line would sit
    // half a space too far left. The logo's 17 characters get 16 spaces of 4.5, which is 72 units
    // in all.
    total += e.x_advance + (c[1] ? spacing : 0);
  }
  double x = cx - total / 2;
  for (size_t i = 0; text[i]; ++i) {
    char s[2] = {text[i], 0};
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, s);
    x += adv[i] + spacing;
  }
  SetColor(cr, pal::kOutline);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The path is kept for the fill that follows. The fill covers the inner half of the stroke, so
  // 1.5 units of outline remain outside the letters.
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - size * 0.7, 0, baseline);
  Rgb hi = Lighter(fill, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 1, fill.r, fill.g, fill.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

}  // namespace

void DrawTitleLogo(cairo_t* cr) {
  DrawEmblem(cr, 300, 60);
  // 557 is the full width of the slanted word at scale 1, the lean included. Half of it to the
  // left of 300 puts the word from 21.5 to 578.5 on a picture 600 wide. A change to the glyph
  // widths, the gap or the slant needs a new number here.
  DrawWord(cr, 300 - 557 / 2.0, 104, 1.0);
  DrawRibbon(cr, 300, 222, 178, 38);
  SpacedText(cr, "FRONT LINE ARCADE", 300, 249, 24, 4.5, pal::kGold);
}

namespace {

// ---------------------------------------------------------------------------
// Menu backdrop: a battlefield at dusk behind a sandbag redoubt.

constexpr int kBackW = 800, kBackH = 600;
constexpr double kHorizon = 418;  // where the far ridge meets the sky
constexpr double kSunX = 210;     // the sunset glow sits left: light from the left

// Turns a lattice point and a seed into a fixed number from 0 up to but not including 1. Unsigned
// arithmetic wraps, so large products and negative coordinates are well defined. The low 24 bits
// are divided by 2^24, which keeps 1 out of reach. It holds no state, so the result does not
// depend on the order in which pixels are visited.
double Hash(int x, int y, uint32_t seed) {
  uint32_t h =
      static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h ^ (h >> 16)) & 0xffffff) / 16777216.0;
}

// Blends the hashes of the four lattice corners around a point. It uses floor because a cast alone
// would round negative coordinates towards zero and break the cell at 0; the sky samples such
// rows. The cubic easing flattens the blend at the cell borders, so no creases show along the
// lattice.
double ValueNoise(double x, double y, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  double fx = x - ix, fy = y - iy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Adds up layers of noise, each with half the strength and about twice the detail of the last.
// Five layers have a total strength of 0.96875, and dividing by that sum keeps the result between
// 0 and 1 for any positive number of octaves. With none, the division would be 0 by 0. The factor
// 2.03 keeps the lattices of the layers from lining up.
double Fbm(double x, double y, uint32_t seed, int octaves = 5) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + i * 101);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

// An eased step: 0 up to e0, 1 from e1 on, and a smooth rise between. For edges 40 and 120, a
// value of 80 gives 0.5. The edges must differ, since their distance is the divisor.
double Smooth(double e0, double e1, double v) {
  double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Finds the pair of stops around t and blends by the distance between them. For t = 0.65 that is
// the third and fourth colour, between 0.55 and 0.75, at a fraction of 0.5. The two tables go
// together index by index, and the positions must rise. Values past the ends are clamped, which
// the sky rows below the horizon need.
Rgb SkyGradient(double t) {
  static const Rgb stops[] = {Hex(0x10131C), Hex(0x1F2230), Hex(0x3A2D3C),
                              Hex(0x6E3F3A), Hex(0xB0602F), Hex(0xE09A4A)};
  static const double at[] = {0.0, 0.3, 0.55, 0.75, 0.9, 1.0};
  t = std::clamp(t, 0.0, 1.0);
  for (int i = 1; i < 6; ++i) {
    if (t <= at[i]) return Mix(stops[i - 1], stops[i], (t - at[i - 1]) / (at[i] - at[i - 1]));
  }
  return stops[5];
}

// Packs a pixel for CAIRO_FORMAT_ARGB32, which wants the colour already multiplied by alpha in a
// native 32-bit word. White at alpha 0.5 becomes 128 in all four bytes. Colour channels are
// clamped here but alpha is not, so a must stay within 0 to 1 or a channel would spill into its
// neighbour.
uint32_t PackArgb(Rgb c, double a = 1.0) {
  auto ch = [a](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
  return (ch(1.0) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// The sky with its cloud banks, painted pixel by pixel.
cairo_surface_t* PaintSky() {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBackW, static_cast<int>(kHorizon) + 20);
  // The stride is in bytes and may exceed the visible width, so rows are found from the byte
  // pointer and cast afterwards. The surface is 438 rows high, 20 more than the horizon, so sky
  // remains behind the uneven ridge line.
  int h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  Rgb cloudDark = Hex(0x231E28), cloudWarm = Hex(0xC06A38);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    double t = y / kHorizon;
    for (int x = 0; x < kBackW; ++x) {
      // The glow is a bell curve across the sky that strengthens towards the horizon. At kSunX it
      // has full width strength, and 300 pixels to the side it has dropped to about 0.37. In the
      // upper 35 percent of the sky it is zero.
      double glow = std::exp(-std::pow((x - kSunX) / 300.0, 2)) * Smooth(0.35, 1.0, t);
      Rgb c = Mix(SkyGradient(t), Hex(0xF2B060), 0.45 * glow);
      // Shifts the noise lookup sideways by a slower noise, which bends the banks out of straight
      // rows. Dividing x by 230 but y by 55 in the next lookup stretches the clouds to about four
      // times as wide as they are tall.
      double wx = x / 230.0 + 0.6 * Fbm(x / 300.0, y / 90.0, 77, 3);
      double d = Fbm(wx, y / 55.0, 11);
      // Keeps clouds out of the top 40 rows and fades them out again between rows 330 and 400, so
      // the bright strip at the horizon stays clear.
      double band = Smooth(40, 120, y) * (1 - Smooth(330, 400, y));
      double cover = Smooth(0.48, 0.70, d) * band;
      // Undersides catch the low sun: density falling off below means an edge.
      double edge = std::clamp((Fbm(wx, (y - 7) / 55.0, 11) - d) * 9, 0.0, 1.0);
      Rgb cloud = Mix(cloudDark, cloudWarm, std::clamp(edge * (0.25 + 0.9 * t) + glow * 0.3, 0.0, 1.0));
      c = Mix(c, cloud, cover * 0.85);
      // Stars: about 7 pixels in 10,000 pass the threshold, and they fade to nothing by row 200.
      // The test is a hash of the position, so the same pixels light up on each run.
      if (y < 200 && Hash(x, y, 5) > 0.9993) c = Mix(c, Hex(0xE8E4D0), 0.6 * (1 - y / 200.0));
      row[x] = PackArgb(c);
    }
  }
  // Cairo has to be told that the pixels were written directly, before the surface is used as a
  // source. The caller owns the returned surface and must destroy it.
  cairo_surface_mark_dirty(s);
  return s;
}

void SmokeColumn(cairo_t* cr, double x, double y, double height, double drift, uint32_t seed) {
  Rng rng(seed);
  // The fire at the foot of the column.
  cairo_pattern_t* fire = cairo_pattern_create_radial(x, y, 0, x, y, 40);
  cairo_pattern_add_color_stop_rgba(fire, 0, 1.0, 0.75, 0.35, 0.85);
  cairo_pattern_add_color_stop_rgba(fire, 0.3, 0.9, 0.4, 0.15, 0.4);
  cairo_pattern_add_color_stop_rgba(fire, 1, 0.6, 0.2, 0.1, 0);
  cairo_set_source(cr, fire);
  cairo_arc(cr, x, y, 40, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(fire);
  // Billows: rising, widening and bending away with the wind.
  for (int i = 0; i < 90; ++i) {
    // Runs from exactly 0 at the foot to 1 at the top over the 90 puffs. The power 0.8 makes the
    // first steps larger than the later ones, so puffs gather towards the top, where each is also
    // wider and fainter: the radius grows from 8 to 58 before its random factor, and alpha drops
    // from 0.26 to 0.052.
    double t = std::pow(i / 89.0, 0.8);
    // Drift goes with the square of the height, so the column leaves the fire almost upright and
    // bends more the higher it gets.
    double px = x + drift * t * t + rng.Uniform(-10, 10) * (1 + 4 * t);
    double py = y - height * t + rng.Uniform(-8, 8);
    double r = (8 + 50 * t) * rng.Uniform(0.7, 1.3);
    Rgb col = Mix(Hex(0x7A4A32), Hex(0x2A2530), Smooth(0.0, 0.3, t));
    col = Mix(col, Hex(0x4A4046), rng.Uniform(0, 0.3));
    double a = 0.26 * (1 - t * 0.8);
    cairo_pattern_t* p = cairo_pattern_create_radial(px, py, 0, px, py, r);
    cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, a);
    cairo_pattern_add_color_stop_rgba(p, 0.6, col.r, col.g, col.b, a * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, px, py, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

void Searchlight(cairo_t* cr, double x, double y, double angle, double len, double spread) {
  // (ax, ay) points along the beam and (nx, ny) across it. With y running down, a negative angle
  // aims upwards; -1.22 leans right of vertical and -1.95 left, so the two beams of the backdrop
  // lean towards each other. The beam is 6 wide at the lamp and twice spread at its far end.
  double ax = std::cos(angle), ay = std::sin(angle), nx = -ay, ny = ax;
  cairo_move_to(cr, x + nx * 3, y + ny * 3);
  cairo_line_to(cr, x + ax * len + nx * spread, y + ay * len + ny * spread);
  cairo_line_to(cr, x + ax * len - nx * spread, y + ay * len - ny * spread);
  cairo_line_to(cr, x - nx * 3, y - ny * 3);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + ax * len, y + ay * len);
  cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.95, 0.8, 0.16);
  cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.95, 0.8, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A ridge line of rolling noise between xs, its silhouette filled down to 600.
void Ridge(cairo_t* cr, double base, double amp, double scale, uint32_t seed, Rgb top, Rgb bottom) {
  cairo_move_to(cr, 0, kBackH);
  // Walks a straight line through the noise, sampling it every 4 pixels. Since Fbm stays between 0
  // and 1, the crest stays between base - amp and base, which is where the gradient below begins.
  // The step divides 800 exactly, so the last sample meets the right edge.
  for (int x = 0; x <= kBackW; x += 4) cairo_line_to(cr, x, base - amp * Fbm(x / scale, 0.5, seed, 4));
  cairo_line_to(cr, kBackW, kBackH);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, base - amp, 0, base + 60);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void RuinedSpire(cairo_t* cr, double x, double base, Rgb c) {
  SetColor(cr, c);
  cairo_rectangle(cr, x - 16, base - 44, 32, 46);
  cairo_fill(cr);
  cairo_move_to(cr, x - 10, base - 44);
  cairo_line_to(cr, x - 10, base - 70);
  cairo_line_to(cr, x - 2, base - 96);
  cairo_line_to(cr, x + 4, base - 80);
  cairo_line_to(cr, x + 10, base - 78);
  cairo_line_to(cr, x + 10, base - 44);
  cairo_close_path(cr);
  cairo_fill(cr);
  // Broken walls either side.
  cairo_move_to(cr, x - 60, base + 2);
  cairo_line_to(cr, x - 58, base - 20);
  cairo_line_to(cr, x - 44, base - 26);
  cairo_line_to(cr, x - 36, base - 14);
  cairo_line_to(cr, x - 16, base - 22);
  cairo_line_to(cr, x + 16, base - 22);
  cairo_line_to(cr, x + 30, base - 12);
  cairo_line_to(cr, x + 40, base - 18);
  cairo_line_to(cr, x + 52, base + 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  SetColor(cr, Hex(0xF0A050), 0.7);  // a lit window
  cairo_rectangle(cr, x - 4, base - 38, 5, 8);
  cairo_fill(cr);
}

// A shell-shattered tree: a tapering trunk with a split top and a few
// broken limbs.
void DeadTree(cairo_t* cr, double x, double base, double h, Rgb c, uint32_t seed) {
  Rng rng(seed);
  SetColor(cr, c);
  // The width unit for trunk and limbs, with a floor of 2 so that a small tree does not thin out
  // to nothing. The floor takes over below a height of about 33; a tree of 130 gets 7.8.
  double w = std::max(2.0, h * 0.06);
  cairo_move_to(cr, x - w * 1.4, base);
  cairo_curve_to(cr, x - w, base - h * 0.3, x - w * 0.6, base - h * 0.7, x - w * 0.5, base - h * 0.92);
  cairo_line_to(cr, x - w * 0.1, base - h * 0.82);
  cairo_line_to(cr, x + w * 0.2, base - h);
  cairo_line_to(cr, x + w * 0.5, base - h * 0.86);
  cairo_curve_to(cr, x + w * 0.6, base - h * 0.6, x + w, base - h * 0.3, x + w * 1.4, base);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // The limbs leave the trunk at 45, 60 and 75 percent of its height, going left, right and left
    // again.
    double by = base - h * (0.45 + 0.15 * i), dir = i % 2 ? 1 : -1;
    double len = h * rng.Uniform(0.18, 0.3), lift = h * rng.Uniform(0.08, 0.2);
    cairo_move_to(cr, x, by - w * 0.5);
    cairo_curve_to(cr, x + dir * len * 0.5, by - lift * 0.3, x + dir * len * 0.8, by - lift * 0.7,
                   x + dir * len, by - lift);
    cairo_line_to(cr, x, by + w * 0.6);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void TankSilhouette(cairo_t* cr, double x, double base, Rgb c) {
  SetColor(cr, c);
  RoundRect(cr, x - 34, base - 12, 68, 12, 5);
  cairo_fill(cr);
  cairo_move_to(cr, x - 28, base - 12);
  cairo_line_to(cr, x - 22, base - 20);
  cairo_line_to(cr, x + 26, base - 20);
  cairo_line_to(cr, x + 30, base - 12);
  cairo_close_path(cr);
  cairo_fill(cr);
  RoundRect(cr, x - 12, base - 29, 26, 11, 4);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 12, base - 26, 34, 3);
  cairo_fill(cr);
}

void FarSoldiers(cairo_t* cr, double x, double base, int n, Rgb c, uint32_t seed) {
  Rng rng(seed);
  SetColor(cr, c);
  for (int i = 0; i < n; ++i) {
    // The random step is multiplied by the index instead of added up, so the scatter grows along
    // the line: the second man stands 14 to 22 from the first, the fifth anywhere from 56 to 88.
    // This gives clumps and gaps in place of an even file.
    double px = x + i * rng.Uniform(14, 22), s = rng.Uniform(0.8, 1.0);
    Ellipse(cr, px, base - 13 * s, 2.6 * s, 2.2 * s);
    cairo_fill(cr);
    cairo_move_to(cr, px - 2.5 * s, base - 11 * s);
    cairo_line_to(cr, px + 2.5 * s, base - 11 * s);
    cairo_line_to(cr, px + 3 * s, base - 4 * s);
    cairo_line_to(cr, px + 4 * s, base);
    cairo_line_to(cr, px + 1.5 * s, base);
    cairo_line_to(cr, px, base - 4 * s);
    cairo_line_to(cr, px - 2 * s, base);
    cairo_line_to(cr, px - 4 * s, base);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, px + 1, base - 9 * s);
    cairo_line_to(cr, px + 8 * s, base - 17 * s);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void Bombers(cairo_t* cr, double x, double y, Rgb c) {
  SetColor(cr, c, 0.85);
  const double offs[][2] = {{0, 0}, {-26, 10}, {24, 12}};
  for (auto& o : offs) {
    double px = x + o[0], py = y + o[1];
    Ellipse(cr, px, py, 9, 1.6);
    cairo_fill(cr);
    cairo_move_to(cr, px - 2, py - 11);
    cairo_line_to(cr, px + 2, py - 11);
    cairo_line_to(cr, px + 3, py + 11);
    cairo_line_to(cr, px - 1, py + 11);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, px + 7, py - 4, 1.6, 8);
    cairo_fill(cr);
  }
}

void Crater(cairo_t* cr, double x, double y, double rx, Rgb ground) {
  double ry = rx * 0.3;
  // The hollow, then its far lip catching the glow and a glint of water.
  Ellipse(cr, x, y, rx, ry);
  SetColor(cr, Darker(ground, 0.35), 0.9);
  cairo_fill(cr);
  cairo_save(cr);
  Ellipse(cr, x, y, rx, ry);
  cairo_clip(cr);
  // The same ellipse, moved down and clipped to the hollow, darkens all but a crescent at the far
  // side, which gives the crater its depth.
  Ellipse(cr, x, y + ry * 0.45, rx * 1.05, ry);
  SetColor(cr, Darker(ground, 0.6), 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1.0, M_PI * 1.08, M_PI * 1.92);
  // The unit arc becomes an ellipse through the scaling, and the scaling is undone before the
  // stroke. Stroking inside it would stretch the line width too, far thicker at the ends of the
  // lip than at its top.
  cairo_restore(cr);
  SetColor(cr, Mix(ground, Hex(0x9A6040), 0.45), 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Ellipse(cr, x + rx * 0.2, y + ry * 0.35, rx * 0.3, ry * 0.18);
  SetColor(cr, Hex(0x8A5236), 0.4);
  cairo_fill(cr);
}

void WireFence(cairo_t* cr, double x0, double x1, double base, double h, Rgb c) {
  SetColor(cr, c);
  cairo_set_line_width(cr, 2.2);
  for (double x = x0; x <= x1; x += 46) {
    cairo_move_to(cr, x, base);
    cairo_line_to(cr, x + 2, base - h);
    cairo_stroke(cr);
  }
  cairo_set_line_width(cr, 0.9);
  for (int k = 1; k <= 3; ++k) {
    double wy = base - h * k / 3.6;
    cairo_move_to(cr, x0, wy);
    // A span is drawn only if its far post exists, so the wire ends on a post. From 10 to 790 the
    // posts stand at 10, 56 and on to 746; the next would be at 792. The 0.1 allows for rounding
    // when a post falls right on x1.
    for (double x = x0; x + 46 <= x1 + 0.1; x += 46)
      cairo_curve_to(cr, x + 15, wy + 4, x + 31, wy + 4, x + 46, wy);
    cairo_stroke(cr);
  }
}

// Sandbag wall top: higher at the sides, low in the middle, so the panels
// in the centre sit over open ground.
double WallTop(double x) {
  // u runs from -1 at the left edge to 1 at the right, so the wall top is at y 540 in the middle
  // and 496 at both edges. Bags, wire, flag and riflemen take their height from this one curve and
  // stay together when it changes.
  double u = (x - 400) / 400.0;
  return 540 - 44 * u * u;
}

void Sandbag(cairo_t* cr, double x, double y, double w, double h, Rng& rng) {
  Rgb base = Mix(Darker(pal::kSand, 0.45), Hex(0x6A4630), 0.35);
  double sag = rng.Uniform(1, 3);
  // The outline is built twice, once to fill and clip the bag and once for its dark edge, because
  // the clip uses up the path. The edge is stroked after the clip is gone, so its outer half shows
  // as well.
  auto path = [&] {
    cairo_move_to(cr, x + 4, y + sag);
    cairo_curve_to(cr, x + w * 0.3, y - 2, x + w * 0.7, y - 2, x + w - 4, y + sag);
    cairo_curve_to(cr, x + w + 3, y + h * 0.3, x + w + 3, y + h * 0.8, x + w - 5, y + h);
    cairo_curve_to(cr, x + w * 0.7, y + h + 2, x + w * 0.3, y + h + 2, x + 5, y + h);
    cairo_curve_to(cr, x - 3, y + h * 0.8, x - 3, y + h * 0.3, x + 4, y + sag);
    cairo_close_path(cr);
  };
  path();
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y - 2, x + w * 0.3, y + h);
  Rgb hi = Mix(base, Hex(0xE0A060), 0.35), lo = Darker(base, 0.45);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.35, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_save(cr);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_pattern_destroy(g);
  // Coarse weave.
  for (int i = 0; i < 26; ++i) {
    SetColor(cr, rng.Int(2) ? Darker(base, 0.4) : Lighter(base, 0.12), 0.35);
    cairo_rectangle(cr, x + rng.Uniform(0, w), y + rng.Uniform(0, h), rng.Uniform(1, 3), 1);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  path();
  SetColor(cr, Hex(0x15120F));
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // Tied ends and a seam.
  SetColor(cr, Darker(base, 0.5), 0.8);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x + 9, y + 3);
  cairo_line_to(cr, x + 7, y + h - 3);
  cairo_move_to(cr, x + w - 9, y + 3);
  cairo_line_to(cr, x + w - 7, y + h - 3);
  cairo_stroke(cr);
}

void SandbagWall(cairo_t* cr) {
  Rng rng(4242);
  double depth = 0;
  // Rows are painted from the back to the front, each lower row covering the foot of the one
  // behind by 5. The tops start 0, 16, 35, 57 and 82 below WallTop. In the middle the last row
  // therefore begins near 622, below the picture, and it shows only towards the sides, where it
  // begins near 578.
  for (int row = 0; row < 5; ++row) {
    // Nearer rows are bigger.
    double bw = 56 + row * 7, bh = 21 + row * 3;
    // Odd rows are shifted by half a bag so that the joints do not line up. The row starts one bag
    // further left and runs one bag past the right edge, which leaves no gap at either side;
    // neighbours overlap by 4.
    double off = (row % 2) * bw / 2 - 20;
    for (double x = off - bw; x < kBackW + bw; x += bw - 4) {
      double top = WallTop(x + bw / 2) + depth;
      Sandbag(cr, x + rng.Uniform(-2, 2), top + rng.Uniform(-1.5, 1.5), bw, bh, rng);
    }
    depth += bh - 5;
  }
}

void Concertina(cairo_t* cr, double x0, double x1, Rng& rng) {
  // A wide dark pass for all coils comes first and a thin light pass after it, so the highlight is
  // not buried by the next coil's dark line. The coils are 24 wide but only 13 apart, and so
  // overlap into a roll.
  for (int pass = 0; pass < 2; ++pass) {
    SetColor(cr, pass ? Hex(0x8A6A4A) : Hex(0x17140F), pass ? 0.8 : 1.0);
    cairo_set_line_width(cr, pass ? 0.7 : 1.6);
    for (double x = x0; x < x1; x += 13) {
      double top = WallTop(x) - 8;
      Ellipse(cr, x, top - 10, 12, 14);
      cairo_stroke(cr);
    }
  }
  SetColor(cr, Hex(0x17140F));
  cairo_set_line_width(cr, 1.2);
  for (double x = x0; x < x1; x += 7) {
    // The barbs are scattered up to 14 above or below the centre of the coils, which is 18 above
    // the wall top, the same centre the ellipses use.
    double y = WallTop(x) - 8 - 10 + rng.Uniform(-14, 14);
    cairo_move_to(cr, x - 2.5, y - 2.5);
    cairo_line_to(cr, x + 2.5, y + 2.5);
    cairo_move_to(cr, x + 2.5, y - 2.5);
    cairo_line_to(cr, x - 2.5, y + 2.5);
    cairo_stroke(cr);
  }
}

// A helmeted rifleman seen from behind the wall, only his upper body showing.
void Rifleman(cairo_t* cr, double x, double wall, double s, bool pointing) {
  Rgb body = Hex(0x1A1A16), rim = Hex(0xD88A40);
  // Draws the whole figure in whatever colour is current, shifted by (dx, dy), so that it can be
  // laid down twice. It reaches 8 below the given wall height, and the sandbags painted later
  // cover that part.
  auto shape = [&](double dx, double dy) {
    double px = x + dx;
    double w = wall + dy;
    cairo_move_to(cr, px - 30 * s, w + 8);
    cairo_curve_to(cr, px - 30 * s, w - 30 * s, px - 24 * s, w - 44 * s, px - 10 * s, w - 48 * s);
    cairo_line_to(cr, px - 8 * s, w - 56 * s);
    cairo_line_to(cr, px + 8 * s, w - 56 * s);
    cairo_line_to(cr, px + 10 * s, w - 48 * s);
    cairo_curve_to(cr, px + 24 * s, w - 44 * s, px + 30 * s, w - 30 * s, px + 30 * s, w + 8);
    cairo_close_path(cr);
    cairo_fill(cr);
    Ellipse(cr, px, w - 63 * s, 9 * s, 10 * s);
    cairo_fill(cr);
    // Round helmet with a brim.
    cairo_arc(cr, px, w - 68 * s, 14 * s, M_PI, 2 * M_PI);
    cairo_line_to(cr, px + 19 * s, w - 66 * s);
    cairo_line_to(cr, px - 19 * s, w - 66 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (pointing) {
      // The arm raised towards the enemy line.
      cairo_move_to(cr, px - 20 * s, w - 42 * s);
      cairo_curve_to(cr, px - 34 * s, w - 56 * s, px - 46 * s, w - 72 * s, px - 58 * s, w - 86 * s);
      cairo_line_to(cr, px - 62 * s, w - 83 * s);
      cairo_line_to(cr, px - 62 * s, w - 79 * s);
      cairo_curve_to(cr, px - 48 * s, w - 62 * s, px - 36 * s, w - 44 * s, px - 26 * s, w - 30 * s);
      cairo_close_path(cr);
      cairo_fill(cr);
    } else {
      // Rifle on the shoulder with a fixed bayonet.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, px + 14 * s, w - 20 * s);
      cairo_line_to(cr, px + 34 * s, w - 110 * s);
      cairo_set_line_width(cr, 5 * s);
      cairo_stroke(cr);
      cairo_move_to(cr, px + 34 * s, w - 110 * s);
      cairo_line_to(cr, px + 38 * s, w - 132 * s);
      cairo_set_line_width(cr, 1.6 * s);
      cairo_stroke(cr);
    }
  };
  // Rim light: the figure nudged towards the glow, then the body over it.
  SetColor(cr, rim, 0.7);
  // The warm copy is shifted up and left, towards the glow. The dark copy then hides all of it but
  // a thin line along the upper left edges. In the other order the rim colour would cover the
  // body.
  shape(-1.4, -1.0);
  SetColor(cr, body);
  shape(0, 0);
}

void TatteredFlag(cairo_t* cr, double x, double foot) {
  Rgb c = Hex(0x1A1815);
  SetColor(cr, c);
  cairo_rectangle(cr, x - 1.5, foot - 150, 3, 152);
  cairo_fill(cr);
  cairo_move_to(cr, x + 1, foot - 148);
  cairo_curve_to(cr, x + 20, foot - 156, x + 36, foot - 140, x + 58, foot - 146);
  cairo_line_to(cr, x + 50, foot - 134);
  cairo_line_to(cr, x + 56, foot - 124);
  cairo_curve_to(cr, x + 36, foot - 118, x + 20, foot - 132, x + 1, foot - 122);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, foot - 150, x + 58, foot - 120);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.42, 0.14, 0.11);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.18, 0.07, 0.06);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, c);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void Ground(cairo_t* cr) {
  Rgb g0 = Hex(0x2A2020), g1 = Hex(0x16120F);
  cairo_rectangle(cr, 0, kHorizon + 14, kBackW, kBackH);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, kHorizon + 10, 0, kBackH);
  cairo_pattern_add_color_stop_rgb(g, 0, g0.r, g0.g, g0.b);
  cairo_pattern_add_color_stop_rgb(g, 1, g1.r, g1.g, g1.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  const double craters[][3] = {{60, 452, 26},  {236, 444, 18}, {338, 462, 30}, {520, 440, 16},
                               {604, 458, 28}, {770, 450, 22}, {150, 492, 36}, {690, 496, 34}};
  // The third number is the half width. The soil colour follows the depth in the field much as the
  // ground gradient does, so a crater at y 496 takes a mix of 78 / 180, about 0.43, and its lip
  // matches the earth around it.
  for (auto& c : craters) Crater(cr, c[0], c[1], c[2], Mix(g0, g1, (c[1] - kHorizon) / 180));
  // Low mist over the field, thicker towards the horizon.
  cairo_surface_t* mist = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBackW, 110);
  int stride = cairo_image_surface_get_stride(mist);
  unsigned char* data = cairo_image_surface_get_data(mist);
  for (int y = 0; y < 110; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < kBackW; ++x) {
      double d = Smooth(0.4, 0.8, Fbm(x / 160.0, y / 22.0, 57, 4));
      // A half sine over the strip: the mist is zero at the first row, strongest at row 55 and
      // almost gone at the last. The strip, laid from y 408 to 518, thus shows no hard edge
      // against the field.
      double fall = std::sin(M_PI * y / 110.0);
      row[x] = PackArgb(Mix(Hex(0x8A6A5A), Hex(0x4A3A3A), y / 110.0), d * fall * 0.28);
    }
  }
  cairo_surface_mark_dirty(mist);
  cairo_set_source_surface(cr, mist, 0, kHorizon - 10);
  cairo_paint(cr);
  cairo_surface_destroy(mist);
}

// Film grain, a dim centre for the menu panels and dark corners.
void Finish(cairo_t* cr) {
  cairo_pattern_t* c = cairo_pattern_create_radial(400, 300, 40, 400, 300, 340);
  cairo_pattern_add_color_stop_rgba(c, 0, 0.04, 0.04, 0.05, 0.42);
  cairo_pattern_add_color_stop_rgba(c, 1, 0.04, 0.04, 0.05, 0);
  cairo_set_source(cr, c);
  cairo_paint(cr);
  cairo_pattern_destroy(c);
  // Cairo carries the end colours of a gradient on beyond its circles, so the area within 300 of
  // the centre stays untouched here. The picture's corners are 500 away and get 0.6 * 200 / 260,
  // about 0.46.
  cairo_pattern_t* v = cairo_pattern_create_radial(400, 300, 300, 400, 300, 560);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0.02, 0.02, 0.03, 0.6);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  cairo_surface_t* grain = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBackW, kBackH);
  int stride = cairo_image_surface_get_stride(grain);
  unsigned char* data = cairo_image_surface_get_data(grain);
  for (int y = 0; y < kBackH; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < kBackW; ++x) {
      // Half of the pixels are lightened and half darkened, by an alpha of at most 0.045. The
      // grain goes on last so that it lies evenly over all painted parts and also breaks up
      // banding in the gradients.
      double n = Hash(x, y, 31) - 0.5;
      row[x] = PackArgb(n > 0 ? Rgb{1, 0.95, 0.85} : Rgb{0, 0, 0}, std::fabs(n) * 0.09);
    }
  }
  cairo_surface_mark_dirty(grain);
  cairo_set_source_surface(cr, grain, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(grain);
}

}  // namespace

void DrawMenuBackdrop(cairo_t* cr) {
  // The scene is painted from far to near with no depth other than this order: sky, beams and
  // planes, far ridge and smoke, near ridge with its silhouettes, the field, and the redoubt in
  // front. A new object belongs at the point that matches its distance.
  cairo_surface_t* sky = PaintSky();
  cairo_set_source_surface(cr, sky, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(sky);
  Searchlight(cr, 150, kHorizon, -1.22, 460, 34);
  Searchlight(cr, 660, kHorizon + 4, -1.95, 440, 30);
  Bombers(cr, 600, 120, Hex(0x14131A));
  Ridge(cr, kHorizon, 26, 140, 3, Hex(0x5A3A3C), Hex(0x3A2A30));
  SmokeColumn(cr, 262, kHorizon - 2, 300, 150, 71);
  SmokeColumn(cr, 560, kHorizon + 2, 240, 110, 72);
  SmokeColumn(cr, 735, kHorizon - 4, 200, 70, 73);
  Rgb near = Hex(0x221A1E);
  Ridge(cr, kHorizon + 18, 20, 90, 8, Hex(0x2E2228), near);
  RuinedSpire(cr, 96, kHorizon + 8, near);
  DeadTree(cr, 330, kHorizon + 10, 46, near, 5);
  DeadTree(cr, 470, kHorizon + 12, 34, near, 6);
  TankSilhouette(cr, 640, kHorizon + 10, near);
  FarSoldiers(cr, 380, kHorizon + 12, 5, near, 9);
  Ground(cr);
  WireFence(cr, 10, 790, 478, 26, Hex(0x1A1512));
  DeadTree(cr, 742, 505, 130, Hex(0x17130F), 12);
  TatteredFlag(cr, 690, WallTop(690) - 4);
  // The riflemen and the flag come before the wall, which then hides their lower ends. After it
  // they would seem to stand on the bags.
  Rifleman(cr, 92, WallTop(92) - 6, 1.15, false);
  Rifleman(cr, 640, WallTop(640) - 4, 0.95, true);
  SandbagWall(cr);
  // Both stretches of wire draw from one generator, so a change to the length of the first also
  // moves the barbs of the second. The space from 300 to 500 stays open.
  Rng rng(77);
  Concertina(cr, 170, 300, rng);
  Concertina(cr, 500, 600, rng);
  Finish(cr);
}

namespace {

// ---------------------------------------------------------------------------
// Pointer, particles and the score spark.

void ArrowPath(cairo_t* cr) {
  // The tip sits on the picture's top-left corner: that is the hotspot.
  const Piece arrow = {{1.5, 1.5},   {1.5, 24.5}, {7.5, 19.5}, {11.8, 28.5},
                       {16.2, 26.6}, {12, 17.8},  {19.8, 17.8}};
  PolyPath(cr, arrow);
}

void DrawCursor(cairo_t* cr, int frame) {
  // The glint swells and fades over the frames; frame 0 is the plain pointer.
  static const double kGlint[] = {0.0, 0.35, 0.8, 1.0, 0.5};
  // One entry per frame of the strip, so the table must match the 5 frames in the registration.
  // The remainder keeps a larger index inside the table.
  double glint = kGlint[frame % 5];
  ArrowPath(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(2, 2, 16, 26);
  Rgb hi = Mix(pal::kKhaki, pal::kGold, 0.75), mid = pal::kKhaki, lo = Darker(pal::kOlive, 0.1);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.45, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Gold bevel on the lit left edge, a sweep of light across the blade.
  cairo_save(cr);
  ArrowPath(cr);
  cairo_clip(cr);
  cairo_move_to(cr, 3.2, 4.5);
  cairo_line_to(cr, 3.2, 21);
  cairo_move_to(cr, 4.5, 4.2);
  cairo_line_to(cr, 15.5, 16);
  SetColor(cr, Lighter(pal::kGold, 0.3 + 0.4 * glint), 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  if (glint > 0) {
    // The band of light moves right as the glint grows, with its leading edge at 8.9 for 0.35 and
    // at 18 for 1.0. Its alpha follows a sine that falls back to zero at full glint, so the sweep
    // has gone by the time the star below is largest.
    double c = 4 + 14 * glint;
    cairo_move_to(cr, c - 6, 0);
    cairo_line_to(cr, c, 0);
    cairo_line_to(cr, c - 14, 30);
    cairo_line_to(cr, c - 20, 30);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xFFF3B0), 0.45 * std::sin(M_PI * std::min(1.0, glint * 0.9 + 0.1)));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  ArrowPath(cr);
  SetColor(cr, pal::kOutline);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Frames 1 to 4 pass this test and frame 0 does not. The radius goes from 3.4 at a glint of 0.35
  // to 6 at 1.0. The star is painted after the outline and outside the clip, so its rays can cross
  // the pointer's edge.
  if (glint > 0.3) {
    // A small star twinkles on the tip at the peak of the pulse.
    double r = 2 + 4 * glint;
    StarPath(cr, 4.5, 7.5, r, 0.22, 4, 0);
    SetColor(cr, Hex(0xFFF8D8), 0.5 + 0.5 * glint);
    cairo_fill(cr);
  }
}

// A round spot in one grey whose alpha falls quickly at first and slowly further out: 55 percent
// at a third of the radius, 15 percent at 0.7 and none at the rim, so no edge shows.
void RadialBlob(cairo_t* cr, double cx, double cy, double r, double grey, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, grey, grey, grey, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.35, grey, grey, grey, alpha * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0.7, grey, grey, grey, alpha * 0.15);
  cairo_pattern_add_color_stop_rgba(p, 1, grey, grey, grey, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void SmokePuff(cairo_t* cr) {
  // Soft noisy alpha inside a round falloff, lighter on the lit top-left.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < 32; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < 32; ++x) {
      // A cluster of soft billows, each lit on its top-left.
      static const double kBillows[][3] = {{12, 18, 7}, {19, 13, 7}, {19, 21, 6.5}, {24, 17, 5}, {10, 11, 5}};
      double px = x + 0.5, py = y + 0.5, density = 0, lit = 0;
      for (auto& b : kBillows) {
        // dx and dy measure from the middle of the billow, lx and ly from a point 0.4 of its
        // radius up and to the left. The second, tighter bell thus puts the highlight there while
        // the density stays centred.
        double dx = px - b[0], dy = py - b[1], lx = dx + b[2] * 0.4, ly = dy + b[2] * 0.4;
        density += std::exp(-(dx * dx + dy * dy) / (b[2] * b[2]));
        lit += std::exp(-(lx * lx + ly * ly) / (b[2] * b[2] * 0.45));
      }
      double n = Fbm(x / 5.0, y / 5.0, 303, 3);
      // Alpha starts to fade 8 from the centre and is zero from 15.8 on, just inside the half
      // width of 16. A puff therefore does not touch the border of its tile.
      double edge = 1 - Smooth(8, 15.8, std::hypot(px - 16, py - 16));
      double a = Smooth(0.0, 1.9, density) * (0.45 + 0.55 * Smooth(0.25, 0.75, n)) * edge;
      double shade = 0.7 + 0.3 * std::clamp(lit, 0.0, 1.0);
      row[x] = PackArgb(Rgb{shade, shade, shade}, std::clamp(a * 0.9, 0.0, 1.0));
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

// Thin rays of light on a bright core; used by the spark particle and the
// score spark.
void SparkStar(cairo_t* cr, double c, double longR, double shortR, Rgb core, Rgb glow) {
  cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, longR * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0, glow.r, glow.g, glow.b, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 1, glow.r, glow.g, glow.b, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // The short star is turned by 45 degrees, so its tips fall between those of the long one, which
  // is painted over it. In a 32-pixel tile centred on 16 a long ray of 15.5 ends half a pixel from
  // the border.
  StarPath(cr, c, c, shortR, 0.3, 4, M_PI / 4);
  SetColor(cr, glow, 0.55);
  cairo_fill(cr);
  StarPath(cr, c, c, longR, 0.14, 4, 0);
  cairo_pattern_t* q = cairo_pattern_create_radial(c, c, 0, c, c, longR);
  cairo_pattern_add_color_stop_rgba(q, 0, core.r, core.g, core.b, 1);
  cairo_pattern_add_color_stop_rgba(q, 0.5, glow.r, glow.g, glow.b, 0.85);
  cairo_pattern_add_color_stop_rgba(q, 1, glow.r, glow.g, glow.b, 0.1);
  cairo_set_source(cr, q);
  cairo_fill(cr);
  cairo_pattern_destroy(q);
  Ellipse(cr, c, c, longR * 0.16, longR * 0.16);
  SetColor(cr, core);
  cairo_fill(cr);
}

void Ember(cairo_t* cr) {
  RadialBlob(cr, 16, 16, 13, 1.0, 0.35);
  // A jagged shard: a dark grey edge (tinting keeps it darker than the fill).
  const Piece chunk = {{9, 14}, {14, 9}, {18, 11}, {23, 10}, {21.5, 16}, {23, 21}, {16, 22.5}, {11, 20.5}};
  PolyPath(cr, chunk);
  ShadeFillBox(cr, Rgb{0.85, 0.85, 0.85}, 9, 9, 23, 23, 0);
  PolyPath(cr, chunk);
  SetColor(cr, Rgb{0.38, 0.38, 0.38});
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  // Facets catch the light.
  cairo_move_to(cr, 14, 9);
  cairo_line_to(cr, 16.5, 15.5);
  cairo_line_to(cr, 9, 14);
  cairo_close_path(cr);
  SetColor(cr, Rgb{1, 1, 1}, 0.85);
  cairo_fill(cr);
  cairo_move_to(cr, 16.5, 15.5);
  cairo_line_to(cr, 23, 21);
  cairo_line_to(cr, 16, 22.5);
  cairo_close_path(cr);
  SetColor(cr, Rgb{0.55, 0.55, 0.55}, 0.6);
  cairo_fill(cr);
}

// The strip holds a soft blob, a smoke puff, a spark and an ember as frames 0 to 3. The ember is
// the default case, so an index out of range would also draw it.
void DrawParticle(cairo_t* cr, int frame) {
  switch (frame) {
    case 0:
      RadialBlob(cr, 16, 16, 15.5, 1.0, 1.0);
      break;
    case 1:
      SmokePuff(cr);
      break;
    case 2:
      SparkStar(cr, 16, 15.5, 7, Rgb{1, 1, 1}, Rgb{0.9, 0.9, 0.9});
      break;
    default:
      Ember(cr);
      break;
  }
}

}  // namespace

// Adds five pictures through small adapters that drop the arguments a drawing does not use. Names
// and pack are checked later by CollectPictures in main.cpp: it puts the first four into their
// fixed places, stops if one of them is not in Pack::Data, and leaves text behind the fixed ten.
void RegisterCorePictures(Registry& r) {
  // All in data.fgg: the game finds the particle picture by its position.
  r.Add(
      "logo", 600, 300, 1, [](cairo_t* cr, int, int, double, double) { DrawTitleLogo(cr); }, Pack::Data);
  r.Add(
      "back", kBackW, kBackH, 1, [](cairo_t* cr, int, int, double, double) { DrawMenuBackdrop(cr); },
      Pack::Data);
  r.Add(
      "cursor", 32, 32, 5, [](cairo_t* cr, int f, int, double, double) { DrawCursor(cr, f); }, Pack::Data);
  // The frame count has to agree with the cases in DrawParticle: a fifth frame would repeat the
  // ember, and with three the ember would be left out.
  r.Add(
      "particle", 32, 32, 4, [](cairo_t* cr, int f, int, double, double) { DrawParticle(cr, f); },
      Pack::Data);
  // Drawn at a fifth of its size under each floating score: a bold core
  // with short rays so it still reads as a spark.
  r.Add(
      "text", 32, 32, 1,
      [](cairo_t* cr, int, int, double, double) {
        SparkStar(cr, 16, 15.5, 9, Hex(0xFFFDF0), Mix(pal::kGold, pal::kFire1, 0.4));
      },
      Pack::Data);
}

}  // namespace ag
