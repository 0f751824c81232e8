// Game controller state: the held buttons, the axes and this tick's button
// edges. The SDL backend fills it from controller events and the harness
// from its script, so both reach the game through the same fields.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zx {

// Button and axis numbers follow SDL_GameControllerButton and
// SDL_GameControllerAxis.
constexpr int kPadButtonCount = 21;
constexpr int kPadAxisCount = 6;
enum PadButton {
  kPadA = 0,
  kPadB = 1,
  kPadX = 2,
  kPadY = 3,
  kPadBack = 4,
  kPadGuide = 5,
  kPadStart = 6,
  kPadUp = 11,
  kPadDown = 12,
  kPadLeft = 13,
  kPadRight = 14,
};
enum PadAxis {
  kPadLeftX = 0,
  kPadLeftY = 1,
  kPadRightX = 2,
  kPadRightY = 3,
  kPadLeftTrigger = 4,
  kPadRightTrigger = 5
};

struct PadState {
  int connected = 0;  // controllers open now
  std::array<bool, kPadButtonCount> held{};
  std::array<int, kPadAxisCount> axis{};  // -32768..32767; triggers 0..32767
  std::vector<int> downs, ups;            // button edges since the last tick
  bool removedThisTick = false;

  void Button(int button, bool down);
  void Axis(int axis, int value);
  // A controller went away: nothing of it stays held.
  void ReleaseAll();
  void ClearEdges();
};

// SDL's names ("a", "start", "dpleft", "leftx", "righttrigger", ...); -1 when unknown.
int PadButtonFromName(const std::string& name);
int PadAxisFromName(const std::string& name);

}  // namespace zx
