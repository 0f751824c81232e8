// zarvex-scored: the game's score server. Arguments, signals and the HTTP
// layer; the requests themselves are ScoreService's.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/options.h"
#include "server/score_db.h"
#include "server/service.h"

namespace {

using namespace zx::scored;

constexpr size_t kWorkers = 64;

// One write per line, so lines from several worker threads never interleave.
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

std::string DefaultDbPath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return (exe.parent_path() / "scores.db").string();
}

bool ReadKey(const ServerOptions& opt, const std::string& dbPath, char& key) {
  std::string error;
  if (!opt.key.empty()) return ParseKeyText(opt.key, key, error);
  const std::string path = KeyFileFor(dbPath);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogLine("zarvex-scored: no --key given and cannot read " + path);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ParseKeyText(text, key, error)) {
    LogLine("zarvex-scored: " + path + ": " + error);
    return false;
  }
  return true;
}

// Sends any request through the service; only GET and HEAD exist.
httplib::Server::HandlerResponse Route(ScoreService& service, const httplib::Request& req,
                                       httplib::Response& res) {
  Reply reply;
  if (req.method != "GET" && req.method != "HEAD") {
    reply = {405, "text/plain; charset=utf-8", "only GET\n"};
  } else {
    Params params(req.params.begin(), req.params.end());
    reply = service.Handle(req.path, params, Now());
  }
  res.status = reply.status;
  res.set_content(reply.body, reply.contentType.c_str());
  return httplib::Server::HandlerResponse::Handled;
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
  const std::string dbPath = opt.db.empty() ? DefaultDbPath(argv[0]) : opt.db;
  char key = 0;
  if (!ReadKey(opt, dbPath, key)) return 2;

  // Signals go to one waiting thread, not into whatever a worker is doing;
  // the mask is set before any thread exists so they all inherit it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server

  std::unique_ptr<ScoreDb> db = ScoreDb::Open(dbPath, error);
  if (!db) {
    LogLine("zarvex-scored: " + error);
    return 1;
  }
  ScoreService service(*db, key);

  httplib::Server server;
  server.set_tcp_nodelay(true);  // otherwise keep-alive answers wait for the peer's delayed ACK
  // httplib gives each open connection a worker for as long as it stays
  // open, so the pool is sized for many keep-alive browsers and clients at
  // once; with fewer workers than connections the rest queue for seconds.
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server.set_keep_alive_max_count(100);
  server.set_pre_routing_handler(
      [&service](const httplib::Request& req, httplib::Response& res) { return Route(service, req, res); });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content("internal error\n", "text/plain; charset=utf-8");
  });
  // The path only: the query carries the token and the key marker.
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    LogLine(req.method + " " + req.path + " " + std::to_string(res.status));
  });

  int port = opt.port;
  const bool bound =
      port == 0 ? (port = server.bind_to_any_port(opt.host)) > 0 : server.bind_to_port(opt.host, port);
  if (!bound) {
    LogLine("zarvex-scored: cannot listen on " + opt.host + ":" + std::to_string(opt.port));
    return 1;
  }

  std::atomic<bool> stopRequested{false};
  std::atomic<bool> listenEnded{false};
  std::thread signalWaiter([&] {
    int sig = 0;
    if (sigwait(&stopSignals, &sig) != 0) return;
    stopRequested = true;
    // stop() only acts once the accept loop runs; a signal may come sooner.
    while (!server.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.stop();
  });
  signalWaiter.detach();

  std::printf("zarvex-scored: listening on %s:%d\n", opt.host.c_str(), port);
  std::fflush(stdout);
  const bool clean = server.listen_after_bind();
  listenEnded = true;
  if (!stopRequested) {
    LogLine("zarvex-scored: the listening socket failed");
    return 1;
  }
  (void)clean;
  db.reset();  // closes the file and folds the write-ahead log back in
  return 0;
}
