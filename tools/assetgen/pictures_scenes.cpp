// Briefing portraits with their mouth and eye overlays, speech balloons, the
// two closing backdrops and the turning star of the about page.
//
// The overlays are drawn by the same functions as the portraits, only moved
// so that their top-left corner lands on the point where the game draws
// them; that keeps every line of a face continuous across the seams.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

namespace {

// ---------------------------------------------------------------- helpers

struct P {
  double x, y;
  // Read by Curve: a corner puts the control point on the point itself, so the segments on either
  // side meet there at an angle instead of flowing through.
  bool corner;
};
constexpr P C(double x, double y) { return {x, y, false}; }  // smooth point
constexpr P K(double x, double y) { return {x, y, true}; }   // corner

// A curve through the points (Catmull-Rom as cubic Beziers); corners get no
// tangent, so straight edges and soft bulges can share one outline.
void Curve(cairo_t* cr, const std::vector<P>& p, bool closed = true) {
  // Expects at least one point, because p[0] is read without a check. It only appends to the
  // current path, starting a new subpath; painting and clearing the path is left to the caller.
  const size_t n = p.size();
  cairo_move_to(cr, p[0].x, p[0].y);
  // A closed curve has one segment more than an open one, the one from the last point back to the
  // first. Four points give 4 segments closed and 3 open.
  const size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    const P& p1 = p[i];
    const P& p2 = p[(i + 1) % n];
    // Each segment needs the points before and after it. Closed curves wrap round the list; an
    // open curve repeats its own end point instead, so its ends get half-length tangents. With
    // just two points both control points then fall on the line between them, which is why
    // two-point strokes come out straight.
    P p0 = (closed || i > 0) ? p[(i + n - 1) % n] : p1;
    P p3 = (closed || i + 2 < n) ? p[(i + 2) % n] : p2;
    // The Catmull-Rom tangent is half the distance between the neighbours, and a Bezier control
    // point lies a third of the tangent away, hence 1/2 * 1/3. With p0.x = 0, p1.x = 10 and p2.x =
    // 30 the first control point is at 10 + 30 / 6 = 15.
    const double k = 1.0 / 6.0;
    double c1x = p1.corner ? p1.x : p1.x + (p2.x - p0.x) * k;
    double c1y = p1.corner ? p1.y : p1.y + (p2.y - p0.y) * k;
    double c2x = p2.corner ? p2.x : p2.x - (p3.x - p1.x) * k;
    double c2y = p2.corner ? p2.y : p2.y - (p3.y - p1.y) * k;
    cairo_curve_to(cr, c1x, c1y, c2x, c2y, p2.x, p2.y);
  }
  // The last segment has already come back to the first point; closing makes a stroke join there
  // rather than end in two caps.
  if (closed) cairo_close_path(cr);
}

using PathFn = std::function<void(cairo_t*)>;

// The points are moved into the closure, so the path can be replayed after the caller's list is
// gone. The painters below depend on that: cairo_fill and cairo_clip use up the current path, so
// Body and Rim run the same PathFn several times over.
PathFn Shape(std::vector<P> pts) {
  return [pts = std::move(pts)](cairo_t* cr) { Curve(cr, pts); };
}
PathFn Oval(double cx, double cy, double rx, double ry) {
  return [=](cairo_t* cr) { Ellipse(cr, cx, cy, rx, ry); };
}
// A radius of 0 gives a plain rectangle; RoundRect is only reached with a positive radius.
PathFn Box(double x, double y, double w, double h, double r = 0) {
  return [=](cairo_t* cr) {
    if (r > 0) {
      RoundRect(cr, x, y, w, h, r);
    } else {
      cairo_rectangle(cr, x, y, w, h);
    }
  };
}

// The current path has to be empty on entry, since the shape is appended to it and cairo_fill then
// paints whatever has been collected. The fill leaves the path empty again for the next call.
void Fill(cairo_t* cr, const PathFn& path, Rgb c, double alpha = 1.0) {
  path(cr);
  SetColor(cr, c, alpha);
  cairo_fill(cr);
}

// Draws an open curve even if the ends coincide. Width, round caps and round joins stay set on the
// context afterwards unless an enclosing save and restore undoes them, so code that strokes by
// hand has to set its own width.
void Stroke(cairo_t* cr, const std::vector<P>& pts, Rgb c, double width, double alpha = 1.0) {
  Curve(cr, pts, false);
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Runs `draw` clipped to the shape.
void Inside(cairo_t* cr, const PathFn& path, const std::function<void()>& draw) {
  // A cairo clip can only be narrowed, so the restore is what lifts it again; nested calls
  // therefore show the overlap of their shapes. Colour, line width and fill rule changed by `draw`
  // are undone as well, but the current path is not part of the saved state, so `draw` has to use
  // up any path it builds.
  cairo_save(cr);
  path(cr);
  cairo_clip(cr);
  draw();
  cairo_restore(cr);
}

// Paints the part of the shape that the shape moved by (dx, dy) does not
// cover: a rim along the side facing away from the move. Several steps give
// a soft falloff inwards.
void Rim(cairo_t* cr, const PathFn& path, double dx, double dy, Rgb c, double alpha, int steps = 3) {
  // Each step moves the shape a little further and paints with an equal share of alpha, so the
  // edge is covered by every step and the inner part by the last one alone. A move of -10 in 3
  // steps uses -3.3, -6.7 and -10; with alpha 0.55 each layer has 0.183, and the three together
  // reach about 0.46 at the edge.
  for (int i = 1; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    Inside(cr, path, [&] {
      // The big rectangle and the moved shape form one path. Under the even-odd rule a point
      // inside both counts twice and stays empty, so only the area outside the moved shape is
      // painted, and the clip cuts that down to the original shape. The rectangle must reach past
      // any drawing, hence the 4000 units each way. Inside restores the fill rule afterwards.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_rectangle(cr, -4000, -4000, 8000, 8000);
      // The move applies only while the path is built. Restoring here does not lose the path,
      // because cairo stores points already transformed and does not save the path with the state.
      cairo_save(cr);
      cairo_translate(cr, dx * t, dy * t);
      path(cr);
      cairo_restore(cr);
      SetColor(cr, c, alpha / steps);
      cairo_fill(cr);
    });
  }
}

// Light from the top left: shadow rim bottom right, lit rim top left.
struct Look {
  // Distance in drawing units, used on both axes, that the shape is moved to leave the dark rim.
  // It does not scale with the shape, so large bodies pass 20 or more and buttons a fraction of
  // their radius. Zero or less skips the rim.
  double shadow = 10;
  double light = 5;
  // Opacity shared out over the steps of Rim, so the strongest spot of the rim ends up somewhat
  // below this value.
  double shadowA = 0.55;
  double lightA = 0.45;
  // Line width of the final contour; 0 leaves it out, as the hair does so that it has no hard edge
  // against the skin.
  double outline = 1.8;
};

// Paints a shape in three layers that build on each other: a radial gradient, the two rims, then
// the contour. The contour comes last because the rims reach right up to the edge and would
// otherwise tint it. Calls pass Look by position: shadow, light, shadowA, lightA, outline.
void Body(cairo_t* cr, const PathFn& path, Rgb base, const Look& l = Look{}) {
  double x0, y0, x1, y1;
  // The path is built once just to measure it, then dropped; without cairo_new_path the copy would
  // still be there when the shape is added again for the fill.
  path(cr);
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  // Round light falloff from the upper left of the shape.
  double bw = x1 - x0, bh = y1 - y0;
  // The bright centre lies 30% in from the left and 22% down, and the gradient reaches 95% of the
  // longer side. A shape 100 wide and 200 high gets its centre at (30, 44) from its corner and a
  // radius of 190. Past the radius cairo goes on with the last colour, so far corners are evenly
  // dark.
  double lx = x0 + bw * 0.3, ly = y0 + bh * 0.22;
  cairo_pattern_t* g = cairo_pattern_create_radial(lx, ly, 0, lx, ly, std::max(bw, bh) * 0.95);
  Rgb hi = Lighter(base, 0.14), lo = Darker(base, 0.16);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  path(cr);
  // The context holds its own reference to the pattern, so the one taken at creation can be
  // dropped as soon as the fill is done.
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Shadows lean a little cool, lights a little warm.
  Rgb shade = Mix(Darker(base, 0.42), Hex(0x2A2440), 0.15);
  Rgb lit = Mix(Lighter(base, 0.4), Hex(0xFFF2D0), 0.3);
  // Moving the shape up and left uncovers its lower right side, which becomes the shadow; the next
  // line moves it the other way for the lit side.
  if (l.shadow > 0) Rim(cr, path, -l.shadow, -l.shadow, shade, l.shadowA);
  if (l.light > 0) Rim(cr, path, l.light, l.light, lit, l.lightA);
  if (l.outline > 0) {
    path(cr);
    Outline(cr, base, l.outline);
  }
}

// A soft round glow or shade, for blush, cast light and smoke.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  // Both stops have the same colour and differ only in alpha, so the glow thins out without
  // turning grey. The arc would be joined by a line to any point left in the current path, so the
  // path must be empty when this is called.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// Ten points, 36 degrees apart, starting with the tip straight up: even ones lie on r, odd ones on
// 0.4 r. `sx` squeezes the star sideways for surfaces seen at an angle. Only the path is built, so
// the caller fills or outlines it.
void StarPath(cairo_t* cr, double cx, double cy, double r, double sx = 1.0) {
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5;
    double rr = (i % 2 == 0) ? r : r * 0.4;
    double x = cx + std::cos(a) * rr * sx, y = cy + std::sin(a) * rr;
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

// A small enamel star: two tones split along the arms, outlined.
void EnamelStar(cairo_t* cr, double cx, double cy, double r, Rgb c, double sx = 1.0) {
  StarPath(cr, cx, cy, r, sx);
  SetColor(cr, c);
  cairo_fill(cr);
  // Each triangle runs from the centre to a tip and on to the next notch clockwise, which is one
  // half of an arm. For i = 0 that is the right half of the upper arm. The five triangles collect
  // in one path and are filled together over the base colour.
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / 5;
    double b = a + M_PI / 5;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * r * sx, cy + std::sin(a) * r);
    cairo_line_to(cr, cx + std::cos(b) * r * 0.4 * sx, cy + std::sin(b) * r * 0.4);
    cairo_close_path(cr);
  }
  SetColor(cr, Darker(c, 0.28));
  cairo_fill(cr);
  StarPath(cr, cx, cy, r, sx);
  // The contour does not shrink with the star, so stars of radius 10 or less get a thinner one to
  // keep their arms from filling up.
  Outline(cr, c, r > 10 ? 1.4 : 1.0);
}

constexpr Rgb kGoldDark = Hex(0x9A6A1C);
constexpr Rgb kRed = Hex(0xB8322A);

// ---------------------------------------------------------------- general

constexpr Rgb kCoat = Hex(0x5F6B36);
constexpr Rgb kCapCrown = Hex(0x7D7A4A);
constexpr Rgb kGenSkin = Hex(0xD49E78);
constexpr Rgb kGrey = Hex(0xA29E94);

// The top edge runs straight at y = 60, where the cap band covers it later. GeneralHead uses the
// outline both as the face itself and as the clip for blush and shade.
PathFn GeneralFace() {
  return Shape({K(134, 60), C(126, 92), C(128, 126), C(140, 152), C(164, 172), C(200, 182), C(228, 175),
                C(242, 160), C(246, 142), C(249, 124), C(250, 104), C(254, 82), K(252, 60)});
}

void GeneralCoat(cairo_t* cr) {
  // The far shoulder and arm round off inside the frame: that side of the
  // portrait faces the middle of the screen.
  PathFn coat = Shape({K(-2, 236), C(50, 216), C(130, 196), C(220, 190), C(292, 200), C(330, 214),
                       C(348, 240), C(354, 300), K(356, 422), K(-2, 422)});
  Body(cr, coat, kCoat, Look{26, 10, 0.6, 0.4, 2.0});
  // Sleeve seams and the heavy folds of the cloth.
  Stroke(cr, {C(72, 232), C(86, 300), C(80, 360), C(74, 420)}, Darker(kCoat, 0.45), 2.2, 0.8);
  // The same seam moved 4 units to the right in a lighter tone; the dark and light pair reads as a
  // raised edge.
  Stroke(cr, {C(76, 236), C(90, 300), C(84, 360), C(78, 420)}, Lighter(kCoat, 0.25), 1.2, 0.6);
  Stroke(cr, {C(318, 236), C(326, 320), C(322, 420)}, Darker(kCoat, 0.45), 2.0, 0.7);
  Stroke(cr, {C(98, 372), C(120, 396), C(150, 404)}, Darker(kCoat, 0.35), 1.6, 0.6);
  Stroke(cr, {C(276, 300), C(286, 350), C(280, 400)}, Darker(kCoat, 0.3), 1.6, 0.6);
  Stroke(cr, {C(30, 300), C(42, 360), C(36, 418)}, Darker(kCoat, 0.3), 1.6, 0.5);
  // Front edge of the double-breasted coat.
  Stroke(cr, {C(214, 300), C(219, 360), C(224, 422)}, Darker(kCoat, 0.5), 2.0, 0.9);
  Stroke(cr, {C(217, 302), C(222, 360), C(227, 422)}, Lighter(kCoat, 0.2), 1.0, 0.5);
}

void Button(cairo_t* cr, double x, double y, double r) {
  // Everything follows from the radius: with r = 7 the shadow is moved 3.5, the light 2.1, and the
  // star has a radius of 3.85.
  Body(cr, Oval(x, y, r, r), pal::kGold, Look{r * 0.5, r * 0.3, 0.7, 0.6, 1.3});
  EnamelStar(cr, x, y, r * 0.55, Darker(pal::kGold, 0.1));
}

