/*
 * Finds the buttons that can be pressed now, puts them in reading order and moves a drawn frame
 * among them. The list is rebuilt from the live control tree on each call, so the remembered
 * pointer is only compared with it and never followed unless it is found there. Press and Draw
 * both go through Current, so a button that was hidden, disabled or slid away is neither clicked
 * nor framed.
 */
#include "screens/menu_focus.h"

#include <algorithm>

#include "platform/types.h"

namespace zx {

namespace {

// A hidden control rules out its whole subtree, while a visible one that does not qualify is still
// searched for buttons inside it.
void Collect(const TGuiControl& c, std::vector<TGuiControl*>& out) {
  for (const auto& child : c.Children()) {
    if (!child->Visible()) continue;
    if (child->ClassName() == "TGuiButton" && child->Usable() && child->OnClick) {
      const int l = child->Left(), t = child->Top();
      // A panel parked off the screen (slid out) offers nothing.
      if (l + child->Width() > 0 && t + child->Height() > 0 && l < kScreenWidth && t < kScreenHeight)
        out.push_back(child.get());
    }
    Collect(*child, out);
  }
}

}  // namespace

std::vector<TGuiControl*> MenuFocus::Candidates(const GuiRoot& gui) {
  std::vector<TGuiControl*> out;
  Collect(gui.Top(), out);
  // Rows first; buttons whose tops differ by less than half a button share a row.
  std::stable_sort(out.begin(), out.end(), [](const TGuiControl* a, const TGuiControl* b) {
    // Heights 40 and 30 give a tolerance of 15: tops 100 and 114 share a row, 100 and 115 do not.
    // The minimum of 1 matters for very flat buttons, as with 0 two equal tops would each sort
    // before the other.
    const int tol = std::max(1, std::min(a->Height(), b->Height()) / 2);
    if (a->Top() + tol <= b->Top()) return true;
    if (b->Top() + tol <= a->Top()) return false;
    return a->Left() < b->Left();
  });
  return out;
}

TGuiControl* MenuFocus::Current(const GuiRoot& gui) const {
  if (!current_) return nullptr;
  for (TGuiControl* c : Candidates(gui))
    if (c == current_) return c;
  return nullptr;
}

void MenuFocus::Move(const GuiRoot& gui, int step) {
  const std::vector<TGuiControl*> all = Candidates(gui);
  if (all.empty()) {
    current_ = nullptr;
    return;
  }
  const int n = static_cast<int>(all.size());
  auto at = std::find(all.begin(), all.end(), current_);
  if (at == all.end()) {
    current_ = step >= 0 ? all.front() : all.back();
    return;
  }
  const int i = static_cast<int>(at - all.begin());
  // The second remainder handles steps back: from 0 of 4 with step -1, -1 % 4 is -1, plus 4 is 3.
  current_ = all[static_cast<size_t>(((i + step) % n + n) % n)];
}

bool MenuFocus::Press(const GuiRoot& gui) {
  TGuiControl* c = Current(gui);
  if (!c) return false;
  c->Click();
  return true;
}

void MenuFocus::Draw(TCanvas& canvas, const GuiRoot& gui) const {
  const TGuiControl* c = Current(gui);
  if (!c) return;
  constexpr Argb kColor = 0xFFFFC83Cu;
  constexpr float k = 3.0f;
  const float l = static_cast<float>(c->Left()) - k, t = static_cast<float>(c->Top()) - k;
  const float r = static_cast<float>(c->Left() + c->Width()) + k,
              b = static_cast<float>(c->Top() + c->Height()) + k;
  // Four bars lie just outside the button. They overlap at the corners, which does not show
  // because the colour is opaque.
  canvas.FillRect(RectF{l, t, r, t + k}, kColor, kFxBlend);
  canvas.FillRect(RectF{l, b - k, r, b}, kColor, kFxBlend);
  canvas.FillRect(RectF{l, t, l + k, b}, kColor, kFxBlend);
  canvas.FillRect(RectF{r - k, t, r, b}, kColor, kFxBlend);
}

}  // namespace zx
