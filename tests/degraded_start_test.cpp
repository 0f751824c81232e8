// The real binary started in a poorer world than it expects: no usable
// sound device, or a game folder it cannot save into. It must say so
// plainly (once), keep playing and end cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/gui_layout.h"
#include "shell/states.h"

namespace {

using zxtest::GameDir;
using zxtest::RunResult;
using zxtest::StatusField;
namespace fs = std::filesystem;

// How the child is set up before it becomes the game.
struct Launch {
  std::vector<std::pair<std::string, std::string>> env;
  bool headless = true;
  // Largest file the game may write, in bytes; writes past it fail with
  // EFBIG (SIGXFSZ is ignored), which even root cannot get round.
  long fileSizeLimit = -1;
};

// Runs the game in `dir` with `args` (an argument vector, no shell);
// standard output and error come back together.
RunResult Spawn(const GameDir& dir, const std::vector<std::string>& args, const Launch& how) {
  std::vector<std::string> all = {ZARVEX_BIN, "--uncapped", "--workdir", dir.Path()};
  if (how.headless) all.push_back("--headless");
  all.insert(all.end(), args.begin(), args.end());
  std::vector<zxtest::EnvChange> env;
  for (const auto& [k, v] : how.env) env.emplace_back(k, v);
  return zxtest::RunProgram(all, env, "", [&how] {
    if (how.fileSizeLimit < 0) return;
    // An ignored signal stays ignored across exec.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit lim{static_cast<rlim_t>(how.fileSizeLimit), static_cast<rlim_t>(how.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(126);
  });
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every line is the status object or one of the game's own messages: no
// library chatter, no checker report, nothing unexplained.
void ExpectOnlyOwnMessages(const std::string& output, const std::string& what) {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const bool own = line.rfind("zarvex: ", 0) == 0 || line.rfind("{\"ticks\"", 0) == 0;
    EXPECT_TRUE(own) << what << ": unexpected output line: " << line;
  }
}

std::string ProfileConfig(const GameDir& dir) {
  zx::Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  s.MusicVolume = 90;
  EXPECT_TRUE(zx::SaveConfig(dir.File("Config.cfg"), s, false, true));
  return dir.Read("Config.cfg");
}

TEST(DegradedStart, MissingOrDummySoundDevicePlaysOnInSilence) {
  struct Case {
    const char* what;
    const char* driver;
    bool saysNoSound;  // the player is told the game is silent
  };
  const Case cases[] = {
      {"a sound driver that does not exist", "no-such-sound-driver", true},
      {"the dummy sound driver", "dummy", false},
  };
  for (const Case& c : cases) {
    GameDir dir("nosound");
    // A real window on SDL's dummy video, so the game opens its real sound system.
    Launch how;
    how.headless = false;
    how.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", c.driver}};
    const RunResult r = Spawn(
        dir, {"--seed", "1", "--start-stage", "1", "--autoplay", "--ticks", "2000", "--status", "-"}, how);
    ASSERT_EQ(r.exitCode, 0) << c.what << "\n" << r.output;
    EXPECT_EQ(StatusField(r.output, "ticks"), 2000) << c.what << "\n" << r.output;
    EXPECT_EQ(StatusField(r.output, "state"), zx::gsPlaying) << c.what << "\n" << r.output;
    EXPECT_GT(StatusField(r.output, "score"), 0) << c.what << ": the built-in player scored nothing";
    ExpectOnlyOwnMessages(r.output, c.what);
    EXPECT_EQ(r.output.find("zarvex: no sound: ") != std::string::npos, c.saysNoSound) << c.what << "\n"
                                                                                       << r.output;
  }
}

// Finds a control of the loaded layout, so clicks land wherever the layout puts it.
bool FindControl(const std::vector<zx::GuiNode>& nodes, const std::string& name, int& x, int& y) {
  auto prop = [](const zx::GuiNode& n, const char* p) {
    const zx::GuiProperty* v = n.Find(p);
    return v ? std::stoi(v->text) : 0;
  };
  for (const zx::GuiNode& n : nodes) {
    const zx::GuiProperty* p = n.Find("Name");
    if (p && zx::GuiNameEquals(p->text, name)) {
      x = prop(n, "Left") + prop(n, "Width") / 2;
      y = prop(n, "Top") + prop(n, "Height") / 2;
      return true;
    }
    if (FindControl(n.children, name, x, y)) return true;
  }
  return false;
}

TEST(DegradedStart, SettingsThatCannotBeSavedAreReportedOnceAndTheOldFileKept) {
  GameDir dir("nosave");
  const std::string before = ProfileConfig(dir);
  ASSERT_GT(before.size(), 64u);

  std::ifstream in(dir.File("Data/gfx.fgg"), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zx::GuiLayout layout;
  std::string err;
  ASSERT_TRUE(zx::ParseLayout(bytes, layout, err)) << err;
  // Into the options menu and out again three times: each way out saves,
  // and so does the end of the run.
  constexpr int kLogoEnds = 495, kSlideInAndOut = 220;
  std::ostringstream script;
  int tick = kLogoEnds + kSlideInAndOut;
  for (int round = 0; round < 3; ++round) {
    for (const char* button : {"b_mainmenu_options", "b_options_back"}) {
      int x = 0, y = 0;
      ASSERT_TRUE(FindControl(layout.controls, button, x, y)) << button;
      script << tick << " click " << x << " " << y << "\n";
      tick += kSlideInAndOut;
    }
  }
  dir.Write("script.txt", script.str());

  Launch how;
  how.fileSizeLimit = 64;
  const int ticks = tick + 100;
  const RunResult r = Spawn(
      dir,
      {"--seed", "1", "--input", dir.File("script.txt"), "--ticks", std::to_string(ticks), "--status", "-"},
      how);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "ticks"), ticks) << "the game stopped early:\n" << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), zx::gsMainMenu) << "the options menu was left each time\n"
                                                            << r.output;
  EXPECT_EQ(Count(r.output, "could not be saved"), 1) << r.output;
  EXPECT_NE(r.output.find("Config.cfg"), std::string::npos) << r.output;
  ExpectOnlyOwnMessages(r.output, "unsaveable folder");
  EXPECT_EQ(dir.Read("Config.cfg"), before) << "a failed save must leave the old file as it was";
  EXPECT_FALSE(fs::exists(dir.File("Config.cfg.tmp"))) << "the cut-short temporary file is left behind";
}

}  // namespace
