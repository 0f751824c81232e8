// Builds controls from a parsed layout: the class table creates each entry
// by its class name, then every property is set by name on the new control.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui.h"
#include "platform/gui_layout.h"

namespace zx {

class GuiClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<TGuiControl>()>;

  // The toolkit's own classes: TGuiForm, TGuiLabel, TGuiListBox,
  // TGuiRadioButton, TGuiCheckBox, TGuiButton, TGuiGauge, TGuiPaint, and
  // TGuiButtonEdit, which makes a TGuiButton. A game adds its own controls
  // to a copy (the edit control among them).
  static GuiClassRegistry Toolkit();

  // Names are compared without regard to case; a later entry replaces an earlier one.
  void Register(const std::string& className, Factory factory);
  // A new control, or null for an unknown class.
  std::unique_ptr<TGuiControl> Create(const std::string& className) const;
  bool Knows(const std::string& className) const;

 private:
  std::vector<std::pair<std::string, Factory>> classes_;
};

// What building left behind that is not fatal: unknown classes (which end
// the list holding them), unknown property names and values that did not
// convert. Each names the byte offset it was read from.
struct GuiLoadReport {
  std::vector<std::string> warnings;
  int created = 0;
};

// Creates the layout's controls as children of `parent`.
void BuildGuiLayout(TGuiControl& parent, const GuiLayout& layout, const GuiClassRegistry& classes,
                    GuiLoadReport* report = nullptr);
// Parses `bytes` and builds them into the root. A malformed layout builds
// nothing: false, with the reader's message in `error`.
bool LoadGuiLayoutBytes(GuiRoot& root, const std::vector<uint8_t>& bytes, std::string& error,
                        const GuiClassRegistry& classes, GuiLoadReport* report = nullptr);
// The same from a file; false also when it cannot be read.
bool LoadGuiLayout(GuiRoot& root, const std::string& path, std::string& error,
                   const GuiClassRegistry& classes, GuiLoadReport* report = nullptr);

}  // namespace zx
