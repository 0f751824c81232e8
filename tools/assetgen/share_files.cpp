// The thank-you page shown when the player quits: wdata/config.ini, the
// pictures it names, and the web shortcut its first button opens.
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "draw.h"
#include "extras.h"

namespace ag {

// Drawn by the core pictures; the page reuses them so it matches the menus.
void DrawTitleLogo(cairo_t* cr);
void DrawMenuBackdrop(cairo_t* cr);

namespace {

namespace fs = std::filesystem;

// The project's web page: the shortcut and the page's address line use it.
constexpr char kWebsiteUrl[] = "https://zarvex.example.org/";

// The game opens these by paths relative to its own folder.
constexpr char kShortcut[] = "website.url";
constexpr char kPage[] = "wdata/thanks.png";
constexpr char kSiteNormal[] = "wdata/button_site.png";
constexpr char kSiteHover[] = "wdata/button_site_hover.png";
constexpr char kExitNormal[] = "wdata/button_exit.png";
constexpr char kExitHover[] = "wdata/button_exit_hover.png";
constexpr char kExitWait[] = "wdata/button_exit_wait.png";

constexpr int kExitWaitSeconds = 3;
// The countdown digits: the letter A of the page font is scaled to this width.
constexpr int kDigitWidth = 24;

struct Box {
  int x, y, w, h;
};
constexpr Box kSiteBox = {140, 438, 270, 62};
constexpr Box kExitBox = {440, 438, 220, 62};
constexpr int kBadgeR = 22;  // the countdown sits in a round badge at the exit button's right end
constexpr int kBadgeX = kExitBox.w - 36, kBadgeY = kExitBox.h / 2;

enum class Look { Normal, Hover, Waiting };

double TextWidth(cairo_t* cr, const std::string& s, double size) {
  cairo_select_font_face(cr, "Play", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

void Text(cairo_t* cr, const std::string& s, double cx, double baseline, double size, Rgb fill,
          double alpha = 1.0, double outline = 0) {
  cairo_move_to(cr, cx - TextWidth(cr, s, size) / 2, baseline);
  cairo_text_path(cr, s.c_str());
  if (outline > 0) {
    SetColor(cr, pal::kOutline, alpha);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  SetColor(cr, fill, alpha);
  cairo_fill(cr);
}

// A panel in the interface style: dark olive at 90%, sand border, a thin lit
// line inside the top edge.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb border, double borderW,
           Rgb fill, double fillAlpha) {
  RoundRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  Rgb top = Lighter(fill, 0.1), bottom = Darker(fill, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, fillAlpha);
  cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, fillAlpha);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  SetColor(cr, border);
  cairo_set_line_width(cr, borderW);
  cairo_stroke(cr);
  RoundRect(cr, x + borderW + 1.5, y + borderW + 1.5, w - 2 * borderW - 3, h - 2 * borderW - 3, r - 2);
  SetColor(cr, Lighter(border, 0.3), 0.25);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void GlobeIcon(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, 2);
  Ellipse(cr, cx, cy, r, r);
  cairo_stroke(cr);
  Ellipse(cr, cx, cy, r * 0.45, r);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_move_to(cr, cx - r * 0.86, cy - r * 0.5);
  cairo_line_to(cr, cx + r * 0.86, cy - r * 0.5);
  cairo_move_to(cr, cx - r * 0.86, cy + r * 0.5);
  cairo_line_to(cr, cx + r * 0.86, cy + r * 0.5);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void ExitIcon(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  // An open door frame with an arrow stepping out of it.
  SetColor(cr, c, alpha);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx + r * 0.2, cy - r);
  cairo_line_to(cr, cx - r, cy - r);
  cairo_line_to(cr, cx - r, cy + r);
  cairo_line_to(cr, cx + r * 0.2, cy + r);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r * 0.35, cy);
  cairo_line_to(cr, cx + r, cy);
  cairo_move_to(cr, cx + r * 0.5, cy - r * 0.5);
  cairo_line_to(cr, cx + r, cy);
  cairo_line_to(cr, cx + r * 0.5, cy + r * 0.5);
  cairo_stroke(cr);
}

void DrawButton(cairo_t* cr, const Box& b, const std::string& label, bool site, Look look) {
  double w = b.w, h = b.h;
  bool hover = look == Look::Hover, waiting = look == Look::Waiting;
  Rgb fill = hover ? Lighter(pal::kPanel, 0.12) : pal::kPanel;
  Rgb border = hover ? pal::kHighlight : waiting ? Mix(pal::kBorder, pal::kPanel, 0.55) : pal::kBorder;
  if (hover) {
    // A warm glow inside the frame while the pointer rests on it.
    RoundRect(cr, 1, 1, w - 2, h - 2, 9);
    SetColor(cr, pal::kHighlight, 0.25);
    cairo_fill(cr);
  }
  Panel(cr, 2, 2, w - 4, h - 4, 9, border, hover ? 3 : 2, fill, waiting ? 0.8 : 0.9);
  if (hover) {
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.1, 0, w / 2, h * 0.1, w * 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0, pal::kHighlight.r, pal::kHighlight.g, pal::kHighlight.b, 0.22);
    cairo_pattern_add_color_stop_rgba(g, 1, pal::kHighlight.r, pal::kHighlight.g, pal::kHighlight.b, 0);
    RoundRect(cr, 5, 5, w - 10, h - 10, 7);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  Rgb ink = hover ? pal::kHighlight : pal::kText;
  double alpha = waiting ? 0.45 : 1.0;
  if (waiting) {
    Text(cr, label, (kBadgeX - kBadgeR) / 2.0 + 6, h / 2 + 8, 22, ink, alpha, 3);
  } else {
    // Icon and label centred together.
    const double icon = 24, gap = 10;
    double textW = TextWidth(cr, label, 22);
    double left = (w - icon - gap - textW) / 2;
    if (site) {
      GlobeIcon(cr, left + icon / 2, h / 2, 12, ink, alpha);
    } else {
      ExitIcon(cr, left + icon / 2, h / 2, 11, ink, alpha);
    }
    Text(cr, label, left + icon + gap + textW / 2, h / 2 + 8, 22, ink, alpha, 3);
  }
  if (waiting) {
    // Dark badge for the seconds the game draws over it.
    Ellipse(cr, kBadgeX, kBadgeY, kBadgeR, kBadgeR);
    SetColor(cr, Darker(pal::kPanel, 0.5), 0.95);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kHighlight, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

void WritePng(cairo_surface_t* s, const fs::path& path) {
  const std::string png = EncodePng(s);
  cairo_surface_destroy(s);
  WriteOutput(path.string(), png);
}

void WriteButton(const fs::path& path, const Box& b, const std::string& label, bool site, Look look) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.w, b.h);
  cairo_t* cr = cairo_create(s);
  DrawButton(cr, b, label, site, look);
  cairo_destroy(cr);
  WritePng(s, path);
}

// "https://host/" shown as "host".
std::string ShownAddress() {
  std::string a = kWebsiteUrl;
  size_t p = a.find("://");
  if (p != std::string::npos) a = a.substr(p + 3);
  while (!a.empty() && a.back() == '/') a.pop_back();
  return a;
}

void Divider(cairo_t* cr, double cx, double y, double half) {
  cairo_move_to(cr, cx - half, y);
  cairo_line_to(cr, cx + half, y);
  SetColor(cr, pal::kBorder, 0.55);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, cx, y - 4);
  cairo_line_to(cr, cx + 4, y);
  cairo_line_to(cr, cx, y + 4);
  cairo_line_to(cr, cx - 4, y);
  cairo_close_path(cr);
  SetColor(cr, pal::kHighlight);
  cairo_fill(cr);
}

void DrawPage(cairo_t* cr) {
  DrawMenuBackdrop(cr);
  cairo_rectangle(cr, 0, 0, 800, 600);
  SetColor(cr, Hex(0x0C0D0A), 0.35);
  cairo_fill(cr);
  Panel(cr, 100, 58, 600, 470, 14, pal::kBorder, 2.5, pal::kPanel, 0.9);
  cairo_save(cr);
  cairo_translate(cr, 400 - 300 * 0.56, 56);
  cairo_scale(cr, 0.56, 0.56);
  DrawTitleLogo(cr);
  cairo_restore(cr);
  Text(cr, "THANK YOU FOR PLAYING!", 400, 250, 32, pal::kHighlight, 1.0, 4);
  Divider(cr, 400, 270, 220);
  Text(cr, "You held the line, soldier. The front is quiet tonight,", 400, 304, 18, pal::kText);
  Text(cr, "but the war for the mushroom fields is far from over.", 400, 328, 18, pal::kText);
  Text(cr, "News, high scores and new orders wait for you at", 400, 364, 18, pal::kText);
  Text(cr, ShownAddress(), 400, 396, 24, pal::kHighlight, 1.0, 3);
  // Recessed slots the buttons sit in.
  for (const Box& b : {kSiteBox, kExitBox}) {
    RoundRect(cr, b.x - 4, b.y - 4, b.w + 8, b.h + 8, 12);
    SetColor(cr, Hex(0x12140E), 0.75);
    cairo_fill(cr);
  }
}

void WritePage(const fs::path& path) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
  cairo_t* cr = cairo_create(s);
  DrawPage(cr);
  cairo_destroy(cr);
  WritePng(s, path);
}

