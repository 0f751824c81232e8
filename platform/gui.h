// The retained GUI: one root holding the screen panels and their controls,
// routing the window's clicks, pointer and keys to them, advancing them each
// tick and drawing them. The game finds controls by name when it needs them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/gui_control.h"
#include "platform/gui_controls.h"
#include "platform/image.h"
#include "platform/input.h"

namespace zx {

class GuiRoot {
 public:
  explicit GuiRoot(ImageList* images = nullptr, FontList* fonts = nullptr);
  ~GuiRoot();
  GuiRoot(const GuiRoot&) = delete;
  GuiRoot& operator=(const GuiRoot&) = delete;

  // The lists DrawGui looks images and fonts up in.
  void SetResources(ImageList* images, FontList* fonts);
  ImageList* Images() const { return images_; }
  FontList* Fonts() const { return fonts_; }
  // Text metrics for key and mouse handling (edits scroll by text width).
  // DrawGui also remembers the canvas it drew on.
  void SetCanvas(TCanvas* canvas) { metrics_ = canvas; }
  TCanvas* Canvas() const { return metrics_; }
  // Clipboard text for paste, in Windows-1251; empty when unset.
  std::function<std::string()> ClipboardText;

  // The 800 x 600 control every panel is a child of.
  TGuiControl& Top() { return *top_; }
  const TGuiControl& Top() const { return *top_; }
  template <class T, class... A>
  T* Add(A&&... args) {
    return top_->Add<T>(std::forward<A>(args)...);
  }
  // Depth first through the whole tree, name compared without regard to
  // case; null when absent.
  TGuiControl* FindControl(const std::string& name) const;
  template <class T>
  T* Find(const std::string& name) const {
    return dynamic_cast<T*>(FindControl(name));
  }

  // Once per tick: caret blinking and the like.
  void UpdateGui();
  // Every visible control, back to front.
  void DrawGui(TCanvas& canvas);
  // The tick's clicks (window coordinates), the pointer for hover, then
  // key-downs and typed text for the focused control.
  void HandleInput(const InputState& input);
  // Frees every control.
  void Clear();

  // The topmost visible, enabled control under the point that takes clicks.
  TGuiControl* ControlAt(int x, int y) const;
  void SetFocus(TGuiControl* control);
  TGuiControl* Focused() const { return focused_; }
  TGuiControl* Hovered() const { return hovered_; }
  TGuiControl* PressedControl() const { return pressed_; }
  int PointerX() const { return pointerX_; }
  int PointerY() const { return pointerY_; }

  // Single events, as HandleInput sends them (also for scripted tests).
  void PointerMove(int x, int y);
  void MouseButton(int x, int y, int button, bool down);
  void KeyDown(int vk, bool ctrl);
  void KeyPress(char ch);

 private:
  std::unique_ptr<TGuiControl> top_;
  ImageList* images_;
  FontList* fonts_;
  TCanvas* metrics_ = nullptr;
  TGuiControl* focused_ = nullptr;
  TGuiControl* hovered_ = nullptr;
  TGuiControl* pressed_ = nullptr;
  int pointerX_ = -1, pointerY_ = -1;
};

}  // namespace zx
