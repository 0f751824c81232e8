// The baselines of the whole-process figures: a bare SDL program on the same
// renderer as the game's.
//   bare_sdl first-frame [--window]   opens the device the way the game does
//       (headless: an offscreen software target; --window: a real window),
//       presents one black frame, prints the milliseconds since the process
//       started, and exits;
//   bare_sdl menu-loop SECONDS PICTURE.png   draws the picture every frame,
//       capped at 100 frames a second with the rest of each 10 ms slept.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/clock.h"

namespace {

SDL_Renderer* Open(bool window, SDL_Window** w, SDL_Surface** target) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  if (!window) {
    *target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    return *target ? SDL_CreateSoftwareRenderer(*target) : nullptr;
  }
  *w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600, 0);
  if (!*w) return nullptr;
  SDL_Renderer* r = SDL_CreateRenderer(*w, -1, SDL_RENDERER_ACCELERATED);
  return r ? r : SDL_CreateRenderer(*w, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  SDL_Window* window = nullptr;
  SDL_Surface* target = nullptr;
  if (mode == "first-frame") {
    SDL_Renderer* r = Open(argc > 2 && std::string(argv[2]) == "--window", &window, &target);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("%.1f\n", zx::MillisSinceProcessStart());
    return 0;
  }
  if (mode == "menu-loop" && argc > 3) {
    SDL_Renderer* r = Open(false, &window, &target);
    SDL_Surface* s = r ? IMG_Load(argv[3]) : nullptr;
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (!t) return 1;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::stod(argv[2]));
    while (std::chrono::steady_clock::now() < end) {
      const Uint64 t0 = SDL_GetTicks64();
      SDL_RenderClear(r);
      SDL_RenderCopy(r, t, nullptr, nullptr);
      SDL_RenderPresent(r);
      const Uint64 spent = SDL_GetTicks64() - t0;
      if (spent < 10) SDL_Delay(static_cast<Uint32>(10 - spent));
    }
    return 0;
  }
  std::fprintf(stderr, "usage: bare_sdl first-frame [--window] | menu-loop SECONDS PICTURE.png\n");
  return 2;
}
