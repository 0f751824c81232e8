// zarvex.ini: the settings Config.cfg has no room for (window size and
// place, scaling, pause on focus loss, controller dead zone, screenshot
// folder), one key = value a line. The format is in docs/user-settings.md.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/window_scaling.h"

namespace zx {

struct UserSettings {
  WindowPlacement window;        // placed false: the system centres it
  bool integerScaling = false;   // whole multiples of 800x600 only
  bool pauseOnFocusLoss = true;  // play pauses when the window loses the keyboard
  int padDeadZone = 8000;        // stick travel ignored, of 32767
  std::string screenshotDir;     // empty: the pictures folder's Zarvex folder
  // Keys this version does not know, kept in file order and written back.
  std::vector<std::pair<std::string, std::string>> unknown;

  bool operator==(const UserSettings&) const = default;
};

struct UserSettingsIssue {
  int line = 0;
  std::string message;
};

// Reads the text into `out` (which starts from the defaults). Lines that are
// not key = value, and values out of range, are reported and leave that
// key at its default; nothing stops the reading.
void ParseUserSettings(const std::string& text, UserSettings& out, std::vector<UserSettingsIssue>& issues);
std::string UserSettingsText(const UserSettings& s);

// False when the file is absent (the defaults stay). Issues are reported
// on stderr as "path:line: message".
bool LoadUserSettings(const std::string& path, UserSettings& out);
// Temporary file, flushed, renamed over `path`: a crash leaves the old or the new file.
bool SaveUserSettings(const std::string& path, const UserSettings& s, std::string* error = nullptr);
// zarvex.ini in the folder of the given Config.cfg path.
std::string UserSettingsPathBeside(const std::string& configPath);

}  // namespace zx
