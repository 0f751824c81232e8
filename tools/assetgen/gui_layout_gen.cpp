// Data/gfx.fgg: the layout of every screen panel.
#include <fstream>
#include <stdexcept>

#include "extras.h"
#include "platform/gui_layout.h"

namespace ag {

void WriteGuiLayout(const std::string& path) {
  zx::GuiLayout layout;
  std::vector<uint8_t> bytes = zx::SerializeLayout(layout);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace ag
