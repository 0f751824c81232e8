// The pixels of a rendered frame, read back through its screenshot: what
// the device's own PNG writer saved is what the tests compare.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace zx {

// Renders one frame cleared to `clear` with `draw` on it, saves it to
// `shot`, presents it and returns its pixels as ARGB, row by row (empty if
// the file cannot be read back).
inline std::vector<uint32_t> RenderedPixels(IDevice& device, uint32_t clear,
                                            const std::function<void(TCanvas&)>& draw,
                                            const std::string& shot) {
  device.RenderFrame(clear, true, [&] { draw(device.Canvas()); });
  device.SaveScreenshot(shot);
  device.Present();
  std::vector<uint32_t> px;
  SDL_Surface* s = IMG_Load(shot.c_str());
  if (s == nullptr) return px;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      px.push_back(
          reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch)[x]);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);
  return px;
}

}  // namespace zx
