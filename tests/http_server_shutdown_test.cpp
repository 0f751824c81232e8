// The HTTP server's shutdown in process, against a store whose commit is
// held: the waiting request is refused, the committer outlives the daemon
// and answers a request that is gone, and the server's descriptors all go
// with it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "server/http_server.h"
#include "server/service.h"
#include "server/store.h"

namespace {

using namespace zx::scored;

// Takes every token, but each commit waits until the test lets it through.
class HeldStore : public ScoreStore {
 public:
  bool Commit(Batch& batch, std::string&) override {
    std::unique_lock<std::mutex> lock(mutex_);
    ++commits_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    for (Batch::Submission& s : batch.submissions) s.outcome = TokenOutcome::kUnknown;
    return true;
  }
  int64_t PurgeTokens(int64_t, std::string&) override { return 0; }
  bool Best(int, int, std::vector<ScoreRow>&, std::string&) override { return true; }
  bool Healthy() override { return true; }

  bool WaitForCommit(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return commits_ > 0; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int commits_ = 0;
  bool released_ = false;
};

size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(HttpServerShutdown, AnAnswerThatOutlivesTheDaemonIsDroppedAndNothingIsLeftOpen) {
  const size_t before = OpenDescriptors();
  HeldStore store;
  {
    auto service = std::make_unique<ScoreService>(store, 'Z');
    auto server = std::make_unique<HttpServer>(*service, [](const std::string&) {});
    std::string error;
    HttpOptions options;
    options.threads = 2;
    ASSERT_TRUE(server->Listen(options, error)) << error;
    ASSERT_TRUE(server->Start(error)) << error;

    zxtest::HttpAnswer answer;
    const int port = server->Port();
    std::thread client([&answer, port] {
      zxtest::RawHttp conn(port);
      answer = conn.Get("/cgi/version.pl?version&prg=Zarvex", "GET", "", 20000);
    });
    // Should a check below give up, the client and the committer still end.
    struct Ending {
      HeldStore& store;
      std::thread& client;
      ~Ending() {
        store.Release();
        if (client.joinable()) client.join();
      }
    } ending{store, client};
    ASSERT_TRUE(store.WaitForCommit(std::chrono::seconds(20)));
    // The commit may start before the request is suspended to wait for it.
    for (int i = 0; i < 20000 && server->WaitingForCommit() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(server->WaitingForCommit(), 1u);
    // The request now waits on the held commit; the daemon gives up on it.
    server->Shutdown(std::chrono::milliseconds(0));
    server.reset();
    client.join();
    EXPECT_EQ(answer.status, 503) << "a request still waiting was not refused";
    // The committer answers now, for a connection and a server that are gone.
    store.Release();
    service.reset();
  }
  EXPECT_EQ(OpenDescriptors(), before) << "a socket or the daemon's own descriptors were left open";
}

// Stopping while the daemon's threads are busy with traffic: a stop that
// raced the threads over the listen socket aborted the whole process. A
// connection still open is served until the deadline; one opened once the
// stop has begun gets no answer.
TEST(HttpServerShutdown, StoppingUnderTrafficNeitherAbortsNorServesNewConnections) {
  const size_t before = OpenDescriptors();
  HeldStore store;
  store.Release();
  ScoreService service(store, 'Z');
  // The race is narrow: some hundreds of stops meet it at least once.
  for (int round = 0; round < 300; ++round) {
    HttpServer server(service, [](const std::string&) {});
    std::string error;
    HttpOptions options;
    options.threads = 16;
    ASSERT_TRUE(server.Listen(options, error)) << error;
    ASSERT_TRUE(server.Start(error)) << error;
    const int port = server.Port();
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
      clients.emplace_back([port, &stop] {
        while (!stop) {
          zxtest::RawHttp conn(port);
          int served = 0;
          while (!stop && conn.Get("/healthz", "GET", "", 2000).status == 200) ++served;
          if (served == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(2 + round % 5));
    if (round % 100 == 0) {
      zxtest::RawHttp kept(port);
      ASSERT_EQ(kept.Get("/healthz").status, 200);
      std::thread stopping([&server] { server.Shutdown(std::chrono::milliseconds(600)); });
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_EQ(kept.Get("/healthz", "GET", "", 5000).status, 200) << "an open connection was cut early";
      zxtest::RawHttp late(port);
      EXPECT_EQ(late.Get("/healthz", "GET", "", 3000).status, 0) << "a connection after the stop was served";
      stopping.join();
    } else {
      server.Shutdown(std::chrono::milliseconds(0));
    }
    stop = true;
    for (std::thread& t : clients) t.join();
  }
  EXPECT_EQ(OpenDescriptors(), before) << "a socket or the daemon's own descriptors were left open";
}

}  // namespace
