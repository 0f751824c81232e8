// Time from start to the first presented frame with the data already built:
// device, archives, settings, music, sprite engine, then one tick.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "shell/game.h"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (chdir(ZARVEX_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return;
  }
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    zx::GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = 1;
    auto game = std::make_unique<zx::Game>(std::move(cfg));
    int code = 0;
    if (!game->FormCreate(code)) {
      state.SkipWithError("start-up failed");
      break;
    }
    game->Step();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    game.reset();
  }
  SDL_Quit();
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
