/*
 * Opens a zip archive through PhysFS and builds the images and fonts its manifest names. Open
 * checks the file itself, mounts it, lists its entries and parses the manifest, and on failure
 * leaves the archive closed with the reason in error_. LoadImages and LoadFonts need an open
 * archive and fetch bytes through ReadEntry, which serves just the entries found in that listing.
 * PhysFS is one library state for the whole process, so the open archives share it through a user
 * count. Limits on entries, repeated names and picture sizes are checked before the costly work
 * they guard against.
 */
#include "platform/archive.h"

#include <fcntl.h>
#include <physfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/device.h"
#include "platform/file_io.h"

namespace zx {

namespace {

int g_physfsUsers = 0;
// Gives each mount a name of its own, such as /zx1 and /zx2, so entries of two open archives
// cannot shadow each other. Numbers are not reused after a close.
int g_mountSerial = 0;

// Each call that returns true must be matched by one PhysfsDown. A failed start takes its own
// count back.
bool PhysfsUp() {
  if (g_physfsUsers++ == 0 && !PHYSFS_isInit()) {
    if (!PHYSFS_init(nullptr)) {
      --g_physfsUsers;
      return false;
    }
  }
  return true;
}

void PhysfsDown() {
  if (g_physfsUsers > 0 && --g_physfsUsers == 0 && PHYSFS_isInit()) PHYSFS_deinit();
}

std::string PhysfsError() { return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()); }

// Takes plain digits without a sign. Nine digits at most keep stoi from overflowing, as 999999999
// still fits an int. out is left alone on failure.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  int v = std::stoi(s);
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

uint32_t Le32(const uint8_t* p) {
  // The top byte is widened first, because a value of 128 or more shifted by 24 would not fit a
  // signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

// The entry count the zip's end record announces; false when there is no
// end record to read (the archive reader then says what is wrong).
bool ZipEntryCount(int fd, uint64_t size, uint64_t& count) {
  // The end record (22 bytes) ends the file, after a comment of up to 64 KiB.
  const uint64_t span = std::min<uint64_t>(size, 22 + 65535 + 20);
  // The last 20 bytes of the span make room for the zip64 locator, which stands right before the
  // end record, even when the comment has its full length.
  std::vector<uint8_t> tail(static_cast<size_t>(span));
  if (span < 22 ||
      ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - span)) != static_cast<ssize_t>(span))
    return false;
  // Walks back from the last place where a 22-byte record fits. With a tail of 100 bytes, at
  // starts at 79 and the condition lowers it to 78 before the first look.
  for (size_t at = tail.size() - 22 + 1; at-- > 0;) {
    const uint8_t* e = tail.data() + at;
    if (Le32(e) != 0x06054b50u) continue;
    count = e[10] | (e[11] << 8);
    // 0xFFFF in the 16-bit field can mean that the number did not fit. Without a zip64 locator
    // just before the record it is taken as a real count of 65535.
    if (count != 0xFFFF || at < 20 || Le32(e - 20) != 0x07064b50u) return true;
    // A zip64 archive: the real count is in the zip64 end record.
    uint8_t rec[56];
    // The locator holds the offset of the zip64 end record at byte 8. If no such record can be
    // read there, the count stays 65535.
    const uint64_t recAt = Le64(e - 20 + 8);
    if (::pread(fd, rec, sizeof rec, static_cast<off_t>(recAt)) != static_cast<ssize_t>(sizeof rec) ||
        Le32(rec) != 0x06064b50u)
      return true;
    count = Le64(rec + 32);
    return true;
  }
  return false;
}

