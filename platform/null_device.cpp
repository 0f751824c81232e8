/*
 * Replaces a real window with a record: drawing calls pile up in the canvas, and Present copies
 * them to lastFrame_ and empties the canvas for the next frame. Messages are kept in lists as well
 * as printed. Images and fonts get only their measurements, and no pixels are decoded.
 */
#include <cstdio>

#include "platform/device.h"

namespace zx {

bool PngSize(const std::vector<uint8_t>& png, int& w, int& h) {
  static const uint8_t kSig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  // The signature (8 bytes), the first chunk's length and type (4 + 4), then width and height (4 +
  // 4) make 24 bytes, so the reads at 16 and 20 stay in bounds.
  if (png.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (png[static_cast<size_t>(i)] != kSig[i]) return false;
  auto be32 = [&](size_t at) {
    return (static_cast<uint32_t>(png[at]) << 24) | (static_cast<uint32_t>(png[at + 1]) << 16) |
           (static_cast<uint32_t>(png[at + 2]) << 8) | png[at + 3];
  };
  uint32_t uw = be32(16), uh = be32(20);
  if (uw == 0 || uh == 0 || uw > 65536 || uh > 65536) return false;
  w = static_cast<int>(uw);
  h = static_cast<int>(uh);
  return true;
}

bool NullDevice::Initialize(const DeviceOptions& opt) {
  fullscreen_ = opt.fullscreen;
  canvas_.SetAntialias(opt.antialias);
  return true;
}

bool NullDevice::RenderFrame(uint32_t clearColor, bool, const std::function<void()>& render) {
  // Drawing queued before the frame stays in the record, ahead of the frame's own.
  lastClear_ = clearColor;
  ++frames_;
  if (render) render();
  return true;
}

void NullDevice::Present() {
  ++presented_;
  lastFrame_ = canvas_.Commands();
  canvas_.Clear();
}

bool NullDevice::CreateImage(TImage& image, const std::vector<uint8_t>& png) {
  return PngSize(png, image.textureWidth, image.textureHeight);
}

bool NullDevice::CreateFont(TFont& font) {
  // Integer arithmetic: size 12 gives 72 / 5 = 14.
  font.height = font.size * 6 / 5;
  return font.data && !font.data->empty();
}

void NullDevice::ShowError(const std::string& title, const std::string& text) {
  errors.push_back(text);
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void NullDevice::ShowInfo(const std::string& title, const std::string& text) {
  notices.push_back(text);
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace zx
