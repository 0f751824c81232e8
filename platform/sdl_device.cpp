// SDL2 implementation of the device: window, renderer, textures, text and
// events. Headless runs render into an offscreen surface with the software
// renderer, which gives the same pixels on every run.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/codepage.h"
#include "platform/device.h"
#include "platform/file_io.h"
#include "platform/gamepad_sdl.h"
#include "platform/redraw_plan.h"
#include "platform/sdl_scaled_copies.h"

namespace zx {

namespace {

SDL_BlendMode BlendFor(int fx) {
  switch (fx) {
    case kFxCopy:
      return SDL_BLENDMODE_NONE;
    case kFxAdd:
      return SDL_BLENDMODE_ADD;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// Whether every pixel of the decoded picture is fully opaque.
bool SurfaceOpaque(SDL_Surface* s) {
  if (SDL_HasColorKey(s)) return false;
  if (s->format->Amask == 0) return s->format->palette == nullptr;
  if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  const Uint32 a = s->format->Amask;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & a) != a) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(s);
  return opaque;
}

// Whether the corners of a command lie wholly outside the window; a pixel
// of margin keeps rounding at the edges on the drawing side.
bool OffWindow(const DrawCmd& c) {
  float x0 = c.pts[0].x, x1 = x0, y0 = c.pts[0].y, y1 = y0;
  for (const PointF& p : c.pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return x1 < -1 || y1 < -1 || x0 > kScreenWidth + 1 || y0 > kScreenHeight + 1;
}

// How a picture command is drawn. An opaque picture blended at full alpha
// gives its own pixels: the plain copy gives the same ones for a fraction
// of the work.
SDL_BlendMode BlendOf(const DrawCmd& c) {
  const bool opaqueTint = ArgbA(c.colors[0]) == 255 && ArgbA(c.colors[1]) == 255 &&
                          ArgbA(c.colors[2]) == 255 && ArgbA(c.colors[3]) == 255;
  if (c.image && c.image->opaque && opaqueTint && BlendFor(c.fx) == SDL_BLENDMODE_BLEND)
    return SDL_BLENDMODE_NONE;
  return BlendFor(c.fx);
}

// Whether a picture command sets every pixel of an 800x600 window without
// looking at what was there: an upright copy without blending, one colour,
// over exactly the whole window.
bool RepaintsAll(const DrawCmd& c) {
  if (!c.image || !c.image->texture || c.op == DrawCmd::kText || c.op == DrawCmd::kFillRect ||
      c.op == DrawCmd::kQuad || c.mirrorX || c.mirrorY || BlendOf(c) != SDL_BLENDMODE_NONE)
    return false;
  if (c.colors[0] != c.colors[1] || c.colors[0] != c.colors[2] || c.colors[0] != c.colors[3]) return false;
  float x = c.pts[0].x, y = c.pts[0].y, w = c.pts[2].x - x, h = c.pts[2].y - y;
  if (c.op == DrawCmd::kRotated) {
    if (c.angle != 0.0f) return false;
    w = c.image->patternWidth * c.scaleX;
    h = c.image->patternHeight * c.scaleY;
    x = c.x - w / 2;
    y = c.y - h / 2;
  }
  return x == 0 && y == 0 && w == kScreenWidth && h == kScreenHeight;
}

SDL_Color ToSdl(Argb c) {
  return SDL_Color{static_cast<Uint8>(ArgbR(c)), static_cast<Uint8>(ArgbG(c)), static_cast<Uint8>(ArgbB(c)),
                   static_cast<Uint8>(ArgbA(c))};
}

class SdlCanvas;

class SdlDevice final : public IDevice {
 public:
  ~SdlDevice() override { Finalize(); }
  bool Initialize(const DeviceOptions& opt) override;
  void Finalize() override;
  TCanvas& Canvas() override;
  bool RenderFrame(uint32_t clearColor, bool clear, const std::function<void()>& render) override;
  void Present() override;
  bool Windowed() const override { return !fullscreen_; }
  bool SetFullscreen(bool on) override;
  void SetAntialias(bool on) override;
  bool CreateImage(TImage& image, const std::vector<uint8_t>& png) override;
  bool CreateImageLater(TImage& image, std::vector<uint8_t> png) override;
  void AwaitImage(TImage& image) override;
  void ReleaseImage(TImage& image) override;
  bool CreateFont(TFont& font) override;
  void ReleaseFont(TFont& font) override;
  void PollEvents(InputState& input, std::vector<WindowEvent>& events) override;
  void GrabMouse(bool grab) override;
  void ShowSystemCursor(bool show) override;
  std::string ClipboardText() override;
  void ShowError(const std::string& title, const std::string& text) override;
  void ShowInfo(const std::string& title, const std::string& text) override;
  bool SaveScreenshot(const std::string& path) override;
  bool ScreenshotFailed() const override { return shotFailed_; }
  bool GetPlacement(WindowPlacement& p) const override;
  void SetPlacement(const WindowPlacement& p) override;
  void SetIntegerScaling(bool on) override;

  SDL_Renderer* Renderer() const { return renderer_; }
  void Flush();
  // Reads the presented picture at 800x600 into `shot`, whatever the window size.
  void ReadLogicalPicture(SDL_Surface* shot);

 private:
  friend class SdlCanvas;
  // White glyphs; with outline > 0 only the ring of that width around them.
  SDL_Texture* TextTexture(const TFont* font, const std::string& text, int outline, int& w, int& h);
  void DrawCommand(const DrawCmd& c);
  // The window pixels each queued command can touch, into reach_.
  void MeasureReach();
  // Replays the queue clipped to each of areas_; false when a command drawn
  // there could come out differently cut by a clip (then all is drawn again).
  bool DrawAreas(bool clearShows);
  // Called where a command reaches SDL: `clipSafe` when that draw gives the
  // same pixels whether or not a clip cuts it (an unscaled copy, a fill).
  void NoteClip(bool clipSafe) {
    if (clipping_ && !clipSafe && !clip_.Holds(drawingReach_)) clipBroken_ = true;
  }
  // Something that changes how the same commands come out: the next frame is drawn whole.
  void Invalidate() { lastValid_ = false; }
  // Whether the window shows exactly the 800x600 picture, with no border
  // around it for the clear to paint.
  bool WholeWindowAtScaleOne() const;
  // An unrotated draw of a frame with `blend` and the tint `col`: from a
  // ready-stretched copy when there is one, else from the texture itself.
  void CopyScaled(SDL_Texture* tex, SDL_BlendMode blend, SDL_Color col, const SDL_Rect& src,
                  const SDL_FRect& dst, int flip);

  // A picture waiting for its decode. The main thread alone adds and
  // removes jobs; `state` and `surface` change under decodeMu_.
  struct DecodeJob {
    TImage* image;
    std::vector<uint8_t> png;
    enum State { kQueued, kRunning, kDone } state = kQueued;
    SDL_Surface* surface = nullptr;
    bool opaque = false;
  };
  static void Decode(DecodeJob& job);
  void DecodeWorker();
  // Waits for the job (decoding it here if no worker has taken it) and
  // makes its texture.
  void FinishJob(const TImage* image);
  // Textures for every picture decoded so far.
  void AdoptDecoded();
  // The texture of a decoded picture (and its twin, see copyTwins_).
  SDL_Texture* MakeTexture(SDL_Surface* s);
  void DestroyTexture(SDL_Texture* t);
  void Adopt(DecodeJob& job);
  void StopDecoding();

  bool headless_ = false, fullscreen_ = false, relative_ = false, ttfOpen_ = false;
  bool shown_ = false;  // the window is shown by the first Present
  SDL_Window* window_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless render target
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
  std::unordered_set<SDL_Texture*> textures_;
  std::unique_ptr<ScaledCopies> scaled_;  // software renderer: stretched frames kept
  // Software renderer: for a picture without an alpha channel, a twin in
  // the target's own format. Copied without blending it gives the same
  // pixels with a plain memory copy instead of a conversion; blended, the
  // two would round differently, so only unblended draws take it.
  std::unordered_map<SDL_Texture*, SDL_Texture*> copyTwins_;
  bool software_ = false;
  std::string pendingShot_;
  bool shotFailed_ = false;
  SdlGamepads pads_;

  struct TextEntry {
    SDL_Texture* tex;
    int w, h;
    uint64_t lastUse;
  };
  std::unordered_map<std::string, TextEntry> textCache_;
  std::vector<DrawCmd> flushing_;  // the frame being drawn; its storage is reused
  // Headless partial redraws: the last frame's commands and reaches (its
  // pixels are on the target while lastValid_), this frame's reaches.
  bool keepsPixels_ = false, lastValid_ = false;
  std::vector<DrawCmd> last_;
  std::vector<PixelBox> lastReach_, reach_, areas_;
  uint32_t lastClearColor_ = 0;
  RedrawPlanner planner_;
  bool clipping_ = false, clipBroken_ = false;
  PixelBox clip_, drawingReach_;
  // For each band of kBand rows, the commands that reach into it, in order:
  // an area inside one band looks only at those.
  static constexpr int kBand = 32;
  std::vector<std::vector<uint32_t>> bands_;
  uint64_t frame_ = 0;
  bool clearPending_ = false;  // RenderFrame's clear, done by Flush unless not needed
  uint32_t clearColor_ = 0;

  std::unordered_map<const TImage*, std::unique_ptr<DecodeJob>> jobs_;
  std::deque<DecodeJob*> queue_;  // not yet taken, in load order
  std::mutex decodeMu_;
  std::condition_variable decodeWork_, decodeDone_;
  std::vector<std::thread> decoders_;
  bool stopDecoding_ = false;
};

class SdlCanvas final : public TCanvas {
 public:
  explicit SdlCanvas(SdlDevice* dev) : dev_(dev) {}
  void Submit(DrawCmd&& cmd) override { queue.push_back(std::move(cmd)); }
  int TextWidth(const TFont* font, const std::string& text) override {
    int w = 0, h = 0;
    if (font && font->handle && !text.empty())
      TTF_SizeUTF8(static_cast<TTF_Font*>(font->handle), Cp1251ToUtf8(text).c_str(), &w, &h);
    return w;
  }
  int TextHeight(const TFont* font, const std::string&) override {
    return font && font->handle ? TTF_FontHeight(static_cast<TTF_Font*>(font->handle)) : 0;
  }
  void SetAntialias(bool on) override {
    TCanvas::SetAntialias(on);
    dev_->SetAntialias(on);
  }
  void SetAntialiasFlag(bool on) { antialias_ = on; }
  std::vector<DrawCmd> queue;

 private:
  SdlDevice* dev_;
};

bool SdlDevice::Initialize(const DeviceOptions& opt) {
  headless_ = opt.headless;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zarvex: video: %s\n", SDL_GetError());
    return false;
  }
  if (TTF_Init() != 0) return false;
  ttfOpen_ = true;
  IMG_Init(IMG_INIT_PNG);
  if (headless_) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(target_);
  } else {
    window_ =
        SDL_CreateWindow("Zarvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                         kScreenHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      std::fprintf(stderr, "zarvex: window: %s\n", SDL_GetError());
      return false;
    }
    // The taskbar and the window switcher show it; a missing file only costs the picture.
    if (SDL_Surface* icon = opt.iconPath.empty() ? nullptr : IMG_Load(opt.iconPath.c_str())) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    std::fprintf(stderr, "zarvex: renderer: %s\n", SDL_GetError());
    return false;
  }
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  scaled_ = std::make_unique<ScaledCopies>(renderer_);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
              std::strcmp(info.name, "software") == 0;
  canvas_ = std::make_unique<SdlCanvas>(this);
  canvas_->SetAntialiasFlag(opt.antialias);
  keepsPixels_ = target_ != nullptr && software_ && opt.redrawChangesOnly;
  lastValid_ = false;
  if (window_) {
    if (opt.fullscreen) SetFullscreen(true);
    SDL_SetWindowMinimumSize(window_, kScreenWidth / 2, kScreenHeight / 2);
    // Shown with its first frame: start-up may still fail on the game's
    // data, and then only the error box is to appear.
    SDL_StartTextInput();
    pads_.Open();
  }
  return true;
}

void SdlDevice::Finalize() {
  Invalidate();
  last_.clear();
  StopDecoding();
  pads_.Close();
  for (auto& [k, e] : textCache_) SDL_DestroyTexture(e.tex);
  textCache_.clear();
  scaled_.reset();
  for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
  textures_.clear();
  copyTwins_.clear();
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (target_) SDL_FreeSurface(target_);
  target_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  shown_ = false;
  if (ttfOpen_) TTF_Quit();
  ttfOpen_ = false;
}

TCanvas& SdlDevice::Canvas() { return *canvas_; }

bool SdlDevice::RenderFrame(uint32_t clearColor, bool clear, const std::function<void()>& render) {
  if (!renderer_) return false;
  ++frame_;
  // The first frame goes out at once; later ones make textures for a while first.
  if (!jobs_.empty() && frame_ > 1) AdoptDecoded();
  // Cleared once the frame's first command is known: a backdrop that
  // repaints the whole window makes the clear wasted work.
  clearPending_ = clear;
  clearColor_ = clearColor;
  if (render) render();
  Flush();
  scaled_->EndFrame();
  return true;
}

bool SdlDevice::WholeWindowAtScaleOne() const {
  int w = 0, h = 0;
  float sx = 0, sy = 0;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w == kScreenWidth && h == kScreenHeight &&
         sx == 1.0f && sy == 1.0f;
}

void SdlDevice::Flush() {
  // Commands may queue more text textures; iterate over the queue taken
  // out. The three buffers (queue, this frame, last frame) rotate, keeping
  // their allocations.
  flushing_.swap(canvas_->queue);
  const bool clear = clearPending_;
  clearPending_ = false;
  const bool whole = WholeWindowAtScaleOne();
  const bool clearShows = clear && (flushing_.empty() || !RepaintsAll(flushing_.front()) || !whole);
  // Only a cleared frame is a function of its commands alone.
  const bool partial = keepsPixels_ && clear && whole && jobs_.empty();
  bool drawn = false;
  if (partial) {
    MeasureReach();
    drawn = lastValid_ && clearColor_ == lastClearColor_ &&
            planner_.Plan(last_, lastReach_, flushing_, reach_, areas_) && DrawAreas(clearShows);
  }
  if (!drawn) {
    if (clearShows) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(ArgbR(clearColor_)),
                             static_cast<Uint8>(ArgbG(clearColor_)), static_cast<Uint8>(ArgbB(clearColor_)),
                             255);
      SDL_RenderClear(renderer_);
    }
    for (const DrawCmd& c : flushing_) DrawCommand(c);
  }
  if (partial) {
    last_.swap(flushing_);
    lastReach_.swap(reach_);
    lastClearColor_ = clearColor_;
  } else {
    last_.clear();
  }
  lastValid_ = partial;
  flushing_.clear();
}

