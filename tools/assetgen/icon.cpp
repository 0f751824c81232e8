// The program's icon: a mushroom of the field and the hero's head on a grass
// badge, drawn with the pictures' own drawing code. One drawing, written as
// PNG at each size the desktop asks for and as a scalable SVG.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "draw.h"
#include "extras.h"

namespace ag {

namespace {

namespace fs = std::filesystem;

constexpr double kUnits = 256;  // the drawing's own square

const Picture& Find(const std::vector<Picture>& all, const std::string& name) {
  for (const Picture& p : all)
    if (p.name == name) return p;
  throw std::runtime_error("the icon needs the picture " + name);
}

// Draws frame `frame` of `p` with its top-left at (x, y), `scale` times its size.
void Place(cairo_t* cr, const Picture& p, int frame, double x, double y, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_rectangle(cr, 0, 0, p.frameW, p.frameH);
  cairo_clip(cr);
  p.draw(cr, frame, p.frames, p.frameW, p.frameH);
  cairo_restore(cr);
}

void DrawIcon(cairo_t* cr) {
  Registry r;
  RegisterFieldPictures(r);
  RegisterHeroPictures(r);
  const std::vector<Picture>& all = r.Items();
  const Picture& grib = Find(all, "grib_2");
  const Picture& head = Find(all, "golova_kobriki");

  // The badge: grass lit from the top left, a sand rim and the dark outline.
  RoundRect(cr, 14, 14, 228, 228, 44);
  cairo_pattern_t* g = cairo_pattern_create_linear(14, 14, 242, 242);
  cairo_pattern_add_color_stop_rgb(g, 0, pal::kGrassLight.r, pal::kGrassLight.g, pal::kGrassLight.b);
  cairo_pattern_add_color_stop_rgb(g, 1, pal::kGrassDark.r, pal::kGrassDark.g, pal::kGrassDark.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, pal::kSand);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  SetColor(cr, pal::kOutline);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);

  // A full-grown mushroom behind, the hero in front of it.
  Place(cr, grib, grib.frames - 1, 22, 12, 3.4);
  Place(cr, head, 0, 98, 102, 2.2);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_t* cr, const std::string& what) {
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("drawing the icon " + what + ": " + cairo_status_to_string(cairo_status(cr)));
}

}  // namespace

std::string IconPng(int size) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, size / kUnits, size / kUnits);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  DrawIcon(cr);
  Check(cr, std::to_string(size));
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, AppendBytes, &png);
  cairo_surface_destroy(s);
  return png;
}

std::string IconSvg() {
  std::string svg;
  cairo_surface_t* s = cairo_svg_surface_create_for_stream(AppendBytes, &svg, kUnits, kUnits);
  cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(s);
  DrawIcon(cr);
  Check(cr, "svg");
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return svg;
}

void WriteIcons(const std::string& dir, const std::string& name) {
  auto write = [](const fs::path& path, const std::string& data) {
    fs::create_directories(path.parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) throw std::runtime_error("cannot write " + path.string());
  };
  for (int size : kIconSizes) {
    const std::string px = std::to_string(size);
    write(fs::path(dir) / (px + "x" + px) / "apps" / (name + ".png"), IconPng(size));
  }
  write(fs::path(dir) / "scalable" / "apps" / (name + ".svg"), IconSvg());
}

}  // namespace ag
