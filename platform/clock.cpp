#include "platform/clock.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zx {

uint32_t SystemClock::Millis() { return SDL_GetTicks(); }

void SleepMillis(uint32_t ms) { SDL_Delay(ms); }

double MillisSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start time in clock ticks since boot.
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  const char* p = std::strrchr(buf, ')');  // the command name may hold spaces
  if (!p) return -1;
  int field = 2;
  for (; *p && field < 22; ++p)
    if (*p == ' ') ++field;
  const double start = std::strtod(p, nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - start) * 1000.0;
}

}  // namespace zx
