// Config.cfg: settings, profiles, high scores and control keys, one
// encoded value a line (the layout is in docs/config-format.md).
#pragma once

#include <string>
#include <vector>

#include "core/session.h"

namespace zx {

struct ConfigLoadResult {
  enum Status { kMissing, kLoaded, kDamaged } status = kMissing;
  int line = 0;         // first bad line when damaged
  std::string message;  // what was wrong with it
  // Values of a loaded file that were out of range and were changed on
  // reading, one "line N: ..." each, for the caller to report.
  std::vector<std::string> changes;
};

// The longest texts the game's edits accept; longer ones read from the
// file are cut as the edit would cut them.
struct ConfigLimits {
  size_t nameLength = 16;
  size_t countryLength = 32;
};

// The lines Config.cfg holds for the session, in file order (not encoded).
std::vector<std::string> ConfigValueLines(Session& s);

// Writes the file so that a crash leaves either the old or the new file:
// a temporary file with a unique name is written and flushed, then renamed
// over `path`, so two games saving at once never mix their files.
// Before writing, the session takes the live device and canvas modes.
bool SaveConfig(const std::string& path, Session& s, bool deviceFullscreen, bool canvasAntialias,
                std::string* error = nullptr);

// Reads the file into the session. A damaged file changes nothing in the
// session; the caller reports it and sets it aside.
// Volumes are clamped into 0..250 and a key code no key reports gets its
// default back; each such change is listed in the result.
ConfigLoadResult LoadConfig(const std::string& path, Session& s, const ConfigLimits& limits = {});
ConfigLoadResult ParseConfig(const std::string& text, Session& s, const ConfigLimits& limits = {});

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
