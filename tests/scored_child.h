// zarvex-scored (or any program) as a child process of a test: its standard
// output on a pipe, its standard error in a file, and it is stopped and
// reaped whatever way the test ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zxtest {

class ScoredChild {
 public:
  // Starts `binary` with `args` (without the program name). Standard error
  // goes to `errFile` (created or emptied), or stays the test's when empty.
  ScoredChild(const std::string& binary, std::vector<std::string> args, const std::string& errFile = "");
  // Kills the child if it still runs, so a failed test leaves nothing behind.
  ~ScoredChild();
  ScoredChild(const ScoredChild&) = delete;
  ScoredChild& operator=(const ScoredChild&) = delete;

  // The first line of its standard output; "" if it closes it or says
  // nothing for 30 s (a broken build, not a slow machine).
  std::string FirstLine();

  // Sends `sig` (0: none) and returns the exit status: -1 if it died of a
  // signal, -2 if it did not end within 10 s and was killed, or never ran.
  // Later calls return the same status.
  int Stop(int sig);

  // The child's process id while it runs, else -1.
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = -2;
};

// The port of "zarvex-scored: listening on 127.0.0.1:<port>", or -1.
int ListeningPort(const std::string& line);

}  // namespace zxtest
