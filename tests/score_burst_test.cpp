// Durable group commit: zarvex-scored is killed with SIGKILL in the middle
// of a burst of submissions from many keep-alive clients; afterwards every
// submission that was answered OK is in the table, and none is there twice.
// On both stores.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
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

const std::string kBinary = std::string(ZARVEX_GAME_DIR) + "/zarvex-scored";

// Submissions answered OK, by name, from clients that run until the server goes.
struct Burst {
  std::mutex mutex;
  std::set<std::string> ok;
  std::atomic<int> okCount{0};
  std::atomic<int> sent{0};
};

void Client(int port, int id, Burst& burst) {
  zxtest::RawHttp conn(port);
  for (int i = 0; conn.Connected(); ++i) {
    const std::string name = "c" + std::to_string(id) + "-" + std::to_string(i);
    ++burst.sent;
    const int status = zxtest::SendScore(conn, i % 3, name, 1000 + i);
    if (status == 0) return;  // the server is gone
    if (status == 200) {
      std::lock_guard<std::mutex> lock(burst.mutex);
      burst.ok.insert(name);
      ++burst.okCount;
    }
  }
}

class ScoreBurst : public ::testing::TestWithParam<const char*> {};

TEST_P(ScoreBurst, EverySubmissionAnsweredOkSurvivesSigkill) {
  ASSERT_TRUE(fs::exists(kBinary)) << kBinary;
  char tmpl[] = "/tmp/zarvex-burst-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  const std::string db = zxtest::FreshStoreDb(GetParam(), (dir / "scores.db").string());
  ASSERT_FALSE(db.empty()) << zxtest::SharedPostgres().Error();
  Burst burst;
  {
    zxtest::ScoredChild server(kBinary, {"--port", "0", "--db", db, "--key", "Z", "--version-rate", "0"},
                               (dir / "err.txt").string());
    const int port = zxtest::ListeningPort(server.FirstLine());
    ASSERT_GT(port, 0);
    std::vector<std::thread> clients;
    for (int i = 0; i < 16; ++i) clients.emplace_back(Client, port, i, std::ref(burst));
    // Mid-burst: well after the first commits, while every client has a request in flight.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (burst.okCount < 2000 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(server.Stop(SIGKILL), -1);
    for (std::thread& t : clients) t.join();
  }
  ASSERT_GT(burst.okCount, 0);

  std::string error;
  auto store = zx::scored::OpenStore(db, error);
  ASSERT_TRUE(store) << error;
  std::map<std::string, int> stored;
  for (int type = 0; type < 3; ++type) {
    std::vector<zx::scored::ScoreRow> rows;
    ASSERT_TRUE(store->Best(type, 10000000, rows, error)) << error;
    for (const auto& r : rows) ++stored[r.name];
  }
  int lost = 0, twice = 0;
  for (const std::string& name : burst.ok) lost += stored.count(name) == 0;
  for (const auto& [name, n] : stored) twice += n > 1;
  EXPECT_EQ(lost, 0) << "answered OK but not stored";
  EXPECT_EQ(twice, 0) << "stored more than once";
  std::printf("burst on %s: %d sent, %d answered OK, %zu stored, %d lost, %d twice\n", GetParam(),
              burst.sent.load(), burst.okCount.load(), stored.size(), lost, twice);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreBurst, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
