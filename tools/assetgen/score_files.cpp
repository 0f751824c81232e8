// The score server's two small files: the game's Data/score-server.txt (where
// to send scores) and zarvex-scored.key (the key marker the server expects),
// which must agree.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "extras.h"

namespace ag {

namespace {

namespace fs = std::filesystem;

// The one-character key marker of the submission record.
constexpr char kKey = 'Z';

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  WriteOutput(path.string(), text);
}

}  // namespace

void WriteScoreServerFiles(const std::string& outDir) {
  const fs::path root = outDir;
  const std::string key(1, kKey);
  std::string settings =
      "# Where the game sends finished games' scores (docs/score-server.md).\n"
      "# host: name or IPv4 address; port: 1..65535; key: the key marker the\n"
      "# server expects, the same character as in zarvex-scored.key.\n"
      "host 127.0.0.1\n"
      "port 28573\n";
  settings += "key " + key + "\n";
  WriteText(root / "Data" / "score-server.txt", settings);
  WriteText(root / "zarvex-scored.key", key + "\n");
}

}  // namespace ag
