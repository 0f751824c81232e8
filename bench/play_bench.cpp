// One tick of play on a busy battlefield (bench/busy_stage.h) of about 100,
// 500 and 2000 sprites:
//   BM_PlayLogic     the rules alone: RemoveDead, MoveAll and the controller's
//                    Tick, into a recording canvas (nothing is rasterised);
//   BM_PlayFrame     the game's play frame on the SDL software renderer of a
//                    headless run (the stage background and the sprite pass
//                    rendered and presented), then the controller's Tick;
//   BM_BareSdlFrame  the same frames, recorded from the same field, drawn by a
//                    plain SDL loop on its own renderer of the same kind: the
//                    same pictures at the same places and scales, no game.
// The HUD is left out of the frame so both loops draw the same pictures. The
// field is built again from the same seed every kWindow ticks, outside the
// timing, so every pass of the loop measures the same stretch of play.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/busy_stage.h"
#include "platform/archive.h"
#include "platform/canvas.h"
#include "platform/device.h"

namespace zx::bench {
namespace {

// --- The bare SDL loop -----------------------------------------------------

SDL_BlendMode BlendFor(int fx) {
  return fx == kFxCopy ? SDL_BLENDMODE_NONE : fx == kFxAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}
SDL_Color ColourOf(Argb c) {
  return SDL_Color{static_cast<Uint8>(ArgbR(c)), static_cast<Uint8>(ArgbG(c)), static_cast<Uint8>(ArgbB(c)),
                   static_cast<Uint8>(ArgbA(c))};
}

// One draw call: a frame of a texture at a place with a tint, or, for a
// picture with corner colours, four coloured corners.
struct Blit {
  SDL_Texture* texture = nullptr;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_Color tint{255, 255, 255, 255};
  SDL_Rect src{};
  SDL_FRect dst{};
  double degrees = 0;
  int flip = SDL_FLIP_NONE;
  bool corners = false;
  SDL_Vertex v[4]{};
};
using Frame = std::vector<Blit>;

// Its own offscreen 800x600 surface and software renderer, its own textures
// decoded from the same archive entries, its own text textures.
class BareSdl {
 public:
  ~BareSdl() {
    for (auto& [name, t] : pictures_) SDL_DestroyTexture(t);
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [name, f] : fonts_) TTF_CloseFont(f);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (ttf_) TTF_Quit();
  }
  bool Open(std::string& error) {
    ttf_ = TTF_Init() == 0;
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!ttf_ || !renderer_) {
      error = SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    for (const ArchiveStep& step : kArchives)
      if (step.images && !LoadPictures(step.file, error)) return false;
    return true;
  }
  // A recorded frame of the game as plain draw calls.
  Frame Convert(const std::vector<DrawCmd>& cmds) {
    Frame out;
    for (const DrawCmd& c : cmds) {
      Blit b;
      if (c.op == DrawCmd::kText ? TextBlit(c, b) : PictureBlit(c, b)) out.push_back(b);
    }
    return out;
  }
  void Draw(const Frame& frame) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const Blit& b : frame) {
      SDL_SetTextureBlendMode(b.texture, b.blend);
      SDL_SetTextureColorMod(b.texture, b.tint.r, b.tint.g, b.tint.b);
      SDL_SetTextureAlphaMod(b.texture, b.tint.a);
      if (b.corners) {
        SDL_RenderGeometry(renderer_, b.texture, b.v, 4, kIndices, 6);
      } else if (b.flip != SDL_FLIP_NONE || b.degrees != 0) {
        SDL_RenderCopyExF(renderer_, b.texture, &b.src, &b.dst, b.degrees, nullptr,
                          static_cast<SDL_RendererFlip>(b.flip));
      } else {
        SDL_RenderCopyF(renderer_, b.texture, &b.src, &b.dst);
      }
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  struct Text {
    SDL_Texture* texture;
    int w, h;
  };

  bool LoadPictures(const char* file, std::string& error) {
    Archive a;
    if (!a.Open(GameFile(file))) {
      error = a.Error();
      return false;
    }
    for (const ManifestImage& m : a.Contents().images) {
      std::vector<uint8_t> png;
      SDL_Surface* s = nullptr;
      if (a.ReadEntry(m.entry, png)) {
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
        s = IMG_LoadPNG_RW(rw);
        SDL_RWclose(rw);
      }
      SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer_, s) : nullptr;
      if (s) SDL_FreeSurface(s);
      if (!t) {
        error = m.entry + ": " + SDL_GetError();
        return false;
      }
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      pictures_[m.name] = t;
    }
    return true;
  }