// The error text uses shown, the path as the caller gave it, while path is the one opened.
// O_NONBLOCK lets the open return at once on a FIFO, and fstat then tells what was opened.
bool CheckArchiveFile(const std::string& shown, const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = shown + ": " + FileStatusText(errno == ENOENT ? FileStatus::kMissing : FileStatus::kError);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    error = shown + ": " + FileStatusText(FileStatus::kNotRegular);
    ok = false;
  }
  uint64_t count = 0;
  // A file without an end record passes here and is left for PHYSFS_mount to judge.
  if (ok && ZipEntryCount(fd, static_cast<uint64_t>(st.st_size), count) && count > kMaxArchiveEntries) {
    error = shown + ": " + std::to_string(count) + " entries, more than " +
            std::to_string(kMaxArchiveEntries) + " entries (the limit)";
    ok = false;
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool ParseManifest(const std::string& text, Manifest& out, std::string& error) {
  // On failure out keeps the records before the bad line, which Open discards by calling Close.
  out = Manifest{};
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string kind;
    if (!(ls >> kind) || kind[0] == '#') continue;
    std::vector<std::string> f;
    // Fields are split at white space, so a name containing a space becomes two fields and fails
    // the count check of its record.
    for (std::string w; ls >> w;) f.push_back(w);
    auto fail = [&](const std::string& why) {
      error = "manifest line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (kind == "image") {
      ManifestImage im;
      if (f.size() != 5) return fail("expected: image NAME ENTRY WIDTH HEIGHT COUNT");
      im.name = f[0];
      im.entry = f[1];
      if (!ParseInt(f[2], 1, 8192, im.patternWidth) || !ParseInt(f[3], 1, 8192, im.patternHeight) ||
          !ParseInt(f[4], 1, 4096, im.patternCount))
        return fail("bad frame size or count");
      out.images.push_back(im);
    } else if (kind == "font") {
      ManifestFont fn;
      if (f.size() != 3) return fail("expected: font NAME ENTRY SIZE");
      fn.name = f[0];
      fn.entry = f[1];
      if (!ParseInt(f[2], 1, 512, fn.size)) return fail("bad font size");
      out.fonts.push_back(fn);
    } else {
      return fail("unknown record '" + kind + "'");
    }
  }
  return true;
}

Archive::~Archive() { Close(); }

bool Archive::Open(const std::string& path) {
  Close();
  std::error_code ec;
  path_ = std::filesystem::absolute(path, ec).string();
  if (ec) path_ = path;
  // The reader opens the file by name and would wait forever on a FIFO,
  // and takes minutes over a directory of a hundred thousand names: both
  // are checked on the file itself first.
  if (!CheckArchiveFile(path, path_, error_)) return false;
  if (!PhysfsUp()) {
    error_ = "cannot start the archive reader";
    return false;
  }
  std::string mount = "/zx" + std::to_string(++g_mountSerial);
  if (!PHYSFS_mount(path_.c_str(), mount.c_str(), 1)) {
    error_ = path + ": " + PhysfsError();
    // mount_ is still empty, so Close would not give the user count back. It has to be done here.
    PhysfsDown();
    return false;
  }
  // From here on a non-empty mount_ marks the archive as open, and Close undoes both the mount and
  // the user count.
  mount_ = mount;
  if (!ListEntries()) {
    Close();
    return false;
  }
  std::vector<uint8_t> text;
  if (!ReadEntry("manifest.txt", text)) {
    error_ = path + ": no manifest.txt";
    Close();
    return false;
  }
  std::string perr;
  if (!ParseManifest(std::string(text.begin(), text.end()), manifest_, perr)) {
    error_ = path + ": " + perr;
    Close();
    return false;
  }
  if (!CheckManifestUse()) {
    Close();
    return false;
  }
  return true;
}

