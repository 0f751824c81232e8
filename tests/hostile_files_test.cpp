// The real binary in a game folder someone has tampered with: links planted
// where the settings are saved, FIFOs in place of the files it reads, a
// damaged Config.cfg that cannot be set aside, values outside their ranges,
// and a disk that takes no more bytes. It must neither hang nor write
// through a link, say which file is wrong, and never report a lost output
// as success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "persistence/config.h"
#include "platform/input.h"
#include "shell/harness.h"

namespace {

using zxtest::GameDir;
namespace fs = std::filesystem;

// Cases put this in a file that the game has no reason to write and compare it afterwards, so any
// change to it shows.
constexpr char kVictim[] = "precious: not the game's to write\n";

// The exit code stays -1 and the output empty when the shell could not be started.
struct Outcome {
  int exitCode = -1;
  std::string output;
};

// Runs the game for a few ticks through bash, so a case can set limits
// first; `timeout` turns a hang into exit status 124 instead of a stuck test.
Outcome RunInShell(const GameDir& dir, const std::string& args, const std::string& shellPrefix) {
  const std::string script = dir.File("run.sh");
  {
    // The inner block closes the stream, so the script is fully on disk before bash reads it.
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    // The prefix runs in the same shell that exec then replaces, so its limits and ignored signals
    // carry over to the game. A game still running after 60 seconds is sent TERM, and KILL 5
    // seconds later. args stays unquoted so that bash splits it into separate options.
    out << shellPrefix << "\nexec timeout -k 5 60 '" << ZARVEX_BIN << "' --headless --uncapped --workdir '"
        << dir.Path() << "' " << args << "\n";
  }
  Outcome r;
  FILE* p = popen(("bash '" + script + "' 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  // Reads to the end before pclose, since a game blocked on a full pipe could not finish. Standard
  // error is merged in, so messages from both streams can be searched.
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return r;
}

// Opening a FIFO to read blocks until someone opens it for writing. Nobody does here, so a reader
// that simply opens the file would hang. The old file is removed first because mkfifo refuses a
// name that exists.
void Fifo(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A Config.cfg as the game writes it, with values no game of its own writes.
std::string OutOfRangeConfig() {
  zx::Session s;
  s.SetDefaults();
  s.MusicVolume = 999;
  s.EffectsVolume = -40;
  s.PlayerCount = 1;
  // Both texts are far longer than the 16 and 32 characters that are kept on loading.
  s.PlayerNames[0] = std::string(100000, 'N');
  s.Country = std::string(5000, 'C');
  s.ControlKeys = {39, 7, 32, 38};  // 7: no key reports it
  // The process id keeps test processes running at the same time from sharing the file.
  const std::string path = fs::temp_directory_path() / ("zx-oor-" + std::to_string(getpid()) + ".cfg");
  // The game's own writer makes the file, so the line numbers that the case expects in the
  // messages follow the real layout.
  EXPECT_TRUE(zx::SaveConfig(path, s, false, true));
  std::string text = Slurp(path);
  fs::remove(path);
  return text;
}

struct FileCase {
  const char* name;
  std::function<void(const GameDir&)> plant;
  std::string args;               // after the defaults; {dir} is replaced by the folder
  // `ulimit -f 0` makes a write that would grow a file fail. The signal XFSZ would normally end
  // the process at that point; ignoring it lets the write return an error that the game can
  // report.
  std::string shellPrefix;        // run before the game starts
  int exitCode;                   // 0, or -1 for "not 0 and not a hang"
  std::vector<std::string> said;  // each must appear in the output
  std::function<void(const GameDir&)> check;
};

// GoogleTest finds this by its argument type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// 5 is the length of "{dir}". The search starts over after each replacement, so the folder's path
// must not contain that text itself.
std::string Expand(std::string s, const GameDir& dir) {
  for (size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir.Path());
  return s;
}

// A bad Config.cfg or share page is reported and the game still ends with 0, while a FIFO in place
// of the level settings, the layout, the archive or the input script must end it with an error.
// /dev/full can be opened like a normal file, but writes to it fail for lack of space.
const FileCase kFileCases[] = {
    {"SymlinkAtTheOldTempName",
     [](const GameDir& d) {
       d.Write("victim.txt", kVictim);
       // Opening this name for writing would follow the link and overwrite the victim.
       fs::create_symlink(d.File("victim.txt"), d.File("Config.cfg.tmp"));
     },
     "--ticks 5",
     "",
     0,
     {},
     [](const GameDir& d) {
       EXPECT_EQ(d.Read("victim.txt"), kVictim) << "the link's target was written";
       // symlink_status looks at the name itself; status would follow a link and report its target
       // as a regular file.
       EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d.File("Config.cfg"))))
           << "Config.cfg became a link";
       EXPECT_TRUE(fs::is_symlink(d.File("Config.cfg.tmp")));
     }},
    {"HardLinkAtTheOldTempName",
     [](const GameDir& d) {
       d.Write("victim.txt", kVictim);
       // A hard link is a regular file, so looking for symbolic links does not reveal it. Both
       // names share the same data, and truncating one empties the other.
       fs::create_hard_link(d.File("victim.txt"), d.File("Config.cfg.tmp"));
     },
     "--ticks 5",
     "",
     0,
     {},
     [](const GameDir& d) {
       EXPECT_EQ(d.Read("victim.txt"), kVictim) << "the other name's contents were destroyed";
       zx::Session s;
       s.SetDefaults();
       // The settings must still have been saved in full, not merely skipped because the name was
       // taken.
       EXPECT_EQ(zx::LoadConfig(d.File("Config.cfg"), s).status, zx::ConfigLoadResult::kLoaded);
     }},
    {"ConfigIsAFifo",
     [](const GameDir& d) { Fifo(d.File("Config.cfg")); },
     "--ticks 5",
     "",
     0,
     {"Config.cfg", "not a regular file"},
     nullptr},
    {"LevelSettingsAreAFifo",
     [](const GameDir& d) { Fifo(d.File("Data/setting.txt")); },
     "--ticks 5",
     "",
     -1,
     {"Data/setting.txt", "not a regular file"},
     nullptr},
    {"GuiLayoutIsAFifo",
     [](const GameDir& d) { Fifo(d.File("Data/gfx.fgg")); },
     "--ticks 5",
     "",
     -1,
     {"Data/gfx.fgg", "not a regular file"},
     nullptr},
    {"ArchiveIsAFifo",
     [](const GameDir& d) { Fifo(d.File("Data/gdata.fgg")); },
     "--ticks 5",
     "",
     -1,
     {"gdata.fgg", "not a regular file", "Failed to initialize device!"},
     nullptr},
    {"SharePageIsAFifo",
     [](const GameDir& d) { Fifo(d.File("wdata/config.ini")); },
     "--ticks 5",
     "",
     0,
     {"wdata/config.ini", "not a regular file"},
     nullptr},
    {"InputScriptIsAFifo",
     [](const GameDir& d) { Fifo(d.File("script.txt")); },
     "--ticks 5 --input {dir}/script.txt",
     "",
     -1,
     {"script.txt", "not a regular file"},
     nullptr},
    {"DamagedConfigThatCannotBeMovedAside",
     [](const GameDir& d) {
       d.Write("Config.cfg", "not a settings file\r\n");
       // A file cannot be renamed over a directory, and the entry inside keeps the directory from
       // being removed as an empty one.
       fs::create_directories(d.File("Config.cfg.bad"));
       d.Write("Config.cfg.bad/keep", "x");
     },
     "--ticks 5",
     "",
     0,
     {"Config.cfg", "could not be moved aside"},
     [](const GameDir& d) {
       EXPECT_EQ(d.Read("Config.cfg"), "not a settings file\r\n") << "the damaged file was saved over";
       EXPECT_EQ(d.Read("Config.cfg.bad/keep"), "x");
     }},
    {"ValuesOutsideTheirRanges",
     [](const GameDir& d) { d.Write("Config.cfg", OutOfRangeConfig()); },
     "--ticks 5",
     "",
     0,
     {"line 3: the music volume 999", "line 4: the effects volume -40", "line 72: key code 7",
      "line 69: a profile name of 100000 characters is cut to 16", "line 5: a country"},
     [](const GameDir& d) {
       // The game has loaded the bad values and saved again by now, so this second load sees what
       // it wrote.
       zx::Session s;
       s.SetDefaults();
       const zx::ConfigLoadResult r = zx::LoadConfig(d.File("Config.cfg"), s);
       ASSERT_EQ(r.status, zx::ConfigLoadResult::kLoaded);
       // The text after << is evaluated only on failure, when changes has at least one entry, so
       // front() is not called on an empty list.
       EXPECT_TRUE(r.changes.empty()) << "the saved file still needs changes: " << r.changes.front();
       EXPECT_EQ(s.MusicVolume, 250);
       EXPECT_EQ(s.EffectsVolume, 0);
       EXPECT_EQ(s.ControlKeys[1], 37) << "the default key comes back";
       EXPECT_EQ(s.PlayerNames[0], std::string(16, 'N'));
       EXPECT_EQ(s.Country, std::string(32, 'C'));
     }},
    {"StatusOnAFullDisk",
     nullptr,
     "--ticks 5 --status /dev/full",
     "",
     1,
     {"/dev/full", "cannot write"},
     nullptr},
    {"ScreenshotOnAFullDisk",
     nullptr,
     "--ticks 5 --screenshot 2:/dev/full",
     "",
     1,
     {"screenshot", "/dev/full"},
     nullptr},
    {"StatusPastTheFileSizeLimit",
     nullptr,
     "--ticks 5 --status {dir}/status.json",
     "ulimit -f 0; trap '' XFSZ",
     1,
     {"status.json", "File too large"},
     nullptr},
    {"ScreenshotPastTheFileSizeLimit",
     nullptr,
     "--ticks 5 --screenshot 2:{dir}/shot.png",
     "ulimit -f 0; trap '' XFSZ",
     1,
     {"shot.png", "File too large"},
     nullptr},
};

class HostileFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(HostileFiles, EndsWithTheFileNamedAndNothingLost) {
  const FileCase& c = GetParam();
  GameDir dir(std::string("hostile-") + c.name);
  if (c.plant) c.plant(dir);
  const Outcome r = RunInShell(dir, Expand(c.args, dir), c.shellPrefix);
  // Checked first because 124 is also "not 0" and would satisfy the cases that expect some error.
  ASSERT_NE(r.exitCode, 124) << "the game hung:\n" << r.output;
  if (c.exitCode >= 0)
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
  else
    EXPECT_NE(r.exitCode, 0) << r.output;
  for (const std::string& s : c.said)
    EXPECT_NE(r.output.find(s), std::string::npos) << "no '" << s << "' in:\n" << r.output;
  if (c.check) c.check(dir);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, HostileFiles, ::testing::ValuesIn(kFileCases),
                         [](const ::testing::TestParamInfo<FileCase>& i) {
                           return std::string(i.param.name);
                         });

// --- the same rules one level down ------------------------------------------------------

TEST(HostileInput, MouseMotionSumsStopAtTheIntRange) {
  zx::InputState in;
  // 30000 moves of 100000 add up to 3000000000, beyond INT_MAX at 2147483647. The bound is reached
  // at move 21475, and the sums must stay there instead of overflowing. The pointer has its own
  // limits and stops at the right and top edges.
  for (int i = 0; i < 30000; ++i) in.MouseMove(100000, -100000);
  EXPECT_EQ(in.mouseDX, INT_MAX);
  EXPECT_EQ(in.mouseDY, INT_MIN);
  EXPECT_EQ(in.pointerX, 799);
  EXPECT_EQ(in.pointerY, 0);
  for (int i = 0; i < 30000; ++i) in.AddMotion(-100000, 100000);
  EXPECT_LT(in.mouseDX, INT_MAX) << "motion back from the bound counts again";
}

TEST(HostileInput, AMalformedHugeScriptLineIsQuotedShort) {
  // 50u << 20 is 52428800 characters, while the error must stay under 600 and still show the first
  // 100 of them.
  const std::string line = "5 " + std::string(50u << 20, 'q');
  std::vector<zx::ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(zx::ParseInputScript(line + "\n", events, error));
  EXPECT_LT(error.size(), 600u);
  // The failure message is cut as well, so an error that did quote the whole line would not flood
  // the test log.
  EXPECT_NE(error.find("input line 1"), std::string::npos) << error.substr(0, 300);
  EXPECT_NE(error.find(std::string(100, 'q')), std::string::npos) << "the start of the line is quoted";
}

}  // namespace
