// Aircraft, the bombs, the enemy rocket, the grenade and the dust and blast
// puffs. Planes face left (the game mirrors them for eastbound flights) and
// are seen from above; only their propellers animate.
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

namespace {

using PathFn = std::function<void(cairo_t*)>;
using Points = std::vector<std::pair<double, double>>;

constexpr double kPi = M_PI;

const Rgb kGlass = Hex(0x33464F), kGlassHi = Hex(0xB5CDD4), kMetal = Hex(0x8E918A), kBlade = Hex(0x2E3029),
          kBladeTip = Hex(0xD9B23A), kStarRed = Hex(0xC42F27), kBrass = Hex(0xB68B3E), kWood = Hex(0xA67E4B),
          kEmblem = Hex(0xDCDDD2), kEmblemCore = Hex(0x7E8478), kCream = Hex(0xEDE3C4);

// ---------------------------------------------------------------- basics

void Poly(cairo_t* cr, const Points& pts) {
  // Adds one closed subpath to the current path and leaves the filling, clipping or stroking to
  // the caller. The first point is read unconditionally, so the list must hold at least one.
  cairo_move_to(cr, pts[0].first, pts[0].second);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
  cairo_close_path(cr);
}

// A soft light-to-shade wash over whatever is inside the clip, so camouflage
// patches keep the top-left lighting.
void Sheen(cairo_t* cr, double x0, double y0, double x1, double y1) {
  // The wash covers the whole clip, so it has to run while the shape's clip is still set. White
  // fades to nothing at 45% of the way from (x0, y0) to (x1, y1), then black builds up to 22% at
  // the far end.
  cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.16);
  cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 1.0, 0, 0, 0, 0.22);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// Fills a shape lit from the top left, lets `detail` paint inside it
// (camouflage, panel lines), then strokes the outline over everything.
// `fill` paints the clipped shape's base tones.
void Panel(cairo_t* cr, const PathFn& path, Rgb base, const PathFn& fill, const PathFn& detail,
           double outline) {
  // The path function runs twice, because clipping consumes the path and the outline needs it
  // again. It must therefore add the same shape on both calls, with no random draws or changing
  // state inside it.
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  // The extents have to be taken before the clip, which empties the path.
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_clip(cr);
  fill(cr);
  // Detail is painted in flat colours that hide the shading below, so the sheen puts the light
  // back on top. Without detail the shading from the fill is enough and the sheen is skipped.
  if (detail) {
    detail(cr);
    Sheen(cr, x0, y0, x1, y1);
  }
  // The clip is dropped before outlining. With it still in place, the outer half of the stroke
  // would be cut off.
  cairo_restore(cr);
  cairo_new_path(cr);
  path(cr);
  if (outline > 0) {
    Outline(cr, base, outline);
  } else {
    // Without an outline the rebuilt path would stay pending and be drawn along with the next
    // shape, so it is cleared here.
    cairo_new_path(cr);
  }
}

// Runs the path once just to measure it, then hands Panel a fill shaded across that bounding box.
// The light therefore scales with the part, whatever its size. Together with Panel's two runs, the
// path function is called three times.
void LitPanel(cairo_t* cr, const PathFn& path, Rgb base, const PathFn& detail = nullptr,
              double outline = 1.8) {
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  cairo_new_path(cr);
  Panel(
      cr, path, base,
      [=](cairo_t* c) {
        // The rectangle is one unit larger than the shape on every side, so the fill reaches right
        // up to the clip edge; the clip trims the surplus.
        cairo_rectangle(c, x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
        ShadeFillBox(c, base, x0, y0, x1, y1, 0);
      },
      detail, outline);
}

// A round part (fuselage, shell, handle): shaded across its width from the
// lit edge (x0, y0) to the shaded edge (x1, y1), with a highlight band.
void Cylinder(cairo_t* cr, const PathFn& path, Rgb base, double x0, double y0, double x1, double y1,
              const PathFn& detail = nullptr, double outline = 1.8) {
  // The gradient runs along the line between the two given points, so that line should cross the
  // part's width and not follow its length. A fuselage passes (0, 38) to (0, 58) and gets its
  // highlight a quarter of the way across, at y = 43. The upright bomb passes (7, 0) to (25, 0)
  // and gets it at x = 11.5.
  Panel(
      cr, path, base,
      [=](cairo_t* c) {
        cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x1, y1);
        Rgb a = Lighter(base, 0.12), hi = Lighter(base, 0.38), lo = Darker(base, 0.38);
        cairo_pattern_add_color_stop_rgb(g, 0.0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 0.25, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(g, 0.55, base.r, base.g, base.b);
        cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
        cairo_set_source(c, g);
        cairo_paint(c);
        cairo_pattern_destroy(g);
      },
      detail, outline);
}

// Uses up the current path, so a shape that needs two strokes must be built twice. Width, cap and
// join stay set on the context afterwards.
void Stroke(cairo_t* cr, Rgb c, double alpha, double width) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Adds to the current path without clearing it first, so anything still pending would be stroked
// in the same colour. Call it with an empty path.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double alpha, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Stroke(cr, c, alpha, width);
}

// A round body lit from the top left with a bright spot; no outline when `outline` is 0.
void Ball(cairo_t* cr, double cx, double cy, double r, Rgb base, double outline = 1.8) {
  // The inner circle sits up and to the left of the centre, which puts the bright spot there. The
  // outer circle is 5% larger than the ball, so the rim stops just short of the darkest tone.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 0.4 * r, cy - 0.45 * r, 0.1 * r, cx, cy, r * 1.05);
  Rgb hi = Lighter(base, 0.35), lo = Darker(base, 0.4);
  cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_source(cr, g);
  // The path is kept after the fill so that the outline can use it. When there is no outline it is
  // cleared below instead.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (outline > 0) {
    Outline(cr, base, outline);
  } else {
    cairo_new_path(cr);
  }
}

void Glass(cairo_t* cr, const PathFn& path) {
  LitPanel(
      cr, path, kGlass,
      [](cairo_t* c) {
        // Detail runs inside the shape's clip, so the clip's bounding box gives the pane's size
        // without measuring the path again. For a box 10 wide and 20 high at the origin, the first
        // glint runs from (1.5, 11) to (5, 2).
        double x0, y0, x1, y1;
        cairo_clip_extents(c, &x0, &y0, &x1, &y1);
        // Two diagonal glints where the top-left light catches the glass.
        double w = x1 - x0, h = y1 - y0;
        Line(c, x0 + 0.15 * w, y0 + 0.55 * h, x0 + 0.5 * w, y0 + 0.1 * h, kGlassHi, 0.85, 1.6);
        Line(c, x0 + 0.45 * w, y0 + 0.6 * h, x0 + 0.65 * w, y0 + 0.3 * h, kGlassHi, 0.45, 1.0);
      },
      1.4);
}

// ---------------------------------------------------------------- planes

