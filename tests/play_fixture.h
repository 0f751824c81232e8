// A logic-only battlefield for the play tests: the real picture sizes and
// frame counts, a recording canvas, an engine, a session, a state table, a
// seeded generator, a keyboard and mouse fed by a scripted InputState, and
// the stage controller its actors are made for. No window, no data files,
// no sound device.
//
// The controller starts "quiet": the interval spawners, the wave and the
// planting are held off, so an actor test sees only the sprites it spawns.
// Tests of the controller itself call SetupStage / StartStage for the real
// setup instead.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/level_settings.h"
#include "core/session.h"
#include "gameplay/battlefield.h"
#include "gameplay/gproc.h"
#include "gameplay/play_context.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "platform/tag.h"
#include "shell/states.h"

namespace zx {

// A countdown the quiet controller never reaches in a test.
constexpr int kQuietInterval = 1 << 28;
constexpr uint32_t kPlaySeed = 7;

// One stage's file fields used by StartStage unless a test sets its own.
TLevelSetting TestLevelSetting();

// Every picture of the game data with its frame size and count.
void AddGameImages(ImageList& images);
// The two play fonts at their real sizes (17 and 30).
void AddPlayFonts(FontList& fonts);

class PlayWorld {
 public:
  PlayWorld();
  ~PlayWorld();
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  ImageList images;
  FontList fonts;
  RecordingCanvas canvas;
  TSpriteEngine engine{&images, &canvas};
  Session session;
  StateMachine states;
  RandomGen rng;
  InputState input;
  Keyboard keys{&input};
  Mouse mouse{&input};
  std::vector<std::string> sounds;  // every PlaySound name, in order
  TGProc gproc{MakePlayContext(engine, session, states, rng)};
  Battlefield& field = gproc.Field;

  // --- Sprites ---
  // An actor of play is made for this world's controller, as the game's
  // controller makes its own; any other sprite just on the engine.
  template <class T, class... A>
  T* Spawn(A&&... args) {
    if constexpr (std::is_constructible_v<T, TSpriteEngine*, TGProc&, A&&...>)
      return engine.Spawn<T>(gproc, std::forward<A>(args)...);
    else
      return engine.Spawn<T>(std::forward<A>(args)...);
  }
  // Sprites of a kind that are not marked dead.
  int CountLive(Tag tag) const;
  // Sprites of a kind still listed, dead ones included.
  int CountListed(Tag tag) const;
  // The live sprites of a kind, in list order, cast to the class of the tag.
  template <class T>
  std::vector<T*> Live(Tag tag) const {
    std::vector<T*> out;
    for (int i = 0; i < engine.SpriteCount(); ++i) {
      TSprite* s = engine.SpriteAt(i);
      if (s->Is(tag) && !s->IsDead) out.push_back(static_cast<T*>(s));
    }
    return out;
  }
  // The first live sprite of a kind, or null.
  template <class T>
  T* First(Tag tag) const {
    std::vector<T*> v = Live<T>(tag);
    return v.empty() ? nullptr : v.front();
  }

  // --- Running ---
  // n ticks of play: RemoveDead, DrawAll, MoveAll(1.0), then the controller's Tick.
  void RunTicks(int n);
  // n full frames of play: as RunTicks with the HUD drawn after the sprite
  // pass, as the game renders (the HUD counts the banner and bonus timers).
  void RunFrames(int n);
  // n sprite passes without the controller: RemoveDead, DrawAll, MoveAll(1.0).
  void MoveSprites(int n);
  // Frees what the last pass marked dead.
  void Flush() { engine.RemoveDead(); }

  // --- Stage ---
  // Holds the controller's own spawning off (see the top of this file).
  void QuietController();
  // `setting` as both the base and the table in force for every stage.
  void FillLevelTables(const TLevelSetting& setting);
  // The real setup of `stage` with the test table: SetupStageWithScenery.
  void StartStage(int stage);
  // Ends the banner as the HUD does, without drawing it.
  void SkipBanner();
  TLevelSetting& Level() { return gproc.Ctx.Level(); }
  GridCell& Cell(int row, int col) { return field.FieldGrid.At(row, col); }

  // --- Observations ---
  int SoundCount(const std::string& name) const;
  // The texts drawn on the canvas since the last canvas.Clear(), in order.
  std::vector<std::string> TextsDrawn() const;
  // The draw commands of one image since the last canvas.Clear().
  std::vector<DrawCmd> DrawsOf(const std::string& image) const;
  // A generator in the same state as the game's, to predict its next draws.
  RandomGen Twin() const {
    RandomGen t;
    t.Seed(rng.State());
    return t;
  }
};

// The same world as a gtest fixture: TEST_F(PlayFixture, ...) or derive.
class PlayFixture : public ::testing::Test, public PlayWorld {};

// --- Grid helpers the actor tests share ---
inline float Cx(int col) { return CellGrid::CentreXOf(col); }
inline float Cy(int row) { return CellGrid::CentreYOf(row); }
using Cells = std::vector<std::pair<int, int>>;  // (row, col)
// The cells a soldier has marked as taken, row by row.
Cells MarkedCells(PlayWorld& w);
class TGrib;
// An ordinary mushroom (kind 1) standing exactly on the centre of its cell.
TGrib* PlantAt(PlayWorld& w, int row, int col);

}  // namespace zx
