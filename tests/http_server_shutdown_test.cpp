// The HTTP server's shutdown in process, against a store whose commit is
// held: the waiting request is refused, the committer outlives the daemon
// and answers a request that is gone, and the server's descriptors all go
// with it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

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

}  // namespace
