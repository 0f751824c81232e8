#include "persistence/config.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>

#include "platform/file_io.h"
#include "platform/input.h"

namespace zx {

namespace {

// The program's own key list: the first keys have a default to go back to.
constexpr int kDefaultControlKeyCount = 4;
// A score is an int32 in decimal: at most 11 characters.
constexpr size_t kScoreLength = 11;

std::string Pad(std::string text, size_t n) {
  if (text.empty()) return text;
  while (text.size() % n != 0) text += '%';
  return text;
}

std::string StripPercent(std::string text) {
  while (!text.empty() && text.back() == '%') text.pop_back();
  return text;
}

bool ParseDecimal(const std::string& t, int& out) {
  if (t.empty() || t.size() > 11) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  if (t[0] == '-') v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::vector<std::string> ConfigValueLines(Session& s) {
  std::vector<std::string> v;
  v.push_back(s.Fullscreen ? "true" : "false");
  v.push_back(s.Antialias ? "true" : "false");
  v.push_back(Pad(std::to_string(s.MusicVolume), 10));
  v.push_back(Pad(std::to_string(s.EffectsVolume), 10));
  // Country and the name are padded in place and stripped again afterwards,
  // so their own trailing "%" characters do not survive a save.
  s.Country = Pad(s.Country, 5);
  v.push_back(s.Country);
  s.Country = StripPercent(s.Country);
  s.PlayerName = Pad(s.PlayerName, 5);
  v.push_back(s.PlayerName);
  s.PlayerName = StripPercent(s.PlayerName);
  for (auto& table : s.HighScoreTable) {
    for (auto& row : table) {
      v.push_back(Pad(row.Name, 5));
      v.push_back(Pad(row.Score, 5));
    }
  }
  v.push_back(Pad(std::to_string(s.PlayerCount), 10));
  v.push_back(Pad(std::to_string(s.CurrentPlayer), 10));
  for (int i = 0; i < s.PlayerCount && i < kMaxPlayers; ++i)
    v.push_back(Pad(s.PlayerNames[static_cast<size_t>(i)], 10));
  v.push_back(Pad(std::to_string(s.ControlKeyCount), 10));
  for (int i = 0; i < s.ControlKeyCount && i < kControlKeyRoom; ++i)
    v.push_back(Pad(std::to_string(s.ControlKeys[static_cast<size_t>(i)]), 10));
  return v;
}

bool SaveConfig(const std::string& path, Session& s, bool deviceFullscreen, bool canvasAntialias,
                std::string* error) {
  s.Fullscreen = deviceFullscreen;
  s.Antialias = canvasAntialias;
  std::string body;
  for (const std::string& line : ConfigValueLines(s)) {
    body += EncodeText(line);
    body += "\r\n";
  }
  std::string err;
  if (ReplaceFile(path, body, err)) return true;
  if (error) *error = err;
  return false;
}

ConfigLoadResult ParseConfig(const std::string& text, Session& target, const ConfigLimits& limits) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(l);
    }
  }
  ConfigLoadResult r;
  size_t at = 0;
  // Missing lines of a file cut short read as empty.
  auto next = [&]() { return at < lines.size() ? DecodeText(lines[at++]) : (++at, std::string()); };
  auto bad = [&](const std::string& why) {
    r.status = ConfigLoadResult::kDamaged;
    r.line = static_cast<int>(at);
    r.message = why;
    return r;
  };
  auto number = [&](int& out, int lo, int hi, const char* what) {
    std::string t = StripPercent(next());
    int v;
    if (!ParseDecimal(t, v)) return false;
    if (v < lo || v > hi) return false;
    out = v;
    (void)what;
    return true;
  };

  auto change = [&](const std::string& what) {
    r.changes.push_back("line " + std::to_string(at) + ": " + what);
  };
  auto volume = [&](int& v, const char* what) {
    const int kept = std::clamp(v, 0, 250);
    if (kept != v)
      change(std::string(what) + " " + std::to_string(v) + " is outside 0..250, " + std::to_string(kept) +
             " is used");
    v = kept;
  };
  // A hand-edited file may hold texts far longer than any edit lets a
  // player type; they are cut where the edit would cut them.
  auto cutText = [&](size_t limit, const char* what) {
    std::string t = StripPercent(next());
    if (t.size() > limit) {
      change(std::string(what) + " of " + std::to_string(t.size()) + " characters is cut to " +
             std::to_string(limit));
      t.resize(limit);
    }
    return t;
  };

