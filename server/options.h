// The command line of zarvex-scored and its key file.
#pragma once

#include <string>
#include <vector>

namespace zx::scored {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 28573;
  std::string db;   // empty: scores.db beside the executable
  std::string key;  // empty: read from zarvex-scored.key beside the database
  bool help = false;
  bool version = false;
};

constexpr const char* kKeyFileName = "zarvex-scored.key";
constexpr const char* kUsage =
    "usage: zarvex-scored [--host H] [--port P] [--db FILE] [--key K] | --help | --version\n"
    "  --host H   address to listen on (127.0.0.1)\n"
    "  --port P   TCP port, 0 for any free one (28573)\n"
    "  --db FILE  SQLite database of the scores (scores.db beside the program)\n"
    "  --key K    the one-character key marker (else zarvex-scored.key beside the database)\n";

// main() before anything else: args without the program name. False and a
// message for an unknown or incomplete argument.
bool ParseServerArguments(const std::vector<std::string>& args, ServerOptions& out, std::string& error);

// The key marker from a key file's contents: one character, a trailing
// line end ignored.
bool ParseKeyText(const std::string& text, char& key, std::string& error);

// The key file that belongs to database `dbPath`: in the database's folder.
std::string KeyFileFor(const std::string& dbPath);

}  // namespace zx::scored
