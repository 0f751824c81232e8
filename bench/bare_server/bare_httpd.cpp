// The baseline for scripts/bench-server.sh: libmicrohttpd in the same mode
// as zarvex-scored (epoll, one event thread per core, keep-alive), with no
// store behind it. It answers the score server's three requests with fixed
// bodies of the same shape, so the difference to zarvex-scored is what the
// score server itself costs.
#include <microhttpd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::string g_page;

MHD_Result Answer(void*, MHD_Connection* c, const char*, const char*, const char*, const char*, size_t*,
                  void** conCls) {
  if (*conCls == nullptr) {  // answer once the (empty) body is read, so keep-alive holds
    *conCls = c;
    return MHD_YES;
  }
  const char* body = "not found\n";
  if (MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "version"))
    body = "OK|Zarvex|1|600|0123456789abcdef0123456789abcdef|";
  else if (MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "hs"))
    body = "OK\n";
  else if (MHD_lookup_connection_value(c, MHD_GET_ARGUMENT_KIND, "show"))
    body = g_page.c_str();
  MHD_Response* r =
      MHD_create_response_from_buffer(std::strlen(body), const_cast<char*>(body), MHD_RESPMEM_PERSISTENT);
  const MHD_Result ok = MHD_queue_response(c, 200, r);
  MHD_destroy_response(r);
  return ok;
}

}  // namespace

// bare-httpd PORT [PAGE_BYTES]: prints "listening on 127.0.0.1:PORT", runs until SIGTERM.
int main(int argc, char** argv) {
  const int port = argc > 1 ? std::atoi(argv[1]) : 0;
  g_page.assign(argc > 2 ? std::atoi(argv[2]) : 2800, 'x');
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  const unsigned threads = std::max(2u, std::min(16u, std::thread::hardware_concurrency()));
  MHD_Daemon* d =
      MHD_start_daemon(MHD_USE_EPOLL_INTERNAL_THREAD, static_cast<uint16_t>(port), nullptr, nullptr, &Answer,
                       nullptr, MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT, 20000u,
                       MHD_OPTION_LISTEN_BACKLOG_SIZE, 4096u, MHD_OPTION_END);
  if (!d) return 1;
  const MHD_DaemonInfo* info = MHD_get_daemon_info(d, MHD_DAEMON_INFO_BIND_PORT);
  std::printf("bare-httpd: listening on 127.0.0.1:%u\n", info ? info->port : 0u);
  std::fflush(stdout);
  int sig = 0;
  sigwait(&stop, &sig);
  MHD_stop_daemon(d);
  return 0;
}
