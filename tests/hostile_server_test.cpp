// A hostile score server on loopback: it drips its reply, never ends it,
// announces gigabytes, sends headers forever or hands out a token that is
// not one. Whatever it does, a score submission must end in "Can't connect
// to server!" within its deadline, read no more than its caps, and send no
// submission.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "persistence/score_client.h"

namespace zx {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the server does once it has read a request. It returns when the
// client has gone (a send failed) or the server is stopped.
using Behaviour = std::function<void(int fd, const std::atomic<bool>& stop)>;

bool SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Sends `piece` again and again, `pause` apart, until the client goes or
// the server stops (at most `forAtMost`, so a broken client cannot keep
// the test alive for ever).
void Repeat(int fd, const std::atomic<bool>& stop, const std::string& piece, milliseconds pause,
            milliseconds forAtMost = milliseconds(60000)) {
  const auto end = Clock::now() + forAtMost;
  while (!stop && Clock::now() < end) {
    if (!SendAll(fd, piece)) return;
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
}

class HostileServer {
 public:
  explicit HostileServer(Behaviour b) : behaviour_(std::move(b)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;  // a free port, chosen now
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 8);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~HostileServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  ScoreServerSettings Settings() const { return {.host = "127.0.0.1", .port = port_, .key = 'Z'}; }
  int Connections() const { return connections_; }
  long long BytesSent() const { return sent_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++connections_;
      ReadRequest(fd);
      // Count what goes out through a wrapper around the socket's sends.
      CountingSend(fd);
      ::close(fd);
    }
  }
  void ReadRequest(int fd) {
    std::string got;
    char buf[1024];
    while (got.find("\r\n\r\n") == std::string::npos && got.size() < (1u << 20)) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      got.append(buf, static_cast<size_t>(n));
    }
  }
  void CountingSend(int fd) {
    // The behaviour sends on a pair whose far end we pump into the client,
    // so every byte that reached the client's socket is counted.
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
    std::atomic<bool> done{false};
    std::thread producer([&] {
      behaviour_(pair[0], stop_);
      ::shutdown(pair[0], SHUT_WR);
      done = true;
    });
    char buf[65536];
    for (;;) {
      pollfd p{pair[1], POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) {
        if (stop_ || done) break;
        continue;
      }
      const ssize_t n = ::recv(pair[1], buf, sizeof buf, 0);
      if (n <= 0) break;
      if (!SendAll(fd, std::string(buf, static_cast<size_t>(n)))) break;  // the client hung up
      sent_ += n;
    }
    // The client is gone or the reply is over: the producer's next send fails.
    ::close(pair[1]);
    producer.join();
    ::close(pair[0]);
  }

  Behaviour behaviour_;
  int listen_ = -1, port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<long long> sent_{0};
};

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";

