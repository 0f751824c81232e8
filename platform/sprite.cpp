#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

namespace zx {

TSprite::TSprite(TSpriteEngine* engine) : Engine(engine) {
  if (Engine) Engine->Insert(this);
}

TSprite::~TSprite() {
  if (Engine) Engine->Unlink(this);
}

void TSprite::SetName(const std::string& s) { name_ = Tag::Of(s); }

void TSprite::SetImageName(const std::string& s) {
  imageName_ = s;
  imageValid_ = false;
}

void TSprite::SetZ(int z) {
  z_ = z;
  if (Engine) Engine->Resort(this);
}

const TImage* TSprite::Image() const {
  if (!Engine || !Engine->Images) return nullptr;
  if (!imageValid_ || (!PlainImageName && imageNumberSeen_ != ImageNumber) ||
      imagesSerialSeen_ != Engine->ImagesSerial()) {
    image_ = Engine->Images->FindImage(PlainImageName ? imageName_ : imageName_ + std::to_string(ImageNumber));
    imageValid_ = true;
    imageNumberSeen_ = ImageNumber;
    imagesSerialSeen_ = Engine->ImagesSerial();
  }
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
      float nx = p[2 * j + 1] - p[2 * i + 1], ny = p[2 * i] - p[2 * j];
      float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
      for (int k = 0; k < 4; ++k) {
        float pa = a[2 * k] * nx + a[2 * k + 1] * ny, pb = b[2 * k] * nx + b[2 * k + 1] * ny;
        amin = std::min(amin, pa);
        amax = std::max(amax, pa);
        bmin = std::min(bmin, pb);
        bmax = std::max(bmax, pb);
      }
      if (amax < bmin || bmax < amin) return false;
    }
  }
  return true;
}
}  // namespace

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
  if (!(X + img->patternWidth > wx + CullLeft && X < wx + CullRight && Y + img->patternHeight > wy + CullTop &&
        Y < wy + CullBottom))
    return;
  const float sx = std::trunc(X + ExtraOffsetX + OffsetX - wx);
  const float sy = std::trunc(Y + ExtraOffsetY + OffsetY - wy);
  const Argb tint = MakeArgb(Alpha, Red, Green, Blue);
  const Argb tints[4] = {tint, tint, tint, tint};
  const Argb verts[4] = {VertexColor1, VertexColor2, VertexColor3, VertexColor4};
  TCanvas& c = *Engine->Canvas;
  switch (DrawMode) {
    case 1:
      c.DrawRotated(img, PatternIndex, sx + img->VisibleWidth() / 2.0f, sy + img->VisibleHeight() / 2.0f, Angle,
                    ScaleX, ScaleY, MirrorX, MirrorY, tint, DrawFx);
      break;
    case 2:
      c.DrawEx(img, PatternIndex, sx, sy, ScaleX, ScaleY, DoCenter, MirrorX, MirrorY, verts, DrawFx);
      break;
    case 3:
    case 4: {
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
  PatternIndex = static_cast<int>(std::trunc(AnimPos));
  ImageNumber = PatternIndex;
}

TSpriteEngine::~TSpriteEngine() { Clear(); }

void TSpriteEngine::Insert(TSprite* s) {
  auto it = std::lower_bound(sprites_.begin(), sprites_.end(), s->z_,
                             [](const TSprite* a, int z) { return a->z_ < z; });
  sprites_.insert(it, s);
}

void TSpriteEngine::Resort(TSprite* s) {
  // Only the list order changes: a dead sprite stays queued for freeing.
  auto it = std::find(sprites_.begin(), sprites_.end(), s);
  if (it != sprites_.end()) sprites_.erase(it);
  Insert(s);
}

void TSpriteEngine::Unlink(TSprite* s) {
  auto it = std::find(sprites_.begin(), sprites_.end(), s);
  if (it != sprites_.end()) sprites_.erase(it);
  if (!clearing_) {
    auto d = std::find(dead_.begin(), dead_.end(), s);
    if (d != dead_.end()) dead_.erase(d);
  }
}

void TSpriteEngine::MoveAll(float delta) {
  const int n = SpriteCount();
  for (int i = 0; i < n && i < SpriteCount(); ++i) sprites_[static_cast<size_t>(i)]->Move(delta);
}

void TSpriteEngine::DrawAll() {
  const int n = SpriteCount();
  for (int i = 0; i < n && i < SpriteCount(); ++i) sprites_[static_cast<size_t>(i)]->Draw();
}

void TSpriteEngine::CollideAll() {
  const int n = SpriteCount();
  for (int i = 0; i < n && i < SpriteCount(); ++i) {
    TSprite* a = sprites_[static_cast<size_t>(i)];
    if (!a->Collides) continue;
    for (int j = i + 1; j < n && j < SpriteCount(); ++j) {
      TSprite* b = sprites_[static_cast<size_t>(j)];
      if (b->Collides) a->Collision(*b);
    }
  }
}

void TSpriteEngine::RemoveDead() {
  while (!dead_.empty()) {
    TSprite* s = dead_.back();
    dead_.pop_back();
    delete s;  // the destructor unlinks it from the list
  }
}

void TSpriteEngine::Clear() {
  clearing_ = true;
  dead_.clear();
  while (!sprites_.empty()) delete sprites_.back();
  clearing_ = false;
}

}  // namespace zx
