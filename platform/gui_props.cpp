// Layout property conversions and the draw context's look-ups.
#include <cerrno>
#include <cstdlib>

#include "platform/gui_control.h"

namespace zx {

namespace {

// Font and fill properties carry their value in p.font or p.fill, so the text conversions below
// refuse them.
bool IsBlock(const GuiProperty& p) { return p.kind == GuiPropKind::kFont || p.kind == GuiPropKind::kFill; }

// Text of blanks alone gives an empty string; the npos test must come first, or substr would
// throw. For " 12 ", a is 1 and b is 2, so two characters are kept.
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

const TImage* GuiDrawContext::Image(const std::string& name) const {
  return images && !name.empty() ? images->FindImage(name) : nullptr;
}

// An unknown face falls back to the first font loaded. The result is still null when there is no
// font list or it is empty.
const TFont* GuiDrawContext::Font(const GuiFont& f) const {
  if (!fonts) return nullptr;
  if (const TFont* found = fonts->Find(f.face)) return found;
  return fonts->FontAt(0);
}

// The whole trimmed text must be a decimal number within plus or minus kGuiMaxPropInt: " 12 "
// gives 12, while "12px" fails because the parse stops at the p. On failure `out` keeps its value,
// so a control's default survives a bad property.
bool GuiPropInt(const GuiProperty& p, int& out) {
  if (IsBlock(p)) return false;
  std::string t = Trimmed(p.text);
  if (t.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would reject
  // a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < -kGuiMaxPropInt || v > kGuiMaxPropInt) return false;
  out = static_cast<int>(v);
  return true;
}

bool GuiPropFloat(const GuiProperty& p, float& out) {
  if (IsBlock(p)) return false;
  std::string t = Trimmed(p.text);
  if (t.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  if (*end != '\0' || v != v) return false;  // NaN would poison every comparison
  out = v;
  return true;
}

bool GuiPropBool(const GuiProperty& p, bool& out) {
  if (IsBlock(p)) return false;
  std::string t = Trimmed(p.text);
  if (GuiNameEquals(t, "true") || t == "1") {
    out = true;
  } else if (GuiNameEquals(t, "false") || t == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

bool GuiPropColor(const GuiProperty& p, Argb& out) {
  if (IsBlock(p)) return false;
  return ParseGuiColor(Trimmed(p.text), out);
}

// One font answers to two property names. With name "Font", the property "Font" must be a font
// block and replaces the style, while "Font.name" must be text and replaces the face; neither
// disturbs the other half.
GuiPropResult GuiPropFont(const GuiProperty& p, const char* name, GuiFont& font) {
  if (GuiNameEquals(p.name, name)) {
    if (p.kind != GuiPropKind::kFont) return GuiPropResult::kBadValue;
    font.style = p.font;
    return GuiPropResult::kApplied;
  }
  if (GuiNameEquals(p.name, std::string(name) + ".name")) {
    if (IsBlock(p) || p.text.empty()) return GuiPropResult::kBadValue;
    font.face = p.text;
    return GuiPropResult::kApplied;
  }
  return GuiPropResult::kUnknown;
}

// Both numbers are checked before the copy, so a rejected fill leaves the old one whole.
GuiPropResult GuiPropFill(const GuiProperty& p, const char* name, GuiFill& fill) {
  if (!GuiNameEquals(p.name, name)) return GuiPropResult::kUnknown;
  if (p.kind != GuiPropKind::kFill) return GuiPropResult::kBadValue;
  auto inRange = [](int32_t v) { return v >= -kGuiMaxPropInt && v <= kGuiMaxPropInt; };
  if (!inRange(p.fill.lineWidth) || !inRange(p.fill.inset)) return GuiPropResult::kBadValue;
  fill = p.fill;
  return GuiPropResult::kApplied;
}

// The type of `field` picks the overload and so the conversion. The name is tested first, which
// keeps kUnknown (another property) apart from kBadValue (this property, unusable value).
GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, int& field) {
  if (!GuiNameEquals(p.name, name)) return GuiPropResult::kUnknown;
  return GuiPropInt(p, field) ? GuiPropResult::kApplied : GuiPropResult::kBadValue;
}

GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, float& field) {
  if (!GuiNameEquals(p.name, name)) return GuiPropResult::kUnknown;
  return GuiPropFloat(p, field) ? GuiPropResult::kApplied : GuiPropResult::kBadValue;
}

GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, bool& field) {
  if (!GuiNameEquals(p.name, name)) return GuiPropResult::kUnknown;
  return GuiPropBool(p, field) ? GuiPropResult::kApplied : GuiPropResult::kBadValue;
}

// Text is stored untrimmed and may be empty, unlike the numeric overloads, which trim and refuse
// empty text.
GuiPropResult GuiPropSet(const GuiProperty& p, const char* name, std::string& field) {
  if (!GuiNameEquals(p.name, name)) return GuiPropResult::kUnknown;
  if (IsBlock(p)) return GuiPropResult::kBadValue;
  field = p.text;
  return GuiPropResult::kApplied;
}

}  // namespace zx
