// A frame drawn from its ready-stretched copy must give exactly the pixels
// the software renderer gives when it stretches the frame itself, and the
// copies must follow their textures' lives and the filter in use.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/sdl_scaled_copies.h"

namespace zx {
namespace {

constexpr int kW = 800, kH = 600;

// An 800x600 target with the software renderer, set up as the game's.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The software renderer draws into the surface's own memory, which lets the tests compare pixels
  // directly. The logical size equals the real one, so draws are not scaled until a test asks for
  // it.
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_RenderSetLogicalSize(renderer, kW, kH);
  }
  ~Target() {
    // The renderer goes first because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Clear() {
    // A plain overwrite with an opaque colour gives both targets the same background, and one that
    // is not black, so blended and additive draws have something to mix with.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
    SDL_RenderClear(renderer);
  }
  // A picture with every colour and alpha mixed, in `format`.
  SDL_Texture* Picture(Uint32 format, SDL_ScaleMode mode) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 64, 32, format);
    // The fixed seed gives each call with the same format the same pixels, so pictures made on two
    // targets are identical.
    std::mt19937 rng(7);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = rng();
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    // The texture has its own copy of the pixels, so the surface can go at once.
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t, mode);
    return t;
  }
};

struct Draw {
  SDL_Rect src;
  SDL_FRect dst;
  // Kept as an int so that both mirror flags can be combined; horizontal and vertical together
  // make 3.
  int flip;
  SDL_BlendMode blend;
  SDL_Color tint;
};

// The reference way to draw: the renderer stretches and mirrors the texture itself. Blend mode and
// tint stay on a texture once set, so they are set again for each draw.
void Plain(SDL_Renderer* r, SDL_Texture* t, const Draw& d) {
  SDL_SetTextureBlendMode(t, d.blend);
  SDL_SetTextureColorMod(t, d.tint.r, d.tint.g, d.tint.b);
  SDL_SetTextureAlphaMod(t, d.tint.a);
  if (d.flip != SDL_FLIP_NONE)
    SDL_RenderCopyExF(r, t, &d.src, &d.dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(d.flip));
  else
    SDL_RenderCopyF(r, t, &d.src, &d.dst);
}

std::string Describe(const Draw& d) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "src %d,%d %dx%d dst %.2f,%.2f %.2fx%.2f flip %d blend %d tint %d,%d,%d,%d",
                d.src.x, d.src.y, d.src.w, d.src.h, d.dst.x, d.dst.y, d.dst.w, d.dst.h, d.flip,
                static_cast<int>(d.blend), d.tint.r, d.tint.g, d.tint.b, d.tint.a);
  return buf;
}

class ScaledCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before SDL_Init, which picks the driver; the dummy one lets the tests run without a
    // display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
  }
  void TearDown() override { SDL_Quit(); }

  // Draws `d` plainly on one target and from its copy on the other, and
  // expects the same pixels.
  void ExpectSamePixels(Uint32 format, const Draw& d) {
    // Each side has its own renderer and texture, because a texture can be drawn just by the
    // renderer that made it.
    Target plain, copied;
    SDL_Texture* a = plain.Picture(format, SDL_ScaleModeLinear);
    SDL_Texture* b = copied.Picture(format, SDL_ScaleModeLinear);
    {
      // The inner block ends the copies' life before the source texture and the renderer are
      // destroyed.
      ScaledCopies copies(copied.renderer);
      SDL_Rect from;
      // This call is needed though its result draws nothing: the second request with the same
      // arguments is the one that yields a copy.
      ASSERT_EQ(copies.For(b, d.src, d.dst, d.flip, from), nullptr) << "a first use draws plainly";
      plain.Clear();
      copied.Clear();
      Plain(plain.renderer, a, d);
      SDL_Texture* copy = copies.For(b, d.src, d.dst, d.flip, from);
      ASSERT_NE(copy, nullptr) << Describe(d);
      // The copy takes blend mode and tint at draw time, just as the original would.
      SDL_SetTextureBlendMode(copy, d.blend);
      SDL_SetTextureColorMod(copy, d.tint.r, d.tint.g, d.tint.b);
      SDL_SetTextureAlphaMod(copy, d.tint.a);
      // No flip is passed, so the mirroring must already be in the copy's pixels; `from` receives
      // the part of the copy to draw.
      SDL_RenderCopyF(copied.renderer, copy, &from, &d.dst);
      // Presenting carries out the queued draws, so both surfaces are complete before they are
      // compared.
      SDL_RenderPresent(plain.renderer);
      SDL_RenderPresent(copied.renderer);
      // Compares the whole frame, 800 * 600 * 4 = 1,920,000 bytes, so a stray pixel outside the
      // drawn rectangle fails too. Rows of 3200 bytes have no padding.
      ASSERT_EQ(std::memcmp(plain.surface->pixels, copied.surface->pixels, size_t{kW} * kH * 4), 0)
          << SDL_GetPixelFormatName(format) << " " << Describe(d);
    }
    SDL_DestroyTexture(a);
    SDL_DestroyTexture(b);
  }
};

