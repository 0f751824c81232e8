// zarvex-scored: the game's score server. Arguments, signals and start-up;
// the requests are ScoreService's, the sockets HttpServer's.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "server/http_server.h"
#include "server/options.h"
#include "server/service.h"
#include "server/store.h"

namespace {

using namespace zx::scored;

// Open requests get this long to finish after SIGTERM; then they are dropped.
constexpr std::chrono::milliseconds kShutdownDeadline{3000};

// One write per line, so lines from several threads never interleave.
void LogLine(const std::string& line) {
  std::string s = line + "\n";
  const char* p = s.data();
  size_t left = s.size();
  while (left > 0) {
    ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe.parent_path();
}

bool ReadKey(const ServerOptions& opt, const std::string& keyFile, char& key) {
  std::string error;
  if (!opt.key.empty()) return ParseKeyText(opt.key, key, error);
  std::ifstream in(keyFile, std::ios::binary);
  if (!in) {
    LogLine("zarvex-scored: no --key given and cannot read " + keyFile);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ParseKeyText(text, key, error)) {
    LogLine("zarvex-scored: " + keyFile + ": " + error);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions opt;
  std::string error;
  if (!ParseServerArguments(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
    std::fprintf(stderr, "zarvex-scored: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (opt.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (opt.version) {
    std::printf("zarvex-scored %s\n", ZARVEX_VERSION);
    return 0;
  }
  const std::filesystem::path folder = ProgramFolder(argv[0]);
  const std::string db = opt.db.empty() ? (folder / "scores.db").string() : opt.db;
  const std::string keyFile = IsPostgresUri(db) ? (folder / kKeyFileName).string() : KeyFileFor(db);
  char key = 0;
  if (!ReadKey(opt, keyFile, key)) return 2;

  // Signals go to one waiting thread, not into whatever a worker is doing;
  // the mask is set before any thread exists so they all inherit it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server

  std::unique_ptr<ScoreStore> store = OpenStore(db, error);
  if (!store) {
    LogLine("zarvex-scored: " + error);
    return 1;
  }
  ServiceOptions serviceOptions;
  serviceOptions.versionsPerMinute = opt.versionsPerMinute;
  auto service = std::make_unique<ScoreService>(*store, key, serviceOptions);

  HttpOptions http;
  http.host = opt.host;
  http.port = opt.port;
  http.trustedProxy = opt.trustedProxy;
  http.headDeadline = std::chrono::seconds(opt.requestTimeoutSeconds);
  auto server = std::make_unique<HttpServer>(*service, LogLine);
  if (!server->Listen(http, error) || !server->Start(error)) {
    LogLine("zarvex-scored: " + error);
    return 1;
  }
  std::printf("zarvex-scored: listening on %s:%d\n", opt.host.c_str(), server->Port());
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stopSignals, &sig);
  server->Shutdown(kShutdownDeadline);
  server.reset();
  service.reset();  // commits what is still queued
  store.reset();    // closes the database
  return 0;
}
