// The hero (walker legs, shooter torso, death and cheer), his tracer, and the
// HUD pictures that belong to him: the two heads, the breakthrough helmet and
// the bonus slot icons.
//
// The hero is one jointed figure seen from above and a little behind. The walker
// picture carries everything from the belt down and the shooter picture everything
// above it; both share the same frame box, so the belt (drawn by the walker, which
// is on top in play) sits on the same line in every frame and hides the seam.
#include <array>
#include <cmath>
#include <vector>

#include "assetgen.h"
#include "draw.h"

namespace ag {

namespace {

// ---------------------------------------------------------------- geometry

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
  return l > 1e-9 ? a * (1.0 / l) : Pt{0, -1};
}
// The unit normal of a -> b on the side facing the top-left light.
Pt LitNormal(Pt a, Pt b) {
  Pt d = Unit(b - a);
  Pt n{-d.y, d.x};
  return n.x + n.y > 0 ? n * -1 : n;
}
Pt Rotate(Pt p, Pt c, double a) {
  double s = std::sin(a), k = std::cos(a);
  Pt d = p - c;
  return {c.x + d.x * k - d.y * s, c.y + d.x * s + d.y * k};
}

// ---------------------------------------------------------------- colours

const Rgb kTunic = pal::kKhaki;
const Rgb kTrousers = pal::kOlive;
const Rgb kHelmet = pal::kHeroHelmet;
const Rgb kSkin = pal::kSkin;
const Rgb kBoot = Hex(0x4A3A2A);
const Rgb kSole = Hex(0x7C644A);
const Rgb kBelt = Hex(0x6E4C2C);
const Rgb kBrass = Hex(0xC9AE5C);
const Rgb kRoll = Hex(0x8A7A55);
const Rgb kWood = Hex(0x8E5B30);
const Rgb kSteel = Hex(0x50575A);
const Rgb kHair = Hex(0x5E4026);

// The shared outline tone of draw.cpp, for outlines this file strokes itself.
Rgb OutlineOf(Rgb base) { return Mix(Darker(base, 0.7), pal::kOutline, 0.5); }

// ---------------------------------------------------------------- primitives

struct Seg {
  Pt a, b;
  double w;
};

// A rounded limb made of joined segments: every outline first, then every fill,
// so the joints never show a seam. The fill is shaded across the limb, lit from
// the top left, with a thin highlight along the lit edge.
void DrawLimb(cairo_t* cr, const std::vector<Seg>& segs, Rgb base, double outline = 1.8) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, OutlineOf(base));
  for (const Seg& s : segs) {
    cairo_set_line_width(cr, s.w + 2 * outline);
    cairo_move_to(cr, s.a.x, s.a.y);
    cairo_line_to(cr, s.b.x, s.b.y);
    cairo_stroke(cr);
  }
  Rgb hi = Lighter(base, 0.25), lo = Darker(base, 0.3);
  for (const Seg& s : segs) {
    Pt n = LitNormal(s.a, s.b);
    Pt m = Lerp(s.a, s.b, 0.5);
    Pt g0 = m + n * (s.w / 2), g1 = m - n * (s.w / 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(g0.x, g0.y, g1.x, g1.y);
    cairo_pattern_add_color_stop_rgb(g, 0.0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(g, 1.0, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, s.w);
    cairo_move_to(cr, s.a.x, s.a.y);
    cairo_line_to(cr, s.b.x, s.b.y);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  SetColor(cr, Lighter(base, 0.45), 0.5);
  for (const Seg& s : segs) {
    Pt n = LitNormal(s.a, s.b);
    Pt a = Lerp(s.a, s.b, 0.15) + n * (s.w * 0.26), b = Lerp(s.a, s.b, 0.8) + n * (s.w * 0.26);
    cairo_set_line_width(cr, std::fmax(1.0, s.w * 0.2));
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// A shaded, outlined ellipse turned by `rot`.
void Blob(cairo_t* cr, Pt c, double rx, double ry, double rot, Rgb base, double outline = 1.6) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, rot);
  Ellipse(cr, 0, 0, rx, ry);
  cairo_restore(cr);
  ShadeFillBox(cr, base, c.x - rx, c.y - ry, c.x + rx, c.y + ry, outline);
}

// A four-pointed glint.
void Glint(cairo_t* cr, Pt c, double r, Rgb col, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_move_to(cr, 0, -r);
  for (int i = 0; i < 4; ++i) {
    double a = -M_PI / 2 + i * M_PI / 2;
    double b = a + M_PI / 4;
    cairo_line_to(cr, std::cos(b) * r * 0.28, std::sin(b) * r * 0.28);
    cairo_line_to(cr, std::cos(a + M_PI / 2) * r, std::sin(a + M_PI / 2) * r);
  }
  cairo_close_path(cr);
  SetColor(cr, col, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void Glow(cairo_t* cr, Pt c, double r, Rgb col, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// ---------------------------------------------------------------- body parts

// Fills the current path with a round, top-left lit gradient (a dome or a
// face) from `light` out to radius r around `centre`, then outlines it.
void DomeFill(cairo_t* cr, Rgb base, Pt light, Pt centre, double r, double lift, double drop,
              double outline) {
  cairo_pattern_t* g = cairo_pattern_create_radial(light.x, light.y, 1, centre.x, centre.y, r);
  Rgb hi = Lighter(base, lift), lo = Darker(base, drop);
  cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(g, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  if (outline > 0) {
    Outline(cr, base, outline);
  } else {
    cairo_new_path(cr);
  }
}

// The helmet seen from above and behind: the flared rim shows below the dome.
void DrawHelmetTop(cairo_t* cr, Pt c, double rx, double ry, double rot) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, rot);
  Ellipse(cr, 0, 2.2, rx + 1.2, ry - 0.5);
  ShadeFillBox(cr, Darker(kHelmet, 0.12), -rx, -ry, rx, ry + 3, 1.8);
  Ellipse(cr, 0, -0.8, rx - 1.2, ry - 2.2);
  DomeFill(cr, kHelmet, Pt{-rx * 0.35, -ry * 0.45}, Pt{0, 0}, rx * 1.15, 0.38, 0.28, 1.1);
  Ellipse(cr, -rx * 0.36, -ry * 0.45, rx * 0.28, ry * 0.16);
  SetColor(cr, Lighter(kHelmet, 0.7), 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A helmet knocked off and lying on its side, the dark inside showing.
void DrawHelmetLying(cairo_t* cr, Pt c, double rot) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, rot);
  Ellipse(cr, 0, 0, 12, 9.5);
  ShadeFillBox(cr, kHelmet, -12, -9, 12, 9, 1.8);
  Ellipse(cr, 3.5, 1.5, 7.5, 6);
  SetColor(cr, Darker(kHelmet, 0.55));
  cairo_fill(cr);
  Ellipse(cr, 4.2, 2.0, 5.2, 3.6);
  SetColor(cr, Hex(0x5A4630));  // the leather liner
  cairo_fill(cr);
  Ellipse(cr, -5, -4.5, 3.6, 2);
  SetColor(cr, Lighter(kHelmet, 0.6), 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The back of a bare head: cropped hair and the ears.
void DrawBareHead(cairo_t* cr, Pt c, double rot) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, rot);
  Blob(cr, Pt{-10.5, 2}, 2.6, 4, 0.2, kSkin, 1.4);
  Blob(cr, Pt{10.5, 2}, 2.6, 4, -0.2, kSkin, 1.4);
  Blob(cr, Pt{0, 0}, 11, 11.5, 0, kHair, 1.8);
  SetColor(cr, Lighter(kHair, 0.35), 0.6);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < 4; ++i) {
    double x = -5 + i * 3;
    cairo_move_to(cr, x, -7 + std::abs(i - 1.5));
    cairo_line_to(cr, x + 1, -3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The tunic's back from the shoulder line down to below the belt.
void DrawTorso(cairo_t* cr, Pt shL, Pt shR, Pt waL, Pt waR) {
  Pt mid = Lerp(shL, shR, 0.5);
  Pt up = Unit(Lerp(shL, shR, 0.5) - Lerp(waL, waR, 0.5));
  Pt across = Unit(shR - shL);
  double span = Len(shR - shL);
  Pt neck = mid + up * (span * 0.1);
  cairo_move_to(cr, waL.x, waL.y);
  Pt c1 = Lerp(waL, shL, 0.45) - across * 3.5;
  cairo_curve_to(cr, c1.x, c1.y, shL.x - across.x * 1.5, shL.y + 6, shL.x, shL.y);
  Pt c2 = shL + up * 5 + across * 4, c3 = neck - across * (span * 0.22);
  cairo_curve_to(cr, c2.x, c2.y, c3.x, c3.y, neck.x, neck.y);
  Pt c4 = neck + across * (span * 0.22), c5 = shR + up * 5 - across * 4;
  cairo_curve_to(cr, c4.x, c4.y, c5.x, c5.y, shR.x, shR.y);
  Pt c6 = Lerp(waR, shR, 0.45) + across * 3.5;
  cairo_curve_to(cr, shR.x + across.x * 1.5, shR.y + 6, c6.x, c6.y, waR.x, waR.y);
  cairo_close_path(cr);
  ShadeFill(cr, kTunic, 1.8, shL.x, neck.y, waR.x, waR.y);

  // Back seam and the fold under each shoulder blade.
  Pt waM = Lerp(waL, waR, 0.5);
  SetColor(cr, Darker(kTunic, 0.35), 0.45);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, neck.x, neck.y + 4);
  cairo_curve_to(cr, neck.x + 1, neck.y + 12, waM.x - 1, waM.y - 10, waM.x, waM.y);
  cairo_stroke(cr);
  for (int s = -1; s <= 1; s += 2) {
    Pt a = Lerp(mid, s < 0 ? shL : shR, 0.55) - up * 8;
    cairo_move_to(cr, a.x, a.y);
    Pt b = a - up * 9 - across * (s * 2.5);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
  }
  // Collar.
  Pt cl = neck - across * 7 - up * 1, cr2 = neck + across * 7 - up * 1;
  cairo_move_to(cr, cl.x, cl.y);
  Pt cm = neck - up * 3.5;
  cairo_curve_to(cr, cm.x - 3, cm.y, cm.x + 3, cm.y, cr2.x, cr2.y);
  SetColor(cr, Darker(kTunic, 0.4), 0.7);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

// The greatcoat roll worn over the left shoulder and across the back.
void DrawRoll(cairo_t* cr, Pt shL, Pt shR, Pt waL, Pt waR) {
  Pt a = Lerp(shL, shR, 0.12) + Pt{0, -1};
  Pt b = Lerp(waR, shR, 0.22) + Pt{-3, 0};
  Pt ctrl = Lerp(Lerp(shL, waL, 0.6), Lerp(shR, waR, 0.55), 0.35);
  std::vector<Seg> segs;
  Pt prev = a;
  for (int i = 1; i <= 6; ++i) {
    double t = i / 6.0;
    Pt p = Lerp(Lerp(a, ctrl, t), Lerp(ctrl, b, t), t);
    segs.push_back({prev, p, 8.5});
    prev = p;
  }
  DrawLimb(cr, segs, kRoll, 1.6);
  // Straps tying the roll.
  cairo_save(cr);
  SetColor(cr, Darker(kBelt, 0.15));
  cairo_set_line_width(cr, 2.0);
  for (double t : {0.3, 0.72}) {
    Pt p = Lerp(Lerp(a, ctrl, t), Lerp(ctrl, b, t), t);
    Pt d = Unit(Lerp(ctrl, b, t) - Lerp(a, ctrl, t));
    Pt n{-d.y, d.x};
    cairo_move_to(cr, p.x - n.x * 5, p.y - n.y * 5);
    cairo_line_to(cr, p.x + n.x * 5, p.y + n.y * 5);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Sleeves are a shade darker than the back so the arms part from the body.
void DrawSleeve(cairo_t* cr, Pt shoulder, Pt elbow, Pt hand, double shade) {
  Pt wrist = Lerp(elbow, hand, 0.78);
  DrawLimb(cr, {{shoulder, elbow, 11}, {elbow, wrist, 9}}, Darker(kTunic, shade));
}

void DrawHand(cairo_t* cr, Pt hand, Pt elbow) {
  Pt d = Unit(hand - elbow);
  Blob(cr, hand, 4.6, 3.9, std::atan2(d.y, d.x), kSkin, 1.5);
}

// The rifle from butt to muzzle: wooden stock and fore-end, steel receiver and barrel.
void DrawRifle(cairo_t* cr, Pt butt, Pt muzzle) {
  auto at = [&](double t) { return Lerp(butt, muzzle, t); };
  DrawLimb(cr, {{at(0.16), at(0.98), 2.6}}, kSteel, 1.4);
  DrawLimb(cr, {{at(0.0), at(0.12), 7.0}, {at(0.12), at(0.3), 5.2}}, kWood, 1.6);
  DrawLimb(cr, {{at(0.3), at(0.42), 4.6}}, kSteel, 1.5);
  DrawLimb(cr, {{at(0.44), at(0.84), 4.4}}, kWood, 1.5);
  // Bolt handle sticking out to the right.
  Pt d = Unit(muzzle - butt);
  Pt n{-d.y, d.x};
  if (n.x < 0) n = n * -1;
  DrawLimb(cr, {{at(0.36), at(0.34) + n * 4.5, 1.6}}, kSteel, 1.2);
  Blob(cr, at(0.34) + n * 4.8, 1.6, 1.6, 0, Lighter(kSteel, 0.2), 1.0);
}

void DrawMuzzleFlash(cairo_t* cr, Pt at, double size, double spin) {
  Glow(cr, at, size * 1.6, pal::kFire2, 0.55);
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, spin);
  const int kRays = 7;
  for (int layer = 0; layer < 3; ++layer) {
    double k = 1.0 - layer * 0.3;
    cairo_new_path(cr);
    for (int i = 0; i < kRays * 2; ++i) {
      double a = -M_PI / 2 + i * M_PI / kRays;
      // The long ray points up the barrel's line.
      double len = (i % 2 == 0) ? size * (i == 0 ? 1.45 : 0.8 + 0.25 * ((i / 2) % 2)) : size * 0.35;
      cairo_line_to(cr, std::cos(a) * len * k, std::sin(a) * len * k);
    }
    cairo_close_path(cr);
    SetColor(cr, layer == 0 ? pal::kFire3 : layer == 1 ? pal::kFire2 : pal::kFire1, 0.95);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  Glow(cr, at, size * 0.45, Rgb{1, 1, 1}, 0.9);
}

void DrawSmoke(cairo_t* cr, Pt at, double r, double alpha) {
  const Pt kPuffs[] = {{0, 0}, {-0.6, 0.35}, {0.55, 0.3}, {0.1, -0.55}};
  for (const Pt& p : kPuffs) {
    Pt c = at + p * r;
    cairo_pattern_t* g = cairo_pattern_create_radial(c.x - r * 0.2, c.y - r * 0.2, 0, c.x, c.y, r * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.78, 0.77, 0.72, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, pal::kSmoke1.r, pal::kSmoke1.g, pal::kSmoke1.b, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::kSmoke1.r, pal::kSmoke1.g, pal::kSmoke1.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, c.x, c.y, r * 0.7, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

struct Leg {
  Pt hip, knee, foot;
  double sole;  // 0: boot on the ground, 1: lifted so the whole sole faces us
  double side;  // -1 left leg, +1 right leg: the breeches flare outwards
};

// A closed shape through `pts`, rounded as a Catmull-Rom loop.
void SmoothPath(cairo_t* cr, const std::vector<Pt>& pts) {
  const size_t n = pts.size();
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i < n; ++i) {
    Pt p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
    Pt c1 = p1 + (p2 - p0) * (1.0 / 6), c2 = p2 - (p3 - p1) * (1.0 / 6);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

// Shaded fill of a path lit across the axis a -> b.
void ShadeAcross(cairo_t* cr, Rgb base, Pt a, Pt b, double halfW, double outline) {
  Pt n = LitNormal(a, b);
  Pt m = Lerp(a, b, 0.5);
  Pt g0 = m + n * halfW, g1 = m - n * halfW;
  ShadeFillBox(cr, base, g0.x, g0.y, g1.x, g1.y, outline);
}

void DrawLeg(cairo_t* cr, const Leg& g) {
  // Breeches: full at the thigh's outer side, narrowing into the boot.
  Pt d = Unit(g.knee - g.hip);
  Pt o = Pt{-d.y, d.x} * -g.side;
  double len = Len(g.knee - g.hip);
  auto on = [&](double t, double w) { return g.hip + d * (len * t) + o * w; };
  SmoothPath(cr, {on(-0.08, 7.2), on(0.35, 9.8), on(0.75, 7.0), on(1.04, 5.4), on(1.04, -5.4), on(0.6, -6.2),
                  on(-0.08, -6.6)});
  ShadeAcross(cr, kTrousers, g.hip, g.knee, 8, 1.8);
  cairo_save(cr);
  SetColor(cr, Darker(kTrousers, 0.4), 0.55);
  cairo_set_line_width(cr, 1.1);
  Pt f0 = on(0.5, 6.5), f1 = on(0.72, 2.5);
  cairo_move_to(cr, f0.x, f0.y);
  cairo_line_to(cr, f1.x, f1.y);
  cairo_stroke(cr);
  cairo_restore(cr);

  // Boot: shank from the knee down to the heel.
  Pt e = Unit(g.foot - g.knee);
  Pt n{-e.y, e.x};
  double bl = Len(g.foot - g.knee);
  auto bo = [&](double t, double w) { return g.knee + e * (bl * t) + n * w; };
  SmoothPath(cr,
             {bo(0.02, -6.1), bo(0.02, 6.1), bo(0.55, 5.4), bo(0.95, 5.0), bo(0.95, -5.0), bo(0.55, -5.4)});
  ShadeAcross(cr, kBoot, g.knee, g.foot, 6, 1.7);
  cairo_save(cr);
  SetColor(cr, Lighter(kBoot, 0.3), 0.7);
  cairo_set_line_width(cr, 1.1);
  for (double t : {0.7, 0.82}) {  // creases at the ankle
    Pt a = bo(t, -4), b = bo(t + 0.03, 0), c = bo(t, 4);
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, b.x, b.y, b.x, b.y, c.x, c.y);
    cairo_stroke(cr);
  }
  Pt t0 = bo(0.08, -5.6), t1 = bo(0.08, 5.6);  // boot top
  SetColor(cr, Lighter(kBoot, 0.2), 0.8);
  cairo_move_to(cr, t0.x, t0.y);
  cairo_line_to(cr, t1.x, t1.y);
  cairo_stroke(cr);
  cairo_restore(cr);

  double rot = std::atan2(e.y, e.x) - M_PI / 2;
  if (g.sole < 0.08) {
    Blob(cr, g.foot + e * 0.5, 6.6, 4.2, rot, Darker(kBoot, 0.05), 1.7);
    return;
  }
  // Sole and heel, turned towards us as the foot lifts.
  double h = 2.5 + 5 * g.sole;
  Pt sc = g.foot + e * (0.5 + 2 * g.sole);
  Blob(cr, sc, 6.3, h, rot, kSole, 1.6);
  Pt heel = sc + e * (h * 0.45);
  Blob(cr, heel, 4.8, std::fmax(1.2, h * 0.4), rot, Darker(kSole, 0.25), 1.2);
  cairo_save(cr);
  SetColor(cr, Lighter(kSole, 0.45), 0.85);
  for (int i = -1; i <= 1; ++i) {
    Pt p = sc - e * (h * 0.35) + n * (i * 2.6);
    cairo_arc(cr, p.x, p.y, 0.75, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Tunic skirt below the belt, the belt itself and the kit hung on it.
void DrawHips(cairo_t* cr, Pt belt, double sway, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, belt.x, belt.y);
  cairo_rotate(cr, tilt);
  // Spade in its cover on the left hip.
  RoundRect(cr, -22.5, 1, 7, 14, 2.5);
  ShadeFillBox(cr, Darker(kTrousers, 0.1), -22.5, 1, -15.5, 15, 1.6);
  // Skirt.
  cairo_move_to(cr, -15.5, 0);
  cairo_line_to(cr, 15.5, 0);
  cairo_curve_to(cr, 16.5, 5, 17 + sway, 9, 17.5 + sway, 13);
  cairo_curve_to(cr, 6, 15, -6, 15, -17.5 + sway, 13);
  cairo_curve_to(cr, -17 + sway, 9, -16.5, 5, -15.5, 0);
  cairo_close_path(cr);
  ShadeFillBox(cr, kTunic, -17, 0, 17, 14, 1.8);
  SetColor(cr, Darker(kTunic, 0.35), 0.5);
  cairo_set_line_width(cr, 1.1);
  cairo_move_to(cr, 0.5, 4);
  cairo_line_to(cr, 0.5 + sway * 0.5, 14);
  cairo_stroke(cr);
  // Canteen on the right hip.
  Ellipse(cr, 15.5, 7, 5, 6);
  ShadeFillBox(cr, Hex(0x6C7440), 10.5, 1, 20.5, 13, 1.6);
  Ellipse(cr, 14, 5, 1.5, 2.4);
  SetColor(cr, Lighter(Hex(0x6C7440), 0.5), 0.6);
  cairo_fill(cr);
  // Belt.
  RoundRect(cr, -16.5, -4, 33, 7.5, 2);
  ShadeFillBox(cr, kBelt, -16, -4, 16, 3.5, 1.6);
  SetColor(cr, Lighter(kBelt, 0.35), 0.6);
  cairo_set_line_width(cr, 0.9);
  cairo_move_to(cr, -14.5, -2.3);
  cairo_line_to(cr, 14.5, -2.3);
  cairo_stroke(cr);
  // Brass loops of the cross strap.
  RoundRect(cr, -9, -4.5, 3.5, 8.5, 1);
  ShadeFillBox(cr, kBrass, -9, -4.5, -5.5, 4, 1.0);
  RoundRect(cr, 6, -4.5, 3.5, 8.5, 1);
  ShadeFillBox(cr, kBrass, 6, -4.5, 9.5, 4, 1.0);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- the rig

// Upper body joints. The torso's waist points stay under the belt.
enum UpperJoint { kShL, kShR, kWaL, kWaR, kElL, kHaL, kElR, kHaR, kButt, kMuzzle, kHead, kHelmetAt, kUpperN };
// Lower body joints.
enum LowerJoint { kBeltC, kHipL, kKneeL, kFootL, kHipR, kKneeR, kFootR, kLowerN };

struct Body {
  std::array<Pt, kUpperN> u;
  std::array<Pt, kLowerN> l;
  double soleL = 0, soleR = 0;
  double headTilt = 0;
  double sway = 0, hipTilt = 0;
  double helmetOn = 1;    // 1 on the head, 0 lying at u[kHelmetAt]
  double helmetRot = 0;   // turn of the lying helmet
  bool rifleHeld = true;  // false: the rifle lies on the ground under him
};

Body Blend(const Body& a, const Body& b, double t) {
  Body r = t < 0.5 ? a : b;
  for (int i = 0; i < kUpperN; ++i) r.u[i] = Lerp(a.u[i], b.u[i], t);
  for (int i = 0; i < kLowerN; ++i) r.l[i] = Lerp(a.l[i], b.l[i], t);
  r.soleL = a.soleL + (b.soleL - a.soleL) * t;
  r.soleR = a.soleR + (b.soleR - a.soleR) * t;
  r.headTilt = a.headTilt + (b.headTilt - a.headTilt) * t;
  r.sway = a.sway + (b.sway - a.sway) * t;
  r.hipTilt = a.hipTilt + (b.hipTilt - a.hipTilt) * t;
  return r;
}

void Shift(Body& b, Pt d) {
  for (Pt& p : b.u) p = p + d;
  for (Pt& p : b.l) p = p + d;
}

void Turn(Body& b, Pt c, double a, bool withRifle) {
  for (int i = 0; i < kUpperN; ++i) {
    if (!withRifle && (i == kButt || i == kMuzzle)) continue;
    b.u[i] = Rotate(b.u[i], c, a);
  }
  for (Pt& p : b.l) p = Rotate(p, c, a);
  b.headTilt += a;
  b.hipTilt += a;
}

// The standing hero aiming up the field. The belt centre is the waist line
// that the walker and shooter pictures share.
constexpr double kWaistY = 78;

Body Standing() {
  Body b;
  b.u[kShL] = {17, 59};
  b.u[kShR] = {61, 59};
  b.u[kWaL] = {26.5, 84};
  b.u[kWaR] = {51.5, 84};
  b.u[kElL] = {21, 38};
  b.u[kHaL] = {47.5, 24};
  b.u[kElR] = {66, 49};
  b.u[kHaR] = {54, 44};
  b.u[kButt] = {53.5, 62};
  b.u[kMuzzle] = {49, 12};
  b.u[kHead] = {36.5, 44};
  b.u[kHelmetAt] = {36.5, 44};
  b.l[kBeltC] = {39, kWaistY};
  b.l[kHipL] = {32, 88};
  b.l[kKneeL] = {31, 112};
  b.l[kFootL] = {30.5, 136};
  b.l[kHipR] = {46, 88};
  b.l[kKneeR] = {47, 112};
  b.l[kFootR] = {47.5, 136};
  return b;
}

void DrawUpper(cairo_t* cr, const Body& b) {
  const auto& u = b.u;
  if (!b.rifleHeld) DrawRifle(cr, u[kButt], u[kMuzzle]);
  // Arms reach forward, so the far (left) arm goes under the torso's shoulder.
  Pt shoulderL = Lerp(u[kShL], u[kShR], 0.08) + Pt{0, 2};
  Pt shoulderR = Lerp(u[kShL], u[kShR], 0.92) + Pt{0, 2};
  DrawSleeve(cr, shoulderL, u[kElL], u[kHaL], 0.14);
  DrawTorso(cr, u[kShL], u[kShR], u[kWaL], u[kWaR]);
  DrawRoll(cr, u[kShL], u[kShR], u[kWaL], u[kWaR]);
  DrawSleeve(cr, shoulderR, u[kElR], u[kHaR], 0.06);
  if (b.rifleHeld) DrawRifle(cr, u[kButt], u[kMuzzle]);
  DrawHand(cr, u[kHaL], u[kElL]);
  DrawHand(cr, u[kHaR], u[kElR]);
  // Neck between collar and helmet rim.
  Pt neck = Lerp(u[kShL], u[kShR], 0.5) + Pt{-1, -4};
  Blob(cr, neck, 5.5, 3.5, 0, kSkin, 1.4);
  if (b.helmetOn > 0.5) {
    DrawHelmetTop(cr, u[kHead], 14.5, 13.5, b.headTilt);
  } else {
    DrawBareHead(cr, u[kHead], b.headTilt);
    DrawHelmetLying(cr, u[kHelmetAt], b.helmetRot);
  }
}

void DrawLower(cairo_t* cr, const Body& b) {
  const auto& l = b.l;
  Leg left{l[kHipL], l[kKneeL], l[kFootL], b.soleL, -1};
  Leg right{l[kHipR], l[kKneeR], l[kFootR], b.soleR, 1};
  // The leg further up the field is the further one.
  if (left.foot.y <= right.foot.y) {
    DrawLeg(cr, left);
    DrawLeg(cr, right);
  } else {
    DrawLeg(cr, right);
    DrawLeg(cr, left);
  }
  DrawHips(cr, l[kBeltC], b.sway, b.hipTilt);
}

void DrawBody(cairo_t* cr, const Body& b) {
  DrawUpper(cr, b);
  DrawLower(cr, b);
}

// ---------------------------------------------------------------- poses

// Walking: a marching step, left foot then right, with both feet planted on the
// first and last frames (the walker rests on one of those).
Body WalkPose(int f) {
  static const double kLiftL[8] = {0, 0.75, 1, 0.45, 0, 0, 0, 0};
  static const double kLiftR[8] = {0, 0, 0, 0.15, 0.75, 1, 0.45, 0};
  Body b = Standing();
  double tl = kLiftL[f % 8], tr = kLiftR[f % 8];
  auto lift = [](Pt& hip, Pt& knee, Pt& foot, double t, double out, double push) {
    hip.y += 1.2 * t;
    knee = knee + Pt{out * 0.8 * t, -9 * t + 1.5 * push};
    foot = foot + Pt{out * 1.5 * t, -17 * t + 2.5 * push};
  };
  lift(b.l[kHipL], b.l[kKneeL], b.l[kFootL], tl, -1, tr);
  lift(b.l[kHipR], b.l[kKneeR], b.l[kFootR], tr, 1, tl);
  b.soleL = tl;
  b.soleR = tr;
  b.sway = 1.6 * (tr - tl);
  b.hipTilt = 0.025 * (tl - tr);
  return b;
}

// Breathing: the shoulders, head and rifle rise and settle by a pixel or two.
Body IdlePose(int f) {
  static const double kBreath[4] = {0, 1, 0.35, -0.7};
  Body b = Standing();
  double k = kBreath[f % 4];
  for (int j : {kShL, kShR, kElL, kHaL, kElR, kHaR, kButt, kMuzzle}) b.u[j].y -= 1.3 * k;
  b.u[kHead].y -= 0.9 * k;
  if (f % 4 == 2) {  // a glance along the line
    b.u[kHead].x -= 0.8;
    b.headTilt = -0.06;
    b.u[kMuzzle].x -= 1;
    b.u[kHaL].x -= 0.6;
  }
  b.u[kHelmetAt] = b.u[kHead];
  return b;
}

// Firing: the kick pushes shoulders and rifle back towards us and lifts the muzzle.
const double kRecoil[4] = {1, 0.6, 0.25, 0};

Body FirePose(int f) {
  Body b = Standing();
  double k = kRecoil[f % 4];
  for (int j : {kShL, kShR, kElL, kHaL, kElR, kHaR, kButt, kMuzzle, kHead})
    b.u[j] = b.u[j] + Pt{0.3 * k, 4.2 * k};
  b.u[kButt].y += 1.2 * k;
  b.u[kHaR].y += 1.0 * k;
  b.u[kMuzzle].x += 1.6 * k;
  b.u[kHaL].x += 0.8 * k;
  b.headTilt = 0.05 * k;
  b.u[kHelmetAt] = b.u[kHead];
  return b;
}

Body Kneeling() {
  Body b = Standing();
  b.u[kShL] = {18, 80};
  b.u[kShR] = {60, 79};
  b.u[kWaL] = {27.5, 101};
  b.u[kWaR] = {50.5, 101};
  b.u[kElL] = {13, 94};
  b.u[kHaL] = {16, 107};
  b.u[kElR] = {64, 93};
  b.u[kHaR] = {62, 106};
  b.u[kHead] = {38, 65};
  b.headTilt = -0.15;
  b.l[kBeltC] = {39, 96};
  b.l[kHipL] = {32, 104};
  b.l[kKneeL] = {30, 117};
  b.l[kFootL] = {29, 139};
  b.l[kHipR] = {46, 104};
  b.l[kKneeR] = {48.5, 118};
  b.l[kFootR] = {50, 141};
  b.soleL = b.soleR = 1;
  return b;
}

// Lying face down, drawn along the body's own axis and then laid diagonally so
// that it cannot be taken for a standing man.
constexpr double kProneTurn = -0.32;
const Pt kProneCentre{42, 89};

Body Prone() {
  Body b = Kneeling();
  auto put = [](Pt local) { return Rotate(local, Pt{0, 0}, kProneTurn) + kProneCentre; };
  b.u[kShL] = put({-21, -30});
  b.u[kShR] = put({21, -30});
  b.u[kWaL] = put({-12, 5});
  b.u[kWaR] = put({12, 5});
  b.u[kElL] = put({-27, -31});
  b.u[kHaL] = put({-17, -47});
  b.u[kElR] = put({25, -12});
  b.u[kHaR] = put({22, 4});
  b.u[kHead] = put({-1, -43});
  b.headTilt = kProneTurn;
  b.l[kBeltC] = put({0, 0});
  b.l[kHipL] = put({-7, 10});
  b.l[kKneeL] = put({-9, 33});
  b.l[kFootL] = put({-11, 55});
  b.l[kHipR] = put({7, 10});
  b.l[kKneeR] = put({9.5, 33});
  b.l[kFootR] = put({13, 53});
  b.hipTilt = kProneTurn;
  b.soleL = b.soleR = 1;
  return b;
}

// Dying: hit, knees buckle, he pitches forward and lies still.
Body DeadPose(int f) {
  Body b = Standing();
  Body kneel = Kneeling();
  const Pt kRifleButt{62, 104}, kRifleMuzzle{74, 46};
  switch (f) {
    case 0:  // thrown back by the blast, arms flung out, the rifle knocked away
      for (int j : {kShL, kShR, kHead}) b.u[j].y += 4;
      b.u[kShL].y += 2;
      b.u[kElL] = {6, 66};
      b.u[kHaL] = {4, 80};
      b.u[kElR] = {72, 63};
      b.u[kHaR] = {75, 77};
      b.u[kButt] = {58, 44};
      b.u[kMuzzle] = {70, 4};
      b.headTilt = -0.25;
      b.l[kFootL].x -= 2;
      b.l[kFootR].x += 2;
      break;
    case 1:  // the knees give
      b = Blend(b, kneel, 0.45);
      b.u[kElL] = {10, 70};
      b.u[kHaL] = {8, 58};
      b.u[kElR] = {67, 72};
      b.u[kHaR] = {69, 60};
      b.u[kHead] = {36, 58};
      b.headTilt = -0.35;
      b.u[kButt] = {70, 110};
      b.u[kMuzzle] = {74, 56};
      b.soleL = b.soleR = 0.35;
      break;
    case 2:
      b = kneel;
      break;
    case 3:  // pitching forward
      b = kneel;
      for (int j : {kShL, kShR, kHead}) b.u[j].y -= 6;
      b.u[kElL] = {12, 78};
      b.u[kHaL] = {13, 64};
      b.u[kElR] = {66, 78};
      b.u[kHaR] = {65, 65};
      b.headTilt = 0;
      Turn(b, Pt{39, 104}, -0.12, false);
      break;
    case 4:
      b = Blend(kneel, Prone(), 0.7);
      break;
    default: {
      b = Prone();
      if (f == 5) Shift(b, Pt{0, -1.5});
      const Pt kHelmetPath[3] = {{28, 30}, {21, 23}, {18, 20}};
      b.helmetOn = 0;
      b.u[kHelmetAt] = kHelmetPath[f - 5];
      b.helmetRot = -0.9 - 0.45 * (f - 5);
    }
  }
  if (f >= 1) b.rifleHeld = false;
  if (f >= 2) {
    b.u[kButt] = kRifleButt;
    b.u[kMuzzle] = kRifleMuzzle;
  }
  if (b.helmetOn > 0.5) b.u[kHelmetAt] = b.u[kHead];
  return b;
}

// Catching a bonus: the rifle goes up overhead in both hands, a hop, and back.
Body PrizPose(int f) {
  Body b = Standing();
  struct Arms {
    Pt elL, haL, elR, haR, butt, muzzle;
    double hop, tuck;
  };
  static const Arms kArms[6] = {
      {{9, 50}, {15, 33}, {68, 50}, {63, 33}, {6, 32}, {74, 30}, 0, 0},
      {{8, 40}, {16, 22}, {70, 40}, {62, 21}, {6.5, 21}, {74, 18}, 1.5, 0},
      {{8, 34}, {17, 16}, {70, 34}, {61, 15}, {6, 15}, {74, 12}, 6, 1},
      {{8, 38}, {16, 20}, {70, 38}, {62, 19}, {6.5, 19}, {74, 16}, 1, 0.2},
      {{9, 46}, {18, 30}, {69, 48}, {62, 30}, {6, 30}, {74, 28}, 0, 0},
      {{12, 42}, {44, 28}, {66, 49}, {54, 44}, {53.5, 62}, {49, 14}, 0, 0},
  };
  const Arms& a = kArms[f % 6];
  b.u[kElL] = a.elL;
  b.u[kHaL] = a.haL;
  b.u[kElR] = a.elR;
  b.u[kHaR] = a.haR;
  b.u[kButt] = a.butt;
  b.u[kMuzzle] = a.muzzle;
  b.headTilt = f % 2 ? 0.05 : -0.05;
  if (f == 5) b.u[kHead] = Pt{37, 44};
  b.u[kHead].y -= 2 * (f < 4);
  // The hop lifts everything; tucked feet show their soles.
  Shift(b, Pt{0, -a.hop});
  for (int j : {kKneeL, kKneeR}) b.l[j].y -= 3 * a.tuck;
  b.l[kFootL] = b.l[kFootL] + Pt{-1 * a.tuck, -6 * a.tuck};
  b.l[kFootR] = b.l[kFootR] + Pt{1 * a.tuck, -6 * a.tuck};
  b.soleL = b.soleR = 0.6 * a.tuck;
  b.u[kHelmetAt] = b.u[kHead];
  return b;
}

// ---------------------------------------------------------------- hero pictures

void DrawWalker(cairo_t* cr, int f) { DrawLower(cr, WalkPose(f)); }

void DrawIdle(cairo_t* cr, int f) { DrawUpper(cr, IdlePose(f)); }

void DrawFiring(cairo_t* cr, int f) {
  Body b = FirePose(f);
  DrawUpper(cr, b);
  Pt tip = b.u[kMuzzle] + Unit(b.u[kMuzzle] - b.u[kButt]) * 1.5;
  if (f == 0) DrawMuzzleFlash(cr, tip, 14, 0);
  if (f == 1) {
    DrawSmoke(cr, tip + Pt{-1, -3}, 6, 0.55);
    DrawMuzzleFlash(cr, tip, 8, 0.22);
  }
  if (f == 2) DrawSmoke(cr, tip + Pt{-3, -6}, 8, 0.42);
  if (f == 3) DrawSmoke(cr, tip + Pt{-5, -8}, 9, 0.18);
}

void DrawDust(cairo_t* cr, Pt c, double spread, double alpha) {
  // Puffs kicked up along the body's outline as it hits the ground.
  const Pt kPuffs[] = {{-0.95, -0.6}, {0.95, -0.3}, {-0.9, 0.4},  {0.85, 0.8},
                       {-0.45, 1.45}, {0.4, 1.55},  {-0.3, -1.4}, {0.5, -1.1}};
  Rng rng(977);
  for (const Pt& p : kPuffs) {
    Pt at = c + Pt{p.x * spread, p.y * spread};
    double r = rng.Uniform(9, 13) * spread / 30;
    cairo_pattern_t* g = cairo_pattern_create_radial(at.x - r * 0.3, at.y - r * 0.35, 0, at.x, at.y, r);
    Rgb lit = Mix(pal::kSand, pal::kEarth, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0, lit.r, lit.g, lit.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.6, pal::kEarth.r, pal::kEarth.g, pal::kEarth.b, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::kEarth.r, pal::kEarth.g, pal::kEarth.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, at.x, at.y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

void DrawDying(cairo_t* cr, int f) {
  Body b = DeadPose(f);
  if (f == 0) {
    // The blast's flash against his chest.
    Glow(cr, Pt{39, 40}, 26, pal::kFire1, 0.45);
  }
  DrawBody(cr, b);
  if (f == 5) DrawDust(cr, Pt{40, 96}, 30, 0.8);
  if (f == 6) DrawDust(cr, Pt{40, 92}, 36, 0.4);
}

void DrawCheer(cairo_t* cr, int f) {
  Body b = PrizPose(f);
  static const double kShine[6] = {0.6, 1, 1, 0.8, 0.4, 0};
  double s = kShine[f % 6];
  if (s > 0) Glow(cr, Pt{39, 40}, 34, pal::kGold, 0.35 * s);
  DrawBody(cr, b);
  if (s <= 0) return;
  static const Pt kSpots[] = {{8, 8}, {70, 6}, {39, 4}, {4, 60}, {74, 64}, {12, 92}, {68, 96}};
  for (int i = 0; i < 7; ++i) {
    double phase = std::fmod(f * 0.37 + i * 0.29, 1.0);
    double r = (3 + 4 * std::sin(phase * M_PI)) * s;
    Pt at = kSpots[i] + Pt{0, -4 * phase};
    Glow(cr, at, r * 1.6, pal::kGold, 0.5 * s);
    Glint(cr, at, r, Lighter(pal::kGold, 0.5), s);
  }
}

void DrawBullet(cairo_t* cr, double w, double h) {
  Pt head{w / 2, 5.5};
  // Fading tracer trail below the glowing slug.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, head.y, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, pal::kFire2.r, pal::kFire2.g, pal::kFire2.b, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, pal::kFire3.r, pal::kFire3.g, pal::kFire3.b, 0);
  cairo_set_source(cr, g);
  cairo_move_to(cr, head.x - 3.6, head.y);
  cairo_line_to(cr, head.x + 3.6, head.y);
  cairo_line_to(cr, head.x + 0.8, h - 0.5);
  cairo_line_to(cr, head.x - 0.8, h - 0.5);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  Glow(cr, head + Pt{0, 1}, 7.5, pal::kFire2, 0.7);
  Ellipse(cr, head.x, head.y + 1, 3.2, 5);
  SetColor(cr, pal::kFire1);
  cairo_fill(cr);
  Ellipse(cr, head.x - 0.5, head.y, 1.6, 3);
  SetColor(cr, Rgb{1, 1, 1});
  cairo_fill(cr);
}

// ---------------------------------------------------------------- HUD heads

void DrawEyes(cairo_t* cr, double cy, double gap, double frown, Rgb iris, double lidDrop) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int s = -1; s <= 1; s += 2) {
    double cx = 32 + s * gap;
    Ellipse(cr, cx, cy, 3.3, 2.3);
    SetColor(cr, Hex(0xF4EEDF));
    cairo_fill(cr);
    Ellipse(cr, cx, cy + 0.2, 1.8, 2.0);
    SetColor(cr, iris);
    cairo_fill(cr);
    Ellipse(cr, cx, cy + 0.3, 0.9, 1.0);
    SetColor(cr, pal::kOutline);
    cairo_fill(cr);
    Ellipse(cr, cx - 0.6, cy - 0.6, 0.55, 0.55);
    SetColor(cr, Rgb{1, 1, 1});
    cairo_fill(cr);
    // Upper lid, lowered for a hard stare.
    cairo_move_to(cr, cx - 3.6, cy + 0.2 - 0.2 * lidDrop);
    cairo_curve_to(cr, cx - 2, cy - 2.8 + 1.6 * lidDrop, cx + 2, cy - 2.8 + 1.6 * lidDrop, cx + 3.6,
                   cy + 0.2 - 0.2 * lidDrop);
    SetColor(cr, Hex(0x3A2A1E));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Brow: the inner end drops when he frowns.
    Pt inner{cx - s * 3.6, cy - 4.4 + frown}, outer{cx + s * 4.2, cy - 5.4 - frown * 0.2};
    Pt mid{cx + s * 0.4, cy - 5.8};
    cairo_move_to(cr, inner.x, inner.y);
    cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, outer.x, outer.y);
    SetColor(cr, Hex(0x4A3320));
    cairo_set_line_width(cr, 2.3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawFace(cairo_t* cr, double cy, double rx, double ry, Rgb skin) {
  Blob(cr, Pt{32 - rx - 0.5, cy + 1}, 3.2, 4.6, 0, skin, 1.5);
  Blob(cr, Pt{32 + rx + 0.5, cy + 1}, 3.2, 4.6, 0, skin, 1.5);
  Ellipse(cr, 32, cy, rx, ry);
  DomeFill(cr, skin, Pt{27, cy - ry * 0.4}, Pt{32, cy}, ry * 1.1, 0.25, 0.22, 1.8);
}

void DrawNoseMouth(cairo_t* cr, double cy, bool smile) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Nose lit from the top left: its shadow falls to the lower right.
  cairo_move_to(cr, 33, cy - 1.5);
  cairo_curve_to(cr, 35, cy + 2.5, 35, cy + 4.5, 31.5, cy + 4.8);
  SetColor(cr, Darker(kSkin, 0.38));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  Ellipse(cr, 31.2, cy + 1.8, 1.3, 2.2);
  SetColor(cr, Lighter(kSkin, 0.4), 0.7);
  cairo_fill(cr);
  if (smile) {
    cairo_move_to(cr, 27.8, cy + 8.4);
    cairo_curve_to(cr, 30, cy + 11.2, 34.5, cy + 11.2, 36.8, cy + 8.2);
    SetColor(cr, Hex(0x7A3A2A));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, 30, cy + 12.6);
    cairo_line_to(cr, 34, cy + 12.6);
    SetColor(cr, Darker(kSkin, 0.2), 0.8);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, 27.5, cy + 10.8);
    cairo_curve_to(cr, 30, cy + 9.4, 34, cy + 9.4, 36.5, cy + 10.8);
    SetColor(cr, Hex(0x5A3024));
    cairo_set_line_width(cr, 1.7);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawStar(cairo_t* cr, Pt c, double r, Rgb col) {
  cairo_new_path(cr);
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5;
    double rr = i % 2 ? r * 0.42 : r;
    cairo_line_to(cr, c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
  }
  cairo_close_path(cr);
  ShadeFill(cr, col, 1.0);
}

void DrawHeroHead(cairo_t* cr) {
  // Shoulders and collar.
  cairo_move_to(cr, 6, 64);
  cairo_curve_to(cr, 8, 55, 18, 52, 32, 52);
  cairo_curve_to(cr, 46, 52, 56, 55, 58, 64);
  cairo_close_path(cr);
  ShadeFill(cr, kTunic, 1.8);
  Blob(cr, Pt{32, 51}, 8, 5, 0, Darker(kSkin, 0.08), 1.5);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 32 + s * 3, 54);
    cairo_line_to(cr, 32 + s * 13, 56);
    cairo_line_to(cr, 32 + s * 9, 61);
    cairo_close_path(cr);
    ShadeFill(cr, kTunic, 1.4);
    RoundRect(cr, s < 0 ? 21 : 37.5, 56.5, 5.5, 3.2, 0.8);
    ShadeFill(cr, Hex(0x9C2F3A), 0.9);  // collar tabs
  }
  DrawFace(cr, 36.5, 13.5, 14, kSkin);
  // Shade under the helmet brim.
  Ellipse(cr, 32, 26, 13, 5);
  SetColor(cr, Darker(kSkin, 0.3), 0.45);
  cairo_fill(cr);
  DrawEyes(cr, 34.5, 5.8, 0.6, Hex(0x6A5232), 0);
  DrawNoseMouth(cr, 36, true);
  // Helmet: round dome with a small brim.
  cairo_move_to(cr, 8, 27);
  cairo_curve_to(cr, 8, 11, 19, 3, 32, 3);
  cairo_curve_to(cr, 45, 3, 56, 11, 56, 27);
  cairo_curve_to(cr, 47, 23.5, 17, 23.5, 8, 27);
  cairo_close_path(cr);
  DomeFill(cr, kHelmet, Pt{22, 9}, Pt{32, 16}, 28, 0.42, 0.3, 1.9);
  cairo_move_to(cr, 10, 23.5);
  cairo_curve_to(cr, 20, 20, 44, 20, 54, 23.5);
  SetColor(cr, Darker(kHelmet, 0.4), 0.7);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Ellipse(cr, 21, 10, 6, 3);
  SetColor(cr, Lighter(kHelmet, 0.7), 0.45);
  cairo_fill(cr);
  DrawStar(cr, Pt{32, 14}, 5, Hex(0xD2362C));
}

void DrawEnemyHead(cairo_t* cr) {
  const Rgb helmet = pal::kEnemyHelmet, grey = pal::kFieldGrey;
  cairo_move_to(cr, 8, 64);
  cairo_curve_to(cr, 9, 55, 19, 52, 32, 52);
  cairo_curve_to(cr, 45, 52, 55, 55, 56, 64);
  cairo_close_path(cr);
  ShadeFill(cr, grey, 1.8);
  // Dark collar with pale braid tabs.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 32 + s * 2, 53);
    cairo_line_to(cr, 32 + s * 12.5, 55);
    cairo_line_to(cr, 32 + s * 8, 61);
    cairo_close_path(cr);
    ShadeFill(cr, pal::kDarkGrey, 1.4);
    cairo_move_to(cr, 32 + s * 5, 56.5);
    cairo_line_to(cr, 32 + s * 9.5, 57);
    SetColor(cr, Hex(0xB9BCAF));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  DrawFace(cr, 37, 12.5, 14, Hex(0xD6A57C));
  // Deep shadow under the visor.
  Ellipse(cr, 32, 29.5, 12.5, 5.5);
  SetColor(cr, Darker(kSkin, 0.45), 0.55);
  cairo_fill(cr);
  DrawEyes(cr, 35, 5.4, 2.0, Hex(0x5E7484), 0.6);
  DrawNoseMouth(cr, 37, false);
  // Coal-scuttle helmet: dome, the visor over the eyes and the skirt
  // flaring down past the ears.
  cairo_move_to(cr, 4, 43);
  cairo_curve_to(cr, 6, 38, 8, 33, 9, 27);
  cairo_curve_to(cr, 9, 11, 19, 3, 32, 3);
  cairo_curve_to(cr, 45, 3, 55, 11, 55, 27);
  cairo_curve_to(cr, 56, 33, 58, 38, 60, 43);
  cairo_curve_to(cr, 56, 44, 52, 42, 49, 39);
  cairo_curve_to(cr, 48, 34, 47, 30, 46, 28.5);
  cairo_curve_to(cr, 38, 26, 26, 26, 18, 28.5);
  cairo_curve_to(cr, 17, 30, 16, 34, 15, 39);
  cairo_curve_to(cr, 12, 42, 8, 44, 4, 43);
  cairo_close_path(cr);
  DomeFill(cr, helmet, Pt{22, 10}, Pt{32, 20}, 32, 0.4, 0.32, 1.9);
  // The step between dome and skirt.
  cairo_move_to(cr, 10, 30);
  cairo_curve_to(cr, 20, 23, 44, 23, 54, 30);
  SetColor(cr, Darker(helmet, 0.45), 0.75);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  Ellipse(cr, 21, 11, 6.5, 3.2);
  SetColor(cr, Lighter(helmet, 0.7), 0.4);
  cairo_fill(cr);
  for (int s = -1; s <= 1; s += 2) {
    Blob(cr, Pt{32.0 + s * 19, 22}, 1.4, 1.4, 0, Lighter(helmet, 0.25), 0.9);  // vent rivets
  }
}

// ---------------------------------------------------------------- breakthrough helmet

// Side view of the coal-scuttle helmet facing left: the profile alone must read
// at a fifth of a cell.
void HelmetProfile(cairo_t* cr) {
  cairo_move_to(cr, 2.5, 27.5);
  cairo_curve_to(cr, 2.5, 17, 11, 3.5, 25, 3.5);
  cairo_curve_to(cr, 36, 3.5, 42, 11, 42, 21);
  cairo_curve_to(cr, 42, 27, 44, 31.5, 46.5, 35.5);
  cairo_curve_to(cr, 43, 36.8, 39, 36.5, 36.5, 35.2);
  cairo_curve_to(cr, 31, 32.5, 25, 29.5, 17, 28.8);
  cairo_curve_to(cr, 11, 28.4, 6.5, 28.6, 2.5, 27.5);
  cairo_close_path(cr);
}

void DrawKaska(cairo_t* cr, bool dented) {
  const Rgb helmet = pal::kEnemyHelmet;
  HelmetProfile(cr);
  DomeFill(cr, helmet, Pt{17, 9}, Pt{24, 18}, 27, 0.45, 0.35, 2.4);
  cairo_move_to(cr, 8, 24);
  cairo_curve_to(cr, 18, 22, 31, 22.5, 41.5, 26);
  SetColor(cr, Darker(helmet, 0.5), 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Ellipse(cr, 16, 9.5, 6.5, 2.8);
  SetColor(cr, Lighter(helmet, 0.75), 0.5);
  cairo_fill(cr);
  Blob(cr, Pt{33, 17}, 1.7, 1.7, 0, Lighter(helmet, 0.2), 1.0);
  if (!dented) return;
  // A dent in the crown (its upper rim in shadow, the lower one catching the
  // light) and a scored line where a shot glanced off.
  cairo_save(cr);
  Ellipse(cr, 27.5, 10.5, 5.5, 3.4);
  SetColor(cr, Darker(helmet, 0.3), 0.9);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 27.5, 10.5);
  cairo_scale(cr, 1, 0.62);
  cairo_arc(cr, 0, 0, 5.5, M_PI * 1.0, M_PI * 1.9);
  cairo_restore(cr);
  SetColor(cr, Darker(helmet, 0.6));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_save(cr);
  cairo_translate(cr, 27.5, 10.5);
  cairo_scale(cr, 1, 0.62);
  cairo_arc(cr, 0, 0, 5.5, M_PI * 0.05, M_PI * 0.85);
  cairo_restore(cr);
  SetColor(cr, Lighter(helmet, 0.6));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_move_to(cr, 9, 19);
  cairo_line_to(cr, 18, 16);
  cairo_move_to(cr, 11.5, 21.5);
  cairo_line_to(cr, 17, 19.5);
  SetColor(cr, Lighter(helmet, 0.6), 0.9);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- bonus slot icons

// The bonus medal's face and rim in the same colour as the bonus that fills
// the slot, kept in the upper left so the timer printed at the lower right
// stays readable.
void DrawBadge(cairo_t* cr, Pt c, double r, Rgb face) {
  Glow(cr, c, r + 6, Lighter(face, 0.6), 0.6);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * M_PI);
  DomeFill(cr, Lighter(face, 0.5), c - Pt{r * 0.4, r * 0.45}, c, r, 0.55, 0.35, 1.8);
  double inner = r - 3.6;
  cairo_arc(cr, c.x, c.y, inner, 0, 2 * M_PI);
  DomeFill(cr, face, c - Pt{inner * 0.35, inner * 0.4}, c, inner, 0.3, 0.45, 0);
  cairo_arc(cr, c.x, c.y, inner, 0, 2 * M_PI);
  SetColor(cr, Darker(face, 0.55));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void BadgeGloss(cairo_t* cr, Pt c, double r) {
  cairo_save(cr);
  cairo_arc(cr, c.x, c.y, r - 5.5, M_PI * 1.05, M_PI * 1.55);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, Rgb{1, 1, 1}, 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Rapid fire: three rounds side by side with speed streaks.
void IconRounds(cairo_t* cr, Pt c) {
  const Rgb brass = Hex(0xE9BE50), copper = Hex(0xD47C3A);
  for (int i = -1; i <= 1; ++i) {
    double x = c.x + i * 7, y = c.y - 2 - 2.5 * (i == 0);
    cairo_move_to(cr, x, y + 10.5);
    cairo_line_to(cr, x, y + 13);
    SetColor(cr, Hex(0xFFF9EA), 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    RoundRect(cr, x - 2.8, y, 5.6, 9, 0.8);
    ShadeFill(cr, brass, 1.4);
    cairo_move_to(cr, x - 2.8, y + 0.5);
    cairo_curve_to(cr, x - 2.8, y - 3.5, x - 1, y - 6.5, x, y - 7);
    cairo_curve_to(cr, x + 1, y - 6.5, x + 2.8, y - 3.5, x + 2.8, y + 0.5);
    cairo_close_path(cr);
    ShadeFill(cr, copper, 1.4);
  }
}

void IconMagnet(cairo_t* cr, Pt c) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y + 1);
  cairo_rotate(cr, 0.35);
  auto path = [&] {
    cairo_move_to(cr, 7.5, -9);
    cairo_line_to(cr, 7.5, 0);
    cairo_arc(cr, 0, 0, 7.5, 0, M_PI);
    cairo_line_to(cr, -7.5, -9);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  path();
  SetColor(cr, OutlineOf(Hex(0xD8322A)));
  cairo_set_line_width(cr, 9.5);
  cairo_stroke(cr);
  path();
  cairo_pattern_t* g = cairo_pattern_create_linear(-9, -9, 9, 9);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.45, 0.38);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.1, 0.08);
  cairo_set_source(cr, g);
  cairo_set_line_width(cr, 6.3);
  cairo_stroke(cr);
  cairo_pattern_destroy(g);
  for (int s = -1; s <= 1; s += 2) {
    RoundRect(cr, s * 7.5 - 3.3, -13, 6.6, 4.5, 1);
    ShadeFill(cr, Hex(0xD8DCE0), 1.3);
  }
  cairo_restore(cr);
  // Field lines.
  cairo_save(cr);
  SetColor(cr, Rgb{1, 1, 1}, 0.8);
  cairo_set_line_width(cr, 1.2);
  for (int i = 0; i < 2; ++i) {
    cairo_arc(cr, c.x + 5, c.y - 12, 4 + i * 3.5, M_PI * 1.1, M_PI * 1.8);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void IconRocket(cairo_t* cr, Pt c) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, M_PI / 4);
  // Flame from the tail.
  cairo_move_to(cr, -3.5, 8);
  cairo_curve_to(cr, -3, 13, -1, 16, 0, 19);
  cairo_curve_to(cr, 1, 16, 3, 13, 3.5, 8);
  cairo_close_path(cr);
  SetColor(cr, pal::kFire2);
  cairo_fill(cr);
  Ellipse(cr, 0, 11, 1.8, 3.5);
  SetColor(cr, pal::kFire1);
  cairo_fill(cr);
  for (int s = -1; s <= 1; s += 2) {  // fins
    cairo_move_to(cr, s * 3.5, 2);
    cairo_line_to(cr, s * 8, 9);
    cairo_line_to(cr, s * 3.5, 8);
    cairo_close_path(cr);
    ShadeFill(cr, Hex(0xC8342B), 1.3);
  }
  cairo_move_to(cr, -4, 8.5);
  cairo_line_to(cr, -4, -6);
  cairo_curve_to(cr, -4, -10, -2, -13, 0, -15);
  cairo_curve_to(cr, 2, -13, 4, -10, 4, -6);
  cairo_line_to(cr, 4, 8.5);
  cairo_close_path(cr);
  ShadeFill(cr, Hex(0xE6E2D6), 1.5);
  cairo_move_to(cr, -3.2, -8);
  cairo_curve_to(cr, -2.5, -11, -1.5, -13, 0, -14.5);
  cairo_curve_to(cr, 1.5, -13, 2.5, -11, 3.2, -8);
  cairo_close_path(cr);
  SetColor(cr, Hex(0xC8342B));
  cairo_fill(cr);
  cairo_restore(cr);
}

// Slow-down: a snail under its spiral shell.
void IconSnail(cairo_t* cr, Pt c) {
  const Rgb shell = Hex(0xF0C46A), body = Hex(0xF1E6C8);
  cairo_move_to(cr, c.x - 13, c.y + 9);
  cairo_curve_to(cr, c.x - 10, c.y + 4, c.x + 6, c.y + 4, c.x + 9, c.y + 1);
  cairo_curve_to(cr, c.x + 10, c.y - 3, c.x + 14, c.y - 3, c.x + 14, c.y + 2);
  cairo_curve_to(cr, c.x + 14, c.y + 7, c.x + 8, c.y + 10, c.x - 13, c.y + 9);
  cairo_close_path(cr);
  ShadeFill(cr, body, 1.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int s = 0; s < 2; ++s) {  // eye stalks
    double x = c.x + 10 + s * 3.2;
    cairo_move_to(cr, x, c.y - 1);
    cairo_line_to(cr, x + 1.5 + s, c.y - 8);
    SetColor(cr, OutlineOf(body));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_arc(cr, x + 1.5 + s, c.y - 8, 1.3, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_arc(cr, c.x - 2, c.y - 1, 9, 0, 2 * M_PI);
  ShadeFill(cr, shell, 1.6);
  cairo_new_path(cr);
  for (int i = 0; i <= 40; ++i) {  // the spiral
    double t = i / 40.0, a = -M_PI / 2 + t * 4.2 * M_PI, rr = 7.2 * (1 - t * 0.85);
    cairo_line_to(cr, c.x - 2 + std::cos(a) * rr, c.y - 1 + std::sin(a) * rr);
  }
  SetColor(cr, Darker(shell, 0.5));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void IconPlane(cairo_t* cr, Pt c) {
  const Rgb body = Hex(0x6F8A3A);
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  // A falling bomb below the tail.
  Blob(cr, Pt{9, 11}, 2.2, 3.6, -0.2, Hex(0x4B5258), 1.1);
  RoundRect(cr, -15, -5, 30, 6.5, 3);  // wings
  ShadeFill(cr, body, 1.5);
  RoundRect(cr, -6, 8, 12, 4, 2);  // tailplane
  ShadeFill(cr, body, 1.4);
  cairo_move_to(cr, -2.6, -11);
  cairo_curve_to(cr, -3, -4, -2.4, 6, -1, 12);
  cairo_line_to(cr, 1, 12);
  cairo_curve_to(cr, 2.4, 6, 3, -4, 2.6, -11);
  cairo_close_path(cr);
  ShadeFill(cr, Lighter(body, 0.08), 1.5);
  Ellipse(cr, 0, -4, 1.8, 2.6);  // canopy
  SetColor(cr, Hex(0xA9D8F0));
  cairo_fill(cr);
  DrawStar(cr, Pt{-10, -2}, 2.6, Hex(0xD2362C));
  DrawStar(cr, Pt{10, -2}, 2.6, Hex(0xD2362C));
  Ellipse(cr, 0, -12.5, 6.5, 1.6);  // spinning propeller
  SetColor(cr, Rgb{1, 1, 1}, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawBonusLabel(cairo_t* cr, int slot) {
  using IconFn = void (*)(cairo_t*, Pt);
  // Slot order: rapid fire, magnet, rockets, slow-down, friendly plane, points x5.
  static const uint32_t kFace[6] = {0xD63A2E, 0x3552C8, 0xEE7A1C, 0x17A7A0, 0x3A9BE0, 0xD23E93};
  static const IconFn kIcon[5] = {IconRounds, IconMagnet, IconRocket, IconSnail, IconPlane};
  if (slot < 5) {
    const Pt c{22, 22};
    DrawBadge(cr, c, 19.5, Hex(kFace[slot]));
    kIcon[slot](cr, c + Pt{0, 1});
    BadgeGloss(cr, c, 19.5);
    return;
  }
  // Points x5: the game writes "x5" across this medal, so its face stays dark
  // and plain for the text; stars ride on the rim.
  const Pt m{40, 37};
  const Rgb face = Hex(kFace[5]);
  DrawBadge(cr, m, 22, face);
  cairo_arc(cr, m.x, m.y, 17, 0, 2 * M_PI);
  SetColor(cr, Darker(face, 0.6), 0.85);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    double a = M_PI * (1.05 + i * 0.2);
    DrawStar(cr, m + Pt{std::cos(a) * 20, std::sin(a) * 20}, i == 1 ? 6.5 : 5, pal::kGold);
  }
}

}  // namespace

void RegisterHeroPictures(Registry& r) {
  r.Add("kobrik", 78, 150, 8, [](cairo_t* cr, int f, int, double, double) { DrawWalker(cr, f); });
  r.Add("kobrik_diwet", 78, 150, 4, [](cairo_t* cr, int f, int, double, double) { DrawIdle(cr, f); });
  r.Add("kobrik_strelba", 78, 150, 4, [](cairo_t* cr, int f, int, double, double) { DrawFiring(cr, f); });
  r.Add("kobrik_dead", 78, 150, 8, [](cairo_t* cr, int f, int, double, double) { DrawDying(cr, f); });
  r.Add("kobrik_priz", 78, 150, 6, [](cairo_t* cr, int f, int, double, double) { DrawCheer(cr, f); });
  r.Add("kobrik_bullet", 16, 24, 1, [](cairo_t* cr, int, int, double w, double h) { DrawBullet(cr, w, h); });
  r.Add("golova_kobriki", 64, 64, 1, [](cairo_t* cr, int, int, double, double) { DrawHeroHead(cr); });
  r.Add("golova_nemca", 64, 64, 1, [](cairo_t* cr, int, int, double, double) { DrawEnemyHead(cr); });
  r.Add("kaska", 48, 40, 2, [](cairo_t* cr, int f, int, double, double) {
    if (f == 1) {
      // The icon: the HUD shows the helmets not yet lost at 40% opacity over
      // every battlefield, dark firs included; a cream rim round the dark
      // outline keeps them readable there. Shrunk a little so the rim fits.
      cairo_translate(cr, 24, 20);
      cairo_scale(cr, 0.84, 0.84);
      cairo_translate(cr, -24, -20);
      HelmetProfile(cr);
      SetColor(cr, Hex(0xEDE3C4), 0.95);
      cairo_set_line_width(cr, 8);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    DrawKaska(cr, f == 0);
  });
  r.Add("bonus_label", 64, 64, 6, [](cairo_t* cr, int f, int, double, double) { DrawBonusLabel(cr, f); });
}

}  // namespace ag
