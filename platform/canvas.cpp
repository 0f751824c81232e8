/*
 * Turns each drawing call into one DrawCmd and passes it to the virtual Submit; nothing is painted
 * here. Image calls return on a null image, let ImageCmd fill the common fields, then add their
 * own scale, tint or mirroring and work out the destination corners. The command keeps raw image
 * and font pointers, so those objects must outlive the queued command, while text, corners and
 * colours are copied. The recording canvas stores the commands and estimates text sizes by
 * arithmetic, without real glyphs.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace zx {

namespace {
// Fills the corners clockwise from top-left. DrawRotated builds its own corners and has to keep
// the same order.
void RectCorners(DrawCmd& c, float x0, float y0, float x1, float y1) {
  c.pts[0] = {x0, y0};
  c.pts[1] = {x1, y0};
  c.pts[2] = {x1, y1};
  c.pts[3] = {x0, y1};
}
// White at the given opacity. Clamping lets a fade overshoot: 300 becomes 255 and -20 becomes 0.
Argb WithAlpha(int alpha) { return MakeArgb(std::clamp(alpha, 0, 255), 255, 255, 255); }

// The fields every image command shares.
DrawCmd ImageCmd(DrawCmd::Op op, const TImage* img, int pattern, float x, float y, int fx) {
  DrawCmd c;
  c.op = op;
  c.image = img;
  // This dereferences img, so every caller tests for null first.
  c.pattern = img->ClampPattern(pattern);
  c.x = x;
  c.y = y;
  c.fx = fx;
  return c;
}
}  // namespace

void TCanvas::DrawImage(const TImage* img, int pattern, float x, float y, int fx) {
  if (!img) return;
  DrawCmd c = ImageCmd(DrawCmd::kImage, img, pattern, x, y, fx);
  // The far corner is position plus visible size: a 32 by 16 picture at (10, 20) ends at (42, 36).
  RectCorners(c, x, y, x + img->VisibleWidth(), y + img->VisibleHeight());
  Submit(std::move(c));
}

void TCanvas::DrawImageAlpha(const TImage* img, int pattern, float x, float y, int a1, int a2, int a3, int a4,
                             int fx) {
  if (!img) return;
  DrawCmd c = ImageCmd(DrawCmd::kImageAlpha, img, pattern, x, y, fx);
  c.colors[0] = WithAlpha(a1);
  c.colors[1] = WithAlpha(a2);
  c.colors[2] = WithAlpha(a3);
  c.colors[3] = WithAlpha(a4);
  RectCorners(c, x, y, x + img->VisibleWidth(), y + img->VisibleHeight());
  Submit(std::move(c));
}

void TCanvas::DrawImageScaled(const TImage* img, int pattern, float x, float y, float scale, int fx) {
  if (!img) return;
  DrawCmd c = ImageCmd(DrawCmd::kScaled, img, pattern, x, y, fx);
  // One factor serves both axes and the top-left stays put, so a 32-wide picture at x = 10 with
  // scale 2 ends at 74.
  c.scaleX = c.scaleY = scale;
  RectCorners(c, x, y, x + img->VisibleWidth() * scale, y + img->VisibleHeight() * scale);
  Submit(std::move(c));
}

void TCanvas::DrawImageScaledAlpha(const TImage* img, int pattern, float x, float y, float scale, int alpha,
                                   int fx) {
  if (!img) return;
  DrawCmd c = ImageCmd(DrawCmd::kScaledAlpha, img, pattern, x, y, fx);
  c.scaleX = c.scaleY = scale;
  for (auto& col : c.colors) col = WithAlpha(alpha);
  RectCorners(c, x, y, x + img->VisibleWidth() * scale, y + img->VisibleHeight() * scale);
  Submit(std::move(c));
}

void TCanvas::DrawImageStretched(const TImage* img, int pattern, const RectF& r, Argb c1, Argb c2, Argb c3,
                                 Argb c4, int fx) {
  if (!img) return;
  // The scale fields stay at 1 here; the stretched size is held only by the corners.
  DrawCmd c = ImageCmd(DrawCmd::kStretched, img, pattern, r.left, r.top, fx);
  c.colors[0] = c1;
  c.colors[1] = c2;
  c.colors[2] = c3;
  c.colors[3] = c4;
  RectCorners(c, r.left, r.top, r.right, r.bottom);
  Submit(std::move(c));
}

void TCanvas::DrawEx(const TImage* img, int pattern, float x, float y, float scaleX, float scaleY,
                     bool doCenter, bool mirrorX, bool mirrorY, const Argb colors[4], int fx) {
  if (!img) return;
  DrawCmd c = ImageCmd(DrawCmd::kEx, img, pattern, x, y, fx);
  c.scaleX = scaleX;
  c.scaleY = scaleY;
  c.mirrorX = mirrorX;
  c.mirrorY = mirrorY;
  // The caller must supply four colours; they are copied, so a temporary array will do.
  for (int i = 0; i < 4; ++i) c.colors[i] = colors[i];
  float w = img->VisibleWidth(), h = img->VisibleHeight();
  float sw = w * scaleX, sh = h * scaleY;
  // Half the size difference moves the edge so that the centre stays fixed. With x = 100, w = 32
  // and scaleX = 0.5, sw is 16 and left is 108, so the frame spans 108 to 124 around the same
  // centre, 116. Mirroring is only flagged and does not swap corners.
  float left = doCenter ? x + (w - sw) / 2 : x;
  float top = doCenter ? y + (h - sh) / 2 : y;
  RectCorners(c, left, top, left + sw, top + sh);
  Submit(std::move(c));
}

void TCanvas::DrawRotated(const TImage* img, int pattern, float cx, float cy, float angle, float scaleX,
                          float scaleY, bool mirrorX, bool mirrorY, Argb color, int fx) {
  if (!img) return;
  // Here x and y hold the centre, not the top-left as in the other image calls.
  DrawCmd c = ImageCmd(DrawCmd::kRotated, img, pattern, cx, cy, fx);
  c.scaleX = scaleX;
  c.scaleY = scaleY;
  c.angle = angle;
  c.mirrorX = mirrorX;
  c.mirrorY = mirrorY;
  for (auto& col : c.colors) col = color;
  float hw = img->VisibleWidth() * scaleX / 2, hh = img->VisibleHeight() * scaleY / 2;
  float cs = std::cos(angle), sn = std::sin(angle);
  const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
  // Each corner is taken relative to the centre, rotated, then moved to (cx, cy). As y grows
  // downwards, a positive angle turns clockwise: with hw = 10, hh = 5 and a quarter turn, the
  // top-left (-10, -5) lands at (cx + 5, cy - 10).
  for (int i = 0; i < 4; ++i) c.pts[i] = {cx + lx[i] * cs - ly[i] * sn, cy + lx[i] * sn + ly[i] * cs};
  Submit(std::move(c));
}

void TCanvas::DrawQuad(const TImage* img, int pattern, const PointF pts[4], const Argb colors[4],
                       bool mirrorX, bool mirrorY, int fx) {
  if (!img) return;
  // The first corner stands in as the call's position; the corners themselves are taken as given,
  // in the caller's order.
  DrawCmd c = ImageCmd(DrawCmd::kQuad, img, pattern, pts[0].x, pts[0].y, fx);
  c.mirrorX = mirrorX;
  c.mirrorY = mirrorY;
  for (int i = 0; i < 4; ++i) {
    c.pts[i] = pts[i];
    c.colors[i] = colors[i];
  }
  Submit(std::move(c));
}

void TCanvas::FillRect(const RectF& r, Argb color, int fx) {
  // The image pointer stays null, which ImageNames reports as an empty name.
  DrawCmd c;
  c.op = DrawCmd::kFillRect;
  c.x = r.left;
  c.y = r.top;
  c.fx = fx;
  for (auto& col : c.colors) col = color;
  RectCorners(c, r.left, r.top, r.right, r.bottom);
  Submit(std::move(c));
}

void TCanvas::TextOut(const TFont* font, const std::string& text, float x, float y, Argb color) {
  // A ring of width 0 makes this plain text, so both calls share the checks for a null font and
  // empty text.
  TextOutOutlined(font, text, x, y, color, 0, 0);
}

void TCanvas::TextOutOutlined(const TFont* font, const std::string& text, float x, float y, Argb color,
                              Argb outline, int width) {
  if (!font || text.empty()) return;
  DrawCmd c;
  c.op = DrawCmd::kText;
  c.font = font;
  c.text = text;
  // Only the position is set; the corners stay at their defaults, so text must be placed from x
  // and y.
  c.x = x;
  c.y = y;
  for (auto& col : c.colors) col = color;
  c.outline = std::max(width, 0);
  c.outlineColor = outline;
  Submit(std::move(c));
}

int RecordingCanvas::TextWidth(const TFont* font, const std::string& text) {
  if (!font) return 0;
  // Every byte counts as one character of equal width. Size 20 gives 11 pixels each, so "abc" is
  // 33 wide; the minimum of 1 keeps tiny sizes from rounding down to 0.
  return static_cast<int>(text.size()) * std::max(1, font->size * 11 / 20);
}

int RecordingCanvas::TextHeight(const TFont* font, const std::string&) {
  // A positive font height wins; otherwise size 20 gives 24. The text is ignored, so line breaks
  // add nothing.
  return font ? (font->height > 0 ? font->height : font->size * 6 / 5) : 0;
}

std::vector<std::string> RecordingCanvas::ImageNames() const {
  std::vector<std::string> out;
  out.reserve(cmds_.size());
  // Commands without an image still add an entry, which keeps indexes in step with Commands().
  for (auto& c : cmds_) out.push_back(c.image ? c.image->name : std::string());
  return out;
}

}  // namespace zx
