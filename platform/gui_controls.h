// The standard controls: panels, buttons, labels, the list box, gauges,
// radio buttons, check boxes and pictures. Each draws a picture from the
// image list when the layout names one and one is loaded, and otherwise a
// bordered panel in the interface colours, so a layout works either way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui_control.h"

namespace zx {

// The interface colours.
constexpr Argb kGuiPanel = 0xE62E3324;  // #2E3324 at 90%
constexpr Argb kGuiBorder = 0xFFC9B27C;
constexpr Argb kGuiText = 0xFF10DDBD;
constexpr Argb kGuiHighlight = 0xFFF2C230;

// A screen panel: a picture, or a panel fill with a border.
class TGuiForm : public TGuiControl {
 public:
  std::string Image;  // drawn stretched over the panel when loaded
  int Pattern = 0;
  GuiFill Background = GuiFill::Solid(kGuiPanel);
  GuiFill Border = GuiFill::Solid(kGuiBorder, 2);
  // Set by the screen that owns a picture panel: drawn on the picture, under
  // the panel's controls (moving backdrops).
  std::function<void(TCanvas&, float left, float top)> OverPicture;

  std::string ClassName() const override { return "TGuiForm"; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Draw(GuiDrawContext& ctx) override;
};

class TGuiButton : public TGuiControl {
 public:
  TGuiButton();
  std::string Image;  // the picture; its sub-images are chosen by the glyph numbers
  int NormalGlyph = 0, ClickedGlyph = 1, DisabledGlyph = 2;
  int HoverGlyph = -1;  // -1: the current sub-image, brightened
  std::string Caption;
  GuiFont Font;
  GuiFont DisabledFont;

  std::string ClassName() const override { return "TGuiButton"; }
  std::string Text() const override { return Caption; }
  void SetText(const std::string& s) override { Caption = s; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Draw(GuiDrawContext& ctx) override;
  // The sub-image shown now: disabled, pressed or normal.
  int CurrentGlyph() const;

 private:
  void DrawCaption(GuiDrawContext& ctx, bool lit, bool down);
};

enum class GuiAlign { kLeft = 0, kCenter = 1, kRight = 2 };

class TGuiLabel : public TGuiControl {
 public:
  std::string Caption;
  GuiFont Font;
  GuiAlign Alignment = GuiAlign::kLeft;
  int Layout = 1;  // vertical: 0 top, 1 centre, 2 bottom

  std::string ClassName() const override { return "TGuiLabel"; }
  std::string Text() const override { return Caption; }
  void SetText(const std::string& s) override { Caption = s; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Draw(GuiDrawContext& ctx) override;
  bool HitTestable() const override { return static_cast<bool>(OnClick); }
};

class TGuiListBox : public TGuiControl {
 public:
  TGuiListBox();
  std::vector<std::string> Items;
  GuiFont Font;
  GuiFill Background = GuiFill::Solid(0xD81E2218);
  GuiFill Border = GuiFill::Solid(kGuiBorder, 2);
  GuiFill Selection = GuiFill::Solid(0x66F2C230);
  int ItemHeight = 0;                                 // 0: the font's line height plus 6
  std::function<void(TGuiControl& sender)> OnChange;  // the selection changed

  // -1 when nothing is selected (also when the index no longer names an item).
  int ItemIndex() const;
  // An index outside the items selects nothing; the selection is scrolled into view.
  void SetItemIndex(int i);
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int i);
  // Rows that fit in the box.
  int VisibleRows() const;

  std::string ClassName() const override { return "TGuiListBox"; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Draw(GuiDrawContext& ctx) override;
  void MouseDown(int x, int y, int button) override;
  bool KeyDown(int vk, bool ctrl) override;

 private:
  int RowHeight() const;
  bool Overflows() const { return static_cast<int>(Items.size()) > VisibleRows(); }
  void Select(int i);
  void DrawScrollBar(GuiDrawContext& ctx);

  int itemIndex_ = -1;
  int topIndex_ = 0;
};

// A bar showing Theta within MinValue..MaxValue, optionally in segments.
class TGuiGauge : public TGuiControl {
 public:
  TGuiGauge();
  float Theta = 0, MinValue = 0, MaxValue = 100;
  int Segments = 0;  // 0: one continuous bar
  GuiFill Background = GuiFill::Solid(0xD81E2218);
  GuiFill Border = GuiFill::Solid(kGuiBorder, 2);
  GuiFill Bar;

  // The shown part, 0..1.
  float Fraction() const;
  std::string ClassName() const override { return "TGuiGauge"; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Draw(GuiDrawContext& ctx) override;
};

// A box with a caption; Checked flips on every click.
class TGuiCheckBox : public TGuiControl {
 public:
  TGuiCheckBox();
  bool Checked = false;
  std::string Caption;
  GuiFont Font;
  std::string Image;  // sub-image 0 unchecked, 1 checked

  std::string ClassName() const override { return "TGuiCheckBox"; }
  std::string Text() const override { return Caption; }
  void SetText(const std::string& s) override { Caption = s; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Click() override;
  void Draw(GuiDrawContext& ctx) override;

 protected:
  void DrawMark(GuiDrawContext& ctx, bool round);
};

// A check box that clears the other radio buttons of its group among its siblings.
class TGuiRadioButton : public TGuiCheckBox {
 public:
  int GroupIndex = 0;
  std::string ClassName() const override { return "TGuiRadioButton"; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Click() override;
  void Draw(GuiDrawContext& ctx) override;
};

// A picture, at its own size or stretched over the control.
class TGuiPaint : public TGuiControl {
 public:
  std::string Image;
  int Pattern = 0;
  bool Stretch = false;
  int Alpha = 255;

  std::string ClassName() const override { return "TGuiPaint"; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Draw(GuiDrawContext& ctx) override;
  bool HitTestable() const override { return static_cast<bool>(OnClick); }
};

}  // namespace zx
