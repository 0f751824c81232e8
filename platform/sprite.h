// Sprites and the sprite engine. Every actor of the game is a sprite owned
// by the engine from creation until RemoveDead frees it after its Dead.
// References kept across ticks are SpriteRef handles, which see a freed
// sprite as gone instead of dangling.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/sprite_list.h"
#include "platform/tag.h"

namespace zx {

class TSpriteEngine;

class TSprite {
  // What the list, the scans and the kind tests read of every sprite they
  // pass comes first: with a field of thousands, one cache line a sprite.
  friend class TSpriteEngine;
  friend class SpriteList;
  // The list is ordered by Z and, among equal Z, newest insertion first:
  // the key's rank falls with every insertion, so (Z, rank) ascending is
  // the list order.
  SpriteList::Hook listHook_;
  Tag name_;

 public:
  // Create: adds the sprite to its engine, ordered by Z.
  explicit TSprite(TSpriteEngine* engine);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  TSpriteEngine* Engine;
  float X = 200, Y = 200;
  int CollideRadius = 0;
  bool IsDead = false;
  bool Visible = true;
  bool Collides = false, Collided = false;
  bool Moving = true;
  bool PlainImageName = true;
  int PatternIndex = 0;
  int ImageNumber = 0;
  float ScaleX = 1, ScaleY = 1;
  float OffsetX = 0, OffsetY = 0;

 private:
  // Next, what every tick's animation and picture changes read.
  std::string imageName_;
  // Image lookup cache, refreshed when the name or number changes.
  mutable const TImage* image_ = nullptr;
  mutable bool imageValid_ = false;
  mutable int imageNumberSeen_ = 0;
  mutable int imagesSerialSeen_ = -1;
  // A SetImageName of the same name keeps the cache but has it checked
  // against the list and the name's form before it is used again.
  mutable bool imageRecheck_ = false;
  mutable bool plainSeen_ = true;
  mutable const ImageList* imagesSeen_ = nullptr;
  mutable uint64_t imagesGenerationSeen_ = 0;

 public:
  float Corner1X = 0, Corner1Y = 0, Corner2X = 10, Corner2Y = 0, Corner3X = 10, Corner3Y = 10, Corner4X = 0,
        Corner4Y = 10;
  float ExtraOffsetX = 0, ExtraOffsetY = 0;
  int DrawFx = kFxBlend;
  bool MirrorX = false, MirrorY = false;
  bool DoCenter = true;
  Argb VertexColor1 = 0xFFFFFFFF, VertexColor2 = 0xFFFFFFFF, VertexColor3 = 0xFFFFFFFF,
       VertexColor4 = 0xFFFFFFFF;
  int Red = 255, Green = 255, Blue = 255, Alpha = 255;
  float Angle = 0;
  int DrawMode = 0;
  int CullLeft = -100, CullTop = -100, CullRight = 4400, CullBottom = 3300;
  float CollideCenterX = 0, CollideCenterY = 0;
  int CollideRect[4] = {0, 0, 0, 0};
  float CollideQuad[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  unsigned char CollideMethod = 0;

  const std::string& Name() const { return name_.Str(); }
  Tag NameTag() const { return name_; }
  bool Is(Tag t) const { return name_ == t; }
  const std::string& ImageName() const { return imageName_; }
  int Z() const { return listHook_.key.z; }

  // The image drawn now (ImageName, or ImageName + ImageNumber), or null.
  const TImage* Image() const;
  int VisibleWidth() const;
  int VisibleHeight() const;
  int PatternWidth() const;
  int PatternHeight() const;
  int PatternCount() const;

  // Virtual operations, in the engine's slot order.
  virtual void SetName(const std::string& s);
  virtual void SetRed(int v) { Red = v; }
  virtual void SetGreen(int v) { Green = v; }
  virtual void SetBlue(int v) { Blue = v; }
  virtual void SetAlpha(int v) { Alpha = v; }
  virtual void SetImageName(const std::string& s);
  virtual void SetPatternIndex(int i) { PatternIndex = i; }
  virtual void SetDrawMode(int m) { DrawMode = (m < 0 || m > 5) ? 0 : m; }
  virtual void SetX(float v) { X = v; }
  virtual void SetY(float v) { Y = v; }
  virtual void SetZ(int z);
  virtual void Assign(const TSprite& other);
  virtual void Collision(TSprite& other);
  virtual void CollisionAll();
  virtual bool TestCollision(const TSprite& other) const;
  // Marks the sprite dead and queues it; it stays listed until RemoveDead.
  virtual void Dead();
  virtual void OnCollision(TSprite&) {}
  virtual void Move(float delta);
  virtual void Draw();

  void SetColor(int red, int green, int blue, int alpha);

  // Made on first request: most sprites are never referred to.
  std::weak_ptr<int> AliveToken() const {
    if (!alive_) alive_ = std::make_shared<int>(0);
    return alive_;
  }

 private:
  int tagSlot_ = -1;      // place in the engine's members of name_
  int fixedBucket_ = -1;  // bucket in the engine's fixed grid, or -1
  int fixedSlot_ = -1;
  int fixedCell_ = -1;  // the cell it is filed under, or -1
  int fixedCellSlot_ = -1;
  bool queuedDead_ = false;
  mutable std::shared_ptr<int> alive_;
};

class TAnimatedSprite : public TSprite {
 public:
  explicit TAnimatedSprite(TSpriteEngine* engine) : TSprite(engine) {}

