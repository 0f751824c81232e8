// A busy battlefield for the play benchmarks. Stage 2 is set up by the
// controller, then filled in a fixed proportion with the real constructors
// and planters: foot soldiers in their cells (16%), bomb throwers, rocket
// soldiers, both kinds of paratrooper and flame-throwers on their way down
// (1.2% each), enemy planes (0.4%), bonuses in flight (10%), bombs (1%), every
// soldier and plane with its shadow, and mushrooms for the rest. At 500
// sprites that is 214 mushrooms, 80 foot soldiers, 6 of each special kind and
// 2 planes; beyond the grid's 391 cells mushrooms share cells and soldiers
// queue above the field. The hero holds the fire button and sweeps the field.
// The same seed builds the same field every time.
#pragma once

#include <string>

#include "core/level_settings.h"
#include "core/session.h"
#include "gameplay/gproc.h"
#include "platform/canvas.h"
#include "platform/device.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "shell/states.h"

namespace zx::bench {

// A field is measured for kWindow ticks after kSettleTicks ticks that let
// every soldier take its first step; then it is built again. Crowded fields
// are eaten into quickly by boxed-in soldiers, so the window is short.
constexpr int kSettleTicks = 4;
constexpr int kWindow = 16;

// A file of the generated game folder.
std::string GameFile(const std::string& rel);

// The archives in start-up's order: images and fonts of the first two, fonts of the third.
struct ArchiveStep {
  const char* file;
  bool images, fonts;
};
inline constexpr ArchiveStep kArchives[] = {
    {"Data/data.fgg", true, true}, {"Data/gdata.fgg", true, true}, {"Data/data1.fgg", false, true}};

// Pictures, fonts and the stage table, loaded through one device.
struct GameData {
  explicit GameData(IDevice* device) : images(device), fonts(device) {}
  bool Load(IDevice& device, std::string& error);
  ImageList images;
  FontList fonts;
  LevelTable levels{};
};

class BusyStage {
 public:
  // About `total` sprites drawn on `canvas`.
  BusyStage(GameData& data, TCanvas& canvas, int total);
  ~BusyStage();
  BusyStage(const BusyStage&) = delete;
  BusyStage& operator=(const BusyStage&) = delete;

  // The rules of one tick: RemoveDead, MoveAll, the controller's Tick.
  void LogicTick();
  // One play frame as the game renders it (the stage background queued, the
  // sprite pass rendered, presented), then the controller's Tick.
  void FrameTick(IDevice& device);

  TSpriteEngine& Engine() { return engine_; }

 private:
  void Rules();
  void Settle(TCanvas& canvas);
  void Populate(int total);
  void PlaceFootSoldiers(int n);
  void PlaceSpecials();
  void PlantMushrooms(int n);
  int Draw(int n) { return gproc_.Ctx.Random(n); }
  float DrawF(int lo, int n) { return static_cast<float>(lo + Draw(n)); }
  float SpecialColumnX();

  TSpriteEngine engine_;
  Session session_;
  StateMachine states_;
  RandomGen rng_;
  InputState input_;
  Keyboard keys_{&input_};
  Mouse mouse_{&input_};
  TGProc gproc_{MakePlayContext(engine_, session_, states_, rng_)};
  int sweep_;
};

}  // namespace zx::bench