void SdlDevice::MeasureReach() {
  reach_.clear();
  reach_.reserve(flushing_.size());
  for (const DrawCmd& c : flushing_) {
    if (c.op != DrawCmd::kText) {
      reach_.push_back(ReachOf(c));
      continue;
    }
    int w = 0, h = 0;
    if (!TextTexture(c.font, c.text, c.outline, w, h)) TextTexture(c.font, c.text, 0, w, h);
    reach_.push_back(TextReach(c, w, h));
  }
}

bool SdlDevice::DrawAreas(bool clearShows) {
  bands_.resize((kScreenHeight + kBand - 1) / kBand);
  for (auto& b : bands_) b.clear();
  for (size_t i = 0; i < reach_.size(); ++i) {
    const PixelBox& r = reach_[i];
    if (r.Empty()) continue;
    for (int b = r.y0 / kBand; b <= (r.y1 - 1) / kBand; ++b)
      bands_[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(i));
  }
  // Each command met in an area for each area: unless that costs clearly
  // less than drawing every command once, the whole frame is drawn. A call
  // costs about as much as blending this many pixels.
  constexpr int64_t kCall = 256;
  auto area = [](const PixelBox& a, const PixelBox& b) {
    return static_cast<int64_t>(std::min(a.x1, b.x1) - std::max(a.x0, b.x0)) *
           (std::min(a.y1, b.y1) - std::max(a.y0, b.y0));
  };
  auto met = [this](const PixelBox& a, auto&& each) {
    if (a.y0 / kBand == (a.y1 - 1) / kBand) {
      for (uint32_t i : bands_[static_cast<size_t>(a.y0 / kBand)])
        if (reach_[i].Meets(a)) each(i);
    } else {
      for (size_t i = 0; i < flushing_.size(); ++i)
        if (reach_[i].Meets(a)) each(i);
    }
  };
  int64_t whole = 0, parts = 0;
  for (const PixelBox& r : reach_)
    if (!r.Empty()) whole += kCall + area(r, r);
  for (const PixelBox& a : areas_) {
    parts += kCall;
    met(a, [&](size_t i) { parts += kCall + area(reach_[i], a); });
  }
  if (parts * 5 > whole * 3) return false;
  auto draw = [this](size_t i) {
    if (clipBroken_) return;
    drawingReach_ = reach_[i];
    DrawCommand(flushing_[i]);
  };
  clipBroken_ = false;
  clipping_ = true;
  for (const PixelBox& a : areas_) {
    const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_ = a;
    if (clearShows) {
      // The clear leaves the clip alone; a plain fill gives the same pixels inside it.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(ArgbR(clearColor_)),
                             static_cast<Uint8>(ArgbG(clearColor_)), static_cast<Uint8>(ArgbB(clearColor_)),
                             255);
      SDL_RenderFillRect(renderer_, &r);
    }
    met(a, draw);
    if (clipBroken_) break;
  }
  clipping_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  return !clipBroken_;
}

