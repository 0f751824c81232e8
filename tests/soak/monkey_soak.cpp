#include "monkey_soak.h"

#include <bitset>
#include <memory>

#include "../monkey_script.h"
#include "core/session.h"
#include "persistence/config.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/opener.h"
#include "platform/sound.h"
#include "shell/flow_check.h"
#include "shell/game.h"

namespace zxsoak {

bool MonkeySoak(int difficulty, uint32_t seed, long ticks, MonkeyTotals& totals, std::string& fault) {
  // A profile, so the menus are the main menu and not the first-run name entry.
  zx::Session profile;
  profile.SetDefaults();
  profile.PlayerCount = 1;
  profile.PlayerNames[0] = "Soak";
  std::bitset<256> seen;
  for (uint32_t s = seed; totals.ticks < ticks; ++s) {
    if (!zx::SaveConfig("Config.cfg", profile, false, true)) {
      fault = "cannot write Config.cfg";
      return false;
    }
    zx::GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = s;
    cfg.options.checkFlow = true;
    cfg.options.startStage = 1;
    cfg.options.difficulty = difficulty;
    cfg.options.lives = 3;
    cfg.device = std::make_unique<zx::NullDevice>();
    cfg.sound = std::make_unique<zx::NullSound>();
    cfg.opener = std::make_unique<zx::RecordingOpener>();
    cfg.clock = std::make_unique<zx::SteppedClock>();
    auto game = std::make_unique<zx::Game>(std::move(cfg));
    int code = 0;
    if (!game->FormCreate(code)) {
      fault = "start-up refused with exit code " + std::to_string(code);
      return false;
    }
    // Quitting is kept out of reach so a game runs long; should it end all
    // the same, the next seed starts a fresh one.
    zxtest::Monkey monkey(s);
    totals.ticks += monkey.Run(*game, ticks - totals.ticks);
    totals.games += 1;
    seen |= game->FlowCheck()->Seen();
    totals.statesSeen = static_cast<int>(seen.count());
    if (!game->FlowViolation().empty()) {
      fault = game->FlowViolation() + " (monkey seed " + std::to_string(s) + ")";
      return false;
    }
  }
  return true;
}

}  // namespace zxsoak
