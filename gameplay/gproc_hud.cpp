// The play overlay: portraits, score, lives, enemies, active bonuses,
// breakthrough helmets and the stage banner. Drawing it also runs the bonus
// timers and the banner, so they count drawn frames of play only.
#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr float kHeadScale = 0.7f;
constexpr float kLabelScale = 0.6f;
constexpr float kHelmetScale = 0.4f;
constexpr int kFaintHelmetAlpha = 100;
// Numbers carry a dark ring so they read over sand, grass and smoke alike.
constexpr Argb kOutline = 0xE0101408;
constexpr int kLargeOutline = 2;
constexpr int kSmallOutline = 1;
// Bonus timers sit on a small plate, so they never pass for a score pop-up.
constexpr Argb kTimerPlate = 0xD82E3324;
constexpr Argb kTimerPlateEdge = 0xC0C9B27C;

// Drawing helpers that tolerate a context without canvas, images or fonts.
class HudPainter {
 public:
  explicit HudPainter(const PlayContext& ctx)
      : ctx_(ctx), large_(ctx.Font(kFontLarge)), small_(ctx.Font(kFontSmall)) {}

  const TFont* Large() const { return large_; }
  const TFont* Small() const { return small_; }

  int PatternWidth(const char* image) const {
    const TImage* img = ctx_.Image(image);
    return img ? img->patternWidth : 0;
  }
  int TextWidth(const TFont* font, const std::string& text) const {
    return ctx_.canvas ? ctx_.canvas->TextWidth(font, text) : 0;
  }
  void Text(const TFont* font, const std::string& text, float x, float y) const {
    if (ctx_.canvas)
      ctx_.canvas->TextOutOutlined(font, text, x, y, kPlayTextColour, kOutline,
                                   font == large_ ? kLargeOutline : kSmallOutline);
  }
  // A count beside a bonus icon, on its plate.
  void PlatedText(const std::string& text, float x, float y) const {
    if (!ctx_.canvas) return;
    const float w = static_cast<float>(TextWidth(small_, text));
    const float h = static_cast<float>(ctx_.canvas->TextHeight(small_, text));
    const RectF edge{x - 4, y - 1, x + w + 4, y + h + 1};
    ctx_.canvas->FillRect(edge, kTimerPlateEdge, kFxBlend);
    ctx_.canvas->FillRect(RectF{edge.left + 1, edge.top + 1, edge.right - 1, edge.bottom - 1}, kTimerPlate,
                          kFxBlend);
    ctx_.canvas->TextOut(small_, text, x, y, kPlayTextColour);
  }
  // Centred on the screen's middle column.
  void CentredText(const TFont* font, const std::string& text, float y) const {
    Text(font, text, kScreenWidth / 2.0f - TextWidth(font, text) / 2.0f, y);
  }
  void Scaled(const char* image, int pattern, float x, float y, float scale) const {
    if (ctx_.canvas) ctx_.canvas->DrawImageScaled(ctx_.Image(image), pattern, x, y, scale, kFxBlend);
  }
  void ScaledFaint(const char* image, int pattern, float x, float y, float scale, int alpha) const {
    if (ctx_.canvas)
      ctx_.canvas->DrawImageScaledAlpha(ctx_.Image(image), pattern, x, y, scale, alpha, kFxBlend);
  }

 private:
  const PlayContext& ctx_;
  const TFont* large_;
  const TFont* small_;
};

// Seconds shown for a timer in ticks: nearest integer, halves to even.
std::string TimerText(int ticks) { return std::to_string(static_cast<long>(std::lrint(ticks / 100.0))); }

void DrawBonusSlots(Battlefield& field, const HudPainter& paint, bool counting) {
  for (int i = 0; i < kBonusSlotCount; ++i) {
    BonusSlot& slot = field.Slot(i);
    if (!slot.Active) continue;
    paint.Scaled("bonus_label", i, slot.X, slot.Y, kLabelScale);
    switch (i) {
      case kSlotRapidFire:
      case kSlotMagnet:
      case kSlotSlowDown:
        paint.PlatedText(TimerText(slot.Timer), slot.X + 32, slot.Y + 25);
        if (counting) --slot.Timer;
        if (slot.Timer <= 0) slot.Active = false;
        break;
      case kSlotRockets:
        paint.PlatedText(std::to_string(slot.Count), slot.X + 32, slot.Y + 30);
        if (slot.Count <= 0) slot.Active = false;
        break;
      case kSlotTimes5:
        paint.Text(paint.Small(), "x5", slot.X + 15, slot.Y + 14);
        break;
      default:  // the friendly plane: the label alone
        break;
    }
  }
}

void DrawHelmets(const Battlefield& field, const HudPainter& paint, int limit, int breakthroughs) {
  const int shown = std::min(limit, kHelmetSlotCount);
  for (int i = 1; i <= shown; ++i) {
    const PointF& p = field.HelmetSlots[static_cast<size_t>(i)];
    if (i <= breakthroughs) {
      paint.Scaled("kaska", 1, p.x, p.y, kHelmetScale);
    } else {
      paint.ScaledFaint("kaska", 1, p.x, p.y, kHelmetScale, kFaintHelmetAlpha);
    }
  }
}

}  // namespace

void TGProc::DrawHud() {
  const Session& s = *Ctx.session;
  const HudPainter paint(Ctx);
  const bool playing = Ctx.Playing();

  paint.Scaled("golova_kobriki", 0, 10, 20, kHeadScale);
  paint.Scaled("golova_nemca", 0, kScreenWidth - 10 - kHeadScale * paint.PatternWidth("golova_nemca"), 5,
               kHeadScale);
  paint.CentredText(paint.Large(), std::to_string(s.GetScore()), 25);
  paint.Text(paint.Large(), "x " + std::to_string(s.Lives),
             kHeadScale * paint.PatternWidth("golova_kobriki") + 15, 25);
  const std::string enemies = std::to_string(s.EnemiesAlive) + " x";
  paint.Text(paint.Large(), enemies,
             static_cast<float>(kScreenWidth - 80 - paint.TextWidth(paint.Large(), enemies)), 25);

  DrawBonusSlots(Field, paint, Field.StageStarted && playing);
  DrawHelmets(Field, paint, Ctx.Level().BreakthroughLimit, s.Breakthroughs);

  if (playing && LevelBannerTicks > 0) {
    paint.CentredText(paint.Large(), "Level " + std::to_string(s.Stage), kScreenHeight / 2.0f - 50);
    --LevelBannerTicks;
    if (LevelBannerTicks == 0) {
      Field.StageStarted = true;
      Ctx.PlaySound("startlevel");
    }
  }
}

}  // namespace zx
