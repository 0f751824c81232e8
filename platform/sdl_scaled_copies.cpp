#include "platform/sdl_scaled_copies.h"

#include <cstring>

namespace zx {

ScaledCopies::ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  enabled_ = renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
             std::strcmp(info.name, "software") == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

ScaledCopies::~ScaledCopies() { Clear(); }

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flip}) h = h * 1000003u ^ static_cast<size_t>(v);
  return h;
}

SDL_Texture* ScaledCopies::For(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, int flip,
                               SDL_Rect& copySrc) {
  if (!enabled_ || tex == nullptr) return nullptr;
  // At a scale of one the renderer truncates the size to whole pixels;
  // other scales (a resized window) are left to it.
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  if (scaleX != 1.0f || scaleY != 1.0f) return nullptr;
  if (!(dst.w >= 1.0f && dst.h >= 1.0f && dst.w < 4096.0f && dst.h < 4096.0f)) return nullptr;
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w == src.w && h == src.h) return nullptr;  // not stretched: drawn directly anyway
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (pixels > kMaxPixels / 8) return nullptr;
  // The nearest-pixel filter picks its pixels differently when stretching
  // on its own: only the smoothing one gives the same copy.
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(tex, &mode) != 0 || mode != SDL_ScaleModeLinear) return nullptr;

  const Key key{tex, src.x, src.y, src.w, src.h, w, h, flip};
  auto [it, fresh] = copies_.try_emplace(key);
  Copy& c = it->second;
  c.lastUse = frame_;
  if (fresh || c.plain) return nullptr;  // one draw alone is not worth a copy
  if (c.tex == nullptr) {
    if (pixels_ + pixels > kMaxPixels) return nullptr;
    c.tex = Make(key, tex);
    if (c.tex == nullptr) {
      c.plain = true;
      return nullptr;
    }
    c.pixels = pixels;
    pixels_ += pixels;
  }
  copySrc = SDL_Rect{0, 0, w, h};
  return c.tex;
}

SDL_Texture* ScaledCopies::Make(const Key& k, SDL_Texture* from) {
  // The pictures with an alpha channel come in these two formats. The
  // renderer stretches a frame in its own format, but flips in ARGB, and
  // the copy has to hold what the renderer would have blended in.
  Uint32 format = 0;
  if (SDL_QueryTexture(from, &format, nullptr, nullptr, nullptr) != 0 ||
      (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888))
    return nullptr;
  if (k.flip != SDL_FLIP_NONE) format = SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* out = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, k.w, k.h);
  if (out == nullptr) return nullptr;
  SDL_Texture* old = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, out) != 0) {
    SDL_DestroyTexture(out);
    return nullptr;
  }
  // The frame's own pixels stretched in, replacing whatever the texture held.
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  const SDL_Rect src{k.sx, k.sy, k.sw, k.sh};
  const SDL_Rect to{0, 0, k.w, k.h};
  const int drawn = k.flip != SDL_FLIP_NONE ? SDL_RenderCopyEx(renderer_, from, &src, &to, 0.0, nullptr,
                                                               static_cast<SDL_RendererFlip>(k.flip))
                                            : SDL_RenderCopy(renderer_, from, &src, &to);
  const int back = SDL_SetRenderTarget(renderer_, old);
  if (drawn != 0 || back != 0) {
    SDL_DestroyTexture(out);
    return nullptr;
  }
  return out;
}

void ScaledCopies::Free(Copy& c) {
  if (c.tex == nullptr) return;
  pixels_ -= c.pixels;
  SDL_DestroyTexture(c.tex);
  c.tex = nullptr;
  c.pixels = 0;
}

void ScaledCopies::Forget(SDL_Texture* tex) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->first.tex == tex) {
      Free(it->second);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void ScaledCopies::EndFrame() {
  ++frame_;
  if (frame_ % 32 != 0) return;
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.lastUse + kIdleFrames < frame_) {
      Free(it->second);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void ScaledCopies::Clear() {
  for (auto& [key, c] : copies_) Free(c);
  copies_.clear();
  pixels_ = 0;
}

}  // namespace zx
