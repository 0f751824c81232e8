#include "platform/archive.h"

#include <physfs.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/device.h"

namespace zx {

namespace {

int g_physfsUsers = 0;
int g_mountSerial = 0;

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

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  int v = std::stoi(s);
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

bool ParseManifest(const std::string& text, Manifest& out, std::string& error) {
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
  if (!PhysfsUp()) {
    error_ = "cannot start the archive reader";
    return false;
  }
  std::string mount = "/zx" + std::to_string(++g_mountSerial);
  if (!PHYSFS_mount(path_.c_str(), mount.c_str(), 1)) {
    error_ = path + ": " + PhysfsError();
    PhysfsDown();
    return false;
  }
  mount_ = mount;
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
  return true;
}

void Archive::Close() {
  if (!mount_.empty()) {
    PHYSFS_unmount(path_.c_str());
    mount_.clear();
    PhysfsDown();
  }
  manifest_ = Manifest{};
}

bool Archive::ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const {
  out.clear();
  if (mount_.empty() || entry.empty() || entry.find("..") != std::string::npos) return false;
  std::string full = mount_ + "/" + entry;
  PHYSFS_File* f = PHYSFS_openRead(full.c_str());
  if (!f) return false;
  PHYSFS_sint64 len = PHYSFS_fileLength(f);
  bool ok = len >= 0 && static_cast<uint64_t>(len) <= kMaxEntryBytes;
  if (ok) {
    out.resize(static_cast<size_t>(len));
    ok = len == 0 || PHYSFS_readBytes(f, out.data(), static_cast<PHYSFS_uint64>(len)) == len;
  }
  PHYSFS_close(f);
  if (!ok) out.clear();
  return ok;
}

std::vector<std::string> Archive::Entries() const {
  std::vector<std::string> out;
  if (mount_.empty()) return out;
  std::function<void(const std::string&, int)> walk = [&](const std::string& dir, int depth) {
    if (depth > 16) return;
    std::string full = mount_ + (dir.empty() ? "" : "/" + dir);
    char** list = PHYSFS_enumerateFiles(full.c_str());
    if (!list) return;
    for (char** i = list; *i; ++i) {
      std::string rel = dir.empty() ? std::string(*i) : dir + "/" + *i;
      PHYSFS_Stat st;
      if (PHYSFS_stat((mount_ + "/" + rel).c_str(), &st) && st.filetype == PHYSFS_FILETYPE_DIRECTORY)
        walk(rel, depth + 1);
      else
        out.push_back(rel);
    }
    PHYSFS_freeList(list);
  };
  walk("", 0);
  std::sort(out.begin(), out.end());
  return out;
}

bool Archive::LoadImages(IDevice& device, ImageList& images) {
  if (!IsOpen()) return false;
  for (const ManifestImage& m : manifest_.images) {
    std::vector<uint8_t> png;
    auto img = std::make_unique<TImage>();
    img->name = m.name;
    img->patternWidth = m.patternWidth;
    img->patternHeight = m.patternHeight;
    img->patternCount = m.patternCount;
    if (!ReadEntry(m.entry, png) || !device.CreateImageLater(*img, std::move(png))) {
      error_ = path_ + ": cannot load image " + m.name;
      return false;
    }
    int cols = std::max(1, img->textureWidth / m.patternWidth);
    int rows = img->textureHeight / m.patternHeight;
    if (img->textureWidth < m.patternWidth || cols * rows < m.patternCount) {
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
  for (const ManifestFont& m : manifest_.fonts) {
    auto data = std::make_shared<std::vector<uint8_t>>();
    if (!ReadEntry(m.entry, *data)) {
      error_ = path_ + ": cannot read font " + m.name;
      return false;
    }
    auto font = std::make_unique<TFont>();
    font->name = m.name;
    font->size = m.size;
    font->data = std::move(data);
    if (!device.CreateFont(*font)) {
      error_ = path_ + ": cannot open font " + m.name;
      return false;
    }
    fonts.Add(std::move(font));
  }
  return true;
}

}  // namespace zx