void SdlDevice::DrawCommand(const DrawCmd& c) {
  if (c.op == DrawCmd::kFillRect) {
    SDL_Color col = ToSdl(c.colors[0]);
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(c.fx));
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_FRect r{c.pts[0].x, c.pts[0].y, c.pts[2].x - c.pts[0].x, c.pts[2].y - c.pts[0].y};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  if (c.op == DrawCmd::kText) {
    int w = 0, h = 0;
    if (c.outline > 0) {
      // The ring's picture is larger by its width on every side.
      if (SDL_Texture* ring = TextTexture(c.font, c.text, c.outline, w, h)) {
        SDL_Color oc = ToSdl(c.outlineColor);
        SDL_SetTextureColorMod(ring, oc.r, oc.g, oc.b);
        SDL_SetTextureAlphaMod(ring, oc.a);
        SDL_FRect odst{std::floor(c.x) - c.outline, std::floor(c.y) - c.outline, static_cast<float>(w),
                       static_cast<float>(h)};
        SDL_RenderCopyF(renderer_, ring, nullptr, &odst);
      }
    }
    SDL_Texture* t = TextTexture(c.font, c.text, 0, w, h);
    if (!t) return;
    SDL_Color col = ToSdl(c.colors[0]);
    SDL_SetTextureColorMod(t, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t, col.a);
    SDL_FRect dst{std::floor(c.x), std::floor(c.y), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    return;
  }
  if (!c.image) return;
  // An opaque copy ignores the vertex alpha, as blending is off for it.
  const bool copy = c.fx == kFxCopy;
  const int alphas[4] = {ArgbA(c.colors[0]), ArgbA(c.colors[1]), ArgbA(c.colors[2]), ArgbA(c.colors[3])};
  // Blended or added at alpha 0, or wholly outside the window: no pixel would change.
  if (!copy && alphas[0] == 0 && alphas[1] == 0 && alphas[2] == 0 && alphas[3] == 0) return;
  if (OffWindow(c)) return;
  // Needed before its decode finished: wait for it rather than draw nothing.
  if (!c.image->texture && !jobs_.empty()) FinishJob(c.image);
  if (!c.image->texture) return;
  auto* tex = static_cast<SDL_Texture*>(c.image->texture);
  int sx = 0, sy = 0;
  c.image->PatternOrigin(c.pattern, sx, sy);
  const int pw = c.image->patternWidth, ph = c.image->patternHeight;
  const SDL_BlendMode blend = BlendOf(c);
  bool uniform = c.colors[0] == c.colors[1] && c.colors[0] == c.colors[2] && c.colors[0] == c.colors[3];
  if (uniform && c.op != DrawCmd::kQuad) {
    // Axis-aligned (or rotated about the centre) with one colour: the fast path.
    SDL_Color col = ToSdl(c.colors[0]);
    if (copy) col.a = 255;
    SDL_Rect src{sx, sy, pw, ph};
    int flip = (c.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (c.mirrorY ? SDL_FLIP_VERTICAL : 0);
    if (c.op == DrawCmd::kRotated) {
      float w = pw * c.scaleX, h = ph * c.scaleY;
      SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
      // Most rotated sprites stand upright; the software renderer's rotating
      // path costs several times a plain copy, so only turned ones take it.
      if (c.angle != 0.0f) {
        SDL_SetTextureBlendMode(tex, blend);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        NoteClip(false);
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, c.angle * 180.0 / M_PI, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
      } else {
        CopyScaled(tex, blend, col, src, dst, flip);
      }
    } else {
      SDL_FRect dst{c.pts[0].x, c.pts[0].y, c.pts[2].x - c.pts[0].x, c.pts[2].y - c.pts[0].y};
      CopyScaled(tex, blend, col, src, dst, flip);
    }
    return;
  }
  SDL_SetTextureBlendMode(tex, blend);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  float u0 = static_cast<float>(sx) / c.image->textureWidth,
        v0 = static_cast<float>(sy) / c.image->textureHeight;
  float u1 = static_cast<float>(sx + pw) / c.image->textureWidth,
        v1 = static_cast<float>(sy + ph) / c.image->textureHeight;
  if (c.mirrorX) std::swap(u0, u1);
  if (c.mirrorY) std::swap(v0, v1);
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = SDL_FPoint{c.pts[i].x, c.pts[i].y};
    v[i].color = ToSdl(c.colors[i]);
    if (copy) v[i].color.a = 255;
    v[i].tex_coord = SDL_FPoint{us[i], vs[i]};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  NoteClip(false);
  SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

void SdlDevice::CopyScaled(SDL_Texture* tex, SDL_BlendMode blend, SDL_Color col, const SDL_Rect& src,
                           const SDL_FRect& dst, int flip) {
  if (blend == SDL_BLENDMODE_NONE && flip == SDL_FLIP_NONE && !copyTwins_.empty()) {
    auto twin = copyTwins_.find(tex);
    if (twin != copyTwins_.end()) tex = twin->second;
  }
  SDL_Rect from;
  SDL_Texture* copy = blend != SDL_BLENDMODE_NONE ? scaled_->For(tex, src, dst, flip, from) : nullptr;
  if (copy != nullptr) {
    SDL_SetTextureBlendMode(copy, blend);
    SDL_SetTextureColorMod(copy, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(copy, col.a);
    SDL_RenderCopyF(renderer_, copy, &from, &dst);
    return;
  }
  SDL_SetTextureBlendMode(tex, blend);
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  // The renderer cuts whole pixels off the size; a stretched or flipped
  // draw samples differently once a clip cuts it.
  NoteClip(!flip && static_cast<int>(dst.w) == src.w && static_cast<int>(dst.h) == src.h);
  if (flip)
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
}

SDL_Texture* SdlDevice::TextTexture(const TFont* font, const std::string& text, int outline, int& w, int& h) {
  if (!font || !font->handle) return nullptr;
  std::string key =
      std::to_string(reinterpret_cast<uintptr_t>(font)) + '\x01' + std::to_string(outline) + '\x01' + text;
  auto it = textCache_.find(key);
  if (it != textCache_.end()) {
    it->second.lastUse = frame_;
    w = it->second.w;
    h = it->second.h;
    return it->second.tex;
  }
  if (textCache_.size() > 512) {
    // Drop what was not drawn in the last few seconds; texts drawn every frame stay.
    for (auto i = textCache_.begin(); i != textCache_.end();) {
      if (frame_ - i->second.lastUse > 300) {
        SDL_DestroyTexture(i->second.tex);
        i = textCache_.erase(i);
      } else {
        ++i;
      }
    }
  }
  std::string utf8 = Cp1251ToUtf8(text);
  auto* ttf = static_cast<TTF_Font*>(font->handle);
  if (outline > 0) TTF_SetFontOutline(ttf, outline);
  SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (outline > 0) TTF_SetFontOutline(ttf, 0);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  w = s->w;
  h = s->h;
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  textCache_[key] = TextEntry{t, w, h, frame_};
  return t;
}

namespace {

// A write-only SDL stream that collects what is written into a string.
struct PngSink {
  std::string* out;
  size_t pos = 0;
};

Sint64 SinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<PngSink*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* sink = static_cast<PngSink*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink->pos)
                                        : SinkSize(rw);
  if (base + offset < 0) return -1;
  sink->pos = static_cast<size_t>(base + offset);
  return base + offset;
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<PngSink*>(rw->hidden.unknown.data1);
  const size_t n = size * count;
  if (sink->out->size() < sink->pos + n) sink->out->resize(sink->pos + n);
  std::memcpy(sink->out->data() + sink->pos, data, n);
  sink->pos += n;
  return count;
}

int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

bool EncodePng(SDL_Surface* surface, std::string& png) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  PngSink sink{&png};
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  return IMG_SavePNG_RW(surface, rw, 1) == 0 && !png.empty();
}

}  // namespace

void SdlDevice::Present() {
  if (!renderer_) return;
  if (!pendingShot_.empty()) {
    // Always the 800x600 picture, whatever the window's size or mode.
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot) {
      if (target_) {
        SDL_BlitSurface(target_, nullptr, shot, nullptr);
      } else {
        ReadLogicalPicture(shot);
      }
      // The frame is opaque; keep the file opaque too.
      SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
      for (int y = 0; y < shot->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < shot->w; ++x) row[x] |= 0xFF000000u;
      }
      // Encoded in memory first, so that a full disk shows up as a failed
      // write of the file rather than as a silently short PNG.
      std::string png, err;
      if (!EncodePng(shot, png)) {
        std::fprintf(stderr, "zarvex: cannot write screenshot %s: %s\n", pendingShot_.c_str(),
                     IMG_GetError());
        shotFailed_ = true;
      } else if (!WriteWholeFile(pendingShot_, png, err)) {
        std::fprintf(stderr, "zarvex: cannot write screenshot %s\n", err.c_str());
        shotFailed_ = true;
      }
      SDL_FreeSurface(shot);
    } else {
      std::fprintf(stderr, "zarvex: cannot write screenshot %s: %s\n", pendingShot_.c_str(), SDL_GetError());
      shotFailed_ = true;
    }
    pendingShot_.clear();
  }
  if (window_ && !shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  SDL_RenderPresent(renderer_);
}

