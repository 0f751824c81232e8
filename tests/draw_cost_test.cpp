// Drawing that cannot change a pixel is skipped and an opaque picture takes
// the plain copy: the frames must come out exactly as full blending draws them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/device.h"
#include "shell/game.h"
#include "tests/frame_pixels.h"

namespace zx {
namespace {

// A 40x30 PNG: a colour ramp, with alpha `alpha` everywhere (or no alpha channel at all).
std::vector<uint8_t> RampPng(bool withAlpha, int alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, withAlpha ? 32 : 24,
                                                  withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      p[0] = static_cast<uint8_t>(x * 6);
      p[1] = static_cast<uint8_t>(y * 8);
      p[2] = static_cast<uint8_t>(200 - x - y);
      if (withAlpha) p[3] = static_cast<uint8_t>(alpha);
    }
  std::vector<uint8_t> out(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

class HeadlessDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    device_ = CreateSdlDevice();
    DeviceOptions opt;
    opt.headless = true;
    ASSERT_TRUE(device_->Initialize(opt));
    images_.reserve(8);
  }
  void TearDown() override {
    for (TImage& i : images_) device_->ReleaseImage(i);
    device_.reset();
    SDL_Quit();
  }
  TImage* Picture(bool withAlpha, int alpha) {
    images_.emplace_back();
    TImage& i = images_.back();
    i.name = "ramp";
    i.patternWidth = 40;
    i.patternHeight = 30;
    EXPECT_TRUE(device_->CreateImage(i, RampPng(withAlpha, alpha)));
    return &i;
  }
  // The pixels of one frame: a backdrop of stripes, then `draw`.
  std::vector<uint32_t> Frame(const std::function<void(TCanvas&)>& draw) {
    return Rendered(0xFF000000u, [&](TCanvas& c) {
      for (int x = 0; x < 800; x += 20)
        c.FillRect(RectF{static_cast<float>(x), 0, static_cast<float>(x + 10), 600}, 0xFF3060A0u, kFxCopy);
      draw(c);
    });
  }
  // The pixels of one frame cleared to `clear` with `draw` on it.
  std::vector<uint32_t> Rendered(uint32_t clear, const std::function<void(TCanvas&)>& draw) {
    // Tests run side by side: each its own file.
    const std::string path = ::testing::TempDir() + "draw_cost_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + ".png";
    std::vector<uint32_t> px = RenderedPixels(*device_, clear, draw, path);
    std::filesystem::remove(path);
    return px;
  }
  std::unique_ptr<IDevice> device_;
  std::vector<TImage> images_;  // reserved up front: the pictures are used by address
};

TEST_F(HeadlessDraw, OpaquePicturesFindThemselvesOpaque) {
  EXPECT_TRUE(Picture(false, 255)->opaque) << "no alpha channel";
  EXPECT_TRUE(Picture(true, 255)->opaque) << "an alpha channel at full everywhere";
  EXPECT_FALSE(Picture(true, 254)->opaque);
}

TEST_F(HeadlessDraw, NothingToSeeLeavesTheFrameAsItWas) {
  const TImage* pic = Picture(true, 200);
  const std::vector<uint32_t> bare = Frame([](TCanvas&) {});
  ASSERT_FALSE(bare.empty());
  const Argb clear[4] = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
  const std::vector<uint32_t> hidden = Frame([&](TCanvas& c) {
    c.DrawEx(pic, 0, 100, 100, 1, 1, true, false, false, clear, kFxBlend);  // alpha 0
    c.DrawEx(pic, 0, 100, 100, 2, 2, true, false, false, clear, kFxAdd);
    c.DrawImage(pic, 0, -45, 100, kFxBlend);  // wholly left of the window
    c.DrawImage(pic, 0, 300, 602, kFxBlend);  // below it
    c.DrawRotated(pic, 0, 900, 300, 0.7f, 1, 1, false, false, 0xFFFFFFFFu, kFxBlend);
  });
  EXPECT_EQ(hidden, bare);
  // One pixel inside the window still draws.
  const std::vector<uint32_t> edge = Frame([&](TCanvas& c) { c.DrawImage(pic, 0, -39, 100, kFxBlend); });
  EXPECT_NE(edge, bare);
}

TEST_F(HeadlessDraw, AnOpaquePictureBlendedGivesExactlyTheBlendedPixels) {
  // The same colours, once with every pixel at alpha 255 (the copy path) and
  // once with no alpha channel; and a near-opaque twin that must blend.
  const TImage* opaque = Picture(true, 255);
  const TImage* noAlpha = Picture(false, 255);
  const Argb tint[4] = {0xFFC0FFA0u, 0xFFC0FFA0u, 0xFFC0FFA0u, 0xFFC0FFA0u};
  auto scene = [&](const TImage* pic) {
    return Frame([&](TCanvas& c) {
      c.DrawImage(pic, 0, 13, 17, kFxBlend);
      c.DrawImage(pic, 0, 780, 590, kFxBlend);  // cut by the window's edge
      c.DrawEx(pic, 0, 200.5f, 120.25f, 1, 1, true, true, false, tint, kFxBlend);
    });
  };
  const std::vector<uint32_t> a = scene(opaque), b = scene(noAlpha);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  // What full blending of those pixels gives: the picture's own colours.
  const uint32_t at = a[17 * 800 + 13 + 5];  // pixel (5, 0) of the picture
  EXPECT_EQ(at, 0xFF000000u | (30u << 16) | (0u << 8) | 195u);
  const uint32_t under = a[(17 + 31) * 800 + 23];
  EXPECT_EQ(under, 0xFF3060A0u) << "nothing drawn around it";
}

TEST_F(HeadlessDraw, APictureDecodedLaterIsReadyWhenFirstDrawnAndCanBeDroppedUndecoded) {
  const TImage* now = Picture(true, 180);
  std::vector<TImage*> later;
  for (int i = 0; i < 5; ++i) {
    images_.emplace_back();
    TImage& im = images_.back();
    im.name = "later";
    im.patternWidth = 40;
    im.patternHeight = 30;
    ASSERT_TRUE(device_->CreateImageLater(im, RampPng(true, 180)));
    EXPECT_EQ(im.textureWidth, 40) << "the size is known before the decode";
    EXPECT_EQ(im.textureHeight, 30);
    later.push_back(&im);
  }
  images_.emplace_back();
  EXPECT_FALSE(device_->CreateImageLater(images_.back(), std::vector<uint8_t>{1, 2, 3})) << "not a PNG";
  images_.pop_back();
  device_->ReleaseImage(*later[4]);  // dropped before it was ever drawn
  auto draw = [&](const TImage* pic) {
    return Frame([&](TCanvas& c) {
      c.DrawImage(pic, 0, 50, 60, kFxBlend);
      c.DrawImageScaledAlpha(pic, 0, 300, 200, 2.5f, 128, kFxBlend);
    });
  };
  const std::vector<uint32_t> expected = draw(now);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(draw(later[0]), expected) << "drawn at once: waited for, never missing";
  device_->AwaitImage(*later[1]);
  EXPECT_NE(later[1]->texture, nullptr);
  EXPECT_EQ(draw(later[2]), expected);
  // later[3] may still be on a worker when the device closes.
}

TEST_F(HeadlessDraw, TheClearIsLeftOutOnlyUnderAPictureThatRepaintsEveryPixel) {
  const TImage* solid = Picture(false, 255);
  const TImage* seeThrough = Picture(true, 200);
  const Argb white = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    const TImage* pic;
    RectF at;
    int fx;
    bool clearShows;
  } cases[] = {
      {"the whole window copied", solid, {0, 0, 800, 600}, kFxCopy, false},
      {"the whole window blended, opaque", solid, {0, 0, 800, 600}, kFxBlend, false},
      {"a column short", solid, {0, 0, 799, 600}, kFxCopy, true},
      {"a row down", solid, {0, 1, 800, 601}, kFxCopy, true},
      {"the whole window seen through", seeThrough, {0, 0, 800, 600}, kFxBlend, true},
  };
  const auto greenFrame = [&] {
    Rendered(0xFF000000u, [](TCanvas& c) { c.FillRect(RectF{0, 0, 800, 600}, 0xFF00FF00u, kFxCopy); });
  };
  for (const Case& k : cases) {
    const auto draw = [&](TCanvas& c) {
      c.DrawImageStretched(k.pic, 0, k.at, white, white, white, white, k.fx);
    };
    // Each after a green frame, which must never show through.
    greenFrame();
    const std::vector<uint32_t> red = Rendered(0xFFFF0000u, draw);
    greenFrame();
    const std::vector<uint32_t> blue = Rendered(0xFF0000FFu, draw);
    greenFrame();
    // A rectangle outside the window first: the clear is surely done.
    const std::vector<uint32_t> cleared = Rendered(0xFFFF0000u, [&](TCanvas& c) {
      c.FillRect(RectF{-5, -5, -4, -4}, 0xFF00FF00u, kFxCopy);
      draw(c);
    });
    ASSERT_FALSE(red.empty()) << k.what;
    EXPECT_TRUE(red == cleared) << k.what;
    EXPECT_EQ(red != blue, k.clearShows) << k.what;
  }
}

