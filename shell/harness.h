// The test harness of the zarvex binary: command-line options, the timed
// input script and the status report (described in docs/harness.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/input.h"

namespace zx {

struct Screenshot {
  int64_t tick = 0;
  std::string path;
};

struct HarnessOptions {
  bool headless = false;
  std::optional<uint32_t> seed;
  std::optional<int64_t> ticks;
  bool uncapped = false;
  std::string workdir;
  std::string inputPath;
  std::vector<Screenshot> screenshots;
  std::string statusPath;  // "-" for stdout
  int startStage = 0;      // 0: the normal start
  int difficulty = 0;
  bool autoplay = false;
  int lives = 3;
  bool listImages = false;
  bool checkFlow = false;       // stop at the first state that cannot be left
  bool firstFrameTime = false;  // report when the first frame was presented
};

// Parses argv; on failure returns false with a message for the user.
bool ParseHarnessArgs(int argc, const char* const* argv, HarnessOptions& out, std::string& error);
// Makes the harness file paths absolute against `base` (the caller's folder).
void AbsolutizePaths(HarnessOptions& o, const std::string& base);

struct ScriptEvent {
  enum Kind {
    kKeyDown,
    kKeyUp,
    kMouseMove,
    kMouseDown,
    kMouseUp,
    kClick,
    kText,
    kClose,
    kPadButton,  // a: button, b: 1 down, 0 up
    kPadAxis,    // a: axis, b: value
    kPadPlug,    // a: 1 plugged in, 0 pulled out
    kFocus,      // a: 1 gained, 0 lost
    kResize,     // a, b: the window's new size in points
    kAudioLost,  // the sound output device went away
  } kind = kKeyDown;
  int64_t tick = 0;
  int a = 0, b = 0;
  std::string text;  // Windows-1251
};

// One event a line, in tick order; blank lines and "#" comments are skipped.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error);

// Applies one event to the input state; returns true for a close request.
// Window events (focus, resize, a controller plugged or pulled) go to
// `events` when it is given, as the SDL backend reports them.
bool ApplyScriptEvent(const ScriptEvent& e, InputState& in, std::vector<WindowEvent>* events = nullptr);

struct StatusReport {
  int64_t ticks = 0;
  int state = 0, stage = 0, difficulty = 0, score = 0, lives = 0, enemiesAlive = 0, breakthroughs = 0;
  int spriteCount = 0, gamesOver = 0, stagesCompleted = 0;
  double meanTickMs = 0, maxTickMs = 0;
  bool fullscreen = false;
};
std::string StatusJson(const StatusReport& r);

}  // namespace zx
