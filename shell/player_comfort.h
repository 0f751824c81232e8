// What a player of today expects on top of the game's own controls: the
// full-screen keys, the screenshot key, skipping the logo, pausing when the
// window loses the keyboard or a controller is pulled, the controller in
// play and the focus in the menus. The game runs it once a tick between the
// window events and the screens, on the same input state.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "platform/canvas.h"
#include "platform/device.h"
#include "platform/input.h"
#include "screens/menu_focus.h"

namespace zx {

class Game;
struct UserSettings;

class PlayerComfort {
 public:
  PlayerComfort(Game& game, UserSettings& settings) : game_(game), settings_(settings) {}

  // Each window event of the tick, before the key edges reach the screens.
  void OnWindowEvent(WindowEvent e);
  // After the events: takes its own keys and buttons out of `in` and turns
  // controller input into the keys and clicks the screens read.
  void BeforeTick(InputState& in);
  // Over everything DeviceRender drew: the menu focus and the screenshot note.
  void DrawOverlay(TCanvas& canvas);

  // The graphics screen's switch, then saved at once. True: now full screen.
  bool ToggleFullscreen();
  // Asks the device to save the coming frame; the note says where, or why not.
  void TakeScreenshot();
  // The pictures folder (XDG_PICTURES_DIR, xdg-user-dir, ~/Pictures) plus Zarvex.
  std::string ScreenshotFolder() const;
  const std::string& Note() const { return note_; }
  MenuFocus& Focus() { return focus_; }

 private:
  void FullscreenKeys(InputState& in);
  void SkipLogo(InputState& in);
  void PadInPlay(InputState& in, uint8_t state);
  void MenuNavigation(InputState& in, uint8_t state);

  Game& game_;
  UserSettings& settings_;
  MenuFocus focus_;
  std::set<int> swallowUps_;  // keys whose release the game must not see
  int stickStep_ = 0;         // the stick's last menu direction, for edges
  std::string note_;
  uint32_t noteUntil_ = 0;
};

}  // namespace zx
