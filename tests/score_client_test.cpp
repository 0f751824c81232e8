// The score-server client: the record and requests it builds, the exchange
// against a stub server on a loopback port (good, garbage, failing, stalled
// and absent servers), and the high-score screen's button that opens the
// online table.
#include "persistence/score_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/session.h"
#include "game_fixture.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "platform/device.h"
#include "platform/opener.h"
#include "shell/game.h"

namespace zx {
namespace {

using std::chrono::milliseconds;

// --- the pure parts -------------------------------------------------------------------------

TEST(ScoreClient, TheTokenIsTheFifthFieldOfTheVersionReply) {
  const std::pair<std::string, std::string> cases[] = {
      {"OK", ""},                      // nothing to split: an empty token
      {"OK|1|2|3|abc|", "abc"},        // f2..f4 ignored
      {"OK|1|2|3|abc|more|x", "abc"},  // and so is what follows f5
      {"OK|1|2|3|abc", ""},            // f5 needs its closing "|"
      {"OK|||||", ""},
      {"OK|a|b|c|d|e|f|", "d"},
      {"OK|1|2|", ""},
  };
  for (const auto& [reply, token] : cases) EXPECT_EQ(VersionToken(reply), token) << reply;
}

TEST(ScoreClient, TheRecordIsPaddedWithZerosToAMultipleOfFive) {
  // 36 fixed characters plus 11 of name, score and token: 47.
  const ScoreEntry entry{.difficulty = 1, .name = "Kolya", .score = 1234, .country = ""};
  const std::string record = ScoreRecord(entry, 'Z', "ab");
  EXPECT_EQ(record, "type=1|name=Kolya|score=1234|key=Z|p=ab|add=|z=000");
  ASSERT_EQ(record.size(), 50u);
  const std::string code = EncodeText(record);
  EXPECT_EQ(code.size(), 80u);
  EXPECT_EQ(DecodeText(code), record) << "no lead bits were added";
  EXPECT_EQ(SubmissionTarget(record), "/cgi/version.pl?hs&prg=Zarvex&inf=" + code);

  // Already a multiple of 5: nothing is added.
  const ScoreEntry even{.difficulty = 0, .name = "Kolyan", .score = 123, .country = "Rus"};
  EXPECT_EQ(ScoreRecord(even, 'Z', "ab"), "type=0|name=Kolyan|score=123|key=Z|p=ab|add=Rus|z=");
}

TEST(ScoreClient, AddressesOfTheRequestsAndTheOnlineTables) {
  EXPECT_EQ(VersionRequestTarget(), "/cgi/version.pl?version&prg=Zarvex");
  const ScoreServerSettings server{.host = "scores.example.test", .port = 8080, .key = 'Z'};
  for (int view : {0, 1, 2})
    EXPECT_EQ(OnlineTableUrl(server, view),
              "http://scores.example.test:8080/cgi/version.pl?prg=Zarvex&show&type=" + std::to_string(view));
  EXPECT_EQ(UrlEncode("a b|<'&=%~-_.Z9"), "a%20b%7C%3C%27%26%3D%25~-_.Z9");
}

TEST(ScoreClient, ReadsTheSettingsFileAndNamesWhatIsWrongWithIt) {
  ScoreServerSettings s;
  std::string error;
  ASSERT_TRUE(ParseScoreServerSettings(
      "# the score server\r\nhost 10.0.0.7\r\n\r\n  port   4000 \r\ncolour blue\r\nkey Q\r\n", s, error))
      << error;
  EXPECT_EQ(s.host, "10.0.0.7");
  EXPECT_EQ(s.port, 4000);
  EXPECT_EQ(s.key, 'Q');

  const std::pair<std::string, std::string> bad[] = {
      {"", "no host"},
      {"host h\nport 1\n", "no key"},
      {"host h\nkey Z\n", "no port"},
      {"host h\nport 0\nkey Z\n", "port \"0\""},
      {"host h\nport 70000\nkey Z\n", "port \"70000\""},
      {"host h\nport 12a\nkey Z\n", "port \"12a\""},
      {"host h\nport\nkey Z\n", "port \"\""},
      {"host evil/path?x\nport 1\nkey Z\n", "host \"evil/path?x\""},
      {"host a@b\nport 1\nkey Z\n", "host \"a@b\""},
      {"host h\nport 1\nkey ZZ\n", "key \"ZZ\""},
      {"host h\nport 1\nkey |\n", "key \"|\""},
  };
  for (const auto& [text, reason] : bad) {
    error.clear();
    EXPECT_FALSE(ParseScoreServerSettings(text, s, error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
  }
  EXPECT_FALSE(LoadScoreServerSettings("/nonexistent/score-server.txt", s, error));
}

TEST(ScoreClient, TheGeneratedSettingsAgreeWithTheServersKeyFile) {
  ScoreServerSettings s;
  std::string error;
  ASSERT_TRUE(LoadScoreServerSettings(std::string(ZARVEX_GAME_DIR) + "/" + kScoreServerFile, s, error))
      << error;
  EXPECT_EQ(s.host, "127.0.0.1");
  EXPECT_EQ(s.port, 28573);
  std::ifstream keyFile(std::string(ZARVEX_GAME_DIR) + "/zarvex-scored.key");
  std::string key;
  ASSERT_TRUE(std::getline(keyFile, key));
  EXPECT_EQ(key, std::string(1, s.key));
}

// --- against a stub server ----------------------------------------------------------------

struct SeenRequest {
  std::string target;  // path and query as sent
  httplib::Params params;
  std::string userAgent, accept, cookie;
};

// A score server on a free loopback port, in a thread of the test. It
// answers the version request with `versionReply`/`versionStatus`, records
// every request, and can hold the version reply back until Release().
class StubServer {
 public:
  StubServer() {
    server_.Get("/cgi/version.pl", [this](const httplib::Request& req, httplib::Response& res) {
      const bool version = req.has_param("version");
      {
        std::unique_lock lock(mu_);
        seen_.push_back({req.target, req.params, req.get_header_value("User-Agent"),
                         req.get_header_value("Accept"), req.get_header_value("Cookie")});
        // Held until the test lets go; the bound only keeps a broken test from hanging.
        if (version && stall) released_.wait_for(lock, std::chrono::seconds(20), [this] { return !stall; });
      }
      res.status = version ? versionStatus : submissionStatus;
      if (version && !setCookie.empty()) res.set_header("Set-Cookie", setCookie);
      res.set_content(version ? versionReply : "thanks", "text/html");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~StubServer() { Stop(); }

  void Stop() {
    if (!thread_.joinable()) return;
    Release();
    // stop() only works on a running loop; the socket is bound, so it starts at once.
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  void Release() {
    {
      std::lock_guard lock(mu_);
      stall = false;
    }
    released_.notify_all();
  }
  std::vector<SeenRequest> Seen() {
    std::lock_guard lock(mu_);
    return seen_;
  }
  ScoreServerSettings Settings() const { return {.host = "127.0.0.1", .port = port_, .key = 'Z'}; }
  int Port() const { return port_; }

  // Set before the exchange starts.
  std::string versionReply = "OK|1|2|3|tok42|";
  int versionStatus = 200;
  int submissionStatus = 200;
  std::string setCookie;
  bool stall = false;

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable released_;
  std::vector<SeenRequest> seen_;
  int port_ = -1;
};

// The record a submission carried, decoded as the server would.
std::string SentRecord(const SeenRequest& r) {
  auto it = r.params.find("inf");
  return it == r.params.end() ? std::string("<no inf>") : DecodeText(it->second);
}

struct Told {
  std::vector<std::string> messages;
  std::function<void(const std::string&)> Fn() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

TEST(ScoreClientExchange, SendsTheRecordWithTheTokenOfTheVersionReply) {
  StubServer stub;
  Told told;
  const ScoreEntry entry{.difficulty = 2, .name = "Kolya", .score = 98765, .country = "Ruritania"};
  ASSERT_TRUE(SubmitScore(stub.Settings(), entry, told.Fn()));
  EXPECT_TRUE(told.messages.empty());
  const auto seen = stub.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/cgi/version.pl?version&prg=Zarvex");
  for (const SeenRequest& r : seen) {
    EXPECT_EQ(r.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.accept, "text/html, */*");
  }
  EXPECT_EQ(seen[1].target.rfind("/cgi/version.pl?hs&prg=Zarvex&inf=", 0), 0u) << seen[1].target;
  const std::string record = SentRecord(seen[1]);
  EXPECT_EQ(record.rfind("type=2|name=Kolya|score=98765|key=Z|p=tok42|add=Ruritania|z=", 0), 0u) << record;
  EXPECT_EQ(record.size() % 5, 0u);
  EXPECT_EQ(record.find_first_not_of('0', 60), std::string::npos) << "only zeros pad it";
}

TEST(ScoreClientExchange, EdgeCasesOfTheRecordTravelUnchanged) {
  struct Case {
    std::string reply, name, country, recordStart;
  };
  const Case cases[] = {
      {"OK", "Kolya", "Ru", "type=0|name=Kolya|score=500|key=Z|p=|add=Ru|z="},
      {"OK|1|2|3|abc|", "Kolya", "Ru", "type=0|name=Kolya|score=500|key=Z|p=abc|add=Ru|z="},
      // Not escaped: the field separator and markup go in unchanged.
      {"OK|1|2|3|t|", "a|b<c'd", "x|y<'z", "type=0|name=a|b<c'd|score=500|key=Z|p=t|add=x|y<'z|z="},
      // Windows-1251 bytes of the default name.
      {"OK|1|2|3|t|", kDefaultHighScoreName, "Ru",
       std::string("type=0|name=") + kDefaultHighScoreName + "|score=500|key=Z|p=t|add=Ru|z="},
  };
  for (const Case& c : cases) {
    StubServer stub;
    stub.versionReply = c.reply;
    Told told;
    ASSERT_TRUE(SubmitScore(stub.Settings(),
                            {.difficulty = 0, .name = c.name, .score = 500, .country = c.country}, told.Fn()))
        << c.reply;
    const auto seen = stub.Seen();
    ASSERT_EQ(seen.size(), 2u) << c.reply;
    EXPECT_EQ(SentRecord(seen[1]).rfind(c.recordStart, 0), 0u) << SentRecord(seen[1]);
    // On the wire only URL-safe characters: the code letters and the query's own.
    EXPECT_EQ(seen[1].target.find_first_of("|<' "), std::string::npos) << seen[1].target;
  }
}

TEST(ScoreClientExchange, AReplyThatIsNotOkSendsNothingAndSaysSo) {
  struct Case {
    std::string reply;
    int status;
  };
  const Case cases[] = {
      {"garbage|1|2|3|t|", 200},
      {"", 200},
      {"ok|1|2|3|t|", 200},  // the check is exact
      {"O", 200},
      {"OK|1|2|3|t|", 500},  // an HTTP error leaves the reply empty
      {"OK|1|2|3|t|", 404},
  };
  for (const Case& c : cases) {
    StubServer stub;
    stub.versionReply = c.reply;
    stub.versionStatus = c.status;
    Told told;
    EXPECT_FALSE(
        SubmitScore(stub.Settings(), {.difficulty = 1, .name = "K", .score = 1, .country = "R"}, told.Fn()))
        << c.reply << " " << c.status;
    EXPECT_EQ(stub.Seen().size(), 1u) << "only the version request: " << c.reply;
    EXPECT_EQ(told.messages, std::vector<std::string>{"Can't connect to server!"}) << c.reply;
  }
}

TEST(ScoreClientExchange, AFailedSubmissionIsIgnored) {
  StubServer stub;
  stub.submissionStatus = 400;
  Told told;
  EXPECT_TRUE(
      SubmitScore(stub.Settings(), {.difficulty = 1, .name = "K", .score = 1, .country = "R"}, told.Fn()));
  EXPECT_EQ(stub.Seen().size(), 2u);
  EXPECT_TRUE(told.messages.empty());
}

TEST(ScoreClientExchange, ACookieOfTheVersionReplyGoesBackWithTheSubmission) {
  StubServer stub;
  stub.setCookie = "sid=abc123; Path=/; HttpOnly";
  Told told;
  ASSERT_TRUE(
      SubmitScore(stub.Settings(), {.difficulty = 1, .name = "K", .score = 1, .country = "R"}, told.Fn()));
  const auto seen = stub.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].cookie, "");
  EXPECT_EQ(seen[1].cookie, "sid=abc123");
}

TEST(ScoreClientExchange, ADownServerIsReportedAndNothingIsSent) {
  int port = 0;
  {
    StubServer gone;  // a port that was free a moment ago and is closed again
    port = gone.Port();
  }
  Told told;
  EXPECT_FALSE(SubmitScore(ScoreServerSettings{.host = "127.0.0.1", .port = port, .key = 'Z'},
                           {.difficulty = 1, .name = "K", .score = 1, .country = "R"}, told.Fn(),
                           HttpLimits{.connect = milliseconds(500), .reply = milliseconds(500)}));
  EXPECT_EQ(told.messages, std::vector<std::string>{"Can't connect to server!"});
}

TEST(ScoreClientExchange, AStalledServerIsGivenUpAfterTheTimeOut) {
  StubServer stub;
  stub.stall = true;
  Told told;
  const milliseconds timeout(700);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SubmitScore(stub.Settings(), {.difficulty = 1, .name = "K", .score = 1, .country = "R"},
                           told.Fn(), HttpLimits{.connect = timeout, .reply = timeout}));
  const auto waited = std::chrono::steady_clock::now() - start;
  stub.Release();
  EXPECT_GE(waited, timeout - milliseconds(50)) << "it waited for the reply";
  EXPECT_EQ(told.messages, std::vector<std::string>{"Can't connect to server!"});
  stub.Stop();
  EXPECT_EQ(stub.Seen().size(), 1u) << "no submission";
}

TEST(ScoreClientExchange, MissingOrBadSettingsSendNothing) {
  StubServer stub;
  const std::string dir = ::testing::TempDir() + "zx-score-settings-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/score-server.txt";
  const ScoreEntry entry{.difficulty = 1, .name = "K", .score = 1, .country = "R"};
  // No key: the server would refuse the record, so it is not sent at all.
  const std::string texts[] = {"host 127.0.0.1\nport " + std::to_string(stub.Port()) + "\n",
                               "host 127.0.0.1\nport x" + std::to_string(stub.Port()) + "\nkey Z\n"};
  for (const std::string& text : texts) {
    { std::ofstream(path, std::ios::trunc) << text; }
    Told told;
    EXPECT_FALSE(SubmitScore(path, entry, told.Fn())) << text;
    EXPECT_EQ(told.messages, std::vector<std::string>{"Can't connect to server!"}) << text;
  }
  Told told;
  EXPECT_FALSE(SubmitScore(dir + "/missing.txt", entry, told.Fn()));
  EXPECT_EQ(told.messages, std::vector<std::string>{"Can't connect to server!"});
  EXPECT_TRUE(stub.Seen().empty());

  // The same file with the key line goes through.
  std::ofstream(path, std::ios::trunc) << texts[0] << "key Z\n";
  EXPECT_TRUE(SubmitScore(path, entry, told.Fn()));
  EXPECT_EQ(stub.Seen().size(), 2u);
  std::filesystem::remove_all(dir);
}

// --- the high-score screen's view button ----------------------------------------------------

constexpr int kSlideTicks = 102;  // a whole slide and the tick that acts on it

using zxtest::InProcessGame;

TEST(OnlineTable, TheViewButtonOpensTheTableOfTheDifficultyShown) {
  zxtest::GameDir dir("online-table");
  dir.Write("Data/score-server.txt", "host scores.example.test\nport 8080\nkey Z\n");
  Session profile;
  profile.SetDefaults();
  profile.PlayerCount = 1;
  profile.PlayerNames[0] = "Kolya";
  ASSERT_TRUE(SaveConfig(dir.File("Config.cfg"), profile, false, true));
  InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  ASSERT_TRUE(g.Click("b_mainmenu_highscore"));
  ASSERT_TRUE(g.StepUntil(gsHighScores, 5));
  g.Steps(kSlideTicks);
  g.Game().S().Difficulty = 2;  // the last game was hard; the table shown is another
  const std::string base = "http://scores.example.test:8080/cgi/version.pl?prg=Zarvex&show&type=";
  ASSERT_TRUE(g.Click("b_highscore_view"));
  ASSERT_TRUE(g.Click("b_highscore_medium"));
  ASSERT_TRUE(g.Click("b_highscore_view"));
  EXPECT_EQ(g.Opener().opened, (std::vector<std::string>{base + "0", base + "1"}));
  g.Steps(kSlideTicks);
  EXPECT_EQ(g.Game().States().Current(), gsHighScores) << "the game stays on its screen";
  EXPECT_TRUE(g.Device().notices.empty());

  // Without the settings file nothing opens and the player is told.
  std::filesystem::remove(dir.File("Data/score-server.txt"));
  ASSERT_TRUE(g.Click("b_highscore_view"));
  EXPECT_EQ(g.Opener().opened.size(), 2u);
  EXPECT_EQ(g.Device().notices, std::vector<std::string>{"Can't connect to server!"});
}

}  // namespace
}  // namespace zx
