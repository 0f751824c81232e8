/*
 * Spawns a program with its standard output on a pipe, reads that pipe up to the first newline,
 * and ends the child with a bounded wait. The constructor sets the pid and read end that the other
 * methods use; a failed spawn leaves the pid at -1, so they skip the child.
 */
#include "scored_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace zxtest {

ScoredChild::ScoredChild(const std::string& binary, std::vector<std::string> args,
                         const std::string& errFile) {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  if (!errFile.empty())
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), binary);
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must not change until the spawn
  // returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&fa);
  // While the parent held this write end, FirstLine would see no end of file from an exited child
  // and would wait out its poll.
  close(out[1]);
  out_ = out[0];
}

ScoredChild::~ScoredChild() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

std::string ScoredChild::FirstLine() {
  std::string line;
  char c;
  pollfd p{out_, POLLIN, 0};
  while (pid_ > 0 && poll(&p, 1, 30000) == 1 && read(out_, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

int ScoredChild::Stop(int sig) {
  if (pid_ <= 0) return status_;
  if (sig) kill(pid_, sig);
  int st = 0;
  pid_t done = 0;
  // 1000 polls 10 ms apart give about 10 s.
  for (int i = 0; i < 1000 && (done = waitpid(pid_, &st, WNOHANG)) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) done = waitpid(pid_, &st, WNOHANG);
  if (done == 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &st, 0);
    status_ = -2;
  } else {
    status_ = done > 0 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // A reaped pid can be reused, so clearing it keeps the destructor from killing another process.
  pid_ = -1;
  return status_;
}

int ListeningPort(const std::string& line) {
  const std::string head = "zarvex-scored: listening on 127.0.0.1:";
  if (line.rfind(head, 0) != 0) return -1;
  return std::atoi(line.c_str() + head.size());
}

}  // namespace zxtest