namespace {

struct Listing {
  std::string mount;
  std::map<std::string, uint64_t>* out;
  bool tooMany = false;
  int depth = 0;
};

// Called by PhysFS for each name in a folder, and calls PHYSFS_enumerate again for subfolders.
// Names that cannot be examined, and folders nested deeper than 16 levels, are skipped without
// failing the listing.
PHYSFS_EnumerateCallbackResult ListOne(void* data, const char* dir, const char* name) {
  auto* l = static_cast<Listing*>(data);
  const std::string full = std::string(dir) + "/" + name;
  PHYSFS_Stat st;
  if (!PHYSFS_stat(full.c_str(), &st)) return PHYSFS_ENUM_OK;
  if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
    if (l->depth >= 16) return PHYSFS_ENUM_OK;
    ++l->depth;
    const bool ok = PHYSFS_enumerate(full.c_str(), ListOne, l) != 0;
    --l->depth;
    // A listing that was stopped is not an error to PHYSFS_enumerate, so tooMany is tested as well
    // to carry the stop out through the outer folders.
    return ok && !l->tooMany ? PHYSFS_ENUM_OK : PHYSFS_ENUM_STOP;
  }
  if (l->out->size() >= kMaxArchiveEntries) {
    l->tooMany = true;
    return PHYSFS_ENUM_STOP;
  }
  // Keys are relative to the mount: "/zx1/gfx/a.png" is stored as "gfx/a.png", the form the
  // manifest uses. An unknown size is stored as 0, and ReadEntry measures the file again.
  l->out->emplace(full.substr(l->mount.size() + 1), st.filesize < 0 ? 0 : static_cast<uint64_t>(st.filesize));
  return PHYSFS_ENUM_OK;
}

}  // namespace

bool Archive::ListEntries() {
  entries_.clear();
  Listing l{mount_, &entries_};
  PHYSFS_enumerate(mount_.c_str(), ListOne, &l);
  if (l.tooMany) {
    error_ = path_ + ": more than " + std::to_string(kMaxArchiveEntries) + " entries (the limit)";
    entries_.clear();
    return false;
  }
  return true;
}

// Images and fonts count towards one limit per entry. LoadImages reads and creates the picture
// anew for each image line, so one entry named many times would multiply the work.
bool Archive::CheckManifestUse() {
  std::map<std::string, int> uses;
  auto count = [&](const std::string& entry) {
    if (++uses[entry] <= kMaxLinesPerEntry) return true;
    error_ = path_ + ": entry " + entry + " is named by more than " + std::to_string(kMaxLinesPerEntry) +
             " manifest lines (the limit)";
    return false;
  };
  for (const ManifestImage& m : manifest_.images)
    if (!count(m.entry)) return false;
  for (const ManifestFont& m : manifest_.fonts)
    if (!count(m.entry)) return false;
  return true;
}

void Archive::Close() {
  if (!mount_.empty()) {
    // Unmounting comes before PhysfsDown, which shuts the library down when this was its last
    // user. The test on mount_ makes a second Close harmless.
    PHYSFS_unmount(path_.c_str());
    mount_.clear();
    PhysfsDown();
  }
  // error_ is left as it is: Open sets it before calling Close, and the reason must survive.
  manifest_ = Manifest{};
  entries_.clear();
}

bool Archive::ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const {
  out.clear();
  if (mount_.empty() || entry.empty() || entry.find("..") != std::string::npos) return false;
  auto known = entries_.find(entry);
  // Size is tested here from the listing and again on the opened file, before out is given its
  // memory.
  if (known == entries_.end() || known->second > kMaxEntryBytes) return false;
  std::string full = mount_ + "/" + entry;
  PHYSFS_File* f = PHYSFS_openRead(full.c_str());
  if (!f) return false;
  PHYSFS_sint64 len = PHYSFS_fileLength(f);
  bool ok = len >= 0 && static_cast<uint64_t>(len) <= kMaxEntryBytes;
  if (ok) {
    out.resize(static_cast<size_t>(len));
    // A short read counts as a failure, and out is then emptied so no partial data gets out. An
    // empty entry succeeds without a read.
    ok = len == 0 || PHYSFS_readBytes(f, out.data(), static_cast<PHYSFS_uint64>(len)) == len;
  }
  PHYSFS_close(f);
  if (!ok) out.clear();
  return ok;
}

