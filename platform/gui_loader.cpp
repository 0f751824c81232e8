/*
 * Turns a layout into live controls in two stages: the bytes are first parsed whole into a tree of
 * nodes, and the tree is then walked depth first, making one control per node. The file entry
 * point hands its bytes to the byte entry point, which parses them and passes the tree on to the
 * builder. The class table supplies a factory for each node, and the optional report collects
 * whatever was skipped. Only reading and parsing can fail the load; unknown classes and properties
 * leave the result true.
 */
#include "platform/gui_loader.h"

#include <fstream>

#include "platform/file_io.h"

namespace zx {

namespace {

// A layout is a few kilobytes; anything this large is not one.
constexpr std::streamoff kMaxLayoutFile = 16 << 20;

// The lambda captures nothing, so one registered factory can be called any number of times, each
// call making a separate control.
template <class T>
GuiClassRegistry::Factory Make() {
  return [] { return std::make_unique<T>(); };
}

std::string Where(const std::string& what, size_t offset) {
  return what + " (byte offset " + std::to_string(offset) + ")";
}

// A property that fails does not stop the ones after it. The warning reads the control's Name
// after SetProperty, so it shows whatever name the control has by then.
void ApplyProperties(TGuiControl& c, const GuiNode& node, GuiLoadReport* report) {
  for (const GuiProperty& p : node.props) {
    GuiPropResult r = c.SetProperty(p);
    if (r == GuiPropResult::kApplied || !report) continue;
    const std::string who = node.className + (c.Name.empty() ? "" : " \"" + c.Name + "\"");
    report->warnings.push_back(Where(
        (r == GuiPropResult::kUnknown ? "unknown property \"" : "bad value for \"") + p.name + "\" of " + who,
        p.offset));
  }
}

// The early return ends one level of the recursion only. With siblings A, X, B and X unknown, A
// stays, X and B are dropped with their children, and the caller goes on with the parent's next
// sibling.
void BuildList(TGuiControl& parent, const std::vector<GuiNode>& nodes, const GuiClassRegistry& classes,
               GuiLoadReport* report) {
  for (const GuiNode& node : nodes) {
    std::unique_ptr<TGuiControl> made = classes.Create(node.className);
    if (!made) {
      // An unknown class ends the list that holds it.
      if (report) report->warnings.push_back(Where("unknown class \"" + node.className + "\"", node.offset));
      return;
    }
    // Ownership moves into the parent here, so the rest of the loop works through the returned
    // pointer.
    TGuiControl* c = parent.AddChild(std::move(made));
    if (report) ++report->created;
    ApplyProperties(*c, node, report);
    BuildList(*c, node.children, classes, report);
  }
}

}  // namespace

GuiClassRegistry GuiClassRegistry::Toolkit() {
  GuiClassRegistry r;
  r.Register("TGuiForm", Make<TGuiForm>());
  r.Register("TGuiLabel", Make<TGuiLabel>());
  r.Register("TGuiListBox", Make<TGuiListBox>());
  r.Register("TGuiRadioButton", Make<TGuiRadioButton>());
  r.Register("TGuiCheckBox", Make<TGuiCheckBox>());
  r.Register("TGuiButton", Make<TGuiButton>());
  r.Register("TGuiGauge", Make<TGuiGauge>());
  r.Register("TGuiPaint", Make<TGuiPaint>());
  r.Register("TGuiButtonEdit", Make<TGuiButton>());
  return r;
}

// Replacing in place keeps one entry per name, so the scans in Create and Knows can stop at the
// first match.
void GuiClassRegistry::Register(const std::string& className, Factory factory) {
  for (auto& entry : classes_) {
    if (GuiNameEquals(entry.first, className)) {
      entry.second = std::move(factory);
      return;
    }
  }
  classes_.emplace_back(className, std::move(factory));
}

std::unique_ptr<TGuiControl> GuiClassRegistry::Create(const std::string& className) const {
  for (const auto& entry : classes_)
    if (GuiNameEquals(entry.first, className)) return entry.second();
  return nullptr;
}

bool GuiClassRegistry::Knows(const std::string& className) const {
  for (const auto& entry : classes_)
    if (GuiNameEquals(entry.first, className)) return true;
  return false;
}

void BuildGuiLayout(TGuiControl& parent, const GuiLayout& layout, const GuiClassRegistry& classes,
                    GuiLoadReport* report) {
  BuildList(parent, layout.controls, classes, report);
}

bool LoadGuiLayoutBytes(GuiRoot& root, const std::vector<uint8_t>& bytes, std::string& error,
                        const GuiClassRegistry& classes, GuiLoadReport* report) {
  GuiLayout layout;
  // Parsing ends before the root is touched, so a malformed layout leaves the existing controls as
  // they were.
  if (!ParseLayout(bytes, layout, error)) return false;
  BuildGuiLayout(root.Top(), layout, classes, report);
  return true;
}

bool LoadGuiLayout(GuiRoot& root, const std::string& path, std::string& error,
                   const GuiClassRegistry& classes, GuiLoadReport* report) {
  std::string text;
  // The size limit is passed to the reader: 16 << 20 is 16777216 bytes, the figure the error text
  // prints.
  const FileStatus st = ReadRegularFile(path, text, static_cast<size_t>(kMaxLayoutFile));
  if (st == FileStatus::kTooLarge) {
    error =
        "gui layout: " + path + " is not a layout (larger than " + std::to_string(kMaxLayoutFile) + " bytes)";
    return false;
  }
  if (st != FileStatus::kOk) {
    error = "gui layout: cannot open " + path +
            (st == FileStatus::kNotRegular ? ": it is not a regular file" : "");
    return false;
  }
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return LoadGuiLayoutBytes(root, bytes, error, classes, report);
}

}  // namespace zx