  bool DoAnimate = true;
  bool AnimLooped = true;
  int AnimCount = 0;
  float AnimSpeed = 0;
  float AnimPos = 0;
  bool AnimEnded = false;
  unsigned char AnimPlayMode = 0;  // 0 forward, 1 backward, 2 back and forth

  int AnimStart() const { return animStart_; }
  void SetAnimStart(int v) {
    animStart_ = v;
    AnimPos = static_cast<float>(v);
  }
  void SetAnim(const std::string& imageName, int start, int count, float speed, bool looped, bool mirrorX,
               bool doAnimate, unsigned char playMode);
  void SetAnim(const std::string& imageName, int start, int count, float speed, bool looped,
               unsigned char playMode);
  void Move(float delta) override;

 private:
  int animStart_ = 0;
};

// A handle to a sprite that may be freed by RemoveDead.
template <class T>
class SpriteRef {
 public:
  SpriteRef() = default;
  SpriteRef(T* s) : ptr_(s), alive_(s ? s->AliveToken() : std::weak_ptr<int>()) {}  // NOLINT
  T* Get() const { return alive_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = SpriteRef(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<int> alive_;
};

class TSpriteEngine {
 public:
  TSpriteEngine(ImageList* images, TCanvas* canvas) : Images(images), Canvas(canvas) {}
  ~TSpriteEngine();
  TSpriteEngine(const TSpriteEngine&) = delete;
  TSpriteEngine& operator=(const TSpriteEngine&) = delete;

  ImageList* Images;
  TCanvas* Canvas;
  float WorldX = 0, WorldY = 0, ZoomX = 1, ZoomY = 1;

  // Creates a sprite of class T owned by this engine.
  template <class T, class... A>
  T* Spawn(A&&... args) {
    return new T(this, std::forward<A>(args)...);
  }

  void MoveAll(float delta);
  void DrawAll();
  void CollideAll();
  // Frees the queued sprites, last queued first.
  void RemoveDead();
  int SpriteCount() const { return list_.Count(); }
  // Constant time a step when walked in order, logarithmic otherwise.
  TSprite* SpriteAt(int i) const { return list_.At(i); }
  int DeadCount() const { return static_cast<int>(dead_.size()); }
  // Frees every sprite at once (shutdown and tests).
  void Clear();
  // Bump when the image list changes so sprites look their images up again.
  void ImagesChanged() { ++imagesSerial_; }
  int ImagesSerial() const { return imagesSerial_; }

  // Position of a listed sprite in the list (what SpriteAt(i) returns it
  // for), or -1. Logarithmic, so scans can be answered without walking.
  int IndexOf(const TSprite* s) const { return list_.IndexOf(s); }
  // The same questions in constant time, for scans that only compare places:
  // whether `s` is listed, whether listed `a` comes before listed `b`, and
  // the sprite right behind listed `s` (null at the end).
  static bool Listed(const TSprite& s) { return s.listHook_.leaf != nullptr; }
  static bool ListedBefore(const TSprite& a, const TSprite& b) { return a.listHook_.key < b.listHook_.key; }
  TSprite* ListedAfter(const TSprite& s) const { return list_.Next(&s); }
  // The listed sprites whose Name is `tag`, in no particular order.
  const std::vector<TSprite*>& Tagged(Tag tag) const;

  // Sprites that keep X, Y and CollideRadius from registration until they
  // are freed (planted mushrooms) can be found by place: AddFixed registers
  // a listed sprite, and ForFixedNear calls visit(sprite) for every one
  // that may lie within reach + its CollideRadius of (x, y) - a superset,
  // in no particular order. The visit must not register or free sprites.
  // The game registers its mushrooms and nothing else. A non-negative
  // `cell` also files the sprite under that small number (its grid cell),
  // for ForFixedInCell.
  void AddFixed(TSprite* s, int cell = -1);
  // Whether `s` is registered by AddFixed (until it is unlinked).
  static bool IsFixed(const TSprite& s) { return s.fixedBucket_ >= 0; }
  template <class F>
  void ForFixedNear(float x, float y, float reach, F&& visit) const {
    const float r = std::max(reach, 0.0f) + static_cast<float>(fixedMaxRadius_);
    ForFixedInBox(x - r, y - r, x + r, y + r, visit);
  }
  // Calls visit(sprite) for every registered sprite filed under `cell`, in
  // no particular order. The visit must not register or free sprites.
  template <class F>
  void ForFixedInCell(int cell, F&& visit) const {
    if (cell < 0 || static_cast<size_t>(cell) >= fixedCells_.size()) return;
    for (TSprite* s : fixedCells_[static_cast<size_t>(cell)]) visit(*s);
  }
  // Calls visit(sprite) for every registered sprite whose X and Y may lie
  // within x0..x1 and y0..y1 - a superset, in no particular order - for
  // searches whose reach is not the same on both axes.
  template <class F>
  void ForFixedInBox(float x0, float y0, float x1, float y1, F&& visit) const {
    if (fixedCount_ == 0) return;
    for (TSprite* s : fixed_[kFixedAnywhere]) visit(*s);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
      // Distances from such a place compare in odd ways: everything is near.
      for (size_t b = 0; b < kFixedAnywhere; ++b)
        for (TSprite* s : fixed_[b]) visit(*s);
      return;
    }
    const int c0 = FixedColumn(x0 - kFixedSlack), c1 = FixedColumn(x1 + kFixedSlack);
    const int r0 = FixedRow(y0 - kFixedSlack), r1 = FixedRow(y1 + kFixedSlack);
    for (int row = r0; row <= r1; ++row)
      for (int col = c0; col <= c1; ++col)
        for (TSprite* s : fixed_[static_cast<size_t>(row * kFixedCols + col)]) visit(*s);
  }

 private:
  friend class TSprite;
  // Fixed grid: 32-pixel buckets over the field and a margin around it;
  // positions beyond it fall into the edge buckets, which keeps every query
  // a superset.
  static constexpr int kFixedCell = 32;
  static constexpr int kFixedOrigin = -128;
  static constexpr int kFixedCols = 34;
  static constexpr int kFixedRows = 26;
  static constexpr float kFixedSlack = 2;  // float rounding of the callers' distances
  // Sprites at a place that is not a finite number are near everything.
  static constexpr size_t kFixedAnywhere = kFixedCols * kFixedRows;
  static int FixedBucketOf(float v, int count);
  static int FixedColumn(float x) { return FixedBucketOf(x, kFixedCols); }
  static int FixedRow(float y) { return FixedBucketOf(y, kFixedRows); }
  void RemoveFixed(TSprite* s);

  void Insert(TSprite* s);
  void Resort(TSprite* s, int z);
  void Unlink(TSprite* s);
  void Retag(TSprite* s, Tag from, Tag to);
  void QueueDead(TSprite* s) {
    s->queuedDead_ = true;
    dead_.push_back(s);
  }
  SpriteList list_;  // ordered by Z ascending, newest first among equals
  std::vector<TSprite*> dead_;
  std::vector<std::vector<TSprite*>> tagged_;  // by tag id; id 0 is not kept
  std::vector<std::vector<TSprite*>> fixed_ = std::vector<std::vector<TSprite*>>(kFixedAnywhere + 1);
  std::vector<std::vector<TSprite*>> fixedCells_;  // by the cell given to AddFixed
  int fixedCount_ = 0;
  int fixedMaxRadius_ = 0;
  uint64_t nextRank_ = ~uint64_t{0};
  bool clearing_ = false;
  int imagesSerial_ = 0;
};

}  // namespace zx
