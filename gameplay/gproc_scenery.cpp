// Each block's battlefield: the background, the redoubt and the scenery,
// as sprites during play and as still pictures over a frozen or cleared
// field.
#include <string>

#include "actors/scenery.h"
#include "gameplay/gproc.h"

namespace zx {

namespace {

// Stretched over the screen with a plain copy; the colour only carries the alpha byte.
constexpr Argb kBackgroundVertex = 0x00FFFFFF;
constexpr float kBackdropRedutTop = 435;

// cx and cy give the picture's centre, not its corner, because DrawCentred subtracts half the
// pattern size from each.
struct StillPicture {
  const char* image;
  float cx, cy;
};

// These centres repeat the ones CreateScenery gives its sprites, within a pixel (tree_1 is at 244
// here and 245 there). Move a tree in both places, or it jumps when the still pictures replace the
// sprites.
constexpr StillPicture kBlock1Scenery[] = {
    {"tree_1", 152, 244}, {"tree_2", 288, 109}, {"tree_3", 674, 156}, {"tree_4", 474.5f, 288}};
constexpr StillPicture kBlock2Scenery[] = {
    {"elka_1", 547, 200}, {"pen_1", 195, 150}, {"pen_2", 401, 390}, {"pen_2", 650, 125}};
constexpr StillPicture kBlock3Scenery[] = {{"fonar", 234, 187}};

// The block (1..3) of a stage number, 0 outside the campaign.
int BlockOfStage(int stage) {
  if (stage >= 1 && stage <= 5) return 1;
  if (stage >= 6 && stage <= 10) return 2;
  if (stage >= 11 && stage <= 15) return 3;
  // Zero makes DrawBackdrop return early and DrawSceneryOverlay draw nothing.
  return 0;
}

// The row comes first, then the column, both counted from one as in the planters' Free(r + 1, c +
// 1).
void MarkCell(CellGrid& grid, int row, int col) { grid.At(row, col).MushroomsHere = 1; }

void DrawStretchedBackground(const PlayContext& ctx, const std::string& image) {
  if (!ctx.canvas) return;
  const RectF screen{0, 0, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
  ctx.canvas->DrawImageStretched(ctx.Image(image), 0, screen, kBackgroundVertex, kBackgroundVertex,
                                 kBackgroundVertex, kBackgroundVertex, kFxCopy);
}

// Frame 1 of the picture with its centre on (cx, cy).
void DrawCentred(const PlayContext& ctx, const char* image, float cx, float cy) {
  // A missing image is skipped, but the canvas is used unchecked, so callers must test it first,
  // as DrawSceneryOverlay does.
  const TImage* img = ctx.Image(image);
  if (!img) return;
  ctx.canvas->DrawImage(img, 1, cx - img->patternWidth / 2.0f, cy - img->patternHeight / 2.0f, kFxBlend);
}

template <size_t N>
void DrawStills(const PlayContext& ctx, const StillPicture (&pictures)[N]) {
  for (const StillPicture& p : pictures) DrawCentred(ctx, p.image, p.cx, p.cy);
}

}  // namespace

void TGProc::CreateScenery() {
  TSpriteEngine& e = *Ctx.engine;
  CellGrid& grid = Field.FieldGrid;
  // The choice rests on the level table's image name, so SetupStage must have filled the table
  // first. SetupStageWithScenery also rebuilds the grid before this call, so the marks go onto the
  // new grid.
  const std::string& bg = Ctx.Level().BackgroundImage;
  if (bg == "fon_1") {
    e.Spawn<TTree>(*this, 1, 152.0f, 245.0f);
    e.Spawn<TTree>(*this, 2, 288.0f, 109.0f);
    e.Spawn<TTree>(*this, 3, 674.0f, 156.0f);
    e.Spawn<TTree>(*this, 4, 475.0f, 288.0f);
    // The marked columns 9, 5, 14 and 20 are the same ones IsSceneryColumn lists for fon_1. Keep
    // the two lists in step when scenery moves.
    MarkCell(grid, 4, 9);
    MarkCell(grid, 8, 5);
    MarkCell(grid, 9, 14);
    MarkCell(grid, 6, 20);
  } else if (bg == "fon_2") {
    e.Spawn<TElka>();
    e.Spawn<TM_Object>(*this, 0, 547.0f, 200.0f);
    e.Spawn<TTree>(*this, 5, 195.0f, 150.0f);
    e.Spawn<TTree>(*this, 6, 401.0f, 390.0f);
    e.Spawn<TTree>(*this, 6, 650.0f, 125.0f);
    MarkCell(grid, 5, 6);
    MarkCell(grid, 12, 12);
    MarkCell(grid, 10, 17);
    MarkCell(grid, 4, 19);
  } else if (bg == "fon_3") {
    e.Spawn<TM_Object>(*this, 1, 234.0f, 187.0f);
    MarkCell(grid, 9, 8);
  }
}

void TGProc::DrawBackground() { DrawStretchedBackground(Ctx, Ctx.Level().BackgroundImage); }

// Names are built from the stage number instead of the level table: stage 7 is block 2, which
// gives fon_2 and redut_2.
void TGProc::DrawBackdrop() {
  const int block = BlockOfStage(Ctx.session->Stage);
  if (block == 0 || !Ctx.canvas) return;
  const std::string n = std::to_string(block);
  DrawStretchedBackground(Ctx, "fon_" + n);
  Ctx.canvas->DrawImage(Ctx.Image("redut_" + n), 1, 0, kBackdropRedutTop, kFxBlend);
}

void TGProc::DrawSceneryOverlay() {
  if (!Ctx.canvas) return;
  switch (BlockOfStage(Ctx.session->Stage)) {
    case 1:
      DrawStills(Ctx, kBlock1Scenery);
      break;
    // The fir is placed by its left edge and its vertical centre, 273, so it cannot go in the
    // StillPicture table, which centres both ways.
    case 2:
      // The tall fir hugs the left edge.
      if (const TImage* elka = Ctx.Image("elka_0"))
        Ctx.canvas->DrawImage(elka, 1, 0, 273 - elka->patternHeight / 2.0f, kFxBlend);
      DrawStills(Ctx, kBlock2Scenery);
      break;
    case 3:
      DrawStills(Ctx, kBlock3Scenery);
      break;
    default:
      break;
  }
}

}  // namespace zx