// The window may be larger than the picture (full screen, a scaled window):
// the whole output is read at its real size, then the 800x600 picture is
// taken from where the logical scaling put it.
void SdlDevice::ReadLogicalPicture(SDL_Surface* shot) {
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return;
  // Where the logical scaling puts the picture (letterbox, whole-multiple
  // scaling or not): the viewport is in picture units, the scale turns it
  // into output pixels.
  SDL_Rect vp{};
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer_, &vp);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect box{static_cast<int>(std::lround(vp.x * sx)), static_cast<int>(std::lround(vp.y * sy)),
               static_cast<int>(std::lround(vp.w * sx)), static_cast<int>(std::lround(vp.h * sy))};
  if (box.w <= 0 || box.h <= 0 || box.x < 0 || box.y < 0 || box.x + box.w > ow || box.y + box.h > oh)
    box = SDL_Rect{0, 0, ow, oh};
  // Without the logical size the read covers the whole output, pixel for pixel.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const bool read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) == 0;
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  if (read) {
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    if (box.w == kScreenWidth && box.h == kScreenHeight)
      SDL_BlitSurface(out, &box, shot, nullptr);
    else
      SDL_BlitScaled(out, &box, shot, nullptr);
  }
  SDL_FreeSurface(out);
}

bool SdlDevice::SaveScreenshot(const std::string& path) {
  pendingShot_ = path;
  return true;
}