void ShoulderBoard(cairo_t* cr, std::vector<P> pts, std::vector<P> stars, double r) {
  // The order of the corners matters: pts[0] to pts[1] has to be the upper long edge, because the
  // lace is laid out along it. Of the stars only the positions are used; their corner flag has no
  // effect here.
  PathFn board = Shape(pts);
  Body(cr, board, Hex(0xD9A840), Look{5, 3, 0.5, 0.6, 1.6});
  Inside(cr, board, [&] {
    // Woven zigzag of the gold lace.
    double x0 = pts[0].x, y0 = pts[0].y, x1 = pts[1].x, y1 = pts[1].y;
    // 22 bent lines start at equal distances along the upper edge and run 8 right and 28 down,
    // further than the board is deep, so the clip trims them. On an edge 88 units wide they start
    // 4 apart. They share one path and one stroke, so crossings do not get darker.
    for (int i = 0; i < 22; ++i) {
      double t = i / 22.0;
      double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 4, y + 14);
      cairo_line_to(cr, x + 8, y + 28);
    }
    SetColor(cr, kGoldDark, 0.45);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  });
  // The clip has ended by now, so the red piping can lie half outside the board. The thin outline
  // follows on the same path to sharpen its middle.
  board(cr);
  SetColor(cr, kRed);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  board(cr);
  Outline(cr, kRed, 1.0);
  for (auto& s : stars) EnamelStar(cr, s.x, s.y, r, Hex(0xD8DCE0));
}

// Built from back to front: tunic and collar, the leaves on the collar, then the lapels that cover
// their sides, and last the buttons and tabs that sit on top. Moving the lapels forward in the
// order would let the collar lie over them.
void GeneralLapels(cairo_t* cr) {
  // Tunic and its stand collar show in the opening of the coat.
  Body(cr, Shape({K(140, 190), K(256, 184), K(214, 302)}), Darker(kCoat, 0.25), Look{8, 0, 0.5, 0, 1.6});
  PathFn collar = Shape({K(146, 172), C(198, 180), K(250, 170), K(252, 200), C(198, 208), K(148, 202)});
  Body(cr, collar, Darker(kCoat, 0.1), Look{6, 3, 0.5, 0.4, 1.6});
  Stroke(cr, {C(147, 175), C(198, 183), C(250, 173)}, kRed, 1.6);
  // Gold oak leaves embroidered along the collar.
  for (int i = 0; i < 9; ++i) {
    // Nine leaves from x = 156 to 240, on a faint wave of 1.5 units, leaning alternately left and
    // right. The shape is drawn about the origin so that the rotation turns it on the spot.
    double x = 156 + i * 10.5, y = 190 + std::sin(i * 0.9) * 1.5;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, i % 2 ? 0.6 : -0.6);
    Body(cr, Oval(0, 0, 4.2, 2.2), Hex(0xD9A840), Look{1.2, 0.8, 0.5, 0.6, 0.8});
    cairo_restore(cr);
  }
  PathFn nearLapel = Shape({K(150, 194), C(128, 204), K(104, 220), C(110, 244), K(116, 266), K(138, 258),
                            C(172, 276), K(214, 304), C(180, 246)});
  PathFn farLapel = Shape({K(250, 188), C(268, 198), K(284, 214), C(278, 236), K(272, 256), K(256, 250),
                           K(214, 304), C(236, 246)});
  // The far lapel goes first, so the near one lies over it where both end at (214, 304). The red
  // line is 4 wide and drawn before the cloth; Body then covers its inner half and about 2 units
  // stay visible as piping.
  for (auto* lap : {&farLapel, &nearLapel}) {
    (*lap)(cr);
    SetColor(cr, kRed);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
    Body(cr, *lap, Lighter(kCoat, 0.06), Look{12, 5, 0.55, 0.45, 1.2});
  }
  for (double y : {222.0, 254.0}) Button(cr, 206 + (y - 222) * 0.1, y, 3.6);
  // Rhombic greatcoat collar tabs with a gold button.
  for (auto [x, y, s] : {std::tuple{136.0, 226.0, 1.0}, std::tuple{266.0, 222.0, 0.7}}) {
    // `s` narrows only the width, as for something turned away from the viewer: the far tab
    // reaches 9.8 to each side instead of 14, while the height stays 12 up and 12 down.
    PathFn tab = Shape({K(x - 14 * s, y), K(x, y - 12), K(x + 14 * s, y), K(x, y + 12)});
    Body(cr, tab, kRed, Look{4, 2, 0.5, 0.5, 1.3});
    tab(cr);
    SetColor(cr, Hex(0xE0B24A));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Button(cr, x, y, 3.6);
  }
}

// The point (x, y) is near the middle of the disc, not the top of the ribbon. The disc has its
// centre at y + 2 and a radius of 9, so its upper edge at y - 7 just meets the tip of the ribbon.
void Medal(cairo_t* cr, double x, double y, Rgb ribbon, Rgb stripe, Rgb disc, bool star) {
  PathFn rib = Shape({K(x - 9, y - 26), K(x + 9, y - 26), K(x + 9, y - 12), K(x, y - 7), K(x - 9, y - 12)});
  Body(cr, rib, ribbon, Look{3, 2, 0.4, 0.4, 1.2});
  // The stripe is drawn longer than the ribbon and trimmed by the clip, so it follows the pointed
  // lower end by itself.
  Inside(cr, rib, [&] {
    cairo_rectangle(cr, x - 2, y - 30, 4, 30);
    SetColor(cr, stripe);
    cairo_fill(cr);
  });
  Body(cr, Oval(x, y + 2, 9, 9), disc, Look{4, 3, 0.6, 0.6, 1.4});
  if (star) {
    EnamelStar(cr, x, y + 2, 6, kRed);
  } else {
    Fill(cr, Oval(x - 2, y, 3.5, 3.5), Lighter(disc, 0.6), 0.7);
  }
}

// Has to run after GeneralLapels, since boards, medals and buttons lie on the finished coat. The
// belt closes the list and covers whatever reaches down to it.
void GeneralDecorations(cairo_t* cr) {
  ShoulderBoard(cr, {K(20, 234), K(108, 206), K(122, 222), K(34, 252)}, {C(56, 234), C(84, 225)}, 5.5);
  ShoulderBoard(cr, {K(276, 202), K(338, 222), K(340, 236), K(278, 216)}, {C(306, 217)}, 4.0);
  // Ribbon bars, three rows.
  const uint32_t kRibbons[12] = {0xC2402F, 0xE2C24A, 0x3E6FA8, 0xC2402F, 0x5B8E4A, 0xC2402F,
                                 0xE2C24A, 0x6E4A8E, 0x3E6FA8, 0xC2402F, 0xD98A2E, 0x5B8E4A};
  // Four bars to a row, each row 2 units further right. Bar 6 is row 1, column 2, so it lands at x
  // = 104 + 34 + 2 = 140, y = 300. Bars of 16 by 8 on a pitch of 17 by 10 leave narrow gaps for
  // the outlines.
  for (int i = 0; i < 12; ++i) {
    int row = i / 4, col = i % 4;
    double x = 104 + col * 17 + row * 2, y = 290 + row * 10;
    PathFn bar = Box(x, y, 16, 8);
    Body(cr, bar, Hex(kRibbons[i]), Look{2, 1.5, 0.4, 0.5, 1.0});
    Fill(cr, Box(x + 6, y, 4, 8), Hex(0xEDE3C4), 0.55);
  }
  Medal(cr, 120, 348, kRed, pal::kGold, Hex(0xC9CDD2), true);
  Medal(cr, 160, 352, Hex(0x3E6FA8), Hex(0xE2C24A), pal::kGold, false);
  // The gold star of a hero, high on the chest.
  Stroke(cr, {C(236, 258), C(244, 258)}, kRed, 6);
  EnamelStar(cr, 240, 276, 12, pal::kGold);
  for (double y : {320.0, 360.0}) {
    Button(cr, 252, y, 7);
    Button(cr, 193, y + 4, 6.5);
  }
  // Leather belt with a brass star buckle.
  PathFn belt = Shape(
      {K(-2, 384), C(120, 390), C(230, 392), K(355, 380), K(356, 404), C(230, 416), C(120, 414), K(-2, 408)});
  Body(cr, belt, Hex(0x6A4A2C), Look{6, 3, 0.55, 0.5, 1.8});
  Stroke(cr, {C(0, 388), C(120, 394), C(230, 396), C(353, 384)}, Hex(0xA07A50), 1.0, 0.6);
  // The buckle spans 206 to 240 and 386 to 416, so its middle is (223, 401), where the star goes;
  // the two have to be moved together.
  Body(cr, Box(206, 386, 34, 30, 4), Hex(0xD9A840), Look{6, 3, 0.55, 0.6, 1.6});
  EnamelStar(cr, 223, 401, 10, Hex(0xE0B24A));
}

// `w` and `h` size the opening about (cx, cy) and the strokes round it scale along, so one routine
// serves the wide near eye and the narrow far one. `look` moves iris, pupil and highlight
// sideways, positive to the right.
void GeneralEye(cairo_t* cr, double cx, double cy, double w, double h, double look) {
  PathFn eye = Shape({K(cx - w / 2, cy + 1), C(cx - w / 6, cy - h * 0.55), C(cx + w / 4, cy - h * 0.5),
                      K(cx + w / 2, cy), C(cx + w / 6, cy + h * 0.45), C(cx - w / 5, cy + h * 0.42)});
  Fill(cr, eye, Hex(0xEDE6D8));
  Inside(cr, eye, [&] {
    double ix = cx + look;
    Fill(cr, Oval(ix, cy, h * 0.5, h * 0.55), Hex(0x4E5A62));
    Fill(cr, Oval(ix, cy, h * 0.25, h * 0.28), Hex(0x1F2224));
    Fill(cr, Oval(ix - h * 0.18, cy - h * 0.2, 1.6, 1.6), Hex(0xFFFFFF), 0.9);
    // Heavy upper lid: the stern look.
    cairo_rectangle(cr, cx - w, cy - h, 2 * w, h * 0.62);
    // The skin-coloured box ends at cy - 0.38 h. With h = 12 that is 4.6 above the centre, while
    // the iris reaches up 6.6, so the lid cuts off the top of the iris. The clip keeps the box
    // from spilling over the brow.
    SetColor(cr, Darker(kGenSkin, 0.12));
    cairo_fill(cr);
    Rim(cr, eye, 0, 3, Hex(0x9A8A80), 0.5, 2);
  });
  Stroke(cr,
         {C(cx - w / 2 - 1, cy + 1), C(cx - w / 6, cy - h * 0.42), C(cx + w / 4, cy - h * 0.38),
          C(cx + w / 2 + 1, cy)},
         Hex(0x3A2A22), 2.2);
  Stroke(cr, {C(cx - w / 2 + 2, cy + 2), C(cx, cy + h * 0.5), C(cx + w / 2 - 1, cy + 1)}, Hex(0x8A5A48), 1.0,
         0.8);
  // Heavy lid fold above, bags below: a man who has not slept.
  Stroke(cr, {C(cx - w / 2 + 2, cy - h * 0.55), C(cx, cy - h * 0.95), C(cx + w / 2 - 2, cy - h * 0.6)},
         Darker(kGenSkin, 0.35), 1.2, 0.6);
  Stroke(cr, {C(cx - w / 2 + 3, cy + h * 0.75), C(cx, cy + h * 1.1), C(cx + w / 2 - 3, cy + h * 0.8)},
         Darker(kGenSkin, 0.3), 1.2, 0.55);
}

// Works in portrait coordinates. GeneralHead bakes frame 0 into the portrait, and the overlay
// calls the same code after moving the origin; a change here therefore shows in both. Any frame
// other than 0 gives the open mouth.
void GeneralMouth(cairo_t* cr, int frame) {
  const Rgb lip = Hex(0xB0705E);
  if (frame == 0) {
    Stroke(cr, {C(203, 143), C(214, 140), C(230, 140), C(243, 142)}, Hex(0x5A3028), 2.0);
    Fill(cr, Shape({K(210, 142), C(224, 144), K(238, 140), C(230, 148), C(218, 148)}), lip, 0.55);
    Stroke(cr, {C(214, 151), C(224, 152), C(232, 150)}, Darker(kGenSkin, 0.3), 1.4, 0.6);
  } else {
    PathFn open = Shape({K(202, 134), C(222, 134), K(241, 133), C(238, 146), C(224, 153), C(208, 147)});
    Fill(cr, open, Hex(0x4A1E1C));
    Inside(cr, open, [&] {
      // The tongue is a full oval centred below the opening, and the teeth a plain box above it;
      // the clip leaves only the parts that belong inside the mouth.
      Fill(cr, Oval(225, 154, 14, 6), Hex(0xB04A48));
      cairo_rectangle(cr, 206, 130, 38, 7);
      SetColor(cr, Hex(0xE8E0D0));
      cairo_fill(cr);
      for (double tx : {216.0, 225.0, 234.0}) Stroke(cr, {C(tx, 133), C(tx, 137)}, Hex(0xB8AC9C), 0.8);
    });
    // Drawn after the clip is lifted, as otherwise the outer half of the contour would be cut
    // away.
    open(cr);
    Outline(cr, Hex(0x6A2A24), 1.6);
    Stroke(cr, {C(209, 151), C(226, 155), C(240, 148)}, lip, 3.0, 0.8);
  }
  // The moustache sits over the lip in both frames: two combed wings
  // parted under the nose, drooping at the ends.
  PathFn tache =
      Shape({K(238, 117), C(226, 115), C(210, 118), C(198, 126), K(191, 138), C(202, 135), C(216, 134),
             C(228, 131), K(238, 129), C(245, 131), K(251, 134), C(249, 124), C(244, 118)});
  Body(cr, tache, Hex(0x9A9388), Look{5, 3, 0.6, 0.55, 1.6});
  Inside(cr, tache, [&] {
    // Nine strands, alternately dark and light. They start near the nose between y = 119 and 128
    // and run out to the left tip between 130 and 137, so they close up towards the end of the
    // wing.
    for (int i = 0; i < 9; ++i) {
      double t = i / 8.0, y = 120 + t * 9;
      Stroke(cr, {C(236, y - 1), C(214, y + 2), C(194, 130 + t * 7)}, i % 2 ? Hex(0x6E685E) : Hex(0xD2CCC2),
             1.0, 0.7);
    }
    for (int i = 0; i < 4; ++i) {
      double y = 121 + i * 3;
      Stroke(cr, {C(240, y), C(250, y + 6)}, Hex(0x6E685E), 1.0, 0.6);
    }
  });
}

