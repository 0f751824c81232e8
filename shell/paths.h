// Where the game reads its data and where it keeps the player's own files.
// main() resolves both once, before the game starts; the game gets them
// through its configuration and never looks them up itself.
#pragma once

#include <string>

namespace zx {

// Everything the lookup depends on, so it can be tested without touching
// the real environment.
struct PathInputs {
  std::string dataDirOption;   // --data-dir
  std::string workdir;         // --workdir: data and user files both there
  std::string envDataDir;      // ZARVEX_DATA_DIR
  std::string exeDir;          // the folder of the running executable
  std::string relInstallData;  // the installed data folder relative to the executable's folder
  std::string installData;     // the installed data folder, absolute
  std::string xdgDataHome;     // XDG_DATA_HOME
  std::string home;            // HOME, or the account's home folder
};

struct GamePaths {
  std::string dataDir;  // Data/, Sounds/, wdata/, website.url
  std::string how;      // which rule chose dataDir, for messages
  std::string userDir;  // Config.cfg, its .bad copies, play.url; empty: the data folder
};

// The data folder, first match: --data-dir, --workdir, ZARVEX_DATA_DIR, the
// executable's folder when it holds Data/, the installed folder (relative to
// the executable when that holds Data/, else the absolute one). The user
// folder is --workdir, else $XDG_DATA_HOME/zarvex, else ~/.local/share/zarvex.
GamePaths ResolvePaths(const PathInputs& in);

// PathInputs from this process: its environment, /proc/self/exe and the
// install folders compiled in.
PathInputs CurrentPathInputs(const std::string& dataDirOption, const std::string& workdir);

// Empty when `dataDir` holds the files start-up cannot do without; else what
// is missing, for the start-up failure message.
std::string MissingGameData(const std::string& dataDir);

// Makes `dir` and any missing parent with mode 0700 (the XDG rule for a
// data folder that does not exist yet). False with a reason.
bool MakeUserDir(const std::string& dir, std::string& error);

// A player of an earlier build kept Config.cfg in the data folder: when the
// user folder has none, copy it there once. The old file stays. Returns a
// line for stderr when something was done or went wrong, else empty;
// `readFrom` is the file the game should load its settings from.
std::string MigrateConfig(const GamePaths& p, std::string& readFrom);

// The full name of a user file: `name` in `userDir`, or bare (the working
// directory) when no user folder is known.
std::string UserFile(const std::string& userDir, const std::string& name);

}  // namespace zx