TEST_F(ScaledCopiesTest, ChosenDrawsGiveTheRenderersOwnPixels) {
  // The tint changes all four channels, alpha included, so colour and alpha modulation are both
  // exercised on the copy.
  const SDL_Color white{255, 255, 255, 255}, tinted{200, 90, 255, 140};
  const Draw draws[] = {
      // Shrunk and grown, at fractional places and sizes.
      {{0, 0, 96, 64}, {100.5f, 80.25f, 74.88f, 49.92f}, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, white},
      {{10, 4, 30, 40}, {300.9f, 200.1f, 61.3f, 80.7f}, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, tinted},
      {{10, 4, 30, 40}, {300.9f, 200.1f, 61.3f, 80.7f}, SDL_FLIP_NONE, SDL_BLENDMODE_ADD, tinted},
      // Mirrored either way or both.
      {{0, 0, 48, 64}, {400.0f, 300.0f, 37.44f, 49.92f}, SDL_FLIP_HORIZONTAL, SDL_BLENDMODE_BLEND, white},
      {{48, 0, 48, 64}, {12.7f, 500.2f, 55.0f, 70.1f}, SDL_FLIP_VERTICAL, SDL_BLENDMODE_BLEND, tinted},
      {{5, 5, 50, 50},
       {640.3f, 33.3f, 90.0f, 21.0f},
       SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
       SDL_BLENDMODE_ADD,
       tinted},
      // Cut by every edge of the window.
      {{0, 0, 96, 64}, {-30.6f, 100.0f, 74.88f, 49.92f}, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, tinted},
      {{0, 0, 96, 64}, {760.2f, 570.8f, 74.88f, 49.92f}, SDL_FLIP_HORIZONTAL, SDL_BLENDMODE_BLEND, white},
      {{0, 0, 96, 64}, {300.0f, -20.5f, 120.0f, 80.0f}, SDL_FLIP_VERTICAL, SDL_BLENDMODE_ADD, white},
      // A sliver of one pixel.
      {{20, 20, 3, 40}, {200.0f, 200.0f, 1.4f, 33.0f}, SDL_FLIP_NONE, SDL_BLENDMODE_BLEND, white},
  };
  // One format matches the target's channel order, the other has red and blue swapped.
  for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
    for (const Draw& d : draws) ExpectSamePixels(format, d);
}

TEST_F(ScaledCopiesTest, SeededRandomDrawsGiveTheRenderersOwnPixels) {
  // The fixed seed makes a failing draw come back on the next run.
  std::mt19937 rng(20261221);
  const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int i = 0; i < 120; ++i) {
    Draw d;
    // The source stays inside the 96x64 picture: at most 59 + 36 = 95 across and 39 + 24 = 63
    // down. Braces evaluate their values from left to right, so the random sequence maps to the
    // same fields each time.
    d.src = SDL_Rect{below(60), below(40), 1 + below(36), 1 + below(24)};
    // Scales run from 0.3 to just under 2.3, so pictures both shrink and grow.
    const float scale = 0.3f + static_cast<float>(below(1000)) / 500.0f;
    // Positions run from -50 to just under 850 across and 650 down, so some draws are cut by an
    // edge or miss the window entirely.
    d.dst = SDL_FRect{static_cast<float>(below(90000)) / 100.0f - 50.0f,
                      static_cast<float>(below(70000)) / 100.0f - 50.0f, d.src.w * scale, d.src.h * scale};
    // About a third of the draws are mirrored, with 1 + below(3) giving horizontal, vertical or
    // both.
    d.flip = below(3) == 0 ? 1 + below(3) : SDL_FLIP_NONE;
    d.blend = below(2) ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD;
    d.tint = below(2) ? SDL_Color{255, 255, 255, static_cast<Uint8>(below(2) ? 255 : below(256))}
                      : SDL_Color{static_cast<Uint8>(below(256)), static_cast<Uint8>(below(256)),
                                  static_cast<Uint8>(below(256)), static_cast<Uint8>(below(256))};
    // Draws under one whole pixel get no copy, and the helper would fail on that.
    if (static_cast<int>(d.dst.w) < 1 || static_cast<int>(d.dst.h) < 1) continue;
    // Sizes count as whole pixels: 20 wide at scale 1.02 is 20.4, cut to 20, so it is not
    // stretched and gets no copy either.
    if (static_cast<int>(d.dst.w) == d.src.w && static_cast<int>(d.dst.h) == d.src.h) continue;
    ExpectSamePixels(below(2) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888, d);
    // A failed ASSERT in the helper leaves just the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
}

