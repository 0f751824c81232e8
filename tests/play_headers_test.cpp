// The play headers compile together, and the battlefield grid they share
// has the geometry every actor relies on.
#include <gtest/gtest.h>

#include "actors/actor_common.h"
#include "actors/bonuses.h"
#include "actors/enemies.h"
#include "actors/help_sprites.h"
#include "actors/hero.h"
#include "actors/mushrooms.h"
#include "actors/scenery.h"
#include "gameplay/autoplay.h"
#include "gameplay/battlefield.h"
#include "gameplay/gproc.h"
#include "gameplay/play_context.h"
#include "gameplay/play_module.h"
#include "gameplay/scenes.h"
#include "screens/stage_flow.h"

namespace zx {
namespace {

TEST(Battlefield, GridCellsAre35PixelsNumberedFromOne) {
  Battlefield bf;
  struct Case {
    int row, col, left, top, right, bottom;
    float cx, cy;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 35, 35, 18, 18},
      {1, 23, 770, 0, 805, 35, 788, 18},
      {14, 12, 385, 455, 420, 490, 403, 473},
      {17, 23, 770, 560, 805, 595, 788, 578},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell " << c.row << "," << c.col);
    const GridCell& g = bf.FieldGrid.At(c.row, c.col);
    EXPECT_EQ(g.Left, c.left);
    EXPECT_EQ(g.Top, c.top);
    EXPECT_EQ(g.Right, c.right);
    EXPECT_EQ(g.Bottom, c.bottom);
    EXPECT_FLOAT_EQ(g.CentreX, c.cx);
    EXPECT_FLOAT_EQ(g.CentreY, c.cy);
    EXPECT_TRUE(bf.FieldGrid.Free(c.row, c.col));
  }

  // Writes outside the grid are lost and never reach a real cell.
  bf.FieldGrid.At(18, 1).MushroomsHere = 1;
  bf.FieldGrid.At(0, 5).SoldierHere = 1;
  EXPECT_TRUE(bf.FieldGrid.Free(18, 1));
  EXPECT_TRUE(bf.FieldGrid.Free(0, 5));
  EXPECT_TRUE(bf.FieldGrid.Free(17, 1));
  EXPECT_TRUE(bf.FieldGrid.Free(1, 5));

  // A rebuild (every block's setup) clears the counters.
  bf.FieldGrid.At(4, 9).MushroomsHere = 2;
  bf.FieldGrid.At(4, 10).SoldierHere = 1;
  EXPECT_FALSE(bf.FieldGrid.Free(4, 9));
  bf.FieldGrid.Rebuild();
  EXPECT_TRUE(bf.FieldGrid.Free(4, 9));
  EXPECT_TRUE(bf.FieldGrid.Free(4, 10));
}

TEST(Battlefield, LookupsUseOpenSpansAndFallBackToTheFirstCell) {
  const CellGrid grid;
  // Cell n answers for 35n - 34 < v < 35n + 1: one pixel right of the cell
  // itself, open at both ends, so an exact border such as 71 matches no cell
  // and falls back to 1, as do points off the grid.
  struct Case {
    float at;
    int col, row;
  };
  const Case cases[] = {{53, 2, 2},       {70.5f, 2, 2}, {71, 1, 1},      {71.5f, 3, 3},
                        {595.5f, 17, 17}, {596, 1, 1},   {805.5f, 23, 1}, {-40, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at);
    EXPECT_EQ(grid.ColumnAt(c.at), c.col);
    EXPECT_EQ(grid.RowAt(c.at), c.row);
  }

  int row = 0, col = 0;
  ASSERT_TRUE(grid.CellAtPoint(403, 473, row, col));
  EXPECT_EQ(row, 14);
  EXPECT_EQ(col, 12);
  EXPECT_FALSE(grid.CellAtPoint(400, -20, row, col));  // still entering from above
}

}  // namespace
}  // namespace zx