// Angular splinter patches, the enemy's camouflage.
void SplinterCamo(cairo_t* cr, uint32_t seed, double x0, double y0, double x1, double y1, int count, Rgb c) {
  // A fixed seed gives the same patches on every frame, so the camouflage stays still while the
  // propellers turn. Raising the count adds patches after the existing ones, but adding or
  // reordering random draws inside the loop changes the whole pattern.
  Rng rng(seed);
  SetColor(cr, c, 0.9);
  for (int i = 0; i < count; ++i) {
    // Centres stay inside the box, but a corner can reach up to 15 units beyond it. The function
    // relies on being called as a detail painter, where the clip trims the overhang.
    double cx = rng.Uniform(x0, x1), cy = rng.Uniform(y0, y1), a = rng.Uniform(0, 2 * kPi);
    double len = rng.Uniform(7, 15), wid = rng.Uniform(3, 7);
    Points p;
    // Four corners around the centre: two long ones on opposite sides, 7 to 15 units out at most,
    // and two short ones between them. The angles keep rising around the circle, so the edges
    // cannot cross. Braced lists are evaluated left to right, which fixes the order of the random
    // draws.
    const double da[4] = {0, 1.2 + rng.Uniform(0, 0.5), kPi, kPi + 1.1 + rng.Uniform(0, 0.5)};
    const double dr[4] = {len, wid, len * rng.Uniform(0.6, 1.0), wid * rng.Uniform(0.8, 1.3)};
    for (int k = 0; k < 4; ++k)
      p.push_back({cx + dr[k] * std::cos(a + da[k]), cy + dr[k] * std::sin(a + da[k])});
    Poly(cr, p);
    cairo_fill(cr);
  }
}

// Soft-edged blotches, the friendly plane's camouflage.
void BlotchCamo(cairo_t* cr, uint32_t seed, double x0, double y0, double x1, double y1, int count, Rgb c) {
  // Works like the splinter version, with the same reliance on a fixed seed and on the caller's
  // clip, but builds each patch from two overlapping ellipses.
  Rng rng(seed);
  SetColor(cr, c, 0.85);
  for (int i = 0; i < count; ++i) {
    double cx = rng.Uniform(x0, x1), cy = rng.Uniform(y0, y1);
    double rx = rng.Uniform(5, 11), ry = rng.Uniform(3, 6), a = rng.Uniform(0, kPi);
    // The rotation applies just while the path is being built. Cairo stores the points already
    // transformed, so the blotch stays turned when it is filled after the restore.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, a);
    Ellipse(cr, 0, 0, rx, ry);
    Ellipse(cr, rx * 0.6, ry * 0.5, rx * 0.55, ry * 0.8);
    cairo_restore(cr);
    // Both ellipses go into one fill, so their overlap does not become darker at 85% opacity.
    cairo_fill(cr);
  }
}

// Chordwise corrugation lines (the old transport's ribbed skin).
void Corrugation(cairo_t* cr, double x0, double x1, double y0, double y1, double step) {
  // Each rib is a dark line with a pale one 1.1 units below it, which reads as a lit ridge. The
  // step must be above zero or the loop would not end. The transport's wing runs from 4 to 92 in
  // steps of 3.2, giving 28 ribs, and the clip cuts them to the wing's outline.
  for (double y = y0; y <= y1; y += step) {
    Line(cr, x0, y, x1, y, pal::kOutline, 0.22, 0.8);
    Line(cr, x0, y + 1.1, x1, y + 1.1, Rgb{1, 1, 1}, 0.10, 0.7);
  }
}

// A spinning propeller seen from above and a little in front: a pale blur
// disc, the blades at this frame's angle with a short motion smear, the spinner.
void Propeller(cairo_t* cr, double hx, double hy, double radius, int blades, double angle, Rgb spinner) {
  // The disc is squashed to 40% of its height because it is seen almost edge-on. The blade tips
  // below use the same two radii, so they stay on the rim of the blur.
  const double rx = radius * 0.4;
  cairo_save(cr);
  Ellipse(cr, hx, hy, rx, radius);
  SetColor(cr, Hex(0xC9CCC2), 0.34);
  cairo_fill_preserve(cr);
  Stroke(cr, Hex(0xE6E8DF), 0.45, 1.0);
  const double smear[3] = {0.0, 0.28, 0.56}, alpha[3] = {0.95, 0.4, 0.18};
  // The faintest and most delayed copy is drawn first and the sharp blade last, so the smear
  // trails behind and never covers the blade.
  for (int k = 2; k >= 0; --k) {
    for (int b = 0; b < blades; ++b) {
      double a = angle + b * 2 * kPi / blades - smear[k];
      // Angle zero points straight down the picture. With radius 14, that puts the tip 14 units
      // below the hub, while a quarter turn puts it just 5.6 units to the right.
      double tx = hx + rx * std::sin(a), ty = hy + radius * std::cos(a);
      double dx = tx - hx, dy = ty - hy, len = std::hypot(dx, dy);
      // A blade this short has no usable direction, and dividing by its length below would blow up
      // as it nears zero.
      if (len < 0.5) continue;
      // A unit vector across the blade. Stepping 2.4 to each side at the hub and 1.5 at the tip
      // gives a blade that tapers from 4.8 to 3 units wide.
      double nx = -dy / len, ny = dx / len;
      double root = 2.4, tip = 1.5;
      Poly(cr, {{hx + nx * root, hy + ny * root},
                {tx + nx * tip, ty + ny * tip},
                {tx - nx * tip, ty - ny * tip},
                {hx - nx * root, hy - ny * root}});
      SetColor(cr, kBlade, alpha[k]);
      cairo_fill(cr);
      // The paint covers the outer fifth of the sharp blade and not its smeared copies. The
      // planes' smallest propeller has radius 11, so its blades never project shorter than 4.4 and
      // keep their tips at every angle.
      if (k == 0 && len > 4) {  // painted tips show which way it turns
        Line(cr, hx + dx * 0.8, hy + dy * 0.8, tx, ty, kBladeTip, 0.95, 2.2);
      }
    }
  }
  cairo_restore(cr);
  // The spinner goes on last to hide where the blade roots meet. It points left, from 3.5 units
  // behind the hub to 4.5 in front of it.
  auto cone = [&](cairo_t* c) {
    cairo_move_to(c, hx + 3.5, hy - 4);
    cairo_curve_to(c, hx - 1.0, hy - 4, hx - 4.5, hy - 1.5, hx - 4.5, hy);
    cairo_curve_to(c, hx - 4.5, hy + 1.5, hx - 1.0, hy + 4, hx + 3.5, hy + 4);
    cairo_close_path(c);
  };
  LitPanel(cr, cone, spinner, nullptr, 1.4);
}

// A full cycle turns the propeller by exactly one blade spacing, so the frame after the last would
// look like the first and the loop has no jump. With 3 blades and 4 frames the spacing is 120
// degrees and each step 30. The quarter step thus depends on the frame count. A count of zero is
// treated as one to avoid dividing by it.
double PropAngle(int frame, int frames, int blades) {
  // One symmetric step per cycle: blades move forward a quarter of their spacing each frame.
  return 0.4 + frame * (2 * kPi / blades) / std::max(1, frames);
}

// A neutral diamond emblem with a darker core.
void Emblem(cairo_t* cr, double cx, double cy, double s) {
  // The diamond is 15% wider than it is tall, and the core repeats it at 45% of the size. For s =
  // 5.4 the half width is about 6.2.
  auto outer = [=](cairo_t* c) {
    Poly(c, {{cx - s * 1.15, cy}, {cx, cy - s}, {cx + s * 1.15, cy}, {cx, cy + s}});
  };
  LitPanel(cr, outer, kEmblem, nullptr, 1.6);
  auto inner = [=](cairo_t* c) {
    double k = 0.45 * s;
    Poly(c, {{cx - k * 1.15, cy}, {cx, cy - k}, {cx + k * 1.15, cy}, {cx, cy + k}});
  };
  LitPanel(cr, inner, kEmblemCore, nullptr, 1.0);
}

