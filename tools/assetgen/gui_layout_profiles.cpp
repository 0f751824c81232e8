// Panels of the player profiles and of the options screens.
#include <string>

#include "gui_layout_kit.h"

namespace ag::gui {

namespace {

// Names go into the greeting and the high-score table; this many fit both.
constexpr int kNameLength = 16;
// Ten profiles at most, so the list shows them all without scrolling.
constexpr int kListRow = 26;

const PlateLook kBanded{.band = kTitleBand};

void EnterName(GuiBuild& out) {
  Screen s(out, "scr_entername", {200, 200, 400, 250}, kBanded);
  s.Title("lbl_entername_title", "Welcome, soldier!");
  s.Label("lbl_entername_text", {20, 64, 360, 24}, "Enter your name to join the ranks:", kBodyCentre);
  s.Edit("edit_name1", {40, 98, 320, 34}, kNameLength);
  s.Label("lbl_entername_hint", {20, 138, 360, 22}, "More players can join later.", kHint);
  s.ButtonCentred("b_entername_create", 184, kSmallButton, "Create");
}

// The list at the left, its buttons in a column at the right; back sits
// level with the foot of the list.
void ChangePlayer(GuiBuild& out) {
  Screen s(out, "scr_change", {100, 104, 600, 392}, kBanded);
  s.Title("lbl_change_title", "Choose player");
  s.Label("lbl_change_hint", {20, 58, 560, 22}, "Pick your name, or add a new player.", kHint);
  const Box list{40, 86, 330, 10 * kListRow + 14};
  s.List("players", list, kListRow);
  const int x = 396;
  s.Button("b_change_create", x, list.y, kMidButton, "New player");
  s.Button("b_change_delete", x, list.y + 56, kMidButton, "Delete");
  s.Button("b_change_back", x, list.y + list.h - kMidButton.h, kMidButton, "Back");
}

void CreatePlayer(GuiBuild& out) {
  Screen s(out, "scr_create", {200, 200, 400, 220}, kBanded);
  s.Title("lbl_create_title", "New player");
  s.Label("lbl_create_text", {40, 62, 320, 26}, "Type your name:", kBody);
  s.Edit("edit_name", {40, 92, 320, 34}, kNameLength);
  s.ButtonCentred("b_create_create", 154, kSmallButton, "Create");
}

void DeletePlayer(GuiBuild& out) {
  Screen s(out, "scr_delete", {200, 200, 400, 220}, kBanded);
  s.Title("lbl_delete_title", "Delete player?");
  s.Label("delete_name", {20, 60, 360, 42}, "", kBigNumber);
  s.Label("lbl_delete_text", {20, 104, 360, 24}, "The name leaves the list for good.", kHint);
  s.Button("b_delete_yes", 33, 154, kSmallButton, "Yes");
  s.Button("b_delete_no", 217, 154, kSmallButton, "No");
}

void Options(GuiBuild& out) {
  Screen s(out, "scr_options", {200, 130, 400, 340}, kBanded);
  s.Title("lbl_options_title", "Options");
  s.ButtonCentred("b_options_sound", 74, kWideButton, "Sound");
  s.ButtonCentred("b_options_graphics", 128, kWideButton, "Graphics");
  s.ButtonCentred("b_options_controls", 182, kWideButton, "Controls");
  s.ButtonCentred("b_options_back", 266, kWideButton, "Back");
}

// One volume: its name, the down button, the gauge and the up button. The
// volumes run from 0 to 250 in steps of 25, one gauge segment per step.
void VolumeRow(Screen& s, const std::string& what, const std::string& caption, int y) {
  s.Label("lbl_sound_" + what, {30, y, 300, 24}, caption, kBody);
  const int row = y + 28;
  s.Button("b_sound_" + what + "min", 30, row, kSquareButton, "-", kFontTitle);
  s.Gauge("bar_" + what, {84, row + 6, 232, 28}, 0, 250, 10);
  s.Button("b_sound_" + what + "max", 326, row, kSquareButton, "+", kFontTitle);
}

void Sound(GuiBuild& out) {
  Screen s(out, "scr_sound", {200, 150, 400, 300}, kBanded);
  s.Title("lbl_sound_title", "Sound");
  VolumeRow(s, "music", "Music", 64);
  VolumeRow(s, "fx", "Effects", 142);
  s.ButtonCentred("b_sound_back", 240, kSmallButton, "Back");
}

void Graphics(GuiBuild& out) {
  Screen s(out, "scr_graphics", {200, 150, 400, 300}, kBanded);
  s.Title("lbl_graphics_title", "Graphics");
  s.ButtonCentred("b_fullscreen", 72, kToggleButton, "Full screen");
  s.ButtonCentred("b_antialias", 130, kToggleButton, "Smooth graphics");
  s.Label("lbl_graphics_hint", {20, 190, 360, 22}, "Changes take effect at once.", kHint);
  s.ButtonCentred("b_graphics_back", 234, kSmallButton, "Back");
}

// The three remappable keys in the order of the session's control keys.
void Controls(GuiBuild& out) {
  Screen s(out, "scr_controls", {200, 130, 400, 340}, kBanded);
  s.Title("lbl_controls_title", "Controls");
  const char* actions[] = {"Move right", "Move left", "Fire"};
  const char* keyBoxes[] = {"spec1", "spec2", "spec3"};
  for (int i = 0; i < 3; ++i) {
    const int y = 70 + 48 * i;
    const std::string n = std::to_string(i + 1);
    s.Label("lbl_controls_key" + n, {24, y, 168, 36}, actions[i],
            TextStyle{kFontText, kColText, Align::kRight, true});
    s.KeyBox(keyBoxes[i], {206, y, 170, 36});
  }
  s.Label("lbl_controls_hint", {20, 216, 360, 22}, "Click a box, then press the new key.", kHint);
  s.Button("b_controls_default", 33, 266, kSmallButton, "Default keys");
  s.Button("b_controls_back", 217, 266, kSmallButton, "Back");
}

}  // namespace

void BuildProfileScreens(GuiBuild& out) {
  EnterName(out);
  ChangePlayer(out);
  CreatePlayer(out);
  DeletePlayer(out);
  Options(out);
  Sound(out);
  Graphics(out);
  Controls(out);
}

}  // namespace ag::gui
