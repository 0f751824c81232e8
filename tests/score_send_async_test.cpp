// The score send off the main thread: against a server that accepts and
// never answers, the game keeps ticking and drawing, the prompt says it is
// sending, and the result (or Escape) moves the flow on as after "yes".
#include "persistence/score_send_async.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "game_fixture.h"
#include "in_process_game.h"
#include "platform/gui.h"
#include "shell/game.h"
#include "shell/states.h"

namespace zx {
namespace {

// A loopback port that takes connections into its backlog and never replies.
class StalledServer {
 public:
  StalledServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 8);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~StalledServer() { close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

struct SendRun {
  int framesWhileSending = 0;
  double longestStepMs = 0;
  bool saidSending = false;
  std::vector<std::string> notices;
  int finalState = -1;
  int ticksToLeave = -1;  // from "yes" to the next screen
};

// Plays into the send-score prompt, presses "yes" once it has slid in, and
// runs until the flow has left the prompt (or `limit` ticks).
SendRun RunSend(const std::string& name, bool escapeWhileSending) {
  zxtest::GameDir dir(name);
  StalledServer server;
  dir.Write("Data/score-server.txt", "host 127.0.0.1\nport " + std::to_string(server.Port()) + "\nkey Z\n");
  SendRun out;
  zx::HarnessOptions opt;
  opt.seed = 4;
  opt.startStage = 1;
  {
    zxtest::InProcessGame run(dir, opt);
    EXPECT_TRUE(run.Created());
    Game& game = run.Game();
    NullDevice* dev = &run.Device();
    game.Step();
    game.States().LeaveState(gsPlaying);
    game.States().EnterState(gsSendScorePrompt);
    for (int t = 0; t < 150; ++t) game.Step();
    TGuiControl* yes = game.Gui().FindControl("b_sendscore_yes");
    EXPECT_NE(yes, nullptr);
    if (yes) yes->Click();
    int t = 0;
    for (; t < 200000 && game.States().Current() == gsSendScorePrompt; ++t) {
      const int before = dev->Presented();
      const auto t0 = std::chrono::steady_clock::now();
      if (escapeWhileSending && t == 20) game.Input().KeyUp(27);
      game.Step();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      out.longestStepMs = std::max(out.longestStepMs, ms);
      if (game.ScoreSend().Busy()) {
        out.framesWhileSending += dev->Presented() - before;
        for (const DrawCmd& d : dev->LastFrame())
          if (d.op == DrawCmd::kText && d.text == "Sending...") out.saidSending = true;
      }
      // A loaded machine may not run the worker at once; give it air.
      if (game.ScoreSend().Busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    out.ticksToLeave = t;
    out.finalState = game.States().Current();
    game.Step();
    out.notices = dev->notices;
  }
  return out;
}

TEST(ScoreSendAsync, AStalledServerLeavesTheGameRunningAndItsFailureArrives) {
  const SendRun r = RunSend("send-stalled", false);
  EXPECT_GT(r.framesWhileSending, 100) << "frames keep coming while the server says nothing";
  EXPECT_LT(r.longestStepMs, 1000.0) << "no tick waits for the server";
  EXPECT_TRUE(r.saidSending);
  // The same message and next screen as the synchronous send gave.
  EXPECT_EQ(r.notices, std::vector<std::string>{"Can't connect to server!"});
  EXPECT_TRUE(r.finalState == gsHighScores || r.finalState == gsMainMenu) << r.finalState;
}

TEST(ScoreSendAsync, EscapeStopsTheWaitAndTheFlowGoesOnWithoutAMessage) {
  const SendRun r = RunSend("send-escape", true);
  EXPECT_TRUE(r.finalState == gsHighScores || r.finalState == gsMainMenu) << r.finalState;
  EXPECT_LT(r.ticksToLeave, 20 + 150) << "the slide-out follows the Escape";
  EXPECT_TRUE(r.notices.empty());
}

TEST(ScoreSendAsync, QuittingWaitsAtMostTheTimeOutForASendThatHangs) {
  std::atomic<bool> release{false};
  const auto t0 = std::chrono::steady_clock::now();
  {
    ScoreSendAsync send(std::chrono::milliseconds(300));
    ASSERT_TRUE(send.Start([&release](const ScoreSendAsync::Tell& tell) {
      for (int i = 0; i < 3000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      tell("late");
    }));
    EXPECT_TRUE(send.Busy());
    EXPECT_FALSE(send.Start([](const ScoreSendAsync::Tell&) {})) << "one send at a time";
  }
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  release = true;
  EXPECT_LT(waited, 20.0) << "the hanging send (30 s) was not waited for";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the worker see `release` before it goes
}

TEST(ScoreSendAsync, MessagesComeBackOnceAndNotAfterCancel) {
  ScoreSendAsync send(std::chrono::milliseconds(3000));
  ASSERT_TRUE(send.Start([](const ScoreSendAsync::Tell& tell) { tell("one"); }));
  for (int i = 0; i < 5000 && send.Busy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(send.TakeMessages(), std::vector<std::string>{"one"});
  EXPECT_TRUE(send.TakeMessages().empty());
  ASSERT_TRUE(send.Start([](const ScoreSendAsync::Tell& tell) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    tell("two");
  }));
  send.Cancel();
  EXPECT_FALSE(send.Busy());
  EXPECT_TRUE(send.TakeMessages().empty());
}

}  // namespace
}  // namespace zx
