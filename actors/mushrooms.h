// Mushrooms: obstacles in the grid cells. Bullets make ordinary ones grow
// until they pop; the exploding kind blows up its surroundings when shot;
// the prize kind releases bonuses. Every kind is tagged "grib"; the picture
// name tells the kinds apart.
#pragma once

#include <string>
#include <vector>

#include "actors/play_actor.h"
#include "platform/sprite.h"

namespace zx {

constexpr int kMushroomExploding = 6;  // "grib_mazyt"
constexpr int kMushroomPrize = 7;      // "grib_priz"

// Picture of a mushroom kind: 1..5 "grib_1".."grib_5", 6 "grib_mazyt", 7 "grib_priz".
inline const char* MushroomImage(int kind) {
  static const char* const kNames[] = {"grib_1", "grib_1", "grib_2",     "grib_3",
                                       "grib_4", "grib_5", "grib_mazyt", "grib_priz"};
  return kNames[kind >= 1 && kind <= 7 ? kind : 1];
}

// The harvest takes only the ordinary kinds, told by their picture.
inline bool IsOrdinaryMushroomImage(const std::string& image) {
  return image.size() == 6 && image.compare(0, 5, "grib_") == 0 && image[5] >= '1' && image[5] <= '5';
}

class TGrib : public TAnimatedSprite, public PlayActor {
 public:
  // The planters, killed soldiers' cells and the mushroom bonus: kind 1..7
  // planted at (x, y) in grid cell (row, col), which counts one more
  // mushroom; plays "grib_effect" and leaves a puff one Z below.
  TGrib(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y, int col, int row);
  ~TGrib() override;
  // A renamed mushroom is one no longer (or one again) for its neighbours.
  void SetName(const std::string& s) override;
  // In play: keeps the draw order against nearer mushrooms and trees; kinds
  // 6 and 7 count their Lifetime down and vanish with Kill(1).
  void Move(float delta) override;
  // Shots, soldiers, blasts, bonuses and clearances: frees the cell and
  // leaves dust of `dustKind` (only the first time), then Dead.
  void Kill(int dustKind);
  // A bullet hit on kinds 1-5: one growth stage, or the pop at the last one.
  void Grow();
  // A shot on kind 6: kills soldiers and mushrooms within 100 pixels for points.
  void Explode();

  // Where it was planted; fixed for its life, so it can be found by cell.
  const int Col;  // grid column 1..23
  const int Row;  // grid row 1..17
  float BaseX = 0;
  float BaseY = 0;  // planting point; the sprite stands at BaseY - 10
  int Growth = 1;
  int Kind = 1;
  int Lifetime = 0;  // ticks left for kinds 6 and 7

 private:
  // Which planted mushrooms it stands in front of. Places never change, so
  // the answer changes only when a neighbour is planted, freed or renamed,
  // and each of those tells the mushrooms near it.
  void LinkNeighbours();
  void UnlinkNeighbours();
  std::vector<TSprite*> inFrontOf_;
  // The other way round: the mushrooms whose inFrontOf_ holds this one, so
  // that going away touches only them.
  std::vector<TGrib*> inFrontOfIt_;
};

// Calls visit(mushroom) for every listed sprite tagged "grib" planted in
// grid cell (row, col), in no particular order; it must not plant or free.
template <class F>
void ForMushroomsInCell(const TSpriteEngine& engine, int row, int col, F&& visit) {
  const auto take = [&](TSprite& s) {
    TGrib& g = static_cast<TGrib&>(s);
    if (g.Is(tags::kGrib) && g.Col == col && g.Row == row) visit(g);
  };
  if (CellGrid::Contains(row, col)) {
    // Mushrooms are filed by their cell when planted; only others need a walk.
    engine.ForFixedInCell(CellGrid::IndexOf(row, col), take);
  } else {
    for (TSprite* s : engine.Tagged(tags::kGrib)) take(*s);
  }
}

// LoseLife (up to 10) and the "bonus_lopata" bonus (up to 20): walks the
// list from its second entry and Kills (dust 1) up to `limit` live
// mushrooms, playing "grib_effect" for each. Returns how many went.
int ClearMushrooms(TSpriteEngine& engine, int limit);

}  // namespace zx
