// The enemies: the straight-line walker base, foot soldiers that snake down
// the grid, the five special soldiers, the two planes, the aerial bomb, the
// time bomb and the homing rocket. Every contact is a distance test inside
// some Move; none of these sprites uses the engine's collision pass.
#pragma once

#include <cstdint>
#include <string>

#include "actors/play_actor.h"
#include "actors/scenery.h"
#include "platform/sprite.h"

namespace zx {

class TGrib;

// Walks from its position to a target point in equal steps, then reports
// Arrived. Subclasses set Speed before their first MoveTo. Every enemy is
// one, and holds the controller it was made for.
class TSentSprite : public TAnimatedSprite, public PlayActor {
 public:
  TSentSprite(TSpriteEngine* engine, TGProc& gproc) : TAnimatedSprite(engine), PlayActor(gproc) {}
  // Owner: start a straight walk from (X, Y) to (tx, ty); clears Arrived.
  void MoveTo(float tx, float ty);
  // The walk's line y = Slope x + Intercept (non-vertical walks).
  float LineY(float x) const { return Slope * x + Intercept; }
  // A walk whose x distance rounds to 0 moves in y only.
  bool VerticalWalk() const;
  // Animation, then one step of the walk (one per call whatever delta is).
  void Move(float delta) override;

  float Speed = 0;
  float PathLength = 0;
  float StepsToGo = 0;
  float TargetX = 0, TargetY = 0;
  float StartX = 0, StartY = 0;
  float Slope = 0, Intercept = 0;
  float StepX = 0;
  float StepY = 0;
  bool Arrived = false;
};

// The foot soldier of the wave: sideways along a row, then one row down.
class TNemec : public TSentSprite {
 public:
  // SpawnWaveSoldier: at (x, -5) walking to (x, 7) with Col = entry column
  // and Row 0. Draws Variant; counts one more EnemiesAlive; makes its shadow.
  TNemec(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty, int col, int row);
  // Frees its cell, counts one fewer EnemiesAlive, kills its shadow (first time only).
  void Dead() override;
  // Shadow first, then (in play, enemies active) walk, step the grid, sort
  // against mushrooms, face the walk, and break through past the line.
  void Move(float delta) override;
  // On each arrival: the snake rule claims the next cell or counts a block.
  void StepGrid();
  // Every fourth blocked step: destroys one mushroom on its row or column.
  void AttackMushroom();

  int Variant = 1;  // picture set 1 or 2
  int Col = 0;      // 1..23
  int Row = 0;      // 1..17; 0 while entering from above
  bool GoRight = false;
  int BlockedCount = 0;
  SpriteRef<TTen> Shadow;
};

// Bomb thrower: walks down its column, stops, throws a TBomb, walks on.
class TNemec_3 : public TSentSprite {
 public:
  // Interval spawner 4: at (column centre, -20) to (same x, 10 + Random(200)).
  TNemec_3(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  void Dead() override;
  void Move(float delta) override;

  int PrevCol = 0, PrevRow = 0, Col = 0, Row = 0;
  bool CellChanged = false;
  bool Throwing = false;
  SpriteRef<TTen> Shadow;
};

// Rocket soldier: walks down, fires one TRaketa_N4 at the hero, leaves left.
class TNemec_4 : public TSentSprite {
 public:
  // Interval spawner 3: at (column centre, -20) to (same x, 100 + Random(200)).
  TNemec_4(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  void Dead() override;
  // No breakthrough test: it leaves through x = -20 and is removed there.
  void Move(float delta) override;

  int PrevCol = 0, PrevRow = 0, Col = 0, Row = 0;
  bool CellChanged = false;
  bool HasFired = false;
  uint8_t Facing = 2;  // 0 left, 1 right, 2 front, 3 just fired
  SpriteRef<TTen> Shadow;
};

// Landing paratrooper: lands, then walks the grid exactly like TNemec.
class TNemec_5 : public TSentSprite {
 public:
  // TPlane_nem's drop: at (cx, plane y + 40) landing at (cx, plane y + 52)
  // in the column and row under the plane.
  TNemec_5(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty, int col, int row);
  void Dead() override;
  // Draws and fades its parachute directly on the canvas while in play.
  void Move(float delta) override;
  void StepGrid();
  void AttackMushroom();

