// The interface kit shared by the layout writer (gui_layout_*.cpp) and the
// interface pictures (pictures_gui.cpp): the button pictures with their
// sizes and sub-images, the panel backing plates the layout asks for, and
// the small builder the screens are written with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui_layout.h"

namespace ag::gui {

// Sub-images of a push button picture.
enum Glyph { kGlyphNormal = 0, kGlyphPressed = 1, kGlyphDisabled = 2, kGlyphHover = 3 };
constexpr int kButtonFrames = 4;
// Tabs and option toggles change their look by the glyph numbers the game
// sets (all three alike), so their pictures hold the looks, not the states
// of the pointer: a tab 0 off, 1 selected; a toggle 0 on, 1 off. Both have
// a disabled look as sub-image 2 and brighten under the pointer.
constexpr int kTabOff = 0, kTabOn = 1;
constexpr int kToggleOn = 0, kToggleOff = 1;
constexpr int kLookFrames = 3;

enum class ButtonKind { kPlate, kSquare, kLink, kTab, kToggle, kLogo };

struct ButtonArt {
  const char* picture;
  int w, h;
  ButtonKind kind;
};

inline constexpr ButtonArt kWideButton{"gui_button", 240, 44, ButtonKind::kPlate};
inline constexpr ButtonArt kMidButton{"gui_button_mid", 180, 44, ButtonKind::kPlate};
inline constexpr ButtonArt kSmallButton{"gui_button_small", 150, 40, ButtonKind::kPlate};
inline constexpr ButtonArt kNarrowButton{"gui_button_narrow", 112, 40, ButtonKind::kPlate};
inline constexpr ButtonArt kSquareButton{"gui_button_square", 44, 40, ButtonKind::kSquare};
inline constexpr ButtonArt kLinkButton{"gui_button_link", 240, 28, ButtonKind::kLink};
inline constexpr ButtonArt kTabButton{"gui_tab", 150, 36, ButtonKind::kTab};
inline constexpr ButtonArt kToggleButton{"gui_toggle", 340, 48, ButtonKind::kToggle};
inline constexpr ButtonArt kLogoButton{"gui_logo", 300, 150, ButtonKind::kLogo};

inline constexpr ButtonArt kAllButtons[] = {kWideButton,   kMidButton,    kSmallButton,
                                            kNarrowButton, kSquareButton, kLinkButton,
                                            kTabButton,    kToggleButton, kLogoButton};

inline int FramesOf(const ButtonArt& a) {
  return a.kind == ButtonKind::kTab || a.kind == ButtonKind::kToggle ? kLookFrames : kButtonFrames;
}

struct Box {
  int x, y, w, h;
};

// A panel's backing picture, drawn at exactly the panel's size. `band` is
// the height of the title strip at the top (0: none); wells are recessed
// fields in panel coordinates, the first of them striped in `stripeRows`
// rows of `stripeHeight` pixels starting `stripeTop` pixels into it. An
// emblem of radius `emblemR` (0: none) is stamped faintly at its centre.
struct PlateLook {
  std::string picture = {};
  int w = 0, h = 0;
  int band = 0;
  std::vector<Box> wells = {};
  int stripeTop = 0, stripeRows = 0, stripeHeight = 0;
  int emblemX = 0, emblemY = 0, emblemR = 0;
  uint32_t seed = 1;
};

// The layout with the plates its panels name, in the order of first use.
struct GuiBuild {
  zx::GuiLayout layout;
  std::vector<PlateLook> plates;
};
GuiBuild BuildGui();

// ---- Builder used by the screen files --------------------------------------

// Faces of the game's two display fonts.
inline constexpr char kFontText[] = "PumpDemiBoldLet";
inline constexpr char kFontTitle[] = "PumpDemiBoldLet-30";

// Interface colours (ARGB).
constexpr uint32_t kColText = 0xFF10DDBD;
constexpr uint32_t kColHighlight = 0xFFF2C230;
constexpr uint32_t kColPanelInk = 0xFF2E3324;  // dark text on the white balloons
constexpr uint32_t kColMuted = 0xFFA9B49A;     // hints and secondary lines
constexpr uint32_t kColCream = 0xFFFFF3C4;

enum class Align { kLeft = 0, kCenter = 1, kRight = 2 };

struct TextStyle {
  const char* face = kFontText;
  uint32_t color = kColText;
  Align align = Align::kLeft;
  bool shadow = true;
};
inline constexpr TextStyle kBody{};
inline constexpr TextStyle kBodyCentre{kFontText, kColText, Align::kCenter, true};
inline constexpr TextStyle kHint{kFontText, kColMuted, Align::kCenter, true};
inline constexpr TextStyle kTitle{kFontTitle, kColHighlight, Align::kCenter, true};
inline constexpr TextStyle kBigNumber{kFontTitle, kColCream, Align::kCenter, true};

constexpr int kTitleBand = 56;  // the strip that holds a panel's title

// Home positions of sliding panels: a slide moves whole pixels per tick
// for 100 ticks along the line from its start, so a panel arrives exactly
// home only when each axis it travels on covers a multiple of 100 pixels.
// From (300, -500) and from (200, -500) that means Left 100, 200, ... (and,
// on a straight drop, Top 100, 200, ...); from (-500, 300) Left 100, 200,
// ...; the drops from (home Left, -500) need Top 100, 200, ...

// One screen panel under construction. Child positions are given relative
// to the panel's top-left corner and written as window coordinates, as the
// layout wants them. Children are added front to back.
class Screen {
 public:
  // A panel with a backing plate of its own size; plate.picture, w and h are filled in.
  Screen(GuiBuild& out, const std::string& name, Box box, PlateLook plate);
  // A panel without a plate: its picture (or nothing, when empty) covers it.
  Screen(GuiBuild& out, const std::string& name, Box box, const std::string& picture);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen();  // appends the panel to the layout

  int Width() const { return box_.w; }
  int Height() const { return box_.h; }

  // The title in the panel's band.
  zx::GuiNode& Title(const std::string& name, const std::string& text);
  zx::GuiNode& Label(const std::string& name, Box at, const std::string& text, const TextStyle& style);
  zx::GuiNode& Button(const std::string& name, int x, int y, const ButtonArt& art, const std::string& caption,
                      const char* captionFace = kFontText);
  // A button centred horizontally on the panel.
  zx::GuiNode& ButtonCentred(const std::string& name, int y, const ButtonArt& art,
                             const std::string& caption);
  zx::GuiNode& Edit(const std::string& name, Box at, int maxLength);
  zx::GuiNode& KeyBox(const std::string& name, Box at);
  zx::GuiNode& List(const std::string& name, Box at, int itemHeight);
  zx::GuiNode& Gauge(const std::string& name, Box at, double minValue, double maxValue, int segments);
  // A picture behind every other child (added at the end of the list).
  void Backdrop(const std::string& picture, Box at);
  // A backing plate drawn behind the other children, registered like a panel's.
  void Plate(Box at, PlateLook plate);

 private:
  zx::GuiNode& Place(zx::GuiNode node);
  GuiBuild& out_;
  Box box_;
  zx::GuiNode node_;
  std::vector<zx::GuiNode> behind_;
};

// Registers a plate (unless an equal one exists) and returns its picture name.
std::string AddPlate(GuiBuild& out, const std::string& name, PlateLook plate);

// The screens, by file.
void BuildMenuScreens(GuiBuild& out);     // main menu, quit prompt, help, high scores
void BuildProfileScreens(GuiBuild& out);  // player profiles and options
void BuildPlayScreens(GuiBuild& out);     // stage flow, closing sequence, scenes

}  // namespace ag::gui
