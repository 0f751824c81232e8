// Images (a texture cut into a grid of equal frames) and fonts, as loaded
// from the data archives, and the lists the game finds them in by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zx {

struct TImage {
  std::string name;
  int patternWidth = 0;
  int patternHeight = 0;
  int patternCount = 1;
  int textureWidth = 0;
  int textureHeight = 0;
  void* texture = nullptr;  // owned by the device that created it
  bool opaque = false;      // every pixel fully opaque (the device finds out)
  int VisibleWidth() const { return patternWidth; }
  int VisibleHeight() const { return patternHeight; }
  // Top-left of frame `pattern` (clamped into 0..patternCount-1) in the texture.
  void PatternOrigin(int pattern, int& x, int& y) const;
  int ClampPattern(int pattern) const;
};

struct TFont {
  std::string name;
  int size = 0;
  int height = 0;                                    // line height in pixels
  std::shared_ptr<const std::vector<uint8_t>> data;  // face bytes, kept alive for the renderer
  void* handle = nullptr;                            // owned by the device
};

class IDevice;

// Images in load order; the game picks some by position (the particle image).
class ImageList {
 public:
  explicit ImageList(IDevice* device = nullptr) : device_(device), generation_(NextGeneration()) {}
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  void SetDevice(IDevice* device) { device_ = device; }
  TImage* Add(std::unique_ptr<TImage> image);
  TImage* FindImage(const std::string& name) const;
  TImage* ImageAt(int index) const;
  int Count() const { return static_cast<int>(images_.size()); }
  void Clear();
  // Changes whenever FindImage may answer differently (Add, Clear); never
  // the same for two lists, so a list at a reused address differs too.
  uint64_t Generation() const { return generation_; }
  // Bytes the pictures of the list take once decoded (4 per pixel), so
  // loaders can keep the whole set within a budget.
  uint64_t DecodedBytes() const { return decodedBytes_; }

 private:
  static uint64_t NextGeneration();
  IDevice* device_;
  uint64_t generation_;
  uint64_t decodedBytes_ = 0;
  std::vector<std::unique_ptr<TImage>> images_;
  std::unordered_map<std::string, TImage*> byName_;
};

class FontList {
 public:
  explicit FontList(IDevice* device = nullptr) : device_(device) {}
  ~FontList();
  FontList(const FontList&) = delete;
  FontList& operator=(const FontList&) = delete;

  void SetDevice(IDevice* device) { device_ = device; }
  int Add(std::unique_ptr<TFont> font);
  // Index of the font, or -1.
  int FindFont(const std::string& name) const;
  TFont* FontAt(int index) const;
  TFont* Find(const std::string& name) const { return FontAt(FindFont(name)); }
  int Count() const { return static_cast<int>(fonts_.size()); }
  void Clear();

 private:
  IDevice* device_;
  std::vector<std::unique_ptr<TFont>> fonts_;
};

}  // namespace zx
