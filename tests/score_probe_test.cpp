// zarvex-scored against hostile and careless clients: slow senders, idle
// keep-alive connections, oversized requests, a second server on the same
// port, floods of version requests, a signal while a client drips, damaged
// or foreign databases, HEAD and repeated parameters.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "scored_child.h"
#include "server/options.h"
#include "server/store.h"

namespace {

using zxtest::HttpAnswer;
using zxtest::RawHttp;
namespace fs = std::filesystem;

const std::string kBinary = std::string(ZARVEX_GAME_DIR) + "/zarvex-scored";

// Owns a fresh directory for one test and deletes it with its contents on destruction, so whatever
// uses its files has to end first.
struct Scratch {
  fs::path dir;
  Scratch() {
    // mkdtemp writes the chosen name over the six X's, which is why this is a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/zarvex-probe-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  ~Scratch() {
    // The error_code overload reports a failed removal here instead of throwing out of a
    // destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  // A missing file reads as an empty string, so a search in a log that was never written simply
  // finds nothing.
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

// A running server on a free port with `extra` arguments.
struct Server {
  // Declared before child so that it is destroyed after it: the process object goes first, then
  // the directory with its database and log.
  Scratch scratch;
  std::unique_ptr<zxtest::ScoredChild> child;
  int port = -1;
  // An empty db means a new database in the scratch directory; a path lets a test start the server
  // on a file it prepared itself.
  explicit Server(std::vector<std::string> extra = {}, const std::string& db = "") {
    std::vector<std::string> args = {"--port", "0", "--db", db.empty() ? scratch.File("scores.db") : db,
                                     "--key",  "Z"};
    args.insert(args.end(), extra.begin(), extra.end());
    child = std::make_unique<zxtest::ScoredChild>(kBinary, args, scratch.File("err.txt"));
    // Port 0 lets the system choose, so the real port is known only from the line the server
    // prints once it listens. Tests check that port is above 0 before connecting.
    port = zxtest::ListeningPort(child->FirstLine());
  }
  std::string Log() const { return scratch.Read("err.txt"); }
};

// Sends `text` one byte every `gap` until told to stop or the server hangs up.
class Dripper {
 public:
  Dripper(int port, std::string text, std::chrono::milliseconds gap) : conn_(port) {
    // The thread outlives the constructor call, so text and gap are captured by value. It also
    // uses conn_, stop_ and cut_, which are ready because they are declared ahead of thread_.
    thread_ = std::thread([this, text, gap] {
      for (char c : text) {
        if (stop_ || !conn_.Send(std::string(1, c))) {
          // A send that fails without a stop request means the other side closed; an ending asked
          // for by the destructor leaves this false.
          cut_ = !stop_;
          return;
        }
        std::this_thread::sleep_for(gap);
      }
    });
  }
  ~Dripper() {
    // The flag is looked at once per byte, so the join can take up to one gap. Joining here keeps
    // the thread from touching members that are about to be destroyed.
    stop_ = true;
    thread_.join();
  }
  bool CutByServer() const { return cut_; }
  RawHttp& Conn() { return conn_; }

 private:
  RawHttp conn_;
  std::atomic<bool> stop_{false}, cut_{false};
  std::thread thread_;
};

// The head is 115 bytes long, so one byte every 500 ms takes about 57 s and one every 300 ms about
// 34 s. Both are far longer than the waits in the tests that use it.
const std::string kSlowHead =
    "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " + std::string(60, 'p') + "\r\n\r\n";

TEST(ScoreServerProbe, SlowAndIdleClientsDoNotLockOthersOut) {
  Server s({"--request-timeout", "3"});
  ASSERT_GT(s.port, 0) << s.Log();
  std::vector<std::unique_ptr<Dripper>> drippers;
  for (int i = 0; i < 64; ++i)
    drippers.push_back(std::make_unique<Dripper>(s.port, kSlowHead, std::chrono::milliseconds(500)));
  // Keep-alive clients that asked once and now sit idle.
  std::vector<std::unique_ptr<RawHttp>> idle;
  for (int i = 0; i < 64; ++i) {
    idle.push_back(std::make_unique<RawHttp>(s.port));
    // The 200 proves that the connection was really served, so from here on it is idle between
    // requests and not still waiting to be accepted.
    ASSERT_EQ(idle.back()->Get("/healthz").status, 200);
  }
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 32; ++i) {
    RawHttp fresh(s.port);
    EXPECT_EQ(fresh.Get("/cgi/version.pl?prg=Zarvex&show&type=1", "GET", "", 10000).status, 200) << i;
  }
  // The 32 requests run one after another. If each had to wait for a slow client's 3 s timeout
  // they would need 96 s, well over this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
      << "others waited on the slow ones";
  // The drippers need 40 s for their heads; the server drops them after 3.
  for (auto& d : drippers) EXPECT_TRUE(d->Conn().ClosedByPeer(15000)) << "a dripping client was kept";
  // And an idle keep-alive connection goes after the same time.
  EXPECT_TRUE(idle.front()->ClosedByPeer(15000));
  EXPECT_EQ(s.child->Stop(SIGTERM), 0) << s.Log();
}

TEST(ScoreServerProbe, OversizedRequestsAreRefusedWithBoundedMemory) {
  Server s;
  ASSERT_GT(s.port, 0) << s.Log();
  struct Case {
    const char* what;
    std::string target, headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"one huge header", "/healthz", "X-Big: " + std::string(40000, 'a') + "\r\n", 431},
      {"many header lines", "/healthz",
       [] {
         std::string h;
         // These lines add up to 34,890 bytes with none longer than 12, so this case tests the
         // head as a whole, where the one before tests a single long line.
         for (int i = 0; i < 3000; ++i) h += "X-L" + std::to_string(i) + ": v\r\n";
         return h;
       }(),
       431},
      {"a long URL", "/cgi/version.pl?prg=Zarvex&show&type=1&" + std::string(40000, 'u'), "", 414},
      {"a GET with a declared body", "/cgi/version.pl?prg=Zarvex&show&type=1",
       "Content-Length: 400000000\r\n", 413},
      {"a GET with a chunked body", "/healthz", "Transfer-Encoding: chunked\r\n", 413},
  };
  for (const Case& c : cases) {
    // A new connection per case, so that a refusal which closes the connection cannot spoil the
    // next case.
    RawHttp conn(s.port);
    const HttpAnswer a = conn.Get(c.target, "GET", c.headers);
    EXPECT_EQ(a.status, c.status) << c.what;
  }
  // 200 MB of header lines on one connection: cut off early, memory stays small.
  {
    RawHttp conn(s.port);
    // No blank line ever follows, so the head stays unfinished and the server has to give up on it
    // by size or time.
    conn.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n");
    const std::string lines = [] {
      std::string l;
      // One line is 101 bytes, which makes a block of 1.01 MB; 200 blocks would be 202 MB.
      for (int i = 0; i < 10000; ++i) l += "X-Flood: " + std::string(90, 'f') + "\r\n";
      return l;
    }();
    int sent = 0;
    while (sent < 200 && conn.Send(lines)) ++sent;
    EXPECT_LT(sent, 200) << "the server read 200 MB of headers";
  }
  const long kb = zxtest::ResidentKb(s.child->Pid());
  // Guards the next check: a reading of zero or less would otherwise pass as small memory use.
  EXPECT_GT(kb, 0);
  EXPECT_LT(kb, 200 * 1024) << "resident memory after the flood";
  RawHttp after(s.port);
  EXPECT_EQ(after.Get("/healthz").status, 200);
  EXPECT_EQ(s.child->Stop(SIGTERM), 0);
}

TEST(ScoreServerProbe, APortInUseEndsTheSecondServerWithStatusOne) {
  Server first;
  ASSERT_GT(first.port, 0) << first.Log();
  // The second server gets its own database, so the port is the one thing the two compete for.
  Scratch other;
  zxtest::ScoredChild second(kBinary,
                             {"--port", std::to_string(first.port), "--db", other.File("s.db"), "--key", "Z"},
                             other.File("err.txt"));
  EXPECT_EQ(second.FirstLine(), "");
  // Signal 0 requests no termination, so the status 1 is the server's own exit and not the result
  // of being stopped.
  EXPECT_EQ(second.Stop(0), 1);
  EXPECT_NE(other.Read("err.txt").find("in use"), std::string::npos) << other.Read("err.txt");
  RawHttp conn(first.port);
  EXPECT_EQ(conn.Get("/healthz").status, 200) << "the first server lost its port";
  EXPECT_EQ(first.child->Stop(SIGTERM), 0);
}

TEST(ScoreServerProbe, VersionRequestsAreLimitedPerAddress) {
  Server s({"--version-rate", "5", "--trusted-proxy", "127.0.0.3"});
  ASSERT_GT(s.port, 0) << s.Log();
  const std::string version = "/cgi/version.pl?version&prg=Zarvex";
  // The second argument is the client's own address. Several 127.x.x.x addresses on loopback let
  // one machine act as different clients.
  RawHttp a(s.port, "127.0.0.1");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Get(version).status, 200) << i;
  EXPECT_EQ(a.Get(version).status, 429);
  // Another address still gets its tokens, and submits with them.
  RawHttp b(s.port, "127.0.0.2");
  ASSERT_TRUE(b.Connected());
  EXPECT_EQ(zxtest::SendScore(b, 1, "Other", 10), 200);
  // Behind the trusted balancer each forwarded client counts on its own;
  // anyone else's X-Forwarded-For is ignored.
  RawHttp proxy(s.port, "127.0.0.3");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(proxy.Get(version, "GET", "X-Forwarded-For: 10.0.0.1\r\n").status, 200);
  EXPECT_EQ(proxy.Get(version, "GET", "X-Forwarded-For: 10.0.0.1\r\n").status, 429);
  EXPECT_EQ(proxy.Get(version, "GET", "X-Forwarded-For: 10.9.9.9, 10.0.0.2\r\n").status, 200);
  EXPECT_EQ(a.Get(version, "GET", "X-Forwarded-For: 10.0.0.7\r\n").status, 429);
  EXPECT_EQ(s.child->Stop(SIGTERM), 0);
}

