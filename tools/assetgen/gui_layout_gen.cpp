// Data/gfx.fgg: the layout of every screen panel, and the small builder the
// screen files write their panels with.
#include <fstream>
#include <stdexcept>
#include <utility>

#include "assetgen.h"
#include "extras.h"
#include "gui_layout_kit.h"
#include "platform/gui_layout.h"

namespace ag {

namespace gui {

namespace {

using zx::GuiFillBlock;
using zx::GuiFontBlock;
using zx::GuiNode;
using zx::GuiPropKind;

constexpr uint32_t kShadow = 0xB0101208;
constexpr uint32_t kDisabledCaption = 0xFF6E7564;
constexpr uint32_t kBrass = 0xFFC9B27C;

// Without a shadow its colour is 0, fully transparent; the offset is set either way.
GuiFontBlock Font(uint32_t color, uint32_t hover, bool shadow) {
  GuiFontBlock f;
  f.color = color;
  f.hoverColor = hover;
  f.shadowColor = shadow ? kShadow : 0;
  f.shadowX = f.shadowY = 1;
  return f;
}

// A fill that blends from `top` to `bottom`.
GuiFillBlock Vertical(uint32_t top, uint32_t bottom, int lineWidth = 1) {
  GuiFillBlock f;
  f.colors[0] = f.colors[1] = top;
  f.colors[2] = f.colors[3] = bottom;
  f.lineWidth = lineWidth;
  return f;
}

// Both transparent and switched off, for panels that must show what lies behind them.
GuiFillBlock Nothing() {
  GuiFillBlock f = GuiFillBlock::Solid(0);
  f.enabled = 0;
  return f;
}

// Takes the box as it stands, so for children the caller has already added the panel's origin.
GuiNode Control(const char* cls, const std::string& name, Box at) {
  GuiNode n(cls);
  n.Set("Name", name).Set("Left", at.x).Set("Top", at.y).Set("Width", at.w).Set("Height", at.h);
  return n;
}

// Input fields: a dark recessed strip with a brass rim and cream text.
void StyleField(GuiNode& n) {
  n.SetFill("bkgrnd", Vertical(0xF014170F, 0xF0282D1F));
  n.SetFill("border", GuiFillBlock::Solid(kBrass, 1));
  n.SetFill("Selector", GuiFillBlock::Solid(0x90F2C230));
  n.SetFont("font", kFontText, Font(kColCream, kColCream, false));
  n.SetFont("disabledfont", kFontText, Font(kDisabledCaption, kDisabledCaption, false));
}

// Compares whatever shapes the picture and leaves out the name and seed, which AddPlate fills in
// later. A new PlateLook field that changes the drawing must be compared here too, or two
// different plates would share one picture. Wells are compared in order, because the first one
// carries the stripes.
bool SamePlate(const PlateLook& a, const PlateLook& b) {
  auto same = [](const Box& p, const Box& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
  if (a.w != b.w || a.h != b.h || a.band != b.band || a.wells.size() != b.wells.size()) return false;
  if (a.stripeTop != b.stripeTop || a.stripeRows != b.stripeRows || a.stripeHeight != b.stripeHeight)
    return false;
  if (a.emblemX != b.emblemX || a.emblemY != b.emblemY || a.emblemR != b.emblemR) return false;
  for (size_t i = 0; i < a.wells.size(); ++i)
    if (!same(a.wells[i], b.wells[i])) return false;
  return true;
}

}  // namespace

// The first panel to ask for a look names its picture. The quit and clear prompts are both 400x190
// with the same band, so the second reuses gui_panel_exitgame.
std::string AddPlate(GuiBuild& out, const std::string& name, PlateLook plate) {
  for (const PlateLook& p : out.plates)
    if (SamePlate(p, plate)) return p.picture;
  plate.picture = "gui_panel_" + name;
  // The texture follows the size, so equal plates look alike wherever they are.
  plate.seed = static_cast<uint32_t>(plate.w * 7919 + plate.h * 104729 + plate.band);
  out.plates.push_back(plate);
  return plate.picture;
}

Screen::Screen(GuiBuild& out, const std::string& name, Box box, PlateLook plate)
    : out_(out), box_(box), node_(Control("TGuiForm", name, box)) {
  // The box decides the size, so whatever w and h the caller put in the plate are overwritten
  // before plates are compared.
  plate.w = box.w;
  plate.h = box.h;
  // The picture name drops the prefix up to the first underscore; a name without one is used
  // whole, since npos + 1 wraps to 0.
  node_.Set("Visible", false).Set("Image", AddPlate(out, name.substr(name.find('_') + 1), std::move(plate)));
}

Screen::Screen(GuiBuild& out, const std::string& name, Box box, const std::string& picture)
    : out_(out), box_(box), node_(Control("TGuiForm", name, box)) {
  node_.Set("Visible", false);
  if (!picture.empty()) node_.Set("Image", picture);
  // Where the picture is missing the panel stays see-through.
  node_.SetFill("bkgrnd", Nothing()).SetFill("border", Nothing());
}

// Children run front to back, so the backdrops go in last to lie behind the rest. The node is
// moved into the layout here, which means a panel is listed when its Screen goes out of scope, and
// references to its children should not be kept beyond that.
Screen::~Screen() {
  for (GuiNode& n : behind_) node_.Add(std::move(n));
  out_.layout.controls.push_back(std::move(node_));
}

GuiNode& Screen::Place(GuiNode node) { return node_.Add(std::move(node)); }

GuiNode& Screen::Title(const std::string& name, const std::string& text) {
  // Runs from 8 to 50 px down, inside the 56 px band, with 16 px free on either side.
  return Label(name, {16, 8, box_.w - 32, kTitleBand - 14}, text, kTitle);
}

GuiNode& Screen::Label(const std::string& name, Box at, const std::string& text, const TextStyle& style) {
  // Panel coordinates become window coordinates: a label at (120, 164) in a panel at (100, 40) is
  // written as (220, 204).
  GuiNode n = Control("TGuiLabel", name, {box_.x + at.x, box_.y + at.y, at.w, at.h});
  n.Set("Caption", text).Set("Alignment", static_cast<int>(style.align)).Set("Layout", 1);
  n.SetFont("font", style.face, Font(style.color, style.color, style.shadow));
  return Place(std::move(n));
}

GuiNode& Screen::Button(const std::string& name, int x, int y, const ButtonArt& art,
                        const std::string& caption, const char* captionFace) {
  GuiNode n = Control("TGuiButton", name, {box_.x + x, box_.y + y, art.w, art.h});
  n.Set("Image", art.picture);
  // For tabs and toggles the sub-image shows a setting, not the pointer, and there is no fourth
  // one, so HoverGlyph is -1. A toggle starts with both its normal and clicked glyphs at off (1);
  // a tab starts at 0, its unselected look.
  const bool looks = art.kind == ButtonKind::kTab || art.kind == ButtonKind::kToggle;
  const int rest = art.kind == ButtonKind::kToggle ? kToggleOff : kGlyphNormal;
  n.Set("NormalGlyph", rest)
      .Set("ClickedGlyph", art.kind == ButtonKind::kToggle ? kToggleOff : kGlyphPressed)
      .Set("DisabledGlyph", kGlyphDisabled)
      .Set("HoverGlyph", looks ? -1 : static_cast<int>(kGlyphHover));
  if (!caption.empty()) n.Set("Caption", caption);
  n.SetFont("font", captionFace, Font(kColText, kColHighlight, true));
  n.SetFont("disabledfont", captionFace, Font(kDisabledCaption, kDisabledCaption, false));
  return Place(std::move(n));
}

GuiNode& Screen::ButtonCentred(const std::string& name, int y, const ButtonArt& art,
                               const std::string& caption) {
  // On the 800 px main menu a 240 px button lands at 280; an odd remainder rounds down, towards
  // the left.
  return Button(name, (box_.w - art.w) / 2, y, art, caption);
}

GuiNode& Screen::Edit(const std::string& name, Box at, int maxLength) {
  GuiNode n = Control("TGuiEdit", name, {box_.x + at.x, box_.y + at.y, at.w, at.h});
  // The length limit first, so any text set later is cut by it.
  n.Set("MaxLength", maxLength);
  StyleField(n);
  return Place(std::move(n));
}

GuiNode& Screen::KeyBox(const std::string& name, Box at) {
  GuiNode n = Control("TGuiEdit", name, {box_.x + at.x, box_.y + at.y, at.w, at.h});
  // Written as text with its kind named outright, unlike the other properties set here.
  n.Set("Tag", "1", GuiPropKind::kVariant);
  StyleField(n);
  // Has to follow StyleField, which sets a cream font under the same name.
  n.SetFont("font", kFontText, Font(kColHighlight, kColHighlight, true));
  return Place(std::move(n));
}

GuiNode& Screen::List(const std::string& name, Box at, int itemHeight) {
  GuiNode n = Control("TGuiListBox", name, {box_.x + at.x, box_.y + at.y, at.w, at.h});
  n.Set("ItemHeight", itemHeight);
  n.SetFont("font", kFontText, Font(kColText, kColCream, true));
  n.SetFill("bkgrnd", Vertical(0xE014170F, 0xE0232819));
  n.SetFill("border", GuiFillBlock::Solid(kBrass, 2));
  // Translucent, so the row's text and the list background still show through the selection.
  n.SetFill("selection", Vertical(0x80F2C230, 0x50C8892A));
  return Place(std::move(n));
}

// The range and segment count are written as given, with no check that the minimum lies below the
// maximum.
GuiNode& Screen::Gauge(const std::string& name, Box at, double minValue, double maxValue, int segments) {
  GuiNode n = Control("TGuiGauge", name, {box_.x + at.x, box_.y + at.y, at.w, at.h});
  n.Set("MinValue", minValue).Set("MaxValue", maxValue).Set("Segments", segments);
  n.SetFill("bkgrnd", Vertical(0xE014170F, 0xE0232819));
  n.SetFill("border", GuiFillBlock::Solid(kBrass, 2));
  return Place(std::move(n));
}

void Screen::Backdrop(const std::string& picture, Box at) {
  GuiNode n = Control("TGuiPaint", "", {box_.x + at.x, box_.y + at.y, at.w, at.h});
  n.Set("Image", picture);
  // Held back until the destructor, so a backdrop may be added at any point; among several, the
  // earlier one lies in front.
  behind_.push_back(std::move(n));
}

void Screen::Plate(Box at, PlateLook plate) {
  plate.w = at.w;
  plate.h = at.h;
  // The panel's name is read back from its node, as the Screen keeps no copy; scr_mainmenu leads
  // to gui_panel_mainmenu.
  std::string panel = node_.Find("Name") ? node_.Find("Name")->text : "plate";
  Backdrop(AddPlate(out_, panel.substr(panel.find('_') + 1), std::move(plate)), at);
}

// The order of these calls fixes the order of the panels in the layout, and also which panel gives
// a shared plate its name, so swapping them can rename pictures.
GuiBuild BuildGui() {
  GuiBuild out;
  BuildMenuScreens(out);
  BuildProfileScreens(out);
  BuildPlayScreens(out);
  return out;
}

}  // namespace gui

void WriteGuiLayout(const std::string& path) {
  // Only the layout is written here; the list of plates from the same build is dropped.
  std::vector<uint8_t> bytes = zx::SerializeLayout(gui::BuildGui().layout);
  // Built from the iterator range, so zero bytes in the binary data do not cut it short.
  WriteOutput(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace ag
