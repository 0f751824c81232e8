/*
 * Reads and writes the settings file as key = value text. Loading passes the whole file to the
 * parser, which fills the settings and collects issues that the loader then prints. Saving builds
 * the full text first, writes it to a temporary file beside the target and renames that into
 * place. Keys the parser doesn't recognise travel through the settings and are written back at the
 * end, so a load followed by a save keeps them.
 */
#include "shell/user_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zx {

namespace {

// Stripping the carriage return matters because the file is read in binary, where CRLF lines keep
// it after getline.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// On failure `out` is left untouched, so the caller chooses the fallback. The range is checked as
// a long before the narrowing cast.
bool ToInt(const std::string& s, long lo, long hi, int& out) {
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // errno catches overflow, and `*end` catches trailing text: "640px" stops at the p and is
  // refused.
  if (errno || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

bool ToBool(const std::string& s, bool& out) {
  if (s == "1" || s == "true" || s == "yes" || s == "on") {
    out = true;
    return true;
  }
  if (s == "0" || s == "false" || s == "no" || s == "off") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace

void ParseUserSettings(const std::string& text, UserSettings& out, std::vector<UserSettingsIssue>& issues) {
  const UserSettings defaults;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // A position counts only when both coordinates are given, so each is tracked apart until the
  // whole text is read.
  bool haveX = false, haveY = false;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    auto issue = [&](const std::string& m) { issues.push_back({lineNo, m}); };
    // Split at the first equals sign, so a value may hold more of them: "a = b=c" gives key "a"
    // and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      issue("expected key = value, not '" + line + "'");
      continue;
    }
    std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
    auto badValue = [&](const std::string& expected) {
      issue("bad value '" + value + "' for " + key + " (" + expected + "); the default is used");
    };
    int n = 0;
    if (key == "window_width" || key == "window_height") {
      int& dst = key == "window_width" ? out.window.w : out.window.h;
      if (ToInt(value, 320, 16384, n)) {
        dst = n;
      } else {
        // Reset rather than left alone: after "window_width = 800", a later "window_width = 5"
        // ends at the default, not 800.
        dst = key == "window_width" ? defaults.window.w : defaults.window.h;
        badValue("a whole number from 320 to 16384");
      }
    } else if (key == "window_x" || key == "window_y") {
      bool& have = key == "window_x" ? haveX : haveY;
      int& dst = key == "window_x" ? out.window.x : out.window.y;
      if (value.empty() || value == "centered") {
        // A later "centered" cancels an earlier number for the same coordinate.
        have = false;
      } else if (ToInt(value, -100000, 100000, n)) {
        dst = n;
        have = true;
      } else {
        have = false;
        badValue("a whole number, or centered");
      }
    } else if (key == "integer_scaling" || key == "pause_on_focus_loss") {
      bool& dst = key == "integer_scaling" ? out.integerScaling : out.pauseOnFocusLoss;
      bool b = false;
      if (ToBool(value, b)) {
        dst = b;
      } else {
        dst = key == "integer_scaling" ? defaults.integerScaling : defaults.pauseOnFocusLoss;
        badValue("true or false");
      }
    } else if (key == "pad_dead_zone") {
      if (ToInt(value, 0, 32000, n)) {
        out.padDeadZone = n;
      } else {
        out.padDeadZone = defaults.padDeadZone;
        badValue("a whole number from 0 to 32000");
      }
    } else if (key == "screenshot_dir") {
      out.screenshotDir = value;
    } else if (key.empty()) {
      issue("a value without a key");
    } else {
      bool replaced = false;
      // A repeated unknown key keeps its first place in the order and takes the last value, so it
      // is written back once.
      for (auto& kv : out.unknown)
        if (kv.first == key) {
          kv.second = value;
          replaced = true;
        }
      if (!replaced) out.unknown.emplace_back(key, value);
    }
  }
  out.window.placed = haveX && haveY;
  // With only window_x = 50 given, x goes back to 0 too, so an unplaced window carries no leftover
  // coordinate.
  if (!out.window.placed) out.window.x = out.window.y = 0;
}

std::string UserSettingsText(const UserSettings& s) {
  std::ostringstream o;
  o << "# Zarvex settings that Config.cfg has no room for; see docs/user-settings.md\n";
  o << "window_width = " << s.window.w << "\n";
  o << "window_height = " << s.window.h << "\n";
  // "centered" is the word the parser takes for no position, so an unplaced window reads back as
  // unplaced.
  if (s.window.placed) {
    o << "window_x = " << s.window.x << "\n";
    o << "window_y = " << s.window.y << "\n";
  } else {
    o << "window_x = centered\nwindow_y = centered\n";
  }
  o << "integer_scaling = " << (s.integerScaling ? "true" : "false") << "\n";
  o << "pause_on_focus_loss = " << (s.pauseOnFocusLoss ? "true" : "false") << "\n";
  o << "pad_dead_zone = " << s.padDeadZone << "\n";
  o << "screenshot_dir = " << s.screenshotDir << "\n";
  for (const auto& [k, v] : s.unknown) o << k << " = " << v << "\n";
  return o.str();
}

bool LoadUserSettings(const std::string& path, UserSettings& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<UserSettingsIssue> issues;
  ParseUserSettings(text, out, issues);
  for (const auto& i : issues)
    std::fprintf(stderr, "zarvex: %s:%d: %s\n", path.c_str(), i.line, i.message.c_str());
  return true;
}

bool SaveUserSettings(const std::string& path, const UserSettings& s, std::string* error) {
  const std::string body = UserSettingsText(s);
  auto fail = [&](const std::string& what) {
    if (error) *error = path + ": " + what + ": " + std::strerror(errno);
    return false;
  };
  // Kept in the target's own folder, since rename can't move a file across filesystems.
  const std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp);
  size_t done = 0;
  // write may take only part of the buffer, so the loop continues from `done`; a call interrupted
  // by a signal is simply repeated.
  while (done < body.size()) {
    ssize_t n = ::write(fd, body.data() + done, body.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Saved because close and unlink may change errno, which fail() reads for its message.
      int e = errno ? errno : EIO;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = e;
      return fail("cannot write");
    }
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, so the new name is not put over the old file while its data is
  // still unwritten.
  if (::fsync(fd) != 0) {
    int e = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = e;
    return fail("cannot flush");
  }
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return fail("cannot close");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmp.c_str());
    errno = e;
    return fail("cannot replace");
  }
  return true;
}

std::string UserSettingsPathBeside(const std::string& configPath) {
  std::filesystem::path p(configPath);
  // A bare "Config.cfg" has an empty parent path, which gives plain "zarvex.ini" in the working
  // directory.
  return (p.parent_path() / "zarvex.ini").string();
}

}  // namespace zx