// Comes last in GeneralHead, because band and visor hide the straight top of the face and the
// upper end of the hair. Within the cap the band likewise covers the lower edge of the crown.
void GeneralCap(cairo_t* cr) {
  PathFn crown = Shape({K(96, 50), C(100, 28), C(140, 10), C(200, 4), C(262, 12), K(292, 34), C(284, 50),
                        C(240, 52), C(180, 52), C(130, 54)});
  Body(cr, crown, kCapCrown, Look{10, 6, 0.55, 0.55, 2.0});
  PathFn band = Shape({K(102, 48), C(190, 50), K(286, 44), K(282, 68), C(190, 72), K(108, 68)});
  Body(cr, band, Darker(kCapCrown, 0.25), Look{6, 3, 0.5, 0.4, 1.8});
  Stroke(cr, {C(101, 48), C(190, 50), C(287, 44)}, kRed, 2.4);
  // Gold chin cord above the visor.
  Stroke(cr, {C(188, 70), C(240, 68), C(283, 63)}, Hex(0xE0B24A), 2.6);
  Stroke(cr, {C(188, 70), C(240, 68), C(283, 63)}, kGoldDark, 0.8, 0.7);
  Button(cr, 281, 63, 3.2);
  // Cap badge: red star in a gold wreath.
  Body(cr, Oval(240, 56, 13, 12), pal::kGold, Look{4, 2, 0.6, 0.6, 1.4});
  // The left half of the wreath starts just past the bottom, at 99 degrees, and climbs in steps of
  // about 14 degrees to 195, a little above the middle. The second line flips the sign of the
  // cosine for the right half. The top is left open.
  for (int i = 0; i < 8; ++i) {
    double a = M_PI * 0.55 + i * 0.24;
    Fill(cr, Oval(240 + std::cos(a) * 10, 56 + std::sin(a) * 9.5, 2.2, 3.2), Lighter(pal::kGold, 0.3));
    Fill(cr, Oval(240 - std::cos(a) * 10, 56 + std::sin(a) * 9.5, 2.2, 3.2), Lighter(pal::kGold, 0.3));
  }
  EnamelStar(cr, 240, 55, 8.5, kRed);
  // Lacquered visor, seen nearly edge on.
  PathFn visor = Shape({K(180, 70), C(230, 70), C(276, 64), K(300, 64), C(294, 74), C(256, 80), K(196, 78)});
  Body(cr, visor, Hex(0x34311F), Look{3, 2, 0.5, 0.5, 1.8});
  Stroke(cr, {C(210, 73), C(256, 72), C(290, 67)}, Hex(0xD8D8C0), 1.4, 0.6);
}

// Goes down before the coat and the head, which cover its lower and upper ends; only the strip
// between them stays visible.
void GeneralNeck(cairo_t* cr) {
  Body(cr, Shape({K(150, 140), C(150, 180), K(152, 206), K(238, 204), C(234, 176), K(232, 150)}),
       Darker(kGenSkin, 0.2), Look{8, 0, 0.5, 0, 1.8});
}

// The order is that of the layers: face, hair, ear over the hair, eyes, brows, nose over the inner
// corner of the far eye, then mouth and cap. The closed mouth is part of the portrait, so the
// picture is complete without its overlay.
void GeneralHead(cairo_t* cr) {
  const PathFn face = GeneralFace();
  Body(cr, face, kGenSkin, Look{14, 6, 0.55, 0.45, 2.0});
  // Clipped to the face, because the glows and the visor shadow are drawn larger than it and would
  // otherwise colour the surroundings.
  Inside(cr, face, [&] {
    Glow(cr, 172, 134, 26, Hex(0xC8604A), 0.25);
    Glow(cr, 240, 134, 10, Hex(0xC8604A), 0.2);
    Glow(cr, 160, 146, 24, Darker(kGenSkin, 0.4), 0.25);
    // Shadow of the visor on the brow.
    Fill(cr, Shape({K(120, 50), K(300, 50), K(300, 80), C(250, 86), C(200, 84), K(150, 74)}),
         Darker(kGenSkin, 0.45), 0.3);
  });
  // Grey cropped hair at the temple and behind the ear.
  PathFn hair = Shape({K(120, 58), K(150, 60), C(146, 76), C(142, 92), K(140, 112), C(128, 112), C(120, 92)});
  Body(cr, hair, kGrey, Look{5, 2, 0.5, 0.5, 0});
  // Nine short hairs, alternately darker and lighter than the base, getting shorter downwards by
  // 0.8 each as the hair narrows in front of the ear.
  for (int i = 0; i < 9; ++i) {
    double y = 62 + i * 5.5;
    Stroke(cr, {C(124, y), C(146 - i * 0.8, y + 3)}, i % 2 ? Darker(kGrey, 0.3) : Lighter(kGrey, 0.3), 1.0,
           0.7);
  }
  PathFn ear = Shape({K(134, 90), C(126, 88), C(120, 100), C(122, 116), C(130, 126), K(140, 124)});
  Body(cr, ear, kGenSkin, Look{5, 3, 0.5, 0.4, 1.8});
  Stroke(cr, {C(131, 96), C(126, 106), C(131, 118)}, Darker(kGenSkin, 0.4), 1.6, 0.8);
  // Folds of a hard face.
  Stroke(cr, {C(232, 120), C(214, 132), C(202, 148), C(200, 160)}, Darker(kGenSkin, 0.35), 1.6, 0.8);
  Stroke(cr, {C(160, 162), C(180, 172), C(200, 175)}, Darker(kGenSkin, 0.3), 1.2, 0.5);
  Stroke(cr, {C(166, 94), C(158, 92)}, Darker(kGenSkin, 0.35), 1.1, 0.7);
  Stroke(cr, {C(166, 99), C(159, 103)}, Darker(kGenSkin, 0.35), 1.1, 0.7);
  Stroke(cr, {C(218, 164), C(226, 168), C(234, 164)}, Darker(kGenSkin, 0.3), 1.2, 0.5);
  // The far eye is 16 wide against 28 and gets a smaller sideways shift, 3 instead of 5, so that
  // its iris stays mostly within the opening.
  GeneralEye(cr, 184, 96, 28, 12, 5);
  GeneralEye(cr, 237, 95, 16, 11, 3);
  // Brows drawn low and down towards the nose.
  Body(cr, Shape({K(156, 84), C(170, 74), C(192, 75), K(216, 89), C(196, 86), C(176, 83)}), kGrey,
       Look{3, 2, 0.5, 0.5, 1.4});
  Body(cr, Shape({K(225, 89), C(238, 79), K(254, 80), C(244, 85), C(234, 88)}), kGrey,
       Look{2, 2, 0.5, 0.5, 1.4});
  for (int i = 0; i < 7; ++i) {
    double x = 162 + i * 7;
    Stroke(cr, {C(x, 78 + i * 0.6), C(x + 6, 80 + i * 1.2)},
           i % 2 ? Darker(kGrey, 0.35) : Lighter(kGrey, 0.4), 1.0, 0.8);
  }
  // Nose, standing out past the far cheek; only its lower and outer edges
  // are drawn, the bridge melts into the face.
  PathFn nose = Shape({K(222, 90), C(236, 100), C(252, 108), K(263, 115), C(260, 121), K(250, 122),
                       C(242, 124), K(230, 119), C(226, 106)});
  Fill(cr, nose, kGenSkin);
  Inside(cr, nose, [&] {
    Rim(cr, nose, -4, -5, Darker(kGenSkin, 0.4), 0.5, 2);
    Glow(cr, 250, 108, 7, Hex(0xFFF0DC), 0.6);
  });
  Stroke(cr, {C(240, 97), C(252, 106), K(263, 115), C(260, 121), K(250, 122), C(242, 124), C(232, 119)},
         Mix(Darker(kGenSkin, 0.7), pal::kOutline, 0.5), 1.8);
  Fill(cr, Oval(246, 118, 3.5, 2), Hex(0x6A3A2E), 0.8);
  GeneralMouth(cr, 0);
  GeneralCap(cr);
}

// Strictly back to front. The head comes last so that the jaw lies over the collar.
void DrawGeneral(cairo_t* cr) {
  GeneralNeck(cr);
  GeneralCoat(cr);
  GeneralLapels(cr);
  GeneralDecorations(cr);
  GeneralHead(cr);
}

// ---------------------------------------------------------------- hero

constexpr Rgb kHeroSkin = pal::kSkin;
constexpr Rgb kEyeWhite = Hex(0xF4EFE6);
constexpr double kEyeDrop = 5;  // how far the glance raises the eyes

struct HeroEye {
  // Portrait coordinates throughout: x0 and x1 are the corners, and irisX is an absolute position,
  // not an offset from the corner. Sockets and overlay both read these values, which keeps them in
  // line with each other.
  double x0, x1, top, bottom, irisX, irisR;
};
// Both irises sit left of the middle of their opening, 64 against 68 and 98 against 103, so the
// eyes look to the left. The second eye is the nearer one and has the wider opening and the larger
// iris.
constexpr HeroEye kHeroEyes[2] = {{57, 79, 111, 128, 64, 5.5}, {89, 117, 111, 128, 98, 6.5}};

// The full opening of an eye; the lid overlay closes it down to a calm look.
PathFn EyeOpening(const HeroEye& e, double dy) {
  // The corners are not level: for the first eye the left one is at (57, 120.5), the right one at
  // (79, 117), and the highest point lies at (65, 111), 3 left of the middle.
  double mx = (e.x0 + e.x1) / 2;
  return Shape({K(e.x0, (e.top + e.bottom) / 2 + 1 + dy), C(mx - 3, e.top + dy), K(e.x1, e.top + 6 + dy),
                C(e.x1 - 2, e.bottom - 3 + dy), C(mx, e.bottom + dy)});
}

