// Ready-scaled copies of picture frames for SDL's software renderer. That
// renderer draws a scaled, blended frame by stretching it into a new
// surface on every draw and blending that one in; a frame drawn at the same
// size over and over (every mushroom, every soldier of a kind) can keep its
// stretched picture and be blended in directly. Both ways give the same
// pixels: the copy is stretched by the renderer itself, with the same
// filter, to the size the renderer would stretch it to.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace zx {

class ScaledCopies {
 public:
  // Stays off for any renderer other than the software one: a GPU filters
  // while it draws, and its stretched copies would differ.
  explicit ScaledCopies(SDL_Renderer* renderer);
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // Called by the device for a blended or added draw of `src` of `tex` at
  // `dst`, unrotated, before it sets the texture's blend and colours:
  // a texture holding that frame stretched (and flipped) as the renderer
  // would, to be drawn from `copySrc` to the same `dst`, or null when the
  // draw is to go the plain way. A frame gets its copy on its second use.
  SDL_Texture* For(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip, SDL_Rect& copySrc);
  // Called by the device before it destroys `tex`.
  void Forget(SDL_Texture* tex);
  // Called once a frame by the device: frees the copies left unused a while.
  void EndFrame();
  // Frees every copy (before the renderer goes).
  void Clear();

  size_t Held() const { return copies_.size(); }

 private:
  struct Key {
    SDL_Texture* tex;
    int sx, sy, sw, sh, w, h, flip;
    bool operator==(const Key& o) const {
      return tex == o.tex && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && w == o.w && h == o.h &&
             flip == o.flip;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Copy {
    SDL_Texture* tex = nullptr;  // null until the second use
    size_t pixels = 0;
    bool plain = false;  // the frame cannot be copied: always drawn the plain way
    uint64_t lastUse = 0;
  };
  SDL_Texture* Make(const Key& k, SDL_Texture* from);
  void Free(Copy& c);

  // Copies unused for this many frames are freed; the pixels held are capped.
  static constexpr uint64_t kIdleFrames = 120;
  static constexpr size_t kMaxPixels = size_t{4} << 20;

  SDL_Renderer* renderer_;
  bool enabled_ = false;
  std::unordered_map<Key, Copy, KeyHash> copies_;
  size_t pixels_ = 0;
  uint64_t frame_ = 1;
};

}  // namespace zx
