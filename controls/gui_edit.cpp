/*
 * A single-line edit box that turns into a key-capture box when its Tag says so. As a text box it
 * keeps a caret between 0 and the text's length and a pixel scroll; edits change text and caret
 * first, then correct the scroll, and call Changed last, so OnChange sees a finished state. As a
 * capture box it is emptied by a click, and the next free key is taken out of the session's shared
 * sets.
 */
#include "controls/gui_edit.h"

#include <algorithm>
#include <climits>

#include "core/session.h"
#include "platform/gui.h"
#include "platform/gui_draw.h"
#include "platform/key_codes.h"

namespace zx {

namespace {

bool Printable(unsigned char c) { return c >= 32 && c <= 126; }

// Clipboard text as a text box takes it: trimmed of blanks and line breaks
// at both ends, with everything outside printable ASCII dropped.
std::string CleanPaste(const std::string& clip) {
  size_t a = 0, b = clip.size();
  while (a < b && static_cast<unsigned char>(clip[a]) <= 32) ++a;
  while (b > a && static_cast<unsigned char>(clip[b - 1]) <= 32) --b;
  std::string out;
  // Inner control characters vanish instead of turning into blanks: " a\tb\n" is trimmed to "a\tb"
  // and comes out as "ab".
  for (size_t i = a; i < b; ++i)
    if (Printable(static_cast<unsigned char>(clip[i]))) out += clip[i];
  return out;
}

}  // namespace

TGuiEdit::TGuiEdit() {
  SetSize(100, 20);
  Background.colors[0] = 0xFFF3E7E4;
  Background.colors[1] = 0xFFF5E4DF;
  Background.colors[2] = 0xFFFFF3EF;
  Background.colors[3] = 0xFFFFFFFF;
  Font.style.color = Font.style.hoverColor = 0xFFC56A31;
  Font.style.shadowColor = 0;
  DisabledFont.style.color = DisabledFont.style.hoverColor = 0xFF5F6B70;
  DisabledFont.style.shadowColor = 0;
}

void TGuiEdit::Attached() {
  // One more than the highest sibling edit, so edits tab in creation order.
  int highest = -1;
  for (int i = 0; i < Parent()->ChildCount(); ++i) {
    auto* e = dynamic_cast<TGuiEdit*>(Parent()->ChildAt(i));
    if (e && e != this) highest = std::max(highest, e->tabOrder_);
  }
  tabOrder_ = highest + 1;
}

GuiPropResult TGuiEdit::SetProperty(const GuiProperty& p) {
  int n = 0;
  if (GuiNameEquals(p.name, "Text")) {
    if (p.kind == GuiPropKind::kFont || p.kind == GuiPropKind::kFill) return GuiPropResult::kBadValue;
    SetText(p.text);
    return GuiPropResult::kApplied;
  }
  if (GuiNameEquals(p.name, "MaxLength") || GuiNameEquals(p.name, "TabOrder")) {
    if (!GuiPropInt(p, n)) return GuiPropResult::kBadValue;
    GuiNameEquals(p.name, "MaxLength") ? SetMaxLength(n) : SetTabOrder(n);
    return GuiPropResult::kApplied;
  }
  GuiPropChain c(p);
  c.Set("ReadOnly", ReadOnly)
      .Set("TextAdjust", TextAdjust)
      .Set("BlinkTicks", BlinkTicks)
      .Fill("Selector", Selector)
      .Fill("bkgrnd", Background)
      .Fill("border", Border)
      .Font("font", Font)
      .Font("disabledfont", DisabledFont);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

// --- text and caret ---------------------------------------------------------

void TGuiEdit::SetText(const std::string& t) {
  std::string next = maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_ ? t.substr(0, maxLength_) : t;
  // Compared before the move empties next. Setting the same text still sends the caret to the end,
  // but raises no OnChange.
  const bool changed = next != text_;
  text_ = std::move(next);
  caret_ = static_cast<int>(text_.size());
  ScrollToCaret(true);
  if (changed) Changed();
}

// Zero or less means no limit. A smaller limit cuts text already present and pulls the caret back
// inside.
void TGuiEdit::SetMaxLength(int n) {
  maxLength_ = n;
  if (n <= 0 || static_cast<int>(text_.size()) <= n) return;
  text_.resize(static_cast<size_t>(n));
  caret_ = std::min(caret_, n);
  ClampScroll();
  Changed();
}

// Takes order n and pushes a sibling already holding it up by one, which repeats: with A, B, C at
// 0, 1, 2, giving C 0 moves A to 1 and then B to 2. INT_MAX ends the chain before n + 1 overflows.
void TGuiEdit::SetTabOrder(int n) {
  tabOrder_ = n;
  if (!Parent() || n == INT_MAX) return;
  for (int i = 0; i < Parent()->ChildCount(); ++i) {
    auto* e = dynamic_cast<TGuiEdit*>(Parent()->ChildAt(i));
    if (e && e != this && e->tabOrder_ == n) e->SetTabOrder(n + 1);
  }
}

// Spaces around the tag are ignored, so " 1 " counts and "10" does not; a blank tag is ruled out
// before substr.
bool TGuiEdit::IsKeyCapture() const {
  size_t a = Tag.find_first_not_of(' '), b = Tag.find_last_not_of(' ');
  return a != std::string::npos && Tag.substr(a, b - a + 1) == "1";
}

Session* TGuiEdit::Keys() const { return KeySession; }

const GuiFont& TGuiEdit::CurrentFont() const { return IsKeyCapture() || Usable() ? Font : DisabledFont; }

int TGuiEdit::PrefixWidth(int chars) const {
  return TextWidthOf(
      CurrentFont(),
      text_.substr(0, static_cast<size_t>(std::clamp(chars, 0, static_cast<int>(text_.size())))));
}

// The caret block in text pixels, before scrolling. On a character it is as wide as that
// character; at the end it is half the box height, 10 pixels for a height of 20.
void TGuiEdit::BlockSpan(int& left, int& right) const {
  left = 2 + PrefixWidth(caret_);
  right = caret_ < static_cast<int>(text_.size()) ? 2 + PrefixWidth(caret_ + 1) : left + Height() / 2;
}

// With width 100, height 20 and 118 pixels of text, the end block spans 120 to 130; aligning right
// scrolls by 32 and puts its edge at 98.
void TGuiEdit::ScrollToCaret(bool alignRight) {
  int left = 0, right = 0;
  BlockSpan(left, right);
  // Only a block cut off by the box edges scrolls the text.
  if (left - scrollX_ < 0 || right - scrollX_ > Width())
    scrollX_ = alignRight ? right - Width() + 2 : left - 2;
  ClampScroll();
}

void TGuiEdit::ClampScroll() {
  // The furthest scroll shows the end block with 2 pixels to spare: 118 + 10 + 4 - 100 = 32. Text
  // that fits gives no scroll.
  const int most = PrefixWidth(static_cast<int>(text_.size())) + Height() / 2 + 4 - Width();
  scrollX_ = std::clamp(scrollX_, 0, std::max(0, most));
}

void TGuiEdit::Changed() {
  blink_ = 0;  // the selector shows at once while the user types
  if (!OnChange) return;
  // Called through a copy, so a handler that reassigns OnChange does not replace the callable that
  // is still running.
  auto handler = OnChange;
  handler(*this);
}

void TGuiEdit::Insert(const std::string& s) {
  text_.insert(static_cast<size_t>(caret_), s);
  caret_ += static_cast<int>(s.size());
}

void TGuiEdit::Paste() {
  GuiRoot* root = Root();
  std::string clip = CleanPaste(root && root->ClipboardText ? root->ClipboardText() : std::string());
  const std::string before = text_;
  Insert(clip);
  // The cut comes off the end of the whole text: with limit 5, "XY" pasted at 2 into "abcd" gives
  // "abXYc", caret 4.
  if (maxLength_ > 0 && static_cast<int>(text_.size()) > maxLength_) {
    text_.resize(static_cast<size_t>(maxLength_));
    caret_ = std::min(caret_, maxLength_);
  }
  ScrollToCaret(true);
  if (text_ != before) Changed();
}

void TGuiEdit::FocusNextEdit() {
  if (!Parent()) return;
  // next is the nearest higher order, first the lowest, used to wrap round: with orders 0, 1, 3,
  // focus goes from 1 to 3 and from 3 to 0.
  TGuiEdit *next = nullptr, *first = this;
  for (int i = 0; i < Parent()->ChildCount(); ++i) {
    auto* e = dynamic_cast<TGuiEdit*>(Parent()->ChildAt(i));
    if (!e || e == this || !e->Usable() || e->IsKeyCapture()) continue;
    if (e->tabOrder_ > tabOrder_ && (!next || e->tabOrder_ < next->tabOrder_)) next = e;
    if (e->tabOrder_ < first->tabOrder_) first = e;
  }
  TGuiEdit* target = next ? next : first;
  if (target != this) target->SetFocus();
}

// --- text box input ---------------------------------------------------------

bool TGuiEdit::KeyDown(int vk, bool ctrl) {
  blink_ = 0;
  if (!IsKeyCapture()) return TextKeyDown(vk, ctrl);
  // A box takes a key only while it waits for one.
  Session* s = Keys();
  // The range test comes before the lookup, so a code outside 0 to 255 never indexes the set.
  if (!s || !text_.empty() || vk < 0 || vk > 255 || !s->AllowedSpecialKeys.test(static_cast<size_t>(vk)))
    return false;
  s->AllowedSpecialKeys.reset(static_cast<size_t>(vk));
  CaptureKey(KeyName(vk), vk);
  return true;
}

bool TGuiEdit::TextKeyDown(int vk, bool ctrl) {
  const int len = static_cast<int>(text_.size());
  switch (vk) {
    case vk::kBackspace:
      if (ReadOnly || caret_ == 0) return true;
      text_.erase(static_cast<size_t>(--caret_), 1);
      ScrollToCaret(true);
      Changed();
      return true;
    case vk::kDelete:
      if (ReadOnly || caret_ >= len) return true;
      text_.erase(static_cast<size_t>(caret_), 1);
      // The caret stays where it is, but the shorter text may leave the scroll too far right.
      ClampScroll();
      Changed();
      return true;
    case vk::kEnd:
    case vk::kRight:
      caret_ = vk == vk::kEnd ? len : std::min(len, caret_ + 1);
      ScrollToCaret(true);
      return true;
    case vk::kHome:
    case vk::kLeft:
      caret_ = vk == vk::kHome ? 0 : std::max(0, caret_ - 1);
      ScrollToCaret(false);
      return true;
    case vk::kTab:
      FocusNextEdit();
      return true;
    case vk::kV:
      if (!ctrl) return false;
      if (!ReadOnly) Paste();
      return true;
    default:
      return false;
  }
}

void TGuiEdit::KeyPress(char ch) {
  blink_ = 0;
  const auto c = static_cast<unsigned char>(ch);
  if (IsKeyCapture()) {
    Session* s = Keys();
    const unsigned char up = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
    if (ReadOnly || !s || !text_.empty() || !s->AllowedKeys.test(up)) return;
    s->AllowedKeys.reset(up);
    // The key's own code, so that it acts in play and never names another
    // key ('\'' typed is not the Right arrow, 39).
    CaptureKey(std::string(1, static_cast<char>(up)), VkOfChar(up));
    return;
  }
  if (ch == '\t') {
    FocusNextEdit();
    return;
  }
  if (ReadOnly || !Printable(c)) return;
  if (maxLength_ > 0 && static_cast<int>(text_.size()) >= maxLength_) return;
  Insert(std::string(1, ch));
  ScrollToCaret(true);
  Changed();
}

void TGuiEdit::MouseDown(int x, int y, int button) {
  (void)y;
  if (button != 0) return;
  if (IsKeyCapture()) {
    // The box now waits for a key; its old one is free meanwhile.
    if (Session* s = Keys()) ReleaseKey(*s, KeyCell);
    // Empty text is what KeyDown and KeyPress take as the sign that the box is waiting.
    SetText("");
    return;
  }
  const int local = x - Left() - 2 + scrollX_;
  int pos = static_cast<int>(text_.size());
  if (local < 0) pos = 0;
  // Finds the character under the click: with 8-pixel letters, local 10 is past the first (8) but
  // within the second (16), so the caret goes to 1. A click beyond the text leaves it at the end.
  for (int i = 0; local >= 0 && i < static_cast<int>(text_.size()); ++i) {
    if (local < PrefixWidth(i + 1)) {
      pos = i;
      break;
    }
  }
  caret_ = pos;
  blink_ = 0;
  ScrollToCaret(x >= Left() + Width() / 2);
}

}  // namespace zx
