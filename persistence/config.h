// Config.cfg: settings, profiles, high scores and control keys, one
// encoded value a line (the layout is in docs/config-format.md).
#pragma once

#include <string>
#include <vector>

#include "shell/session.h"

namespace zx {

struct ConfigLoadResult {
  enum Status { kMissing, kLoaded, kDamaged } status = kMissing;
  int line = 0;         // first bad line when damaged
  std::string message;  // what was wrong with it
};

// The lines Config.cfg holds for the session, in file order (not encoded).
std::vector<std::string> ConfigValueLines(Session& s);

// Writes the file so that a crash leaves either the old or the new file:
// a temporary file is written and flushed, then renamed over `path`.
// Before writing, the session takes the live device and canvas modes.
bool SaveConfig(const std::string& path, Session& s, bool deviceFullscreen, bool canvasAntialias,
                std::string* error = nullptr);

// Reads the file into the session. A damaged file changes nothing in the
// session; the caller reports it and sets it aside.
ConfigLoadResult LoadConfig(const std::string& path, Session& s);
ConfigLoadResult ParseConfig(const std::string& text, Session& s);

// How many damaged files are kept: path.bad (the newest), path.bad.1, ...
inline constexpr int kDamagedCopies = 5;
// The name of the n-th kept copy (0: path.bad).
std::string DamagedCopyName(const std::string& path, int n);
// Moves a damaged file to path.bad, after moving the copies kept before
// one place down (the oldest beyond kDamagedCopies goes). Start-up calls it
// when LoadConfig reports damage; false with `error` when it cannot.
bool MoveDamagedAside(const std::string& path, std::string& aside, std::string& error);
// What the player is told, in the error box, about a damaged file.
std::string DamagedConfigMessage(const std::string& path, const ConfigLoadResult& r, bool movedAside,
                                 const std::string& aside);

}  // namespace zx
