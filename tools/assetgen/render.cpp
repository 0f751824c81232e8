/*
 * Turns cairo drawings into PNG bytes in memory and replaces files on disk. RenderStrip draws and
 * encodes a whole picture, while EncodePng encodes a surface that its caller still owns and must
 * destroy. Both gather cairo's output chunks through AppendPng.
 */
#include <cairo.h>

#include <stdexcept>

#include "assetgen.h"
#include "platform/file_io.h"

namespace ag {

namespace {
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string EncodePng(cairo_surface_t* s) {
  std::vector<uint8_t> png;
  if (cairo_surface_write_to_png_stream(s, AppendPng, &png) != CAIRO_STATUS_SUCCESS) return {};
  return std::string(png.begin(), png.end());
}

void WriteOutput(const std::string& path, const std::string& bytes) {
  // A unique temporary file renamed into place: a game reading the folder
  // while it is regenerated sees the old file or the new one.
  std::string error;
  // EncodePng returns an empty string on failure, so this stops before the old picture is
  // replaced; other empty files are allowed.
  if (bytes.empty() && path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0)
    throw std::runtime_error("cannot encode " + path);
  if (!zx::ReplaceFile(path, bytes, error, false)) throw std::runtime_error(error);
}

std::vector<uint8_t> RenderStrip(const Picture& p) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.frameW * p.frames, p.frameH);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("surface: " + p.name);
  for (int f = 0; f < p.frames; ++f) {
    // A fresh context per frame keeps transforms and clips from carrying over. With frameW 32,
    // frame 2 covers x 64 to 95.
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, f * p.frameW, 0);
    cairo_rectangle(cr, 0, 0, p.frameW, p.frameH);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    p.draw(cr, f, p.frames, p.frameW, p.frameH);
    // Cairo errors stick to the context, so one check after drawing suffices, but it must precede
    // the destroy.
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    if (st != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("drawing " + p.name + ": " + cairo_status_to_string(st));
  }
  std::vector<uint8_t> png;
  cairo_surface_write_to_png_stream(s, AppendPng, &png);
  cairo_surface_destroy(s);
  return png;
}

}  // namespace ag