  int Col = 0, Row = 0;
  bool GoRight = false;
  int BlockedCount = 0;
  bool Parachute = true;
  uint8_t ParachuteAlpha = 255;
  SpriteRef<TTen> Shadow;
};

// Falling paratrooper: straight down through the field, crushing mushrooms.
class TNemec_6 : public TSentSprite {
 public:
  // TPlane_nem's drop: at (cx, plane y + 40) falling to (cx, 600).
  TNemec_6(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  void Dead() override;
  void Move(float delta) override;

  int PrevCol = 0, PrevRow = 0, Col = 0, Row = 0;
  bool CellChanged = false;
  bool Parachute = true;
  uint8_t ParachuteAlpha = 255;
  SpriteRef<TTen> Shadow;
};

// Flame-thrower: walks down; stops to burn each mushroom right below it.
class TNemec_7 : public TSentSprite {
 public:
  // Interval spawner 5: at (column centre, -20) to (same x, 600).
  TNemec_7(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  void Dead() override;
  void Move(float delta) override;

  int PrevCol = 0, PrevRow = 0, Col = 0, Row = 0;
  bool CellChanged = false;
  // The mushroom being burnt; it may be removed by something else meanwhile.
  SpriteRef<TGrib> TargetMushroom;
  SpriteRef<TTen> Shadow;
};

// Enemy plane: crosses the top of the screen dropping paratroopers.
class TPlane_nem : public TSentSprite {
 public:
  // Interval spawner 2: from one side (x -20 or W + 20, y 50..149) to the other.
  TPlane_nem(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  void Dead() override;  // the inherited Dead, then the shadow's
  // Every 150 ticks of play a drop, refused over scenery columns and edges;
  // Dead on arrival.
  void Move(float delta) override;

  int DropTimer = 150;
  SpriteRef<TTen> Shadow;
};

// Friendly plane of the plane bonus: drops aerial bombs every 100 ticks.
class TPlane_rus : public TSentSprite {
 public:
  // LaunchFriendlyPlane, with the stage it belongs to; switches bonus slot 4
  // on and sets FriendlyPlaneFlying.
  TPlane_rus(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty, int stage);
  // Clears FriendlyPlaneFlying and slot 4, kills the shadow (first time only).
  void Dead() override;
  // Gone at once when the stage number changes; Dead on arrival.
  void Move(float delta) override;

  int DropTimer = 100;
  int OwnStage = 0;
  SpriteRef<TTen> Shadow;
};

// The friendly plane's bomb: flies to its aim point and explodes.
class TAvia_bomb : public TSentSprite {
 public:
  // TPlane_rus at (X, Y + 40) aimed at (X + 50, Y + 40 + Random(150)); draws Spin.
  TAvia_bomb(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  // In play only: walk, spin; on arrival blast dust, Explode, Dead.
  void Move(float delta) override;
  // 100 points per live soldier within 100 pixels, mushrooms too, 40 for the blast.
  void Explode();

  int Spin = 1;
};

// The bomb thrower's time bomb: lies 300 ticks of play, then explodes.
class TBomb : public TSprite, public PlayActor {
 public:
  // TNemec_3 at (its X + 3, its Y + 21), Z 4 (under the soldiers).
  TBomb(TSpriteEngine* engine, TGProc& gproc, float x, float y);
  void Move(float delta) override;
  // Kills soldiers and mushrooms within 100 pixels without paying for them; 40 for the blast.
  void Explode();

  int Fuse = 300;
};

// The rocket soldier's rocket: homes in on the hero while above y 400.
class TRaketa_N4 : public TSentSprite {
 public:
  // TNemec_4 from its position at HeroShooter's position; plays "granat_effect".
  TRaketa_N4(TSpriteEngine* engine, TGProc& gproc, float x, float y, float tx, float ty);
  // In play only: walk, home, point along the walk, explode on arrival or
  // after a hit; within 50 pixels of a live hero runs KillHero.
  void Move(float delta) override;

