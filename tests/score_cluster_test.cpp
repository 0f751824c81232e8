// Two zarvex-scored processes on one throw-away PostgreSQL, alone and
// behind haproxy (round robin, health-checked on /healthz): they act as one
// server, a token is good once across both, and killing one mid-load costs
// at most the request it was answering.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "scored_child.h"
#include "server/store.h"
#include "temp_postgres.h"

namespace {

namespace fs = std::filesystem;
using zxtest::RawHttp;

const std::string kBinary = std::string(ZARVEX_GAME_DIR) + "/zarvex-scored";
const char* const kHaproxy = "/usr/sbin/haproxy";

// Scratch directory for one test, holding the servers' error files and the haproxy configuration.
// mkdtemp writes the final name into its argument, so the template has to be a writable array, and
// it creates the directory for its owner alone. Removal takes an error_code so that the destructor
// can't throw.
struct Folder {
  fs::path dir;
  Folder() {
    char tmpl[] = "/tmp/zarvex-cluster-XXXXXX";
    dir = mkdtemp(tmpl);
    // haproxy runs as nobody and reads its configuration from here.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File(const std::string& name) const { return (dir / name).string(); }
};

// One server process on the given store. It is started on port 0, so the real port is taken from
// the first line it prints, and SetUp requires it to be above 0.
struct Instance {
  std::unique_ptr<zxtest::ScoredChild> child;
  int port = -1;
  Instance(const std::string& db, const std::string& errFile) {
    child = std::make_unique<zxtest::ScoredChild>(
        kBinary, std::vector<std::string>{"--port", "0", "--db", db, "--key", "Z", "--version-rate", "0"},
        errFile);
    port = zxtest::ListeningPort(child->FirstLine());
  }
};

// Each test gets a fresh database with two servers on it. The member order matters: folder_ comes
// first and is destroyed last, after the processes whose error files lie in it.
class ScoreCluster : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kBinary)) << kBinary;
    db_ = zxtest::FreshStoreDb("postgresql");
    ASSERT_FALSE(db_.empty()) << zxtest::SharedPostgres().Error();
    a_ = std::make_unique<Instance>(db_, folder_.File("a.txt"));
    b_ = std::make_unique<Instance>(db_, folder_.File("b.txt"));
    ASSERT_GT(a_->port, 0);
    ASSERT_GT(b_->port, 0);
  }
  // Counts rows per name over the three tables by opening the store directly, so it needs neither
  // server alive. A count above 1 means a duplicate. ASSERT can't be used in a function that
  // returns a value, hence EXPECT and the `store &&` guard, which gives an empty map when opening
  // fails.
  std::map<std::string, int> Stored() {
    std::string error;
    auto store = zx::scored::OpenStore(db_, error);
    EXPECT_TRUE(store) << error;
    std::map<std::string, int> names;
    for (int type = 0; store && type < 3; ++type) {
      std::vector<zx::scored::ScoreRow> rows;
      EXPECT_TRUE(store->Best(type, 1000000, rows, error)) << error;
      for (const auto& r : rows) ++names[r.name];
    }
    return names;
  }

  Folder folder_;
  std::string db_;
  std::unique_ptr<Instance> a_, b_;
};