// Number lines are single-space separated integers, text lines file names.
// Every button but the last: hover corner (+ its size, not read), box,
// normal and hover pictures, target. The last is the exit button: hover
// corner, box, waiting corner, then its three pictures.
std::string ConfigText() {
  std::ostringstream o;
  auto nums = [&o](std::initializer_list<int> v) {
    const char* sep = "";
    for (int n : v) {
      o << sep << n;
      sep = " ";
    }
    o << '\n';
  };
  nums({2});
  o << kPage << '\n';
  nums({kSiteBox.x, kSiteBox.y, kSiteBox.w, kSiteBox.h});
  nums({kSiteBox.x, kSiteBox.y, kSiteBox.w, kSiteBox.h});
  o << kSiteNormal << '\n' << kSiteHover << '\n' << kShortcut << '\n';
  nums({kExitBox.x, kExitBox.y, kExitBox.w, kExitBox.h});
  nums({kExitBox.x, kExitBox.y, kExitBox.w, kExitBox.h});
  nums({kExitBox.x, kExitBox.y, kExitBox.w, kExitBox.h});
  o << kExitNormal << '\n' << kExitHover << '\n' << kExitWait << '\n';
  nums({kExitBox.x + kBadgeX, kExitBox.y + kBadgeY + 1});
  nums({kExitWaitSeconds});
  nums({static_cast<int>(pal::kHighlight.b * 255 + 0.5), static_cast<int>(pal::kHighlight.g * 255 + 0.5),
        static_cast<int>(pal::kHighlight.r * 255 + 0.5)});  // blue, green, red
  o << "TRUE\n";
  nums({kDigitWidth});
  return o.str();
}

void WriteText(const fs::path& path, const std::string& text) { WriteOutput(path.string(), text); }

}  // namespace

void WriteShareFiles(const std::string& outDir) {
  fs::path root = outDir;
  fs::create_directories(root / "wdata");
  WritePage(root / kPage);
  WriteButton(root / kSiteNormal, kSiteBox, "VISIT OUR WEBSITE", true, Look::Normal);
  WriteButton(root / kSiteHover, kSiteBox, "VISIT OUR WEBSITE", true, Look::Hover);
  WriteButton(root / kExitNormal, kExitBox, "EXIT", false, Look::Normal);
  WriteButton(root / kExitHover, kExitBox, "EXIT", false, Look::Hover);
  WriteButton(root / kExitWait, kExitBox, "EXIT IN", false, Look::Waiting);
  WriteText(root / "wdata" / "config.ini", ConfigText());
  WriteText(root / kShortcut, std::string("[InternetShortcut]\r\nURL=") + kWebsiteUrl + "\r\n");
}

}  // namespace ag