  bool HitHero = false;
};

// --- Shared by the soldier and plane classes, defined with them ----------

// Every soldier's set-up after its own fields: scale 0.58, Z 5, radius 23,
// centred, one more EnemiesAlive, its shadow.
void SetUpSoldier(TSentSprite& soldier, SpriteRef<TTen>& shadow);
// Every soldier's Dead before the inherited one: frees cell (row, col) when
// it has one, one fewer EnemiesAlive, the shadow's Dead.
void SoldierLeaves(TSentSprite& soldier, int row, int col, SpriteRef<TTen>& shadow);
// First step of every soldier's and plane's Move (also outside play): the
// shadow shows the owner's frame at the owner's position + (dx, dy), Z - 1.
void FollowShadow(TAnimatedSprite& owner, SpriteRef<TTen>& shadow, float dx, float dy, float delta);
// Second step of every soldier's Move: outside play or with enemies held,
// stops the animation and returns true (the Move ends there).
bool SoldierFrozen(TSentSprite& soldier);
// The common start of every soldier's Move: FollowShadow (-3, -3), then,
// unless the soldier is already marked dead or SoldierFrozen, the walk step
// and DoAnimate. False when the Move ends there. A soldier killed earlier in
// the pass stops here, so it neither claims a cell nor breaks through after
// its Dead freed everything it held.
bool SoldierMoveStart(TSentSprite& soldier, SpriteRef<TTen>& shadow, float delta);
// Past the redoubt line: Dead and one more breakthrough; true when it happened
// (the caller's Move ends there, so no cell is claimed after the Dead).
bool BreaksThrough(TSentSprite& soldier);
// SetImageName, re-centre and SetAnim(picture, 0, its PatternCount, speed,
// looped, forward); AnimPos := 0 first when `restart`.
void ApplyPicture(TAnimatedSprite& s, const std::string& picture, float speed, bool looped, bool restart);
// The snake rule shared by TNemec and TNemec_5 (their StepGrid): frees the
// old cell, claims the next one or counts a block, and every fourth block
// runs AttackMushroomNear.
void SnakeStep(TSentSprite& soldier, int& row, int& col, bool& goRight, int& blockedCount);
// Draw order of a grid walker against the mushrooms near it.
void SortAgainstMushrooms(TSprite& soldier);
// The mushroom attack of a blocked grid walker; Random(2) picks row or column.
void AttackMushroomNear(TSentSprite& soldier);
// The cell tracking of TNemec_3, _4, _6 and _7 at the end of their Move:
// true when the soldier has just claimed a new cell (the caller then reacts).
bool TrackCell(const TSentSprite& soldier, int& prevCol, int& prevRow, int& col, int& row, bool& cellChanged);
// The crush reaction: Kill(1) on every live mushroom of cell (row, col). No points.
void CrushMushroomsInCell(TSpriteEngine& engine, int row, int col);
// Paratroopers' first step in play: draws and fades the parachute; on
// closing starts the animation at 0.05.
void UpdateParachute(TSentSprite& soldier, bool& parachute, uint8_t& alpha);
// Both planes' creation: "AIRPLANE", speed 1, walk, picture and name, scale
// 0.7, Z 1005, looped animation mirrored when flying right, the shadow.
void SetUpPlane(TSentSprite& plane, const std::string& name, float x, float y, float tx, float ty,
                SpriteRef<TTen>& shadow);
// Both planes' first steps of Move; false outside play (the Move ends there).
bool PlaneMoveStart(TSentSprite& plane, SpriteRef<TTen>& shadow, float delta);
// The blast of both bombs, radius 100 around (X, Y); TAvia_bomb pays for
// live soldiers, TBomb does not; both pay 40 for the blast.
void BombBlast(TGProc& gproc, TSprite& bomb, bool paysForSoldiers);

}  // namespace zx
