// Writes each top-level control of a layout file as a layout of its own,
// the layout target's seeds: the whole file is too large for the fuzzer
// to mutate quickly, one panel at a time is not.
//   gui_layout_seeds LAYOUT_FILE OUT_FOLDER
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gui_layout.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_layout_seeds LAYOUT_FILE OUT_FOLDER\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gui_layout_seeds: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  zx::GuiLayout layout;
  std::string error;
  if (!zx::ParseLayout(bytes, layout, error)) {
    std::fprintf(stderr, "gui_layout_seeds: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    zx::GuiLayout one;
    one.controls.push_back(layout.controls[i]);
    const std::vector<uint8_t> out = zx::SerializeLayout(one);
    const std::string path = std::string(argv[2]) + "/panel-" + std::to_string(i) + ".fgg";
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
      std::fprintf(stderr, "gui_layout_seeds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
