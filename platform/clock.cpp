#include "platform/clock.h"

#include <SDL.h>

namespace zx {

uint32_t SystemClock::Millis() { return SDL_GetTicks(); }

void SleepMillis(uint32_t ms) { SDL_Delay(ms); }

}  // namespace zx
