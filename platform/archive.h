// Data archives (.fgg): zip files read through PhysicsFS, each with a
// manifest.txt naming its images and fonts in load order. The format is
// described in docs/archive-format.md.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/image.h"

namespace zx {

class IDevice;

struct ManifestImage {
  std::string name, entry;
  int patternWidth = 0, patternHeight = 0, patternCount = 1;
};
struct ManifestFont {
  std::string name, entry;
  int size = 0;
};
struct Manifest {
  std::vector<ManifestImage> images;
  std::vector<ManifestFont> fonts;
};

// Parses manifest text. On failure `error` names the line and the fault.
bool ParseManifest(const std::string& text, Manifest& out, std::string& error);

class Archive {
 public:
  Archive() = default;
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // Mounts the file and reads its manifest; false (with Error()) on failure.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return !mount_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  const Manifest& Contents() const { return manifest_; }

  bool ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const;
  // Entry names (paths inside the archive), sorted; listed once at Open.
  std::vector<std::string> Entries() const;

  // Load every image (or font) of the manifest into the list, in manifest
  // order. False when the archive is not open or any entry fails.
  bool LoadImages(IDevice& device, ImageList& images);
  bool LoadFonts(IDevice& device, FontList& fonts);

 private:
  bool ListEntries();
  bool WithinPictureLimits(const ManifestImage& m, const std::vector<uint8_t>& png, const ImageList& images);
  bool CheckManifestUse();

  std::string path_, mount_, error_;
  Manifest manifest_;
  std::map<std::string, uint64_t> entries_;  // name -> size, built once at Open
};

// Limits far above any real data, so a hostile archive is refused with a
// message instead of taking the machine's memory or minutes of start-up.
// Largest entry an archive may hold; larger ones are refused, not read.
constexpr uint64_t kMaxEntryBytes = 64ull << 20;
// Entries (files) one archive may hold.
constexpr size_t kMaxArchiveEntries = 10000;
// Manifest lines that may name one entry (the shipped data names each once).
constexpr int kMaxLinesPerEntry = 16;
// Width and height of a picture.
constexpr int kMaxPictureSide = 8192;
// Decoded size of all pictures of all archives together.
constexpr uint64_t kMaxDecodedPictureBytes = 512ull << 20;

}  // namespace zx
