// The graphics device and its window. The shell owns one; game code sees it
// only through this interface, so logic runs without a window (NullDevice).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/input.h"

namespace zx {

enum class WindowEvent {
  kCloseRequest,
  kMinimized,
  kHidden,
  kShown,
  kRestored,
  kFocusLost,
  kFocusGained,
  kResized,
  kPadAdded,
  kPadRemoved,
  kAudioLost
};

struct DeviceOptions {
  bool headless = false;  // no visible window: an 800x600 offscreen software target
  bool fullscreen = false;
  bool antialias = true;
  std::string iconPath;  // PNG for the window's icon; none when empty or unreadable
  // Headless: a frame draws again only where its commands differ from the
  // last frame's (the target keeps its pixels); off, every frame is drawn whole.
  bool redrawChangesOnly = true;
};

class IDevice {
 public:
  virtual ~IDevice() = default;
  // Opens the window and renderer. Called once by start-up.
  virtual bool Initialize(const DeviceOptions& opt) = 0;
  virtual void Finalize() = 0;
  virtual TCanvas& Canvas() = 0;
  // Clears the target, runs `render` (which queues drawing on the canvas) and
  // replays the canvas queue, older entries first. False when not ready.
  virtual bool RenderFrame(uint32_t clearColor, bool clear, const std::function<void()>& render) = 0;
  virtual void Present() = 0;

  virtual bool Windowed() const = 0;
  virtual bool SetFullscreen(bool on) = 0;
  virtual void SetAntialias(bool on) = 0;

  // Resource creation for the image and font lists.
  virtual bool CreateImage(TImage& image, const std::vector<uint8_t>& png) = 0;
  virtual void ReleaseImage(TImage& image) = 0;
  // Start-up's form of CreateImage: the size is read from the header at
  // once; the picture may be decoded later off the main thread, and is
  // ready before anything draws it.
  virtual bool CreateImageLater(TImage& image, std::vector<uint8_t> png) { return CreateImage(image, png); }
  // Makes a picture from CreateImageLater ready now (the first one shown).
  virtual void AwaitImage(TImage&) {}
  virtual bool CreateFont(TFont& font) = 0;
  virtual void ReleaseFont(TFont& font) = 0;

  // Window events since the last call, with input applied to `input`.
  virtual void PollEvents(InputState& input, std::vector<WindowEvent>& events) = 0;
  virtual void GrabMouse(bool grab) = 0;
  virtual void ShowSystemCursor(bool show) = 0;
  virtual std::string ClipboardText() = 0;  // Windows-1251
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
  // A modal notice with the information icon and an OK button.
  virtual void ShowInfo(const std::string& title, const std::string& text) = 0;

  // Called by the harness before a frame is drawn: at the next Present
  // that frame is written to `path` as PNG.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // Read by the harness at exit: true once a screenshot could not be
  // written whole (each failure was reported on stderr with its file).
  virtual bool ScreenshotFailed() const = 0;

  // The window's size and place, and whole-multiple scaling; a device
  // without a window keeps the defaults. Called at start-up and on saving.
  virtual bool GetPlacement(WindowPlacement&) const { return false; }
  virtual void SetPlacement(const WindowPlacement&) {}
  virtual void SetIntegerScaling(bool) {}
};

// The SDL implementation (windowed, or headless with SDL's dummy drivers).
std::unique_ptr<IDevice> CreateSdlDevice();

// No window and no SDL: a recording canvas, image sizes read from the PNG
// headers. Used by tests and logic-only benchmarks.
class NullDevice final : public IDevice {
 public:
  bool Initialize(const DeviceOptions& opt) override;
  void Finalize() override {}
  TCanvas& Canvas() override { return canvas_; }
  RecordingCanvas& Recording() { return canvas_; }
  bool RenderFrame(uint32_t clearColor, bool clear, const std::function<void()>& render) override;
  // The frame's commands move to LastFrame(), so a long run keeps one frame.
  void Present() override;
  bool Windowed() const override { return !fullscreen_; }
  bool SetFullscreen(bool on) override {
    fullscreen_ = on;
    return true;
  }
  void SetAntialias(bool on) override { canvas_.SetAntialias(on); }
  bool CreateImage(TImage& image, const std::vector<uint8_t>& png) override;
  void ReleaseImage(TImage&) override {}
  bool CreateFont(TFont& font) override;
  void ReleaseFont(TFont&) override {}
  void PollEvents(InputState&, std::vector<WindowEvent>&) override {}
  void GrabMouse(bool) override {}
  void ShowSystemCursor(bool) override {}
  std::string ClipboardText() override { return clipboard; }
  void ShowError(const std::string& title, const std::string& text) override;
  void ShowInfo(const std::string& title, const std::string& text) override;
  bool SaveScreenshot(const std::string&) override { return false; }
  bool ScreenshotFailed() const override { return false; }

  int Presented() const { return presented_; }
  int Frames() const { return frames_; }
  uint32_t LastClearColor() const { return lastClear_; }
  const std::vector<DrawCmd>& LastFrame() const { return lastFrame_; }
  std::string clipboard;
  std::vector<std::string> errors;
  std::vector<std::string> notices;  // texts of ShowInfo

 private:
  RecordingCanvas canvas_;
  std::vector<DrawCmd> lastFrame_;
  bool fullscreen_ = false;
  int presented_ = 0, frames_ = 0;
  uint32_t lastClear_ = 0;
};

// Reads width and height from a PNG's header; false if it is not a PNG.
bool PngSize(const std::vector<uint8_t>& png, int& w, int& h);

}  // namespace zx
