/*
 * Turns layout trees into bytes and back, and holds the helpers that build, compare and search
 * such trees. Writer and Reader mirror each other field by field, so a change to one needs the
 * same change in the other. Reader moves a single position through the data and checks sizes
 * against the bytes left before it reads. The first failure records its message, and false then
 * travels up through the recursion. ParseLayout hands the tree over only once the whole input has
 * been used up.
 */
#include "platform/gui_layout.h"

#include <cstdio>
#include <cstdlib>

namespace zx {

namespace {

// Smallest possible sizes, used to refuse counts the remaining bytes
// cannot hold before anything is allocated for them.
constexpr size_t kMinEntryBytes = 12;    // empty class name, no properties, no children
// 4 bytes of name length, 1 of kind and 4 of value length. Font and fill blocks are larger, so
// this holds as the lower bound.
constexpr size_t kMinPropertyBytes = 9;  // empty name, kind, empty value

// Maps only A to Z, whatever the locale, so other bytes in names have to match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// --- writing ---------------------------------------------------------------

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    // Lowest byte first, whatever the host's byte order: 0x12345678 goes out as 78 56 34 12.
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  // The length counts bytes and no terminator follows, so text with zero bytes in it survives the
  // round trip.
  void Str(const std::string& s) {
    I32(static_cast<int32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> Take() { return std::move(out_); }

  // Has to add up to kGuiFontBlockSize: three colours of 4 bytes, two offsets of 2 and the outline
  // byte make 17.
  void Font(const GuiFontBlock& f) {
    U32(f.color);
    U32(f.hoverColor);
    U32(f.shadowColor);
    U16(static_cast<uint16_t>(f.shadowX));
    U16(static_cast<uint16_t>(f.shadowY));
    U8(f.outline);
  }
  // Has to add up to kGuiFillBlockSize: 16 bytes of colours, three integers of 4 and one flag byte
  // make 29.
  void Fill(const GuiFillBlock& f) {
    for (uint32_t c : f.colors) U32(c);
    I32(f.fx);
    U8(f.enabled);
    I32(f.lineWidth);
    I32(f.inset);
  }
  void Property(const GuiProperty& p) {
    Str(p.name);
    U8(static_cast<uint8_t>(p.kind));
    // Only the field the kind selects is written. Values left in the others are dropped, in line
    // with how properties are compared.
    if (p.kind == GuiPropKind::kFont)
      Font(p.font);
    else if (p.kind == GuiPropKind::kFill)
      Fill(p.fill);
    else
      Str(p.text);
  }
  // Depth first: the children of an entry follow its properties directly, before the next sibling.
  // Nesting beyond kGuiLayoutMaxDepth can be written but not read back.
  void List(const std::vector<GuiNode>& nodes) {
    I32(static_cast<int32_t>(nodes.size()));
    for (const GuiNode& n : nodes) {
      Str(n.className);
      I32(static_cast<int32_t>(n.props.size()));
      for (const GuiProperty& p : n.props) Property(p);
      List(n.children);
    }
  }

 private:
  std::vector<uint8_t> out_;
};

// --- reading ---------------------------------------------------------------

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // On failure `out` may already hold the entries before the bad one, so it counts only when the
  // result is true.
  bool List(std::vector<GuiNode>& out, int depth) {
    // Bounds the recursion. The root list is depth 1, and a childless control still has an empty
    // list one level down, so with a limit of 32 controls can sit at most 31 levels deep.
    if (depth > kGuiLayoutMaxDepth)
      return Fail("control lists nested deeper than " + std::to_string(kGuiLayoutMaxDepth));
    size_t count = 0;
    if (!Count(count, kMinEntryBytes, "control")) return false;
    for (size_t i = 0; i < count; ++i) {
      GuiNode node;
      node.offset = pos_;
      if (!Str(node.className, "class name")) return false;
      size_t props = 0;
      if (!Count(props, kMinPropertyBytes, "property")) return false;
      for (size_t k = 0; k < props; ++k) {
        GuiProperty p;
        if (!Property(p)) return false;
        node.props.push_back(std::move(p));
      }
      if (!List(node.children, depth + 1)) return false;
      out.push_back(std::move(node));
    }
    return true;
  }

  bool AtEnd() const { return pos_ == size_; }
  size_t Pos() const { return pos_; }
  bool Fail(const std::string& what) { return FailAt(what, pos_); }
  // Keeps the first message only, the one closest to the cause. The result is always false, so
  // callers can return it directly.
  bool FailAt(const std::string& what, size_t at) {
    if (error_.empty()) error_ = "gui layout: " + what + " at byte offset " + std::to_string(at);
    return false;
  }
  const std::string& Error() const { return error_; }

 private:
  // Cannot wrap below zero, because pos_ moves only after a check against the bytes left.
  size_t Left() const { return size_ - pos_; }

  bool Need(size_t n, const char* what) {
    if (Left() >= n) return true;
    return Fail(std::string("data ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
                std::to_string(Left()) + " left)");
  }
  // U8, U16 and U32 do not check bounds; the caller first calls Need for all the bytes it is about
  // to take.
  uint8_t U8() { return data_[pos_++]; }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = 0;
    // The cast comes before the shift, so a high byte of 0x80 or more is not shifted into the sign
    // bit of an int.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return v;
  }
  bool I32(int32_t& v, const char* what) {
    if (!Need(4, what)) return false;
    v = static_cast<int32_t>(U32());
    return true;
  }
  // A count whose entries, at `minBytes` each, must fit in what is left.
  // Nothing is reserved for it: memory grows only with entries really read.
  bool Count(size_t& out, size_t minBytes, const char* what) {
    // Kept so that a bad count is reported at its own first byte rather than behind it.
    size_t at = pos_;
    int32_t n = 0;
    if (!I32(n, (std::string(what) + " count").c_str())) return false;
    if (n < 0) return FailAt(std::string("negative ") + what + " count " + std::to_string(n), at);
    // Dividing avoids the overflow a multiplication could hit. With 100 bytes left, at most 8
    // controls of 12 bytes are accepted.
    if (static_cast<size_t>(n) > Left() / minBytes)
      return FailAt(std::string(what) + " count " + std::to_string(n) + " exceeds the remaining " +
                        std::to_string(Left()) + " bytes",
                    at);
    out = static_cast<size_t>(n);
    return true;
  }
  bool Str(std::string& out, const char* what) {
    size_t at = pos_;
    int32_t n = 0;
    if (!I32(n, (std::string(what) + " length").c_str())) return false;
    if (n < 0) return FailAt(std::string("negative ") + what + " length " + std::to_string(n), at);
    // Checked before the assignment, so a false length causes neither a large allocation nor a
    // read past the end.
    if (static_cast<size_t>(n) > Left())
      return FailAt(std::string(what) + " length " + std::to_string(n) + " exceeds the remaining " +
                        std::to_string(Left()) + " bytes",
                    at);
    out.assign(reinterpret_cast<const char*>(data_ + pos_), static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return true;
  }
  bool Property(GuiProperty& p) {
    p.offset = pos_;
    if (!Str(p.name, "property name")) return false;
    if (!Need(1, "property kind")) return false;
    size_t at = pos_;
    uint8_t kind = U8();
    // Checked before the cast, so p.kind only receives values the enum names.
    if (kind >= kGuiPropKindCount)
      return FailAt("unknown kind " + std::to_string(kind) + " of property \"" + p.name + "\"", at);
    p.kind = static_cast<GuiPropKind>(kind);
    if (p.kind == GuiPropKind::kFont) {
      // One check covers the whole block, so the reads below must take exactly that many bytes, in
      // the order Writer::Font writes them.
      if (!Need(kGuiFontBlockSize, "font block")) return false;
      p.font.color = U32();
      p.font.hoverColor = U32();
      p.font.shadowColor = U32();
      // The signed cast restores negative offsets: 0xFFFF becomes -1.
      p.font.shadowX = static_cast<int16_t>(U16());
      p.font.shadowY = static_cast<int16_t>(U16());
      p.font.outline = U8();
      return true;
    }
    if (p.kind == GuiPropKind::kFill) {
      if (!Need(kGuiFillBlockSize, "fill block")) return false;
      for (uint32_t& c : p.fill.colors) c = U32();
      p.fill.fx = static_cast<int32_t>(U32());
      p.fill.enabled = U8();
      p.fill.lineWidth = static_cast<int32_t>(U32());
      p.fill.inset = static_cast<int32_t>(U32());
      return true;
    }
    return Str(p.text, "property value");
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace

GuiFillBlock GuiFillBlock::Solid(uint32_t argb, int32_t lineWidth) {
  GuiFillBlock f;
  for (uint32_t& c : f.colors) c = argb;
  f.lineWidth = lineWidth;
  return f;
}

// The offset is left out, so a parsed tree can equal one built by hand.
bool GuiProperty::operator==(const GuiProperty& o) const {
  if (!GuiNameEquals(name, o.name) || kind != o.kind) return false;
  if (kind == GuiPropKind::kFont) return font == o.font;
  if (kind == GuiPropKind::kFill) return fill == o.fill;
  return text == o.text;
}

// Class names have to match in case, unlike property names, and the order of properties and
// children counts.
bool GuiNode::operator==(const GuiNode& o) const {
  return className == o.className && props == o.props && children == o.children;
}

// Appends without looking for the name. As Find returns the first match, setting a name twice does
// not change what Find sees.
GuiNode& GuiNode::Set(const std::string& name, const std::string& value, GuiPropKind kind) {
  GuiProperty p;
  p.name = name;
  p.kind = kind;
  p.text = value;
  props.push_back(std::move(p));
  return *this;
}

GuiNode& GuiNode::Set(const std::string& name, int value) {
  return Set(name, std::to_string(value), GuiPropKind::kInteger);
}

GuiNode& GuiNode::Set(const std::string& name, bool value) {
  return Set(name, value ? "true" : "false", GuiPropKind::kBoolean);
}

GuiNode& GuiNode::Set(const std::string& name, double value) {
  char buf[32];
  // Nine significant digits bring a float back exactly; a double can lose its last digits.
  std::snprintf(buf, sizeof buf, "%.9g", value);
  return Set(name, std::string(buf), GuiPropKind::kNumber);
}

GuiNode& GuiNode::SetColor(const std::string& name, uint32_t argb) {
  return Set(name, FormatGuiColor(argb), GuiPropKind::kColor);
}

// Adds two properties, the block and then the face: "font" gives "font" and "font.name".
GuiNode& GuiNode::SetFont(const std::string& name, const std::string& face, const GuiFontBlock& block) {
  GuiProperty p;
  p.name = name;
  p.kind = GuiPropKind::kFont;
  p.font = block;
  props.push_back(std::move(p));
  return Set(name + ".name", face);
}

GuiNode& GuiNode::SetFill(const std::string& name, const GuiFillBlock& block) {
  GuiProperty p;
  p.name = name;
  p.kind = GuiPropKind::kFill;
  p.fill = block;
  props.push_back(std::move(p));
  return *this;
}

// Returns the child, not this node as the Set builders do, so a chained call goes on to fill the
// child.
GuiNode& GuiNode::Add(GuiNode child) {
  children.push_back(std::move(child));
  return children.back();
}

const GuiProperty* GuiNode::Find(const std::string& name) const {
  for (const GuiProperty& p : props)
    if (GuiNameEquals(p.name, name)) return &p;
  return nullptr;
}

std::vector<uint8_t> SerializeLayout(const GuiLayout& layout) {
  Writer w;
  w.List(layout.controls);
  return w.Take();
}

bool ParseLayout(const uint8_t* data, size_t size, GuiLayout& out, std::string& error) {
  out.controls.clear();
  error.clear();
  static const uint8_t kEmpty = 0;
  // Null data is read as zero bytes and fails at the missing control count.
  Reader r(data ? data : &kEmpty, data ? size : 0);
  GuiLayout parsed;
  if (!r.List(parsed.controls, 1)) {
    error = r.Error();
    return false;
  }
  if (!r.AtEnd()) {
    error = "gui layout: " + std::to_string(size - r.Pos()) +
            " stray bytes after the control list at byte offset " + std::to_string(r.Pos());
    return false;
  }
  out = std::move(parsed);
  return true;
}

bool GuiNameEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool ParseGuiColor(const std::string& text, uint32_t& out) {
  if (text.empty()) return false;
  const bool hex = text[0] == '$' || text[0] == '#';
  std::string digits = hex ? text.substr(1) : text;
  // Ten digits fit easily in 64 bits, so strtoull cannot overflow, and 9999999999 is caught by the
  // range test below.
  if (digits.empty() || digits.size() > (hex ? 8u : 10u)) return false;
  char* end = nullptr;
  unsigned long long v = std::strtoull(digits.c_str(), &end, hex ? 16 : 10);
  // strtoull accepts a sign and stops quietly at the first bad character, so both are tested here.
  if (*end != '\0' || v > 0xFFFFFFFFull || digits[0] == '-' || digits[0] == '+') return false;
  // "#RRGGBB" is opaque.
  if (hex && digits.size() == 6) v |= 0xFF000000ull;
  // Other lengths keep the alpha they spell out: "#FF8000" becomes 0xFFFF8000, but "$FF" becomes
  // 0x000000FF with alpha 0.
  out = static_cast<uint32_t>(v);
  return true;
}

std::string FormatGuiColor(uint32_t argb) {
  char buf[16];
  // Eight digits in every case, so ParseGuiColor reads the alpha back instead of filling it in.
  std::snprintf(buf, sizeof buf, "$%08X", argb);
  return buf;
}

}  // namespace zx
