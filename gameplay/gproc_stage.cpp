// Stage lifecycle of the controller: setting a stage up, clearing the
// field, losing a life and moving on to the next stage, and the stage table
// derived from the file and the difficulty.
#include <string>

#include "actors/actor_common.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

// Mushrooms a lost life takes off the field.
constexpr int kLifeLossMushrooms = 10;

// The sprites a stage clear spares: the pointer, mushrooms and scenery.
bool SurvivesStageClear(const TSprite& s) {
  return s.Is(tags::kCursor) || s.Is(tags::kGrib) || s.Is(tags::kTree) || s.Is(tags::kElka) ||
         s.Is(tags::kMObject) || s.Is(tags::kRedut);
}

// Stands the hero sprite's scaled picture on the bottom edge.
void PlaceHero(TKobrik& k) {
  k.X = kScreenWidth / 2.0f;
  k.Y = kScreenHeight - (static_cast<float>(k.VisibleHeight()) + k.OffsetY) * k.ScaleY;
}

}  // namespace

void TGProc::SetupStage() {
  if (Ctx.reseed) Ctx.reseed();
  LevelBannerTicks = 300;
  Phase = kPhaseSpawning;
  Field.AimX = kScreenWidth / 2;

  Field.HeroPickupActive = false;
  TKobrik* walker = Ctx.engine->Spawn<TKobrik>(*this, kKobrikWalker);
  PlaceHero(*walker);
  Field.HeroWalker = walker;
  TKobrik* shooter = Ctx.engine->Spawn<TKobrik>(*this, kKobrikShooter);
  PlaceHero(*shooter);
  Field.HeroShooter = shooter;

  if (Ctx.mouse) Ctx.mouse->UpdateMouse();

  Session& s = *Ctx.session;
  s.Breakthroughs = 0;
  s.EnemiesAlive = 0;
  SoldierTimer = 30;
  SoldiersSpawned = 0;
  PlantTimer = 5;
  MushroomsPlanted = 0;
  Planting = true;
  HarvestTimer = 0;
  HarvestDone = false;
  PlaneRequested = false;
  Field.FriendlyPlaneFlying = 0;
  CompleteTimer = 50;
  Field.EnemiesActive = true;
  Field.FullClearing = false;

  // The countdowns start from the table as the previous setup left it.
  TLevelSetting& level = Ctx.Level();
  for (int i = 0; i < kSpawnerCount; ++i) SpawnTimers[static_cast<size_t>(i)] = IntervalField(level, i);

  Field.StageStarted = false;
  if (Field.ResetBonusesPending) {
    Field.ResetBonusSlots();
    Field.ResetBonusesPending = false;
  }
  Field.PlaceHelmetSlots();
  InitLevelTable();
  ApplyDifficulty();
}

void TGProc::SetupStageWithScenery() {
  SetupStage();
  Ctx.engine->Spawn<TRedut>(*this);
  Field.FieldGrid.Rebuild();
  CreateScenery();
}

void TGProc::ClearStage() {
  Phase = kPhaseClosed;
  if (TKobrik* w = Field.HeroWalker.Get()) w->Dead();
  if (TKobrik* s = Field.HeroShooter.Get()) s->Dead();
  ScanSprites(*Ctx.engine, [](TSprite& s) {
    if (!SurvivesStageClear(s) && !s.IsDead) s.Dead();
    return false;
  });
}

void TGProc::ClearAll() {
  Field.FullClearing = true;
  // Dead handlers may create sprites (blast puffs); later passes take them too.
  for (int pass = 0; pass < 3; ++pass) {
    ScanSprites(*Ctx.engine, [](TSprite& s) {
      if (!s.Is(tags::kCursor)) s.Dead();
      return false;
    });
  }
  ClearStage();
}

void TGProc::LoseLife() {
  Session& s = *Ctx.session;
  if (s.Lives <= 1) {
    Ctx.states->EnterState(gsGameOver);
    return;
  }
  --s.Lives;
  ClearStage();
  SetupStage();
  Planting = false;  // an unfinished first planting is abandoned
  Ctx.states->LeaveState(gsPlaying);
  Ctx.states->EnterState(gsPlaying);
  ClearMushrooms(*Ctx.engine, kLifeLossMushrooms);
}

void TGProc::AdvanceStage() {
  Session& s = *Ctx.session;
  if (s.Stage == kStageCount) {
    Ctx.states->EnterState(gsVictoryScene);
  } else if (s.Stage == 5 || s.Stage == 10) {
    ClearAll();
    ++s.Stage;
    Ctx.states->EnterState(gsBriefingScene);
  } else {
    ClearStage();
    ++s.Stage;
    SetupStage();
    Ctx.states->EnterState(gsPlaying);
  }
}

void TGProc::InitLevelTable() {
  const int difficulty = Ctx.session->Difficulty;
  for (int st = 1; st <= kStageCount; ++st) {
    TLevelSetting& l = Ctx.session->LevelSettings[static_cast<size_t>(st)];
    l.SoldierCount = difficulty == 0 ? st + 24 : difficulty == 2 ? 2 * st + 20 : st + 35;
    l.GrenadeCount = 15;
    const int block = (st - 1) / 5 + 1;
    l.RedutImage = "redut_" + std::to_string(block);
    l.BackgroundImage = "fon_" + std::to_string(block);
  }
}

void TGProc::ApplyDifficulty() {
  const int difficulty = Ctx.session->Difficulty;
  // Mushrooms, the two mushroom intervals, the four enemy intervals, the limit.
  int mushrooms = 0, mushroomTimers = 0, enemyTimers = 0, limit = 0;
  if (difficulty == 0) {
    mushrooms = -5;
    mushroomTimers = -1000;
    enemyTimers = 1000;
    limit = 2;
  } else if (difficulty == 2) {
    mushrooms = 5;
    mushroomTimers = 1000;
    enemyTimers = -500;
    limit = -2;
  }
  for (int st = 1; st <= kStageCount; ++st) {
    const TLevelSetting& b = Ctx.session->BaseLevelSettings[static_cast<size_t>(st)];
    TLevelSetting& l = Ctx.session->LevelSettings[static_cast<size_t>(st)];
    l.MushroomCount = b.MushroomCount + mushrooms;
    l.MazytInterval = b.MazytInterval + mushroomTimers;
    l.PrizMushroomInterval = b.PrizMushroomInterval + mushroomTimers;
    l.PlaneInterval = b.PlaneInterval + enemyTimers;
    l.Nemec4Interval = b.Nemec4Interval + enemyTimers;
    l.Nemec3Interval = b.Nemec3Interval + enemyTimers;
    l.Nemec7Interval = b.Nemec7Interval + enemyTimers;
    l.BreakthroughLimit = b.BreakthroughLimit + limit;
  }
}

void TGProc::HideDust() {
  ScanSprites(*Ctx.engine, [](TSprite& s) {
    if (s.Is(tags::kDust)) s.Visible = false;
    return false;
  });
}

void TGProc::ToggleScenery() {
  ScanSprites(*Ctx.engine, [](TSprite& s) {
    if (s.Is(tags::kTree) || s.Is(tags::kElka) || s.Is(tags::kMObject)) s.Visible = !s.Visible;
    return false;
  });
}

}  // namespace zx