  bool PictureBlit(const DrawCmd& c, Blit& b) {
    if (!c.image || c.op == DrawCmd::kFillRect) return false;
    auto it = pictures_.find(c.image->name);
    if (it == pictures_.end()) return false;
    b.texture = it->second;
    b.blend = BlendFor(c.fx);
    const bool copy = c.fx == kFxCopy;
    const int pw = c.image->patternWidth, ph = c.image->patternHeight;
    int sx = 0, sy = 0;
    c.image->PatternOrigin(c.pattern, sx, sy);
    const bool uniform =
        c.colors[0] == c.colors[1] && c.colors[0] == c.colors[2] && c.colors[0] == c.colors[3];
    if (uniform && c.op != DrawCmd::kQuad) {
      b.tint = ColourOf(c.colors[0]);
      if (copy) b.tint.a = 255;
      b.src = SDL_Rect{sx, sy, pw, ph};
      b.flip = (c.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (c.mirrorY ? SDL_FLIP_VERTICAL : 0);
      if (c.op == DrawCmd::kRotated) {
        const float w = pw * c.scaleX, h = ph * c.scaleY;
        b.dst = SDL_FRect{c.x - w / 2, c.y - h / 2, w, h};
        b.degrees = c.angle * 180.0 / M_PI;
      } else {
        b.dst = SDL_FRect{c.pts[0].x, c.pts[0].y, c.pts[2].x - c.pts[0].x, c.pts[2].y - c.pts[0].y};
      }
      return true;
    }
    float u0 = static_cast<float>(sx) / c.image->textureWidth,
          v0 = static_cast<float>(sy) / c.image->textureHeight;
    float u1 = static_cast<float>(sx + pw) / c.image->textureWidth,
          v1 = static_cast<float>(sy + ph) / c.image->textureHeight;
    if (c.mirrorX) std::swap(u0, u1);
    if (c.mirrorY) std::swap(v0, v1);
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    b.corners = true;
    for (int i = 0; i < 4; ++i) {
      SDL_Color col = ColourOf(c.colors[i]);
      if (copy) col.a = 255;
      b.v[i] = SDL_Vertex{SDL_FPoint{c.pts[i].x, c.pts[i].y}, col, SDL_FPoint{us[i], vs[i]}};
    }
    return true;
  }

  bool TextBlit(const DrawCmd& c, Blit& b) {
    if (!c.font || !c.font->data || c.text.empty()) return false;
    const std::string key = c.font->name + '\x01' + c.text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
      TTF_Font*& font = fonts_[c.font->name];
      if (!font) {
        fontBytes_.push_back(c.font->data);
        font =
            TTF_OpenFontRW(SDL_RWFromConstMem(c.font->data->data(), static_cast<int>(c.font->data->size())),
                           1, c.font->size);
      }
      // The game's numbers and names are plain ASCII here.
      SDL_Surface* s =
          font ? TTF_RenderUTF8_Blended(font, c.text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
      if (!s) return false;
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
      it = texts_.emplace(key, Text{t, s->w, s->h}).first;
      SDL_FreeSurface(s);
      if (!t) return false;
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    b.texture = it->second.texture;
    b.tint = ColourOf(c.colors[0]);
    b.src = SDL_Rect{0, 0, it->second.w, it->second.h};
    b.dst = SDL_FRect{std::floor(c.x), std::floor(c.y), static_cast<float>(it->second.w),
                      static_cast<float>(it->second.h)};
    return b.texture != nullptr;
  }

  bool ttf_ = false;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<std::string, SDL_Texture*> pictures_;
  std::map<std::string, TTF_Font*> fonts_;
  std::vector<std::shared_ptr<const std::vector<uint8_t>>> fontBytes_;
  std::map<std::string, Text> texts_;
};

// --- Benchmarks ---------------------------------------------------------------

void HeadlessSdl() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Runs `tick` once per iteration on a field built again every kWindow ticks.
template <class Make, class Tick>
void RunWindows(benchmark::State& state, Make make, Tick tick) {
  std::unique_ptr<BusyStage> stage = make();
  double listed = 0;
  int age = 0;
  for (auto _ : state) {
    if (age == kWindow) {
      state.PauseTiming();
      stage.reset();  // first: the new field's binding must not be undone by the old one's
      stage = make();
      age = 0;
      state.ResumeTiming();
    }
    listed += stage->Engine().SpriteCount();
    tick(*stage);
    ++age;
  }
  state.counters["sprites"] = benchmark::Counter(listed, benchmark::Counter::kAvgIterations);
  state.SetComplexityN(state.range(0));
}

void BM_PlayLogic(benchmark::State& state) {
  NullDevice device;
  device.Initialize(DeviceOptions{});
  GameData data(&device);
  std::string error;
  if (!data.Load(device, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  RecordingCanvas canvas;
  const int total = static_cast<int>(state.range(0));
  RunWindows(
      state, [&] { return std::make_unique<BusyStage>(data, canvas, total); },
      [&](BusyStage& s) {
        s.LogicTick();
        canvas.Clear();  // what actors drew from their Move
      });
}

void BM_PlayFrame(benchmark::State& state) {
  HeadlessSdl();
  std::unique_ptr<IDevice> device = CreateSdlDevice();
  DeviceOptions opt;
  opt.headless = true;
  // The bare loop draws every frame whole, and so does a window: compared
  // like for like, the game's frame is drawn whole too.
  opt.redrawChangesOnly = false;
  if (!device->Initialize(opt)) {
    state.SkipWithError("no SDL device");
    return;
  }
  {
    GameData data(device.get());
    std::string error;
    if (!data.Load(*device, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const int total = static_cast<int>(state.range(0));
    RunWindows(
        state, [&] { return std::make_unique<BusyStage>(data, device->Canvas(), total); },
        [&](BusyStage& s) { s.FrameTick(*device); });
  }
  device->Finalize();
}

void BM_BareSdlFrame(benchmark::State& state) {
  HeadlessSdl();
  // The frames of one window, recorded from the same field as the game draws it.
  std::vector<Frame> frames;
  BareSdl sdl;
  std::string error;
  if (!sdl.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    NullDevice device;
    device.Initialize(DeviceOptions{});
    GameData data(&device);
    if (!data.Load(device, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    BusyStage stage(data, device.Canvas(), static_cast<int>(state.range(0)));
    for (int i = 0; i < kWindow; ++i) {
      stage.FrameTick(device);
      frames.push_back(sdl.Convert(device.LastFrame()));
    }
  }
  size_t at = 0;
  for (auto _ : state) {
    sdl.Draw(frames[at]);
    at = (at + 1) % frames.size();
  }
  state.counters["draws"] = static_cast<double>(frames[frames.size() / 2].size());
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_PlayLogic)->Arg(100)->Arg(500)->Arg(2000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame)->Arg(100)->Arg(500)->Arg(2000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlFrame)->Arg(100)->Arg(500)->Arg(2000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx::bench
