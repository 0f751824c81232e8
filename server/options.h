// The command line of zarvex-scored and its key file.
#pragma once

#include <string>
#include <vector>

namespace zx::scored {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 28573;
  std::string db;                  // empty: scores.db beside the executable
  std::string key;                 // empty: read from zarvex-scored.key beside the database
  int versionsPerMinute = 30;      // per client address; 0: no limit
  std::string trustedProxy;        // a load balancer's address: its X-Forwarded-For counts
  int requestTimeoutSeconds = 10;  // for a whole request head, and for an idle connection
  bool help = false;
  bool version = false;
};

constexpr const char* kKeyFileName = "zarvex-scored.key";
constexpr const char* kUsage =
    "usage: zarvex-scored [--host H] [--port P] [--db FILE|URI] [--key K] [--version-rate N]\n"
    "                     [--trusted-proxy ADDR] [--request-timeout S] | --help | --version\n"
    "  --host H   address to listen on (127.0.0.1)\n"
    "  --port P   TCP port, 0 for any free one (28573)\n"
    "  --db FILE  SQLite database of the scores (scores.db beside the program),\n"
    "             or postgresql://... for a PostgreSQL database shared by several servers\n"
    "  --key K    the one-character key marker (else zarvex-scored.key beside the database,\n"
    "             or beside the program for PostgreSQL)\n"
    "  --version-rate N  version requests a minute per client address (30; 0: no limit)\n"
    "  --trusted-proxy ADDR  a load balancer whose X-Forwarded-For names the client\n"
    "  --request-timeout S  seconds for a request head to arrive, and for an idle connection (10)\n";

// main() before anything else: args without the program name. False and a
// message for an unknown or incomplete argument.
bool ParseServerArguments(const std::vector<std::string>& args, ServerOptions& out, std::string& error);

// The key marker from a key file's contents: one character, a trailing
// line end ignored. Only what the game itself accepts: printable ASCII.
bool ParseKeyText(const std::string& text, char& key, std::string& error);

// The key file that belongs to database `dbPath`: in the database's folder.
std::string KeyFileFor(const std::string& dbPath);

}  // namespace zx::scored
