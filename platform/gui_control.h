// The base of every GUI control: a named rectangle in window coordinates
// with children, kept front to back (the first child is drawn last, on top
// of its siblings). Moving a control moves its children with it. The tree
// is owned by a GuiRoot (platform/gui.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/gui_layout.h"
#include "platform/image.h"
#include "platform/types.h"

namespace zx {

class GuiRoot;

// The face and the look of a font property.
struct GuiFont {
  std::string face = "PumpDemiBoldLet";
  GuiFontBlock style;
};
using GuiFill = GuiFillBlock;

// What drawing has at hand: the canvas and the lists that images and fonts
// are looked up in by name at the moment they are drawn.
struct GuiDrawContext {
  TCanvas& canvas;
  const ImageList* images = nullptr;
  const FontList* fonts = nullptr;
  // The named image, or null (an empty name or a missing picture).
  const TImage* Image(const std::string& name) const;
  // The font of that face, else the first font loaded, else null.
  const TFont* Font(const GuiFont& f) const;
};

enum class GuiPropResult { kApplied, kUnknown, kBadValue };

class TGuiControl {
 public:
  TGuiControl() = default;
  virtual ~TGuiControl();
  TGuiControl(const TGuiControl&) = delete;
  TGuiControl& operator=(const TGuiControl&) = delete;

  std::string Name;
  std::string Tag;  // the layout's user-defined attribute, as text
  // Runs when the control is pressed and released with the left button.
  std::function<void(TGuiControl& sender)> OnClick;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  RectF Bounds() const;
  // Moving keeps the size and carries the children along.
  void SetLeft(int x) { MoveBy(x - left_, 0); }
  void SetTop(int y) { MoveBy(0, y - top_); }
  void SetPosition(int x, int y) { MoveBy(x - left_, y - top_); }
  void SetSize(int w, int h);
  void SetBounds(int x, int y, int w, int h);
  bool Contains(int x, int y) const;

  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  // Hiding or disabling a control takes the keyboard focus off it and off
  // everything inside it.
  void SetVisible(bool v);
  void SetEnabled(bool e);
  // Visible (or enabled) itself and all its parents.
  bool Showing() const;
  bool Usable() const;

  TGuiControl* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TGuiControl* ChildAt(int i) const;
  const std::vector<std::unique_ptr<TGuiControl>>& Children() const { return children_; }
  // Appends (behind the existing children) and returns the control.
  TGuiControl* AddChild(std::unique_ptr<TGuiControl> child);
  template <class T, class... A>
  T* Add(A&&... args) {
    return static_cast<T*>(AddChild(std::make_unique<T>(std::forward<A>(args)...)));
  }
  int IndexOf(const TGuiControl* child) const;
  // Becomes the first child of its parent (drawn above its siblings) or the last.
  void BringToFront();
  void SendToBack();
  // Depth first through this control and everything inside it; the name is
  // compared without regard to case.
  TGuiControl* FindControl(const std::string& name);

  GuiRoot* Root() const;
  void SetFocus();
  bool Focused() const;
  bool Hovered() const;
  // Pressed with the left button and the pointer still over it.
  bool Pressed() const;

  virtual std::string ClassName() const { return "TGuiControl"; }
  // Caption of labels and buttons, text of edits; nothing elsewhere.
  virtual std::string Text() const { return {}; }
  virtual void SetText(const std::string&) {}
  // Sets a layout property by name (case-insensitive).
  virtual GuiPropResult SetProperty(const GuiProperty& p);

  // Events, sent by the root.
  virtual void Update() {}
  virtual void Draw(GuiDrawContext&) {}
  virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/) {}
  // Pressed and released on the control: the control's own reaction, then OnClick.
  virtual void Click();
  // True when the key was used.
  virtual bool KeyDown(int /*vk*/, bool /*ctrl*/) { return false; }
  virtual void KeyPress(char /*ch*/) {}
  virtual void FocusChanged(bool /*focused*/) {}
  // Whether clicks stop at this control; pictures and labels let them through.
  virtual bool HitTestable() const { return true; }

 protected:
  // After the control has been added to its parent.
  virtual void Attached() {}
  // Text metrics through the root's canvas and font list; 0 without them.
  int TextWidthOf(const GuiFont& font, const std::string& text) const;
  int LineHeightOf(const GuiFont& font) const;

 private:
  friend class GuiRoot;
  void MoveBy(int dx, int dy);
  void DropFocusInside();

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true;
  TGuiControl* parent_ = nullptr;
  GuiRoot* owner_ = nullptr;  // set on the root's own top control only
  std::vector<std::unique_ptr<TGuiControl>> children_;
};

// Largest magnitude of an integer property and of a fill's line width and
// inset: far beyond any window, yet small enough that the sums and
// doublings of layout arithmetic (positions carried through 32 levels of
// nesting included) never overflow an int.
constexpr int kGuiMaxPropInt = 1000000;

// Property value conversions; false when the text does not convert (or,
// for integers, lies outside -kGuiMaxPropInt..kGuiMaxPropInt).
bool GuiPropInt(const GuiProperty& p, int& out);
bool GuiPropFloat(const GuiProperty& p, float& out);
bool GuiPropBool(const GuiProperty& p, bool& out);
bool GuiPropColor(const GuiProperty& p, Argb& out);
// Font property `name` (kind 4) or its face "<name>.name"; kUnknown when
// the property is neither.
GuiPropResult GuiPropFont(const GuiProperty& p, const char* name, GuiFont& font);
// Fill property `name` (kind 5); a line width or inset past
// kGuiMaxPropInt is a bad value.
GuiPropResult GuiPropFill(const GuiProperty& p, const char* name, GuiFill& fill);
// Applies an int/float/bool/text property into `field` when the names match.
GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, int& field);
GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, float& field);
GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, bool& field);
GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, std::string& field);

// Tries properties in turn until one knows the name:
//   GuiPropChain c(p);
//   c.Set("Image", Image).Fill("bkgrnd", Background);
//   return c.Known() ? c.Result() : Base::SetProperty(p);
class GuiPropChain {
 public:
  explicit GuiPropChain(const GuiProperty& p) : p_(p) {}
  template <class T>
  GuiPropChain& Set(const char* name, T& field) {
    if (r_ == GuiPropResult::kUnknown) r_ = GuiPropSet(p_, name, field);
    return *this;
  }
  GuiPropChain& Font(const char* name, GuiFont& font) {
    if (r_ == GuiPropResult::kUnknown) r_ = GuiPropFont(p_, name, font);
    return *this;
  }
  GuiPropChain& Fill(const char* name, GuiFill& fill) {
    if (r_ == GuiPropResult::kUnknown) r_ = GuiPropFill(p_, name, fill);
    return *this;
  }
  bool Known() const { return r_ != GuiPropResult::kUnknown; }
  GuiPropResult Result() const { return r_; }

 private:
  const GuiProperty& p_;
  GuiPropResult r_ = GuiPropResult::kUnknown;
};

}  // namespace zx
