// The virtual-key codes the game names. Every key event, binding and
// Config.cfg entry uses these numbers, so they are the file format's too.
#pragma once

namespace zx::vk {

inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kShift = 16, kControl = 17, kAlt = 18,
                     kPause = 19;
inline constexpr int kEscape = 27, kSpace = 32, kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kDelete = 46;
inline constexpr int kP = 80, kV = 86;
inline constexpr int kF1 = 112, kF11 = 122, kF12 = 123;

}  // namespace zx::vk
