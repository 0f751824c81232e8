// One tick of stage rules, run after the frame's sprite pass: the score
// drain, the initial planting, the fire input, the wave, the end of the
// stage, the breakthrough limit and the spawners.
#include "actors/actor_common.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

constexpr int kHarvestPoints = 5;

bool IsPlantingStage(int stage) { return stage == 1 || stage == 6 || stage == 11; }

}  // namespace

// The wave step runs before the end check, so the tick that creates the last soldier already sees
// the new phase. Entering the stage-complete state does not cut the tick short: the later steps
// still run.
void TGProc::Tick() {
  DrainScore();
  PlantStep();
  ReadFireInput();
  SpawnWaveStep();
  CheckStageEnd();
  CheckBreakthroughLimit();
  RunIntervalSpawners();
  ServePlaneRequest();
}

void TGProc::DrainScore() {
  Session& s = *Ctx.session;
  int step = 0;
  // A large sum drains fast and then slows down. From 1234 it takes 3 ticks of 100 to reach 934,
  // 84 ticks of 10 to reach 94, then 94 ticks of 1. The step never exceeds what is pending, so no
  // points are gained or lost.
  if (s.PendingScore > 1000) {
    step = 100;
  } else if (s.PendingScore > 100) {
    step = 10;
  } else if (s.PendingScore > 0) {
    step = 1;
  }
  if (step > 0) {
    s.SetScore(s.GetScore() + step);
    s.PendingScore -= step;
  }
  if (s.PendingScore <= 0) s.PendingScore = 0;
}

void TGProc::PlantStep() {
  if (!Planting) return;
  --PlantTimer;
  const int count = Ctx.Level().MushroomCount;
  if (!IsPlantingStage(Ctx.session->Stage) || PlantTimer > 0 || MushroomsPlanted >= count) return;
  const int c = Ctx.Random(23);
  const int r = Ctx.Random(13) + 1;
  if (Field.FieldGrid.Free(r + 1, c + 1)) {
    ++MushroomsPlanted;
    PlantInCell(c, r, 0);
  }
  // A failed try also waits ten ticks but is not counted, so planting goes on until the full
  // number stands.
  PlantTimer = 10;
  if (MushroomsPlanted >= count) Planting = false;
}

void TGProc::ReadFireInput() {
  if (!Ctx.Playing()) return;
  bool fire = false;
  if (Ctx.mouse) {
    Ctx.mouse->UpdateMouse();
    Field.AimX += Ctx.mouse->DeltaX();
    fire = Ctx.mouse->MouseButton(0);
  }
  if (!fire) fire = Ctx.KeyHeld(Ctx.session->ControlKeys[2]);
  if (!fire) return;
  if (TKobrik* shooter = Field.HeroShooter.Get()) shooter->Fire();
}

void TGProc::SpawnWaveStep() {
  // The timer stands still until DrawHud ends the banner and sets StageStarted, so the first
  // soldier comes on the 30th tick after that.
  if (Phase != kPhaseSpawning || !Field.StageStarted) return;
  --SoldierTimer;
  if (SoldiersSpawned < Ctx.Level().SoldierCount && SoldierTimer <= 0) SpawnWaveSoldier();
}

void TGProc::CheckStageEnd() {
  const Session& s = *Ctx.session;
  // No enemies are alive before the first soldier enters either, so without the phase test the
  // stage would end at once. The last test keeps a broken line from counting as a win.
  if (s.EnemiesAlive > 0 || Phase == kPhaseSpawning || s.Lives <= 0 ||
      s.Breakthroughs >= Ctx.Level().BreakthroughLimit)
    return;
  HarvestStep();
  if (!HarvestDone) return;
  --CompleteTimer;
  if (CompleteTimer <= 0) Ctx.states->EnterState(gsStageComplete);
}

void TGProc::HarvestStep() {
  --HarvestTimer;
  // The timer is 0 at setup, so the first mushroom is harvested at once and the others follow ten
  // ticks apart.
  if (HarvestTimer > 0 || HarvestDone) return;
  TGrib* found = nullptr;
  ScanTagged<TGrib>(*Ctx.engine, tags::kGrib, [&](TGrib& g) {
    if (!IsOrdinaryMushroomImage(g.ImageName()) || g.Growth <= 1) return false;
    found = &g;
    return true;
  });
  if (found == nullptr) {
    HarvestDone = true;
    CompleteTimer = 200;
    return;
  }
  TGrib& g = *found;
  // Back at growth 1 the mushroom fails the scan's test, so the next step finds another one and
  // the harvest can finish.
  g.Growth = 1;
  g.AnimPos = 0;
  g.SetAnim(g.ImageName(), 0, 1, 0.05f, false, false, true, 0);
  Ctx.engine->Spawn<TDust>(*this, kDustPuff, g.BaseX, g.BaseY, 15);
  Ctx.engine->Spawn<TText>(*this, g.X + 15, g.Y - 15, kHarvestPoints);
  Ctx.PlaySound("grib_effect");
  HarvestTimer = 10;
}

void TGProc::CheckBreakthroughLimit() {
  const TLevelSetting& level = Ctx.Level();
  if (Ctx.session->Breakthroughs < level.BreakthroughLimit || Phase == kPhaseClosed) return;
  for (int i = 0; i < level.GrenadeCount; ++i) {
    TGranata* g = Ctx.engine->Spawn<TGranata>(*this);
    g->X = static_cast<float>(Ctx.Random(kScreenWidth - 100) + 50);
    g->Y = Field.RedutLineY - 10;
  }
  // Closing the phase makes the grenades fall only once and also stops the wave.
  Phase = kPhaseClosed;
}

void TGProc::RunIntervalSpawners() {
  for (int i = 0; i < kSpawnerCount; ++i) {
    int& timer = SpawnTimers[static_cast<size_t>(i)];
    --timer;
    if (timer > 0) continue;
    RunSpawner(i);
    int& interval = IntervalField(Ctx.Level(), i);
    // The fallback is written into the level table through the reference. With an interval of 0
    // the spawner fires on the first tick, then every 1500.
    if (interval <= 0) interval = kFallbackInterval;
    timer = interval;
  }
}

void TGProc::ServePlaneRequest() {
  if (PlaneRequested) LaunchFriendlyPlane();
}

}  // namespace zx
