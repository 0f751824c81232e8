// The list box, check boxes and radio buttons.
#include <algorithm>
#include <cmath>

#include "platform/gui.h"
#include "platform/gui_draw.h"
#include "platform/key_codes.h"

namespace zx {

namespace {

constexpr int kPad = 4;           // between the border and the rows
constexpr int kScrollWidth = 14;  // the scroll strip at the right when the rows overflow
// Used when the font gives no line height, so RowHeight stays above 0 and can be divided by.
constexpr int kDefaultRow = 24;

// The longest head of `text` that fits, with "..." when it was cut.
std::string Fit(TCanvas& canvas, const TFont* f, const std::string& text, float width) {
  if (canvas.TextWidth(f, text) <= width) return text;
  std::string s = text;
  while (!s.empty() && canvas.TextWidth(f, s + "...") > width) s.pop_back();
  // When not even one character fits, the dots come back alone and may still be wider than the
  // room.
  return s + "...";
}

// A disc as rows of flat rectangles.
void FillDisc(TCanvas& canvas, float cx, float cy, float radius, Argb color) {
  // Each row takes its half-width at its own middle: for radius 10 the top row has mid -9.5, and
  // the root of 9.75 rounds to 3.
  for (float y = -radius; y < radius; y += 1) {
    float mid = y + 0.5f;
    float half = std::round(std::sqrt(std::max(0.0f, radius * radius - mid * mid)));
    if (half > 0) canvas.FillRect({cx - half, cy + y, cx + half, cy + y + 1}, color, kFxBlend);
  }
}

}  // namespace

// --- TGuiListBox ------------------------------------------------------------

TGuiListBox::TGuiListBox() {
  SetSize(240, 200);
  Font.style.hoverColor = 0xFFFFF3C4;  // the selected row's text
}

// Items and ItemIndex need SetItemIndex and are handled by hand. The chain tries the remaining
// names, and what it does not know goes to the base class.
GuiPropResult TGuiListBox::SetProperty(const GuiProperty& p) {
  if (GuiNameEquals(p.name, "Items")) {
    if (p.kind == GuiPropKind::kFont || p.kind == GuiPropKind::kFill) return GuiPropResult::kBadValue;
    // One item per line.
    Items.clear();
    std::string line;
    for (char ch : p.text) {
      // A blank line becomes an empty item, but a final line break adds none: "a\n\nb\n" gives
      // "a", "" and "b".
      if (ch == '\n') {
        Items.push_back(line);
        line.clear();
      } else if (ch != '\r') {
        line += ch;
      }
    }
    if (!line.empty()) Items.push_back(line);
    // Applies the old index to the new items: it is dropped when out of range, otherwise its row
    // is scrolled into view.
    SetItemIndex(itemIndex_);
    return GuiPropResult::kApplied;
  }
  if (GuiNameEquals(p.name, "ItemIndex")) {
    int i = 0;
    if (!GuiPropInt(p, i)) return GuiPropResult::kBadValue;
    // Items has to be set before this, because with an empty list any index turns into -1.
    SetItemIndex(i);
    return GuiPropResult::kApplied;
  }
  GuiPropChain c(p);
  c.Set("ItemHeight", ItemHeight)
      .Font("font", Font)
      .Fill("bkgrnd", Background)
      .Fill("border", Border)
      .Fill("selection", Selection);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

// Items is public and can shrink without the control noticing, so the stored index is checked on
// each read.
int TGuiListBox::ItemIndex() const {
  return itemIndex_ >= 0 && itemIndex_ < static_cast<int>(Items.size()) ? itemIndex_ : -1;
}

// Does not raise OnChange; Select does that for mouse and keyboard input.
void TGuiListBox::SetItemIndex(int i) {
  itemIndex_ = i >= 0 && i < static_cast<int>(Items.size()) ? i : -1;
  if (itemIndex_ < 0) return;
  if (itemIndex_ < topIndex_) SetTopIndex(itemIndex_);
  // Scrolls just far enough to make the row the last visible one: row 12 with 5 visible rows gives
  // a top of 8.
  if (itemIndex_ >= topIndex_ + VisibleRows()) SetTopIndex(itemIndex_ - VisibleRows() + 1);
}

void TGuiListBox::SetTopIndex(int i) {
  // The highest top index still fills the box: 20 items with 6 visible rows stop at 14.
  topIndex_ = std::clamp(i, 0, std::max(0, static_cast<int>(Items.size()) - VisibleRows()));
}

int TGuiListBox::RowHeight() const {
  if (ItemHeight > 0) return ItemHeight;
  int line = LineHeightOf(Font);
  return line > 0 ? line + 6 : kDefaultRow;
}

int TGuiListBox::VisibleRows() const {
  // A height of 200 with a border of 2 leaves 188, which holds 7 whole rows of 24. A box too low
  // for one row still counts as 1.
  const int inner = Height() - 2 * (Border.lineWidth + kPad);
  return std::max(1, inner / RowHeight());
}

// Needs at least one item, which both callers check, because std::clamp requires an upper bound
// that is not below the lower one.
void TGuiListBox::Select(int i) {
  const int before = ItemIndex();
  SetItemIndex(std::clamp(i, 0, static_cast<int>(Items.size()) - 1));
  if (ItemIndex() != before && OnChange) {
    // Runs a copy, so a handler that assigns a new OnChange does not destroy the function it is
    // running in.
    auto handler = OnChange;
    handler(*this);
  }
}

void TGuiListBox::MouseDown(int x, int y, int button) {
  if (button != 0 || Items.empty()) return;
  // The strip scrolls by one row and never selects: up for a click in the upper half of the box,
  // down for the lower half.
  if (Overflows() && x >= Left() + Width() - Border.lineWidth - kScrollWidth) {
    SetTopIndex(topIndex_ + (y < Top() + Height() / 2 ? -1 : 1));
    return;
  }
  // The division truncates towards zero, so a click just above the first row also yields 0; the y
  // test below rules it out.
  const int row = (y - Top() - Border.lineWidth - kPad) / RowHeight();
  const int i = topIndex_ + row;
  if (y >= Top() + Border.lineWidth + kPad && row < VisibleRows() && i < static_cast<int>(Items.size()))
    Select(i);
}

// A handled key returns true even when the selection is already at the end and does not move.
bool TGuiListBox::KeyDown(int vk, bool) {
  if (Items.empty()) return false;
  const int last = static_cast<int>(Items.size()) - 1, cur = ItemIndex();
  switch (vk) {
    case vk::kUp:
      // With nothing selected cur is -1, and both Up and Down then land on row 0. Select clamps
      // moves past either end.
      Select(cur < 0 ? 0 : cur - 1);
      return true;
    case vk::kDown:
      Select(cur + 1);
      return true;
    case vk::kPageUp:
      Select(cur - VisibleRows());
      return true;
    case vk::kPageDown:
      Select(cur + VisibleRows());
      return true;
    case vk::kHome:
      Select(0);
      return true;
    case vk::kEnd:
      Select(last);
      return true;
    default:
      return false;
  }
}

// Paints from back to front, with the border last so that it covers anything reaching into the
// edge.
void TGuiListBox::Draw(GuiDrawContext& ctx) {
  const RectF r = Bounds();
  GuiDrawFill(ctx.canvas, r, Background);
  const TFont* f = ctx.Font(Font);
  const float edge = static_cast<float>(Border.lineWidth + kPad);
  const float right = r.right - edge - (Overflows() ? kScrollWidth : 0);
  const float rowH = static_cast<float>(RowHeight());
  GuiRoot* root = Root();
  const int rows = std::min(VisibleRows(), static_cast<int>(Items.size()) - topIndex_);
  for (int k = 0; k < rows; ++k) {
    const int i = topIndex_ + k;
    const RectF row{r.left + edge, r.top + edge + k * rowH, right, r.top + edge + (k + 1) * rowH};
    const bool selected = i == ItemIndex();
    // Rows are not controls of their own, so the hovered one is found from the pointer. The test
    // against `right` keeps the scroll strip out.
    const bool hot = root && Hovered() && root->PointerX() < right && root->PointerY() >= row.top &&
                     root->PointerY() < row.bottom;
    if (selected) {
      GuiDrawFill(ctx.canvas, row, Selection);
      ctx.canvas.FillRect({row.left, row.top, row.left + 3, row.bottom}, kGuiHighlight, kFxBlend);
    } else if (hot) {
      ctx.canvas.FillRect(row, 0x22F2C230, kFxBlend);
    }
    // Without a font the rows still show their selection and hover marks.
    if (!f) continue;
    // The 12 pixels are the 8 of indent on the left and 4 kept free on the right.
    std::string text = Fit(ctx.canvas, f, Items[static_cast<size_t>(i)], row.right - row.left - 12);
    PointF at = GuiAlignText(ctx.canvas, f, text, {row.left + 8, row.top, row.right, row.bottom}, 0, 1);
    GuiDrawText(ctx.canvas, f, Font.style, text, at.x, at.y,
                selected ? Font.style.hoverColor : Font.style.color);
  }
  if (Overflows()) DrawScrollBar(ctx);
  GuiDrawFrame(ctx.canvas, r, Border);
}

// Draw calls this only when the rows overflow, so Items is not empty and dividing by the total is
// valid.
void TGuiListBox::DrawScrollBar(GuiDrawContext& ctx) {
  const float b = static_cast<float>(Border.lineWidth);
  const RectF strip{Left() + Width() - b - kScrollWidth, Top() + b, Left() + Width() - b,
                    Top() + Height() - b};
  ctx.canvas.FillRect(strip, 0x80101410, kFxBlend);
  const float cx = (strip.left + strip.right) / 2;
  for (int k = 0; k < 4; ++k) {  // an arrow at each end, in rows of growing width
    const float half = static_cast<float>(k + 1);
    ctx.canvas.FillRect({cx - half, strip.top + 4 + k, cx + half, strip.top + 5 + k}, kGuiBorder, kFxBlend);
    ctx.canvas.FillRect({cx - half, strip.bottom - 5 - k, cx + half, strip.bottom - 4 - k}, kGuiBorder,
                        kFxBlend);
  }
  // Leaves 12 pixels at each end for the arrows.
  const float track = strip.bottom - strip.top - 24;
  const float total = static_cast<float>(Items.size());
  const float top = strip.top + 12 + track * topIndex_ / total;
  // Position and length are shares of the track: 40 items, 10 visible and a top of 20 on a 200
  // pixel track give a thumb 100 down and 50 long. The minimum of 8 keeps it visible in long
  // lists.
  const float len = std::max(8.0f, track * VisibleRows() / total);
  ctx.canvas.FillRect({strip.left + 3, top, strip.right - 3, std::min(top + len, strip.bottom - 12)},
                      0xC0C9B27C, kFxBlend);
}

// --- TGuiCheckBox and TGuiRadioButton -----------------------------------------

TGuiCheckBox::TGuiCheckBox() { SetSize(200, 24); }

GuiPropResult TGuiCheckBox::SetProperty(const GuiProperty& p) {
  GuiPropChain c(p);
  c.Set("Checked", Checked).Set("Caption", Caption).Set("Image", Image).Font("font", Font);
  return c.Known() ? c.Result() : TGuiControl::SetProperty(p);
}

void TGuiCheckBox::Click() {
  // Flipped before the base call, so whatever that runs already finds the new state.
  Checked = !Checked;
  TGuiControl::Click();
}

void TGuiCheckBox::Draw(GuiDrawContext& ctx) { DrawMark(ctx, false); }

void TGuiCheckBox::DrawMark(GuiDrawContext& ctx, bool round) {
  const bool usable = Usable(), lit = usable && Hovered();
  // Height less 4, held within 8 to 20: the default height of 24 gives a mark of 20.
  const float size = static_cast<float>(std::clamp(Height() - 4, 8, 20));
  const float x = static_cast<float>(Left()), y = std::floor(Top() + (Height() - size) / 2);
  const RectF box{x, y, x + size, y + size};
  // A loaded picture replaces the drawn mark for both shapes, so `round` matters only without one.
  if (const TImage* img = ctx.Image(Image)) {
    ctx.canvas.DrawImageStretched(img, Checked ? 1 : 0, box, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                  kFxBlend);
  } else {
    const Argb edge = !usable ? 0x66C9B27C : lit ? kGuiHighlight : kGuiBorder;
    const Argb mark = usable ? kGuiHighlight : 0x80F2C230;
    const float half = size / 2;
    if (round) {
      // Stacked discs: the edge colour first, then a smaller one that leaves a 2 pixel ring, then
      // the mark. A size of 20 gives radii of 10, 8 and 5.
      FillDisc(ctx.canvas, x + half, y + half, half, edge);
      FillDisc(ctx.canvas, x + half, y + half, half - 2, 0xE61E2218);
      if (Checked) FillDisc(ctx.canvas, x + half, y + half, half - 5, mark);
    } else {
      ctx.canvas.FillRect(GuiInset(box, 2), 0xE61E2218, kFxBlend);
      GuiDrawFrame(ctx.canvas, box, GuiFill::Solid(edge, 2));
      if (Checked) ctx.canvas.FillRect(GuiInset(box, 5), mark, kFxBlend);
    }
  }
  const TFont* f = ctx.Font(Font);
  if (!f || Caption.empty()) return;
  PointF at = GuiAlignText(ctx.canvas, f, Caption,
                           {box.right + 8, Bounds().top, Bounds().right, Bounds().bottom}, 0, 1);
  // Fading the text colour is enough for a disabled caption, as GuiDrawText fades the shadow with
  // it.
  Argb color = !usable ? GuiFade(Font.style.color, 0.5f) : lit ? Font.style.hoverColor : Font.style.color;
  GuiDrawText(ctx.canvas, f, Font.style, Caption, at.x, at.y, color);
}

GuiPropResult TGuiRadioButton::SetProperty(const GuiProperty& p) {
  GuiPropResult r = GuiPropSet(p, "GroupIndex", GroupIndex);
  // Only an unknown name moves on to the check box; a bad GroupIndex value is reported from here.
  return r != GuiPropResult::kUnknown ? r : TGuiCheckBox::SetProperty(p);
}

void TGuiRadioButton::Click() {
  // Set rather than flipped, so clicking the checked button again does not leave its group without
  // a choice.
  Checked = true;
  if (TGuiControl* parent = Parent()) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
      // The cast yields null for siblings of other kinds, so plain check boxes keep their state.
      auto* other = dynamic_cast<TGuiRadioButton*>(parent->ChildAt(i));
      if (other && other != this && other->GroupIndex == GroupIndex) other->Checked = false;
    }
  }
  // Bypasses TGuiCheckBox::Click, which would flip Checked back to false.
  TGuiControl::Click();
}

void TGuiRadioButton::Draw(GuiDrawContext& ctx) { DrawMark(ctx, true); }

}  // namespace zx