// Puts only the whites into the portrait. Irises, pupils and lids come from HeroEyeOverlay, which
// is a picture of its own, so the portrait by itself has blank eyes.
void HeroEyeSockets(cairo_t* cr) {
  for (const HeroEye& e : kHeroEyes) {
    PathFn open = EyeOpening(e, 0);
    Fill(cr, open, kEyeWhite);
    Inside(cr, open, [&] { Rim(cr, open, 0, 4, Hex(0xB8A898), 0.6, 2); });
    open(cr);
    SetColor(cr, Hex(0x7A4A36), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

// Irises and lids: everything that moves when he glances up.
void HeroEyeOverlay(cairo_t* cr) {
  for (const HeroEye& e : kHeroEyes) {
    PathFn open = EyeOpening(e, 0);
    Inside(cr, open, [&] {
      // Sets the iris half a unit above the lowest point of the opening: 128 - 5.5 - 0.5 = 122 for
      // the first eye and 121 for the second.
      double cy = e.bottom - e.irisR - 0.5;
      Fill(cr, Oval(e.irisX, cy, e.irisR, e.irisR * 1.05), Hex(0x557690));
      Fill(cr, Oval(e.irisX + 0.6, cy + 0.6, e.irisR * 0.75, e.irisR * 0.75), Hex(0x3C5A74), 0.7);
      Fill(cr, Oval(e.irisX, cy, e.irisR * 0.45, e.irisR * 0.45), Hex(0x1C2028));
      Fill(cr, Oval(e.irisX - e.irisR * 0.35, cy - e.irisR * 0.4, 1.7, 1.7), Hex(0xFFFFFF), 0.95);
    });
    // Upper lid: fills the top of the opening and carries the lash line.
    double mx = (e.x0 + e.x1) / 2, mid = (e.top + e.bottom) / 2;
    // The upper side runs a unit outside the opening so that no white shows above the lid, which
    // is also why it is drawn without the clip. Its lower side hangs kEyeDrop + 0.5 below the top,
    // at y = 116.5, and so just touches the iris of the first eye and covers the upper part of the
    // second.
    PathFn lid = Shape({K(e.x0 - 1, mid + 1), C(mx - 3, e.top - 1), K(e.x1 + 1, e.top + 5),
                        C(e.x1 - 1, e.top + 9), C(mx, e.top + kEyeDrop + 0.5), C(e.x0 + 3, mid - 1)});
    Fill(cr, lid, Mix(kHeroSkin, Hex(0xB0786A), 0.35));
    Stroke(cr,
           {C(e.x0 - 1, mid + 1.5), C(mx - 2, e.top + kEyeDrop), C(e.x1 - 2, e.top + 8.5),
            C(e.x1 + 2, e.top + 8)},
           Hex(0x3A2418), 2.4);
  }
}

// Used with frame 0 inside the portrait and with frames 0 to 2 for the overlay, in portrait
// coordinates both times. Frame 0 returns early because a closed mouth has no inside to clip.
void HeroMouth(cairo_t* cr, int frame) {
  const Rgb lip = Hex(0xC07E66);
  if (frame == 0) {
    Stroke(cr, {C(72, 193), C(86, 195), C(102, 191)}, Hex(0x6A3A2C), 2.0);
    Stroke(cr, {C(78, 199), C(88, 201), C(97, 198)}, lip, 2.4, 0.7);
    Stroke(cr, {C(80, 205), C(90, 206)}, Darker(kHeroSkin, 0.28), 1.4, 0.6);
    return;
  }
  // Depth of the opening: 6 for frame 1 and 12 for any later one. The lower edge drops to y = 200
  // or 206, while the upper lip moves by only a tenth of that, from 190.6 to 191.2, so it is the
  // jaw that seems to move.
  double open = frame == 1 ? 6 : 12;
  PathFn m = Shape({K(71, 192), C(86, 190 + open * 0.1), K(103, 190), C(98, 193 + open * 0.8),
                    C(87, 194 + open), C(76, 193 + open * 0.7)});
  Fill(cr, m, Hex(0x4E201E));
  Inside(cr, m, [&] {
    // The top of the tongue is at 191 + open and the floor of the mouth at 194 + open, so a strip
    // 3 units high shows in either frame.
    Fill(cr, Oval(88, 194 + open + 2, 10, 5), Hex(0xB8504C));
    cairo_rectangle(cr, 74, 186, 28, 4 + open * 0.15);
    SetColor(cr, Hex(0xF0EAE0));
    cairo_fill(cr);
  });
  m(cr);
  Outline(cr, Hex(0x6E2C24), 1.6);
  Stroke(cr, {C(77, 196 + open * 0.7), C(88, 198 + open), C(98, 195 + open * 0.8)}, lip, 2.6, 0.75);
}

// The steel helmet as seen from the front left; the hero wears it and the
// game-over field shows it lost in the mud.
void Helmet(cairo_t* cr, Rgb paint, Rgb star) {
  // The lower edge falls from y = 92 on the left to 140 on the right, like a rim seen from the
  // front left. It has to be painted after face and hair, because it hides their upper ends.
  PathFn helmet = Shape({K(22, 92), C(22, 56), C(52, 18), C(110, 2), C(172, 12), C(208, 50), C(216, 96),
                         K(214, 140), C(192, 140), C(150, 118), C(100, 100), C(56, 93)});
  Body(cr, helmet, paint, Look{18, 8, 0.6, 0.5, 2.0});
  Inside(cr, helmet, [&] {
    // Satin paint catching the light high on the dome.
    Glow(cr, 78, 32, 40, Hex(0xD8E0B0), 0.3);
    cairo_save(cr);
    cairo_translate(cr, 72, 28);
    cairo_rotate(cr, -0.35);
    Fill(cr, Oval(0, 0, 16, 6), Hex(0xEEF4D0), 0.35);
    cairo_restore(cr);
  });
  // Flared rim.
  const std::vector<P> rim = {C(23, 90), C(58, 90), C(102, 97), C(152, 115), C(194, 137), C(214, 137)};
  Stroke(cr, rim, Darker(paint, 0.4), 5.0);
  // A copy of the rim line, raised by 3 units and drawn thin and light, gives the upper edge of
  // the thick dark line a lit lip.
  std::vector<P> lit = rim;
  for (P& p : lit) p.y -= 3;
  Stroke(cr, lit, Lighter(paint, 0.3), 1.6, 0.8);
  for (auto [x, y] : {std::pair{160.0, 64.0}, std::pair{190.0, 82.0}, std::pair{128.0, 54.0}}) {
    Body(cr, Oval(x, y, 3.2, 2.8), paint, Look{1.5, 1, 0.6, 0.6, 1.0});
  }
  // Squeezed to 78% of its width because that side of the helmet curves away from the viewer.
  EnamelStar(cr, 80, 50, 17, star, 0.78);
}

// Neck, face, hair, ear, eyes, nose and mouth build up from back to front, with the chin strap
// over the jaw and the helmet on top. The neck has no light rim and a plain shade laid over it,
// since it lies under the chin.
void HeroHead(cairo_t* cr) {
  Body(cr, Shape({K(94, 200), C(92, 236), K(88, 262), K(178, 262), C(174, 232), K(170, 196)}),
       Darker(kHeroSkin, 0.18), Look{10, 0, 0.5, 0, 1.8});
  Fill(cr, Shape({K(88, 226), C(130, 240), K(180, 226), K(180, 262), K(88, 262)}), Darker(kHeroSkin, 0.45),
       0.35);
  PathFn face = Shape({K(50, 88), C(42, 104), C(47, 122), C(42, 142), C(44, 166), C(47, 186), C(50, 206),
                       C(56, 222), C(72, 234), C(100, 238), C(130, 228), C(154, 208), C(168, 184),
                       C(176, 152), K(184, 110), K(120, 92)});
  Body(cr, face, kHeroSkin, Look{14, 6, 0.5, 0.45, 2.0});
  // The brow shadow is a slanted area far wider than the face, following the line of the helmet
  // rim; the clip trims it to the skin.
  Inside(cr, face, [&] {
    Glow(cr, 124, 176, 26, Hex(0xD87858), 0.22);
    Glow(cr, 54, 180, 12, Hex(0xD87858), 0.16);
    Glow(cr, 150, 150, 30, Darker(kHeroSkin, 0.35), 0.25);
    // The helmet's shade on the brow.
    Fill(cr, Shape({K(20, 80), K(220, 80), K(220, 150), C(180, 130), C(120, 108), K(30, 98)}),
         Darker(kHeroSkin, 0.45), 0.35);
  });
  PathFn hair = Shape({K(144, 110), K(192, 110), K(190, 142), C(178, 136), C(162, 128), K(148, 124)});
  Body(cr, hair, Hex(0x6A4A2E), Look{4, 2, 0.5, 0.4, 0});
  // Each strand starts at the same height and ends a unit lower than the one before, following the
  // hairline towards the ear.
  for (int i = 0; i < 6; ++i) {
    double x = 150 + i * 7;
    Stroke(cr, {C(x, 114), C(x + 3, 126 + i)}, Hex(0x4A3220), 1.0, 0.7);
  }
  PathFn ear = Shape({K(164, 134), C(176, 130), C(183, 144), C(181, 162), C(172, 175), K(162, 172)});
  Body(cr, ear, kHeroSkin, Look{5, 3, 0.5, 0.4, 1.8});
  Stroke(cr, {C(172, 140), C(176, 152), C(171, 166)}, Darker(kHeroSkin, 0.4), 1.6, 0.8);
  HeroEyeSockets(cr);
  Body(cr, Shape({K(49, 104), C(62, 98), K(79, 100), C(66, 103)}), Hex(0x6A4A2E), Look{2, 1, 0.5, 0.5, 1.2});
  Body(cr, Shape({K(89, 101), C(104, 95), K(123, 99), C(106, 102)}), Hex(0x6A4A2E),
       Look{2, 1, 0.5, 0.5, 1.2});
  // Nose in three-quarter view: outer edge and underside drawn, the bridge
  // left to the shading.
  PathFn nose = Shape({C(82, 126), C(68, 140), C(52, 151), K(41, 159), C(42, 167), K(52, 170), C(60, 168),
                       K(72, 170), C(80, 160), C(84, 142)});
  Fill(cr, nose, kHeroSkin);
  Inside(cr, nose, [&] {
    Rim(cr, nose, -5, -4, Darker(kHeroSkin, 0.35), 0.45, 2);
    Glow(cr, 50, 156, 7, Hex(0xFFF0DC), 0.6);
  });
  Stroke(cr, {C(62, 136), C(50, 150), K(41, 159), C(42, 167), K(52, 170), C(62, 168), C(72, 170)},
         Mix(Darker(kHeroSkin, 0.7), pal::kOutline, 0.5), 1.8);
  Fill(cr, Oval(54, 167, 3.5, 1.8), Hex(0x6A3A2E), 0.75);
  Stroke(cr, {C(76, 170), C(80, 164)}, Darker(kHeroSkin, 0.35), 1.4, 0.7);
  Stroke(cr, {C(64, 178), C(68, 186)}, Darker(kHeroSkin, 0.25), 1.2, 0.5);
  // The closed mouth belongs to the portrait. It comes from the same function as the overlay
  // frames, so the resting lips match in both.
  HeroMouth(cr, 0);
  // Chin strap from the rim round under the jaw.
  Stroke(cr, {C(168, 134), C(158, 180), C(136, 214), C(108, 238)}, Hex(0x4A4030), 5.0);
  Stroke(cr, {C(167, 134), C(157, 180), C(135, 214), C(107, 237)}, Hex(0x7A6A4A), 1.4, 0.8);
  Helmet(cr, pal::kHeroHelmet, kRed);
}

// Leaves the neck area to HeroHead, which is drawn afterwards. The rolled coat comes last here
// because it crosses collar, shoulder strap and chest.
void HeroTunic(cairo_t* cr) {
  // The far shoulder rounds off inside the frame, towards the middle of the
  // screen; the near side runs out of the picture.
  PathFn tunic = Shape({K(4, 422), C(6, 360), C(14, 316), C(40, 286), C(90, 268), C(150, 258), C(230, 258),
                        C(300, 270), C(345, 294), K(362, 312), K(362, 422)});
  Body(cr, tunic, pal::kKhaki, Look{24, 10, 0.55, 0.45, 2.0});
  Stroke(cr, {C(262, 276), C(276, 340), C(272, 420)}, Darker(pal::kKhaki, 0.4), 2.0, 0.7);
  Stroke(cr, {C(40, 304), C(46, 360), C(40, 420)}, Darker(pal::kKhaki, 0.35), 1.6, 0.6);
  Stroke(cr, {C(150, 370), C(180, 390), C(220, 394)}, Darker(pal::kKhaki, 0.3), 1.6, 0.5);
  Stroke(cr, {C(60, 330), C(80, 350), C(90, 372)}, Darker(pal::kKhaki, 0.3), 1.4, 0.4);
  // Placket with its buttons.
  Stroke(cr, {C(98, 274), C(102, 330), C(106, 390)}, Darker(pal::kKhaki, 0.45), 1.8, 0.9);
  for (double y : {296.0, 338.0}) Button(cr, 110, y, 4.5);
  PathFn collar = Shape({K(86, 240), C(130, 250), K(178, 240), K(182, 272), C(130, 280), K(84, 272)});
  Body(cr, collar, pal::kKhaki, Look{6, 3, 0.5, 0.45, 1.8});
  Button(cr, 94, 256, 3.4);
  Body(cr, Shape({K(218, 260), K(318, 274), K(322, 290), K(216, 278)}), Darker(pal::kKhaki, 0.05),
       Look{5, 3, 0.5, 0.5, 1.6});
  Stroke(cr, {C(222, 262), C(316, 276)}, Hex(0x9A2A2E), 1.6);
  Stroke(cr, {C(220, 276), C(318, 288)}, Hex(0x9A2A2E), 1.6);
  Button(cr, 228, 269, 4);
  Body(cr, Shape({K(28, 284), K(72, 274), K(74, 284), K(30, 294)}), Darker(pal::kKhaki, 0.1),
       Look{3, 2, 0.5, 0.5, 1.4});
  // Medal for courage on the grey-blue ribbon.
  PathFn rib = Shape({K(134, 300), K(154, 300), K(158, 314), K(144, 322), K(130, 314)});
  Body(cr, rib, Hex(0x8C939A), Look{3, 2, 0.4, 0.4, 1.2});
  // The two blue boxes stand over the edges of the ribbon and are trimmed to it, so their outer
  // sides follow its slanted outline.
  Inside(cr, rib, [&] {
    cairo_rectangle(cr, 128, 296, 4, 30);
    cairo_rectangle(cr, 156, 296, 4, 30);
    SetColor(cr, Hex(0x3E6FA8));
    cairo_fill(cr);
  });
  Body(cr, Oval(144, 334, 11, 11), Hex(0xC9CDD2), Look{5, 3, 0.55, 0.6, 1.4});
  Fill(cr, Oval(140, 330, 4, 4), Hex(0xFFFFFF), 0.5);
  // The rolled greatcoat worn across the chest from the near shoulder.
  PathFn roll = Shape({K(206, 252), C(236, 246), K(262, 258), C(250, 300), C(226, 350), K(196, 424),
                       K(150, 424), C(178, 346), C(200, 296)});
  const Rgb rollCloth = Hex(0x6E6C52);
  Body(cr, roll, rollCloth, Look{14, 6, 0.6, 0.5, 2.0});
  Inside(cr, roll, [&] {
    for (int i = 0; i < 8; ++i) {
      double t = i / 7.0;
      double cx = 236 - t * 60, cy = 262 + t * 150;
      Stroke(cr, {C(cx - 26, cy + 4), C(cx, cy + 12), C(cx + 26, cy - 4)}, Darker(rollCloth, 0.45), 1.6, 0.7);
      Stroke(cr, {C(cx - 24, cy + 1), C(cx, cy + 9), C(cx + 24, cy - 7)}, Lighter(rollCloth, 0.3), 1.0, 0.5);
    }
  });
  Body(cr, Shape({K(186, 318), K(234, 334), K(230, 344), K(182, 328)}), Hex(0x6E4E2E),
       Look{3, 1, 0.5, 0.5, 1.4});
  Body(cr, Box(200, 320, 12, 14, 2), Hex(0xC8A050), Look{3, 2, 0.5, 0.5, 1.2});
}

// The tunic first, so that neck and chin lie over the collar.
void DrawHero(cairo_t* cr) {
  HeroTunic(cr);
  HeroHead(cr);
}

// ---------------------------------------------------------------- balloons

// The outline of a speech balloon: a soft rounded body (a superellipse)
// with a curved tail that leaves the lower edge near baseX and ends at the
// tip, so the balloon points at its speaker.
void BalloonPath(cairo_t* cr, double w, double tipX, double tipY, double baseX) {
  // Only the width is a parameter: the body always reaches from y = 12 to y = 204, and with w =
  // 500 from x = 12 to 488. An exponent of 2.6 makes it squarer than an ellipse, for which it
  // would be 2. The tail is 2 * half = 80 wide at its root.
  const double cx = w / 2, cy = 108, a = w / 2 - 12, b = 96, n = 2.6, half = 40;
  auto at = [&](double t) {
    // The power is taken of the absolute value and the sign put back afterwards, because std::pow
    // gives NaN for a negative base with a fractional exponent.
    double c = std::cos(t), s = std::sin(t);
    return P{cx + a * std::copysign(std::pow(std::fabs(c), 2 / n), c),
             cy + b * std::copysign(std::pow(std::fabs(s), 2 / n), s), false};
  };
  auto bottomAt = [&](double x) {
    // Solves the superellipse equation for the lower edge above or below a given x. The clamp
    // keeps the power defined if x lies outside the body; the result is then the middle height cy.
    // Both roots of the tail should lie within the body for the tail to join its edge.
    double u = std::fabs((x - cx) / a);
    return cy + b * std::pow(std::max(0.0, 1 - std::pow(u, n)), 1 / n);
  };
  const double hiX = baseX + half, loX = baseX - half;
  const P b1{hiX, bottomAt(hiX) - 1, true}, b0{loX, bottomAt(loX) - 1, true};
  const int kSteps = 240;
  bool tail = false;
  // With y pointing down the angle runs clockwise from the right end, so the lower edge is walked
  // from right to left and the right root is reached first. The first sample between the roots
  // inserts the whole tail, and the flag keeps the later ones from repeating it; they are skipped,
  // so the body edge does not cut across the tail.
  for (int i = 0; i <= kSteps; ++i) {
    P p = at(2 * M_PI * i / kSteps);
    bool under = p.y > cy && p.x < hiX && p.x > loX;
    if (under && !tail) {
      tail = true;
      cairo_line_to(cr, b1.x, b1.y);
      // Each edge bows a little towards the other side of the tail.
      double dir = tipX > baseX ? 1 : -1;
      // Down from the right root to the tip, then back up to the left root. `dir` is 1 for a tip
      // to the right of baseX, as with 464 against 380, and -1 otherwise, which mirrors the bend
      // of both edges.
      cairo_curve_to(cr, b1.x, b1.y + (tipY - b1.y) * 0.45, tipX - dir * 6, tipY - 18, tipX, tipY);
      cairo_curve_to(cr, tipX - dir * 30, tipY - 14, b0.x + dir * 6, b0.y + (tipY - b0.y) * 0.35, b0.x, b0.y);
    }
    if (under) continue;
    // The first sample lies exactly at cy and so never counts as under; the path is therefore
    // started here before any tail is added.
    if (i == 0) {
      cairo_move_to(cr, p.x, p.y);
    } else {
      cairo_line_to(cr, p.x, p.y);
    }
  }
  cairo_close_path(cr);
}

void Balloon(cairo_t* cr, double w, double tipX, double tipY, double baseX) {
  // Wraps the outline as a PathFn, with the parameters copied in, so that the fill, both rims and
  // the contour all trace the same balloon.
  PathFn shape = [=](cairo_t* c) { BalloonPath(c, w, tipX, tipY, baseX); };
  cairo_pattern_t* g = cairo_pattern_create_radial(w * 0.42, 90, 40, w * 0.5, 110, w * 0.55);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.6, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.92, 0.95);
  shape(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Soft shading inside the rim: cool along the lower right, a bright edge
  // along the upper left. The middle, where the lines are printed, stays plain.
  Rim(cr, shape, -9, -11, Hex(0x98A6B8), 0.45, 6);
  // The white rim is laid over the cool one, so the light wins where the two meet. Both reach
  // inwards only as far as their shift, 11 units at most, which keeps them clear of the middle.
  Rim(cr, shape, 5, 5, Hex(0xFFFFFF), 0.8, 2);
  shape(cr);
  SetColor(cr, Hex(0x2E3324));
  cairo_set_line_width(cr, 3.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- star

// The star is a bevelled solid: ten facets rising to a ridge on each face,
// turned about the vertical axis and lit per facet, so the back shows its
// own shading as it comes round.
struct V3 {
  // x points right, y down and z towards the viewer. The facing test, the sort order and the light
  // direction all depend on this.
  double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The length must not be zero. The facet normals that arrive here come from StarFacets, which has
// already dropped those without a positive z, so they have a length.
V3 Norm(V3 a) {
  double l = std::sqrt(Dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

struct Facet {
  // `a` is the apex in the middle of a face, `b` and `c` are neighbouring points on the rim.
  // DrawStar counts on this when it takes b to c as the outer edge.
  V3 a, b, c;
  // Mean z of the three turned corners; larger is nearer to the viewer. It serves only as the sort
  // key.
  double depth;
};

// The facets that face the viewer once the star is turned by `angle`,
// farthest first.
std::vector<Facet> StarFacets(double angle) {
  const double R = 42, r = R * 0.42, depth = 11;
  // Turns a point about the vertical axis, leaving y alone. At a quarter turn the front apex (0,
  // 0, 11) moves to (11, 0, 0) and the star is seen from its edge.
  auto turn = [&](V3 p) {
    return V3{p.x * std::cos(angle) + p.z * std::sin(angle), p.y,
              -p.x * std::sin(angle) + p.z * std::cos(angle)};
  };
  std::vector<V3> rim;
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5;
    double rr = (i % 2 == 0) ? R : r;
    rim.push_back({std::cos(a) * rr, std::sin(a) * rr, 0});
  }
  std::vector<Facet> facets;
  for (int side = -1; side <= 1; side += 2) {
    V3 apex = {0, 0, depth * side};
    for (int i = 0; i < 10; ++i) {
      V3 a = turn(apex), b = turn(rim[i]), c = turn(rim[(i + 1) % 10]);
      // The same rim order seen from behind runs the other way round. Swapping two corners makes
      // the normals of both halves point outwards, which the facing test below and the lighting in
      // DrawStar need.
      if (side < 0) std::swap(b, c);
      // A normal with positive z faces the viewer. At angle 0 the first front facet gives 42 *
      // 10.4, about 435, and is kept, while its counterpart on the back gives the negative value
      // and is dropped. Facets seen exactly edge on are dropped too.
      if (Cross(Sub(b, a), Sub(c, a)).z <= 0) continue;
      facets.push_back({a, b, c, (a.z + b.z + c.z) / 3});
    }
  }
  // Ascending z paints the far facets first and lets near ones cover them. At angle 0 the ten
  // front facets have the same depth; the stable sort keeps them in the order they were built, so
  // the result does not depend on the sort.
  std::stable_sort(facets.begin(), facets.end(),
                   [](const Facet& x, const Facet& y) { return x.depth < y.depth; });
  return facets;
}

// A four-pointed glint that flares while the face turns towards the light.
void StarGlint(cairo_t* cr, double angle, double cx, double cy) {
  // Strongest half a radian into the turn and gone once the cosine falls to 0.6; `s` stretches
  // what is left to the range 0 to 1. With eight frames that gives 0.69 in frame 0 and 0.90 in
  // frame 1, and no glint in the other six.
  double glint = std::cos(angle - 0.5);
  if (glint <= 0.6) return;
  double s = (glint - 0.6) / 0.4;
  double gx = cx - 14 * std::cos(angle), gy = cy - 16;
  Glow(cr, gx, gy, 10, Hex(0xFFFFFF), 0.5 * s);
  SetColor(cr, Hex(0xFFFFFF), 0.9 * s);
  // Four thin triangles with a base 3.2 wide at the centre. Even ones are the horizontal arms, up
  // to 14 long, odd ones the vertical arms, up to 9. Half of the length is fixed and the other
  // half grows with the flare.
  for (int i = 0; i < 4; ++i) {
    double a = i * M_PI / 2;
    double len = (i % 2 ? 9 : 14) * (0.5 + 0.5 * s);
    cairo_move_to(cr, gx - std::sin(a) * 1.6, gy + std::cos(a) * 1.6);
    cairo_line_to(cr, gx + std::cos(a) * len, gy + std::sin(a) * len);
    cairo_line_to(cr, gx + std::sin(a) * 1.6, gy - std::cos(a) * 1.6);
  }
  cairo_fill(cr);
}

void DrawStar(cairo_t* cr, int frame, int frames, double w, double h) {
  // A full turn is divided by the number of frames, so the step from the last frame to the first
  // is as large as the others. `frames` must not be 0.
  const double angle = 2 * M_PI * frame / frames;
  const double cx = w / 2, cy = h / 2 + 2;
  const std::vector<Facet> facets = StarFacets(angle);
  // Points from the star towards the light: left, up and out to the viewer. It stays fixed while
  // the star turns, so the facets change their tone from frame to frame.
  const V3 light = Norm({-0.55, -0.65, 0.75});
  const Rgb dark = Hex(0x8E5A0E), mid = pal::kGold, bright = Hex(0xFFF6C8);
  Glow(cr, cx, cy, 46, pal::kGold, 0.22);
  for (const Facet& f : facets) {
    // The cosine between the normal and the light picks the tone. Up to -0.1 it is fully dark, at
    // 0.45 the plain gold, from 0.85 on fully bright. A value of 0.175 lies halfway between dark
    // and gold, since 0.275 / 0.55 = 0.5. Both branches give plain gold at 0.45, so there is no
    // jump in tone.
    double d = Dot(Norm(Cross(Sub(f.b, f.a), Sub(f.c, f.a))), light);
    Rgb c = d < 0.45 ? Mix(dark, mid, std::clamp((d + 0.1) / 0.55, 0.0, 1.0))
                     : Mix(mid, bright, std::clamp((d - 0.45) / 0.4, 0.0, 1.0));
    cairo_move_to(cr, cx + f.a.x, cy + f.a.y);
    cairo_line_to(cr, cx + f.b.x, cy + f.b.y);
    cairo_line_to(cr, cx + f.c.x, cy + f.c.y);
    cairo_close_path(cr);
    SetColor(cr, c);
    // Keeps the triangle as the current path for the stroke below. That thin line marks the ridge
    // and also covers the hairline gaps that antialiasing leaves between neighbouring fills.
    cairo_fill_preserve(cr);
    SetColor(cr, Mix(c, dark, 0.5), 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // Silhouette: the outer edges of the visible facets.
  for (const Facet& f : facets) {
    // Ridges meeting at the apex are left out, so only the rim gets the heavy line. The edges of
    // all visible facets go into one path and one stroke, drawn after the fills so that no facet
    // covers it.
    cairo_move_to(cr, cx + f.b.x, cy + f.b.y);
    cairo_line_to(cr, cx + f.c.x, cy + f.c.y);
  }
  SetColor(cr, Hex(0x5A3A0C));
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  StarGlint(cr, angle, cx, cy);
}

// ---------------------------------------------------------------- backdrops

void LinearBands(cairo_t* cr, double x0, double y0, double x1, double y1,
                 const std::vector<std::pair<double, Rgb>>& stops, double w, double h) {
  // The stops are fractions of the way from (x0, y0) to (x1, y1), while the painted area is the
  // whole w by h. Beyond the end point cairo continues with the last colour.
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(g, t, c.r, c.g, c.b);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void Smoke(cairo_t* cr, Rng& rng, double x, double y, double height, Rgb c, double alpha) {
  // Thirty overlapping puffs from the foot to the top. The column sways a little and drifts right
  // with the square of the height, up to 110 units; the puffs grow from 16 to 86 in radius and
  // fade to 30% of alpha, so the smoke spreads and thins as it rises.
  for (int i = 0; i < 30; ++i) {
    double t = i / 29.0;
    double px = x + std::sin(t * 3.0) * 16 + t * t * 110 + rng.Uniform(-8, 8);
    double py = y - t * height;
    Glow(cr, px, py, 16 + t * 70, Mix(c, Hex(0x6A6A6A), t * 0.3), alpha * (1 - t * 0.7));
  }
}

void Vignette(cairo_t* cr, double w, double h, double alpha) {
  // Clear up to 0.35 h from the middle, then darkening out to 0.7 w. At 800 by 600 that is 210 and
  // 560; a corner, 500 away, gets about 83% of alpha. It paints over the whole picture, so the
  // scenes call it last.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, w * 0.7);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.04, 0.04, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.04, 0.04, alpha);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// Shared by the sky, skyline, flames and ground of the game-over scene. Fires, tank, wires,
// puddles and craters are placed with plain numbers chosen to fit 340, so changing this value
// means moving them as well.
constexpr double kHorizon = 340;
constexpr Rgb kDuskGlow = Hex(0x8A4A30), kDuskSky = Hex(0x3B3634), kMud = Hex(0x3E342A);

// Standing water mirrors the glow of the sky; rain rings its surface.
void Puddle(cairo_t* cr, Rng& rng, double x, double y, double rx, double ry) {
  // A darker, slightly larger oval goes underneath and shows as a wet margin round the water.
  Fill(cr, Oval(x, y - ry * 0.15, rx * 1.08, ry * 1.25), Darker(kMud, 0.35));
  PathFn water = Oval(x, y, rx, ry);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - ry, 0, y + ry);
  Rgb a = Mix(kDuskGlow, kDuskSky, 0.2), b = Mix(kDuskSky, Hex(0x23252B), 0.5);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  water(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Inside(cr, water, [&] {
    // The number of rings follows the size, with at least one: 70 by 8 gives 560 / 500, cut to 1,
    // plus 1 = 2, and 110 by 16 gives 4. Centres are drawn from the bounding box, so some rings
    // fall partly or wholly outside and are clipped.
    int rings = static_cast<int>(rx * ry / 500) + 1;
    for (int i = 0; i < rings; ++i) {
      double rxx = rng.Uniform(x - rx, x + rx), ryy = rng.Uniform(y - ry, y + ry),
             s = rng.Uniform(2, 6) * ry / 10;
      Ellipse(cr, rxx, ryy, s * 2.5, s * 0.7);
      SetColor(cr, Hex(0xC8A89A), 0.22);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  });
}

void Crater(cairo_t* cr, Rng& rng, double x, double y, double rx, double ry) {
  // Thrown-up earth around the lip, then the hole with water at its bottom.
  for (int i = 0; i < 14; ++i) {
    // Fourteen clods round the lip, each moved a little off its even place and shifted upwards.
    // They are painted before the hole, which then cuts off their inner sides.
    double a = i * 2 * M_PI / 14 + rng.Uniform(-0.2, 0.2);
    double cx = x + std::cos(a) * rx * rng.Uniform(0.95, 1.2), cy = y + std::sin(a) * ry * 1.2 - ry * 0.3;
    double s = rng.Uniform(0.1, 0.3) * rx;
    Body(cr, Oval(cx, cy, s, s * ry / rx * rng.Uniform(1.2, 2.0)),
         Mix(kMud, Hex(0x2A221C), rng.Uniform(0, 0.5)), Look{s * 0.4, s * 0.2, 0.5, 0.2, 0});
  }
  PathFn hole = Oval(x, y, rx, ry);
  // A shadow distance of 0 skips the dark rim; only a faint lit rim and the contour mark the edge.
  Body(cr, hole, Darker(kMud, 0.4), Look{0, ry * 0.5, 0, 0.25, 1.4});
  // Puddle clips to its own water inside the clip of the hole, and the wet margin it draws first
  // is held back by the hole as well, so nothing runs over the lip.
  Inside(cr, hole, [&] { Puddle(cr, rng, x + rx * 0.05, y + ry * 0.35, rx * 0.62, ry * 0.45); });
}

void Ground(cairo_t* cr, Rng& rng, double w, double h) {
  // Covers everything from the horizon down, including the lower ends of skyline and flames, so it
  // has to follow them. The loops below draw from the shared generator; changing a count here
  // moves everything random that is drawn later.
  cairo_rectangle(cr, 0, kHorizon, w, h - kHorizon);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, kHorizon, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.30, 0.24, 0.20);
  cairo_pattern_add_color_stop_rgb(g, 0.3, 0.25, 0.20, 0.17);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.14, 0.12, 0.10);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Clods and wet streaks, larger towards the viewer.
  for (int i = 0; i < 700; ++i) {
    double u = rng.Uniform(0, 1);
    // Squaring u crowds the clods near the horizon, and the size grows with the distance from it,
    // which gives the depth. In a picture 600 high u = 0.5 gives y = 340 + 4 + 65 = 409 and a size
    // factor of about 0.57.
    double y = kHorizon + 4 + (h - kHorizon) * u * u, s = 0.15 + 1.6 * (y - kHorizon) / (h - kHorizon);
    double x = rng.Uniform(-20, w + 20);
    int kind = rng.Int(3);
    Rgb c = kind == 0 ? Hex(0x5A4A3A) : kind == 1 ? Hex(0x1E1814) : Hex(0x6A4A3A);
    Fill(cr, Oval(x, y, rng.Uniform(8, 26) * s, rng.Uniform(1.2, 3) * s), c, kind == 2 ? 0.25 : 0.35);
  }
  // Tank ruts running off to the horizon, filled with water in places.
  // A wet sheen where the mud mirrors the burning horizon.
  cairo_rectangle(cr, 0, kHorizon, w, 70);
  g = cairo_pattern_create_linear(0, kHorizon, 0, kHorizon + 70);
  cairo_pattern_add_color_stop_rgba(g, 0, kDuskGlow.r, kDuskGlow.g, kDuskGlow.b, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, kDuskGlow.r, kDuskGlow.g, kDuskGlow.b, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (double side : {-1.0, 1.0}) {
    // The ruts are 240 apart at the lower edge, at x = 350 and 590, and 20 apart at the horizon,
    // at 510 and 530, so they seem to run into the distance. Their lower ends lie 2 units below
    // the picture to hide the corners.
    double bx = 470 + side * 120, tx = 520 + side * 10;
    PathFn rut = Shape({K(tx - 1, kHorizon + 6), K(tx + 1, kHorizon + 6), C(tx + side * 30 - 40, 470),
                        K(bx + 22, h + 2), K(bx - 22, h + 2), C(tx + side * 30 - 52, 470)});
    Fill(cr, rut, Hex(0x1C1612), 0.35);
    Stroke(cr, {C(tx + 1.5, kHorizon + 6), C(tx + side * 30 - 37, 470), C(bx + 25, h + 2)}, Hex(0x6A5644),
           1.2, 0.25);
  }
  // Fixed places, with flatter and smaller ovals closer to the horizon. The craters follow so that
  // their thrown-up earth lies over the ground and any water beside them.
  Puddle(cr, rng, 250, 452, 70, 8);
  Puddle(cr, rng, 560, 420, 46, 5);
  Puddle(cr, rng, 120, 560, 110, 16);
  Puddle(cr, rng, 440, 585, 90, 12);
  Crater(cr, rng, 150, 398, 54, 10);
  Crater(cr, rng, 640, 384, 40, 7);
  // Dead grass tufts.
  for (int i = 0; i < 40; ++i) {
    double x = rng.Uniform(0, w), y = kHorizon + 10 + rng.Uniform(0, 1) * (h - kHorizon - 10);
    // Scale from about 0.3 near the horizon to 1.3 at the lower edge; it sets the length, spacing
    // and width of the five blades, which lean up to 0.7 radians to either side.
    double s = 0.3 + (y - kHorizon) / (h - kHorizon);
    for (int k = 0; k < 5; ++k) {
      double a = -M_PI / 2 + rng.Uniform(-0.7, 0.7);
      Stroke(cr, {C(x + k * 2 * s, y), C(x + k * 2 * s + std::cos(a) * 14 * s, y + std::sin(a) * 14 * s)},
             Hex(0x6A5E3E), 1.2 * s + 0.4, 0.7);
    }
  }
}

void Skyline(cairo_t* cr, Rng& rng, double w) {
  const Rgb ruin = Hex(0x262220);
  cairo_move_to(cr, 0, kHorizon + 2);
  // The loop has no step of its own: x advances by a random segment width, and the last segment
  // may run past the right edge. Each segment adds a broken roof line of three points to one long
  // outline.
  for (double x = 0; x < w;) {
    double seg = rng.Uniform(18, 60);
    // When the draw is 0 the segment becomes a tall ruin of 20 to 56 units; otherwise it stays a
    // low heap of up to 12.
    double top = kHorizon - 4 - (rng.Int(3) == 0 ? rng.Uniform(20, 56) : rng.Uniform(0, 12));
    cairo_line_to(cr, x, top);
    cairo_line_to(cr, x + seg * 0.3, top - rng.Uniform(0, 12));
    cairo_line_to(cr, x + seg, top + rng.Uniform(-4, 6));
    x += seg;
  }
  // Closes the outline 4 units below the horizon. Ground is painted later from the horizon down
  // and covers that strip, so no gap can open between the two.
  cairo_line_to(cr, w, kHorizon + 4);
  cairo_line_to(cr, 0, kHorizon + 4);
  cairo_close_path(cr);
  SetColor(cr, ruin);
  cairo_fill(cr);
  // A burnt-out tank with its gun drooping, and shattered trees.
  Fill(cr, Shape({K(598, 342), K(606, 318), K(700, 316), K(712, 342)}), ruin);
  Fill(cr, Shape({K(626, 318), K(636, 298), K(676, 298), K(684, 318)}), ruin);
  Stroke(cr, {C(676, 306), C(716, 312), C(740, 322)}, ruin, 4);
  for (double tx : {170.0, 214.0, 540.0}) {
    Stroke(cr, {C(tx, kHorizon), C(tx + 2, 290), C(tx - 3, 254)}, ruin, 5);
    Stroke(cr, {C(tx + 1, 292), C(tx + 16, 274)}, ruin, 3);
  }
  // Leaning telegraph poles with sagging wire.
  for (auto [x, lean] : {std::pair{300.0, 0.05}, std::pair{380.0, -0.08}, std::pair{458.0, 0.02}}) {
    // `lean` is the sideways shift per unit of height: -0.08 moves the top of a 60 unit pole 4.8
    // to the left. The crossbar uses 58 because it sits a little lower, 56 above the horizon.
    Stroke(cr, {C(x, kHorizon + 2), C(x + lean * 60, kHorizon - 60)}, ruin, 3);
    Stroke(cr, {C(x + lean * 58 - 8, kHorizon - 56), C(x + lean * 58 + 8, kHorizon - 56)}, ruin, 2);
  }
  // The x values 303, 375 and 459 are the rounded middles of the three crossbars, for example 380
  // - 0.08 * 58 = 375.4. They are not computed, so a pole that moves needs its wires moved too.
  Stroke(cr, {C(303, 286), C(340, 296), C(375, 288)}, ruin, 1);
  Stroke(cr, {C(375, 288), C(420, 298), C(459, 286)}, ruin, 1);
}

void Wire(cairo_t* cr, double x0, double x1, double y, int stakes, double s) {
  const Rgb wood = Hex(0x2A221C), wire = Hex(0x4A4644);
  for (int i = 0; i < stakes; ++i) {
    // Spreads the stakes evenly with one at either end: four from 10 to 270 stand about 87 apart.
    // The lower limit of 1 avoids a division by zero for a single stake, which then stands at x0.
    double x = x0 + (x1 - x0) * i / std::max(1, stakes - 1);
    Stroke(cr, {C(x - 18 * s, y + 20 * s), C(x + 10 * s, y - 40 * s)}, wood, 5 * s);
    Stroke(cr, {C(x + 18 * s, y + 20 * s), C(x - 10 * s, y - 40 * s)}, wood, 5 * s);
    Stroke(cr, {C(x - 17 * s, y + 19 * s), C(x + 9 * s, y - 38 * s)}, Hex(0x7A5A44), 1.0 * s, 0.5);
  }
  // Three strands, 30, 16 and 2 units above y before scaling, each reaching 30 units past the
  // outer stakes.
  for (int k = 0; k < 3; ++k) {
    double yy = y - (30 - k * 14) * s;
    cairo_move_to(cr, x0 - 30 * s, yy);
    // Each 9 unit step is a small hump, and the sine lets the strand rise and dip slowly along the
    // way. The step shrinks with `s`, so `s` must be positive or the loop would never end.
    for (double x = x0 - 30 * s; x < x1 + 30 * s; x += 9 * s) {
      cairo_curve_to(cr, x + 3 * s, yy - 7 * s, x + 8 * s, yy - 7 * s, x + 9 * s,
                     yy + std::sin(x * 0.05) * 3 * s);
    }
    SetColor(cr, wire, 0.95);
    cairo_set_line_width(cr, 1.1 * s);
    cairo_stroke(cr);
  }
}

void FallenHelmet(cairo_t* cr, Rng& rng, double x, double y) {
  const Rgb paint = Mix(pal::kHeroHelmet, Hex(0x3A3A36), 0.35);
  // Water and reflection lie flat in the picture, so they are drawn before the helmet's own
  // coordinates are set up.
  Puddle(cr, rng, x + 6, y + 46, 160, 17);
  Fill(cr, Oval(x + 10, y + 50, 90, 9), Darker(paint, 0.4), 0.35);  // its blurred reflection
  cairo_save(cr);
  // From here to the restore the origin is the middle of the helmet, tilted about 17 degrees to
  // the left; the numbers below are offsets in that frame.
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.3);
  // The helmet is collected on a transparent layer of its own. The dusk tint further down uses the
  // ATOP operator, which colours only what is already painted on the layer; without the group it
  // would tint the whole scene.
  cairo_push_group(cr);
  // Tipped over with the open side towards us: the dome shows behind the rim.
  PathFn dome = Oval(22, -24, 80, 54);
  Body(cr, dome, paint, Look{16, 8, 0.6, 0.45, 2.0});
  Inside(cr, dome, [&] { Glow(cr, 0, -62, 44, Hex(0xC8D0B0), 0.3); });
  for (auto [rx, ry] : {std::pair{84.0, -30.0}, std::pair{70.0, -52.0}}) {
    Body(cr, Oval(rx, ry, 3, 2.6), paint, Look{1.5, 1, 0.6, 0.6, 1.0});
  }
  EnamelStar(cr, 40, -54, 14, Hex(0x9A3A30), 0.75);
  // The opening covers the lower front of the dome, so just the part behind the rim stays visible.
  // The same oval serves as fill, as clip for the liner and as the line of the rim.
  PathFn mouth = Oval(0, 8, 74, 30);
  cairo_pattern_t* in = cairo_pattern_create_linear(0, -22, 0, 38);
  cairo_pattern_add_color_stop_rgb(in, 0, 0.10, 0.09, 0.08);
  cairo_pattern_add_color_stop_rgb(in, 1, 0.24, 0.22, 0.17);
  mouth(cr);
  cairo_set_source(cr, in);
  cairo_fill(cr);
  cairo_pattern_destroy(in);
  Inside(cr, mouth, [&] {
    // Leather liner pads and the far inside wall catching some light.
    Glow(cr, 30, 30, 50, Darker(paint, 0.2), 0.5);
    Ellipse(cr, 2, 10, 62, 22);
    SetColor(cr, Hex(0x4A3A28), 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Stroke(cr, {C(-40, 0), C(0, 14), C(44, 2)}, Hex(0x3E3022), 2.2, 0.8);
    Stroke(cr, {C(-6, -12), C(0, 14), C(10, 30)}, Hex(0x3E3022), 2.2, 0.8);
  });
  mouth(cr);
  SetColor(cr, paint);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  // A lighter line along the upper half of the thick rim, followed by two thin ovals, 4 units
  // outside and inside its middle line, that bound its 8 unit width.
  Stroke(cr, {C(-70, 4), C(-40, -16), C(0, -21), C(40, -16), C(70, 2)}, Lighter(paint, 0.3), 1.6, 0.8);
  Ellipse(cr, 0, 8, 78, 34);
  Outline(cr, paint, 2.0);
  Ellipse(cr, 0, 8, 70, 26);
  Outline(cr, paint, 1.4);
  // Caked mud along the sunk side, a bullet hole through the dome.
  Fill(cr,
       Shape({K(-78, 10), C(-50, 30), C(0, 38), C(50, 30), K(84, 14), C(90, 30), C(40, 46), C(-30, 46),
              C(-72, 30)}),
       Hex(0x3A2E22), 0.9);
  Fill(cr, Oval(86, -44, 5, 4), Hex(0x1E1A16));
  Stroke(cr, {C(81, -49), C(87, -50), C(92, -47)}, Hex(0xB8B8A0), 1.2, 0.7);
  // Dusk light: dim from above, a red edge from the fires behind.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // Runs across the helmet in its tilted frame: a dim grey on the left that thins out until three
  // quarters of the way, then a warm red at the right end.
  cairo_pattern_t* g = cairo_pattern_create_linear(-80, 0, 100, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.08, 0.08, 0.1, 0.35);
  cairo_pattern_add_color_stop_rgba(g, 0.75, 0.08, 0.08, 0.1, 0.1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.75, 0.3, 0.15, 0.45);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // Ends the layer and makes it the source. Popping also restores the state saved when the group
  // was pushed, so the operator is back to what it was, and the paint below simply lays the
  // finished helmet over the scene.
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
  // The chin strap trails out into the water.
  Stroke(cr, {C(x - 30, y + 22), C(x - 50, y + 44), C(x - 90, y + 52)}, Hex(0x3A2E22), 4.5);
  // Outside the restored frame again, so the strap uses picture coordinates and ends flat in the
  // puddle instead of tilting with the helmet. This lighter line runs a unit above the dark one.
  Stroke(cr, {C(x - 30, y + 21), C(x - 50, y + 43), C(x - 90, y + 51)}, Hex(0x7A6246), 1.2, 0.5);
}

void Rain(cairo_t* cr, Rng& rng, double w, double h, int drops, double alpha) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < drops; ++i) {
    // Drops start up to 40 units beyond the sides because they slant: one 26 long ends 7.3 further
    // left. Each is stroked on its own, since width and opacity differ from drop to drop.
    double x = rng.Uniform(-40, w + 40), y = rng.Uniform(-20, h), len = rng.Uniform(10, 26);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - len * 0.28, y + len);
    SetColor(cr, Hex(0xB8C0C8), alpha * rng.Uniform(0.4, 1.0));
    cairo_set_line_width(cr, rng.Uniform(0.6, 1.3));
    cairo_stroke(cr);
  }
}

void DrawGameOver(cairo_t* cr, double w, double h) {
  // One generator with a fixed seed feeds the whole scene and is handed on by reference. An extra
  // draw, or a change of order, in any helper shifts everything random that comes after it.
  Rng rng(0x6A3E11);
  LinearBands(cr, 0, 0, 0, kHorizon,
              {{0, Hex(0x1E2026)}, {0.5, Hex(0x34302F)}, {0.82, Hex(0x5E3A30)}, {1, kDuskGlow}}, w, h);
  // Heavy low clouds, their undersides touched by the fires.
  for (int i = 0; i < 60; ++i) {
    double x = rng.Uniform(-60, w + 60), y = rng.Uniform(10, 250);
    double r = rng.Uniform(40, 110);
    Glow(cr, x, y, r, Hex(0x24242A), 0.4);
    // Only clouds in the lower part of the sky, below y = 150, get a weak red glow, set a little
    // under their middle.
    if (y > 150) Glow(cr, x, y + r * 0.4, r * 0.6, Hex(0x7A3E2E), 0.12);
  }
  // Position and size of each fire. The list is read twice: for the glows behind the smoke and
  // skyline, and again for the flames in front of the ruins.
  const double fires[4][3] = {{90, 334, 1.0}, {660, 326, 1.2}, {420, 338, 0.6}, {250, 338, 0.5}};
  for (auto& f : fires) {
    Glow(cr, f[0], f[1], 80 * f[2], Hex(0xC2401B), 0.45);
    Glow(cr, f[0], f[1], 20 * f[2], Hex(0xFF9A2E), 0.7);
  }
  Smoke(cr, rng, 90, 324, 320, Hex(0x2E2A2A), 0.55);
  Smoke(cr, rng, 660, 316, 320, Hex(0x2E2A2A), 0.55);
  Smoke(cr, rng, 420, 330, 160, Hex(0x2E2A2A), 0.25);
  Skyline(cr, rng, w);
  for (auto& f : fires) {
    for (int k = 0; k < 5; ++k) {
      // Five flames to a fire, scattered up to 14 units to each side and 8 to 20 high, both scaled
      // by its size. Their feet stand on the horizon rather than at the fire's own y, where the
      // ground painted next meets them.
      double fx = f[0] + rng.Uniform(-14, 14) * f[2], fh = rng.Uniform(8, 20) * f[2];
      Fill(cr,
           Shape({K(fx - 5 * f[2], kHorizon), C(fx - 2, kHorizon - fh * 0.6), K(fx, kHorizon - fh),
                  C(fx + 3, kHorizon - fh * 0.5), K(fx + 5 * f[2], kHorizon)}),
           k % 2 ? pal::kFire2 : pal::kFire3, 0.85);
    }
  }
  // From here the scene comes forward: the ground, wire at three distances with growing scale, the
  // helmet, then rain over all of it and the vignette last.
  Ground(cr, rng, w, h);
  Wire(cr, 10, 270, 362, 4, 0.8);
  Wire(cr, 540, 700, 356, 3, 0.6);
  Wire(cr, -20, 140, 540, 2, 1.6);
  FallenHelmet(cr, rng, 630, 500);
  Rain(cr, rng, w, h, 900, 0.3);
  Vignette(cr, w, h, 0.7);
}

void Searchlight(cairo_t* cr, double x, double y, double angle, double spread, double len, double alpha) {
  // A triangle with its tip at the lamp and its sides at angle - spread and angle + spread, in
  // radians. As y points down, a negative angle aims upwards. The light fades to nothing at the
  // middle of the far edge, so that edge does not show.
  double ax = x + std::cos(angle - spread) * len, ay = y + std::sin(angle - spread) * len;
  double bx = x + std::cos(angle + spread) * len, by = y + std::sin(angle + spread) * len;
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, (ax + bx) / 2, (ay + by) / 2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.85, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.85, 0);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, ax, ay);
  cairo_line_to(cr, bx, by);
  cairo_close_path(cr);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A salute burst: sparks flying out along rays that sag a little at the
// ends, brightest at the heads.
void Firework(cairo_t* cr, Rng& rng, double x, double y, double r, Rgb c) {
  Glow(cr, x, y, r * 1.4, c, 0.22);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const int kRays = 40;
  for (int i = 0; i < kRays; ++i) {
    // The rays are 0.157 radians apart and each is moved by 0.06 at most, so neighbours keep their
    // order and never fall on one another.
    double a = i * 2 * M_PI / kRays + rng.Uniform(-0.06, 0.06);
    double l = r * rng.Uniform(0.7, 1.0);
    // A point at fraction t of the ray. The sag grows with the square of t and depends on the
    // burst size, not on the length of the ray: with r = 66 the head hangs 10.6 lower and the
    // start of the streak, at 0.45, only 2.1.
    auto at = [&](double t) {
      double d = l * t;
      return P{x + std::cos(a) * d, y + std::sin(a) * d + t * t * r * 0.16, false};
    };
    P p0 = at(0.45), p1 = at(0.75), p2 = at(1.0);
    cairo_move_to(cr, p0.x, p0.y);
    // The middle point is used for both control points, which pulls the curve towards it and makes
    // the bend of the streak visible.
    cairo_curve_to(cr, p1.x, p1.y, p1.x, p1.y, p2.x, p2.y);
    SetColor(cr, c, 0.55);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    Glow(cr, p2.x, p2.y, 5, c, 0.8);
    Fill(cr, Oval(p2.x, p2.y, 1.6, 1.6), Lighter(c, 0.7));
    // Every second ray also gets a small spark further in, so the burst is not just a ring of
    // heads.
    if (i % 2 == 0) {
      P q = at(0.55);
      Fill(cr, Oval(q.x, q.y, 1.1, 1.1), Lighter(c, 0.5), 0.8);
    }
  }
  Glow(cr, x, y, 10, Hex(0xFFFFF0), 0.8);
}

cairo_pattern_t* VictorySky() {
  // The gradient is tied to picture coordinates, from y = 0 to 440. That lets ShellHole use it for
  // a hole in the wall and get the colour the sky has at that height. The caller owns the returned
  // pattern and has to destroy it.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 440);
  const std::pair<double, uint32_t> stops[] = {
      {0, 0x1E3262}, {0.35, 0x4E5486}, {0.62, 0xB86E78}, {0.82, 0xF2A870}, {1, 0xFFE0A0}};
  for (auto [t, c] : stops) {
    Rgb k = Hex(c);
    cairo_pattern_add_color_stop_rgb(g, t, k.r, k.g, k.b);
  }
  return g;
}

// A shell hole showing the sky through the wall, bricks bared round it.
void ShellHole(cairo_t* cr, Rng& rng, double cx, double cy, Rgb wall) {
  std::vector<P> edge;
  // A ragged outline of 22 corners, 24 to 36 units from the middle and flattened to 85% in height.
  for (int i = 0; i < 22; ++i) {
    double a = i * 2 * M_PI / 22, d = rng.Uniform(24, 36);
    edge.push_back(K(cx + std::cos(a) * d, cy + std::sin(a) * d * 0.85));
  }
  for (const P& e : edge) {
    for (int k = 0; k < 2; ++k) {
      // Two bricks for each corner of the outline, pushed out by 10 to 45% of its distance from
      // the middle. The hole is painted after them and cuts off the ends that reach into it.
      double bx = cx + (e.x - cx) * rng.Uniform(1.1, 1.45), by = cy + (e.y - cy) * rng.Uniform(1.1, 1.45);
      PathFn brick = Box(bx - 5, by - 2, 10, 4.5);
      Body(cr, brick, Hex(0x8A5448), Look{1.5, 1, 0.5, 0.5, 0.8});
    }
  }
  PathFn hole = Shape(edge);
  cairo_pattern_t* sky = VictorySky();
  hole(cr);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  hole(cr);
  Outline(cr, wall, 2.0);
  Stroke(cr, {C(cx - 36, cy + 8), C(cx - 52, cy)}, Hex(0x2A2024), 3);  // a bent beam
}

// Rows of arched windows; a few burnt through to the glowing sky.
void Windows(cairo_t* cr, Rng& rng, Rgb wall, Rgb lit) {
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 4; ++col) {
      double wx = 14 + col * 56, wy = 194 + row * 80;
      // Leaves out windows that would pass the right side of the wall, which widens towards the
      // ground: in row 0 the last column needs 182 + 30 = 212 and only 208 is allowed, while row 1
      // allows 218. The third column is skipped in the top two rows to make room for the shell
      // hole. Skipped windows take no random number.
      if (wx + 30 > 208 + row * 10 || (row < 2 && col == 2)) continue;
      PathFn win = [=](cairo_t* c) {
        cairo_move_to(c, wx, wy + 44);
        cairo_line_to(c, wx, wy + 14);
        // From pi to 2 pi with y pointing down, the arc passes over the top, from the left jamb to
        // the right one at the same height.
        cairo_arc(c, wx + 14, wy + 14, 14, M_PI, 2 * M_PI);
        cairo_line_to(c, wx + 28, wy + 44);
        cairo_close_path(c);
      };
      // When the draw is 0 the window glows in a warm flat colour and loses its middle bar;
      // otherwise it is dark with the bar in place.
      bool through = rng.Int(3) == 0;
      Fill(cr, win, through ? Hex(0xF0B080) : Hex(0x20181E));
      if (!through) Fill(cr, Box(wx + 13, wy, 2, 44), Hex(0x3A2E34));
      win(cr);
      Outline(cr, wall, 1.5);
      Stroke(cr, {C(wx - 3, wy + 46), C(wx + 31, wy + 46)}, Lighter(wall, 0.15), 3);
      Stroke(cr, {C(wx + 20, wy + 45), C(wx + 31, wy + 45)}, lit, 1.4, 0.7);
    }
  }
}

void RuinedBuilding(cairo_t* cr, Rng& rng) {
  const Rgb wall = Hex(0x4A3A46), lit = Hex(0xE8946A);
  PathFn facade = Shape({K(-2, 602), K(-2, 172), K(22, 168), K(30, 148), K(56, 152), K(66, 124), K(84, 128),
                         K(96, 118), K(118, 126), K(126, 158), K(150, 162), K(160, 140), K(178, 146),
                         K(196, 170), K(206, 214), K(232, 220), K(240, 262), K(252, 300), K(258, 602)});
  // With all values 0 only the gradient is painted. The warm rim and the contour are added by hand
  // below, since here the light comes from the right and not from the usual upper left.
  Body(cr, facade, wall, Look{0, 0, 0, 0, 0});
  Inside(cr, facade, [&] {
    // Sunrise from the right: warm along the right edges, darker low down.
    Rim(cr, facade, -12, 4, lit, 0.8, 4);
    // Darkens the wall from y = 300 down to half strength at 600. cairo_paint has no shape of its
    // own; the clip of the facade limits it.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 300, 0, 600);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.07, 0.12, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.07, 0.12, 0.5);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Windows(cr, rng, wall, lit);
    for (double y : {182.0, 268.0, 348.0, 428.0}) {
      Stroke(cr, {C(-2, y), C(260, y)}, Darker(wall, 0.3), 4);
      Stroke(cr, {C(-2, y - 2.5), C(260, y - 2.5)}, Lighter(wall, 0.2), 1.0, 0.7);
    }
    // Last inside the clip, because the ledge at y = 268 runs straight across the hole and has to
    // be broken by it.
    ShellHole(cr, rng, 148, 262, wall);
  });
  facade(cr);
  Outline(cr, wall, 2.0);
  // Broken floor beams sticking out of the top.
  Stroke(cr, {C(178, 146), C(200, 132)}, Hex(0x2A2024), 4);
  Stroke(cr, {C(30, 150), C(14, 136)}, Hex(0x2A2024), 3);
}

void Banner(cairo_t* cr) {
  // The foot of the pole stands on the peak of the facade at (96, 118), so the banner is drawn
  // after the building and has to move with it.
  Stroke(cr, {C(96, 120), C(100, 18)}, Hex(0x3A3030), 4.5);
  Stroke(cr, {C(98, 118), C(101, 20)}, Hex(0xE8A070), 1.2, 0.7);
  Fill(cr, Oval(100, 16, 4, 4), pal::kGold);
  PathFn flag = Shape({K(101, 22), C(140, 10), C(180, 30), C(222, 16), K(256, 26), C(244, 50), K(254, 80),
                       C(214, 70), C(174, 88), C(138, 72), K(101, 80)});
  Body(cr, flag, Hex(0xC0302A), Look{10, 6, 0.55, 0.5, 2.0});
  Inside(cr, flag, [&] {
    // Folds: shade in the troughs, morning light on the crests.
    for (auto [fx, a] : {std::pair{150.0, 0.45}, std::pair{200.0, 0.35}, std::pair{236.0, 0.3}}) {
      // Each fold is a slanted band from above the flag to below it, leaning to the lower left;
      // the clip trims it to the waving outline.
      Fill(
          cr,
          Shape({K(fx - 6, 0), K(fx + 10, 0), C(fx + 6, 50), K(fx + 2, 100), K(fx - 12, 100), C(fx - 8, 50)}),
          Hex(0x6A1418), a);
    }
    Glow(cr, 180, 30, 40, Hex(0xFFB080), 0.35);
  });
  EnamelStar(cr, 122, 38, 8, pal::kGold);
}

// A soldier seen from behind, cheering at the sunrise. The sun is behind
// the crowd, so each figure gets a warm edge on its side towards the sun.
void CheeringSoldier(cairo_t* cr, double x, double y, double s, int pose, bool mirror, double sunX) {
  const Rgb body = Hex(0x2A2A22), rim = Hex(0xF6B070);
  // Draws the complete silhouette in one colour. It runs twice, once in the warm colour with a
  // small shift and once dark on top, so only a thin edge of the first remains. Coordinates are
  // local: y is negative upwards, with the helmet about 140 above the origin.
  auto figure = [&](Rgb c) {
    auto limb = [&](std::vector<P> pts, double wd) { Stroke(cr, pts, c, wd); };
    auto hand = [&](double hx, double hy) { Fill(cr, Oval(hx, hy, 5.5, 6), c); };
    // Left arm always up; the right one varies with the pose.
    limb({C(-18, -100), C(-32, -128), C(-30, -166)}, 10);
    hand(-30, -168);
    // Pose 0 holds a rifle with its bayonet, pose 1 waves a helmet, and any other value puts an
    // arm round a comrade and a gun in the left hand.
    if (pose == 0) {
      limb({C(18, -100), C(32, -126), C(28, -160)}, 10);
      hand(28, -162);
      Stroke(cr, {C(30, -124), C(24, -236)}, c, 4.5);  // rifle held high
      Stroke(cr, {C(24, -236), C(23, -258)}, c, 1.8);  // bayonet
      Fill(cr, Shape({K(28, -130), K(36, -104), K(32, -98), K(26, -124)}), c);
    } else if (pose == 1) {
      limb({C(18, -100), C(36, -122), C(44, -154)}, 10);
      hand(44, -156);
      // A helmet waved in the air.
      Fill(cr, Shape({K(30, -162), C(34, -180), C(52, -186), C(64, -174), K(62, -160), C(46, -158)}), c);
    } else {
      limb({C(18, -100), C(38, -110), C(54, -104)}, 10);  // arm round a comrade
      Stroke(cr, {C(-30, -166), C(-44, -190)}, c, 6);     // sub-machine gun
      Fill(cr, Oval(-38, -178, 7, 7), c);
    }
    // Greatcoat: shoulders, waist, skirts; the legs are below the frame.
    Fill(cr,
         Shape({K(-22, -104), C(0, -110), K(22, -104), C(20, -76), K(17, -50), C(24, -20), K(28, 10),
                K(-28, 10), C(-24, -20), K(-17, -50), C(-20, -76)}),
         c);
    Fill(cr, Oval(0, -112, 8, 8), c);
    // Round steel helmet with its flared rim.
    Fill(cr,
         Shape({K(-16, -116), C(-16, -130), C(-8, -140), C(8, -140), C(16, -130), K(16, -116), C(18, -112),
                C(0, -114), C(-18, -112)}),
         c);
  };
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // A negative x scale mirrors the figure about its own middle; line widths keep their size.
  cairo_scale(cr, mirror ? -s : s, s);
  // The shift is made in local coordinates, which a mirrored figure has reversed. The man at x =
  // 452 is mirrored and has the sun at 580 to his right: this gives -1, and the mirroring turns
  // the shift of -2.2 into one to the right on screen.
  double toward = (sunX > x) == !mirror ? 1 : -1;
  cairo_save(cr);
  cairo_translate(cr, 2.2 * toward, -1.6);
  figure(rim);
  cairo_restore(cr);
  figure(body);
  Stroke(cr, {C(-17, -50), C(17, -50)}, Hex(0x3A3226), 3.5);
  cairo_restore(cr);
}

void Rubble(cairo_t* cr, Rng& rng, double x0, double x1, double y0, double y1, int count) {
  for (int i = 0; i < count; ++i) {
    double bx = rng.Uniform(x0, x1), by = rng.Uniform(y0, y1);
    // Stones grow towards the viewer: the factor is 0.69 at y = 470 and 1.5 at y = 600. It would
    // turn negative above y = 360, so the range passed in has to stay below that height.
    double s = rng.Uniform(4, 13) * (0.5 + (by - 440) / 160);
    PathFn rock = Shape({K(bx - s, by), K(bx - s * rng.Uniform(0.4, 0.8), by - s * rng.Uniform(0.5, 0.9)),
                         K(bx + s * rng.Uniform(0.1, 0.5), by - s * rng.Uniform(0.6, 1.0)),
                         K(bx + s, by - s * 0.2), K(bx + s * 0.8, by + s * 0.2)});
    Rgb c = rng.Int(3) == 0 ? Hex(0x6E4A40) : Hex(0x54444A);
    Body(cr, rock, c, Look{s * 0.3, 0, 0.5, 0, 1.2});
    // A warm line along the upper right side, roughly between the peak and the right corner, for
    // the light of the low sun.
    Stroke(cr, {C(bx + s * 0.15, by - s * 0.8), C(bx + s, by - s * 0.2)}, Hex(0xF0A868), 1.2, 0.6);
  }
}

void DrawVictory(cairo_t* cr, double w, double h) {
  // Seeded with a constant and shared by the whole scene, so here too the order of the calls
  // decides what each helper gets.
  Rng rng(0x5E11A7);
  cairo_pattern_t* sky = VictorySky();
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  // The sun just clearing the horizon, its rays fanned over the sky.
  Glow(cr, 580, 440, 360, Hex(0xFFD890), 0.5);
  // Sixteen rays across the upper half circle, from pi to 2 pi. They are 0.196 radians apart and
  // 0.06 wide, so sky stays visible between them.
  for (int i = 0; i < 16; ++i) Searchlight(cr, 580, 440, M_PI + (i + 0.5) * M_PI / 16, 0.03, 760, 0.1);
  Glow(cr, 580, 440, 100, Hex(0xFFF4D0), 0.9);
  Fill(cr, Oval(580, 440, 54, 54), Hex(0xFFF8E0));
  for (auto [sx, a] : {std::pair{300.0, -1.2}, std::pair{340.0, -1.75}, std::pair{760.0, -1.95}}) {
    // The lamps stand at y = 470, below the top of the ground at 462, so the ground painted later
    // hides where the beams start.
    Searchlight(cr, sx, 470, a, 0.045, 640, 0.2);
  }
  Firework(cr, rng, 690, 100, 66, Hex(0xFF6A5A));
  Firework(cr, rng, 752, 240, 40, Hex(0xFFD860));
  Firework(cr, rng, 380, 62, 42, Hex(0xB8FF9A));
  Firework(cr, rng, 560, 170, 30, Hex(0xFFE070));
  Firework(cr, rng, 300, 190, 26, Hex(0xFF8A7A));
  // Distant town under the sunrise, hazy.
  cairo_move_to(cr, 200, 480);
  cairo_line_to(cr, 200, 446);
  // Houses of random width and height form one outline, and x advances inside the loop. When the
  // draw is 0 a chimney 5 wide and 22 high follows the house. The outline reaches down to 480 and
  // the ground covers it from 462.
  for (double x = 200; x < w;) {
    double bw = rng.Uniform(20, 50), bh = rng.Uniform(8, 40);
    cairo_line_to(cr, x, 446 - bh);
    cairo_line_to(cr, x + bw, 446 - bh);
    x += bw;
    if (rng.Int(4) == 0) {
      cairo_line_to(cr, x, 446 - bh - 22);
      cairo_line_to(cr, x + 5, 446 - bh - 22);
      x += 5;
    }
  }
  cairo_line_to(cr, w, 480);
  cairo_close_path(cr);
  SetColor(cr, Hex(0x94666E));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 462, w, h - 462);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 462, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.50, 0.36, 0.34);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.20, 0.15, 0.16);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // This rubble lies behind the ruin, so it is drawn before it; the second heap comes after the
  // building and hides its foot.
  Rubble(cr, rng, 220, w, 470, h, 45);
  RuinedBuilding(cr, rng);
  Banner(cr);
  Rubble(cr, rng, -10, 300, 540, h + 10, 30);
  // Each row holds x, y, scale, pose and mirror flag, stored as doubles and converted in the call.
  // The y values lie below the picture, which cuts the figures off above the hem of the coat.
  const double men[6][5] = {{452, 640, 1.0, 1, 1},  {530, 628, 0.92, 2, 0}, {596, 650, 1.08, 0, 1},
                            {664, 632, 0.95, 1, 0}, {728, 652, 1.1, 2, 1},  {790, 630, 0.9, 0, 0}};
  // 580 is the x of the sun drawn above. The two have to agree, or the warm edges will be on the
  // wrong side of the figures.
  for (auto& m : men) CheeringSoldier(cr, m[0], m[1], m[2], static_cast<int>(m[3]), m[4] > 0, 580);
  Vignette(cr, w, h, 0.3);
}

}  // namespace

// Each entry gives a name, the size, the number of frames, a drawing function and the pack. The
// function receives the context, the frame index, the frame count and the size; the portraits
// ignore all but the context, because their coordinates are fixed.
void RegisterScenePictures(Registry& r) {
  const Pack g = Pack::GData;
  r.Add(
      "gszast_general", 360, 420, 1, [](cairo_t* cr, int, int, double, double) { DrawGeneral(cr); }, g);
  r.Add(
      "gszast_general_rot", 60, 36, 2,
      [](cairo_t* cr, int f, int, double, double) {
        // Brings the portrait point (191, 120) to the origin, so the overlay shows x from 191 to
        // 251 and y from 120 to 156. The tips of the moustache lie exactly at 191 and 251; a wider
        // one would need a larger picture and another offset.
        cairo_translate(cr, -191, -120);
        GeneralMouth(cr, f);
      },
      g);
  r.Add(
      "gszast_kobrik", 360, 420, 1, [](cairo_t* cr, int, int, double, double) { DrawHero(cr); }, g);
  r.Add(
      "gszast_kobrik_glaz", 70, 24, 1,
      [](cairo_t* cr, int, int, double, double) {
        // Covers x from 52 to 122 and y from 108 to 132 of the portrait, which leaves a small
        // margin round both eye openings and their lids.
        cairo_translate(cr, -52, -108);
        HeroEyeOverlay(cr);
      },
      g);
  r.Add(
      "gszast_kobrik_rot", 44, 26, 3,
      [](cairo_t* cr, int f, int, double, double) {
        // Covers x from 66 to 110 and y from 182 to 208 of the portrait. The offset has to match
        // the place where the overlay is put on it, or the mouth will jump against the face.
        cairo_translate(cr, -66, -182);
        HeroMouth(cr, f);
      },
      g);
  // The hero's balloon hangs top left and points down right at him; the
  // general's hangs top right and points down left.
  r.Add(
      "gszast_oblaco", 500, 260, 1,
      [](cairo_t* cr, int, int, double w, double) { Balloon(cr, w, 464, 248, 380); }, g);
  // Same balloon with the tip at the lower left. The root at 130 spans 90 to 170, within the body,
  // and the tip at y = 254 stays inside the height of 260.
  r.Add(
      "gszast_oblaco_2", 500, 260, 1,
      [](cairo_t* cr, int, int, double w, double) { Balloon(cr, w, 24, 254, 130); }, g);
  r.Add(
      "scr_scene_game_over", 800, 600, 1,
      [](cairo_t* cr, int, int, double w, double h) { DrawGameOver(cr, w, h); }, g);
  r.Add(
      "scr_scene_victory", 800, 600, 1,
      [](cairo_t* cr, int, int, double w, double h) { DrawVictory(cr, w, h); }, g);
  // DrawStar already has the expected signature and is passed as it is. Eight frames make a turn
  // of 45 degrees each.
  r.Add("zvezda", 96, 96, 8, DrawStar, g);
}

}  // namespace ag
