// The shared values of the battlefield: the grid of cells that soldiers and
// mushrooms occupy, the hero pair, the bonus slots, the helmet row of the
// HUD and the stage flags that the actors consult. The stage controller
// owns the one Battlefield and resets it at every stage setup; each actor
// reaches it through the controller it was made for. Counters that outlive
// a stage attempt (Lives, Breakthroughs, EnemiesAlive, PendingScore) stay in
// the Session.
#pragma once

#include <array>
#include <cstddef>

#include "platform/sprite.h"
#include "platform/tag.h"
#include "platform/types.h"

namespace zx {

class TKobrik;

// Sprite kind tags, interned once so the per-tick scans compare integers.
// Each tag is set by one class only, so a sprite found by its tag may be
// cast to that class. Not for use from other static initialisers.
namespace tags {
inline const Tag kKobrik = Tag::Of("kobrik");       // TKobrik, both hero sprites
inline const Tag kCursor = Tag::Of("cursor");       // TCursor
inline const Tag kGrib = Tag::Of("grib");           // TGrib, every mushroom kind
inline const Tag kTree = Tag::Of("tree");           // TTree, trees and stumps
inline const Tag kElka = Tag::Of("elka");           // TElka, the fir at the left edge
inline const Tag kMObject = Tag::Of("mobject");     // TM_Object, fir or lamp
inline const Tag kRedut = Tag::Of("redut");         // TRedut
inline const Tag kDust = Tag::Of("dust");           // TDust
inline const Tag kTen = Tag::Of("ten");             // TTen, shadows
inline const Tag kText = Tag::Of("text");           // TText, score texts
inline const Tag kBonus = Tag::Of("bonus");         // TPriz
inline const Tag kBullet = Tag::Of("bullet");       // TKobrikBullet
inline const Tag kRoket = Tag::Of("roket");         // TKobrikRoket, the hero's rocket
inline const Tag kGranata = Tag::Of("granata");     // TGranata
inline const Tag kNemec = Tag::Of("nemec");         // TNemec, foot soldiers
inline const Tag kNemec3 = Tag::Of("nemec_3");      // TNemec_3, bomb thrower
inline const Tag kNemec4 = Tag::Of("nemec_4");      // TNemec_4, rocket soldier
inline const Tag kNemec5 = Tag::Of("nemec_5");      // TNemec_5, landing paratrooper
inline const Tag kNemec6 = Tag::Of("nemec_6");      // TNemec_6, falling paratrooper
inline const Tag kNemec7 = Tag::Of("nemec_7");      // TNemec_7, flame-thrower
inline const Tag kPlaneNem = Tag::Of("plane_nem");  // TPlane_nem
inline const Tag kPlaneRus = Tag::Of("plane_rus");  // TPlane_rus
inline const Tag kAviaBomb = Tag::Of("avia_bomb");  // TAvia_bomb
inline const Tag kBomba = Tag::Of("bomba");         // TBomb
inline const Tag kRaketa = Tag::Of("raketa");       // TRaketa_N4, the enemy rocket
inline const Tag kHelp = Tag::Of("help");           // THelp_Sprite
}  // namespace tags

// Every enemy soldier kind: what blasts kill.
inline bool IsSoldierTag(Tag t) {
  return t == tags::kNemec || t == tags::kNemec3 || t == tags::kNemec4 || t == tags::kNemec5 ||
         t == tags::kNemec6 || t == tags::kNemec7;
}

constexpr int kGridRows = 17;
constexpr int kGridCols = 23;
constexpr int kCellSize = 35;
// The redoubt line lies this far above the bottom of the screen.
constexpr int kRedutLineFromBottom = 109;

struct GridCell {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int MushroomsHere = 0;  // 0 = no mushroom; mushrooms count up on creation, clear on removal
  int SoldierHere = 0;    // non-zero while an enemy soldier claims the cell
  float CentreX = 0, CentreY = 0;
};

// 17 rows x 23 columns of 35-pixel cells numbered from 1, covering the
// 800x600 screen (805x595 pixels).
class CellGrid {
 public:
  CellGrid() { Rebuild(); }

  static constexpr float CentreXOf(int col) { return static_cast<float>(kCellSize * col - 17); }
  static constexpr float CentreYOf(int row) { return static_cast<float>(kCellSize * row - 17); }
  static constexpr bool Contains(int row, int col) {
    return row >= 1 && row <= kGridRows && col >= 1 && col <= kGridCols;
  }
  // 0..kGridRows * kGridCols - 1 for a cell of the grid, rows first.
  static constexpr int IndexOf(int row, int col) { return (row - 1) * kGridCols + (col - 1); }

  // Geometry of every cell, both counters 0; run at every block's setup.
  void Rebuild() {
    for (int r = 1; r <= kGridRows; ++r) {
      for (int c = 1; c <= kGridCols; ++c) {
        GridCell& g = cells_[Index(r, c)];
        g = GridCell{kCellSize * (c - 1), kCellSize * (r - 1), kCellSize * c, kCellSize * r, 0, 0,
                     CentreXOf(c),        CentreYOf(r)};
      }
    }
  }