// The pixels SDL's software renderer gives for one stretched draw of a PNG
// on an 800x600 target cleared to kUnder: the reference for the device's own ways.
constexpr Argb kUnder = 0xFF2850A0u;
std::vector<uint32_t> PlainSdlFrame(const std::vector<uint8_t>& png, const RectF& at, Argb tint, int fx) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_RenderSetLogicalSize(r, 800, 600);
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(r, static_cast<Uint8>(ArgbR(kUnder)), static_cast<Uint8>(ArgbG(kUnder)),
                         static_cast<Uint8>(ArgbB(kUnder)), 255);
  SDL_RenderClear(r);
  SDL_SetTextureBlendMode(t, fx == kFxCopy  ? SDL_BLENDMODE_NONE
                             : fx == kFxAdd ? SDL_BLENDMODE_ADD
                                            : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, static_cast<Uint8>(ArgbR(tint)), static_cast<Uint8>(ArgbG(tint)),
                         static_cast<Uint8>(ArgbB(tint)));
  SDL_SetTextureAlphaMod(t, fx == kFxCopy ? 255 : static_cast<Uint8>(ArgbA(tint)));
  const SDL_Rect src{0, 0, 40, 30};
  const SDL_FRect dst{at.left, at.top, at.right - at.left, at.bottom - at.top};
  SDL_RenderCopyF(r, t, &src, &dst);
  SDL_RenderPresent(r);
  std::vector<uint32_t> px;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      px.push_back(
          reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch)[x] |
          0xFF000000u);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return px;
}

