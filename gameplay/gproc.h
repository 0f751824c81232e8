// The stage controller: sets a stage up, runs its rules once per tick of
// play, decides when it is won or a life is lost, and clears the field
// between stages. One instance lives for the whole run; it owns the
// Battlefield and reaches everything else through its PlayContext.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "core/level_settings.h"
#include "gameplay/battlefield.h"
#include "gameplay/play_context.h"

namespace zx {

class TGrib;

// Phase of a stage.
constexpr uint8_t kPhaseWaveComplete = 0;  // every wave soldier has been created
constexpr uint8_t kPhaseClosed = 1;        // grenades dropped, or the stage is being cleared
constexpr uint8_t kPhaseSpawning = 2;      // the wave is still entering

// The six interval spawners, in the order of the interval fields.
constexpr int kSpawnMazyt = 0;
constexpr int kSpawnPrizMushroom = 1;
constexpr int kSpawnPlane = 2;
constexpr int kSpawnNemec4 = 3;
constexpr int kSpawnNemec3 = 4;
constexpr int kSpawnNemec7 = 5;
constexpr int kSpawnerCount = 6;
// What a non-positive interval becomes after its spawner fired at once.
constexpr int kFallbackInterval = 1500;

// The interval field of spawner i (kSpawnMazyt..kSpawnNemec7).
inline int& IntervalField(TLevelSetting& s, int i) {
  switch (i) {
    case kSpawnMazyt:
      return s.MazytInterval;
    case kSpawnPrizMushroom:
      return s.PrizMushroomInterval;
    case kSpawnPlane:
      return s.PlaneInterval;
    case kSpawnNemec4:
      return s.Nemec4Interval;
    case kSpawnNemec3:
      return s.Nemec3Interval;
    default:
      return s.Nemec7Interval;
  }
}

class TGProc {
 public:
  explicit TGProc(PlayContext ctx) : Ctx(std::move(ctx)) {}
  TGProc(const TGProc&) = delete;
  TGProc& operator=(const TGProc&) = delete;

  PlayContext Ctx;
  Battlefield Field;

  int LevelBannerTicks = 0;      // ticks left of the "Level n" banner; 300 at setup, counted by the HUD
  uint8_t Phase = kPhaseClosed;  // no stage runs before the first setup
  int SoldierTimer = 30;         // ticks to the next wave soldier
  int SoldiersSpawned = 0;
  int PlantTimer = 5;  // ticks to the next planting attempt
  int MushroomsPlanted = 0;
  std::array<int, kSpawnerCount> SpawnTimers{};
  int HarvestTimer = 0;
  bool HarvestDone = false;
  int CompleteTimer = 50;       // ticks from the harvest's end to the stage-complete screen
  bool Planting = false;        // the block's initial planting still runs
  bool PlaneRequested = false;  // set by the friendly-plane bonus; served on the next tick

  // --- Stage lifecycle ---
  // SetupStageWithScenery, the stage-complete screen and LoseLife: start or
  // restart the current stage (hero pair, counters, timers, bonus reset, table).
  void SetupStage();
  // Leaving the briefing: SetupStage, then the redoubt, a fresh grid and the
  // block's scenery with its cells marked.
  void SetupStageWithScenery();
  // The gsPlaying tick handler, after the frame is presented: one tick of rules.
  void Tick();
  // Stage complete, ClearAll, LoseLife: Dead on the hero pair and on every
  // sprite but the cursor, mushrooms and scenery.
  void ClearStage();
  // Leaving a block, game over, victory, quitting to the menu: Dead on every
  // sprite but the cursor, the redoubt included.
  void ClearAll();
  // The hero walker once its death has played out: restart the stage, or game over.
  void LoseLife();
  // The stage-complete screen once its panel has slid out: victory, the next
  // block's briefing, or straight on to the next stage.
  void AdvanceStage();

  // --- Steps of Tick, in their order (public so tests can drive one) ---
  void DrainScore();              // PendingScore into the score by 100, 10 or 1
  void PlantStep();               // initial planting of stages 1, 6 and 11
  void ReadFireInput();           // mouse delta into AimX; fire button or key asks HeroShooter to Fire
  void SpawnWaveStep();           // wave soldiers while Phase is spawning and the stage has started
  void CheckStageEnd();           // harvest, then the stage-complete screen
  void CheckBreakthroughLimit();  // the grenade rain once the line is broken
  void RunIntervalSpawners();     // the six countdowns and their spawners
  void ServePlaneRequest();       // launches a friendly plane when one was requested
  // CheckStageEnd: one step of the end-of-stage harvest of grown mushrooms.
  void HarvestStep();

  // --- Spawners ---
  void SpawnWaveSoldier();    // one TNemec at the stage's entry column
  int WaveEntryColumn();      // zero-based entry column; draws as the stage requires
  void RunSpawner(int i);     // spawner i of the table of interval spawners
  void SpawnMazytMushroom();  // kind 6 in a free cell, or nothing
  void SpawnPrizMushroom();   // kind 7 in a free cell, or nothing
  void SpawnEnemyPlane();     // a TPlane_nem across the top, either way
  void SpawnNemec4();
  void SpawnNemec3();
  void SpawnNemec7();
  void LaunchFriendlyPlane();  // a TPlane_rus unless one is flying
  // The planters (initial planting, spawners, the mushroom bonus), after they
  // checked the zero-based cell (c0, r0): draws x, then y, then the kind when
  // `kind` is 0, and creates the mushroom in grid cell (r0 + 1, c0 + 1).
  TGrib* PlantInCell(int c0, int r0, int kind);
  // A special soldier drawn for a scenery column enters one column left of it.
  int SceneryAdjustedColumn(int col) const;
  // Columns of the current background's trees and lamps (no paratroopers there).
  bool IsSceneryColumn(int col) const;

  // --- Stage table ---
  void InitLevelTable();   // SetupStage: wave sizes, grenade count, pictures per block
  void ApplyDifficulty();  // SetupStage, last: LevelSettings from BaseLevelSettings

  // --- Scenery ---
  void CreateScenery();  // SetupStageWithScenery: the block's scenery sprites and marked cells
  void HideDust();       // entering pause, stage complete and the exit prompt
  void ToggleScenery();  // entering the exit prompt and resuming from it

  // --- Drawing, called by the render handlers ---
  void DrawBackground();      // the stage's picture stretched over the screen
  void DrawBackdrop();        // background and redoubt pictures by stage number
  void DrawSceneryOverlay();  // the block's scenery as still pictures
  // Play, pause, stage complete and exit prompt: portraits, score, lives,
  // enemies, bonuses, helmets, banner; also counts bonus timers and the banner.
  void DrawHud();

  // --- Grid lookups, used by the enemy planes ---
  int ColumnAt(float x) const { return Field.FieldGrid.ColumnAt(x); }
  int RowAt(float y) const { return Field.FieldGrid.RowAt(y); }
};

}  // namespace zx
