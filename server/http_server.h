// The HTTP side of zarvex-scored on libmicrohttpd in epoll mode: a few
// event threads carry any number of open connections, so idle keep-alive
// clients and slow senders cost a socket, not a worker. Requests waiting
// for a commit are suspended and resumed by the committer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>

#include "server/service.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace zx::scored {

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 0;
  unsigned threads = 0;  // 0: one per core, at least 2
  // A connection's whole working memory, which bounds the request head:
  // the request line and all header lines together.
  size_t connectionMemory = 32 * 1024;
  // From the connection's start or its previous answer to the end of the
  // next request head; also the limit for an idle keep-alive connection.
  std::chrono::seconds headDeadline{10};
  unsigned connectionLimit = 20000;
  // The address of a load balancer whose X-Forwarded-For is believed.
  std::string trustedProxy;
};

class HttpServer {
 public:
  using Logger = std::function<void(const std::string& line)>;
  HttpServer(ScoreService& service, Logger log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Opens the listening socket (no port sharing, the system's largest
  // backlog); false and a reason when the address or port cannot be had.
  bool Listen(const HttpOptions& options, std::string& error);
  int Port() const { return port_; }
  // Starts the event threads.
  bool Start(std::string& error);
  // Stops accepting, gives open requests up to `deadline` to finish and
  // those waiting for their commit a few seconds more (then they are refused
  // with a 503), then drops every connection still open.
  void Shutdown(std::chrono::milliseconds deadline);
  // Requests suspended until their commit answers (tests, from any thread).
  size_t WaitingForCommit() const;

  // The libmicrohttpd callbacks' way in.
  struct Conn;
  struct Call;
  int OnRequest(MHD_Connection* c, const char* url, const char* method, size_t* uploadSize, void** conCls);
  void OnCompleted(MHD_Connection* c, void** conCls);
  void OnConnection(MHD_Connection* c, void** socketContext, bool started);

 private:
  void Watch();
  std::string ClientOf(MHD_Connection* c);
  int Answer(MHD_Connection* c, const char* method, const std::string& path, const Reply& reply);

  ScoreService& service_;
  Logger log_;
  HttpOptions options_;
  int listenFd_ = -1;
  int port_ = 0;
  MHD_Daemon* daemon_ = nullptr;
  std::atomic<bool> accepting_{true};  // read by the daemon's threads for every new connection

  // What an answer arriving from the committer needs. Shared with every
  // request's callback, because the committer can outlive this server and
  // answer once the daemon (and the request) is gone.
  struct Gate {
    // Shared by whoever hands an answer over or suspends a request;
    // Shutdown takes it alone to close the gate.
    std::shared_mutex mutex;
    bool closed = false;  // the daemon is stopping: late answers are dropped
    std::mutex waitingMutex;
    std::map<Call*, MHD_Connection*> waiting;  // suspended until their commit
    std::atomic<int> refusing{0};              // let go at shutdown, refusal not yet sent
  };
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();

  // Open connections, for the request-head deadline.
  std::mutex connsMutex_;
  std::set<Conn*> conns_;
  std::thread watcher_;
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool stopWatch_ = false;
};

}  // namespace zx::scored
