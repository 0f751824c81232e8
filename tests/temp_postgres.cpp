/*
 * Runs a private PostgreSQL server for tests by starting its command-line programs as child
 * processes. Construction finds the programs, makes a folder, runs initdb, picks a port and starts
 * the server, and it returns at the first step that fails; uri_ is set last, so a filled uri_
 * marks success. Commands go through Run, which keeps the output of a failed one in error_, to
 * RunAs, which gives up root, waits and collects the output. One shared server then hands out
 * numbered databases, which spares each test its own initdb.
 */
#include "temp_postgres.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace zxtest {

namespace fs = std::filesystem;

namespace {

// The newest PostgreSQL server programs Debian installed.
std::string PostgresBin() {
  std::vector<fs::path> found;
  std::error_code ec;
  // With ec, a missing folder gives an empty loop and not an exception, so "not installed" comes
  // back as an empty string.
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (fs::exists(e.path() / "bin" / "initdb")) found.push_back(e.path() / "bin");
  if (found.empty()) return {};
  // Versions compare as numbers because as text 9 would sort after 15.
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  return found.back().string();
}

}  // namespace

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back; -1 means
// failure. Nothing holds the port after close, so call this just before it is needed.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = -1;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

// args[0] must be a full path, since posix_spawn does not search PATH. The result is the exit
// status, or -1 if the program could not be started or was ended by a signal. The output file is
// named by pid alone, so calls within one process must not overlap.
int RunAs(const std::string& user, std::vector<std::string> args, std::string* output) {
  if (geteuid() == 0 && !user.empty()) {
    // setpriv execs in place, so the program keeps this pid and no root wrapper stays.
    std::vector<std::string> wrap = {"/usr/bin/setpriv", "--reuid=" + user, "--regid=" + user,
                                     "--init-groups", "--"};
    args.insert(args.begin(), wrap.begin(), wrap.end());
  }
  const std::string outFile = fs::temp_directory_path() / ("zx-run-" + std::to_string(getpid()) + ".txt");
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // This must follow the open of stdout: stderr then shares its file offset, and the two streams
  // do not overwrite each other.
  posix_spawn_file_actions_adddup2(&fa, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid)
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  else
    status = -1;
  posix_spawn_file_actions_destroy(&fa);
  std::ifstream in(outFile);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(outFile);
  if (output) *output = text;
  return status;
}

bool TempPostgres::Run(std::vector<std::string> args, std::string* output) {
  std::string text;
  const std::string user = geteuid() == 0 ? "postgres" : "";
  const int rc = RunAs(user, std::move(args), &text);
  if (output) *output = text;
  if (rc != 0) error_ = text;
  return rc == 0;
}

TempPostgres::TempPostgres() {
  bin_ = PostgresBin();
  if (bin_.empty()) {
    error_ = "PostgreSQL's server programs are not installed (the postgresql package)";
    return;
  }
  // mkdtemp writes the final name into this array, so it has to be writable. The folder it makes
  // is open to its owner only, hence the chown below when root hands over to postgres.
  char tmpl[] = "/tmp/zarvex-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    error_ = "no temporary folder";
    return;
  }
  dir_ = tmpl;
  data_ = dir_ + "/data";
  if (geteuid() == 0) {
    // initdb refuses to run as root; the folder becomes the postgres account's.
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      error_ = "running as root without a postgres account to run PostgreSQL as";
      return;
    }
  }
  if (!Run({bin_ + "/initdb", "-D", data_, "-A", "trust", "-U", "zarvex", "-E", "UTF8", "--locale=C",
            "--no-sync"}))
    return;
  // The port is kept for the object's life, so a Stop followed by Start comes back at the same
  // address and uri_ stays valid.
  port_ = FreePort();
  if (!Start()) return;
  uri_ = "postgresql://zarvex@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

bool TempPostgres::Start() {
  // Socket in the folder, TCP on loopback only; no fsync: the tests kill
  // the score server, never this PostgreSQL.
  const std::string opts = "-k " + dir_ + " -p " + std::to_string(port_) +
                           " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
  running_ =
      Run({bin_ + "/pg_ctl", "-D", data_, "-l", dir_ + "/log.txt", "-o", opts, "-w", "-t", "60", "start"});
  return running_;
}

bool TempPostgres::Stop() {
  if (!running_) return true;
  // A failed stop leaves running_ true, so the destructor tries again. Fast mode disconnects
  // clients and does not wait for them to leave.
  running_ = !Run({bin_ + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "-t", "60", "stop"});
  return !running_;
}

// The name goes into the SQL unquoted, so it must be a plain lower-case identifier: PostgreSQL
// would create StoreA as storea, while the returned address keeps the spelling given. An empty
// result means failure.
std::string TempPostgres::NewDatabase(const std::string& name) {
  std::string out;
  const std::string psql = fs::exists(bin_ + "/psql") ? bin_ + "/psql" : "/usr/bin/psql";
  if (!Run({psql, "-h", dir_, "-p", std::to_string(port_), "-U", "zarvex", "-d", "postgres", "-q", "-c",
            "CREATE DATABASE " + name},
           &out))
    return {};
  return "postgresql://zarvex@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

TempPostgres::~TempPostgres() {
  // Immediate mode skips the orderly shutdown because the data is deleted next, and the server
  // must be gone before its folder is.
  if (running_) Run({bin_ + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "-t", "60", "stop"});
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

}  // namespace zxtest

namespace zxtest {

TempPostgres& SharedPostgres() {
  // Built on the first call and kept even if start-up failed, so later callers see the same error
  // and no second attempt.
  static TempPostgres pg;
  return pg;
}

std::string FreshStoreDb(const std::string& kind, const std::string& sqliteFile) {
  if (kind != "postgresql") return sqliteFile;
  static int next = 0;
  TempPostgres& pg = SharedPostgres();
  if (!pg.Ok()) return {};
  // The counter keeps names apart within a process and the pid between processes: store4711_1,
  // then store4711_2.
  return pg.NewDatabase("store" + std::to_string(getpid()) + "_" + std::to_string(++next));
}

}  // namespace zxtest
