// Opening a file or web address with the desktop's handler (xdg-open),
// started directly with an argument vector, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace zx {

class IOpener {
 public:
  virtual ~IOpener() = default;
  // Opens `target`: a ".url" shortcut opens the address it holds.
  virtual bool Open(const std::string& target) = 0;
};

// The address inside an Internet shortcut file ("URL=..."), or "".
std::string ReadUrlShortcut(const std::string& path);

class XdgOpener final : public IOpener {
 public:
  bool Open(const std::string& target) override;
};

// Keeps what would have been opened; tests and headless runs use it.
class RecordingOpener final : public IOpener {
 public:
  bool Open(const std::string& target) override;
  std::vector<std::string> opened;  // the resolved addresses or paths
};

}  // namespace zx
