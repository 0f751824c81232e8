// Runs the real zarvex binary in a scratch copy of the game folder, so
// end-to-end tests can change files without touching the build.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zxtest {

class GameDir {
 public:
  explicit GameDir(const std::string& name);
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& rel) const { return path_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& text) const;
  std::string Read(const std::string& rel) const;

 private:
  std::string path_;
};

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the game headless with `args` in `dir`; `args` is appended verbatim.
RunResult RunGame(const GameDir& dir, const std::string& args);
// Runs `argv` (no shell) in folder `cwd` (empty: this one) with the
// environment changed by `env` (no value: unset); stdout and stderr together.
using EnvChange = std::pair<std::string, std::optional<std::string>>;
// `inChild`, when given, runs in the child just before exec (limits, signals).
RunResult RunProgram(const std::vector<std::string>& argv, const std::vector<EnvChange>& env,
                     const std::string& cwd = "", const std::function<void()>& inChild = {});
// Runs the game with its real window and sound layers at the real pace (no
// --headless, no --uncapped); `env` is put in front of the command as
// VAR=value words, so the test picks the SDL drivers.
RunResult RunGameWithDevices(const GameDir& dir, const std::string& env, const std::string& args);
// The value of a numeric field of the status JSON in `text`, or -1.
long StatusField(const std::string& text, const std::string& key);

}  // namespace zxtest
