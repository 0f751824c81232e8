// The edit control: a one-line text box, and with Tag = 1 a key-capture box
// that takes one control key and shows its name. Key-capture boxes share
// the session's free-key sets, so no key can be given to two actions.
#pragma once

#include <functional>
#include <string>

#include "platform/gui_control.h"

namespace zx {

struct Session;

// The name a key-capture box shows for a virtual-key code: "Left", "Space",
// ... for the special keys, the upper-case character for an assignable
// character, else empty.
std::string KeyName(int code);
// Tab, Shift, Ctrl, Space to Down, Insert and Delete.
bool IsSpecialKey(int code);
// Gives a key back to its free-key set (special keys by code, characters
// upper-cased when assignable) or takes it out again.
void ReleaseKey(Session& s, int code);
void ReserveKey(Session& s, int code);

class TGuiEdit : public TGuiControl {
 public:
  TGuiEdit();

  bool ReadOnly = false;
  int TextAdjust = 0;  // vertical offset of the text
  int BlinkTicks = 8;  // each on and off phase of the selector; 0 = always on
  GuiFill Selector = GuiFill::Solid(0x80D67563);
  GuiFill Background;
  GuiFill Border = GuiFill::Solid(0xFFB99D7F);
  GuiFont Font;
  GuiFont DisabledFont;
  // The key code a key-capture box holds.
  int KeyCell = 0;
  // The free-key sets (the game's table of layout classes sets them); null: none.
  Session* KeySession = nullptr;
  // After every change of the text, by the user or by the program.
  std::function<void(TGuiControl& sender)> OnChange;

  std::string Text() const override { return text_; }
  // Cuts to MaxLength and puts the caret at the end.
  void SetText(const std::string& t) override;
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  int TabOrder() const { return tabOrder_; }
  // A sibling edit holding the same number moves up by one, and so on.
  void SetTabOrder(int n);
  bool IsKeyCapture() const;
  int CaretPos() const { return caret_; }
  int ScrollX() const { return scrollX_; }
  int BlinkCounter() const { return blink_; }

  std::string ClassName() const override { return "TGuiEdit"; }
  GuiPropResult SetProperty(const GuiProperty& p) override;
  void Update() override { ++blink_; }
  void Draw(GuiDrawContext& ctx) override;
  void MouseDown(int x, int y, int button) override;
  bool KeyDown(int vk, bool ctrl) override;
  void KeyPress(char ch) override;
  void FocusChanged(bool focused) override;

 protected:
  void Attached() override;

 private:
  Session* Keys() const;
  const GuiFont& CurrentFont() const;
  int PrefixWidth(int chars) const;
  void BlockSpan(int& left, int& right) const;  // the caret block, box-relative before scrolling
  void ScrollToCaret(bool alignRight);
  void ClampScroll();
  void Changed();
  void Insert(const std::string& s);
  void Paste();
  void FocusNextEdit();
  bool TextKeyDown(int vk, bool ctrl);
  void CaptureKey(const std::string& name, int code);
  void RestoreKey();
  void DrawText(GuiDrawContext& ctx, const TFont* f, float& textX);
  void DrawSelector(GuiDrawContext& ctx, float textX);

  std::string text_;
  int maxLength_ = 0;
  int tabOrder_ = 0;
  int caret_ = 0;
  int scrollX_ = 0;
  int blink_ = 0;
};

}  // namespace zx