  Session s = target;
  s.Fullscreen = next() != "false";
  s.Antialias = next() != "false";
  if (!number(s.MusicVolume, INT_MIN, INT_MAX, "music volume"))
    return bad("the music volume is not a number");
  volume(s.MusicVolume, "the music volume");
  if (!number(s.EffectsVolume, INT_MIN, INT_MAX, "effects volume"))
    return bad("the effects volume is not a number");
  volume(s.EffectsVolume, "the effects volume");
  s.Country = cutText(limits.countryLength, "a country");
  s.PlayerName = cutText(limits.nameLength, "a player name");
  for (auto& table : s.HighScoreTable) {
    for (auto& row : table) {
      std::string name = cutText(limits.nameLength, "a high-score name");
      if (!name.empty()) row.Name = name;
      std::string score = cutText(kScoreLength, "a high score");
      if (!score.empty()) row.Score = score;
    }
  }
  if (!number(s.PlayerCount, 0, kMaxPlayers, "player count"))
    return bad("the number of profiles is not a number from 0 to 10");
  if (!number(s.CurrentPlayer, 0, kMaxPlayers - 1, "current player"))
    return bad("the current profile is not a number from 0 to 9");
  // A profile that is not there would greet nobody.
  if (s.CurrentPlayer > 0 && s.CurrentPlayer >= s.PlayerCount)
    return bad("the current profile is beyond the number of profiles");
  for (int i = 0; i < s.PlayerCount; ++i)
    s.PlayerNames[static_cast<size_t>(i)] = cutText(limits.nameLength, "a profile name");
  if (!number(s.ControlKeyCount, 0, kControlKeyRoom, "key count"))
    return bad("the number of control keys is not a number from 0 to 21");
  const int keyCount = s.ControlKeyCount;
  for (int i = 0; i < keyCount; ++i) {
    int& key = s.ControlKeys[static_cast<size_t>(i)];
    if (!number(key, INT_MIN, INT_MAX, "key")) return bad("a control key is not a number");
    if (IsReportedKey(key) || s.ControlKeyCount <= i) continue;
    // Earlier builds stored a punctuation key by its character (44 for ','):
    // that key's own code keeps the player's choice.
    if (const int own = key > 0 && key < 128 ? VkOfChar(key) : 0; own != key && IsReportedKey(own)) {
      change("key code " + std::to_string(key) + " is the character of a key, its key code " +
             std::to_string(own) + " is used");
      key = own;
      continue;
    }
    // A code no key reports could never be pressed: the action would be lost.
    const int fallback = s.DefaultControlKeys[static_cast<size_t>(i)];
    if (i < kDefaultControlKeyCount && IsReportedKey(fallback)) {
      change("key code " + std::to_string(key) + " is not a key, the default " + std::to_string(fallback) +
             " is used");
      key = fallback;
    } else {
      change("key code " + std::to_string(key) + " is not a key; it and the keys after it are dropped");
      s.ControlKeyCount = i;
    }
  }
  for (int i = s.ControlKeyCount; i < keyCount; ++i) s.ControlKeys[static_cast<size_t>(i)] = 0;
  target = s;
  r.status = ConfigLoadResult::kLoaded;
  return r;
}

ConfigLoadResult LoadConfig(const std::string& path, Session& s, const ConfigLimits& limits) {
  std::string text;
  const FileStatus st = ReadRegularFile(path, text);
  if (st == FileStatus::kMissing) return ConfigLoadResult{};
  if (st != FileStatus::kOk) {
    ConfigLoadResult r;
    r.status = ConfigLoadResult::kDamaged;
    r.message = st == FileStatus::kNotRegular ? "the file is not a regular file" : "the file cannot be read";
    return r;
  }
  return ParseConfig(text, s, limits);
}

std::string DamagedCopyName(const std::string& path, int n) {
  return path + ".bad" + (n > 0 ? "." + std::to_string(n) : std::string());
}

bool MoveDamagedAside(const std::string& path, std::string& aside, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Only copies this code made (regular files) are rotated: anything else in
  // one of their places stays, and the rotation stops short of it.
  auto isCopy = [&ec](const std::string& p) { return fs::is_regular_file(fs::symlink_status(p, ec)); };
  // The oldest copy goes; the others move one place down; the newest is .bad.
  if (const std::string oldest = DamagedCopyName(path, kDamagedCopies - 1); isCopy(oldest))
    fs::remove(oldest, ec);
  for (int n = kDamagedCopies - 2; n >= 0; --n) {
    const std::string from = DamagedCopyName(path, n), to = DamagedCopyName(path, n + 1);
    if (isCopy(from) && !fs::exists(fs::symlink_status(to, ec))) fs::rename(from, to, ec);
  }
  aside = DamagedCopyName(path, 0);
  // Whatever still holds .bad is kept: the damaged file then stays where it is.
  if (fs::exists(fs::symlink_status(aside, ec))) {
    error = aside + " is in the way";
    return false;
  }
  fs::rename(path, aside, ec);
  if (ec) error = ec.message();
  return !ec;
}

std::string DamagedConfigMessage(const std::string& path, const ConfigLoadResult& r, bool movedAside,
                                 const std::string& aside) {
  return "The settings file " + path +
         (r.line > 0 ? " (line " + std::to_string(r.line) + ")" : std::string()) +
         " is damaged: " + r.message + ". " +
         (movedAside ? "It was kept as " + aside + "; the game starts with the default settings."
                     : "It could not be moved aside; the game starts with the default settings.");
}

}  // namespace zx
