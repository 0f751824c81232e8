// Drawing pieces the controls share: fills, borders, text with its shadow
// and the bordered panel buttons fall back on when they have no picture.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/gui_control.h"

namespace zx {

RectF GuiInset(const RectF& r, float by);
Argb GuiFade(Argb c, float alphaScale);
Argb GuiMix(Argb a, Argb b, float t);

// A fill over the rectangle shrunk by its inset. Four different corner
// colours draw as bands (the canvas fills one colour per rectangle).
void GuiDrawFill(TCanvas& canvas, const RectF& r, const GuiFill& fill);
// A border of the fill's line width along the inside of the rectangle.
void GuiDrawFrame(TCanvas& canvas, const RectF& r, const GuiFill& fill);
// Text with the font's shadow or outline, then the text in `color`.
void GuiDrawText(TCanvas& canvas, const TFont* font, const GuiFontBlock& style, const std::string& text,
                 float x, float y, Argb color);
// Top-left of `text` aligned in `r` (horizontal 0 left, 1 centre, 2 right;
// vertical 0 top, 1 centre, 2 bottom).
PointF GuiAlignText(TCanvas& canvas, const TFont* font, const std::string& text, const RectF& r,
                    int horizontal, int vertical);

enum class GuiLook { kNormal, kHover, kDown, kDisabled };
// The bordered panel of a button without a picture.
void GuiDrawPanel(TCanvas& canvas, const RectF& r, GuiLook look);

}  // namespace zx
