/*
 * Sorts the command line into the player's options and the rest, and builds the help text.
 * SplitPlayerOptions walks the arguments once, records what it recognises in out and passes the
 * others on, so an unknown option is no error here. UsageText does not depend on that pass.
 */
#include "shell/cli.h"

namespace zx {

bool SplitPlayerOptions(int argc, const char* const* argv, PlayerOptions& out, std::vector<std::string>& rest,
                        std::string& error) {
  // rest is emptied but out is not reset, so fields that no option touches keep the caller's
  // values.
  rest.clear();
  if (argc > 0) rest.emplace_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--paths") {
      out.paths = true;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--window") {
      // The last of --fullscreen and --window wins; with neither, an optional that came in empty
      // stays empty, which is distinct from false.
      out.fullscreen = false;
    } else if (a == "--data-dir") {
      // The bounds test comes first because argv[i + 1] may be read as text only when i + 1 is
      // below argc.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
        error = "--data-dir needs a folder";
        return false;
      }
      // The increment steps over the folder so that it does not land in rest: zarvex --seed 5
      // --data-dir d gives rest zarvex, --seed, 5 and dataDir d.
      out.dataDir = argv[++i];
    } else {
      rest.push_back(a);
    }
  }
  return true;
}

std::string UsageText() {
  std::string installed =
#ifdef ZARVEX_INSTALL_DATADIR
      ZARVEX_INSTALL_DATADIR;
#else
      "the installed data folder";
#endif
  // Adjacent literals join before + applies, so the first + has installed, a std::string, on its
  // right; two bare literals could not be added.
  return "Usage: zarvex [OPTION]...\n"
         "Zarvex, a 2D arcade shooter.\n"
         "\n"
         "Options:\n"
         "  --fullscreen          start full screen for this run (the setting is kept)\n"
         "  --window              start in a window for this run (the setting is kept)\n"
         "  --data-dir DIR        read the game data from DIR\n"
         "  --paths               print the data folder and the user folder, then exit\n"
         "  --help                print this help, then exit\n"
         "  --version             print the version, then exit\n"
         "\n"
         "Options for scripts and tests (zarvex(6) has the details):\n"
         "  --headless            no window, no sound device; frames are drawn offscreen\n"
         "  --seed N              fixed random seed; the game's clock steps 10 ms a tick\n"
         "  --ticks N             end after N ticks as an allowed close would\n"
         "  --uncapped            no cap of 100 ticks a second\n"
         "  --workdir DIR         read the data from DIR, keep the user files there too\n"
         "  --input FILE          play the timed input events of FILE\n"
         "  --screenshot T:FILE   save the frame of tick T as a PNG file (may repeat)\n"
         "  --status FILE         write a JSON status at exit (- for standard output)\n"
         "  --start-stage N       skip the menus and start stage N (1 to 15)\n"
         "  --difficulty D        0 easy, 1 medium, 2 hard, for --start-stage\n"
         "  --lives N             a new game starts with N lives\n"
         "  --autoplay            a built-in player plays\n"
         "  --check-flow          stop with status 3 at a screen that cannot be left\n"
         "  --first-frame-time    print when the first frame was shown after process start\n"
         "  --list-images         print every loaded image, then exit\n"
         "\n"
         "The game data is looked for in --data-dir, $ZARVEX_DATA_DIR, the program's own\n"
         "folder when it holds Data/, then " +
         installed +
         ".\n"
         "Settings, profiles and high scores are kept in $XDG_DATA_HOME/zarvex\n"
         "(~/.local/share/zarvex when XDG_DATA_HOME is not set).\n";
}

}  // namespace zx
