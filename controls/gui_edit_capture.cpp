// Key names, the free-key bookkeeping of key-capture boxes, and drawing of
// both kinds of edit.
#include <algorithm>
#include <cmath>

#include "controls/gui_edit.h"
#include "core/session.h"
#include "platform/gui.h"
#include "platform/gui_draw.h"
#include "platform/input.h"

namespace zx {

namespace {

struct NamedKey {
  int code;
  const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {9, "Tab"},       {16, "Shift"}, {17, "Ctrl"},   {32, "Space"},  {33, "PageUp"},
    {34, "PageDown"}, {35, "End"},   {36, "Home"},   {37, "Left"},   {38, "Up"},
    {39, "Right"},    {40, "Down"},  {45, "Insert"}, {46, "Delete"},
};

// Codes stored before punctuation kept its own key codes (',' as 44) still
// name their character: CharOfKeyCode gives the code's own character then.
int UpperChar(int code) { return CharOfKeyCode(code); }

}  // namespace

bool IsSpecialKey(int code) {
  return code == 9 || code == 16 || code == 17 || (code >= 32 && code <= 40) || code == 45 || code == 46;
}

std::string KeyName(int code) {
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return k.name;
  if (code < 0 || code > 255) return {};
  const int c = UpperChar(code);
  return AssignableKeys().test(static_cast<size_t>(c)) ? std::string(1, static_cast<char>(c)) : std::string();
}

void ReleaseKey(Session& s, int code) {
  if (IsSpecialKey(code)) {
    s.AllowedSpecialKeys.set(static_cast<size_t>(code));
    return;
  }
  const int c = UpperChar(code);
  if (AssignableKeys().test(static_cast<size_t>(c))) s.AllowedKeys.set(static_cast<size_t>(c));
}

void ReserveKey(Session& s, int code) {
  if (IsSpecialKey(code)) {
    s.AllowedSpecialKeys.reset(static_cast<size_t>(code));
    return;
  }
  const int c = UpperChar(code);
  if (AssignableKeys().test(static_cast<size_t>(c))) s.AllowedKeys.reset(static_cast<size_t>(c));
}

void TGuiEdit::CaptureKey(const std::string& name, int code) {
  Insert(name);
  KeyCell = code;
  Changed();
  // The capture ends: the focus goes to the panel's first usable control.
  GuiRoot* root = Root();
  if (!root || !Parent()) return;
  TGuiControl* next = nullptr;
  for (int i = 0; i < Parent()->ChildCount() && !next; ++i) {
    TGuiControl* c = Parent()->ChildAt(i);
    if (c != this && c->Visible() && c->Enabled()) next = c;
  }
  root->SetFocus(next);
}

void TGuiEdit::RestoreKey() {
  // Clicked and left without a key: the old key shows and is taken again.
  if (!IsKeyCapture() || !text_.empty()) return;
  SetText(KeyName(KeyCell));
  if (Session* s = Keys()) ReserveKey(*s, KeyCell);
}

void TGuiEdit::FocusChanged(bool focused) {
  blink_ = 0;
  if (!focused) RestoreKey();
}

// --- drawing ----------------------------------------------------------------

void TGuiEdit::Draw(GuiDrawContext& ctx) {
  if (!Focused()) RestoreKey();
  const RectF r = Bounds();
  GuiDrawFill(ctx.canvas, r, Background);
  const TFont* f = ctx.Font(CurrentFont());
  float textX = static_cast<float>(Left() + 2 - scrollX_);
  if (f) DrawText(ctx, f, textX);
  if (Focused() && Usable() && (BlinkTicks <= 0 || (blink_ / BlinkTicks) % 2 == 0)) DrawSelector(ctx, textX);
  if (!IsKeyCapture()) {
    // The background colours around the inside edge hide glyphs that reach
    // into the margin; the border goes over that.
    GuiFill edge = Background;
    edge.lineWidth = 2;
    edge.inset = Border.enabled ? Border.lineWidth : 0;
    GuiDrawFrame(ctx.canvas, r, edge);
  }
  GuiDrawFrame(ctx.canvas, r, Border);
}

void TGuiEdit::DrawText(GuiDrawContext& ctx, const TFont* f, float& textX) {
  const GuiFont& font = CurrentFont();
  const int h = ctx.canvas.TextHeight(f, "Ay");
  const float y = std::floor(Top() + (Height() - h) / 2.0f) + TextAdjust;
  const int len = static_cast<int>(text_.size());
  if (IsKeyCapture()) {
    textX = std::floor(Left() + (Width() - ctx.canvas.TextWidth(f, text_)) / 2.0f);
    GuiDrawText(ctx.canvas, f, font.style, text_, textX, y, font.style.color);
    return;
  }
  // Only characters wholly inside the box are drawn: the canvas does not clip.
  int first = 0, last = len;
  while (first < len && textX + PrefixWidth(first) < Left()) ++first;
  while (last > first && textX + PrefixWidth(last) > Left() + Width()) --last;
  if (last > first)
    GuiDrawText(ctx.canvas, f, font.style,
                text_.substr(static_cast<size_t>(first), static_cast<size_t>(last - first)),
                textX + PrefixWidth(first), y, font.style.color);
}

void TGuiEdit::DrawSelector(GuiDrawContext& ctx, float textX) {
  const int len = static_cast<int>(text_.size());
  float left = textX + PrefixWidth(caret_);
  float right = caret_ < len ? textX + PrefixWidth(caret_ + 1) : left + Height() / 2;
  if (IsKeyCapture() && text_.empty()) {
    // A waiting box blinks its block in the middle.
    left = std::floor(Left() + (Width() - Height() / 2) / 2.0f);
    right = left + Height() / 2;
  }
  left = std::max(left, static_cast<float>(Left()));
  right = std::min(right, static_cast<float>(Left() + Width()));
  if (right <= left) return;
  GuiDrawFill(ctx.canvas,
              {left, static_cast<float>(Top() + 2), right, static_cast<float>(Top() + Height() - 2)},
              Selector);
}

}  // namespace zx
