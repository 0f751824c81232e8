/*
 * Turns fills, borders, captions and fallback button panels into plain canvas calls, either flat
 * rectangles or text output. Colours are packed ARGB values that are faded or mixed first and then
 * handed to the canvas. GuiDrawPanel builds on the same inset and frame helpers that the controls
 * call directly. Nothing is kept between calls, so what ends up on top depends only on the order
 * of drawing.
 */
#include "platform/gui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/gui_controls.h"

namespace zx {

namespace {

// Limits the rectangles one blended fill costs: an area 480 pixels high draws as 24 bands of 20
// pixels.
constexpr int kMaxBands = 24;

bool Uniform(const GuiFill& f) {
  return f.colors[0] == f.colors[1] && f.colors[0] == f.colors[2] && f.colors[0] == f.colors[3];
}

// An fx of 0 selects the default blend.
int Fx(const GuiFill& f) { return f.fx != 0 ? f.fx : kFxBlend; }

}  // namespace

RectF GuiInset(const RectF& r, float by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// Scales the alpha and leaves the colour bits alone. The scale is clamped to 0..1, so alpha never
// rises: 128 at 0.5 becomes 64.
Argb GuiFade(Argb c, float alphaScale) {
  int a = static_cast<int>(std::lround(ArgbA(c) * std::clamp(alphaScale, 0.0f, 1.0f)));
  return (c & 0x00FFFFFF) | (static_cast<Argb>(a) << 24);
}

// Mixes each channel on its own, alpha included. t is not clamped and has to stay within 0..1;
// from 100 to 200 at 0.25 a channel becomes 125.
Argb GuiMix(Argb a, Argb b, float t) {
  auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return MakeArgb(ch(ArgbA(a), ArgbA(b)), ch(ArgbR(a), ArgbR(b)), ch(ArgbG(a), ArgbG(b)),
                  ch(ArgbB(a), ArgbB(b)));
}

void GuiDrawFill(TCanvas& canvas, const RectF& rect, const GuiFill& fill) {
  if (!fill.enabled) return;
  RectF r = GuiInset(rect, static_cast<float>(fill.inset));
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (Uniform(fill)) {
    canvas.FillRect(r, fill.colors[0], Fx(fill));
    return;
  }
  // Left and right edges alike: a top-to-bottom blend in rows; otherwise a
  // left-to-right blend of the row averages in columns.
  const Argb* c = fill.colors;
  const bool vertical = c[0] == c[1] && c[3] == c[2];
  const float length = vertical ? r.bottom - r.top : r.right - r.left;
  // About one band per two pixels: 30 pixels give 15 bands, and anything thinner than 2 still gets
  // one.
  const int bands = std::clamp(static_cast<int>(length / 2), 1, kMaxBands);
  // Band edges on whole pixels, so the bands tile without seams.
  const float start = vertical ? r.top : r.left;
  for (int i = 0; i < bands; ++i) {
    // Sampled at the middle of the band, so 4 bands use 0.125, 0.375, 0.625 and 0.875.
    const float t = (i + 0.5f) / bands;
    const float a = std::round(start + length * i / bands), b = std::round(start + length * (i + 1) / bands);
    if (b <= a) continue;
    if (vertical) {
      canvas.FillRect({r.left, a, r.right, b}, GuiMix(c[0], c[3], t), Fx(fill));
    } else {
      const Argb left = GuiMix(c[0], c[3], 0.5f), right = GuiMix(c[1], c[2], 0.5f);
      canvas.FillRect({a, r.top, b, r.bottom}, GuiMix(left, right, t), Fx(fill));
    }
  }
}

void GuiDrawFrame(TCanvas& canvas, const RectF& rect, const GuiFill& fill) {
  if (!fill.enabled || fill.lineWidth <= 0) return;
  RectF r = GuiInset(rect, static_cast<float>(fill.inset));
  // Limited to half the smaller side, so opposite edges meet instead of crossing: a line of 6 in a
  // box 8 high is drawn 4 thick.
  const float w =
      std::min(static_cast<float>(fill.lineWidth), std::min(r.right - r.left, r.bottom - r.top) / 2);
  if (w <= 0) return;
  const int fx = Fx(fill);
  canvas.FillRect({r.left, r.top, r.right, r.top + w}, fill.colors[0], fx);
  // The side edges stop short of the top and bottom ones; otherwise a translucent border would
  // blend twice at the corners.
  canvas.FillRect({r.right - w, r.top + w, r.right, r.bottom - w}, fill.colors[1], fx);
  canvas.FillRect({r.left, r.bottom - w, r.right, r.bottom}, fill.colors[2], fx);
  canvas.FillRect({r.left, r.top + w, r.left + w, r.bottom - w}, fill.colors[3], fx);
}

void GuiDrawText(TCanvas& canvas, const TFont* font, const GuiFontBlock& style, const std::string& text,
                 float x, float y, Argb color) {
  if (!font || text.empty()) return;
  // The shadow fades with the text (disabled and fading captions).
  Argb shadow = GuiFade(style.shadowColor, ArgbA(color) / 255.0f);
  if (ArgbA(shadow) > 0) {
    // The outline replaces the drop shadow, so shadowX and shadowY are ignored while it is on.
    if (style.outline) {
      static const int kRing[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
      for (const auto& d : kRing) canvas.TextOut(font, text, x + d[0], y + d[1], shadow);
    } else if (style.shadowX != 0 || style.shadowY != 0) {
      canvas.TextOut(font, text, x + style.shadowX, y + style.shadowY, shadow);
    }
  }
  canvas.TextOut(font, text, x, y, color);
}

PointF GuiAlignText(TCanvas& canvas, const TFont* font, const std::string& text, const RectF& r,
                    int horizontal, int vertical) {
  float w = font ? static_cast<float>(canvas.TextWidth(font, text)) : 0;
  float h = font ? static_cast<float>(canvas.TextHeight(font, text.empty() ? "Ay" : text)) : 0;
  PointF p{r.left, r.top};
  // Text wider than the rectangle makes the gap negative and sticks out on both sides: 60 in a
  // width of 50 starts 5 to the left.
  if (horizontal == 1) p.x = std::floor(r.left + (r.right - r.left - w) / 2);
  if (horizontal == 2) p.x = r.right - w;
  if (vertical == 1) p.y = std::floor(r.top + (r.bottom - r.top - h) / 2);
  if (vertical == 2) p.y = r.bottom - h;
  return p;
}

// From the outside in: a 2 pixel edge, 1 pixel of bare body, a 1 pixel inner line, then the shine
// along the top.
void GuiDrawPanel(TCanvas& canvas, const RectF& r, GuiLook look) {
  Argb body = kGuiPanel, edge = kGuiBorder, shine = 0x30FFF3D0, inner = 0x40C9B27C;
  switch (look) {
    case GuiLook::kNormal:
      break;
    case GuiLook::kHover:
      body = 0xEB3B4230;
      edge = kGuiHighlight;
      shine = 0x40FFF3D0;
      inner = 0x70F2C230;
      break;
    case GuiLook::kDown:
      body = 0xF21F2318;
      edge = kGuiHighlight;
      shine = 0x50000000;  // pressed in: the top edge falls into shade
      inner = 0x50F2C230;
      break;
    case GuiLook::kDisabled:
      body = 0x992E3324;
      edge = 0x66C9B27C;
      shine = 0;
      inner = 0x20C9B27C;
      break;
  }
  canvas.FillRect(GuiInset(r, 2), body, kFxBlend);
  GuiDrawFrame(canvas, r, GuiFill::Solid(edge, 2));
  GuiDrawFrame(canvas, GuiInset(r, 3), GuiFill::Solid(inner, 1));
  if (ArgbA(shine) > 0) canvas.FillRect({r.left + 4, r.top + 4, r.right - 4, r.top + 5}, shine, kFxBlend);
}

}  // namespace zx
