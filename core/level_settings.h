// One stage's parameters, and the reader of the stage table file.
#pragma once

#include <array>
#include <string>

namespace zx {

struct TLevelSetting {
  int SoldierCount = 0;
  int BreakthroughLimit = 0;
  int MushroomCount = 0;
  int GrenadeCount = 0;
  std::string RedutImage;
  std::string BackgroundImage;
  int MazytInterval = 0;
  int PrizMushroomInterval = 0;
  int PlaneInterval = 0;
  int Nemec4Interval = 0;
  int Nemec3Interval = 0;
  int Nemec7Interval = 0;
};

constexpr int kStageCount = 15;
// Index 0 is unused so stages are numbered 1..15.
using LevelTable = std::array<TLevelSetting, kStageCount + 1>;

struct LevelTableError {
  int line = 0;  // 1-based line of the file, 0 when the file could not be opened
  std::string message;
};

// Reads the file layout: three header lines; per stage a caption line, then
// eight lines each beginning with a decimal integer (mushrooms, the six
// spawn intervals, the breakthrough limit). Only the file fields are set.
bool ReadLevelTable(const std::string& text, LevelTable& out, LevelTableError& err);
bool LoadLevelSettingsFile(const std::string& path, LevelTable& out, LevelTableError& err);

}  // namespace zx