// Ten points, 36 degrees apart, alternate between the full radius and 42% of it. Even ones are the
// star's tips and odd ones the notches, so r = 7.2 puts the notches about 3 units from the centre.
void StarPath(cairo_t* cr, double cx, double cy, double r) {
  Points p;
  for (int i = 0; i < 10; ++i) {
    double a = kPi + i * kPi / 5;  // a point forward, towards the nose
    double rr = i % 2 ? r * 0.42 : r;
    p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  Poly(cr, p);
}

// The friendly side's red star with a thin cream border.
void RedStar(cairo_t* cr, double cx, double cy, double r) {
  // Built from the outside in. The 4.0 stroke reaches 2 units past the star's edge, the 2.2 cream
  // stroke covers 1.1 of that, and the red star hides the inner halves of both. About 0.9 of dark
  // rim is left around 1.1 of cream. The star path is rebuilt each time because a stroke consumes
  // it.
  StarPath(cr, cx, cy, r);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Stroke(cr, pal::kOutline, 0.9, 4.0);
  StarPath(cr, cx, cy, r);
  Stroke(cr, kCream, 1.0, 2.2);
  LitPanel(
      cr, [=](cairo_t* c) { StarPath(c, cx, cy, r); }, kStarRed, nullptr, 0.0);
}

// Rounded-tip straight wing spanning the frame, leading edge towards the nose.
PathFn WingPath(double rootLead, double rootTrail, double tipLead, double tipTrail, double root0,
                double root1, double tipY0, double tipY1) {
  // Draws both wings as one shape, running from the upper tip at tipY0 to the lower tip at tipY1.
  // Between root0 and root1 the edges run straight, and the fuselage painted later covers that
  // part. Lead values are smaller than trail values because the nose points left. The planes pass
  // pairs that mirror around y = 48, such as 39 and 57.
  return [=](cairo_t* c) {
    cairo_move_to(c, rootLead, root0);
    cairo_line_to(c, tipLead, tipY0 + 4);
    cairo_curve_to(c, tipLead + 1, tipY0 - 0.5, tipTrail - 1, tipY0 - 0.5, tipTrail, tipY0 + 3);
    cairo_line_to(c, rootTrail, root0);
    cairo_line_to(c, rootTrail, root1);
    cairo_line_to(c, tipTrail, tipY1 - 3);
    cairo_curve_to(c, tipTrail - 1, tipY1 + 0.5, tipLead + 1, tipY1 + 0.5, tipLead, tipY1 - 4);
    cairo_line_to(c, rootLead, root1);
    cairo_close_path(c);
  };
}

// An engine nacelle lying along the flight line, its cowling at `front`.
PathFn NacellePath(double front, double back, double cy, double half) {
  // A teardrop around the axis cy: full width as far as front + 7, then narrowing to a point at
  // back. The rounded nose reaches one unit ahead of front, which matters when placing a propeller
  // against it.
  return [=](cairo_t* c) {
    cairo_move_to(c, front + 3, cy - half);
    cairo_line_to(c, front + 7, cy - half);
    cairo_curve_to(c, front + 20, cy - half, back - 10, cy - half * 0.5, back, cy);
    cairo_curve_to(c, back - 10, cy + half * 0.5, front + 20, cy + half, front + 7, cy + half);
    cairo_line_to(c, front + 3, cy + half);
    cairo_curve_to(c, front - 0.5, cy + half, front - 1, cy + half * 0.5, front - 1, cy);
    cairo_curve_to(c, front - 1, cy - half * 0.5, front - 0.5, cy - half, front + 3, cy - half);
    cairo_close_path(c);
  };
}

void Nacelle(cairo_t* cr, double front, double back, double cy, double half, Rgb base, Rgb ring) {
  Cylinder(cr, NacellePath(front, back, cy, half), base, 0, cy - half, 0, cy + half, [=](cairo_t* c) {
    // The ring's rectangle is taller than the nacelle and starts ahead of it, so the clip shapes
    // its edges. It ends at front + 5, where the dark seam is drawn.
    cairo_rectangle(c, front - 2, cy - half - 1, 7, 2 * half + 2);  // the cowling ring
    SetColor(c, ring, 1.0);
    cairo_fill(c);
    Line(c, front + 5, cy - half, front + 5, cy + half, pal::kOutline, 0.5, 0.9);
    Line(c, front + 9, cy - half * 0.55, back - 6, cy - half * 0.25, Rgb{1, 1, 1}, 0.25, 1.2);
  });
}

// Enemy transport: three engines, ribbed skin, splinter camouflage.
void DrawPlaneNem(cairo_t* cr, int frame, int frames) {
  // Parts are painted from the bottom up: wing, tail, fuselage, fin, nose and engines, with the
  // propellers last. Each part hides the joints of those before it, so the order matters. The
  // frame number affects nothing but the propeller angle. The plane is symmetrical around y = 48,
  // the middle of its 96-high picture.
  const Rgb base = pal::kFieldGrey, camo = pal::kDarkGrey;
  PathFn wing = WingPath(45, 92, 54, 83, 39, 57, 2.5, 93.5);
  LitPanel(cr, wing, base, [&](cairo_t* c) {
    // Camouflage goes under the ribs and panel lines, because the patches are nearly opaque and
    // would hide them.
    SplinterCamo(c, 71, 44, 2, 94, 94, 18, camo);
    Corrugation(c, 44, 94, 4, 92, 3.2);
    Line(c, 78.5, 7, 87, 38, pal::kOutline, 0.55, 0.9);  // ailerons and flaps
    Line(c, 87, 58, 78.5, 89, pal::kOutline, 0.55, 0.9);
    Line(c, 54, 6, 46, 38, Rgb{1, 1, 1}, 0.35, 1.4);  // leading-edge glint
  });
  // Emblems are painted once the wing is finished, so neither the camouflage nor the wing's sheen
  // touches them. Their centres lie 36.5 units either side of the flight line.
  Emblem(cr, 71.5, 11.5, 5.4);
  Emblem(cr, 71.5, 84.5, 5.4);
  PathFn tail = [](cairo_t* c) {
    Poly(c, {{129, 45},
             {134, 25},
             {138, 22.5},
             {147, 22.5},
             {150, 25},
             {153, 45},
             {153, 51},
             {150, 71},
             {147, 73.5},
             {138, 73.5},
             {134, 71},
             {129, 51}});
  };
  LitPanel(cr, tail, base, [&](cairo_t* c) {
    SplinterCamo(c, 19, 128, 22, 154, 74, 5, camo);
    Line(c, 147, 25, 149, 44, pal::kOutline, 0.55, 0.9);
    Line(c, 149, 52, 147, 71, pal::kOutline, 0.55, 0.9);
  });
  PathFn body = [](cairo_t* c) {
    cairo_move_to(c, 16, 48);
    cairo_curve_to(c, 16, 41, 21, 38, 31, 38);
    cairo_line_to(c, 78, 38.5);
    cairo_curve_to(c, 110, 40, 140, 44, 151, 46);
    cairo_curve_to(c, 155, 46.5, 155, 49.5, 151, 50);
    cairo_curve_to(c, 140, 52, 110, 56, 78, 57.5);
    cairo_line_to(c, 31, 58);
    cairo_curve_to(c, 21, 58, 16, 55, 16, 48);
    cairo_close_path(c);
  };
  Cylinder(cr, body, base, 0, 38, 0, 58, [&](cairo_t* c) {
    SplinterCamo(c, 5, 18, 36, 150, 60, 9, camo);
    // The band is much taller than the fuselage and is cut to its tapering outline by the clip. It
    // comes after the camouflage so that no patch breaks it up.
    cairo_rectangle(c, 112, 30, 5, 40);  // the enemy's red band
    SetColor(c, pal::kArmband, 0.85);
    cairo_fill(c);
    Line(c, 32, 40.5, 130, 45.3, Rgb{1, 1, 1}, 0.3, 1.5);
  });
  // Fin seen from above: a thin ridge on the tail.
  LitPanel(
      cr,
      [](cairo_t* c) {
        Poly(c, {{126, 48}, {131, 46.4}, {156, 47.3}, {157, 48}, {156, 48.7}, {131, 49.6}});
      },
      Darker(base, 0.1), nullptr, 1.3);
  LitPanel(
      cr, [](cairo_t* c) { RoundRect(c, 12, 39, 10, 18, 4); }, kMetal,
      [](cairo_t* c) {
        for (double x : {15.0, 18.5}) Line(c, x, 40, x, 56, pal::kOutline, 0.45, 0.9);  // radial cowling
      },
      1.6);
  Glass(cr, [](cairo_t* c) { RoundRect(c, 26, 40.5, 11, 15, 3.5); });
  Ball(cr, 97, 48, 3.6, pal::kDarkGrey, 1.4);  // dorsal gunner's ring
  Nacelle(cr, 38, 80, 25, 6.0, base, kMetal);
  Nacelle(cr, 38, 80, 71, 6.0, base, kMetal);
  const int blades = 3;
  // The three propellers share one base angle, and the fixed offsets keep them from turning in
  // step. Constant offsets do not disturb the loop, since each propeller still moves by one blade
  // spacing per cycle.
  double a = PropAngle(frame, frames, blades);
  Propeller(cr, 10, 48, 14, blades, a, kMetal);
  // The wing hubs sit at x = 34, so the back of each spinner at 37.5 slightly overlaps the
  // nacelle's nose at 37 and leaves no gap. Moving the nacelles means moving these hubs too.
  Propeller(cr, 34, 25, 11, blades, a + 0.7, kMetal);
  Propeller(cr, 34, 71, 11, blades, a + 1.5, kMetal);
}

// Friendly bomber: two engines, glazed nose, twin fins, red stars.
void DrawPlaneRus(cairo_t* cr, int frame, int frames) {
  // Uses the same bottom-up order and the same flight line at y = 48 as the enemy transport.
  // Camouflage seeds are fixed here too, so the frames differ in nothing but the propellers.
  const Rgb base = Mix(pal::kOlive, pal::kKhaki, 0.2), camo = Darker(pal::kHeroHelmet, 0.3);
  PathFn wing = WingPath(47, 89, 57, 80, 41, 55, 2.5, 93.5);
  LitPanel(cr, wing, base, [&](cairo_t* c) {
    BlotchCamo(c, 33, 46, 2, 90, 94, 13, camo);
    Line(c, 76, 7, 84, 39, pal::kOutline, 0.5, 0.9);
    Line(c, 84, 57, 76, 89, pal::kOutline, 0.5, 0.9);
    Line(c, 57, 6.5, 48, 39, Rgb{1, 1, 1}, 0.35, 1.4);
  });
  // Stars are added after the wing panel is complete, so their borders are not clipped or shaded
  // by it. They lie 35 units either side of the flight line.
  RedStar(cr, 68.5, 13, 7.2);
  RedStar(cr, 68.5, 83, 7.2);
  PathFn tail = [](cairo_t* c) {
    Poly(c, {{131, 45}, {134, 31}, {147, 30}, {151, 45}, {151, 51}, {147, 66}, {134, 65}, {131, 51}});
  };
  LitPanel(cr, tail, base, [&](cairo_t* c) {
    BlotchCamo(c, 8, 130, 30, 152, 66, 3, camo);
    Line(c, 146, 33, 148, 45, pal::kOutline, 0.5, 0.9);
    Line(c, 148, 51, 146, 63, pal::kOutline, 0.5, 0.9);
  });
  // Drawn after the tailplane so that the fins cover its two ends. They sit 17.5 units either side
  // of the flight line.
  for (double fy : {30.5, 65.5}) {  // end-plate fins
    LitPanel(
        cr, [=](cairo_t* c) { RoundRect(c, 128, fy - 2.4, 27, 4.8, 2.4); }, Darker(base, 0.12), nullptr, 1.4);
  }
  PathFn body = [](cairo_t* c) {
    cairo_move_to(c, 7, 48);
    cairo_curve_to(c, 7, 43, 12, 40.5, 22, 40);
    cairo_line_to(c, 70, 40);
    cairo_curve_to(c, 105, 41, 135, 45, 150, 46.5);
    cairo_curve_to(c, 154, 47, 154, 49, 150, 49.5);
    cairo_curve_to(c, 135, 51, 105, 55, 70, 56);
    cairo_line_to(c, 22, 56);
    cairo_curve_to(c, 12, 55.5, 7, 53, 7, 48);
    cairo_close_path(c);
  };
  Cylinder(cr, body, base, 0, 40, 0, 56, [&](cairo_t* c) {
    BlotchCamo(c, 4, 30, 38, 150, 58, 6, camo);
    Line(c, 30, 42, 128, 45.6, Rgb{1, 1, 1}, 0.3, 1.5);
  });
  Glass(cr, [](cairo_t* c) {  // navigator's glazed nose
    cairo_move_to(c, 8.5, 48);
    cairo_curve_to(c, 8.5, 44, 12, 42, 19, 41.6);
    cairo_line_to(c, 21, 41.6);
    cairo_line_to(c, 21, 54.4);
    cairo_line_to(c, 19, 54.4);
    cairo_curve_to(c, 12, 54, 8.5, 52, 8.5, 48);
    cairo_close_path(c);
  });
  // Frame bars are drawn after the glass because its glints and outline would otherwise run over
  // them.
  Line(cr, 14, 43, 14, 53, pal::kOutline, 0.6, 0.9);
  Glass(cr, [](cairo_t* c) { RoundRect(c, 33, 42, 16, 12, 5); });
  Line(cr, 41, 42.5, 41, 53.5, pal::kOutline, 0.6, 0.9);
  Glass(cr, [](cairo_t* c) { Ellipse(c, 93, 48, 5, 4); });  // gunner's turret
  Line(cr, 93, 48, 104, 48, pal::kDarkGrey, 1.0, 1.6);
  Nacelle(cr, 36, 94, 27, 5.3, base, Darker(base, 0.25));
  Nacelle(cr, 36, 94, 69, 5.3, base, Darker(base, 0.25));
  const int blades = 3;
  double a = PropAngle(frame, frames, blades);
  // With three blades the spacing is about 2.09 radians, so an offset of 1.1 puts the second
  // propeller roughly half a spacing out of step with the first.
  Propeller(cr, 32, 27, 12, blades, a, kStarRed);
  Propeller(cr, 32, 69, 12, blades, a + 1.1, kStarRed);
}

// ---------------------------------------------------------------- ordnance

// Aerial bomb, nose down, tail fins and box ring at the top.
void DrawAviaBomb(cairo_t* cr) {
  const Rgb body = Hex(0x4F5A33), fin = Hex(0x434C2B);
  // The side factor mirrors each fin around the centre line x = 16: the inner edge falls at 13.5
  // or 18.5 and the outer edge at 6.5 or 25.5. The fins come before the shell so that it covers
  // their roots.
  for (int side : {-1, 1}) {
    LitPanel(
        cr,
        [=](cairo_t* c) {
          Poly(c, {{16 + side * 2.5, 15}, {16 + side * 9.5, 6}, {16 + side * 9.5, 2}, {16 + side * 2.5, 7}});
        },
        fin, nullptr, 1.6);
  }
  LitPanel(
      cr, [](cairo_t* c) { RoundRect(c, 5.5, 1.5, 21, 4.5, 1.5); }, fin, nullptr, 1.6);
  LitPanel(
      cr, [](cairo_t* c) { cairo_rectangle(c, 14.8, 1.5, 2.4, 13); }, fin, nullptr, 1.2);
  // Closed and symmetrical around x = 16, with its widest points at x = 7 and 25. Those two values
  // are also the ends of the shading line below, so they have to change together.
  PathFn shell = [](cairo_t* c) {
    cairo_move_to(c, 16, 46.5);
    cairo_curve_to(c, 22.5, 46.5, 25, 38, 25, 31);
    cairo_curve_to(c, 25, 22, 20.5, 15, 18.5, 11);
    cairo_line_to(c, 13.5, 11);
    cairo_curve_to(c, 11.5, 15, 7, 22, 7, 31);
    cairo_curve_to(c, 7, 38, 9.5, 46.5, 16, 46.5);
    cairo_close_path(c);
  };
  Cylinder(cr, shell, body, 7, 0, 25, 0, [](cairo_t* c) {
    // The band spans the full picture width and the clip bends its ends to the shell's curve.
    cairo_rectangle(c, 0, 35, 32, 3);  // yellow nose band
    SetColor(c, pal::kGold, 0.85);
    cairo_fill(c);
    Line(c, 7, 22.5, 25, 22.5, pal::kOutline, 0.45, 0.9);
    cairo_move_to(c, 11.5, 40);
    cairo_curve_to(c, 9.5, 34, 10, 25, 13.5, 17);
    Stroke(c, Rgb{1, 1, 1}, 0.45, 1.8);
  });
  Ball(cr, 16, 45.6, 2.2, kBrass, 1.2);  // nose fuse
}

// Time bomb lying on the ground: riveted iron shell, brass fuse cap, burning cord.
void DrawBomba(cairo_t* cr) {
  // The shell sits low and to the left to leave room for the cord and spark. The spark's centre
  // comes out at (33, 6.5) and its longest ray is 5.6, so it stays inside the 40 by 40 picture.
  const double cx = 18.5, cy = 22;
  Ball(cr, cx, cy, 14.5, pal::kEnemyHelmet, 2.0);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 10.5, 0, 2 * kPi);
  Stroke(cr, pal::kOutline, 0.45, 1.0);
  // Ten rivets on a circle of radius 12.4, between the inner seam at 10.5 and the rim at 14.5.
  for (int i = 0; i < 10; ++i) {
    double a = i * kPi / 5 + 0.2;
    double rx = cx + 12.4 * std::cos(a), ry = cy + 12.4 * std::sin(a);
    cairo_new_path(cr);
    cairo_arc(cr, rx, ry, 1.0, 0, 2 * kPi);
    // A negative sum means the rivet lies on the upper left, facing the light. The first one, at
    // 0.2 radians, gives about 1.18 and is darkened, while the one opposite gives -1.18 and is
    // lightened.
    SetColor(cr, std::sin(a) + std::cos(a) < 0 ? Lighter(pal::kEnemyHelmet, 0.45)
                                               : Darker(pal::kEnemyHelmet, 0.45));
    cairo_fill(cr);
  }
  Ball(cr, cx + 2, cy - 3, 4.6, kBrass, 1.5);
  // The cord is stroked twice along the same curve: 3.2 wide in the outline colour, then 1.6 wide
  // in a pale one, leaving a dark edge of 0.8 on each side. The curve has to be repeated because
  // the first stroke uses it up.
  cairo_move_to(cr, cx + 4.5, cy - 5.5);
  cairo_curve_to(cr, cx + 10, cy - 9, cx + 8, cy - 15, cx + 14, cy - 15.5);
  Stroke(cr, pal::kOutline, 0.9, 3.2);
  cairo_move_to(cr, cx + 4.5, cy - 5.5);
  cairo_curve_to(cr, cx + 10, cy - 9, cx + 8, cy - 15, cx + 14, cy - 15.5);
  Stroke(cr, Hex(0xCDBB8C), 1.0, 1.6);
  // The spark at the cord's end.
  const double sx = cx + 14.5, sy = cy - 15.5;
  Points spark;
  for (int i = 0; i < 16; ++i) {
    // Odd points are notches at 1.8. Among the even ones, multiples of four reach 5.6 and the rest
    // 4.0, so the spark has four long rays and four shorter ones between them.
    double a = i * kPi / 8 + 0.3, rr = i % 2 ? 1.8 : (i % 4 ? 4.0 : 5.6);
    spark.push_back({sx + rr * std::cos(a), sy + rr * std::sin(a)});
  }
  Poly(cr, spark);
  SetColor(cr, pal::kFire2, 1.0);
  cairo_fill_preserve(cr);
  Stroke(cr, pal::kFire3, 0.9, 0.9);
  Ball(cr, sx, sy, 1.9, pal::kFire1, 0);
}

