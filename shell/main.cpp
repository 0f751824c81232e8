// zarvex: the game. Harness options make every behaviour scriptable; see
// docs/harness.md.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/stop_signal.h"
#include "shell/cli.h"
#include "shell/game.h"
#include "shell/paths.h"

#ifndef ZARVEX_VERSION
#define ZARVEX_VERSION "unknown"
#endif
#ifndef ZARVEX_APP_ID
#define ZARVEX_APP_ID "zarvex"
#endif

namespace fs = std::filesystem;

namespace {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "zarvex: %s\n%s\n", message.c_str(), zx::kUsageHint);
  return 2;
}

// The start-up failure before any window exists: the data folder is not
// there or lacks its archives.
int DataFailure(const zx::GamePaths& p, const std::string& why, bool headless) {
  std::fprintf(stderr, "zarvex: no usable game data in %s (%s): %s\n", p.dataDir.c_str(), p.how.c_str(),
               why.c_str());
  const std::string text = "Failed to initialize device!\n\nThe game data folder " + p.dataDir + ": " + why;
  std::fprintf(stderr, "Zarvex: %s\n", "Failed to initialize device!");
  if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvex", text.c_str(), nullptr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  zx::PlayerOptions player;
  std::vector<std::string> rest;
  std::string error;
  if (!zx::SplitPlayerOptions(argc, argv, player, rest, error)) return UsageError(error);
  std::vector<const char*> restArgv;
  for (const std::string& a : rest) restArgv.push_back(a.c_str());
  zx::HarnessOptions opt;
  if (!zx::ParseHarnessArgs(static_cast<int>(restArgv.size()), restArgv.data(), opt, error))
    return UsageError(error);
  if (player.help) {
    std::fputs(zx::UsageText().c_str(), stdout);
    return 0;
  }
  if (player.version) {
    std::printf("zarvex %s\n", ZARVEX_VERSION);
    return 0;
  }

  std::error_code ec;
  const std::string cwd = fs::current_path(ec).string();
  zx::AbsolutizePaths(opt, cwd);
  if (!player.dataDir.empty()) player.dataDir = fs::absolute(player.dataDir, ec).lexically_normal().string();
  zx::GamePaths paths = zx::ResolvePaths(zx::CurrentPathInputs(player.dataDir, opt.workdir));
  // Relative to the caller's folder, like every other path the caller gives.
  if (!paths.dataDir.empty()) paths.dataDir = fs::absolute(paths.dataDir, ec).lexically_normal().string();
  if (!paths.userDir.empty()) paths.userDir = fs::absolute(paths.userDir, ec).lexically_normal().string();
  if (player.paths) {
    std::printf("data %s\nuser %s\n", paths.dataDir.c_str(), paths.userDir.c_str());
    return 0;
  }

  // Listing images needs no window.
  if (opt.listImages) opt.headless = true;
  if (const std::string why = zx::MissingGameData(paths.dataDir); !why.empty())
    return DataFailure(paths, why, opt.headless);
  if (chdir(paths.dataDir.c_str()) != 0) return DataFailure(paths, "it cannot be entered", opt.headless);
  if (opt.headless) {
    // Without a display SDL would otherwise pick an offscreen OpenGL driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // The window's class is the desktop entry's id, so the dock pairs the two
  // (a class set by the caller wins).
  setenv("SDL_VIDEO_X11_WMCLASS", ZARVEX_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZARVEX_APP_ID, 0);

  std::string readConfigFrom;
  if (const std::string note = zx::MigrateConfig(paths, readConfigFrom); !note.empty())
    std::fprintf(stderr, "zarvex: %s\n", note.c_str());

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
    cfg.dataDir = paths.dataDir;
    cfg.userDir = paths.userDir;
    cfg.configReadPath = readConfigFrom;
    cfg.fullscreen = player.fullscreen;
    cfg.stopSignal = stop;
    zx::Game game(std::move(cfg));
    if (game.FormCreate(code)) code = game.Run();
  }
  SDL_Quit();
  return code;
}
