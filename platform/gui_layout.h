// The GUI layout file (Data/gfx.fgg) as plain data, with its writer and
// reader. Nothing here knows about controls or the device, so the data
// generator compiles this file on its own; building controls from the
// parsed data is the loader's job (platform/gui_loader.h).
//
// The file is little-endian. A control list is an int32 count and that many
// entries; an entry is its class name, its property list and the control
// list of its children. A string is an int32 length and that many bytes.
// A property is its name, a kind byte, then a font block (kind 4), a fill
// block (kind 5) or the value as a string (every other kind).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zx {

// Property kinds. Only font and fill carry binary blocks; the rest carry
// text that the receiving property converts by its own type.
enum class GuiPropKind : uint8_t {
  kText = 0,
  kInteger = 1,
  kBoolean = 2,
  kNumber = 3,
  kFont = 4,
  kFill = 5,
  kColor = 6,    // "$AARRGGBB"
  kVariant = 7,  // the user-defined attribute (Tag)
};
constexpr int kGuiPropKindCount = 8;

// How a font draws: 16 bytes, then the outline byte. The face is named by
// the companion text property "<property>.name".
struct GuiFontBlock {
  uint32_t color = 0xFF10DDBD;
  uint32_t hoverColor = 0xFFF2C230;   // while the pointer is over a button
  uint32_t shadowColor = 0x90000000;  // alpha 0: no shadow
  int16_t shadowX = 1, shadowY = 1;
  uint8_t outline = 0;  // 1: a one-pixel ring in the shadow colour instead of a drop shadow
  bool operator==(const GuiFontBlock&) const = default;
};
constexpr size_t kGuiFontBlockSize = 17;

// A flat or four-colour fill: colours in corner order top-left, top-right,
// bottom-right, bottom-left (a border uses them for its top, right, bottom
// and left edges); the blend code; whether it draws; the border thickness
// and an inset from the control's rectangle.
struct GuiFillBlock {
  uint32_t colors[4] = {0xE62E3324, 0xE62E3324, 0xE62E3324, 0xE62E3324};
  int32_t fx = 1284;
  uint8_t enabled = 1;
  int32_t lineWidth = 1;
  int32_t inset = 0;
  bool operator==(const GuiFillBlock&) const = default;
  static GuiFillBlock Solid(uint32_t argb, int32_t lineWidth = 1);
};
constexpr size_t kGuiFillBlockSize = 29;

struct GuiProperty {
  std::string name;
  GuiPropKind kind = GuiPropKind::kText;
  std::string text;  // every kind but font and fill
  GuiFontBlock font;
  GuiFillBlock fill;
  size_t offset = 0;  // byte offset of the property in the file it was read from
  bool operator==(const GuiProperty& o) const;
};

struct GuiNode {
  GuiNode() = default;
  explicit GuiNode(std::string cls) : className(std::move(cls)) {}

  std::string className;
  std::vector<GuiProperty> props;
  std::vector<GuiNode> children;  // front to back: the first is drawn last, on top
  size_t offset = 0;              // byte offset of the entry in the file it was read from

  // Builders for writing layouts by hand; each adds one property.
  GuiNode& Set(const std::string& name, const std::string& value, GuiPropKind kind = GuiPropKind::kText);
  GuiNode& Set(const std::string& name, const char* value) { return Set(name, std::string(value)); }
  GuiNode& Set(const std::string& name, int value);
  GuiNode& Set(const std::string& name, bool value);
  GuiNode& Set(const std::string& name, double value);
  GuiNode& SetColor(const std::string& name, uint32_t argb);
  GuiNode& SetFont(const std::string& name, const std::string& face, const GuiFontBlock& block);
  GuiNode& SetFill(const std::string& name, const GuiFillBlock& block);
  // Appends a child and returns it (valid until the next Add on this node).
  GuiNode& Add(GuiNode child);
  // The first property of that name (case-insensitive), or null.
  const GuiProperty* Find(const std::string& name) const;
  bool operator==(const GuiNode& o) const;
};

struct GuiLayout {
  std::vector<GuiNode> controls;  // the control list of the GUI root
  bool operator==(const GuiLayout& o) const { return controls == o.controls; }
};

// Deepest nesting of control lists the reader accepts.
constexpr int kGuiLayoutMaxDepth = 32;

std::vector<uint8_t> SerializeLayout(const GuiLayout& layout);
// Reads a whole file. On failure returns false, leaves `out` empty and puts
// a message naming the byte offset into `error`.
bool ParseLayout(const uint8_t* data, size_t size, GuiLayout& out, std::string& error);
inline bool ParseLayout(const std::vector<uint8_t>& bytes, GuiLayout& out, std::string& error) {
  return ParseLayout(bytes.data(), bytes.size(), out, error);
}

// ASCII case-insensitive equality, as the layout compares names.
bool GuiNameEquals(const std::string& a, const std::string& b);
// "$AARRGGBB" (or a decimal) to a colour; false when it is neither.
bool ParseGuiColor(const std::string& text, uint32_t& out);
std::string FormatGuiColor(uint32_t argb);

}  // namespace zx
