// The platform's own input state. The SDL backend fills it from window
// events and the test harness from its script, so both drive the game the
// same way (SDL's dummy video driver has no relative mouse, and pushed
// events would not change SDL's keyboard state).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/window_scaling.h"

namespace zx {

constexpr int kScancodeCount = 512;

struct PointerClick {
  int x = 0, y = 0;
  int button = 0;  // 0 left, 1 right, 2 middle
  bool down = false;
};

struct InputState {
  std::array<bool, kScancodeCount> held{};  // by SDL scancode
  std::vector<int> keyUps;                  // Windows virtual-key codes, in order
  std::vector<int> keyDowns;                // the same, for key routing in menus
  std::string typed;                        // typed characters, Windows-1251
  int mouseDX = 0, mouseDY = 0;             // relative motion since the last UpdateMouse
  std::array<bool, 8> buttons{};
  int pointerX = 400, pointerY = 300;            // pointer in window (800x600) coordinates
  std::vector<PointerClick> clicks;              // presses and releases for the GUI
  PadState pad;                                  // game controllers, all of them as one
  std::array<bool, kScancodeCount> heldByPad{};  // keys the controller holds down for play
  WindowScaling scaling;                         // window points to picture points
  bool ctrlHeld() const;

  // Applies a key press or release given as a virtual-key code.
  void KeyDown(int vk);
  void KeyUp(int vk);
  void MouseMove(int dx, int dy);  // relative motion; the pointer follows, kept in the window
  void AddMotion(int dx, int dy);  // relative motion only; the sums stop at the int range
  void MouseButton(int button, bool down);
  void PointerTo(int x, int y);
  // Drops the per-tick edges (key-ups, key-downs, typed text, clicks).
  void ClearEdges();
};

// Windows virtual-key code to DirectInput key code (0 when the key has none).
uint8_t VkToDik(int vk);
// DirectInput key code to SDL scancode (0 when unknown).
int DikToScancode(uint8_t dik);
// SDL keycode/scancode to a Windows virtual-key code (0 when unknown).
int SdlKeyToVk(int sdlKeycode, int sdlScancode);
// Virtual-key code to SDL scancode, for scripted input.
int VkToScancode(int vk);
// True when some key of the keyboard reports `vk` (SdlKeyToVk can return it).
bool IsReportedKey(int vk);
// The virtual-key code of the key that types a punctuation character (','
// is 188, '\'' 222, '*' and '+' the keypad's 106 and 107); letters and
// digits are their own codes; 0 for any other character.
int VkOfChar(int ch);
// The character a key code stands for in a key-capture box: the punctuation
// of VkOfChar for its codes, else the code's own character in upper case.
int CharOfKeyCode(int code);

// The held-key view of the keyboard: a 256-byte state read once per poll.
class Keyboard {
 public:
  explicit Keyboard(InputState* input) : input_(input) {}
  // Reads the state once; false when it could not be read.
  bool PollKeyboard();
  // Bit 7 of the state byte of `dik` as of the last poll.
  bool KeyHeld(uint8_t dik) const { return (state_[dik] & 0x80) != 0; }

 private:
  InputState* input_;
  std::array<uint8_t, 256> state_{};
};

// The relative mouse of play. Acquiring grabs the pointer (SDL relative
// mode); the menus give it back with ReleaseMouse.
class Mouse {
 public:
  using GrabFn = void (*)(void* ctx, bool grab);
  Mouse(InputState* input, GrabFn grab = nullptr, void* ctx = nullptr)
      : input_(input), grab_(grab), ctx_(ctx) {}
  bool UpdateMouse();
  bool MouseButton(int i) const { return i >= 0 && i < 8 && buttons_[static_cast<size_t>(i)]; }
  void ReleaseMouse();
  bool Acquired() const { return acquired_; }
  int DeltaX() const { return dx_; }
  int DeltaY() const { return dy_; }

 private:
  InputState* input_;
  GrabFn grab_;
  void* ctx_;
  bool acquired_ = false;
  int dx_ = 0, dy_ = 0;
  std::array<bool, 8> buttons_{};
};

}  // namespace zx
