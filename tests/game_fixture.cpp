/*
 * Makes a scratch copy of the game's folders and runs programs as child processes, gathering their
 * merged output and exit code. Command strings go through a shell, argument vectors through fork
 * and exec; both routes read the output to its end before collecting the exit status. A GameDir
 * must outlive the runs that use it, because its destructor deletes the folder.
 */
#include "game_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zxtest {

// The process id keeps tests running side by side apart. Within one process, reusing a name wipes
// the earlier folder.
GameDir::GameDir(const std::string& name) {
  path_ = (fs::temp_directory_path() / ("zx-game-" + name + "-" + std::to_string(getpid()))).string();
  fs::remove_all(path_);
  fs::create_directories(path_);
  for (const char* sub : {"Data", "Sounds", "wdata"}) {
    fs::path from = fs::path(ZARVEX_GAME_DIR) / sub;
    if (fs::exists(from)) fs::copy(from, fs::path(path_) / sub, fs::copy_options::recursive);
  }
}

GameDir::~GameDir() {
  // With an error code, a failed removal does not throw out of the destructor, which would end the
  // test process.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void GameDir::Write(const std::string& rel, const std::string& text) const {
  std::ofstream out(File(rel), std::ios::binary | std::ios::trunc);
  out << text;
}

std::string GameDir::Read(const std::string& rel) const {
  std::ifstream in(File(rel), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {

RunResult Run(const std::string& cmd) {
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + cmd);
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
  // Death by signal is reported as 128 plus the signal number, so signal 9 gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return r;
}

}  // namespace

RunResult RunGame(const GameDir& dir, const std::string& args) {
  return Run(std::string("'") + ZARVEX_BIN + "' --headless --uncapped --workdir '" + dir.Path() + "' " +
             args + " 2>&1");
}

RunResult RunGameWithDevices(const GameDir& dir, const std::string& env, const std::string& args) {
  return Run("env " + env + " '" + std::string(ZARVEX_BIN) + "' --workdir '" + dir.Path() + "' " + args +
             " 2>&1");
}

RunResult RunProgram(const std::vector<std::string>& args, const std::vector<EnvChange>& env,
                     const std::string& cwd, const std::function<void()>& inChild) {
  RunResult r;
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  // These pointers refer into the strings of `all`, which must stay unchanged until exec.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (args.empty() || pipe(out) != 0) return r;
  const pid_t child = fork();
  if (child < 0) return r;
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    for (const auto& [k, v] : env) {
      if (v)
        setenv(k.c_str(), v->c_str(), 1);
      else
        unsetenv(k.c_str());
    }
    // _exit keeps the forked child from running the parent's exit handlers or flushing its copied
    // stdio buffers.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    if (inChild) inChild();
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds this write end, read never reports end of file and the loop below would
  // hang.
  close(out[1]);
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    r.output.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return r;
}

long StatusField(const std::string& text, const std::string& key) {
  // For key ticks, the text "ticks": 2500 yields 2500; the first match counts.
  std::string k = "\"" + key + "\": ";
  size_t at = text.find(k);
  if (at == std::string::npos) return -1;
  return std::strtol(text.c_str() + at + k.size(), nullptr, 10);
}

}  // namespace zxtest
