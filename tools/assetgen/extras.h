// Non-picture data the generator writes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ag {

struct SheetItem {
  std::string name;
  int frameW, frameH, frames;
  std::vector<uint8_t> png;
};

// Particle templates: (entry name ending in .pss, text).
std::vector<std::pair<std::string, std::string>> ParticleTemplates();

// Data/setting.txt, the stage table.
std::string StageTable();

// wdata/config.ini with its pictures, and website.url, under outDir.
void WriteShareFiles(const std::string& outDir);

// Data/score-server.txt and zarvex-scored.key, under outDir.
void WriteScoreServerFiles(const std::string& outDir);

// Data/gfx.fgg: every panel and control of the menus and play screens.
void WriteGuiLayout(const std::string& path);

// The program's icon, drawn from the game's pictures: a PNG of size x size
// pixels, the scalable SVG, and both laid out as a hicolor theme under dir
// (<size>x<size>/apps/<name>.png, scalable/apps/<name>.svg).
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
std::string IconPng(int size);
std::string IconSvg();
void WriteIcons(const std::string& dir, const std::string& name);

// Every picture with its name and frames on a grid, on grey and on grass.
void WriteContactSheet(const std::vector<SheetItem>& items, const std::string& path);

}  // namespace ag
