/*
 * Works out the data and user folders, checks the data and carries old settings over.
 * CurrentPathInputs gathers the environment and ResolvePaths turns it into two folders, touching
 * the disk just to look for Data folders. MissingGameData then judges the chosen data folder, and
 * MigrateConfig decides which settings file is read. An empty user folder is a valid result
 * throughout and means the working directory.
 */
#include "shell/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace zx {

namespace {

constexpr const char* kConfigName = "Config.cfg";

// An empty name is refused first, as it would otherwise test Data in the working directory. The
// error code keeps an unreadable path from throwing; it counts as no.
bool HasDataFolder(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(fs::path(dir) / "Data", ec);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // No HOME (a service, a cron job): the account's own entry.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

}  // namespace

GamePaths ResolvePaths(const PathInputs& in) {
  GamePaths p;
  // A folder the caller names is taken without a look at its contents. A wrong one thus ends in
  // MissingGameData's message instead of quietly giving way to another folder.
  if (!in.dataDirOption.empty()) {
    p.dataDir = in.dataDirOption;
    p.how = "given by --data-dir";
  } else if (!in.workdir.empty()) {
    p.dataDir = in.workdir;
    p.how = "given by --workdir";
  } else if (!in.envDataDir.empty()) {
    p.dataDir = in.envDataDir;
    p.how = "given by ZARVEX_DATA_DIR";
  } else if (HasDataFolder(in.exeDir)) {
    p.dataDir = in.exeDir;
    p.how = "the program's own folder";
  } else if (!in.exeDir.empty() && !in.relInstallData.empty() &&
             HasDataFolder((fs::path(in.exeDir) / in.relInstallData).string())) {
    // An installed tree that was moved or unpacked elsewhere (a DESTDIR,
    // a relocated prefix) still finds its own data.
    p.dataDir = (fs::path(in.exeDir) / in.relInstallData).lexically_normal().string();
    p.how = "the installed data folder";
  } else {
    p.dataDir = in.installData;
    p.how = "the installed data folder";
  }

  if (!in.workdir.empty()) {
    p.userDir = in.workdir;
  } else if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute()) {
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    p.userDir = (fs::path(in.xdgDataHome) / "zarvex").string();
  } else if (!in.home.empty()) {
    p.userDir = (fs::path(in.home) / ".local" / "share" / "zarvex").string();
  }
  // With no workdir, no absolute XDG_DATA_HOME and no home, userDir is still empty here.
  return p;
}

PathInputs CurrentPathInputs(const std::string& dataDirOption, const std::string& workdir) {
  PathInputs in;
  in.dataDirOption = dataDirOption;
  in.workdir = workdir;
  in.envDataDir = Env("ZARVEX_DATA_DIR");
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) in.exeDir = exe.parent_path().string();
#ifdef ZARVEX_INSTALL_DATADIR
  in.installData = ZARVEX_INSTALL_DATADIR;
#endif
#ifdef ZARVEX_INSTALL_DATADIR_FROM_BIN
  in.relInstallData = ZARVEX_INSTALL_DATADIR_FROM_BIN;
#endif
  in.xdgDataHome = Env("XDG_DATA_HOME");
  in.home = HomeDir();
  return in;
}

std::string MissingGameData(const std::string& dataDir) {
  std::error_code ec;
  if (dataDir.empty()) return "no data folder is known";
  if (!fs::is_directory(dataDir, ec)) return "the folder does not exist";
  // The archives the device loads and the screens' layout: without any of
  // them start-up cannot get past the device.
  for (const char* f : {"Data/data.fgg", "Data/gdata.fgg", "Data/data1.fgg"}) {
    const fs::file_status st = fs::status(fs::path(dataDir) / f, ec);
    if (!fs::exists(st)) return std::string(f) + " is missing";
    if (!fs::is_regular_file(st)) return std::string(f) + ": is not a regular file";
  }
  return "";
}

bool MakeUserDir(const std::string& dir, std::string& error) {
  if (dir.empty()) return true;
  fs::path whole = fs::path(dir).lexically_normal();
  fs::path at;
  // Builds the path one part at a time: /home/a/b tries /home, then /home/a, then /home/a/b. The
  // root and the empty part left by a trailing slash are passed over.
  for (const fs::path& part : whole) {
    at /= part;
    if (part.empty() || part == "/") continue;
    // Making first and asking afterwards also accepts a folder that another process makes in
    // between. A folder that already exists keeps its mode.
    if (mkdir(at.c_str(), 0700) == 0) continue;
    const int err = errno;
    struct stat st {};
    if (err == EEXIST && stat(at.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // EEXIST here means something other than a folder has the name, so the reason is given as "not
    // a directory" rather than "exists".
    error = "cannot make the folder " + at.string() + ": " + std::strerror(err == EEXIST ? ENOTDIR : err);
    return false;
  }
  return true;
}

std::string UserFile(const std::string& userDir, const std::string& name) {
  return userDir.empty() ? name : (fs::path(userDir) / name).string();
}

std::string MigrateConfig(const GamePaths& p, std::string& readFrom) {
  readFrom = UserFile(p.userDir, kConfigName);
  if (p.userDir.empty() || p.dataDir.empty()) return "";
  std::error_code ec;
  const fs::path old = fs::path(p.dataDir) / kConfigName;
  // With both names on one folder the settings are already in place. A user folder that does not
  // exist yet gives an error, which counts as different.
  if (fs::equivalent(p.userDir, p.dataDir, ec)) return "";
  // A settings file in the user folder wins over the old one, which is what limits the copy to
  // once.
  if (fs::exists(readFrom, ec) || !fs::is_regular_file(old, ec)) return "";
  std::string error;
  if (MakeUserDir(p.userDir, error)) {
    fs::copy_file(old, readFrom, fs::copy_options::none, ec);
    if (!ec) {
      // The copy takes over the old file's permissions, so they are narrowed to the owner.
      chmod(readFrom.c_str(), 0600);
      return "the settings were copied from " + old.string() + " to " + readFrom +
             "; the old file is left as it was";
    }
    // The reason is saved first because the removal reuses ec. A half-written copy must go, or the
    // next start would take it for the player's settings.
    error = ec.message();
    fs::remove(readFrom, ec);
  }
  // Played from the old file this time, so nothing the player had is lost.
  readFrom = old.string();
  return "the settings could not be copied from " + old.string() + " to " + p.userDir + ": " + error +
         "; they are read from the old file";
}

}  // namespace zx