std::vector<std::string> Archive::Entries() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.first);
  return out;
}

bool Archive::WithinPictureLimits(const ManifestImage& m, const std::vector<uint8_t>& png,
                                  const ImageList& images) {
  // The header says how large the picture is before anything is decoded.
  int w = 0, h = 0;
  if (!PngSize(png, w, h)) return true;  // not a PNG: the decoder refuses it
  if (w > kMaxPictureSide || h > kMaxPictureSide) {
    error_ = path_ + ": entry " + m.entry + " (image " + m.name + ") is " + std::to_string(w) + "x" +
             std::to_string(h) + ", larger than the limit of " + std::to_string(kMaxPictureSide) + "x" +
             std::to_string(kMaxPictureSide);
    return false;
  }
  // Four bytes for each pixel, in 64 bits, on top of the pictures already in the list: a 1024x1024
  // picture adds 4 MiB.
  const uint64_t total =
      images.DecodedBytes() + uint64_t{4} * static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  if (total > kMaxDecodedPictureBytes) {
    error_ = path_ + ": entry " + m.entry + " (image " + m.name + ") would bring the decoded pictures to " +
             std::to_string(total >> 20) + " MiB, over the limit of " +
             std::to_string(kMaxDecodedPictureBytes >> 20) + " MiB";
    return false;
  }
  return true;
}

// Stops at the first bad image. Those added before it stay in the list.
bool Archive::LoadImages(IDevice& device, ImageList& images) {
  if (!IsOpen()) return false;
  for (const ManifestImage& m : manifest_.images) {
    std::vector<uint8_t> png;
    auto img = std::make_unique<TImage>();
    img->name = m.name;
    img->patternWidth = m.patternWidth;
    img->patternHeight = m.patternHeight;
    img->patternCount = m.patternCount;
    if (!ReadEntry(m.entry, png)) {
      error_ = path_ + ": cannot load image " + m.name;
      return false;
    }
    if (!WithinPictureLimits(m, png, images)) return false;
    if (!device.CreateImageLater(*img, std::move(png))) {
      error_ = path_ + ": cannot load image " + m.name;
      return false;
    }
    // Frames lie in a grid: a 256x128 texture with 64x64 frames has 4 columns and 2 rows, so a
    // count of 8 passes and 9 is refused. ParseManifest allows no frame side below 1, so neither
    // division can be by zero.
    int cols = std::max(1, img->textureWidth / m.patternWidth);
    int rows = img->textureHeight / m.patternHeight;
    if (img->textureWidth < m.patternWidth || cols * rows < m.patternCount) {
      // The image is not in the list yet, so it has to be given back here.
      device.ReleaseImage(*img);
      error_ = path_ + ": image " + m.name + " is smaller than its frames";
      return false;
    }
    images.Add(std::move(img));
  }
  return true;
}

bool Archive::LoadFonts(IDevice& device, FontList& fonts) {
  if (!IsOpen()) return false;
  // Sizes of one face share its bytes: the entry is read once.
  std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> faces;
  for (const ManifestFont& m : manifest_.fonts) {
    // A first use of an entry creates a null pointer in the map, which triggers the read. Each
    // font keeps its own share of the bytes, so they outlive the map.
    auto& data = faces[m.entry];
    if (!data) {
      data = std::make_shared<std::vector<uint8_t>>();
      if (!ReadEntry(m.entry, *data)) {
        error_ = path_ + ": cannot read font " + m.name;
        return false;
      }
    }
    auto font = std::make_unique<TFont>();
    font->name = m.name;
    font->size = m.size;
    font->data = data;
    if (!device.CreateFont(*font)) {
      error_ = path_ + ": cannot open font " + m.name;
      return false;
    }
    fonts.Add(std::move(font));
  }
  return true;
}

}  // namespace zx
