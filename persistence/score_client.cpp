/*
 * Sends a finished game's score to the configured server and builds the address of the online
 * tables. Settings text is checked first, since its host, port and key go into the requests. A
 * submission then runs in two steps: the version reply yields a token, and the token goes into a
 * padded record that is encoded and sent in a second GET. One Connection serves both steps,
 * because cookies set by the first reply must return with the second request. Failures before the
 * submission reach the player as one fixed message, with details on stderr for some.
 */
#include "persistence/score_client.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "core/session.h"
#include "core/text_code.h"
#include "persistence/score_send_async.h"
#include "platform/file_io.h"
#include "platform/opener.h"

namespace zx {

namespace {

constexpr char kPath[] = "/cgi/version.pl";
constexpr char kProgram[] = "Zarvex";
constexpr char kUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";
constexpr char kAccept[] = "text/html, */*";
// The settings file is a few lines.
constexpr size_t kMaxSettingsBytes = 1u << 20;

// Includes "\r", so settings files with CRLF line ends read the same.
std::string Trim(const std::string& s) {
  const char* space = " \t\r\n";
  const size_t first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool ValidHost(const std::string& host) {
  if (host.empty()) return false;
  // A host name or an IPv4 address; anything else would reshape the URL.
  for (unsigned char c : host)
    if (!std::isalnum(c) && c != '.' && c != '-') return false;
  return true;
}

bool ParsePort(const std::string& text, int& port) {
  // Five digits give at most 99999, so `v` cannot overflow before the range test. `port` is
  // written only on success.
  if (text.empty() || text.size() > 5) return false;
  int v = 0;
  for (unsigned char c : text) {
    if (!std::isdigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 65535) return false;
  port = v;
  return true;
}

// Header names are case-insensitive in HTTP, and HttpGet keeps them as sent.
bool EqualsNoCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void Report(const std::function<void(const std::string&)>& tell) {
  // An empty function is allowed and means nobody is to be told.
  if (tell) tell(kCantConnect);
}

// The two requests of one exchange: the headers the server has always
// seen from the game, and the cookies the version reply set.
struct Connection {
  Connection(const ScoreServerSettings& server, const HttpLimits& limits) : server(server), limits(limits) {}

  // The body of a 2xx reply; empty on any failure, which is not an error here.
  std::string Get(const std::string& target) {
    HttpHeaders headers = {{"Accept", kAccept}, {"User-Agent", kUserAgent}};
    if (!cookies.empty()) headers.emplace_back("Cookie", cookies);
    HttpReply res;
    std::string error;
    if (!HttpGet(server.host, server.port, target, headers, limits, res, error)) {
      std::fprintf(stderr, "zarvex: score server %s:%d: %s\n", server.host.c_str(), server.port,
                   error.c_str());
      return {};
    }
    // Cookies are taken from 2xx replies only, since this return comes before KeepCookies.
    if (res.status < 200 || res.status > 299) return {};
    KeepCookies(res.headers);
    return res.body;
  }

  // Cookies are allowed: what the version reply sets goes back with the
  // submission, name=value only.
  void KeepCookies(const HttpHeaders& headers) {
    for (const auto& [name, value] : headers) {
      if (!EqualsNoCase(name, "Set-Cookie")) continue;
      // "sid=7; Path=/" is kept as "sid=7"; the attributes are for the client and are not sent
      // back.
      const std::string pair = Trim(value.substr(0, value.find(';')));
      if (pair.empty() || pair.find('=') == std::string::npos) continue;
      // Pairs are appended: "a=1" and then "b=2" give "a=1; b=2". A cookie set twice is sent
      // twice.
      cookies += (cookies.empty() ? "" : "; ") + pair;
    }
  }

  // A reference, not a copy: the settings must outlive the Connection.
  const ScoreServerSettings& server;
  HttpLimits limits;
  std::string cookies;
};

}  // namespace

bool ParseScoreServerSettings(const std::string& text, ScoreServerSettings& out, std::string& error) {
  // Filled locally and copied to `out` only at the end, so a failed parse leaves the caller's
  // settings as they were.
  ScoreServerSettings s;
  bool haveHost = false, havePort = false, haveKey = false;
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in an error matches what an editor
  // shows.
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t gap = line.find_first_of(" \t");
    const std::string name = line.substr(0, gap);
    // A name without a value gets an empty one, which the host, port and key checks all refuse.
    // When a setting is repeated, the last line wins.
    const std::string value = gap == std::string::npos ? std::string() : Trim(line.substr(gap));
    const std::string where = "line " + std::to_string(number) + ": ";
    if (name == "host") {
      if (!ValidHost(value)) {
        error = where + "host \"" + value + "\" is not a host name or address";
        return false;
      }
      s.host = value;
      haveHost = true;
    } else if (name == "port") {
      if (!ParsePort(value, s.port)) {
        error = where + "port \"" + value + "\" is not a number from 1 to 65535";
        return false;
      }
      havePort = true;
    } else if (name == "key") {
      // One visible character; "|" would split the record's fields.
      if (value.size() != 1 || value[0] == '|' || !std::isgraph(static_cast<unsigned char>(value[0]))) {
        error = where + "key \"" + value + "\" must be one visible character other than \"|\"";
        return false;
      }
      s.key = value[0];
      haveKey = true;
    }
  }
  if (!haveHost || !havePort || !haveKey) {
    // Names just the first missing setting, in the order host, port, key.
    error = std::string("no ") + (!haveHost ? "host" : !havePort ? "port" : "key") + " setting";
    return false;
  }
  out = s;
  return true;
}

bool LoadScoreServerSettings(const std::string& path, ScoreServerSettings& out, std::string& error) {
  std::string text;
  const FileStatus st = ReadRegularFile(path, text, kMaxSettingsBytes);
  if (st != FileStatus::kOk) {
    // Text without a path; the callers here print the path in front of it.
    error = st == FileStatus::kNotRegular ? "cannot be read: it is not a regular file" : "cannot be read";
    return false;
  }
  return ParseScoreServerSettings(text, out, error);
}

std::string VersionToken(const std::string& reply) {
  std::string rest = reply, field;
  // Each pass cuts one field off the front. "OK|a|b|c|tok|" leaves "tok" after the fifth. A field
  // counts only when a "|" follows it, so "OK|a|b|c|tok" gives "".
  for (int i = 0; i < 5; ++i) {
    const size_t bar = rest.find('|');
    if (bar == std::string::npos) {
      field.clear();  // too few separators: the field is empty, the rest stays
      continue;
    }
    field = rest.substr(0, bar);
    rest.erase(0, bar + 1);
  }
  return field;
}

// Letters and digits only, so the token can add no "|" or "=" to the record it is put into.
bool TokenLooksValid(const std::string& token) {
  if (token.size() > kMaxTokenLength) return false;
  for (unsigned char c : token)
    if (!std::isalnum(c)) return false;
  return true;
}

// The padding lands in the last field, z. Difficulty 1, name "Ann", score 500, key "K", token "ab"
// and country "UK" make 46 bytes, so four zeros bring it to 50; a record already at a multiple of
// 5 gets none.
std::string ScoreRecord(const ScoreEntry& entry, char key, const std::string& token) {
  std::string r = "type=" + std::to_string(entry.difficulty) + "|name=" + entry.name +
                  "|score=" + std::to_string(entry.score) + "|key=" + std::string(1, key) + "|p=" + token +
                  "|add=" + entry.country + "|z=";
  // A multiple of 5 bytes encodes to whole code letters with no lead bits.
  while (r.size() % 5 != 0) r += '0';
  return r;
}

std::string UrlEncode(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes above 127 stay valid for isalnum and index kHex correctly. "|" is
  // 0x7C: 7 and 12 give "%7C".
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Gives "/cgi/version.pl?version&prg=Zarvex".
std::string VersionRequestTarget() { return std::string(kPath) + "?version&prg=" + UrlEncode(kProgram); }

std::string SubmissionTarget(const std::string& record) {
  // Percent-encoding comes last, so no character EncodeText produces can split the query.
  return std::string(kPath) + "?hs&prg=" + UrlEncode(kProgram) + "&inf=" + UrlEncode(EncodeText(record));
}

// The host goes in unescaped, relying on ValidHost having limited it to letters, digits, "." and
// "-".
std::string OnlineTableUrl(const ScoreServerSettings& server, int view) {
  return "http://" + server.host + ":" + std::to_string(server.port) + kPath + "?prg=" + UrlEncode(kProgram) +
         "&show&type=" + UrlEncode(std::to_string(view));
}

bool SubmitScore(const ScoreServerSettings& server, const ScoreEntry& entry,
                 const std::function<void(const std::string&)>& tell, const HttpLimits& limits) {
  // Shared by both requests for its cookies; HttpGet still opens a new socket for each.
  Connection c(server, limits);
  const std::string reply = c.Get(VersionRequestTarget());
  // Get returns "" for a failed request or a status outside 2xx, so those end here along with
  // replies that do not begin with "OK".
  if (reply.compare(0, 2, "OK") != 0) {
    Report(tell);
    return false;
  }
  const std::string token = VersionToken(reply);
  // Must come before the record is built, as the token is copied into it unescaped.
  if (!TokenLooksValid(token)) {
    std::fprintf(stderr, "zarvex: score server %s:%d: the version reply's token is not a token\n",
                 server.host.c_str(), server.port);
    Report(tell);
    return false;
  }
  const std::string record = ScoreRecord(entry, server.key, token);
  // If this request fails, the player is not told; Get at most writes a line to stderr.
  c.Get(SubmissionTarget(record));  // whatever comes back, the score has gone
  return true;
}

// Blocks until the exchange is over, so the local settings outlive the Connection that refers to
// them.
bool SubmitScore(const std::string& settingsPath, const ScoreEntry& entry,
                 const std::function<void(const std::string&)>& tell, const HttpLimits& limits) {
  ScoreServerSettings server;
  std::string error;
  if (!LoadScoreServerSettings(settingsPath, server, error)) {
    std::fprintf(stderr, "zarvex: %s: %s\n", settingsPath.c_str(), error.c_str());
    Report(tell);
    return false;
  }
  return SubmitScore(server, entry, tell, limits);
}

bool StartScoreSend(ScoreSendAsync& worker, const Session& s) {
  // Copied out of the session here and captured by value, so a new game can change the session
  // while the worker is sending.
  const ScoreEntry entry{
      .difficulty = s.Difficulty, .name = s.PlayerName, .score = s.GetScore(), .country = s.Country};
  // The result says whether the worker started, not whether the score arrived; SubmitScore's own
  // result is dropped and failures come through `tell`. The file name selects the overload that
  // reads the settings, so they are loaded when the job runs.
  return worker.Start(
      [entry](const ScoreSendAsync::Tell& tell) { SubmitScore(kScoreServerFile, entry, tell); });
}

bool OpenOnlineTable(IOpener& opener, const std::string& settingsPath, int view,
                     const std::function<void(const std::string&)>& tell) {
  ScoreServerSettings server;
  std::string error;
  if (!LoadScoreServerSettings(settingsPath, server, error)) {
    std::fprintf(stderr, "zarvex: %s: %s\n", settingsPath.c_str(), error.c_str());
    Report(tell);
    return false;
  }
  // `view` goes into the address without a range check. `tell` is used for settings failures only;
  // a false from Open is just returned.
  return opener.Open(OnlineTableUrl(server, view));
}

}  // namespace zx
