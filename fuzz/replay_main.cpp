// Replays saved inputs through a fuzz target in the ordinary build, so the
// seed corpus and every past finding run as plain ctest cases without
// libFuzzer. Arguments are files or folders (every regular file inside, in
// name order); a folder that does not exist is skipped, but at least one
// argument must exist so a mistyped path cannot pass unnoticed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of exactly the file's size, so ASan in sanitized builds sees
  // reads past the end just as libFuzzer's buffer would show them.
  std::vector<uint8_t> exact(bytes);
  LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int found = 0, ran = 0;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    fs::path arg(argv[i]);
    std::error_code ec;
    if (fs::is_directory(arg, ec)) {
      ++found;
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(arg, ec))
        if (e.is_regular_file(ec)) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const auto& f : files) {
        ok = RunFile(f) && ok;
        ++ran;
      }
    } else if (fs::is_regular_file(arg, ec)) {
      ++found;
      ok = RunFile(arg) && ok;
      ++ran;
    }
  }
  if (found == 0) {
    std::fprintf(stderr, "replay: none of the given files or folders exists\n");
    return 2;
  }
  std::printf("replay: %d inputs ran\n", ran);
  return ok ? 0 : 1;
}
