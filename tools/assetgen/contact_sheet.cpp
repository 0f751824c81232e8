/*
 * Draws a set of PNG strips onto one image for viewing side by side. It first measures the items,
 * because the cairo surface needs its height before anything is drawn, then walks the stored rows
 * to decode, label and paint each strip twice. PNG bytes come from memory through a read callback,
 * and the sheet is encoded again at the end.
 */
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "draw.h"
#include "extras.h"

namespace ag {

namespace {
// Borrows the bytes, so they must outlive the decode; pos carries the read position from one
// callback to the next.
struct PngReader {
  const std::vector<uint8_t>* data;
  size_t pos = 0;
};
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // A request past the end fails whole, without a partial copy, and WriteContactSheet then sees it
  // in the surface status.
  if (r->pos + length > r->data->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data->data() + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

void WriteContactSheet(const std::vector<SheetItem>& items, const std::string& path) {
  // Each picture gets one row: its frames side by side, scaled down to fit a
  // 1600 px wide sheet, first on neutral grey, then on grass.
  const double kWidth = 1600, kLabel = 18, kPad = 8;
  struct Row {
    const SheetItem* item;
    double scale, h;
  };
  std::vector<Row> rows;
  double total = kPad;
  for (auto& it : items) {
    double stripW = static_cast<double>(it.frameW) * it.frames;
    double avail = (kWidth - 3 * kPad) / 2;
    // Only ever shrinks. Eight frames of 256 px make a 2048 px strip; 788 px are available, so the
    // scale is about 0.385.
    double scale = std::min(1.0, avail / stripW);
    scale = std::min(scale, 220.0 / it.frameH);
    double h = kLabel + it.frameH * scale + kPad;
    rows.push_back({&it, scale, h});
    total += h;
  }
  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), static_cast<int>(total));
  cairo_t* cr = cairo_create(sheet);
  SetColor(cr, Hex(0x26282A));
  cairo_paint(cr);
  double y = kPad;
  for (auto& row : rows) {
    const SheetItem& it = *row.item;
    PngReader rd{&it.png};
    cairo_surface_t* img = cairo_image_surface_create_from_png_stream(ReadPng, &rd);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("sheet: " + it.name);
    std::string label = it.name + "  " + std::to_string(it.frameW) + "x" + std::to_string(it.frameH) + " x" +
                        std::to_string(it.frames);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    SetColor(cr, Hex(0xF2C230));
    cairo_move_to(cr, kPad, y + 13);
    cairo_show_text(cr, label.c_str());
    double sw = it.frameW * it.frames * row.scale, sh = it.frameH * row.scale;
    for (int pass = 0; pass < 2; ++pass) {
      // The second copy starts at 804 and is at most 788 wide, so it ends by 1592, inside the
      // right padding.
      double x = kPad + pass * ((kWidth - kPad) / 2);
      cairo_rectangle(cr, x, y + kLabel, sw, sh);
      SetColor(cr, pass == 0 ? Hex(0x808080) : pal::kGrassLight);
      cairo_fill(cr);
      // Save and restore keep the picture's scale away from the divider lines and the next copy.
      cairo_save(cr);
      cairo_translate(cr, x, y + kLabel);
      cairo_scale(cr, row.scale, row.scale);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      SetColor(cr, Hex(0x000000), 0.35);
      cairo_set_line_width(cr, 1);
      for (int f = 1; f < it.frames; ++f) {
        double fx = x + f * it.frameW * row.scale;
        cairo_move_to(cr, fx + 0.5, y + kLabel);
        cairo_line_to(cr, fx + 0.5, y + kLabel + sh);
      }
      cairo_stroke(cr);
    }
    cairo_surface_destroy(img);
    y += row.h;
  }
  cairo_destroy(cr);
  const std::string png = EncodePng(sheet);
  cairo_surface_destroy(sheet);
  WriteOutput(path, png);
}

}  // namespace ag
