// The 2D canvas. Drawing calls are queued as commands; the device replays
// the queue at the end of RenderFrame, so anything queued before the frame
// starts lands under everything the frame's render callback draws.
#pragma once

#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/types.h"

namespace zx {

struct DrawCmd {
  enum Op : uint8_t {
    kImage,        // DrawImage
    kImageAlpha,   // DrawImageAlpha
    kScaled,       // DrawImageScaled
    kScaledAlpha,  // DrawImageScaledAlpha
    kStretched,    // DrawImageStretched
    kEx,           // sprite drawing, scaled and tinted
    kRotated,      // sprite drawing, rotated about the centre
    kQuad,         // sprite drawing onto four corners
    kFillRect,     // a flat rectangle, no image
    kText,         // TextOut
  };
  Op op = kImage;
  const TImage* image = nullptr;
  int pattern = 0;
  PointF pts[4];  // destination corners: top-left, top-right, bottom-right, bottom-left
  Argb colors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  bool mirrorX = false, mirrorY = false;
  int fx = kFxBlend;
  // The call as made (position, scale, angle), kept for recording and for
  // the fast axis-aligned path.
  float x = 0, y = 0, scaleX = 1, scaleY = 1, angle = 0;
  const TFont* font = nullptr;
  std::string text;
  // Text only: a ring this many pixels wide drawn in outlineColor under the
  // glyphs, so the text reads over any background.
  int outline = 0;
  Argb outlineColor = 0;
};

class TCanvas {
 public:
  virtual ~TCanvas() = default;

  // Drawing operations named by the game. A null image draws nothing.
  void DrawImage(const TImage* img, int pattern, float x, float y, int fx);
  void DrawImageAlpha(const TImage* img, int pattern, float x, float y, int a1, int a2, int a3, int a4,
                      int fx);
  void DrawImageScaled(const TImage* img, int pattern, float x, float y, float scale, int fx);
  void DrawImageScaledAlpha(const TImage* img, int pattern, float x, float y, float scale, int alpha, int fx);
  void DrawImageStretched(const TImage* img, int pattern, const RectF& r, Argb c1, Argb c2, Argb c3, Argb c4,
                          int fx);
  // Sprite drawing: (x, y) is the top-left of the unscaled frame; with
  // doCenter the frame is scaled about its centre, else about its top-left.
  void DrawEx(const TImage* img, int pattern, float x, float y, float scaleX, float scaleY, bool doCenter,
              bool mirrorX, bool mirrorY, const Argb colors[4], int fx);
  // Rotated by `angle` radians about the frame centre (cx, cy).
  void DrawRotated(const TImage* img, int pattern, float cx, float cy, float angle, float scaleX,
                   float scaleY, bool mirrorX, bool mirrorY, Argb color, int fx);
  void DrawQuad(const TImage* img, int pattern, const PointF pts[4], const Argb colors[4], bool mirrorX,
                bool mirrorY, int fx);
  void FillRect(const RectF& r, Argb color, int fx);

  // Text is 8-bit Windows-1251; the canvas converts it for drawing.
  void TextOut(const TFont* font, const std::string& text, float x, float y, Argb color);
  // The same text with a dark ring of `width` pixels around its glyphs: the
  // outline pass first, then the fill, at the same place as TextOut's.
  void TextOutOutlined(const TFont* font, const std::string& text, float x, float y, Argb color, Argb outline,
                       int width);
  virtual int TextWidth(const TFont* font, const std::string& text) = 0;
  virtual int TextHeight(const TFont* font, const std::string& text) = 0;

  bool Antialias() const { return antialias_; }
  virtual void SetAntialias(bool on) { antialias_ = on; }

  // Queue access for the device and the recording twin.
  virtual void Submit(DrawCmd&& cmd) = 0;

 protected:
  bool antialias_ = true;
};

// Keeps every command for tests and the logic-only benchmarks; text metrics
// are a fixed approximation of the real fonts.
class RecordingCanvas final : public TCanvas {
 public:
  void Submit(DrawCmd&& cmd) override { cmds_.push_back(std::move(cmd)); }
  int TextWidth(const TFont* font, const std::string& text) override;
  int TextHeight(const TFont* font, const std::string& text) override;
  const std::vector<DrawCmd>& Commands() const { return cmds_; }
  void Clear() { cmds_.clear(); }
  // Names of the images drawn, in order ("" for text and flat fills).
  std::vector<std::string> ImageNames() const;

 private:
  std::vector<DrawCmd> cmds_;
};

}  // namespace zx
