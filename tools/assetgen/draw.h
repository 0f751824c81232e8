// Small drawing vocabulary shared by the picture modules, so every figure
// gets the same outline weight, light direction and palette.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace ag {

struct Rgb {
  double r, g, b;
};

// 0xRRGGBB to cairo colour.
constexpr Rgb Hex(uint32_t v) {
  return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Fill the current path with a top-left lit gradient between light and dark
// tones of `base`, then stroke a dark outline of `outline` px. Consumes the path.
void ShadeFill(cairo_t* cr, Rgb base, double outline = 1.8, double x0 = 0, double y0 = 0, double x1 = 0,
               double y1 = 0);
// Same, with an explicit linear gradient box; the gradient runs from (x0,y0)
// light to (x1,y1) dark.
void ShadeFillBox(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1, double outline = 1.8);
void Outline(cairo_t* cr, Rgb base, double width = 1.8);  // strokes, keeps nothing

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Deterministic pseudo-random numbers for texture detail.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
  uint32_t Next();
  double Uniform(double lo, double hi);  // [lo, hi)
  int Int(int n);                        // [0, n)

 private:
  uint32_t s_;
};

// Palette of the art direction.
namespace pal {
constexpr Rgb kOlive = Hex(0x5B6B2F), kKhaki = Hex(0x9A8F55), kSkin = Hex(0xD9A877),
              kHeroHelmet = Hex(0x4A5527);
constexpr Rgb kFieldGrey = Hex(0x6E7564), kDarkGrey = Hex(0x3F443A), kEnemyHelmet = Hex(0x575D4F),
              kArmband = Hex(0xA3312B);
constexpr Rgb kStem = Hex(0xEDE3C4), kCap1 = Hex(0xC8752B), kCap2 = Hex(0xB8432E), kCap3 = Hex(0xD9A23A),
              kCap4 = Hex(0x8E5A2E), kCap5 = Hex(0xC9463D);
constexpr Rgb kAcid = Hex(0x7FD13B), kGold = Hex(0xF2C230);
constexpr Rgb kGrassLight = Hex(0x6F8F3A), kGrassDark = Hex(0x4E6B2A), kEarth = Hex(0x8A6E45),
              kSand = Hex(0xC9B27C), kWater = Hex(0x3C6E8F);
constexpr Rgb kFire1 = Hex(0xFFF3B0), kFire2 = Hex(0xFF9A2E), kFire3 = Hex(0xC2401B), kSmoke1 = Hex(0x8C8C8C),
              kSmoke2 = Hex(0x4A4A4A);
constexpr Rgb kPanel = Hex(0x2E3324), kBorder = Hex(0xC9B27C), kText = Hex(0x10DDBD),
              kHighlight = Hex(0xF2C230);
constexpr Rgb kOutline = Hex(0x1E2016);
}  // namespace pal

}  // namespace ag
