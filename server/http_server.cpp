#include "server/http_server.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace zx::scored {

using SteadyClock = std::chrono::steady_clock;

// Per TCP connection: its socket and when its current request head began.
struct HttpServer::Conn {
  int fd = -1;
  std::atomic<bool> inHead{true};
  std::atomic<int64_t> headStartMs{0};
};

// Per request.
struct HttpServer::Call {
  std::mutex mutex;
  bool waiting = false;  // suspended until the committer answers
  bool ready = false;
  bool started = false;  // handed to the service
  bool refused = false;  // let go unanswered when the server stopped
  Reply reply;
  std::string path;
};

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

// The kernel's own cap on a listen backlog; asking more is cut to it anyway.
int MaxBacklog() {
  std::ifstream in("/proc/sys/net/core/somaxconn");
  int n = 0;
  if (in >> n && n > 0) return n;
  return SOMAXCONN;
}

MHD_Result CollectArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
  static_cast<Params*>(cls)->emplace(key ? key : "", value ? value : "");
  return MHD_YES;
}

MHD_Result RequestThunk(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                        const char*, size_t* uploadSize, void** conCls) {
  return static_cast<MHD_Result>(
      static_cast<HttpServer*>(cls)->OnRequest(c, url, method, uploadSize, conCls));
}

void CompletedThunk(void* cls, MHD_Connection* c, void** conCls, MHD_RequestTerminationCode) {
  static_cast<HttpServer*>(cls)->OnCompleted(c, conCls);
}

void ConnectionThunk(void* cls, MHD_Connection* c, void** socketContext,
                     MHD_ConnectionNotificationCode code) {
  static_cast<HttpServer*>(cls)->OnConnection(c, socketContext, code == MHD_CONNECTION_NOTIFY_STARTED);
}

void QuietLogger(void*, const char*, va_list) {}

// Once the server is stopping, a new connection is closed as soon as it is
// accepted.
MHD_Result AcceptThunk(void* cls, const sockaddr*, socklen_t) {
  return static_cast<const std::atomic<bool>*>(cls)->load(std::memory_order_acquire) ? MHD_YES : MHD_NO;
}

// For a request whose commit is still out when the server stops.
Reply StoppingReply() { return {503, "text/plain; charset=utf-8", "the server is stopping, try again\n"}; }

}  // namespace

HttpServer::HttpServer(ScoreService& service, Logger log) : service_(service), log_(std::move(log)) {}

HttpServer::~HttpServer() {
  Shutdown(std::chrono::milliseconds(0));
  if (listenFd_ >= 0) close(listenFd_);
}

bool HttpServer::Listen(const HttpOptions& options, std::string& error) {
  options_ = options;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(options.port);
  const int rc = getaddrinfo(options.host.c_str(), port.c_str(), &hints, &found);
  if (rc != 0) {
    error = "cannot listen on " + options.host + ":" + port + ": " + gai_strerror(rc);
    return false;
  }
  std::string why = "no address";
  for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Reuse of an address in TIME_WAIT only; never SO_REUSEPORT, so a second
    // server on a port in use fails here instead of splitting the traffic.
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, MaxBacklog()) == 0) {
      listenFd_ = fd;
      sockaddr_storage bound{};
      socklen_t len = sizeof bound;
      getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
      port_ = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                          : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    } else {
      why = std::strerror(errno);
      close(fd);
    }
  }
  freeaddrinfo(found);
  if (listenFd_ < 0) {
    error = "cannot listen on " + options.host + ":" + port + ": " + why;
    return false;
  }
  return true;
}

bool HttpServer::Start(std::string& error) {
  unsigned threads = options_.threads;
  if (threads == 0) threads = std::max(2u, std::min(16u, std::thread::hardware_concurrency()));
  const unsigned idle = static_cast<unsigned>(options_.headDeadline.count());
  daemon_ = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, 0, &AcceptThunk,
      &accepting_, &RequestThunk, this, MHD_OPTION_LISTEN_SOCKET, listenFd_, MHD_OPTION_THREAD_POOL_SIZE,
      threads, MHD_OPTION_CONNECTION_LIMIT, options_.connectionLimit, MHD_OPTION_CONNECTION_TIMEOUT, idle,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, options_.connectionMemory, MHD_OPTION_NOTIFY_COMPLETED,
      &CompletedThunk, this, MHD_OPTION_NOTIFY_CONNECTION, &ConnectionThunk, this, MHD_OPTION_EXTERNAL_LOGGER,
      &QuietLogger, nullptr, MHD_OPTION_END);
  if (!daemon_) {
    error = "cannot start the HTTP server";
    return false;
  }
  listenFd_ = -1;  // the daemon's now
  watcher_ = std::thread([this] { Watch(); });
  return true;
}

