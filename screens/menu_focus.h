// The keyboard and controller focus of the menus: a frame on one of the
// shown panel's enabled buttons, moved in layout order (top to bottom, then
// left to right) and pressed like a click. The shell's comfort layer calls
// it each tick; nothing shows until the player first moves it.
#pragma once

#include <vector>

#include "platform/canvas.h"
#include "platform/gui.h"

namespace zx {

class MenuFocus {
 public:
  // The buttons that can take the focus now, in layout order.
  static std::vector<TGuiControl*> Candidates(const GuiRoot& gui);
  // Shows the focus and moves it `step` places (wrapping); the first move
  // after it was hidden lands on the first button (or the last, going back).
  void Move(const GuiRoot& gui, int step);
  // Clicks the focused button; false when no focus shows.
  bool Press(const GuiRoot& gui);
  void Hide() { current_ = nullptr; }
  // The focused button, or null when none shows or it is no longer usable.
  TGuiControl* Current(const GuiRoot& gui) const;
  void Draw(TCanvas& canvas, const GuiRoot& gui) const;

 private:
  TGuiControl* current_ = nullptr;  // compared with live candidates before use
};

}  // namespace zx
