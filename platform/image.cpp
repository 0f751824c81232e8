/*
 * Holds the loaded images and fonts in load order and finds them by name or position. The lists
 * own their entries and hand out raw pointers that stay valid until Clear or destruction, however
 * much the list grows. Clearing lets the device, if set, release its side of each entry before the
 * entry is destroyed.
 */
#include "platform/image.h"

#include <algorithm>
#include <atomic>

#include "platform/device.h"

namespace zx {

// The inner max keeps the upper bound at 0 or more, since std::clamp needs ordered bounds even
// when patternCount is 0.
int TImage::ClampPattern(int pattern) const { return std::clamp(pattern, 0, std::max(patternCount, 1) - 1); }

// Frames run left to right, then down. With a 256-wide texture and 64x32 frames there are 4
// columns, so frame 5 starts at x 64, y 32.
void TImage::PatternOrigin(int pattern, int& x, int& y) const {
  int p = ClampPattern(pattern);
  int cols = patternWidth > 0 ? std::max(1, textureWidth / patternWidth) : 1;
  x = (p % cols) * patternWidth;
  y = (p / cols) * patternHeight;
}

// The counter is shared by all lists, which is what keeps their generations distinct.
uint64_t ImageList::NextGeneration() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

ImageList::~ImageList() { Clear(); }

TImage* ImageList::Add(std::unique_ptr<TImage> image) {
  TImage* raw = image.get();
  generation_ = NextGeneration();
  decodedBytes_ += uint64_t{4} * static_cast<uint64_t>(std::max(raw->textureWidth, 0)) *
                   static_cast<uint64_t>(std::max(raw->textureHeight, 0));
  images_.push_back(std::move(image));
  byName_.emplace(raw->name, raw);  // the first image of a name wins, like a scan in load order
  return raw;
}

TImage* ImageList::FindImage(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

TImage* ImageList::ImageAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return images_[static_cast<size_t>(index)].get();
}

void ImageList::Clear() {
  // The device needs live images to release, so this comes before images_.clear().
  if (device_)
    for (auto& i : images_) device_->ReleaseImage(*i);
  generation_ = NextGeneration();
  decodedBytes_ = 0;
  images_.clear();
  byName_.clear();
}

FontList::~FontList() { Clear(); }

int FontList::Add(std::unique_ptr<TFont> font) {
  fonts_.push_back(std::move(font));
  return Count() - 1;
}

int FontList::FindFont(const std::string& name) const {
  for (int i = 0; i < Count(); ++i)
    if (fonts_[static_cast<size_t>(i)]->name == name) return i;
  return -1;
}

TFont* FontList::FontAt(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fonts_[static_cast<size_t>(index)].get();
}

void FontList::Clear() {
  if (device_)
    for (auto& f : fonts_) device_->ReleaseFont(*f);
  fonts_.clear();
}

}  // namespace zx
