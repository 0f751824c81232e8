// Headless frames drawn again only where they changed must come out exactly
// as frames drawn whole: the same seeded scene on two devices, one of them
// drawing every frame whole, compared pixel for pixel frame after frame.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/device.h"
#include "tests/frame_pixels.h"

namespace zx {
namespace {

// A w x h PNG whose pixels come from `argb`.
std::vector<uint8_t> Png(int w, int h, bool withAlpha, const std::function<uint32_t(int, int)>& argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
          withAlpha ? argb(x, y) : (argb(x, y) | 0xFF000000u);
  SDL_Surface* out = withAlpha ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  std::vector<uint8_t> png(4 << 20);
  SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  IMG_SavePNG_RW(out, rw, 0);
  png.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  if (out != s) SDL_FreeSurface(out);
  SDL_FreeSurface(s);
  return png;
}

// One device with the pictures and fonts of the scene.
struct Rig {
  std::unique_ptr<IDevice> device = CreateSdlDevice();
  std::vector<TImage> images = std::vector<TImage>(5);
  FontList fonts;
  std::string shot;

  // The archive is shared: a second reader of the same file would not mount.
  void Open(bool partial, const std::string& name, Archive& archive) {
    DeviceOptions opt;
    opt.headless = true;
    opt.redrawChangesOnly = partial;
    ASSERT_TRUE(device->Initialize(opt));
    fonts.SetDevice(device.get());
    ASSERT_TRUE(archive.LoadFonts(*device, fonts)) << archive.Error();
    ASSERT_GT(fonts.Count(), 0);
    const struct {
      int w, h, patterns;
      bool alpha;
      std::function<uint32_t(int, int)> px;
    } pics[] = {
        // An opaque backdrop over the whole window.
        {800, 600, 1, false,
         [](int x, int y) { return static_cast<uint32_t>((x * 7) << 16 | (y * 3) << 8 | (x ^ y)); }},
        // A see-through panel, every alpha from clear to solid.
        {360, 390, 1, true,
         [](int x, int y) { return static_cast<uint32_t>((x + y) % 256) << 24 | 0x304020u | (x & 15u); }},
        // A round glow for the embers, scaled down when drawn.
        {32, 32, 1, true,
         [](int x, int y) {
           const int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
           return d > 256 ? 0u : static_cast<uint32_t>(255 - d) << 24 | 0xFFC060u;
         }},
        // Button faces: two frames side by side.
        {240, 88, 2, true,
         [](int x, int y) { return (y < 44 ? 0xD0405030u : 0xF0806030u) + static_cast<uint32_t>(x % 7); }},
        // A small opaque sprite, turned as it moves.
        {24, 24, 1, true,
         [](int x, int y) {
           return 0xFF000000u | static_cast<uint32_t>(x * 10) << 8 | static_cast<uint32_t>(y * 10);
         }},
    };
    for (size_t i = 0; i < images.size(); ++i) {
      images[i].name = "pic" + std::to_string(i);
      images[i].patternWidth = pics[i].w;
      images[i].patternHeight = pics[i].h / pics[i].patterns;
      images[i].patternCount = pics[i].patterns;
      ASSERT_TRUE(device->CreateImage(images[i], Png(pics[i].w, pics[i].h, pics[i].alpha, pics[i].px)));
    }
    shot = ::testing::TempDir() + "partial_redraw_" + name + "_" + std::to_string(getpid()) + ".png";
  }
  // The panel made again in the same image, other pixels: the same
  // commands now draw something else.
  void NewPanel() {
    device->ReleaseImage(images[1]);
    ASSERT_TRUE(device->CreateImage(images[1], Png(360, 390, true, [](int x, int y) {
                                      return static_cast<uint32_t>(255 - (x * y) % 256) << 24 | 0x203060u;
                                    })));
  }
  void Close() {
    for (TImage& i : images) device->ReleaseImage(i);
    fonts.Clear();
    device.reset();
    std::filesystem::remove(shot);
  }
  std::vector<uint32_t> Draw(uint32_t clear, const std::function<void(TCanvas&)>& draw) {
    return RenderedPixels(*device, clear, draw, shot);
  }
};

struct Ember {
  float x, y, dx, dy, scale;
  int born, dies, alpha;
};

// Frame `k` of a menu over a still backdrop: embers rising under a panel,
// buttons with captions, a hovered button, a text that changes, a turning
// sprite and a four-cornered one for a while, a frame without a backdrop
// (the clear shows), frames where nothing moves.
void Scene(TCanvas& c, const Rig& r, const std::vector<Ember>& embers, int k) {
  const TImage* back = &r.images[0];
  const TImage* panel = &r.images[1];
  const TImage* glow = &r.images[2];
  const TImage* button = &r.images[3];
  const TImage* turning = &r.images[4];
  const int t = k >= 20 && k < 24 ? 19 : k;  // frames 20-23: nothing moves
  if (k < 26 || k > 29) c.DrawImage(back, 0, 0, 0, kFxBlend);
  for (const Ember& e : embers) {
    if (t < e.born || t >= e.dies) continue;
    const Argb tint = MakeArgb((e.alpha + 9 * t) % 256, 255, 255, 255);
    const Argb tints[4] = {tint, tint, tint, tint};
    c.DrawEx(glow, 0, e.x + e.dx * t, e.y + e.dy * t, e.scale, e.scale, true, false, false, tints, kFxAdd);
  }
  c.DrawImage(panel, 0, 220, 176, kFxBlend);
  const TFont* font = r.fonts.FontAt(0);
  for (int b = 0; b < 3; ++b) {
    const float top = 280.0f + 60.0f * b;
    const bool hover = b == 1 && t >= 5 && t < 9;
    c.DrawImageStretched(button, hover ? 1 : 0, RectF{280, top, 520, top + 44}, 0xFFFFFFFF, 0xFFFFFFFF,
                         0xFFFFFFFF, 0xFFFFFFFF, kFxBlend);
    if (hover)
      c.DrawImageStretched(button, 1, RectF{280, top, 520, top + 44}, 0x50FFFFFF, 0x50FFFFFF, 0x50FFFFFF,
                           0x50FFFFFF, kFxAdd);
    c.TextOut(font, "Button " + std::to_string(b), 341, top + 11, 0xB0000000);
    c.TextOut(font, "Button " + std::to_string(b), 340, top + 10, 0xFFE0C040);
  }
  // The ring starts a pixel left of and above a tile of the areas' grid: a
  // reach without it leaves a stale column when the text moves on.
  if (t < 10)
    c.TextOutOutlined(font, "Hello!", 329, 201, 0xFFFFFFFF, 0xFF000000, 2);
  else
    c.TextOutOutlined(font, "Hello, someone!", 345, 217, 0xFFFFFFFF, 0xFF000000, 2);
  c.FillRect(RectF{230, 560.0f - t, 260, 562.0f - t}, 0x80FF8040, kFxBlend);
  if (t >= 12 && t < 17)
    c.DrawRotated(turning, 0, 200.0f + 13.5f * t, 240.5f, 0.3f * t, 1.5f, 1.5f, false, false, 0xFFFFFFFF,
                  kFxBlend);
  if (t >= 16 && t < 19) {
    const PointF corners[4] = {{100, 100}, {180, 110}, {170, 190}, {95, 170}};
    const Argb shades[4] = {0xFFFFFFFF, 0xC0FFFFFF, 0x80FFFFFF, 0xFFFFFFFF};
    c.DrawQuad(turning, 0, corners, shades, false, false, kFxBlend);
  }
}

TEST(PartialRedraw, FramesComeOutAsIfDrawnWhole) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
  {
    Archive archive;
    ASSERT_TRUE(archive.Open(std::string(ZARVEX_GAME_DIR) + "/Data/data.fgg")) << archive.Error();
    Rig partial, whole;
    partial.Open(true, "partial", archive);
    whole.Open(false, "whole", archive);
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
      return lo + (hi - lo) * static_cast<float>(rng() % 10000) / 10000;
    };
    std::vector<Ember> embers;
    for (int i = 0; i < 150; ++i) {
      const int born = static_cast<int>(rng() % 20);
      embers.push_back(Ember{uniform(0, 800), uniform(100, 620), uniform(-1.5f, 1.5f), uniform(-3, -0.2f),
                             uniform(0.05f, 0.4f), born, born + 5 + static_cast<int>(rng() % 30),
                             static_cast<int>(rng() % 256)});
    }
    for (int k = 0; k < 36; ++k) {
      SCOPED_TRACE("frame " + std::to_string(k));
      if (k == 31) {
        // A setting that changes how the same commands come out.
        partial.device->SetAntialias(false);
        whole.device->SetAntialias(false);
      }
      if (k == 25) {
        partial.NewPanel();
        whole.NewPanel();
      }
      const uint32_t clear = k < 28 ? 0xFF102030u : 0xFF302010u;
      const std::vector<uint32_t> a = partial.Draw(clear, [&](TCanvas& c) { Scene(c, partial, embers, k); });
      const std::vector<uint32_t> b = whole.Draw(clear, [&](TCanvas& c) { Scene(c, whole, embers, k); });
      ASSERT_EQ(a.size(), size_t{800 * 600});
      size_t differ = 0;
      for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
      ASSERT_EQ(differ, 0u) << "first at pixel " << [&] {
        for (size_t i = 0; i < a.size(); ++i)
          if (a[i] != b[i]) return std::to_string(i % 800) + "," + std::to_string(i / 800);
        return std::string();
      }();
    }
    partial.Close();
    whole.Close();
  }
  SDL_Quit();
}

}  // namespace
}  // namespace zx
