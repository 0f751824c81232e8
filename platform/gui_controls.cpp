// Panels, buttons, labels, pictures and gauges.
#include "platform/gui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/gui_draw.h"

namespace zx {

namespace {

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kHoverGlow = 0x50FFFFFF;  // the brightening pass over a hovered picture
constexpr Argb kDisabledCaption = 0xFF6E7564;

// "left"/"center"/"right" (or 0..2) and "top"/"center"/"bottom".
bool ParseAlign(const GuiProperty& p, const char* a, const char* b, const char* c, int& out) {
  int v = -1;
  // A number outside 0..2 falls through to the names and fails there. `out` is written only on
  // success, so a bad value leaves the caller's setting alone.
  if (GuiPropInt(p, v) && v >= 0 && v <= 2) {
    out = v;
    return true;
  }
  const char* names[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    if (GuiNameEquals(p.text, names[i]) || (i == 1 && GuiNameEquals(p.text, "centre"))) {
      out = i;
      return true;
    }
  }
  return false;
}

void DrawStretched(TCanvas& canvas, const TImage* img, int pattern, const RectF& r, Argb tint, int fx) {
  canvas.DrawImageStretched(img, pattern, r, tint, tint, tint, tint, fx);
}

}  // namespace

// --- TGuiForm ---------------------------------------------------------------

GuiPropResult TGuiForm::SetProperty(const GuiProperty& p) {
  // The form's own names are tried first and the rest go to the base class, which handles
  // position, size and the common flags.
  GuiPropChain c(p);
  c.Set("Image", Image).Set("Pattern", Pattern).Fill("bkgrnd", Background).Fill("border", Border);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

void TGuiForm::Draw(GuiDrawContext& ctx) {
  const RectF r = Bounds();
  // A picture replaces both background and border. When it cannot be found the panel is drawn from
  // its fills instead, and OverPicture is not called.
  if (const TImage* img = ctx.Image(Image)) {
    DrawStretched(ctx.canvas, img, Pattern, r, kWhite, kFxBlend);
    if (OverPicture) OverPicture(ctx.canvas, r.left, r.top);
    return;
  }
  GuiDrawFill(ctx.canvas, r, Background);
  GuiDrawFrame(ctx.canvas, r, Border);
  if (Border.enabled && Border.lineWidth > 0) {
    // A faint second line inside the border gives the panel its edge.
    float in = static_cast<float>(Border.inset + Border.lineWidth + 3);
    // The line sits 3 pixels past the border's inner edge: inset 2 and line width 1 put it 6
    // pixels in from the bounds.
    GuiDrawFrame(ctx.canvas, GuiInset(r, in), GuiFill::Solid(GuiFade(Border.colors[0], 0.3f), 1));
  }
}

// --- TGuiButton -------------------------------------------------------------

TGuiButton::TGuiButton() {
  SetSize(160, 40);
  // Both colours are the same, so hovering does not change a disabled caption.
  DisabledFont.style.color = DisabledFont.style.hoverColor = kDisabledCaption;
}

GuiPropResult TGuiButton::SetProperty(const GuiProperty& p) {
  GuiPropChain c(p);
  c.Set("Image", Image)
      .Set("NormalGlyph", NormalGlyph)
      .Set("ClickedGlyph", ClickedGlyph)
      .Set("DisabledGlyph", DisabledGlyph)
      .Set("HoverGlyph", HoverGlyph)
      .Set("Caption", Caption)
      .Font("font", Font)
      .Font("disabledfont", DisabledFont);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

int TGuiButton::CurrentGlyph() const {
  // Usable also looks at the parents, so a button in a disabled panel shows its disabled picture.
  if (!Usable()) return DisabledGlyph;
  return Pressed() ? ClickedGlyph : NormalGlyph;
}

void TGuiButton::Draw(GuiDrawContext& ctx) {
  const bool usable = Usable();
  const bool down = usable && Pressed();
  const bool lit = usable && Hovered();
  const RectF r = Bounds();
  if (const TImage* img = ctx.Image(Image)) {
    int glyph = CurrentGlyph();
    // A press takes precedence over hover, and a negative HoverGlyph means there is no separate
    // hover picture.
    if (lit && !down && HoverGlyph >= 0) glyph = HoverGlyph;
    DrawStretched(ctx.canvas, img, glyph, r, kWhite, kFxBlend);
    // Without a hover picture the same sub-image is drawn again additively to brighten it. This
    // applies during a press too, since a pressed button is also hovered.
    if (lit && HoverGlyph < 0) DrawStretched(ctx.canvas, img, glyph, r, kHoverGlow, kFxAdd);
  } else {
    // Without a picture sub-image 0 is the raised panel and any other
    // number the lit, pressed-in one (selected tabs, toggles).
    GuiLook look = !usable                      ? GuiLook::kDisabled
                   : (down || NormalGlyph != 0) ? GuiLook::kDown
                   : lit                        ? GuiLook::kHover
                                                : GuiLook::kNormal;
    GuiDrawPanel(ctx.canvas, r, look);
  }
  DrawCaption(ctx, lit, down);
}

void TGuiButton::DrawCaption(GuiDrawContext& ctx, bool lit, bool down) {
  if (Caption.empty()) return;
  const GuiFont& font = Usable() ? Font : DisabledFont;
  const TFont* f = ctx.Font(font);
  if (!f) return;
  PointF at = GuiAlignText(ctx.canvas, f, Caption, Bounds(), 1, 1);
  // The caption moves one pixel right and down while pressed; the picture or panel stays in place.
  const float shift = down ? 1.0f : 0.0f;
  GuiDrawText(ctx.canvas, f, font.style, Caption, at.x + shift, at.y + shift,
              lit ? font.style.hoverColor : font.style.color);
}

// --- TGuiLabel --------------------------------------------------------------

GuiPropResult TGuiLabel::SetProperty(const GuiProperty& p) {
  // Alignment and Layout accept words as well as numbers, which the plain integer conversion in
  // the chain does not cover, so they are handled before it.
  if (GuiNameEquals(p.name, "Alignment")) {
    int v = 0;
    if (!ParseAlign(p, "left", "center", "right", v)) return GuiPropResult::kBadValue;
    Alignment = static_cast<GuiAlign>(v);
    return GuiPropResult::kApplied;
  }
  if (GuiNameEquals(p.name, "Layout")) {
    return ParseAlign(p, "top", "center", "bottom", Layout) ? GuiPropResult::kApplied
                                                            : GuiPropResult::kBadValue;
  }
  GuiPropChain c(p);
  // Both names write the same field, so whichever is applied later wins.
  c.Set("Caption", Caption).Set("Text", Caption).Font("font", Font);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

void TGuiLabel::Draw(GuiDrawContext& ctx) {
  const TFont* f = ctx.Font(Font);
  if (!f || Caption.empty()) return;
  PointF at = GuiAlignText(ctx.canvas, f, Caption, Bounds(), static_cast<int>(Alignment), Layout);
  // A label has no separate disabled font, so its own colour is faded instead.
  Argb color = Usable() ? Font.style.color : GuiFade(Font.style.color, 0.5f);
  GuiDrawText(ctx.canvas, f, Font.style, Caption, at.x, at.y, color);
}

// --- TGuiPaint --------------------------------------------------------------

GuiPropResult TGuiPaint::SetProperty(const GuiProperty& p) {
  GuiPropChain c(p);
  c.Set("Image", Image).Set("Pattern", Pattern).Set("Stretch", Stretch).Set("Alpha", Alpha);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

void TGuiPaint::Draw(GuiDrawContext& ctx) {
  const TImage* img = ctx.Image(Image);
  if (!img) return;
  // Alpha comes from the layout unchecked and is limited here to what a colour channel can hold.
  const int a = std::clamp(Alpha, 0, 255);
  if (Stretch) {
    DrawStretched(ctx.canvas, img, Pattern, Bounds(), MakeArgb(a, 255, 255, 255), kFxBlend);
  } else if (a == 255) {
    // Without Stretch only the top left corner is passed on, so the control's width and height do
    // not affect the picture.
    ctx.canvas.DrawImage(img, Pattern, static_cast<float>(Left()), static_cast<float>(Top()), kFxBlend);
  } else {
    ctx.canvas.DrawImageAlpha(img, Pattern, static_cast<float>(Left()), static_cast<float>(Top()), a, a, a, a,
                              kFxBlend);
  }
}

// --- TGuiGauge --------------------------------------------------------------

TGuiGauge::TGuiGauge() {
  SetSize(200, 24);
  // Amber, lighter at the top.
  Bar.colors[0] = Bar.colors[1] = 0xFFF8D25A;
  Bar.colors[2] = Bar.colors[3] = 0xFFC8892A;
}

GuiPropResult TGuiGauge::SetProperty(const GuiProperty& p) {
  GuiPropChain c(p);
  c.Set("Theta", Theta)
      .Set("MinValue", MinValue)
      .Set("MaxValue", MaxValue)
      .Set("Segments", Segments)
      .Fill("bkgrnd", Background)
      .Fill("border", Border)
      .Fill("bar", Bar);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

float TGuiGauge::Fraction() const {
  // Written as a negated test so that equal, reversed and NaN limits all give an empty gauge
  // instead of a bad division. With limits 20 and 60, a Theta of 30 gives 0.25.
  if (!(MaxValue > MinValue)) return 0;
  return std::clamp((Theta - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void TGuiGauge::Draw(GuiDrawContext& ctx) {
  const RectF r = Bounds();
  GuiDrawFill(ctx.canvas, r, Background);
  // Leaves 2 pixels between border and bar: a border line of 1 pads by 3, so the default 200 wide
  // gauge keeps 194 for the bar.
  const float pad = static_cast<float>(Border.enabled ? Border.lineWidth + 2 : 2);
  const RectF area = GuiInset(r, pad);
  const float width = area.right - area.left;
  if (width > 0 && area.bottom > area.top) {
    const float filled = area.left + std::round(width * Fraction());
    // Allows at most one segment per 3 pixels, so the 2 pixel gaps cannot use up the width: 194
    // pixels hold no more than 64 segments. Zero or less means one continuous bar.
    const int n = std::clamp(Segments, 0, static_cast<int>(width / 3));
    const float gap = n > 1 ? 2.0f : 0.0f;
    // Ten segments in 194 pixels leave 176 after nine gaps, or 17.6 each; the last one starts at
    // 176.4 and ends exactly at 194.
    const float seg = n > 0 ? (width - gap * (n - 1)) / n : width;
    for (int i = 0; i < std::max(n, 1); ++i) {
      // Both edges are rounded from the exact position rather than from the previous slot, so
      // rounding errors do not add up along the bar.
      float x0 = std::round(area.left + i * (seg + gap)), x1 = std::round(area.left + i * (seg + gap) + seg);
      // Empty slots stay visible so the scale reads at a glance.
      if (n > 0) ctx.canvas.FillRect({x0, area.top, x1, area.bottom}, 0x30C9B27C, kFxBlend);
      // The fill is measured across the whole width, gaps included, so a slot can be partly lit.
      // With ten segments in 194 pixels, a quarter fills to 49, and the third slot, from 39 to 57,
      // is lit for 10 pixels.
      float end = std::min(x1, filled);
      if (end <= x0) continue;
      GuiDrawFill(ctx.canvas, {x0, area.top, end, area.bottom}, Bar);
      ctx.canvas.FillRect({x0, area.top, end, area.top + 1}, 0x60FFFFFF, kFxBlend);
    }
  }
  // The frame comes last so that the background fill cannot cover it.
  GuiDrawFrame(ctx.canvas, r, Border);
}

}  // namespace zx