TEST(ScoreServerProbe, SigtermEndsTheServerWhileAClientDrips) {
  // With 600 s allowed per request, the timeout cannot remove the dripping client during the test;
  // the signal has to end the server in spite of it.
  Server s({"--request-timeout", "600"});
  ASSERT_GT(s.port, 0) << s.Log();
  Dripper d(s.port, kSlowHead, std::chrono::milliseconds(300));
  RawHttp idle(s.port);
  ASSERT_EQ(idle.Get("/healthz").status, 200);
  // Leaves time for the first bytes to go out, so the signal arrives in the middle of a head.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s.child->Stop(SIGTERM), 0) << "still running 10 s after SIGTERM";
  // Stays below the 10 s named above, so an exit that came just at the end of that wait would fail
  // too.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
}

// A database made by the server itself, with `rows` rows of long names.
void MakeDatabase(const std::string& path, int rows) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper alone; the test is marked as failed but its caller
  // carries on.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string sql =
      "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, type INTEGER NOT NULL, name BLOB NOT NULL,"
      " country BLOB NOT NULL, score INTEGER NOT NULL, submitted_at INTEGER NOT NULL);"
      "CREATE INDEX scores_rank ON scores (type, score DESC, submitted_at, id);";
  // The casts matter because a quoted literal is text, and a BLOB column would store it as text.
  // Scores run from 0 to rows - 1, and the name's letter repeats after 26 rows.
  for (int i = 0; i < rows; ++i)
    sql += "INSERT INTO scores (type, name, country, score, submitted_at) VALUES (1, CAST('" +
           std::string(30, 'a' + i % 26) + "' AS BLOB), CAST('" + std::string(60, 'c') + "' AS BLOB), " +
           std::to_string(i) + ", 1700000000);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(ScoreServerProbe, DamagedOrForeignDatabasesAreRefusedAtStart) {
  Scratch dir;
  // A database from before the tokens moved into it: migrated, its rows kept.
  const std::string old = dir.File("old.db");
  MakeDatabase(old, 3);
  {
    Server s({}, old);
    ASSERT_GT(s.port, 0) << s.Log();
    RawHttp conn(s.port);
    const HttpAnswer page = conn.Get("/cgi/version.pl?prg=Zarvex&show&type=1");
    // The stored country is 60 letters long; looking for 30 lets the check pass even if the page
    // shortens it.
    EXPECT_NE(page.body.find(std::string(30, 'c')), std::string::npos) << page.body;
    EXPECT_EQ(zxtest::SendScore(conn, 1, "After", 5), 200);
    EXPECT_EQ(s.child->Stop(SIGTERM), 0);
  }

  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"damaged pages",
       [](const std::string& path) {
         MakeDatabase(path, 2000);
         std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
         // Overwrites 20 blocks of 4096 bytes from offset 28672. The start of the file stays
         // intact, so it still looks like a database and the damage has to be found further in.
         f.seekp(4096 * 7);
         const std::string junk(4096 * 20, '\x5A');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       },
       "damaged"},
      {"a foreign scores table",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // The table has the expected name but other columns, so the name alone must not be enough
         // to accept it.
         sqlite3_exec(db, "CREATE TABLE scores (player TEXT, points INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "not a zarvex-scored store"},
      {"a newer schema",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db,
                      "CREATE TABLE zarvex_meta (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "INSERT INTO zarvex_meta VALUES ('schema_version', 99)",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "newer"},
      {"not a database at all",
       [](const std::string& path) { std::ofstream(path) << std::string(10000, 'x'); }, "damaged"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir.File("case" + std::to_string(++n) + ".db");
    c.make(path);
    // Taken after make and before the server starts, so a refused file that grew or shrank is
    // noticed.
    const auto sizeBefore = fs::file_size(path);
    zxtest::ScoredChild server(kBinary, {"--port", "0", "--db", path, "--key", "Z"}, dir.File("err.txt"));
    EXPECT_EQ(server.FirstLine(), "") << c.what;
    EXPECT_EQ(server.Stop(0), 1) << c.what;
    EXPECT_NE(dir.Read("err.txt").find(c.message), std::string::npos)
        << c.what << ": " << dir.Read("err.txt");
    EXPECT_EQ(fs::file_size(path), sizeBefore) << c.what << ": the refused file was changed";
  }
}

TEST(ScoreServerProbe, HeadChangesNothingAndParametersCountOnce) {
  Server s;
  ASSERT_GT(s.port, 0) << s.Log();
  RawHttp conn(s.port);
  const HttpAnswer headVersion = conn.Get("/cgi/version.pl?version&prg=Zarvex", "HEAD");
  EXPECT_EQ(headVersion.status, 405);
  const std::string token = zxtest::TokenOf(conn.Get("/cgi/version.pl?version&prg=Zarvex").body);
  ASSERT_EQ(token.size(), 32u);
  // The record carries type 2 and the marker Z, matching the --key given by Server and the table
  // page read below.
  const std::string submit =
      "/cgi/version.pl?hs&prg=Zarvex&inf=" + zxtest::GameRecord(2, "Header", 77, 'Z', token);
  // HEAD goes first with the same token that the GET then uses; in the other order the GET would
  // have spent it and the check would prove nothing.
  EXPECT_EQ(conn.Get(submit, "HEAD").status, 405);
  EXPECT_EQ(conn.Get(submit).status, 200) << "HEAD used the token up";
  const HttpAnswer headPage = conn.Get("/cgi/version.pl?prg=Zarvex&show&type=2", "HEAD");
  EXPECT_EQ(headPage.status, 200);
  EXPECT_TRUE(headPage.body.empty());
  EXPECT_NE(conn.Get("/cgi/version.pl?prg=Zarvex&show&type=2").body.find("Header"), std::string::npos);

  // Each query would be complete without its repetition, and the repeated values agree, so the 400
  // is due to the repetition itself.
  for (const char* query : {"?version&prg=Zarvex&prg=Zarvex", "?version&version&prg=Zarvex",
                            "?prg=Zarvex&show&type=1&type=1", "?prg=Zarvex&show&show&type=1"})
    EXPECT_EQ(conn.Get(std::string("/cgi/version.pl") + query).status, 400) << query;
  EXPECT_EQ(conn.Get("/cgi/version.pl?version&prg=Zarvex", "POST").status, 405);
  RawHttp next(s.port);
  EXPECT_EQ(next.Get("/healthz").status, 200);
  EXPECT_EQ(s.child->Stop(SIGTERM), 0);
}

TEST(ScoreServerProbe, TheKeyMarkerIsWhatTheGameCanSend) {
  // The game's settings accept one printable ASCII character other than "|".
  for (int c = 0; c < 256; ++c) {
    char key = 0;
    std::string error;
    // Accepts codes 33 to 126 except 124, which is 93 of the 256 values.
    const bool game = c > ' ' && c < 0x7F && c != '|';
    EXPECT_EQ(zx::scored::ParseKeyText(std::string(1, static_cast<char>(c)), key, error), game) << c;
  }
  Scratch dir;
  // No --key is passed below, so the marker has to come from this file beside the database. The
  // temporary stream closes at the end of the statement, before the server starts.
  std::ofstream(dir.File("zarvex-scored.key")) << "\xFF\n";
  zxtest::ScoredChild server(kBinary, {"--port", "0", "--db", dir.File("scores.db")}, dir.File("err.txt"));
  EXPECT_EQ(server.FirstLine(), "");
  // Status 2 sets a bad setting apart from the status 1 of a busy port or a refused database.
  EXPECT_EQ(server.Stop(0), 2);
}

}  // namespace