void HttpServer::Shutdown(std::chrono::milliseconds deadline) {
  if (!daemon_) return;
  // Not MHD_quiesce_daemon: on an epoll daemon with its own threads it races
  // the threads' removal of the listen socket from their epoll sets, and the
  // loser aborts the process.
  accepting_.store(false, std::memory_order_release);
  const auto end = SteadyClock::now() + deadline;
  auto open = [this] {
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
    return info ? info->num_connections : 0u;
  };
  while (SteadyClock::now() < end && open() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // A request waiting for its commit is answered within moments; stopping
  // the daemon under it would lose the answer.
  const auto commitEnd = SteadyClock::now() + std::chrono::seconds(5);
  while (WaitingForCommit() > 0 && SteadyClock::now() < commitEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::map<Call*, MHD_Connection*> refused;
  {
    // No answer is being handed over while this is held; later ones are
    // dropped, so the requests still waiting are this thread's alone.
    std::unique_lock<std::shared_mutex> lock(gate_->mutex);
    gate_->closed = true;
    std::lock_guard<std::mutex> listed(gate_->waitingMutex);
    refused.swap(gate_->waiting);
  }
  // The daemon must not stop with a request suspended: the ones still
  // waiting are let go with a refusal (resumed outside the gate, which the
  // daemon's threads may be waiting for).
  for (auto& [call, c] : refused) {
    {
      std::lock_guard<std::mutex> l(call->mutex);
      call->reply = StoppingReply();
      call->ready = true;
      call->waiting = false;
      call->refused = true;
    }
    ++gate_->refusing;
    MHD_resume_connection(c);
  }
  const auto refusalEnd = SteadyClock::now() + std::chrono::seconds(1);
  while (gate_->refusing > 0 && SteadyClock::now() < refusalEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
  {
    std::lock_guard<std::mutex> lock(watchMutex_);
    stopWatch_ = true;
  }
  watchWake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

size_t HttpServer::WaitingForCommit() const {
  std::lock_guard<std::mutex> lock(gate_->waitingMutex);
  return gate_->waiting.size();
}

// Drops connections whose request head is late: a byte now and then must
// not keep a connection (and its memory) forever.
void HttpServer::Watch() {
  const int64_t limitMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(options_.headDeadline).count();
  std::unique_lock<std::mutex> lock(watchMutex_);
  while (!watchWake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopWatch_; })) {
    const int64_t now = NowMs();
    std::lock_guard<std::mutex> conns(connsMutex_);
    for (Conn* c : conns_)
      if (c->inHead && now - c->headStartMs > limitMs) shutdown(c->fd, SHUT_RDWR);
  }
}

void HttpServer::OnConnection(MHD_Connection* c, void** socketContext, bool started) {
  std::lock_guard<std::mutex> lock(connsMutex_);
  if (started) {
    auto* conn = new Conn();
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    conn->fd = info ? info->connect_fd : -1;
    conn->headStartMs = NowMs();
    *socketContext = conn;
    if (conn->fd >= 0) conns_.insert(conn);
  } else if (*socketContext) {
    // Called before the socket is closed, so the watcher never touches a reused descriptor.
    auto* conn = static_cast<Conn*>(*socketContext);
    conns_.erase(conn);
    delete conn;
    *socketContext = nullptr;
  }
}

void HttpServer::OnCompleted(MHD_Connection* c, void** conCls) {
  auto* call = static_cast<Call*>(*conCls);
  if (call && call->refused) --gate_->refusing;
  delete call;
  *conCls = nullptr;
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  if (info && info->socket_context) {
    auto* conn = static_cast<Conn*>(info->socket_context);
    conn->headStartMs = NowMs();
    conn->inHead = true;
  }
}

std::string HttpServer::ClientOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  char text[INET6_ADDRSTRLEN] = "";
  if (info && info->client_addr) {
    const sockaddr* a = info->client_addr;
    if (a->sa_family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a->sa_family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  }
  std::string client = text;
  if (!options_.trustedProxy.empty() && client == options_.trustedProxy) {
    // The balancer appends the address it saw: the last entry is the one to trust.
    const char* forwarded = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "X-Forwarded-For");
    if (forwarded) {
      std::string f = forwarded;
      const size_t comma = f.rfind(',');
      if (comma != std::string::npos) f = f.substr(comma + 1);
      while (!f.empty() && f.front() == ' ') f.erase(f.begin());
      while (!f.empty() && f.back() == ' ') f.pop_back();
      if (!f.empty()) client = f;
    }
  }
  return client;
}

int HttpServer::Answer(MHD_Connection* c, const char* method, const std::string& path, const Reply& reply) {
  MHD_Response* response = MHD_create_response_from_buffer(
      reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
  if (reply.status == 405) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET");
  const MHD_Result ok = MHD_queue_response(c, static_cast<unsigned>(reply.status), response);
  MHD_destroy_response(response);
  // The path only: the query carries the token and the key marker.
  log_(std::string(method) + " " + path + " " + std::to_string(reply.status));
  return ok;
}

int HttpServer::OnRequest(MHD_Connection* c, const char* url, const char* method, size_t* uploadSize,
                          void** conCls) {
  auto* call = static_cast<Call*>(*conCls);
  if (!call) {
    // The head is complete: the deadline no longer applies to this request.
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info && info->socket_context) static_cast<Conn*>(info->socket_context)->inHead = false;
    call = new Call();
    call->path = url ? url : "";
    *conCls = call;
    const std::string m = method ? method : "";
    const Reply plain405{405, "text/plain; charset=utf-8", "only GET\n"};
    if (m != "GET" && m != "HEAD") return Answer(c, method, call->path, plain405);
    // None of these requests has a body; one is refused before it is read.
    const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    const char* chunked = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
    if ((length && std::strcmp(length, "0") != 0) || chunked)
      return Answer(c, method, call->path, {413, "text/plain; charset=utf-8", "no request body allowed\n"});
    // An answer queued before the (empty) body is read would close the
    // connection; the work starts on the next call, with keep-alive intact.
    return MHD_YES;
  }
  if (!call->started) {
    call->started = true;
    const std::string m = method ? method : "";
    if (call->path == "/healthz") {
      const bool up = service_.Healthy();
      return Answer(c, method, call->path,
                    {up ? 200 : 503, "text/plain; charset=utf-8", up ? "ok\n" : "store unavailable\n"});
    }
    Request r;
    r.path = call->path;
    r.now = UnixNow();
    r.head = m == "HEAD";
    r.client = ClientOf(c);
    MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, &CollectArgument, &r.params);
    // `done` may run right here or on the committer thread at any moment.
    service_.Handle(r, [gate = gate_, call, c](Reply reply) {
      std::shared_lock<std::shared_mutex> gateHeld(gate->mutex);
      if (gate->closed) return;  // `call` and `c` may have gone with the daemon
      bool resume = false;
      {
        std::lock_guard<std::mutex> l(call->mutex);
        call->reply = std::move(reply);
        call->ready = true;
        resume = call->waiting;
        call->waiting = false;
      }
      // Not under the call's lock: once resumed, the connection may finish
      // and free `call` on its own thread at any moment.
      if (resume) {
        {
          std::lock_guard<std::mutex> listed(gate->waitingMutex);
          gate->waiting.erase(call);
        }
        MHD_resume_connection(c);
      }
    });
    std::shared_lock<std::shared_mutex> gateHeld(gate_->mutex);
    std::lock_guard<std::mutex> lock(call->mutex);
    if (!call->ready && gate_->closed) {
      // The server is stopping: the answer would be dropped.
      call->reply = StoppingReply();
      call->ready = true;
    } else if (!call->ready) {
      // Under the lock, so the answer cannot resume it before it is suspended.
      call->waiting = true;
      {
        std::lock_guard<std::mutex> listed(gate_->waitingMutex);
        gate_->waiting.emplace(call, c);
      }
      MHD_suspend_connection(c);
      return MHD_YES;
    }
  }
  std::unique_lock<std::mutex> lock(call->mutex);
  if (*uploadSize != 0) {
    *uploadSize = 0;  // a body never got past the check above
    return MHD_YES;
  }
  if (!call->ready) return MHD_YES;
  call->ready = false;
  const Reply reply = std::move(call->reply);
  lock.unlock();
  return Answer(c, method, call->path, reply);
}

}  // namespace zx::scored
