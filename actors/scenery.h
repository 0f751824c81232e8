// Scenery and effect sprites: the redoubt, the fir, trees, stumps and the
// lamp that stop the hero's shots, dust puffs and explosions, floating
// score texts and the shadows of soldiers and planes.
#pragma once

#include <string>

#include "actors/play_actor.h"
#include "platform/sprite.h"

namespace zx {

// Kinds of TDust.
constexpr int kDustPuff = 1;       // "dust_1": plantings, removals, harvest
constexpr int kDustHit = 2;        // "dust_2": a shot stopped, drawn smaller
constexpr int kDustExplosion = 3;  // "dust_3": every blast

// The redoubt stretched across the bottom defence line.
class TRedut : public TSprite, public PlayActor {
 public:
  // SetupStageWithScenery: the current stage's RedutImage at (W/2, H - 109),
  // Z 50; sets the battlefield's RedutLineY to its Y.
  TRedut(TSpriteEngine* engine, TGProc& gproc);
  // Obeyed only while the battlefield's FullClearing is set, so the redoubt
  // survives ordinary stage clears.
  void Dead() override;
  void Move(float delta) override;  // nothing
};

// The fir hugging the left edge on "fon_2" stages, above everything.
class TElka : public TSprite {
 public:
  // CreateScenery: "elka_0", left edge at x 0, centred on y 273, Z 1000.
  explicit TElka(TSpriteEngine* engine);
  void Move(float delta) override;  // SetZ(1000) every tick
};

// A fir (kind 0, "elka_1") or a lamp (kind 1, "fonar") that stops shots at one point.
class TM_Object : public TSprite, public PlayActor {
 public:
  // CreateScenery, at (x, y), Z 52, CollideRadius 8.
  TM_Object(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y);
  // In play: stops the first shot in list order that reaches its hit point.
  void Move(float delta) override;
  int Kind = 0;
};

// A tree (kinds 1-4, "tree_1".."tree_4") or a stump (5, 6: "pen_1", "pen_2").
class TTree : public TSprite, public PlayActor {
 public:
  // CreateScenery, at (x, y), Z 52, CollideRadius 15 (trees) or 20 (stumps).
  TTree(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y);
  // In play: like TM_Object with its own hit point and radius.
  void Move(float delta) override;
  int Kind = 0;
};

// A one-shot puff or explosion that removes itself after its last frame.
class TDust : public TAnimatedSprite, public PlayActor {
 public:
  // Anyone marking a hit, a removal or a blast: kind 1..3 at (x, y) with Z z.
  TDust(TSpriteEngine* engine, TGProc& gproc, int kind, float x, float y, int z);
  void Dead() override;             // the inherited Dead only
  void Move(float delta) override;  // animates in play, Dead once AnimEnded; frozen otherwise
};

// A floating score: the only way points are awarded.
class TText : public TSprite, public PlayActor {
 public:
  // Whoever awards points, at the point of the award: applies the x5 bonus,
  // adds to PendingScore and draws the number at once.
  TText(TSpriteEngine* engine, TGProc& gproc, float x, float y, int points);
  // In play: rises 1 pixel a tick drawing its number; Dead above the top edge.
  void Move(float delta) override;
  int Value = 0;
};

// A translucent black copy of its owner's picture and frame.
class TTen : public TAnimatedSprite {
 public:
  // Created by each soldier and plane for itself; the owner kills it in its own Dead.
  TTen(TSpriteEngine* engine, float x, float y, const std::string& picture, float scaleX, float scaleY,
       bool mirrorX);
  // The owner, first thing in each of its Moves (also outside play): Z, frame,
  // picture and position offset from the owner.
  void Follow(int z, int frame, const std::string& picture, float x, float y, float delta);
};

// Stops the first live "bullet" or "roket" (in list order, bullets tested
// first per sprite) within its radius + `reach` of (hx, hy): kind-2 dust at
// the shot with Z 100 and the shot's Dead. Shared by TM_Object and TTree.
bool StopShotAt(TGProc& gproc, TSpriteEngine& engine, float hx, float hy, float reach);

}  // namespace zx
