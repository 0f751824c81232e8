// Basic value types shared by the platform layer and the game.
#pragma once

#include <cstdint>

namespace zx {

// Blend codes the game passes to drawing calls.
constexpr int kFxCopy = 1;      // opaque copy
constexpr int kFxBlend = 1284;  // alpha blend
constexpr int kFxAdd = 1285;    // additive, for glows and particles

// 32-bit ARGB colour as $AARRGGBB.
using Argb = uint32_t;
constexpr Argb MakeArgb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a & 255) << 24) | (static_cast<uint32_t>(r & 255) << 16) |
         (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}
constexpr int ArgbA(Argb c) { return static_cast<int>(c >> 24); }
constexpr int ArgbR(Argb c) { return static_cast<int>((c >> 16) & 255); }
constexpr int ArgbG(Argb c) { return static_cast<int>((c >> 8) & 255); }
constexpr int ArgbB(Argb c) { return static_cast<int>(c & 255); }

struct PointF {
  float x = 0, y = 0;
};

struct RectF {
  float left = 0, top = 0, right = 0, bottom = 0;
};

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

}  // namespace zx