  // Cell (row, col), 1-based. Outside the grid: a scratch cell, blank at
  // every access, so writes there are lost and reads see a free cell.
  GridCell& At(int row, int col) {
    if (Contains(row, col)) return cells_[Index(row, col)];
    outside_ = GridCell{};
    return outside_;
  }
  const GridCell& At(int row, int col) const { return const_cast<CellGrid*>(this)->At(row, col); }

  // Neither a mushroom nor a soldier: where soldiers may step and mushrooms grow.
  bool Free(int row, int col) const {
    const GridCell& g = At(row, col);
    return g.MushroomsHere == 0 && g.SoldierHere == 0;
  }

  // The column whose open span CentreX - 17 < x < CentreX + 18 holds x, or
  // 1 when none does (an exact border, or off the grid); planes drop there.
  int ColumnAt(float x) const {
    int found = 1;
    for (int c = 1; c <= kGridCols; ++c) {
      const float cx = At(1, c).CentreX;
      if (cx - 17 < x && x < cx + 18) found = c;
    }
    return found;
  }
  int RowAt(float y) const {
    int found = 1;
    for (int r = 1; r <= kGridRows; ++r) {
      const float cy = At(r, 1).CentreY;
      if (cy - 17 < y && y < cy + 18) found = r;
    }
    return found;
  }

  // The cell strictly containing (x, y), rows scanned first; false off the
  // grid. The special soldiers track their cell with it.
  bool CellAtPoint(float x, float y, int& row, int& col) const {
    for (int r = 1; r <= kGridRows; ++r) {
      const float cy = CentreYOf(r);
      if (!(cy - 17 < y && y < cy + 18)) continue;
      for (int c = 1; c <= kGridCols; ++c) {
        const float cx = CentreXOf(c);
        if (cx - 17 < x && x < cx + 18) {
          row = r;
          col = c;
          return true;
        }
      }
    }
    return false;
  }

 private:
  static size_t Index(int row, int col) { return static_cast<size_t>((row - 1) * kGridCols + (col - 1)); }
  std::array<GridCell, kGridRows * kGridCols> cells_{};
  GridCell outside_{};
};

// Bonus slots, by index.
constexpr int kSlotRapidFire = 0;
constexpr int kSlotMagnet = 1;
constexpr int kSlotRockets = 2;
constexpr int kSlotSlowDown = 3;
constexpr int kSlotFriendlyPlane = 4;
constexpr int kSlotTimes5 = 5;
constexpr int kBonusSlotCount = 6;

struct BonusSlot {
  float X = 0, Y = 0;  // HUD label position
  bool Active = false;
  int Count = 0;  // rockets left (slot 2)
  int Timer = 0;  // ticks left (slots 0, 1, 3)
};

constexpr int kHelmetSlotCount = 15;

// Left column of the HUD: slot i at (5, 150 + 50i), all off.
inline std::array<BonusSlot, kBonusSlotCount> DefaultBonusSlots() {
  std::array<BonusSlot, kBonusSlotCount> s{};
  for (int i = 0; i < kBonusSlotCount; ++i)
    s[static_cast<size_t>(i)] = BonusSlot{5, 150.0f + 50 * i, false, 0, 0};
  return s;
}

// Right column of the HUD: helmet i (1..15) at (W - 30, 100 + 25i); index 0 unused.
inline std::array<PointF, kHelmetSlotCount + 1> DefaultHelmetSlots() {
  std::array<PointF, kHelmetSlotCount + 1> h{};
  for (int i = 1; i <= kHelmetSlotCount; ++i)
    h[static_cast<size_t>(i)] = PointF{kScreenWidth - 30.0f, 100.0f + 25 * i};
  return h;
}

struct Battlefield {
  int AimX = kScreenWidth / 2;  // pointer x the hero follows; not clamped
  bool StageStarted = false;    // false while the stage banner shows
  bool EnemiesActive = true;    // soldiers walk only while set
  bool FullClearing = false;    // ClearAll runs: the redoubt obeys Dead only now
  // Set by entering the main menu and by the hero's death; the next stage
  // setup then resets every bonus slot. True at start-up for the first game.
  bool ResetBonusesPending = true;
  float RedutLineY = static_cast<float>(kScreenHeight - kRedutLineFromBottom);  // set by TRedut
  std::array<PointF, kHelmetSlotCount + 1> HelmetSlots = DefaultHelmetSlots();  // [1..15]
  // The hero pair, created at every stage setup; freed sprites read as null.
  SpriteRef<TKobrik> HeroWalker;
  SpriteRef<TKobrik> HeroShooter;
  bool HeroPickupActive = false;  // the shooter plays its bonus-pickup animation
  std::array<BonusSlot, kBonusSlotCount> BonusSlots = DefaultBonusSlots();
  int FriendlyPlaneFlying = 0;  // 1 from a friendly plane's creation to its Dead
  CellGrid FieldGrid;

  void ResetBonusSlots() { BonusSlots = DefaultBonusSlots(); }
  void PlaceHelmetSlots() { HelmetSlots = DefaultHelmetSlots(); }
  BonusSlot& Slot(int i) { return BonusSlots[static_cast<size_t>(i)]; }
  const BonusSlot& Slot(int i) const { return BonusSlots[static_cast<size_t>(i)]; }
  bool SlotActive(int i) const { return Slot(i).Active; }
};

}  // namespace zx