TEST_F(ScoreCluster, ATokenFromOneInstanceIsRedeemedThroughTheOther) {
  RawHttp a(a_->port), b(b_->port);
  const std::string token = zxtest::TokenOf(a.Get("/cgi/version.pl?version&prg=Zarvex").body);
  ASSERT_EQ(token.size(), 32u);
  const std::string submit =
      "/cgi/version.pl?hs&prg=Zarvex&inf=" + zxtest::GameRecord(1, "Crosser", 4321, 'Z', token);
  // B spends the token that A issued, then A is asked to take it again. A's refusal shows that the
  // spending is known across both processes.
  EXPECT_EQ(b.Get(submit).status, 200);
  EXPECT_EQ(a.Get(submit).status, 403) << "the token was good twice";
  // A's page shows B's row once its cache has aged (a second at most).
  bool shown = false;
  for (int i = 0; i < 50 && !shown; ++i) {
    shown = a.Get("/cgi/version.pl?prg=Zarvex&show&type=1").body.find("Crosser") != std::string::npos;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(shown);

  // The health check follows the store.
  EXPECT_EQ(a.Get("/healthz").status, 200);
  // The PostgreSQL is shared, so it has to be running again when this test ends. The checks up to
  // Start() are EXPECTs, which don't leave the test early.
  ASSERT_TRUE(zxtest::SharedPostgres().Stop()) << zxtest::SharedPostgres().Error();
  RawHttp down(a_->port);
  EXPECT_EQ(down.Get("/healthz").status, 503);
  EXPECT_EQ(zxtest::SendScore(down, 1, "NoStore", 1), 503) << "a token handed out that nothing remembers";
  ASSERT_TRUE(zxtest::SharedPostgres().Start()) << zxtest::SharedPostgres().Error();
  // The same process A, not restarted, has to work again once the database is back.
  RawHttp up(a_->port);
  EXPECT_EQ(up.Get("/healthz").status, 200);
  EXPECT_EQ(zxtest::SendScore(up, 1, "Again", 2), 200);
  EXPECT_EQ(a_->child->Stop(SIGTERM), 0);
  EXPECT_EQ(b_->child->Stop(SIGTERM), 0);
}

TEST_F(ScoreCluster, TheSameTokenSentToBothAtOnceIsStoredOnce) {
  RawHttp a(a_->port), b(b_->port), versions(a_->port);
  int stored = 0, refused = 0;
  for (int round = 0; round < 20; ++round) {
    const std::string token = zxtest::TokenOf(versions.Get("/cgi/version.pl?version&prg=Zarvex").body);
    const std::string submit = "/cgi/version.pl?hs&prg=Zarvex&inf=" +
                               zxtest::GameRecord(0, "Twice" + std::to_string(round), 10 + round, 'Z', token);
    int sa = 0, sb = 0;
    std::thread ta([&] { sa = a.Get(submit).status; });
    std::thread tb([&] { sb = b.Get(submit).status; });
    // Both joins come before sa and sb are read, and before `submit`, which the threads hold by
    // reference, goes away.
    ta.join();
    tb.join();
    stored += (sa == 200) + (sb == 200);
    refused += (sa == 403) + (sb == 403);
  }
  // Twenty rounds with one 200 and one 403 each give 20 and 20; any other status leaves a sum
  // short. A round stored twice could be balanced by one refused twice, so the rows are counted
  // per name as well.
  EXPECT_EQ(stored, 20);
  EXPECT_EQ(refused, 20);
  const auto names = Stored();
  EXPECT_EQ(names.size(), 20u);
  for (const auto& [name, n] : names) EXPECT_EQ(n, 1) << name;
}

TEST_F(ScoreCluster, BehindHaproxyOneInstanceDiesMidLoadAndNothingOkIsLost) {
  ASSERT_TRUE(fs::exists(kHaproxy)) << "haproxy is not installed";
  const int front = zxtest::FreePort();
  {
    std::ofstream cfg(folder_.File("haproxy.cfg"));
    // A request caught by the dying server is retried on the other one, and one failed check, made
    // every 300 ms, takes a server out. If the first try had already spent the token, the retry
    // gets a refusal, which the clients count as a failure. The enclosing block closes the file
    // before haproxy reads it.
    cfg << "global\n  maxconn 2000\n"
        << "defaults\n  mode http\n  timeout connect 2s\n  timeout client 30s\n  timeout server 30s\n"
        << "  retries 3\n  option redispatch 1\n  retry-on all-retryable-errors\n  option forwardfor\n"
        << "frontend scores\n  bind 127.0.0.1:" << front << "\n  default_backend servers\n"
        << "backend servers\n  balance roundrobin\n  option httpchk GET /healthz\n"
        << "  default-server check inter 300ms fall 1 rise 2\n"
        << "  server a 127.0.0.1:" << a_->port << "\n  server b 127.0.0.1:" << b_->port << "\n";
  }
  // -db keeps haproxy in the foreground, so the process started here is the one that Stop()
  // signals.
  std::vector<std::string> args = {"-db", "-f", folder_.File("haproxy.cfg")};
  std::string program = kHaproxy;
  if (geteuid() == 0) {
    // As root the command becomes setpriv, its options, "--", then haproxy with its own arguments.
    args.insert(args.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", kHaproxy});
    program = "/usr/bin/setpriv";
  }
  zxtest::ScoredChild haproxy(program, args, folder_.File("haproxy.txt"));
  bool ready = false;
  for (int i = 0; i < 100 && !ready; ++i) {
    // A new connection for each try, since one that was refused can't be used again.
    RawHttp probe(front);
    ready = probe.Connected() && probe.Get("/healthz", "GET", "", 2000).status == 200;
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(ready) << "haproxy did not come up";

  // The mutex guards only `ok`. Each client writes just its own element of the two vectors, which
  // never change size and are read after the joins.
  std::mutex mutex;
  std::set<std::string> ok;
  std::atomic<int> total{0};
  std::atomic<bool> stop{false};
  std::vector<int> failures(4, 0), errorsAfterFirst(4, 0);
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c) {
    clients.emplace_back([&, c] {
      auto conn = std::make_unique<RawHttp>(front);
      for (int i = 0; !stop; ++i) {
        const std::string name = "h" + std::to_string(c) + "-" + std::to_string(i);
        const int status = zxtest::SendScore(*conn, 1, name, i);
        ++total;
        if (status == 200) {
          std::lock_guard<std::mutex> lock(mutex);
          ok.insert(name);
        } else {
          // Tested before the increment, so a client's first failure is free: one failure leaves 0
          // here, two leave 1.
          if (failures[c] > 0) ++errorsAfterFirst[c];
          ++failures[c];
          conn = std::make_unique<RawHttp>(front);  // a browser would open a new connection too
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(a_->child->Stop(SIGKILL), -1);
  // Taken once A is gone, so the flows counted beyond it were finished without A.
  const int atKill = total;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  stop = true;
  for (std::thread& t : clients) t.join();
  // Stopped only after the clients have ended, or they would count its shutdown as failures.
  haproxy.Stop(SIGTERM);

  EXPECT_GT(total - atKill, 20) << "the load did not move to the other instance";
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(errorsAfterFirst[c], 0) << "client " << c << " failed again after the kill";
  const auto names = Stored();
  int lost = 0;
  // Checked in one direction only: a row may be stored although its OK never reached the client,
  // and that isn't a loss.
  for (const std::string& name : ok) lost += names.count(name) == 0;
  EXPECT_EQ(lost, 0);
  for (const auto& [name, n] : names) EXPECT_EQ(n, 1) << name;
  std::printf("through haproxy: %d flows, %zu answered OK, %d failed, %d lost\n", total.load(), ok.size(),
              failures[0] + failures[1] + failures[2] + failures[3], lost);
  EXPECT_EQ(b_->child->Stop(SIGTERM), 0);
}

}  // namespace
