/*
 * One handler serves all three signals and just sets a static flag, which the caller polls.
 */
#include "platform/stop_signal.h"

#include <cstring>
#include <initializer_list>

namespace zx {

namespace {
volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) { g_stop = 1; }
}  // namespace

const volatile std::sig_atomic_t* InstallStopSignals() {
  struct sigaction sa;
  // Zeroed flags leave out SA_RESTART, so a signal can make a blocking call fail with EINTR.
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  return &g_stop;
}

}  // namespace zx
