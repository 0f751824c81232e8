#include "platform/opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <thread>

#include "platform/file_io.h"

extern char** environ;

namespace zx {

namespace {
bool EndsWithUrl(const std::string& s) {
  if (s.size() < 4) return false;
  std::string tail = s.substr(s.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".url";
}

std::string Resolve(const std::string& target) {
  return EndsWithUrl(target) ? ReadUrlShortcut(target) : target;
}
}  // namespace

std::string ReadUrlShortcut(const std::string& path) {
  // A shortcut is a few lines; a FIFO or a huge file at its name is not one.
  std::string text;
  if (ReadRegularFile(path, text, 1u << 20) != FileStatus::kOk) return {};
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("URL=", 0) == 0) return line.substr(4);
  }
  return {};
}

bool XdgOpener::Open(const std::string& target) {
  std::string what = Resolve(target);
  if (what.empty()) return false;
  // A leading "-" would read as an option of xdg-open.
  if (what[0] == '-') what = "./" + what;
  char prog[] = "xdg-open";
  std::vector<char> arg(what.begin(), what.end());
  arg.push_back('\0');
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "zarvex: cannot start xdg-open\n");
    return false;
  }
  // Some handlers keep xdg-open waiting until the browser closes: reap it
  // off the game's thread so it neither blocks play nor lingers as a zombie.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool RecordingOpener::Open(const std::string& target) {
  std::string what = Resolve(target);
  if (what.empty()) return false;
  opened.push_back(what);
  return true;
}

}  // namespace zx
