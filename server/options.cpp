/*
 * Turns the argument list into a ServerOptions, checking the values as it goes.
 * ParseServerArguments walks the list once and stops at the first fault with a message. Numbers go
 * through ParsePort and the key through ParseKeyText, which main() also applies to the key file's
 * text. KeyFileFor derives that file's path from the database's.
 */
#include "server/options.h"

#include <filesystem>

namespace zx::scored {

namespace {

bool ParsePort(const std::string& text, int& port) {
  // Five digits at most keep v at 99999 or below, so the sum cannot overflow; "65536" then fails
  // the range check. Leading zeros pass: "00080" gives 80.
  if (text.empty() || text.size() > 5) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > 65535) return false;
  port = v;
  return true;
}

}  // namespace

// A repeated option overwrites the earlier value. After --help or --version parsing goes on, so a
// later bad argument still fails the call.
bool ParseServerArguments(const std::vector<std::string>& args, ServerOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
      continue;
    }
    if (a == "--version") {
      out.version = true;
      continue;
    }
    if (a != "--host" && a != "--port" && a != "--db" && a != "--key" && a != "--version-rate" &&
        a != "--trusted-proxy" && a != "--request-timeout") {
      error = "unknown argument " + a;
      return false;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    const std::string& v = args[++i];
    if (a == "--host") {
      if (v.empty()) {
        error = "--host needs an address";
        return false;
      }
      out.host = v;
    } else if (a == "--port") {
      if (!ParsePort(v, out.port)) {
        error = "--port needs a number from 0 to 65535, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--version-rate") {
      int n = 0;
      // ParsePort serves as the digit parser here; its own cap of 65535 lies above this limit.
      if (!ParsePort(v, n) || n > 60000) {
        error = "--version-rate needs a number from 0 to 60000, not \"" + v + "\"";
        return false;
      }
      out.versionsPerMinute = n;
    } else if (a == "--request-timeout") {
      int n = 0;
      if (!ParsePort(v, n) || n < 1 || n > 3600) {
        error = "--request-timeout needs a number of seconds from 1 to 3600, not \"" + v + "\"";
        return false;
      }
      out.requestTimeoutSeconds = n;
    } else if (a == "--trusted-proxy") {
      if (v.empty()) {
        error = "--trusted-proxy needs an address";
        return false;
      }
      out.trustedProxy = v;
    } else if (a == "--db") {
      if (v.empty()) {
        error = "--db needs a file name";
        return false;
      }
      out.db = v;
    } else {
      // Only --key is left, since the name check above let nothing else through.
      char k;
      if (!ParseKeyText(v, k, error)) {
        error = "--key: " + error;
        return false;
      }
      out.key = std::string(1, k);
    }
  }
  return true;
}

bool ParseKeyText(const std::string& text, char& key, std::string& error) {
  std::string t = text;
  // One line end at most comes off, LF before CR, so "K\r\n" becomes "K" while "K\n\n" keeps two
  // characters and is refused.
  if (!t.empty() && t.back() == '\n') t.pop_back();
  if (!t.empty() && t.back() == '\r') t.pop_back();
  // "|" separates the record's fields, so it cannot be the marker.
  const unsigned char c = t.size() == 1 ? static_cast<unsigned char>(t[0]) : 0;
  // A text of the wrong length was mapped to 0 and fails here too.
  if (c <= ' ' || c >= 0x7F || c == '|') {
    error = "the key must be one visible character other than |";
    return false;
  }
  key = t[0];
  return true;
}

// "data/scores.db" gives "data/zarvex-scored.key"; a bare "scores.db" gives a name relative to the
// working directory.
std::string KeyFileFor(const std::string& dbPath) {
  return (std::filesystem::path(dbPath).parent_path() / kKeyFileName).string();
}

}  // namespace zx::scored