// The enemy's rocket, pointing up, exhaust flame below.
void DrawRaketa(cairo_t* cr) {
  const double cx = 10;
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, 41, 0, cx, 41, 9);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.85, 0.45, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.6, 0.2, 0.0);
  cairo_set_source(cr, glow);
  // Nothing clips this paint, so it covers the whole picture. The glow fades to fully transparent
  // 9 units from its centre, which leaves the rest untouched.
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // Builds one flame tongue hanging from top down to tip, with w as half its width at the top.
  auto flame = [&](double w, double top, double tip, Rgb c, double outline) {
    cairo_move_to(cr, cx - w, top);
    cairo_curve_to(cr, cx - w, top + 5, cx - w * 0.3, tip - 3, cx, tip);
    cairo_curve_to(cr, cx + w * 0.3, tip - 3, cx + w, top + 5, cx + w, top);
    cairo_close_path(cr);
    SetColor(cr, c, 1.0);
    if (outline > 0) {
      cairo_fill_preserve(cr);
      Stroke(cr, Darker(pal::kFire3, 0.2), 0.9, outline);
    } else {
      cairo_fill(cr);
    }
  };
  // The tongues go from large to small so that each hotter one lies inside the last. They start at
  // y = 33, where the nozzle and then the body are painted over their flat tops.
  flame(5.2, 33, 47.5, pal::kFire2, 1.2);
  flame(3.4, 33, 43, Mix(pal::kFire1, pal::kFire2, 0.35), 0);
  flame(1.8, 33, 38.5, Rgb{1, 1, 0.92}, 0);
  LitPanel(
      cr, [](cairo_t* c) { cairo_rectangle(c, 7, 31, 6, 3.5); }, pal::kDarkGrey, nullptr, 1.4);
  for (int side : {-1, 1}) {
    LitPanel(
        cr,
        [=](cairo_t* c) {
          Poly(c,
               {{cx + side * 3.5, 23}, {cx + side * 8.5, 30}, {cx + side * 8.5, 34}, {cx + side * 3.5, 31}});
        },
        Darker(pal::kFieldGrey, 0.12),
        [=](cairo_t* c) {
          // The left fin faces the light and gets a stronger glint than the right one.
          Line(c, cx + side * 4, 25, cx + side * 8, 31, Rgb{1, 1, 1}, side < 0 ? 0.35 : 0.15, 1.0);
        },
        1.5);
  }
  PathFn body = [=](cairo_t* c) {
    cairo_move_to(c, cx, 1.5);
    cairo_curve_to(c, cx + 3, 3.5, cx + 4.2, 8, cx + 4.2, 12);
    cairo_line_to(c, cx + 4.2, 32);
    cairo_line_to(c, cx - 4.2, 32);
    cairo_line_to(c, cx - 4.2, 12);
    cairo_curve_to(c, cx - 4.2, 8, cx - 3, 3.5, cx, 1.5);
    cairo_close_path(c);
  };
  Cylinder(
      cr, body, pal::kFieldGrey, cx - 4.2, 0, cx + 4.2, 0,
      [=](cairo_t* c) {
        // The rectangle starts above the nose and ends at y = 11; the clip turns it into the
        // pointed warhead.
        cairo_rectangle(c, 0, 0, 20, 11);  // red warhead
        SetColor(c, pal::kArmband, 0.8);
        cairo_fill(c);
        Line(c, cx - 5, 11, cx + 5, 11, pal::kOutline, 0.6, 1.0);
        Line(c, cx - 5, 21, cx + 5, 21, pal::kOutline, 0.4, 0.8);
        Line(c, cx - 2, 5, cx - 2.2, 29, Rgb{1, 1, 1}, 0.4, 1.3);
      },
      1.5);
}

