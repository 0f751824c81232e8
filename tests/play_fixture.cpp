/*
 * Builds the in-memory battlefield that play tests run on and gives them ways to drive and inspect
 * it. The constructor fills picture and font lists with metadata, points the controller's context
 * at the world's own members, writes the level tables and then silences the spawners. From there a
 * test spawns sprites, advances time through passes of cleanup, drawing and movement, with or
 * without the controller's tick, and reads back sprites, sounds and draw commands. A dead sprite
 * stays listed until the cleanup of the next pass, so it can still be examined after the pass that
 * killed it.
 */
#include "tests/play_fixture.h"

#include <memory>

#include "actors/mushrooms.h"

namespace zx {

namespace {

// One picture's frame size and frame count. Frames are taken to lie in a single row, so the
// texture width follows from width times frames.
struct GameImage {
  const char* name;
  int width, height, frames;
};

// The sizes the data generator writes (zarvex --list-images).
constexpr GameImage kGameImages[] = {
    {"logo", 600, 300, 1},
    {"back", 800, 600, 1},
    {"cursor", 32, 32, 5},
    {"fon_1", 800, 600, 1},
    {"fon_2", 800, 600, 1},
    {"fon_3", 800, 600, 1},
    {"redut_1", 800, 112, 2},
    {"redut_2", 800, 112, 2},
    {"redut_3", 800, 112, 2},
    {"particle", 32, 32, 4},
    {"text", 32, 32, 1},
    {"tree_1", 100, 130, 2},
    {"tree_2", 100, 130, 2},
    {"tree_3", 100, 130, 2},
    {"tree_4", 100, 130, 2},
    {"pen_1", 70, 60, 2},
    {"pen_2", 70, 60, 2},
    {"elka_1", 120, 260, 2},
    {"fonar", 90, 220, 2},
    {"elka_0", 130, 546, 2},
    {"kobrik", 78, 150, 8},
    {"kobrik_diwet", 78, 150, 4},
    {"kobrik_strelba", 78, 150, 4},
    {"kobrik_dead", 78, 150, 8},
    {"kobrik_priz", 78, 150, 6},
    {"kobrik_bullet", 16, 24, 1},
    {"golova_kobriki", 64, 64, 1},
    {"golova_nemca", 64, 64, 1},
    {"kaska", 48, 40, 2},
    {"bonus_label", 64, 64, 6},
    {"nemec_1", 64, 64, 8},
    {"nemec_1_left", 64, 64, 8},
    {"nemec_1_right", 64, 64, 8},
    {"nemec_2", 64, 64, 8},
    {"nemec_2_left", 64, 64, 8},
    {"nemec_2_right", 64, 64, 8},
    {"nemec_3", 64, 64, 8},
    {"nemec_3_bomba", 64, 64, 6},
    {"nemec_4", 64, 64, 8},
    {"nemec_4_left", 64, 64, 8},
    {"nemec_4_right", 64, 64, 8},
    {"nemec_5", 64, 64, 8},
    {"nemec_5_left", 64, 64, 8},
    {"nemec_5_right", 64, 64, 8},
    {"nemec_6", 64, 64, 8},
    {"nemec_7", 64, 64, 8},
    {"nemec_7_ogon", 64, 128, 6},
    {"parawyt", 66, 80, 2},
    {"plane_nem", 160, 96, 4},
    {"plane_rus", 160, 96, 4},
    {"avia_bomb", 32, 48, 1},
    {"bomba", 40, 40, 1},
    {"raketa", 20, 48, 1},
    {"granata", 32, 32, 1},
    {"dust_1", 64, 64, 6},
    {"dust_2", 64, 64, 6},
    {"dust_3", 64, 64, 6},
    {"grib_1", 48, 48, 5},
    {"grib_2", 48, 48, 5},
    {"grib_3", 48, 48, 5},
    {"grib_4", 48, 48, 5},
    {"grib_5", 48, 48, 5},
    {"grib_mazyt", 48, 48, 6},
    {"grib_priz", 48, 48, 6},
    {"bonus_gun", 48, 48, 8},
    {"bonus_magnit", 48, 48, 8},
    {"bonus_rocket", 48, 48, 8},
    {"bonus_zamedl", 48, 48, 8},
    {"bonus_4", 48, 48, 8},
    {"bonus_x5", 48, 48, 8},
    {"bonus_7", 48, 48, 8},
    {"bonus_lopata", 48, 48, 8},
    {"bonus_gr_plus", 48, 48, 8},
    {"gszast_general", 360, 420, 1},
    {"gszast_general_rot", 60, 36, 2},
    {"gszast_kobrik", 360, 420, 1},
    {"gszast_kobrik_glaz", 70, 24, 1},
    {"gszast_kobrik_rot", 44, 26, 3},
    {"gszast_oblaco", 500, 260, 1},
    {"gszast_oblaco_2", 500, 260, 1},
    {"scr_scene_game_over", 800, 600, 1},
    {"scr_scene_victory", 800, 600, 1},
    {"zvezda", 96, 96, 8},
};

}  // namespace

// The intervals run from 1900 to 2900 in steps of 200, so a timer's value tells which field it
// came from. Fields not set here keep the defaults of TLevelSetting.
TLevelSetting TestLevelSetting() {
  TLevelSetting s;
  s.MushroomCount = 20;
  s.MazytInterval = 1900;
  s.PrizMushroomInterval = 2100;
  s.PlaneInterval = 2300;
  s.Nemec4Interval = 2500;
  s.Nemec3Interval = 2700;
  s.Nemec7Interval = 2900;
  s.BreakthroughLimit = 5;
  return s;
}

void AddGameImages(ImageList& images) {
  for (const GameImage& pic : kGameImages) {
    auto img = std::make_unique<TImage>();
    img->name = pic.name;
    img->patternWidth = pic.width;
    img->patternHeight = pic.height;
    img->patternCount = pic.frames;
    // "kobrik" with 8 frames of 78 by 150 gets a texture of 624 by 150. No pixels are loaded.
    img->textureWidth = pic.width * pic.frames;
    img->textureHeight = pic.height;
    images.Add(std::move(img));
  }
}

void AddPlayFonts(FontList& fonts) {
  for (auto [name, size] : {std::pair{kFontSmall, 17}, std::pair{kFontLarge, 30}}) {
    auto f = std::make_unique<TFont>();
    f->name = name;
    f->size = size;
    fonts.Add(std::move(f));
  }
}

// The context receives raw pointers to sibling members, so they stay valid just as long as this
// object does.
PlayWorld::PlayWorld() {
  AddGameImages(images);
  AddPlayFonts(fonts);
  rng.Seed(kPlaySeed);
  PlayContext& c = gproc.Ctx;
  c.keys = &keys;
  c.mouse = &mouse;
  c.canvas = &canvas;
  c.images = &images;
  c.fonts = &fonts;
  c.playSound = [this](const std::string& name) { sounds.push_back(name); };
  FillLevelTables(TestLevelSetting());
  states.Store(gsPlaying);
  // Must follow FillLevelTables, which would otherwise put back the soldier count and breakthrough
  // limit changed here.
  QuietController();
}

// Members are destroyed in reverse order, so gproc goes before engine. Without this clear, sprites
// would outlive the controller they refer to.
PlayWorld::~PlayWorld() {
  // Free the sprites while the controller they were made for is still there.
  engine.Clear();
}

int PlayWorld::CountLive(Tag tag) const {
  int n = 0;
  for (int i = 0; i < engine.SpriteCount(); ++i) {
    const TSprite* s = engine.SpriteAt(i);
    if (s->Is(tag) && !s->IsDead) ++n;
  }
  return n;
}

int PlayWorld::CountListed(Tag tag) const {
  int n = 0;
  for (int i = 0; i < engine.SpriteCount(); ++i)
    if (engine.SpriteAt(i)->Is(tag)) ++n;
  return n;
}

// Cleanup comes first, so sprites that die in the last pass remain listed on return and pointers
// to them are still valid until the next pass or Flush.
void PlayWorld::MoveSprites(int n) {
  for (int i = 0; i < n; ++i) {
    engine.RemoveDead();
    engine.DrawAll();
    engine.MoveAll(1.0f);
  }
}

void PlayWorld::RunTicks(int n) {
  for (int i = 0; i < n; ++i) {
    MoveSprites(1);
    gproc.Tick();
  }
}

void PlayWorld::RunFrames(int n) {
  for (int i = 0; i < n; ++i) {
    MoveSprites(1);
    gproc.DrawHud();
    gproc.Tick();
  }
}

// Changes the table in force but leaves BaseLevelSettings alone.
void PlayWorld::QuietController() {
  gproc.Phase = kPhaseSpawning;  // no harvest, no stage end
  field.StageStarted = true;     // the hero may move and fire
  gproc.Planting = false;
  gproc.SpawnTimers.fill(kQuietInterval);
  gproc.PlaneRequested = false;
  // Both are rewritten by the next real setup.
  for (TLevelSetting& s : session.LevelSettings) {
    s.SoldierCount = 0;
    s.BreakthroughLimit = kQuietInterval;
  }
}

// Stages count from 1, so entry 0 is not written.
void PlayWorld::FillLevelTables(const TLevelSetting& setting) {
  for (int i = 1; i <= kStageCount; ++i) {
    session.BaseLevelSettings[static_cast<size_t>(i)] = setting;
    session.LevelSettings[static_cast<size_t>(i)] = setting;
  }
}

// Stage and state are stored before the setup runs, so it works with the new values.
void PlayWorld::StartStage(int stage) {
  session.Stage = stage;
  states.Store(gsPlaying);
  gproc.SetupStageWithScenery();
}

void PlayWorld::SkipBanner() {
  gproc.LevelBannerTicks = 0;
  field.StageStarted = true;
}

int PlayWorld::SoundCount(const std::string& name) const {
  int n = 0;
  for (const std::string& s : sounds)
    if (s == name) ++n;
  return n;
}

std::vector<std::string> PlayWorld::TextsDrawn() const {
  std::vector<std::string> out;
  for (const DrawCmd& c : canvas.Commands())
    if (c.op == DrawCmd::kText) out.push_back(c.text);
  return out;
}

std::vector<DrawCmd> PlayWorld::DrawsOf(const std::string& image) const {
  std::vector<DrawCmd> out;
  // Commands without an image are skipped before the name is read.
  for (const DrawCmd& c : canvas.Commands())
    if (c.image != nullptr && c.image->name == image) out.push_back(c);
  return out;
}

Cells MarkedCells(PlayWorld& w) {
  Cells out;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 1; c <= kGridCols; ++c)
      if (w.Cell(r, c).SoldierHere != 0) out.emplace_back(r, c);
  return out;
}

// A mushroom stands 10 above its planting point, hence the added 10: row 9 has its centre at 298,
// so 308 is passed. The constructor takes column before row.
TGrib* PlantAt(PlayWorld& w, int row, int col) { return w.Spawn<TGrib>(1, Cx(col), Cy(row) + 10, col, row); }

}  // namespace zx
