// Where the game looks for its data and keeps the player's files, and its
// command line: the lookup rules on their own, then the real binary started
// with HOME and XDG_DATA_HOME pointed at scratch folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/device.h"
#include "platform/opener.h"
#include "shell/game.h"
#include "shell/paths.h"

namespace {

using zxtest::EnvChange;
using zxtest::GameDir;
using zxtest::RunProgram;
using zxtest::RunResult;
using zxtest::StatusField;
namespace fs = std::filesystem;

// An empty scratch folder, removed with everything in it.
class TempDir {
 public:
  // The pid keeps test programs running side by side apart, and the first remove_all clears what
  // an earlier process with the same pid may have left. Two live objects with the same name in one
  // process would share a folder and wipe each other's files.
  explicit TempDir(const std::string& name)
      : path_((fs::temp_directory_path() / ("zx-user-" + name + "-" + std::to_string(getpid()))).string()) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  // Owner rights are added back first because a folder without them could not be emptied. Errors
  // go into ec so that the destructor does not throw.
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& rel) const { return (fs::path(path_) / rel).string(); }

 private:
  std::string path_;
};

// Paths are relative to `dir` and sorted, since the directory order is unspecified; two lists can
// then be compared directly. A missing folder gives an empty list, and directories are left out,
// so an empty subfolder does not show.
std::vector<std::string> FilesUnder(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
    if (!it->is_directory()) out.push_back(fs::relative(it->path(), dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

// One saved player is what makes a later start reach the main menu. The function returns void
// because ASSERT_TRUE needs that; a failure leaves only this helper, and the calling test goes on.
void SaveProfileConfig(const std::string& path, bool fullscreen = false) {
  zx::Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  ASSERT_TRUE(zx::SaveConfig(path, s, fullscreen, true));
}

// The session is filled with defaults before loading. A failed load is recorded without stopping
// the test, and the caller still gets a session back.
zx::Session LoadedConfig(const std::string& path) {
  zx::Session s;
  s.SetDefaults();
  EXPECT_EQ(zx::LoadConfig(path, s).status, zx::ConfigLoadResult::kLoaded) << path;
  return s;
}

// A player's start: no --workdir, the user folders in scratch places.
struct PlayerRun {
  // Both folders have fixed names, so only one PlayerRun may be alive at a time in a process.
  TempDir home{"home"};
  TempDir xdg{"xdg"};
  std::string UserDir() const { return xdg / "zarvex"; }
  RunResult Run(const std::vector<std::string>& args, std::vector<EnvChange> env = {}) const {
    std::vector<std::string> argv = {ZARVEX_BIN, "--headless", "--uncapped", "--seed", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    // The base settings go in front of the test's own, and tests rely on the later entry for the
    // same variable winning. The empty value for ZARVEX_DATA_DIR keeps a setting in the
    // developer's shell from choosing the data folder.
    env.insert(env.begin(), {{"HOME", home.Path()}, {"XDG_DATA_HOME", xdg.Path()}, {"ZARVEX_DATA_DIR", {}}});
    return RunProgram(argv, env, home.Path());
  }
};

// ----- the lookup rules ---------------------------------------------------

TEST(UserPaths, DataFolderIsTheFirstRuleThatApplies) {
  GameDir exeWithData("exe-with-data");
  TempDir bare("bare-exe");
  fs::create_directories(bare / "../share/zarvex/Data");
  // Normalising folds the folder and the ".." after it, so <tmp>/bare/../share/zarvex becomes
  // <tmp>/share/zarvex, the text that the lookup is expected to return.
  const std::string relInstalled = fs::path(bare / "../share/zarvex").lexically_normal().string();
  struct Case {
    const char* what;
    zx::PathInputs in;
    std::string dataDir;
  };
  // The base inputs name a program folder that should not exist, so only the compiled-in folder
  // applies until a row adds more. Rows keep lower-ranking inputs set as well, which proves the
  // order of the rules and not just that each one works.
  auto with = [](auto f) {
    zx::PathInputs in;
    in.exeDir = "/nowhere/bin";
    in.relInstallData = "../share/zarvex";
    in.installData = "/usr/share/zarvex";
    in.home = "/home/p";
    f(in);
    return in;
  };
  const Case cases[] = {
      {"--data-dir before everything", with([&](zx::PathInputs& i) {
         i.dataDirOption = "/opt/d";
         i.workdir = "/w";
         i.envDataDir = "/e";
         i.exeDir = exeWithData.Path();
       }),
       "/opt/d"},
      {"--workdir before the environment", with([&](zx::PathInputs& i) {
         i.workdir = "/w";
         i.envDataDir = "/e";
       }),
       "/w"},
      {"the environment before the program's folder", with([&](zx::PathInputs& i) {
         i.envDataDir = "/e";
         i.exeDir = exeWithData.Path();
       }),
       "/e"},
      {"the program's folder when it holds Data/",
       with([&](zx::PathInputs& i) { i.exeDir = exeWithData.Path(); }), exeWithData.Path()},
      {"the installed folder beside the program", with([&](zx::PathInputs& i) { i.exeDir = bare.Path(); }),
       relInstalled},
      {"the compiled-in folder last", with([](zx::PathInputs&) {}), "/usr/share/zarvex"},
  };
  for (const Case& c : cases) EXPECT_EQ(zx::ResolvePaths(c.in).dataDir, c.dataDir) << c.what;
}

TEST(UserPaths, UserFolderFollowsXdgUnlessTheHarnessKeepsItInTheWorkdir) {
  // One input object collects settings through the test, so each step also shows that the new
  // value outranks those set before it. At the end the workdir wins although xdgDataHome is still
  // set.
  zx::PathInputs in;
  in.home = "/home/p";
  EXPECT_EQ(zx::ResolvePaths(in).userDir, "/home/p/.local/share/zarvex");
  // The XDG rules accept absolute paths only, so a relative one counts as unset and the folder
  // under HOME is used again.
  in.xdgDataHome = "relative/is/ignored";
  EXPECT_EQ(zx::ResolvePaths(in).userDir, "/home/p/.local/share/zarvex");
  in.xdgDataHome = "/x/data";
  EXPECT_EQ(zx::ResolvePaths(in).userDir, "/x/data/zarvex");
  in.workdir = "/w";
  EXPECT_EQ(zx::ResolvePaths(in).userDir, "/w");
  EXPECT_EQ(zx::ResolvePaths(in).dataDir, "/w");
}

TEST(UserPaths, UserFolderIsMadeOwnerOnlyAndAFileInTheWayIsAnError) {
  TempDir t("mkdir");
  std::string err;
  ASSERT_TRUE(zx::MakeUserDir(t / "a/b/zarvex", err)) << err;
  for (const char* d : {"a", "a/b", "a/b/zarvex"}) {
    struct stat st {};
    ASSERT_EQ(stat((t / d).c_str(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions. Each level that had to be made
    // is checked, not just the last, so parents must not fall back to the umask's default.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
  }
  EXPECT_TRUE(zx::MakeUserDir(t / "a/b/zarvex", err)) << "an existing folder is fine: " << err;
  std::ofstream(t / "file") << "x";
  EXPECT_FALSE(zx::MakeUserDir(t / "file/zarvex", err));
  EXPECT_NE(err.find(t / "file"), std::string::npos) << err;
}

// ----- the command line ---------------------------------------------------

TEST(CommandLine, HelpVersionAndUnknownOptions) {
  RunResult help = RunProgram({ZARVEX_BIN, "--help"}, {});
  EXPECT_EQ(help.exitCode, 0);
  // The player's options come before the harness's, one line each.
  const size_t player = help.output.find("\n  --fullscreen "), harness = help.output.find("\n  --headless ");
  // Both finds must succeed before the positions are compared: npos is the largest size_t, so a
  // missing --headless would otherwise pass as coming later. The newline and two spaces in the
  // search text tie the match to the start of an option's line, not to a mention elsewhere.
  ASSERT_NE(player, std::string::npos) << help.output;
  ASSERT_NE(harness, std::string::npos) << help.output;
  EXPECT_LT(player, harness);
  for (const char* o : {"--window", "--data-dir DIR", "--version", "--seed N", "--ticks N", "--workdir DIR",
                        "--input FILE", "--screenshot", "--status FILE", "--start-stage N", "--difficulty D",
                        "--lives N", "--autoplay", "--list-images", "--uncapped"})
    EXPECT_NE(help.output.find(std::string("\n  ") + o), std::string::npos) << o;

  RunResult version = RunProgram({ZARVEX_BIN, "--version"}, {});
  EXPECT_EQ(version.exitCode, 0);
  // Comparing the whole output also proves that nothing else is printed.
  EXPECT_EQ(version.output, std::string("zarvex ") + ZARVEX_VERSION + "\n");
  RunResult scored = RunProgram({std::string(ZARVEX_GAME_DIR) + "/zarvex-scored", "--version"}, {});
  EXPECT_EQ(scored.exitCode, 0);
  EXPECT_EQ(scored.output, std::string("zarvex-scored ") + ZARVEX_VERSION + "\n");

  // One line naming the option, one pointing at --help; nothing is started.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, {"--headless", "--frobnicate", "--ticks", "5"}, {"-x"}}) {
    std::vector<std::string> argv = {ZARVEX_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    RunResult bad = RunProgram(argv, {});
    // Status 2 means the command line was wrong, while a start that fails on its folders ends with
    // 1 in the tests below. The exact count of two newlines shows that no other line was printed,
    // even when valid options surround the unknown one.
    EXPECT_EQ(bad.exitCode, 2) << bad.output;
    EXPECT_EQ(std::count(bad.output.begin(), bad.output.end(), '\n'), 2) << bad.output;
    EXPECT_NE(bad.output.find("unknown option"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("zarvex --help"), std::string::npos) << bad.output;
  }
  // An option that lacks its value counts as the same kind of error.
  EXPECT_EQ(RunProgram({ZARVEX_BIN, "--data-dir"}, {}).exitCode, 2);
}

// ----- the player's files -------------------------------------------------

TEST(UserFiles, FirstRunSavesUnderXdgDataHomeOwnerOnlyAndNothingInTheData) {
  GameDir data("xdg-first");
  // Taken before the first run, so that a file added to or removed from the data folder shows up
  // in the later comparison.
  const std::vector<std::string> before = FilesUnder(data.Path());
  PlayerRun p;
  RunResult r = p.Run({"--data-dir", data.Path(), "--ticks", "600", "--status", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Without a saved profile the run stands in state 1 after 600 ticks; the tests that save a
  // profile first expect 4, the main menu.
  EXPECT_EQ(StatusField(r.output, "state"), 1) << r.output;
  EXPECT_EQ(FilesUnder(p.xdg.Path()), std::vector<std::string>{"zarvex/Config.cfg"});
  struct stat st {};
  ASSERT_EQ(stat(p.UserDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(FilesUnder(data.Path()), before) << "the data folder is only read";
  // This has to come before the second run, which writes under HOME.
  EXPECT_TRUE(FilesUnder(p.home.Path()).empty()) << "nothing beside the user folder";

  // Without XDG_DATA_HOME the folder is the one under HOME.
  RunResult r2 = p.Run({"--data-dir", data.Path(), "--ticks", "10"}, {{"XDG_DATA_HOME", {}}});
  ASSERT_EQ(r2.exitCode, 0) << r2.output;
  EXPECT_TRUE(fs::exists(p.home / ".local/share/zarvex/Config.cfg"));
}

TEST(UserFiles, AnEarlierBuildsSettingsAreCopiedOnceAndTheOldFileKept) {
  GameDir data("migrate");
  // The profile lies beside the game data and the user folder is still empty, which is the
  // situation that triggers the copy.
  SaveProfileConfig(data.File("Config.cfg"));
  const std::string old = data.Read("Config.cfg");
  PlayerRun p;
  RunResult r = p.Run({"--data-dir", data.Path(), "--ticks", "600", "--status", "-"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 4) << "the profile was found: the main menu\n" << r.output;
  EXPECT_NE(r.output.find("copied from " + data.File("Config.cfg")), std::string::npos) << r.output;
  EXPECT_EQ(LoadedConfig(p.UserDir() + "/Config.cfg").PlayerNames[0], "Kolya");
  EXPECT_EQ(data.Read("Config.cfg"), old) << "the old file is left as it was";

  // Once: the user folder's file wins from now on, even when the old one differs.
  zx::Session s = LoadedConfig(data.File("Config.cfg"));
  // With no players in the old file, copying it again would take away the profile. State 4 after
  // the second run therefore shows that the settings came from the user folder, and the missing
  // "copied" message shows the same from the output.
  s.PlayerCount = 0;
  ASSERT_TRUE(zx::SaveConfig(data.File("Config.cfg"), s, false, true));
  RunResult again = p.Run({"--data-dir", data.Path(), "--ticks", "600", "--status", "-"});
  EXPECT_EQ(again.output.find("copied"), std::string::npos) << again.output;
  EXPECT_EQ(StatusField(again.output, "state"), 4) << again.output;
}

TEST(UserFiles, TheEnvironmentNamesTheDataAndAMissingFolderIsNamedInTheFailure) {
  GameDir data("envdata");
  PlayerRun p;
  RunResult r = p.Run({"--ticks", "600", "--status", "-"}, {{"ZARVEX_DATA_DIR", data.Path()}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 1) << r.output;
  EXPECT_TRUE(fs::exists(p.UserDir() + "/Config.cfg"));

  // The path lies in the scratch home and is never created. Both options must fail alike, with
  // status 1 and the path in the message, so that a player can see which folder was meant.
  const std::string gone = p.home / "no-such-folder";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--data-dir", gone}, std::vector<std::string>{"--workdir", gone}}) {
    RunResult bad = p.Run(args);
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("Failed to initialize device!"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find(gone), std::string::npos) << bad.output;
  }
  // A folder without the archives is named too, with what is missing.
  fs::remove(data.File("Data/gdata.fgg"));
  // This comes last because it runs on the data folder after an archive has been removed, and the
  // successful run above needs that folder complete.
  RunResult incomplete = p.Run({"--data-dir", data.Path()});
  EXPECT_EQ(incomplete.exitCode, 1);
  EXPECT_NE(incomplete.output.find(data.Path()), std::string::npos) << incomplete.output;
  EXPECT_NE(incomplete.output.find("Data/gdata.fgg"), std::string::npos) << incomplete.output;
}

TEST(UserFiles, AnUnwritableUserFolderIsReportedOnceAndPlayGoesOn) {
  GameDir data("unwritable");
  SaveProfileConfig(data.File("Config.cfg"));
  const std::string old = data.Read("Config.cfg");
  PlayerRun p;
  // A file where the folder should be: no one, not even root, can make it.
  std::ofstream(p.xdg / "zarvex") << "in the way";
  RunResult r = p.Run({"--data-dir", data.Path(), "--ticks", "600", "--status", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The full tick count shows that the failed saves neither ended the run nor cut it short.
  EXPECT_EQ(StatusField(r.output, "ticks"), 600) << r.output;
  // The copy failed, so this run plays from the old file: the profile is there.
  EXPECT_NE(r.output.find("could not be copied"), std::string::npos) << r.output;
  EXPECT_EQ(StatusField(r.output, "state"), 4) << r.output;
  const size_t first = r.output.find("could not be saved");
  ASSERT_NE(first, std::string::npos) << r.output;
  // Searching again from one past the first match proves that the message appears exactly once,
  // however often the game tries to save.
  EXPECT_EQ(r.output.find("could not be saved", first + 1), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(p.xdg / "zarvex"), std::string::npos) << "the folder is named\n" << r.output;
  // Playing from the old file must not turn into saving to it: its bytes stay as they were.
  EXPECT_EQ(data.Read("Config.cfg"), old);
}

TEST(UserFiles, TheWorkdirKeepsEverythingInIt) {
  GameDir dir("workdir-keeps");
  PlayerRun p;
  // The arguments are built by hand because the test needs --workdir without PlayerRun's own ones;
  // `p` only lends two empty folders that must stay empty. ZARVEX_DATA_DIR needs no clearing here,
  // since --workdir ranks above it.
  std::vector<std::string> argv = {ZARVEX_BIN, "--headless", "--uncapped", "--workdir", dir.Path(),
                                   "--ticks",  "600",        "--status",   "-"};
  RunResult r = RunProgram(argv, {{"HOME", p.home.Path()}, {"XDG_DATA_HOME", p.xdg.Path()}}, p.home.Path());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir.File("Config.cfg")));
  EXPECT_TRUE(FilesUnder(p.xdg.Path()).empty());
  EXPECT_TRUE(FilesUnder(p.home.Path()).empty());
}

// ----- the display mode of one run ----------------------------------------

// The whole game in this process on the recording device, in `dir`.
struct InProcess {
  // Member initialisers run before the constructor's body, so this holds the folder that was
  // current before the switch into `dir`.
  fs::path back = fs::current_path();
  // A plain view of the device, taken before ownership moves into the configuration and on to the
  // game. Use it only while `game` is alive.
  zx::NullDevice* device = nullptr;
  std::unique_ptr<zx::Game> game;
  // An empty `fullscreen` stands for a command line that names no display mode, which leaves the
  // choice to the saved setting.
  InProcess(const GameDir& dir, std::optional<bool> fullscreen) {
    fs::current_path(dir.Path());
    zx::GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = 1;
    auto d = std::make_unique<zx::NullDevice>();
    device = d.get();
    cfg.device = std::move(d);
    cfg.opener = std::make_unique<zx::RecordingOpener>();
    cfg.fullscreen = fullscreen;
    game = std::make_unique<zx::Game>(std::move(cfg));
    int code = 0;
    // A constructor cannot use the ASSERT forms, which return from the function, so a failed start
    // is recorded and the test carries on.
    EXPECT_TRUE(game->FormCreate(code));
  }
  ~InProcess() {
    // The game goes first, while its folder is still current, so that relative paths used during
    // its teardown still resolve there. In the test below `g` is declared after `dir` for the same
    // reason: it is destroyed before the folder is removed.
    game.reset();
    fs::current_path(back);
  }
};

TEST(DisplayMode, TheCommandLineModeLastsOneRunUnlessThePlayerSwitches) {
  struct Case {
    bool saved;
    std::optional<bool> asked;
  };
  for (const Case c : {Case{false, true}, Case{true, false}, Case{true, std::nullopt}}) {
    GameDir dir("display-mode");
    SaveProfileConfig(dir.File("Config.cfg"), c.saved);
    InProcess g(dir, c.asked);
    // For saved false and asked true, live is true: the device must not be windowed and the
    // session must say fullscreen, yet the file must still hold false after a save.
    const bool live = c.asked.value_or(c.saved);
    EXPECT_EQ(g.device->Windowed(), !live);
    EXPECT_EQ(g.game->S().Fullscreen, live) << "the options screen shows the live mode";
    ASSERT_TRUE(g.game->SaveSettings());
    EXPECT_EQ(LoadedConfig(dir.File("Config.cfg")).Fullscreen, c.saved) << "the saved setting stays";
    // Saving must not write the stored mode back into the session, or the options screen would
    // show a mode that is not on the display.
    EXPECT_EQ(g.game->S().Fullscreen, live);

    // Switching on the options screen is the player's choice: that is saved.
    g.device->SetFullscreen(!live);
    // The call takes no argument, so the device has to be in its new mode beforehand. In the first
    // two rows the switch returns to the saved value; only the third, which goes from true to
    // false, shows the file changing, so keep that row.
    g.game->DisplayModeChosen();
    ASSERT_TRUE(g.game->SaveSettings());
    EXPECT_EQ(LoadedConfig(dir.File("Config.cfg")).Fullscreen, !live);
  }
}

}  // namespace