TEST_F(HeadlessDraw, APictureWithoutAlphaGivesTheRenderersPixelsCopiedOrBlended) {
  // Copied, it may be drawn from a twin in the window's format; blended,
  // it must not be, as the two would round differently.
  const TImage* pic = Picture(false, 255);
  const std::vector<uint8_t> png = RampPng(false, 255);
  struct Case {
    const char* what;
    RectF at;
    Argb tint;
    int fx;
  } cases[] = {
      {"copied over the whole window", {0, 0, 800, 600}, 0xFFFFFFFFu, kFxCopy},
      {"copied at its size, tinted", {13, 17, 53, 47}, 0xFF80C040u, kFxCopy},
      {"copied, stretched", {100.5f, 50.25f, 401.2f, 250.35f}, 0xFFFFFFFFu, kFxCopy},
      {"blended at full alpha", {200, 200, 240, 230}, 0xFFFFFFFFu, kFxBlend},
      {"faded at its size", {200, 200, 240, 230}, 0x80FFFFFFu, kFxBlend},
      {"faded, tinted and stretched", {30.5f, 300.2f, 530.1f, 590.9f}, 0x4DC0A0FFu, kFxBlend},
      {"added, stretched", {300, 100, 420, 190}, 0xFFFFFFFFu, kFxAdd},
  };
  for (const Case& k : cases) {
    const std::vector<uint32_t> drawn = Rendered(kUnder, [&](TCanvas& c) {
      c.DrawImageStretched(pic, 0, k.at, k.tint, k.tint, k.tint, k.tint, k.fx);
    });
    ASSERT_EQ(drawn.size(), size_t{800 * 600}) << k.what;
    EXPECT_TRUE(drawn == PlainSdlFrame(png, k.at, k.tint, k.fx)) << k.what;
  }
}

TEST(StartStage, TheLogoSpriteGoesAsTheLogoScreenEnds) {
  zxtest::GameDir dir("start_stage_logo");
  const auto home = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  int logos = -1;
  {
    GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = 4;
    cfg.options.startStage = 3;
    cfg.device = std::make_unique<NullDevice>();
    Game game(std::move(cfg));
    int code = 0;
    ASSERT_TRUE(game.FormCreate(code));
    ASSERT_TRUE(game.Step());
    ASSERT_TRUE(game.Step());
    logos = 0;
    for (int i = 0; i < game.Engine().SpriteCount(); ++i)
      if (game.Engine().SpriteAt(i)->ImageName() == "logo") ++logos;
  }
  SDL_Quit();
  std::filesystem::current_path(home);
  EXPECT_EQ(logos, 0);
}

}  // namespace
}  // namespace zx