// Stick grenade lying diagonally: head top left, wooden handle bottom right.
void DrawGranata(cairo_t* cr) {
  // From here the origin is the picture's centre and positive x points to the bottom right. A
  // local point (10, 0) lands at about (23, 23), so the head uses negative x and the handle mostly
  // positive.
  cairo_translate(cr, 16, 16);
  cairo_rotate(cr, kPi / 4);
  Cylinder(
      cr, [](cairo_t* c) { cairo_rectangle(c, -3.5, -2.4, 18.5, 4.8); }, kWood, 0, -2.4, 0, 2.4,
      [](cairo_t* c) {
        Line(c, -2, -0.6, 13, -0.9, Darker(kWood, 0.3), 0.55, 0.7);
        Line(c, 0, -1.4, 14, -1.5, Lighter(kWood, 0.4), 0.6, 0.8);
      },
      1.5);
  LitPanel(
      cr, [](cairo_t* c) { RoundRect(c, 13.2, -3.2, 3.6, 6.4, 1.0); }, kMetal, nullptr, 1.4);
  // Painted after the handle to cover the end that runs into it. The metal collar comes last and
  // hides the joint between the two.
  Cylinder(
      cr, [](cairo_t* c) { RoundRect(c, -16, -5.6, 13.5, 11.2, 2.2); }, pal::kFieldGrey, 0, -5.6, 0, 5.6,
      [](cairo_t* c) {
        cairo_rectangle(c, -11.5, -7, 2.2, 14);
        SetColor(c, pal::kDarkGrey, 0.7);
        cairo_fill(c);
        Line(c, -14.6, -5, -14.6, 5, pal::kOutline, 0.4, 1.0);  // the screw-on cap's seam
      },
      1.7);
  LitPanel(
      cr, [](cairo_t* c) { cairo_rectangle(c, -3.2, -3.4, 1.8, 6.8); }, kMetal, nullptr, 1.1);
}

