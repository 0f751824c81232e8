// A logout or a kill (SIGTERM, SIGINT, SIGHUP) is not a close request: the
// real binary saves Config.cfg and ends with status 0 promptly in every
// state, the ones whose close box refuses or opens a prompt included, while
// a close request there keeps its table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "controls/gui_classes.h"
#include "core/session.h"
#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"
#include "shell/states.h"

namespace {

using zxtest::GameDir;
using Clock = std::chrono::steady_clock;

struct Ended {
  bool exited = false;
  int code = -1;
  double secondsAfterSignal = 0;
  std::string output;
};

// Starts the game, waits `wait`, sends `sig` and waits (generously) for the end.
Ended RunAndSignal(const GameDir& dir, const std::vector<std::string>& args, std::chrono::milliseconds wait,
                   int sig) {
  const std::string out = dir.File("out.txt");
  std::vector<std::string> argv = {ZARVEX_BIN, "--headless", "--workdir", dir.Path(), "--status", "-"};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char*> a;
    for (std::string& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    execv(a[0], a.data());
    _exit(127);
  }
  Ended e;
  std::this_thread::sleep_for(wait);
  kill(pid, sig);
  const auto sent = Clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() - sent > std::chrono::seconds(20)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  e.secondsAfterSignal = std::chrono::duration<double>(Clock::now() - sent).count();
  e.exited = WIFEXITED(status);
  e.code = e.exited ? WEXITSTATUS(status) : -1;
  e.output = dir.Read("out.txt");
  return e;
}

TEST(StopSignal, SavesTheSettingsAndEndsWithStatusZeroInEveryKindOfState) {
  // The quit prompt's yes button of the exit-to-menu prompt, once slid in
  // (from y -500 to its layout place in whole steps of 7).
  std::string yes;
  {
    GameDir probe("sigprobe");
    zx::GuiRoot gui;
    std::string err;
    ASSERT_TRUE(zx::LoadGuiLayout(gui, probe.File("Data/gfx.fgg"), err, zx::GameGuiClasses(nullptr))) << err;
    zx::TGuiControl* b = gui.FindControl("b_exitmm_yes");
    ASSERT_TRUE(b);
    yes = std::to_string(b->Left() + b->Width() / 2) + " " + std::to_string(b->Top() + b->Height() / 2);
  }
  struct Case {
    const char* what;
    int sig;
    std::vector<std::string> args;
    std::string script;
    int waitMs;
    int state;  // where the signal finds the game
  };
  const Case cases[] = {
      {"logo, close refused", SIGTERM, {"--seed", "1"}, "", 400, zx::gsLogo},
      {"play, close opens a prompt", SIGINT, {"--seed", "1", "--start-stage", "1"}, "", 1000, zx::gsPlaying},
      {"exit-to-menu prompt",
       SIGHUP,
       {"--seed", "1", "--start-stage", "1", "--uncapped"},
       "5 keydown 27\n6 keyup 27\n",
       1000,
       zx::gsExitToMenuPrompt},
      {"your score, close refused",
       SIGTERM,
       {"--seed", "1", "--start-stage", "1", "--uncapped"},
       "5 keydown 27\n6 keyup 27\n150 click " + yes + "\n",
       4000,
       zx::gsYourScore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDir dir("sig");
    std::vector<std::string> args = c.args;
    if (!c.script.empty()) {
      dir.Write("in.txt", c.script);
      args.push_back("--input");
      args.push_back(dir.File("in.txt"));
    }
    // No Config.cfg yet: the file the signal leaves behind is the saved one.
    const Ended e = RunAndSignal(dir, args, std::chrono::milliseconds(c.waitMs), c.sig);
    ASSERT_TRUE(e.exited) << e.output;
    EXPECT_EQ(e.code, 0) << e.output;
    EXPECT_LT(e.secondsAfterSignal, 5.0) << "a second is the aim; this is a loaded machine's margin";
    EXPECT_EQ(zxtest::StatusField(e.output, "state"), c.state) << e.output;
    zx::Session s;
    s.SetDefaults();
    EXPECT_EQ(zx::LoadConfig(dir.File("Config.cfg"), s).status, zx::ConfigLoadResult::kLoaded) << e.output;
  }
}

// The close box keeps its table: refused on the logo, the game runs on.
TEST(StopSignal, ACloseRequestOnTheLogoIsStillRefused) {
  GameDir dir("sigclose");
  dir.Write("in.txt", "10 close\n");
  auto r = zxtest::RunGame(dir, "--seed 1 --ticks 100 --input '" + dir.File("in.txt") + "' --status -");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "ticks"), 100) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "state"), zx::gsLogo) << r.output;
}

}  // namespace
