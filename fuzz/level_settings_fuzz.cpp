// Data/setting.txt: the stage table reader. A refused file leaves the table
// as it was and says where it stopped.
#include <cstdint>
#include <string>

#include "core/level_settings.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zx::LevelTable table{};
  table[1].SoldierCount = 7;
  zx::LevelTableError err;
  if (!zx::ReadLevelTable(text, table, err)) {
    FUZZ_CHECK(!err.message.empty());
    FUZZ_CHECK(err.line >= 1);
    FUZZ_CHECK(table[1].SoldierCount == 7 && table[1].MushroomCount == 0);
  }
  return 0;
}
