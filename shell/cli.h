// The player's side of the command line: --help, --version, --data-dir and
// the display mode for one run. main() calls SplitPlayerOptions first and
// hands what is left to the harness's parser.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zx {

struct PlayerOptions {
  bool help = false;
  bool version = false;
  bool paths = false;              // print the data and user folders, then exit
  std::string dataDir;             // --data-dir DIR
  std::optional<bool> fullscreen;  // --fullscreen / --window: this run only
};

// Takes the player's options out of argv; `rest` keeps argv[0] and every
// other argument in order. False with a message for a player option
// without its value.
bool SplitPlayerOptions(int argc, const char* const* argv, PlayerOptions& out, std::vector<std::string>& rest,
                        std::string& error);

// The text of --help: the player's options first, then the harness's.
std::string UsageText();
// The line after a command-line error.
constexpr const char* kUsageHint = "Try 'zarvex --help' for the options.";

}  // namespace zx
