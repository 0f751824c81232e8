// The score-server client: a finished game's score sent with two HTTP GETs
// (a version request that hands out a token, then the encoded record), and
// the online tables opened in the browser. The pure steps are separate so
// they can be checked without a server.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "persistence/http_get.h"

namespace zx {

class ScoreSendAsync;
struct Session;
class IOpener;

// The game's settings file, relative to the game folder.
inline constexpr char kScoreServerFile[] = "Data/score-server.txt";
// The one message of every failure the player sees.
inline constexpr char kCantConnect[] = "Can't connect to server!";
// Each request: 3 s to connect, then 5 s for the whole reply, which may
// be a few kilobytes (a version reply is one short line).
inline constexpr HttpLimits kScoreServerLimits{};
// The server's tokens are 32 hex digits; anything longer or of other
// characters is not a reply of the score server.
inline constexpr size_t kMaxTokenLength = 64;

struct ScoreServerSettings {
  std::string host;
  int port = 0;
  char key = 0;  // the one-character key marker of the submission record
};

// Reads "name value" lines (host, port, key; "#" starts a comment line,
// unknown names are ignored). False with the reason in `error` when a
// setting is missing or unusable.
bool ParseScoreServerSettings(const std::string& text, ScoreServerSettings& out, std::string& error);
bool LoadScoreServerSettings(const std::string& path, ScoreServerSettings& out, std::string& error);

// The fifth "|"-separated field of a version reply, "OK" counting as the
// first; a reply with too few "|" gives "".
std::string VersionToken(const std::string& reply);
// True for up to kMaxTokenLength letters and digits (empty included).
bool TokenLooksValid(const std::string& token);

struct ScoreEntry {
  int difficulty = 0;
  std::string name;
  int score = 0;
  std::string country;
};

// The plain submission record, padded with "0" to a multiple of 5. Names
// and country go in as they are: the record is not escaped.
std::string ScoreRecord(const ScoreEntry& entry, char key, const std::string& token);

// Path and query of the three requests, values URL-encoded.
std::string VersionRequestTarget();
std::string SubmissionTarget(const std::string& record);  // encodes the record first
std::string OnlineTableUrl(const ScoreServerSettings& server, int view);

// Percent-encoding of everything but letters, digits and "-_.~".
std::string UrlEncode(const std::string& value);

// The whole exchange against `server`: one version request, and only when
// it answered "OK" with a well-formed token the submission, whose outcome
// is not examined. `tell` gets the player's message when nothing could be
// sent. True when the submission went out. Each request keeps to `limits`
// whatever the server does; safe to call from any thread.
bool SubmitScore(const ScoreServerSettings& server, const ScoreEntry& entry,
                 const std::function<void(const std::string&)>& tell,
                 const HttpLimits& limits = kScoreServerLimits);

// The same, reading the server from the settings file at `settingsPath`;
// a missing or bad file is reported through `tell` and sends nothing.
bool SubmitScore(const std::string& settingsPath, const ScoreEntry& entry,
                 const std::function<void(const std::string&)>& tell,
                 const HttpLimits& limits = kScoreServerLimits);

// The send-score prompt's "yes": the session's game sent to the server of
// the game folder's settings file on `worker`. The entry is taken now, the
// messages come back when it is done. False when it cannot start.
bool StartScoreSend(ScoreSendAsync& worker, const Session& session);

// Opens the online table of difficulty `view` (0..2) through `opener`.
bool OpenOnlineTable(IOpener& opener, const std::string& settingsPath, int view,
                     const std::function<void(const std::string&)>& tell);

}  // namespace zx
