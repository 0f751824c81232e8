/*
 * Sprites enter their engine's sorted list when built and leave it when destroyed, and the engine
 * walks that list to move, draw and collide them. Setters for name, Z and image do more than store
 * a value: they keep the engine's tag lists, the list order and the cached picture in step. A
 * sprite that dies is only queued, and RemoveDead deletes it later, so a walk over the list can go
 * on past it. The engine also files sprites by tag, by place and by cell, each sprite remembering
 * its slot in those lists.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

namespace zx {

// With an engine, the sprite is linked at once and the engine will delete it in RemoveDead or
// Clear, so it has to be created with new.
TSprite::TSprite(TSpriteEngine* engine) : Engine(engine) {
  if (Engine) Engine->Insert(this);
}

TSprite::~TSprite() {
  if (Engine) Engine->Unlink(this);
}

void TSprite::SetName(const std::string& s) {
  const Tag tag = Tag::Of(s);
  // The old tag goes along because it tells which list the sprite is filed in. Changing name_
  // without Retag would make a later removal look in the wrong list.
  if (Engine && tag != name_) Engine->Retag(this, name_, tag);
  name_ = tag;
}

void TSprite::SetImageName(const std::string& s) {
  if (imageValid_ && s == imageName_) {
    // A new lookup would ask the same question: only ask again if the list
    // or the name's form has changed by the time the image is needed.
    imageRecheck_ = true;
    return;
  }
  imageName_ = s;
  imageValid_ = false;
}

// In an engine, setting the Z it already has still counts: the sprite gets a new rank and goes in
// front of its equals. Without one, only the key is stored.
void TSprite::SetZ(int z) {
  if (Engine) {
    Engine->Resort(this, z);
  } else {
    listHook_.key.z = z;
  }
}

// The picture is looked up when first needed and then kept, whatever FindImage returned.
// ImageNumber makes it stale only while it is part of the name. The list's generation is compared
// only after SetImageName has repeated the same name.
const TImage* TSprite::Image() const {
  if (!Engine || !Engine->Images) return nullptr;
  const ImageList* images = Engine->Images;
  bool stale = !imageValid_ || (!PlainImageName && imageNumberSeen_ != ImageNumber) ||
               imagesSerialSeen_ != Engine->ImagesSerial();
  if (!stale && imageRecheck_)
    stale = images != imagesSeen_ || images->Generation() != imagesGenerationSeen_ ||
            PlainImageName != plainSeen_;
  if (stale) {
    // Without PlainImageName the number is appended: "fire" with ImageNumber 3 looks up "fire3".
    image_ = images->FindImage(PlainImageName ? imageName_ : imageName_ + std::to_string(ImageNumber));
    imageValid_ = true;
    imageNumberSeen_ = ImageNumber;
    imagesSerialSeen_ = Engine->ImagesSerial();
    imagesSeen_ = images;
    imagesGenerationSeen_ = images->Generation();
    plainSeen_ = PlainImageName;
  }
  imageRecheck_ = false;
  return image_;
}

int TSprite::VisibleWidth() const {
  const TImage* i = Image();
  return i ? i->VisibleWidth() : 0;
}
int TSprite::VisibleHeight() const {
  const TImage* i = Image();
  return i ? i->VisibleHeight() : 0;
}
int TSprite::PatternWidth() const {
  const TImage* i = Image();
  return i ? i->patternWidth : 0;
}
int TSprite::PatternHeight() const {
  const TImage* i = Image();
  return i ? i->patternHeight : 0;
}
int TSprite::PatternCount() const {
  const TImage* i = Image();
  return i ? i->patternCount : 0;
}

void TSprite::SetColor(int red, int green, int blue, int alpha) {
  Red = red;
  Green = green;
  Blue = blue;
  Alpha = alpha;
}

// Name, Z and image go through their setters so that the engine's lists and the cached picture
// follow. The engine itself and the collision shapes other than the radius are not taken over.
void TSprite::Assign(const TSprite& o) {
  SetName(o.Name());
  X = o.X;
  Y = o.Y;
  SetZ(o.Z());
  Visible = o.Visible;
  DrawFx = o.DrawFx;
  MirrorX = o.MirrorX;
  MirrorY = o.MirrorY;
  DoCenter = o.DoCenter;
  Red = o.Red;
  Green = o.Green;
  Blue = o.Blue;
  Alpha = o.Alpha;
  Angle = o.Angle;
  SetImageName(o.ImageName());
  PatternIndex = o.PatternIndex;
  ImageNumber = o.ImageNumber;
  PlainImageName = o.PlainImageName;
  ScaleX = o.ScaleX;
  ScaleY = o.ScaleY;
  OffsetX = o.OffsetX;
  OffsetY = o.OffsetY;
  DrawMode = o.DrawMode;
  CollideMethod = o.CollideMethod;
  CollideRadius = o.CollideRadius;
}

namespace {
// Separating-axis test for two convex quadrangles given as 4 points each.
bool QuadsOverlap(const float* a, const float* b) {
  const float* polys[2] = {a, b};
  for (const float* p : polys) {
    for (int i = 0; i < 4; ++i) {
      int j = (i + 1) % 4;
      // The edge turned by a right angle, as the axis to project on: the edge (0,0) to (2,0) gives
      // (0,-2). It needs no unit length, since both shapes are measured along the same axis.
      float nx = p[2 * j + 1] - p[2 * i + 1], ny = p[2 * i] - p[2 * j];
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (int k = 0; k < 4; ++k) {
        float pa = a[2 * k] * nx + a[2 * k + 1] * ny, pb = b[2 * k] * nx + b[2 * k + 1] * ny;
        amin = std::min(amin, pa);
        amax = std::max(amax, pa);
        bmin = std::min(bmin, pb);
        bmax = std::max(bmax, pb);
      }
      // One axis with a gap proves the shapes apart. Spans that just touch, such as 0..2 and 2..5,
      // count as overlapping.
      if (amax < bmin || bmax < amin) return false;
    }
  }
  return true;
}
}  // namespace

// This sprite's method decides, whatever the other one uses, so the other must have the matching
// shape filled in. Rectangles and circles that merely touch do not collide.
bool TSprite::TestCollision(const TSprite& o) const {
  switch (CollideMethod) {
    case 1:
      return CollideRect[0] < o.CollideRect[2] && o.CollideRect[0] < CollideRect[2] &&
             CollideRect[1] < o.CollideRect[3] && o.CollideRect[1] < CollideRect[3];
    case 2:
      return QuadsOverlap(CollideQuad, o.CollideQuad);
    default: {
      float dx = CollideCenterX - o.CollideCenterX, dy = CollideCenterY - o.CollideCenterY;
      float r = static_cast<float>(CollideRadius + o.CollideRadius);
      // Squares are compared to save the root: radii 3 and 4 give 49, so an offset of (5,4), 41,
      // hits and (5,5), 50, misses.
      return r * r > dx * dx + dy * dy;
    }
  }
}

void TSprite::Collision(TSprite& o) {
  Collided = false;
  if (Collides && o.Collides && !IsDead && !o.IsDead && TestCollision(o)) {
    Collided = true;
    OnCollision(o);
    o.OnCollision(*this);
  }
}

void TSprite::CollisionAll() {
  if (!Engine) return;
  int n = Engine->SpriteCount();
  for (int i = 0; i < n; ++i) {
    TSprite* o = Engine->SpriteAt(i);
    if (o && o != this) Collision(*o);
  }
}

void TSprite::Dead() {
  // Keeps a sprite from being queued, and so deleted, twice.
  if (IsDead) return;
  IsDead = true;
  if (Engine) Engine->QueueDead(this);
}

void TSprite::Move(float) {}

void TSprite::Draw() {
  if (!Visible || !Engine || !Engine->Canvas) return;
  const TImage* img = Image();
  if (!img) return;
  const float wx = Engine->WorldX, wy = Engine->WorldY;
  // Culling uses the unscaled pattern size at X, Y; the draw offsets and the scale play no part in
  // it.
  if (!(X + img->patternWidth > wx + CullLeft && X < wx + CullRight &&
        Y + img->patternHeight > wy + CullTop && Y < wy + CullBottom))
    return;
  // Whole pixels, cut toward zero: 7.7 becomes 7 and -0.5 becomes 0.
  const float sx = std::trunc(X + ExtraOffsetX + OffsetX - wx);
  const float sy = std::trunc(Y + ExtraOffsetY + OffsetY - wy);
  const Argb tint = MakeArgb(Alpha, Red, Green, Blue);
  const Argb tints[4] = {tint, tint, tint, tint};
  const Argb verts[4] = {VertexColor1, VertexColor2, VertexColor3, VertexColor4};
  TCanvas& c = *Engine->Canvas;
  switch (DrawMode) {
    // DrawRotated is given the middle of the visible picture, where the other modes pass the
    // corner.
    case 1:
      c.DrawRotated(img, PatternIndex, sx + img->VisibleWidth() / 2.0f, sy + img->VisibleHeight() / 2.0f,
                    Angle, ScaleX, ScaleY, MirrorX, MirrorY, tint, DrawFx);
      break;
    case 2:
      c.DrawEx(img, PatternIndex, sx, sy, ScaleX, ScaleY, DoCenter, MirrorX, MirrorY, verts, DrawFx);
      break;
    case 3:
    case 4: {
      // The corner values are offsets from the sprite's position, not sizes. Modes 3 and 4 differ
      // only in taking one tint or four vertex colours.
      const PointF pts[4] = {{sx + Corner1X, sy + Corner1Y},
                             {sx + Corner2X, sy + Corner2Y},
                             {sx + Corner3X, sy + Corner3Y},
                             {sx + Corner4X, sy + Corner4Y}};
      c.DrawQuad(img, PatternIndex, pts, DrawMode == 3 ? tints : verts, MirrorX, MirrorY, DrawFx);
      break;
    }
    case 5:
      c.DrawEx(img, PatternIndex, sx, sy, ScaleX * Engine->ZoomX, ScaleY * Engine->ZoomY, DoCenter, MirrorX,
               MirrorY, tints, DrawFx);
      break;
    default:
      c.DrawEx(img, PatternIndex, sx, sy, ScaleX, ScaleY, DoCenter, MirrorX, MirrorY, tints, DrawFx);
      break;
  }
}

void TAnimatedSprite::SetAnim(const std::string& imageName, int start, int count, float speed, bool looped,
                              bool mirrorX, bool doAnimate, unsigned char playMode) {
  SetAnim(imageName, start, count, speed, looped, playMode);
  MirrorX = mirrorX;
  DoAnimate = doAnimate;
}

void TAnimatedSprite::SetAnim(const std::string& imageName, int start, int count, float speed, bool looped,
                              unsigned char playMode) {
  SetImageName(imageName);
  animStart_ = start;
  AnimCount = count;
  AnimSpeed = speed;
  AnimLooped = looped;
  AnimPlayMode = playMode;
  // A position outside the new range would show foreign frames first.
  if (AnimPos < start || AnimPos >= start + count) AnimPos = static_cast<float>(start);
}

void TAnimatedSprite::Move(float delta) {
  TSprite::Move(delta);
  if (!Moving || !DoAnimate) return;
  const float first = static_cast<float>(animStart_);
  // One past the last frame: start 8 and count 4 give 12, with 11 as the last frame.
  const float end = static_cast<float>(animStart_ + AnimCount);
  switch (AnimPlayMode) {
    case 1:
      AnimPos -= delta * AnimSpeed;
      if (AnimPos < first) {
        if (AnimLooped) {
          AnimPos = end - 1;
        } else {
          AnimPos = first;
          DoAnimate = false;
        }
      }
      break;
    case 2:
      // Back and forth: the sign of AnimSpeed holds the direction, so it is negative on the way
      // back.
      AnimPos += delta * AnimSpeed;
      if (AnimPos > end - 1) {
        AnimPos = end - 1;
        AnimSpeed = -AnimSpeed;
      } else if (AnimPos < first) {
        AnimPos = first;
        AnimSpeed = -AnimSpeed;
      }
      break;
    default:
      AnimPos += delta * AnimSpeed;
      if (AnimPos > end) {
        if (static_cast<int>(std::trunc(AnimPos)) == animStart_ + AnimCount) AnimEnded = true;
        if (AnimLooped) {
          AnimPos = first;
        } else {
          AnimPos = end - 1;
          DoAnimate = false;
        }
      }
      break;
  }
  // The whole part picks the frame, 2.7 showing frame 2. ImageNumber follows, so for numbered
  // names a new frame also means a new lookup in Image().
  PatternIndex = static_cast<int>(std::trunc(AnimPos));
  ImageNumber = PatternIndex;
}

TSpriteEngine::~TSpriteEngine() { Clear(); }

// Ids of zero or unknown ones give a shared empty list. Don't hold the reference across a name
// change: Retag may resize tagged_ and move the lists.
const std::vector<TSprite*>& TSpriteEngine::Tagged(Tag tag) const {
  static const std::vector<TSprite*> kNone;
  const size_t id = static_cast<size_t>(tag.Id());
  return id > 0 && id < tagged_.size() ? tagged_[id] : kNone;
}

namespace {

// The engine's member lists (by tag, by place, by cell) keep each sprite's
// slot in the sprite, so that taking one out is constant time.
void FileIn(std::vector<TSprite*>& members, TSprite* s, int TSprite::*slot) {
  s->*slot = static_cast<int>(members.size());
  members.push_back(s);
}

// The last member fills the gap, so order is not kept: taking a from [a, b, c] leaves [c, b]. The
// slot is set to -1 at the end so that this also holds when s is itself the last.
void TakeOutOf(std::vector<TSprite*>& members, TSprite* s, int TSprite::*slot) {
  TSprite* last = members.back();
  members[static_cast<size_t>(s->*slot)] = last;
  last->*slot = s->*slot;
  members.pop_back();
  s->*slot = -1;
}

}  // namespace

void TSpriteEngine::Retag(TSprite* s, Tag from, Tag to) {
  if (s->tagSlot_ >= 0 && from.Id() > 0)
    TakeOutOf(tagged_[static_cast<size_t>(from.Id())], s, &TSprite::tagSlot_);
  if (to.Id() > 0) {
    const size_t id = static_cast<size_t>(to.Id());
    if (tagged_.size() <= id) tagged_.resize(id + 1);
    FileIn(tagged_[id], s, &TSprite::tagSlot_);
  }
}

int TSpriteEngine::FixedBucketOf(float v, int count) {
  const float cell = (v - static_cast<float>(kFixedOrigin)) / static_cast<float>(kFixedCell);
  if (!(cell >= 0)) return 0;  // below the grid, or not a number
  // Tested as a float before the cast, because converting a value too large for an int is
  // undefined.
  if (cell >= static_cast<float>(count - 1)) return count - 1;
  return static_cast<int>(cell);
}

void TSpriteEngine::AddFixed(TSprite* s, int cell) {
  if (s->fixedBucket_ >= 0 || IndexOf(s) < 0) return;
  // The bucket comes from the position at this moment and is remembered, so removal finds the
  // sprite whatever its X and Y are by then. With 10 columns, row 2 and column 3 would give 23.
  // Positions that are not finite share one extra bucket.
  const int bucket = std::isfinite(s->X) && std::isfinite(s->Y)
                         ? FixedRow(s->Y) * kFixedCols + FixedColumn(s->X)
                         : static_cast<int>(kFixedAnywhere);
  s->fixedBucket_ = bucket;
  FileIn(fixed_[static_cast<size_t>(bucket)], s, &TSprite::fixedSlot_);
  ++fixedCount_;
  fixedMaxRadius_ = std::max(fixedMaxRadius_, s->CollideRadius);
  if (cell >= 0) {
    if (static_cast<size_t>(cell) >= fixedCells_.size()) fixedCells_.resize(static_cast<size_t>(cell) + 1);
    s->fixedCell_ = cell;
    FileIn(fixedCells_[static_cast<size_t>(cell)], s, &TSprite::fixedCellSlot_);
  }
}

void TSpriteEngine::RemoveFixed(TSprite* s) {
  if (s->fixedBucket_ < 0) return;
  TakeOutOf(fixed_[static_cast<size_t>(s->fixedBucket_)], s, &TSprite::fixedSlot_);
  s->fixedBucket_ = -1;
  // The largest radius is an upper bound: it stays when the sprite that set it leaves, and resets
  // only with the last one.
  if (--fixedCount_ == 0) fixedMaxRadius_ = 0;
  if (s->fixedCell_ >= 0) {
    TakeOutOf(fixedCells_[static_cast<size_t>(s->fixedCell_)], s, &TSprite::fixedCellSlot_);
    s->fixedCell_ = -1;
  }
}

void TSpriteEngine::Insert(TSprite* s) {
  // In front of every other sprite of its Z: the newest has the lowest rank.
  s->listHook_.key.rank = nextRank_--;
  list_.Insert(s);
}

void TSpriteEngine::Resort(TSprite* s, int z) {
  // As if taken out and inserted again with Z z. Only the list order
  // changes: a dead sprite stays queued for freeing.
  const ListKey key{z, nextRank_--};
  if (s->listHook_.leaf == nullptr) {
    s->listHook_.key = key;
    list_.Insert(s);
  } else {
    list_.Move(s, key);
  }
}

void TSpriteEngine::Unlink(TSprite* s) {
  if (s->listHook_.leaf != nullptr) {
    list_.Erase(s);
    // An empty tag only takes the sprite out of its old list.
    Retag(s, s->name_, Tag());
    RemoveFixed(s);
  }
  if (!clearing_ && s->queuedDead_) {
    auto d = std::find(dead_.begin(), dead_.end(), s);
    if (d != dead_.end()) dead_.erase(d);
  }
}

void TSpriteEngine::MoveAll(float delta) {
  const int n = SpriteCount();
  // The count is read again on each step because a Move may shrink the list; n keeps the pass from
  // growing with sprites added meanwhile.
  for (int i = 0; i < n && i < SpriteCount(); ++i) list_.At(i)->Move(delta);
}

void TSpriteEngine::DrawAll() {
  const int n = SpriteCount();
  for (int i = 0; i < n && i < SpriteCount(); ++i) list_.At(i)->Draw();
}

void TSpriteEngine::CollideAll() {
  const int n = SpriteCount();
  for (int i = 0; i < n && i < SpriteCount(); ++i) {
    TSprite* a = list_.At(i);
    if (!a->Collides) continue;
    // Starting after i tests each pair once, by the method of the sprite earlier in the list.
    for (int j = i + 1; j < n && j < SpriteCount(); ++j) {
      TSprite* b = list_.At(j);
      if (b->Collides) a->Collision(*b);
    }
  }
}

void TSpriteEngine::RemoveDead() {
  while (!dead_.empty()) {
    TSprite* s = dead_.back();
    dead_.pop_back();
    // Cleared before the delete, so Unlink doesn't search the queue for a sprite already popped.
    s->queuedDead_ = false;
    delete s;  // the destructor unlinks it from the list
  }
}

void TSpriteEngine::Clear() {
  clearing_ = true;
  // Dead sprites are still in the list, so the loop below frees them too; leaving them queued
  // would have them deleted twice.
  dead_.clear();
  while (list_.Count() > 0) delete list_.At(list_.Count() - 1);
  clearing_ = false;
}

}  // namespace zx
