/*
 * Turns a line-by-line text layout into a page that draws itself and answers clicks.
 * ParseShareScreen fills a TShareScreen through PageReader, which marks the page invalid at the
 * first bad line and from then on yields zeros and empty names. PrepareShareScreen takes a parsed
 * page and adds the background and the countdown font, while button pictures are loaded later,
 * during drawing. DrawShareScreen also unlocks the exit button once Countdown reaches 0. Textures
 * and the scaled font go back to the device that made them, so device_ travels with them in moves
 * and the device must outlive the page.
 */
#include "persistence/share_screen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "platform/canvas.h"
#include "platform/device.h"
#include "platform/file_io.h"
#include "platform/opener.h"

namespace zx {

// --- pictures -----------------------------------------------------------------

SharePicture::SharePicture(SharePicture&& o) noexcept
    : device_(o.device_), image_(std::move(o.image_)), file_(std::move(o.file_)) {
  o.device_ = nullptr;
}

SharePicture& SharePicture::operator=(SharePicture&& o) noexcept {
  if (this != &o) {
    // Must come before device_ is overwritten: the old texture goes back to the device it was made
    // on.
    Release();
    device_ = o.device_;
    image_ = std::move(o.image_);
    file_ = std::move(o.file_);
    o.device_ = nullptr;
  }
  return *this;
}

void SharePicture::Release() {
  if (image_ && device_) device_->ReleaseImage(*image_);
  image_.reset();
  file_.clear();
}

bool SharePicture::Load(IDevice& device, const std::string& file, int maxW, int maxH, std::string& error) {
  Release();
  // Kept even when the load fails. DrawShareScreen compares this name with the picture it wants,
  // so a broken file is tried and reported once instead of on each frame.
  file_ = file;
  std::string data;
  const FileStatus st = ReadRegularFile(file, data);
  if (st != FileStatus::kOk) {
    error = st == FileStatus::kNotRegular ? "cannot be read: it is not a regular file" : "cannot be read";
    return false;
  }
  const std::vector<uint8_t> bytes(data.begin(), data.end());
  auto img = std::make_unique<TImage>();
  img->name = file;
  // Shown only when quitting: decoded in the background like the archives' pictures.
  if (!device.CreateImageLater(*img, std::move(bytes)) || img->textureWidth <= 0 || img->textureHeight <= 0) {
    // Also reached when the image was created but has no usable size, so whatever the device made
    // for it is given back before img goes away.
    device.ReleaseImage(*img);
    error = "is not a picture";
    return false;
  }
  // The button's box says how much of its picture shows; never more than the picture has.
  img->patternWidth = maxW > 0 ? std::min(maxW, img->textureWidth) : img->textureWidth;
  img->patternHeight = maxH > 0 ? std::min(maxH, img->textureHeight) : img->textureHeight;
  img->patternCount = 1;
  device_ = &device;
  image_ = std::move(img);
  return true;
}

// --- reading wdata/config.ini ---------------------------------------------------

std::string ShareFileName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

bool ShareFileExists(const std::string& path) {
  std::error_code ec;
  // The overload with an error code is used so that an unreadable path counts as absent instead of
  // throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

namespace {

// The two kinds of line of the file. Once anything is wrong the page is
// invalid and nothing more is read; the first problem is kept for the report.
class PageReader {
 public:
  PageReader(std::istream& in, TShareScreen& page) : in_(in), page_(page) {}

  // A line of n decimal integers separated by single spaces.
  std::vector<int32_t> Numbers(int n) {
    // The result has n elements whatever happens, zeros where reading failed, so callers can index
    // it without a check.
    std::vector<int32_t> out(static_cast<size_t>(n), 0);
    std::string line;
    if (!Next(line)) return out;
    if (line.empty()) {
      Fail("an empty line where " + std::to_string(n) + (n == 1 ? " number" : " numbers") + " belong");
      return out;
    }
    // Each field runs to the next space; past the end of the line fields are empty.
    size_t at = 0;
    // With n = 4 and the line "10 20", the second field sets at to 6, past the length of 5, so the
    // third field is empty and fails the page. Two spaces in a row give an empty field as well.
    // Anything after the n-th field is ignored.
    for (int i = 0; i < n; ++i) {
      std::string field;
      if (at <= line.size()) {
        const size_t end = line.find(' ', at);
        field = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? line.size() + 1 : end + 1;
      }
      if (!ToInt(field, out[static_cast<size_t>(i)])) {
        out[static_cast<size_t>(i)] = 0;
        Fail(field.empty() ? "expected " + std::to_string(n) + " numbers separated by single spaces"
                           : "'" + field + "' is not a whole number");
      }
    }
    return out;
  }

  // A line holding one file name (or a word such as "TRUE").
  std::string Text() {
    std::string line;
    if (!Next(line)) return {};
    return line;
  }

  // A name the page needs: it must be given and the file must be there.
  std::string Name(const FileExistsFn& exists, const char* what) {
    std::string name = ShareFileName(Text());
    if (!page_.Valid) return name;
    if (name.empty()) {
      Fail(std::string("the ") + what + " has no file name");
    } else if (!exists || !exists(name)) {
      Fail(std::string("the ") + what + " '" + name + "' does not exist");
    }
    return name;
  }

 private:
  // The next line without its leading spaces and its line end; false (and
  // the page invalid) at the end of the file or once the page is invalid.
  bool Next(std::string& line) {
    if (!page_.Valid) return false;
    if (!std::getline(in_, line)) {
      // The missing line is counted too, so the report names the line that should have come next.
      ++lineNo_;
      Fail("the file ends early");
      return false;
    }
    ++lineNo_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // On a line of nothing but spaces the search gives npos, which min cuts to the length, and the
    // line becomes empty.
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    return true;
  }

  // Accepts an optional sign and digits. The characters are checked first because strtoll would
  // read "12x" as 12. A value such as 3000000000 fits long long but is refused by the int32_t
  // range. v is written on success alone.
  static bool ToInt(const std::string& s, int32_t& v) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
      if (s[k] < '0' || s[k] > '9') return false;
    errno = 0;
    long long n = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      return false;
    v = static_cast<int32_t>(n);
    return true;
  }

  void Fail(const std::string& why) {
    if (page_.Valid) page_.Problem = "line " + std::to_string(lineNo_) + ": " + why;
    page_.Valid = false;
  }

  std::istream& in_;
  TShareScreen& page_;
  int lineNo_ = 0;
};

}  // namespace

// Reads straight down the file without testing each call, because a failed PageReader hands out
// zeros and empty names. Valid is what tells whether the result can be used. The order of the
// reads is the file format, so moving one changes what later lines mean.
TShareScreen ParseShareScreen(std::istream& in, const FileExistsFn& exists) {
  TShareScreen page;
  page.Valid = true;
  page.SetFileExists(exists);
  PageReader r(in, page);
  // A count of 0 or less skips the loop and gives a page without buttons.
  page.ButtonCount = r.Numbers(1)[0];
  page.BackgroundFile = r.Name(exists, "page picture");
  // Once the page is invalid nothing more is read, so a huge count stops early.
  for (int32_t i = 1; i <= page.ButtonCount && page.Valid; ++i) {
    TButton b;
    // The last button in the file is the exit button. Its block has one more line of numbers and a
    // waiting picture, and no target line, since the target is fixed.
    const bool exitButton = i == page.ButtonCount;
    std::vector<int32_t> hover = r.Numbers(4);
    std::vector<int32_t> box = r.Numbers(4);
    b.HoverX = hover[0];
    b.HoverY = hover[1];
    b.X = box[0];
    b.Y = box[1];
    b.Width = box[2];
    b.Height = box[3];
    if (exitButton) {
      // Four numbers must be present, though just the first two are used.
      std::vector<int32_t> inactive = r.Numbers(4);
      b.InactiveX = inactive[0];
      b.InactiveY = inactive[1];
      b.NormalPicture = r.Name(exists, "exit button's picture");
      b.HoverPicture = r.Name(exists, "exit button's hover picture");
      b.InactivePicture = r.Name(exists, "exit button's waiting picture");
      b.Target = kExitTarget;
    } else {
      b.InactiveX = b.X;
      b.InactiveY = b.Y;
      b.NormalPicture = r.Name(exists, "button picture");
      // A plain button has no waiting state, so its normal picture and place stand in for one.
      b.InactivePicture = b.NormalPicture;
      b.HoverPicture = r.Name(exists, "button's hover picture");
      b.Target = r.Name(exists, "button's target");
    }
    // Goes by the target, not the position: the exit button starts locked, and DrawShareScreen
    // unlocks it.
    b.Usable = b.Target != kExitTarget;
    // A button whose lines went wrong halfway is dropped.
    if (page.Valid) page.Buttons.push_back(std::move(b));
  }
  std::vector<int32_t> centre = r.Numbers(2);
  page.CountdownX = centre[0];
  page.CountdownY = centre[1];
  // A negative wait could never count down to 0, and the window could then
  // never close: it waits for nothing instead.
  const int64_t tenths = 10 * static_cast<int64_t>(std::max(0, r.Numbers(1)[0]));
  // The file gives seconds and the timer counts tenths: 10 becomes 100. The product is made in 64
  // bits and capped, so 300000000 seconds ends at 2147483647 instead of overflowing.
  page.Countdown = static_cast<int32_t>(std::min<int64_t>(tenths, std::numeric_limits<int32_t>::max()));
  std::vector<int32_t> bgr = r.Numbers(3);
  // The three numbers are passed in reverse: a line "10 20 30" calls MakeArgb(255, 30, 20, 10).
  page.CountdownColour = MakeArgb(255, bgr[2], bgr[1], bgr[0]);
  // The match is exact. "true", or "TRUE" with a space after it, counts as false, and the font
  // line is then not read.
  page.ScaleByValue = r.Text() == "TRUE";
  if (page.ScaleByValue) page.FontTarget = r.Numbers(1)[0];
  // Buttons read before the bad line go too, so an invalid page has nothing to draw or click.
  if (!page.Valid) page.Buttons.clear();
  return page;
}

// --- the page ---------------------------------------------------------------------

TShareScreen::TShareScreen(TShareScreen&& o) noexcept
    : Valid(o.Valid),
      ButtonCount(o.ButtonCount),
      Buttons(std::move(o.Buttons)),
      BackgroundFile(std::move(o.BackgroundFile)),
      Background(std::move(o.Background)),
      Countdown(o.Countdown),
      ScaleByValue(o.ScaleByValue),
      FontTarget(o.FontTarget),
      CountdownX(o.CountdownX),
      CountdownY(o.CountdownY),
      CountdownColour(o.CountdownColour),
      Problem(std::move(o.Problem)),
      device_(o.device_),
      exists_(std::move(o.exists_)),
      scaledFont_(std::move(o.scaledFont_)),
      font_(o.font_) {
  // font_ may point into scaledFont_. Moving the unique_ptr leaves the font at its address, so the
  // copied pointer stays good here, while the source must forget a font it no longer owns.
  o.font_ = nullptr;
}

TShareScreen& TShareScreen::operator=(TShareScreen&& o) noexcept {
  if (this == &o) return *this;
  // Done while device_ is still the device that made the old font.
  ReleaseFont();
  Valid = o.Valid;
  ButtonCount = o.ButtonCount;
  Buttons = std::move(o.Buttons);
  BackgroundFile = std::move(o.BackgroundFile);
  Background = std::move(o.Background);
  Countdown = o.Countdown;
  ScaleByValue = o.ScaleByValue;
  FontTarget = o.FontTarget;
  CountdownX = o.CountdownX;
  CountdownY = o.CountdownY;
  CountdownColour = o.CountdownColour;
  Problem = std::move(o.Problem);
  device_ = o.device_;
  exists_ = std::move(o.exists_);
  scaledFont_ = std::move(o.scaledFont_);
  font_ = o.font_;
  o.font_ = nullptr;
  return *this;
}

TShareScreen::~TShareScreen() { ReleaseFont(); }

void TShareScreen::ReleaseFont() {
  if (scaledFont_ && device_) device_->ReleaseFont(*scaledFont_);
  scaledFont_.reset();
  // Cleared together with scaledFont_, which it may point to.
  font_ = nullptr;
}

void TShareScreen::LoadShareScreen(IDevice& device, const FontList& fonts) {
  // The page is optional: without it quitting simply closes.
  *this = TShareScreen();
  std::string text;
  const FileStatus st = ReadRegularFile(kShareConfigFile, text);
  if (st == FileStatus::kMissing) return;
  if (st != FileStatus::kOk) {
    std::fprintf(stderr, "zarvex: %s cannot be read%s; quitting closes without the page\n", kShareConfigFile,
                 st == FileStatus::kNotRegular ? ": it is not a regular file" : "");
    return;
  }
  std::istringstream in(text);
  *this = ParseShareScreen(in, ShareFileExists);
  if (!Valid) {
    std::fprintf(stderr, "zarvex: %s: %s; quitting closes without the page\n", kShareConfigFile,
                 Problem.c_str());
    return;
  }
  PrepareShareScreen(device, fonts);
}

void TShareScreen::PrepareShareScreen(IDevice& device, const FontList& fonts) {
  device_ = &device;
  if (!Valid) return;
  std::string err;
  // A background that fails to load is reported, but the page stays valid.
  if (!Background.Load(device, BackgroundFile, 0, 0, err))
    std::fprintf(stderr, "zarvex: %s %s\n", BackgroundFile.c_str(), err.c_str());

  ReleaseFont();
  const TFont* base = fonts.Find(kShareFontName);
  // The unscaled font is the fallback: each early return below leaves the countdown drawn with it.
  font_ = base;
  if (!base) return;
  const int widthOfA = device.Canvas().TextWidth(base, "A");
  if (widthOfA <= 0) return;
  double scale = 0;
  if (ScaleByValue) {
    // FontTarget is the wanted width of "A" in pixels: 40 against a measured 20 doubles the font.
    scale = static_cast<double>(FontTarget) / widthOfA;
  } else {
    // The last "exit" button's height sets the figure's size.
    bool found = false;
    for (const TButton& b : Buttons)
      if (b.Target == kExitTarget) {
        // Makes "A" 0.6 of the button's height wide. A height of 100 and a measured 20 give 60 /
        // 20 = 3, so a base size of 16 becomes 48.
        scale = 0.6 * b.Height / widthOfA;
        found = true;
      }
    if (!found) return;
  }
  // The font is drawn at its size, so the scale becomes a size of its own;
  // kept between 1 pixel and the screen's height whatever the file says.
  const double wanted = std::round(base->size * scale);
  const int size = static_cast<int>(
      std::clamp(std::isfinite(wanted) ? wanted : 1.0, 1.0, static_cast<double>(kScreenHeight)));
  if (size == base->size) return;
  auto scaled = std::make_unique<TFont>(*base);
  // The handle belongs to the base font. The copy drops it so that CreateFont can give it one of
  // its own, and releasing the copy leaves the base font alone.
  scaled->handle = nullptr;
  scaled->size = size;
  if (!device.CreateFont(*scaled)) {
    std::fprintf(stderr, "zarvex: the font %s cannot be made %d pixels tall\n", kShareFontName, size);
    return;
  }
  scaledFont_ = std::move(scaled);
  font_ = scaledFont_.get();
}

void TShareScreen::UpdateHover(int pointerX, int pointerY) {
  for (TButton& b : Buttons) {
    // The sums are made in 64 bits because X and Width come from the file and could overflow
    // together. A negative width or height gives a box that nothing hits.
    const int64_t x = pointerX, y = pointerY;
    b.Hover = x >= b.X && x <= int64_t{b.X} + b.Width && y >= b.Y && y <= int64_t{b.Y} + b.Height;
  }
}

void TShareScreen::DrawShareScreen(TCanvas& canvas, int pointerX, int pointerY) {
  UpdateHover(pointerX, pointerY);
  canvas.DrawImage(Background.Image(), 0, 0, 0, kFxBlend);
  for (TButton& b : Buttons) {
    // Picks the picture and where it is drawn. The hover and waiting positions move the picture
    // alone: the box that UpdateHover tests stays at X and Y.
    const std::string* file = &b.NormalPicture;
    int x = b.X, y = b.Y;
    if (b.Target == kExitTarget && !b.Usable) {
      file = &b.InactivePicture;
      x = b.InactiveX;
      y = b.InactiveY;
    } else if (b.Hover) {
      file = &b.HoverPicture;
      x = b.HoverX;
      y = b.HoverY;
    }
    // Read again only when the button shows another picture than last frame.
    if (device_ && b.picture.File() != *file) {
      std::string err;
      // The box size caps how much of the hover and waiting pictures shows as well. A width or
      // height of 0 or less shows that side whole.
      if (!b.picture.Load(*device_, *file, b.Width, b.Height, err))
        std::fprintf(stderr, "zarvex: %s %s\n", file->c_str(), err.c_str());
    }
    canvas.DrawImage(b.picture.Image(), 0, static_cast<float>(x), static_cast<float>(y), kFxBlend);
  }
  // Runs after the buttons are drawn, so the exit button changes its look one frame after the
  // countdown ends.
  if (Countdown <= 0) {
    for (TButton& b : Buttons)
      if (b.Target == kExitTarget) b.Usable = true;
    return;
  }
  // Rounds up to whole seconds while counting: 99 down to 90 show 10, and 9 down to 1 show 1. An
  // untouched 100 shows 11 until the first tick.
  const std::string figure = std::to_string(Countdown / 10 + 1);
  const float w = static_cast<float>(canvas.TextWidth(font_, figure));
  const float h = static_cast<float>(canvas.TextHeight(font_, figure));
  canvas.TextOut(font_, figure, static_cast<float>(CountdownX) - w / 2,
                 static_cast<float>(CountdownY) - h / 2, CountdownColour);
}

void TShareScreen::ClickShareScreen(int x, int y, IOpener& opener, const std::function<void()>& askToClose) {
  UpdateHover(x, y);
  for (TButton& b : Buttons) {
    // Where boxes overlap, the button earlier in the file wins, although later ones are drawn over
    // it.
    if (!b.Hover) continue;
    if (b.Target == kExitTarget) {
      // Usable is not looked at here: a click on a still locked exit button reaches askToClose as
      // well.
      if (askToClose) askToClose();
    } else if (exists_ && exists_(b.Target)) {
      opener.Open(b.Target);
    }
    // The click is used up even if the target has vanished, so no other button under the pointer
    // acts.
    return;
  }
}

}  // namespace zx