struct ServerCase {
  const char* name;
  Behaviour behaviour;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

const ServerCase kServerCases[] = {
    {"DripsTheReplyAByteAtATime",
     [](int fd, const std::atomic<bool>& stop) {
       SendAll(fd, kHead + "Content-Length: 4000\r\n\r\n");
       Repeat(fd, stop, "O", milliseconds(100));
     }},
    {"DripsTheHeaders",
     [](int fd, const std::atomic<bool>& stop) { Repeat(fd, stop, "H", milliseconds(100)); }},
    {"SendsAnEndlessPlainBody",
     [](int fd, const std::atomic<bool>& stop) {
       SendAll(fd, kHead + "\r\nOK|1|2|3|tok|");
       Repeat(fd, stop, std::string(65536, 'x'), milliseconds(0));
     }},
    {"SendsAnEndlessChunkedBody",
     [](int fd, const std::atomic<bool>& stop) {
       SendAll(fd, kHead + "Transfer-Encoding: chunked\r\n\r\n");
       Repeat(fd, stop, "1000\r\n" + std::string(4096, 'x') + "\r\n", milliseconds(0));
     }},
    {"AnnouncesTwoGibibytes",
     [](int fd, const std::atomic<bool>& stop) {
       SendAll(fd, kHead + "Content-Length: 2147483648\r\n\r\nOK|1|2|3|tok|");
       Repeat(fd, stop, std::string(65536, 'x'), milliseconds(0));
     }},
    {"SendsHeadersForever",
     [](int fd, const std::atomic<bool>& stop) {
       SendAll(fd, kHead);
       Repeat(fd, stop, "X-More: yes\r\n", milliseconds(0));
     }},
    {"HandsOutAHugeToken",
     [](int fd, const std::atomic<bool>&) {
       const std::string body = "OK|1|2|3|" + std::string(20u << 20, 'A') + "|";
       SendAll(fd, kHead + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
     }},
    {"HandsOutATokenTooLongForItsShape",
     [](int fd, const std::atomic<bool>&) {
       const std::string body = "OK|1|2|3|" + std::string(65, 'a') + "|";
       SendAll(fd, kHead + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
     }},
    {"HandsOutATokenOfOtherCharacters",
     [](int fd, const std::atomic<bool>&) {
       const std::string body = "OK|1|2|3|ab&cd=1|";
       SendAll(fd, kHead + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
     }},
    {"ClosesHalfWayThroughTheReply",
     [](int fd, const std::atomic<bool>&) {
       SendAll(fd, kHead + "Content-Length: 100\r\n\r\nOK|1|2|3|tok|");
     }},
};

class HostileScoreServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(HostileScoreServer, EndsInCantConnectWithinTheDeadline) {
  HostileServer server(GetParam().behaviour);
  // Shorter than the game's own bounds so the table runs quickly; the
  // game's bounds are checked against a drip below.
  const HttpLimits limits{.connect = milliseconds(1000), .reply = milliseconds(1500)};
  std::vector<std::string> told;
  const auto start = Clock::now();
  const bool sent = SubmitScore(
      server.Settings(), {.difficulty = 1, .name = "K", .score = 10, .country = "R"},
      [&](const std::string& m) { told.push_back(m); }, limits);
  const auto took = Clock::now() - start;
  EXPECT_FALSE(sent);
  EXPECT_EQ(told, std::vector<std::string>{kCantConnect});
  // The server would keep going for a minute; a generous bound shows the deadline, not a speed.
  EXPECT_LT(took, limits.connect + limits.reply + milliseconds(10000));
  EXPECT_EQ(server.Connections(), 1) << "a submission went out after a bad version reply";
  // Kernel buffers take a few megabytes; an unbounded read takes everything the server sends.
  EXPECT_LT(server.BytesSent(), 48ll << 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileScoreServer, ::testing::ValuesIn(kServerCases),
                         [](const ::testing::TestParamInfo<ServerCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(HostileScoreServerGameBounds, ADripEndsWithinThreePlusFiveSeconds) {
  HostileServer server([](int fd, const std::atomic<bool>& stop) {
    SendAll(fd, kHead + "Content-Length: 4000\r\n\r\n");
    Repeat(fd, stop, "O", milliseconds(200));
  });
  std::vector<std::string> told;
  const auto start = Clock::now();
  EXPECT_FALSE(SubmitScore(server.Settings(), {.difficulty = 0, .name = "K", .score = 1, .country = ""},
                           [&](const std::string& m) { told.push_back(m); }));
  const auto took = Clock::now() - start;
  EXPECT_EQ(told, std::vector<std::string>{kCantConnect});
  EXPECT_GE(took, kScoreServerLimits.reply - milliseconds(100)) << "it gave up before its deadline";
  EXPECT_LT(took, kScoreServerLimits.connect + kScoreServerLimits.reply + milliseconds(10000));
}

TEST(HostileScoreServerSettings, AFifoInPlaceOfTheSettingsFileIsReportedNotWaitedOn) {
  const std::string path = ::testing::TempDir() + "zx-score-fifo-" + std::to_string(getpid());
  ::unlink(path.c_str());
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  std::vector<std::string> told;
  EXPECT_FALSE(SubmitScore(path, {.difficulty = 0, .name = "K", .score = 1, .country = ""},
                           [&](const std::string& m) { told.push_back(m); }));
  EXPECT_EQ(told, std::vector<std::string>{kCantConnect});
  ScoreServerSettings s;
  std::string error;
  EXPECT_FALSE(LoadScoreServerSettings(path, s, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  ::unlink(path.c_str());
}

}  // namespace
}  // namespace zx
