// Data generator: every picture, font, particle template, sound, module and
// table the game reads is made here at build time, deterministically.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

// Which archive a picture goes into. The game loads data.fgg images first,
// so the order of Data pictures fixes the image indexes the game sees.
enum class Pack { Data, GData };

// Draws frame `frame` (0-based) of `frames` into a cairo context whose
// origin is the frame's top-left corner and whose clip is the frame box.
using DrawFn = std::function<void(cairo_t* cr, int frame, int frames, double w, double h)>;

struct Picture {
  std::string name;
  int frameW = 0;
  int frameH = 0;
  int frames = 1;
  DrawFn draw;
  Pack pack = Pack::Data;
};

class Registry {
 public:
  void Add(Picture p) { items_.push_back(std::move(p)); }
  void Add(const std::string& name, int w, int h, int frames, DrawFn fn, Pack pack = Pack::Data) {
    items_.push_back(Picture{name, w, h, frames, std::move(fn), pack});
  }
  std::vector<Picture>& Items() { return items_; }

 private:
  std::vector<Picture> items_;
};

// Picture modules. Each registers its pictures; main.cpp orders them.
void RegisterCorePictures(Registry& r);     // logo, back, cursor, particle, text
void RegisterHeroPictures(Registry& r);     // kobrik*, HUD heads, helmets, bonus labels
void RegisterEnemyPictures(Registry& r);    // nemec_*, parawyt
void RegisterMachinePictures(Registry& r);  // planes, bombs, rockets, grenade, dust
void RegisterFieldPictures(Registry& r);    // mushrooms, bonuses
void RegisterScenery(Registry& r);          // fon_*, redut_*, trees, stumps, firs, lamp
void RegisterScenePictures(Registry& r);    // briefing portraits, balloons, end scenes, star
void RegisterGuiPictures(Registry& r);      // panel plates and buttons of the interface

// Renders one picture into a PNG strip (frames left to right) in memory.
std::vector<uint8_t> RenderStrip(const Picture& p);

// A surface as PNG bytes ("" when it cannot be encoded).
std::string EncodePng(cairo_surface_t* s);
// Every output file goes through here: written whole under a unique
// temporary name and renamed into place; throws naming the file on failure.
void WriteOutput(const std::string& path, const std::string& bytes);

// Audio, written as files into the Sounds folder.
void WriteSoundEffects(const std::string& soundsDir);  // the ten .wav effects
void WriteMusic(const std::string& soundsDir);         // 1.xm .. 4.xm

}  // namespace ag