TEST_F(ScaledCopiesTest, DrawsThatCannotUseACopyAreLeftToTheRenderer) {
  Target t;
  // Declared after the target, so the copies are destroyed first, while their renderer still
  // exists.
  ScaledCopies copies(t.renderer);
  SDL_Texture* linear = t.Picture(SDL_PIXELFORMAT_ARGB8888, SDL_ScaleModeLinear);
  SDL_Texture* nearest = t.Picture(SDL_PIXELFORMAT_ARGB8888, SDL_ScaleModeNearest);
  SDL_Texture* noAlpha = t.Picture(SDL_PIXELFORMAT_RGB888, SDL_ScaleModeLinear);
  const SDL_Rect src{0, 0, 96, 64};
  SDL_Rect from;
  struct Case {
    const char* what;
    SDL_Texture* tex;
    SDL_FRect dst;
  } cases[] = {
      {"not stretched", linear, {10.5f, 10.5f, 96.7f, 64.2f}},
      {"nearest-pixel filter", nearest, {10, 10, 48, 32}},
      {"no alpha channel", noAlpha, {10, 10, 48, 32}},
      {"under one pixel", linear, {10, 10, 0.6f, 32}},
      {"not a number", linear, {10, 10, NAN, 32}},
  };
  // One null result would prove nothing, since a first use is answered with null anyway; the later
  // uses show that the draw is really refused. The "not stretched" case is 96.7 by 64.2, which is
  // 96x64 in whole pixels.
  for (const Case& c : cases)
    for (int use = 0; use < 3; ++use) EXPECT_EQ(copies.For(c.tex, src, c.dst, 0, from), nullptr) << c.what;
  // A resized window scales every draw: the copy's size would be the wrong one.
  SDL_RenderSetScale(t.renderer, 1.5f, 1.5f);
  for (int use = 0; use < 3; ++use)
    EXPECT_EQ(copies.For(linear, src, SDL_FRect{10, 10, 48, 32}, 0, from), nullptr) << "scaled renderer";
  SDL_DestroyTexture(linear);
  SDL_DestroyTexture(nearest);
  SDL_DestroyTexture(noAlpha);
}

TEST_F(ScaledCopiesTest, CopiesGoWithTheirTextureAndWhenLeftUnused) {
  Target t;
  ScaledCopies copies(t.renderer);
  SDL_Texture* a = t.Picture(SDL_PIXELFORMAT_ARGB8888, SDL_ScaleModeLinear);
  SDL_Texture* b = t.Picture(SDL_PIXELFORMAT_ARGB8888, SDL_ScaleModeLinear);
  const SDL_Rect src{0, 0, 96, 64};
  SDL_Rect from;
  // Asks twice and returns the second result, since the first request for a size yields none.
  const auto use = [&](SDL_Texture* tex, float w) {
    copies.For(tex, src, SDL_FRect{0, 0, w, 40}, 0, from);
    return copies.For(tex, src, SDL_FRect{0, 0, w, 40}, 0, from);
  };
  ASSERT_NE(use(a, 50), nullptr);
  // Another width of the same texture needs its own copy, which makes two for `a` and one for `b`.
  ASSERT_NE(use(a, 60), nullptr);
  ASSERT_NE(use(b, 50), nullptr);
  EXPECT_EQ(copies.Held(), 3u);
  // Forget drops both copies of `a` and leaves the one of `b`. The texture itself is still the
  // test's to destroy, at the end.
  copies.Forget(a);
  EXPECT_EQ(copies.Held(), 1u) << "the copies of a destroyed texture are dropped";
  // Kept while drawn every frame, freed a while after the last draw.
  for (int frame = 0; frame < 400; ++frame) {
    // One request per frame is enough now, because the copy exists and each use keeps it alive.
    ASSERT_NE(copies.For(b, src, SDL_FRect{0, 0, 50, 40}, 0, from), nullptr);
    copies.EndFrame();
  }
  EXPECT_EQ(copies.Held(), 1u);
  // As many frames as in the loop above, but without a draw: the copy survived 400 frames in use,
  // so its age must count from the last use and not from its creation.
  for (int frame = 0; frame < 400; ++frame) copies.EndFrame();
  EXPECT_EQ(copies.Held(), 0u);
  SDL_DestroyTexture(a);
  SDL_DestroyTexture(b);
}

}  // namespace
}  // namespace zx
