// zarvex: the game. Harness options make every behaviour scriptable; see
// docs/harness.md.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/stop_signal.h"
#include "shell/game.h"

namespace fs = std::filesystem;

namespace {
// The folder the executable lives in: the game folder unless --workdir says otherwise.
std::string ExeDir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}
}  // namespace

int main(int argc, char** argv) {
  zx::HarnessOptions opt;
  std::string error;
  if (!zx::ParseHarnessArgs(argc, argv, opt, error)) {
    std::fprintf(stderr, "zarvex: %s\n", error.c_str());
    return 2;
  }
  std::error_code ec;
  zx::AbsolutizePaths(opt, fs::current_path(ec).string());
  // Listing images needs no window.
  if (opt.listImages) opt.headless = true;
  std::string dir = opt.workdir.empty() ? ExeDir() : opt.workdir;
  if (chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "zarvex: cannot enter the game folder %s\n", dir.c_str());
    return 2;
  }
  if (opt.headless) {
    // Without a display SDL would otherwise pick an offscreen OpenGL driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  SDL_SetMainReady();
  // SDL would turn SIGTERM and SIGINT into a close request, which most
  // screens refuse; the game handles them itself (saves and ends).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const volatile std::sig_atomic_t* stop = zx::InstallStopSignals();
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "zarvex: %s\n", SDL_GetError());
    return 1;
  }
  int code = 0;
  {
    zx::GameConfig cfg;
    cfg.options = opt;
    cfg.stopSignal = stop;
    zx::Game game(std::move(cfg));
    if (game.FormCreate(code)) code = game.Run();
  }
  SDL_Quit();
  return code;
}