// ---------------------------------------------------------------- dust and blasts

struct Blob {
  // Centre and radius of one ball in picture units, after scaling and lifting, ready to be
  // painted.
  double x, y, r;
};

// A billowing cloud of lit balls with one dark rim around the whole cluster,
// painted as a single layer so overlaps do not darken when it fades.
void Cloud(cairo_t* cr, std::vector<Blob> blobs, Rgb light, Rgb mid, Rgb dark, double alpha) {
  // An almost invisible or empty cloud is skipped before the group is opened, so each push below
  // still has its matching pop. The list is taken by value because it is sorted here.
  if (alpha <= 0.01 || blobs.empty()) return;
  // Lower balls are painted over higher ones, so each lit top stands out against the ball behind
  // it. The stable sort keeps the given order for equal heights, so results are repeatable.
  std::stable_sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });
  cairo_push_group(cr);
  SetColor(cr, Mix(Darker(dark, 0.4), pal::kOutline, 0.35));
  // Every rim disc is painted before any ball. The balls then cover the inner parts of the rims,
  // and the dark line survives just around the outside of the cluster.
  for (auto& b : blobs) {
    cairo_new_path(cr);
    cairo_arc(cr, b.x, b.y, b.r + 1.7, 0, 2 * kPi);
    cairo_fill(cr);
  }
  for (auto& b : blobs) {
    cairo_pattern_t* g = cairo_pattern_create_radial(b.x - 0.38 * b.r, b.y - 0.42 * b.r, 0, b.x, b.y, b.r);
    cairo_pattern_add_color_stop_rgb(g, 0.0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, dark.r, dark.g, dark.b);
    cairo_new_path(cr);
    cairo_arc(cr, b.x, b.y, b.r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// A fixed random cluster shape; each frame scales and thins the same cluster
// so the puff grows coherently instead of flickering.
struct Puff {
  // Offset from the cluster's centre and radius, both before scaling, plus a rank from 0 to 1 that
  // decides how early the puff disappears as the cloud thins.
  double dx, dy, r, keep;
};
std::vector<Puff> MakePuffs(uint32_t seed, int count, double spread, double rmin, double rmax) {
  Rng rng(seed);
  std::vector<Puff> out;
  // The central puff has the largest radius and the highest rank, so it outlasts the thinning, and
  // the list is never empty even for a count of zero.
  out.push_back({0, 0, rmax, 1.0});
  for (int i = 1; i < count; ++i) {
    // The square root spreads the puffs evenly over the area instead of crowding them in the
    // middle. The lower limit of 0.15 keeps them off the central puff: with a spread of 15 they
    // land between about 5.8 and 15 units out, then are flattened by 15% vertically.
    double a = rng.Uniform(0, 2 * kPi), d = spread * std::sqrt(rng.Uniform(0.15, 1.0));
    out.push_back({d * std::cos(a), d * std::sin(a) * 0.85, rng.Uniform(rmin, rmax), rng.Uniform(0, 1)});
  }
  return out;
}

// Scale the cluster around (cx, cy); puffs whose `keep` is under `thin` are dropped.
std::vector<Blob> Place(const std::vector<Puff>& puffs, double cx, double cy, double spread, double size,
                        double thin, double rise) {
  std::vector<Blob> out;
  for (auto& p : puffs) {
    if (p.keep < thin) continue;
    // The formula reduces to rise * (1 - dy / 40), so higher puffs climb more and the cloud
    // stretches upwards. With a rise of 5, a puff at dy = -10 lifts 6.25 and one at dy = 10 lifts
    // 3.75.
    double lift = rise * (0.5 + 0.5 * (1 - p.dy / 20));
    out.push_back({cx + p.dx * spread, cy + p.dy * spread - lift, p.r * size});
  }
  return out;
}

// A fireball: the cluster's union glows from a white-hot centre out to a
// dark red rim, and each ball keeps a soft highlight so it still billows.
void FireCloud(cairo_t* cr, std::vector<Blob> blobs, double cx, double cy, double radius, Rgb core, Rgb mid,
               Rgb edge, double alpha) {
  if (alpha <= 0.01 || blobs.empty() || radius <= 0) return;
  std::stable_sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) { return a.y < b.y; });
  cairo_push_group(cr);
  SetColor(cr, Mix(Darker(edge, 0.35), pal::kOutline, 0.2));
  for (auto& b : blobs) {
    cairo_new_path(cr);
    cairo_arc(cr, b.x, b.y, b.r + 1.6, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // One gradient serves the whole cluster, so colour depends on the distance from the fireball's
  // centre and not on the individual ball. In Cloud, by contrast, each ball has its own.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - radius * 0.15, cy - radius * 0.2, 0, cx, cy, radius);
  cairo_pattern_add_color_stop_rgb(g, 0.0, core.r, core.g, core.b);
  cairo_pattern_add_color_stop_rgb(g, 0.3, core.r, core.g, core.b);
  cairo_pattern_add_color_stop_rgb(g, 0.7, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, edge.r, edge.g, edge.b);
  cairo_new_path(cr);
  for (auto& b : blobs) {
    // Starts each circle separately. Without it, cairo would join each arc to the end of the
    // previous one with a straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x, b.y, b.r, 0, 2 * kPi);
  }
  cairo_set_source(cr, g);
  // All the circles are filled as one path. They run in the same direction, so under cairo's
  // default winding rule the overlaps stay solid.
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (auto& b : blobs) {
    // A second pass gives each ball some volume: a warm highlight that is gone by 60% of the
    // radius, then a faint dark edge from 80% outwards. The clear zone between them lets the
    // shared glow show through.
    cairo_pattern_t* h = cairo_pattern_create_radial(b.x - 0.4 * b.r, b.y - 0.45 * b.r, 0, b.x, b.y, b.r);
    cairo_pattern_add_color_stop_rgba(h, 0.0, 1, 0.95, 0.6, 0.3);
    cairo_pattern_add_color_stop_rgba(h, 0.6, 1, 0.95, 0.6, 0.0);
    cairo_pattern_add_color_stop_rgba(h, 0.8, edge.r, edge.g, edge.b, 0.0);
    cairo_pattern_add_color_stop_rgba(h, 1.0, edge.r, edge.g, edge.b, 0.2);
    cairo_new_path(cr);
    cairo_arc(cr, b.x, b.y, b.r, 0, 2 * kPi);
    cairo_set_source(cr, h);
    cairo_fill(cr);
    cairo_pattern_destroy(h);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// Star-shaped flash with a radial glow.
void Flash(cairo_t* cr, uint32_t seed, double cx, double cy, double r, int spikes, double inner,
           double alpha) {
  if (alpha <= 0.01 || r <= 0) return;
  Rng rng(seed);
  // The glow's radius is capped at 30 so that it fades out within the 64 by 64 puff pictures. A
  // flash of radius 26 would otherwise glow out to 39 and be cut off at the edge.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::min(r * 1.5, 30.0));
  cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.95, 0.7, 0.6 * alpha);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.6, 0.18, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  Points p;
  for (int i = 0; i < spikes * 2; ++i) {
    // With 10 spikes the points are 0.314 radians apart, and the jitter can bring two neighbours
    // closer by 0.24 at most. They keep their order, so the outline does not fold over itself.
    // Many more spikes would need less jitter.
    double a = i * kPi / spikes + rng.Uniform(-0.12, 0.12);
    double rr = i % 2 ? r * inner * rng.Uniform(0.85, 1.15) : r * rng.Uniform(0.65, 1.0);
    p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  // Fill and stroke are grouped so that they fade as one layer. The glow above is painted outside
  // the group and so carries the alpha in its own gradient.
  cairo_push_group(cr);
  Poly(cr, p);
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgb(g, 0.35, pal::kFire1.r, pal::kFire1.g, pal::kFire1.b);
  cairo_pattern_add_color_stop_rgb(g, 1.0, pal::kFire2.r, pal::kFire2.g, pal::kFire2.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Stroke(cr, pal::kFire3, 1.0, 1.3);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// Streaks flying outwards: a glowing head with a tail fading back to the centre.
void Sparks(cairo_t* cr, uint32_t seed, int count, double cx, double cy, double dist, double len,
            double alpha, double width) {
  if (alpha <= 0.01) return;
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Each streak gets an equal slice of the circle and stays within its middle 70%, so neighbours
    // never touch. The same seed and count repeat the angles, which makes a streak appear to fly
    // straight as the distance grows from frame to frame.
    double a = (i + rng.Uniform(0.15, 0.85)) * 2 * kPi / count, k = rng.Uniform(0.7, 1.05);
    // The factor scales both distance and length. At a distance of 16 and a length of 9, a factor
    // of 1 spans 16 to 25, while 0.7 spans about 11 to 17.5.
    double d0 = dist * k, d1 = d0 + len * k;
    double c = std::cos(a), s = std::sin(a), nx = -s * width, ny = c * width;
    double hx = cx + c * d1, hy = cy + s * d1, tx = cx + c * d0, ty = cy + s * d0;
    cairo_pattern_t* g = cairo_pattern_create_linear(tx, ty, hx, hy);
    cairo_pattern_add_color_stop_rgba(g, 0.0, pal::kFire3.r, pal::kFire3.g, pal::kFire3.b, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, pal::kFire2.r, pal::kFire2.g, pal::kFire2.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1.0, pal::kFire1.r, pal::kFire1.g, pal::kFire1.b, alpha);
    cairo_new_path(cr);
    cairo_move_to(cr, tx, ty);
    cairo_line_to(cr, hx + nx, hy + ny);
    // Going in the negative direction takes the arc round the outer side of the head. It starts
    // exactly at the point just reached by the line, and closing the path returns to the pointed
    // tail.
    cairo_arc_negative(cr, hx, hy, width, a + kPi / 2, a - kPi / 2);
    cairo_close_path(cr);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

// Clods of earth thrown up and falling back under gravity.
void Clods(cairo_t* cr, uint32_t seed, int count, double cx, double cy, double t, double alpha) {
  if (alpha <= 0.01) return;
  // Every frame replays the same random draws, so each clod keeps its direction, speed, size and
  // starting turn, and just the time changes. An added draw would alter the paths of the clods
  // after it.
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    double side = i % 2 ? 1 : -1;  // alternate sides so the spray fans out both ways
    // Minus a quarter turn is straight up, and the clods leave 32 to 72 degrees to either side of
    // it.
    double a = -kPi / 2 + side * rng.Uniform(0.18 * kPi, 0.4 * kPi), v = rng.Uniform(44, 56);
    double sz = rng.Uniform(1.8, 3.0);
    // Straight flight plus a fall that grows with the square of time. At speed 50 and 45 degrees,
    // a clod is about 5.7 units above its start at t = 0.5 and 12.6 below it at t = 1.
    double x = cx + std::cos(a) * v * t, y = cy + std::sin(a) * v * t + 48 * t * t;
    double turn = rng.Uniform(0, kPi);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn + t * 3);
    Poly(cr, {{-sz, -sz * 0.6}, {sz * 0.4, -sz}, {sz, sz * 0.3}, {-sz * 0.2, sz}});
    cairo_restore(cr);
    SetColor(cr, Darker(pal::kEarth, 0.35), alpha);
    cairo_fill_preserve(cr);
    Stroke(cr, pal::kOutline, alpha * 0.8, 0.9);
  }
}

// Earth thrown up where something is planted or dug out.
void DrawDustPuff(cairo_t* cr, int f, int n) {
  // Runs from 0 on the first frame to 1 on the last. A single-frame picture gets 0 instead of a
  // division by zero.
  const double t = n > 1 ? static_cast<double>(f) / (n - 1) : 0;
  // The cluster is built once and shared by all frames, so they scale the same puffs.
  static const std::vector<Puff> puffs = MakePuffs(1201, 11, 15, 6, 11);
  // One entry per frame in each table: the cloud swells quickly, then fades while more of its
  // puffs are dropped. The index below is limited to the last entry, so a longer animation would
  // hold the final values.
  const double spread[6] = {0.35, 0.75, 1.0, 1.15, 1.25, 1.3};
  const double size[6] = {0.55, 0.9, 1.1, 1.15, 1.15, 1.1};
  const double alpha[6] = {1.0, 1.0, 0.95, 0.75, 0.48, 0.2};
  const double thin[6] = {0, 0, 0, 0.2, 0.45, 0.65};
  int i = std::min(f, 5);
  Rgb light = Mix(pal::kSand, Hex(0xE3D6AE), 0.4), mid = Mix(pal::kSand, pal::kEarth, 0.45),
      dark = pal::kEarth;
  if (f >= 3) {  // the settling dust pales as it thins
    light = Mix(light, Hex(0xBDB39A), 0.4);
    mid = Mix(mid, Hex(0xA89C80), 0.4);
  }
  Cloud(cr, Place(puffs, 32, 38, spread[i], size[i], thin[i], 5 * t), light, mid, dark, alpha[i]);
  // The clods' clock runs from 0.3 to 1.05, so they are already in the air on the first frame.
  // They stay solid through frame 3, then drop to 0.55 and 0.1.
  Clods(cr, 77, 8, 32, 36, 0.3 + 0.75 * t, f <= 3 ? 1.0 : 1.0 - (f - 3) * 0.45);
}

// A small spark where a shot strikes wood or metal.
void DrawDustSpark(cairo_t* cr, int f, int n) {
  const double t = n > 1 ? static_cast<double>(f) / (n - 1) : 0;
  static const std::vector<Puff> puffs = MakePuffs(3301, 6, 8, 5, 8);
  const double cx = 32, cy = 32;
  // The smoke has zero opacity on the first frame, so Cloud returns at once and the flash stands
  // alone.
  const double smokeA[6] = {0, 0.25, 0.75, 0.6, 0.38, 0.15};
  const double smokeS[6] = {0.3, 0.6, 0.9, 1.15, 1.35, 1.5};
  Rgb l = Lighter(pal::kSmoke1, 0.35), m = pal::kSmoke1, d = Mix(pal::kSmoke1, pal::kSmoke2, 0.6);
  const int i = std::min(f, 5);
  Cloud(cr, Place(puffs, cx, cy, smokeS[i], smokeS[i], i >= 4 ? 0.4 : 0, 4 * t), l, m, d, smokeA[i]);
  const double flashR[6] = {15, 22, 12, 0, 0, 0};
  const double flashA[6] = {1, 1, 0.85, 0, 0, 0};
  // The seed changes with the frame, giving the flash a new outline each time so that it flickers.
  // From frame 3 its radius is zero and nothing is drawn.
  Flash(cr, 9 + i, cx, cy, flashR[i], 8, 0.31, flashA[i]);
  const double sparkD[6] = {5, 11, 16, 20, 23, 25};
  const double sparkA[6] = {0.0, 1.0, 1.0, 0.8, 0.5, 0.0};
  // The seed stays the same here, unlike the flash, so the streaks keep their directions as they
  // fly out. They are visible on frames 1 to 4.
  Sparks(cr, 51, 7, cx, cy, sparkD[i], i < 3 ? 9 : 6, sparkA[i], i < 3 ? 2.1 : 1.6);
}

// The big blast: white-hot flash, a fireball that cools through orange to
// red, then grey smoke that blooms, darkens and thins away.
void DrawDustBlast(cairo_t* cr, int f, int n) {
  const double t = n > 1 ? static_cast<double>(f) / (n - 1) : 0;
  // Fire and smoke use separate clusters, so the smoke is not just a larger copy of the fireball.
  // The smoke is painted first and the fire over it, which lets it emerge from behind as the fire
  // shrinks.
  static const std::vector<Puff> fire = MakePuffs(4402, 11, 12, 7, 12);
  static const std::vector<Puff> smoke = MakePuffs(5501, 13, 16, 7, 11);
  const double cx = 32, cy = 34;
  const int i = std::min(f, 5);
  const double smokeS[6] = {0.0, 0.7, 0.95, 1.1, 1.2, 1.26};
  const double smokeA[6] = {0.0, 0.85, 0.95, 0.92, 0.6, 0.2};
  const double smokeT[6] = {0, 0, 0, 0.1, 0.35, 0.6};
  // All three smoke tones shift with time towards the darker smoke colour, while the opacity table
  // does the fading.
  Rgb sl = Mix(Lighter(pal::kSmoke1, 0.35), pal::kSmoke1, t);
  Rgb sm = Mix(pal::kSmoke1, pal::kSmoke2, 0.1 + 0.5 * t);
  Rgb sd = Mix(pal::kSmoke1, pal::kSmoke2, 0.55 + 0.45 * t);
  Cloud(cr, Place(smoke, cx, cy, smokeS[i], smokeS[i], smokeT[i], 8 * t), sl, sm, sd, smokeA[i]);
  const double fireS[6] = {0.55, 0.95, 1.05, 0.72, 0.4, 0.0};
  const double fireA[6] = {1.0, 1.0, 1.0, 0.9, 0.7, 0.0};
  // How far the fire has cooled, from 0 to 1. Each of the three colours moves towards the next
  // darker one, the core and middle stopping a little short so that they still stand out from the
  // edge.
  const double cool[6] = {0.0, 0.15, 0.4, 0.7, 0.95, 1.0};
  Rgb core = Mix(pal::kFire1, pal::kFire2, cool[i] * 0.85);
  Rgb mid = Mix(pal::kFire2, pal::kFire3, cool[i] * 0.8);
  Rgb edge = Mix(pal::kFire3, Darker(pal::kFire3, 0.35), cool[i]);
  const double fy = cy - 3 * t;
  // The fire cluster reaches 12 units of spread plus a radius of up to 12, so a gradient of 24 at
  // full scale ends about at its rim. It shrinks with the same factor as the puffs. On the last
  // frame the factor is zero and FireCloud draws nothing.
  FireCloud(cr, Place(fire, cx, fy, fireS[i], fireS[i], i >= 3 ? 0.45 : 0, 5 * t), cx, fy - 2, 24 * fireS[i],
            core, mid, edge, fireA[i]);
  const double flashR[6] = {26, 18, 0, 0, 0, 0};
  const double flashA[6] = {1.0, 0.75, 0, 0, 0, 0};
  // The seed is constant, so the flash keeps its outline while shrinking from 26 to 18 before it
  // disappears on frame 2.
  Flash(cr, 21, cx, cy, flashR[i], 10, 0.5, flashA[i]);
  const double sparkD[6] = {11, 18, 22, 25, 26, 26};
  const double sparkA[6] = {0.9, 1.0, 0.85, 0.5, 0.0, 0.0};
  Sparks(cr, 61, 8, cx, cy, sparkD[i] - 3, 7, sparkA[i], 1.3);
}

}  // namespace

// Connects each picture name with its size, frame count and drawing function. The functions use
// fixed coordinates laid out for these sizes, and the dust tables hold six entries for six frames,
// so changes here need matching changes there. The single-frame pictures ignore the frame
// arguments.
void RegisterMachinePictures(Registry& r) {
  r.Add("plane_nem", 160, 96, 4, [](cairo_t* cr, int f, int n, double, double) { DrawPlaneNem(cr, f, n); });
  r.Add("plane_rus", 160, 96, 4, [](cairo_t* cr, int f, int n, double, double) { DrawPlaneRus(cr, f, n); });
  r.Add("avia_bomb", 32, 48, 1, [](cairo_t* cr, int, int, double, double) { DrawAviaBomb(cr); });
  r.Add("bomba", 40, 40, 1, [](cairo_t* cr, int, int, double, double) { DrawBomba(cr); });
  r.Add("raketa", 20, 48, 1, [](cairo_t* cr, int, int, double, double) { DrawRaketa(cr); });
  r.Add("granata", 32, 32, 1, [](cairo_t* cr, int, int, double, double) { DrawGranata(cr); });
  r.Add("dust_1", 64, 64, 6, [](cairo_t* cr, int f, int n, double, double) { DrawDustPuff(cr, f, n); });
  r.Add("dust_2", 64, 64, 6, [](cairo_t* cr, int f, int n, double, double) { DrawDustSpark(cr, f, n); });
  r.Add("dust_3", 64, 64, 6, [](cairo_t* cr, int f, int n, double, double) { DrawDustBlast(cr, f, n); });
}

}  // namespace ag