bool SdlDevice::SetFullscreen(bool on) {
  Invalidate();
  if (window_) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    if (!on) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  fullscreen_ = on;
  return true;
}

bool SdlDevice::GetPlacement(WindowPlacement& p) const {
  if (!window_ || fullscreen_) return false;
  SDL_GetWindowPosition(window_, &p.x, &p.y);
  SDL_GetWindowSize(window_, &p.w, &p.h);
  p.placed = true;
  return true;
}

void SdlDevice::SetPlacement(const WindowPlacement& p) {
  Invalidate();
  if (!window_ || fullscreen_) return;
  SDL_SetWindowSize(window_, std::max(p.w, kScreenWidth / 2), std::max(p.h, kScreenHeight / 2));
  if (p.placed) {
    // A place on a screen that is gone would hide the window: centre it instead.
    bool visible = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0 && p.x + 40 > r.x && p.x < r.x + r.w - 40 && p.y >= r.y - 10 &&
          p.y < r.y + r.h - 40)
        visible = true;
    }
    if (visible) SDL_SetWindowPosition(window_, p.x, p.y);
  } else {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

void SdlDevice::SetIntegerScaling(bool on) {
  Invalidate();
  if (renderer_) SDL_RenderSetIntegerScale(renderer_, on ? SDL_TRUE : SDL_FALSE);
}

void SdlDevice::SetAntialias(bool on) {
  Invalidate();
  if (canvas_) canvas_->SetAntialiasFlag(on);
  for (SDL_Texture* t : textures_)
    SDL_SetTextureScaleMode(t, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool SdlDevice::CreateImage(TImage& image, const std::vector<uint8_t>& png) {
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return false;
  SDL_Texture* t = MakeTexture(s);
  image.textureWidth = s->w;
  image.textureHeight = s->h;
  image.opaque = SurfaceOpaque(s);
  SDL_FreeSurface(s);
  if (!t) return false;
  image.texture = t;
  return true;
}

bool SdlDevice::CreateImageLater(TImage& image, std::vector<uint8_t> png) {
  int w = 0, h = 0;
  if (!renderer_ || !PngSize(png, w, h)) return false;
  image.textureWidth = w;
  image.textureHeight = h;
  auto job = std::make_unique<DecodeJob>();
  job->image = &image;
  job->png = std::move(png);
  {
    std::lock_guard<std::mutex> lock(decodeMu_);
    queue_.push_back(job.get());
  }
  jobs_[&image] = std::move(job);
  decodeWork_.notify_one();
  if (decoders_.empty()) {
    // A few workers; the main thread keeps drawing the logo meanwhile.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
    for (unsigned i = 0; i < n; ++i) decoders_.emplace_back([this] { DecodeWorker(); });
  }
  return true;
}

void SdlDevice::Decode(DecodeJob& job) {
  SDL_RWops* rw = SDL_RWFromConstMem(job.png.data(), static_cast<int>(job.png.size()));
  SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  job.opaque = s != nullptr && SurfaceOpaque(s);
  job.surface = s;
  job.png = std::vector<uint8_t>();
}

void SdlDevice::DecodeWorker() {
  std::unique_lock<std::mutex> lock(decodeMu_);
  while (true) {
    decodeWork_.wait(lock, [this] { return stopDecoding_ || !queue_.empty(); });
    if (stopDecoding_) return;
    DecodeJob* job = queue_.front();
    queue_.pop_front();
    job->state = DecodeJob::kRunning;
    lock.unlock();
    Decode(*job);
    lock.lock();
    job->state = DecodeJob::kDone;
    decodeDone_.notify_all();
  }
}

void SdlDevice::FinishJob(const TImage* image) {
  auto it = jobs_.find(image);
  if (it == jobs_.end()) return;
  DecodeJob& job = *it->second;
  std::unique_lock<std::mutex> lock(decodeMu_);
  if (job.state == DecodeJob::kQueued) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
    job.state = DecodeJob::kRunning;
    lock.unlock();
    Decode(job);
    lock.lock();
    job.state = DecodeJob::kDone;
  }
  decodeDone_.wait(lock, [&job] { return job.state == DecodeJob::kDone; });
  lock.unlock();
  Adopt(job);
  jobs_.erase(it);
}

void SdlDevice::AdoptDecoded() {
  std::vector<DecodeJob*> done;
  {
    std::lock_guard<std::mutex> lock(decodeMu_);
    for (auto& [image, job] : jobs_)
      if (job->state == DecodeJob::kDone) done.push_back(job.get());
  }
  // A few milliseconds a frame, so the logo's fade does not stutter.
  const Uint64 until = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() * 3 / 1000;
  for (DecodeJob* job : done) {
    Adopt(*job);
    jobs_.erase(job->image);
    if (SDL_GetPerformanceCounter() > until) break;
  }
}

void SdlDevice::Adopt(DecodeJob& job) {
  TImage& image = *job.image;
  SDL_Surface* s = job.surface;
  job.surface = nullptr;
  if (s == nullptr) {
    // Its header was read at start-up; the rest of it is damaged.
    std::fprintf(stderr, "zarvex: cannot decode image %s\n", image.name.c_str());
    return;
  }
  SDL_Texture* t = MakeTexture(s);
  SDL_FreeSurface(s);
  if (t == nullptr) return;
  image.texture = t;
  image.opaque = job.opaque;
}

SDL_Texture* SdlDevice::MakeTexture(SDL_Surface* s) {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  if (t == nullptr) return nullptr;
  Invalidate();  // a picture's address may be one a freed picture had
  const SDL_ScaleMode mode = canvas_->Antialias() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_SetTextureScaleMode(t, mode);
  textures_.insert(t);
  if (software_ && s->format->Amask == 0 && s->format->palette == nullptr) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Texture* twin = argb ? SDL_CreateTextureFromSurface(renderer_, argb) : nullptr;
    if (argb) SDL_FreeSurface(argb);
    Uint32 format = 0;
    if (twin && SDL_QueryTexture(twin, &format, nullptr, nullptr, nullptr) == 0 &&
        format == SDL_PIXELFORMAT_ARGB8888) {
      SDL_SetTextureScaleMode(twin, mode);
      textures_.insert(twin);
      copyTwins_[t] = twin;
    } else if (twin) {
      SDL_DestroyTexture(twin);
    }
  }
  return t;
}

void SdlDevice::DestroyTexture(SDL_Texture* t) {
  if (!textures_.erase(t)) return;
  Invalidate();
  if (scaled_) scaled_->Forget(t);
  SDL_DestroyTexture(t);
  auto twin = copyTwins_.find(t);
  if (twin == copyTwins_.end()) return;
  textures_.erase(twin->second);
  SDL_DestroyTexture(twin->second);
  copyTwins_.erase(twin);
}

void SdlDevice::AwaitImage(TImage& image) { FinishJob(&image); }

void SdlDevice::StopDecoding() {
  {
    std::lock_guard<std::mutex> lock(decodeMu_);
    stopDecoding_ = true;
    queue_.clear();
  }
  decodeWork_.notify_all();
  for (std::thread& t : decoders_) t.join();
  decoders_.clear();
  for (auto& [image, job] : jobs_)
    if (job->surface) SDL_FreeSurface(job->surface);
  jobs_.clear();
  stopDecoding_ = false;
}

void SdlDevice::ReleaseImage(TImage& image) {
  auto it = jobs_.find(&image);
  if (it != jobs_.end()) {
    // Never drawn: dropped before its decode, or after it if a worker has it.
    DecodeJob& job = *it->second;
    std::unique_lock<std::mutex> lock(decodeMu_);
    if (job.state == DecodeJob::kQueued) {
      queue_.erase(std::find(queue_.begin(), queue_.end(), &job));
    } else {
      decodeDone_.wait(lock, [&job] { return job.state == DecodeJob::kDone; });
    }
    lock.unlock();
    if (job.surface) SDL_FreeSurface(job.surface);
    jobs_.erase(it);
  }
  if (auto* t = static_cast<SDL_Texture*>(image.texture)) DestroyTexture(t);
  image.texture = nullptr;
}

bool SdlDevice::CreateFont(TFont& font) {
  if (!font.data || font.data->empty()) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(font.data->data(), static_cast<int>(font.data->size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, font.size) : nullptr;
  if (!f) return false;
  font.handle = f;
  font.height = TTF_FontHeight(f);
  return true;
}

void SdlDevice::ReleaseFont(TFont& font) {
  Invalidate();
  for (auto i = textCache_.begin(); i != textCache_.end();) {
    if (i->first.rfind(std::to_string(reinterpret_cast<uintptr_t>(&font)) + '\x01', 0) == 0) {
      SDL_DestroyTexture(i->second.tex);
      i = textCache_.erase(i);
    } else {
      ++i;
    }
  }
  if (font.handle && ttfOpen_) TTF_CloseFont(static_cast<TTF_Font*>(font.handle));
  font.handle = nullptr;
}

int ButtonIndex(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return b - 1;
  }
}

void SdlDevice::PollEvents(InputState& input, std::vector<WindowEvent>& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        events.push_back(WindowEvent::kCloseRequest);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) events.push_back(WindowEvent::kMinimized);
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN) events.push_back(WindowEvent::kHidden);
        if (e.window.event == SDL_WINDOWEVENT_SHOWN) events.push_back(WindowEvent::kShown);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) events.push_back(WindowEvent::kRestored);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.push_back(WindowEvent::kFocusLost);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events.push_back(WindowEvent::kFocusGained);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // SDL maps the mouse through the renderer's scaling itself; the
          // input state keeps the size for whoever maps window points.
          input.scaling.Resize(e.window.data1, e.window.data2);
          events.push_back(WindowEvent::kResized);
        }
        break;
      case SDL_KEYDOWN: {
        int sc = e.key.keysym.scancode;
        if (sc > 0 && sc < kScancodeCount) input.held[static_cast<size_t>(sc)] = true;
        int vk = SdlKeyToVk(e.key.keysym.sym, sc);
        if (vk) input.keyDowns.push_back(vk);
        break;
      }
      case SDL_KEYUP: {
        int sc = e.key.keysym.scancode;
        if (sc > 0 && sc < kScancodeCount) input.held[static_cast<size_t>(sc)] = false;
        int vk = SdlKeyToVk(e.key.keysym.sym, sc);
        if (vk) input.keyUps.push_back(vk);
        break;
      }
      case SDL_TEXTINPUT:
        input.typed += Utf8ToCp1251(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        input.AddMotion(e.motion.xrel, e.motion.yrel);
        if (!relative_) input.PointerTo(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!relative_) input.PointerTo(e.button.x, e.button.y);
        input.MouseButton(ButtonIndex(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_AUDIODEVICEREMOVED:
        if (!e.adevice.iscapture) events.push_back(WindowEvent::kAudioLost);
        break;
      default: {
        bool added = false, removed = false;
        if (pads_.Handle(e, input, added, removed)) {
          if (added) events.push_back(WindowEvent::kPadAdded);
          if (removed) events.push_back(WindowEvent::kPadRemoved);
        }
        break;
      }
    }
  }
}

void SdlDevice::GrabMouse(bool grab) {
  relative_ = grab;
  if (window_) SDL_SetRelativeMouseMode(grab ? SDL_TRUE : SDL_FALSE);
}

void SdlDevice::ShowSystemCursor(bool show) {
  if (window_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

std::string SdlDevice::ClipboardText() {
  if (!SDL_HasClipboardText()) return {};
  char* t = SDL_GetClipboardText();
  std::string out = t ? Utf8ToCp1251(t) : std::string();
  SDL_free(t);
  return out;
}

void SdlDevice::ShowError(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (!headless_)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), shown_ ? window_ : nullptr);
}

void SdlDevice::ShowInfo(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  if (!headless_)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(),
                             shown_ ? window_ : nullptr);
}

}  // namespace

std::unique_ptr<IDevice> CreateSdlDevice() { return std::make_unique<SdlDevice>(); }

}  // namespace zx
