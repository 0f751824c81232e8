// assetgen OUTDIR --font-bold TTF --font-round TTF [--contact-sheet PNG] [--icons DIR --icon-name ID]
// Writes the game folder's data: Data/*.fgg, Data/setting.txt, Data/score-server.txt, Data/icon.png,
// Sounds/*, wdata/*, website.url and zarvex-scored.key; on request the contact sheet of every picture
// and the desktop icons (a hicolor tree). Same input, same bytes.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assetgen.h"
#include "extras.h"

namespace fs = std::filesystem;

namespace {

// The game picks the particle image by position (index 9), so the first ten
// pictures of data.fgg are fixed here.
const std::vector<std::string> kHeadOrder = {"logo",  "back",    "cursor",  "fon_1",   "fon_2",
                                             "fon_3", "redut_1", "redut_2", "redut_3", "particle"};

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  ag::WriteOutput(path.string(), data);
}

// A zip archive built in memory and written once, with fixed times so that
// two runs give identical bytes.
class ArchiveWriter {
 public:
  void Add(const std::string& entry, std::vector<uint8_t> data) {
    entries_.push_back({entry, std::move(data)});
  }
  void AddText(const std::string& entry, const std::string& text) {
    Add(entry, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void Write(const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("cannot create " + path.string());
    for (auto& e : entries_) {
      zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
      zip_int64_t idx = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
      if (idx < 0) {
        zip_source_free(src);
        throw std::runtime_error("zip add failed: " + e.name);
      }
      zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), 1262304000, 0);  // 2010-01-01
      // A PNG is deflated already: stored as it is, it is read without a
      // second inflate at start-up. Deflate keeps the rest small.
      const bool png = e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".png") == 0;
      zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), png ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                               png ? 0 : 9);
    }
    if (zip_close(z) != 0) throw std::runtime_error("cannot write " + path.string());
  }

 private:
  struct Entry {
    std::string name;
    std::vector<uint8_t> data;
  };
  std::vector<Entry> entries_;
};

struct Options {
  fs::path out;
  std::string fontBold;
  std::string fontRound;
  fs::path preview;  // render pictures and the sheet only, for reviewing art
  fs::path contactSheet;
  fs::path icons;
  std::string iconName = "zarvex";
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto need = [&](const char* what) -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(std::string("missing value for ") + what);
      return argv[++i];
    };
    if (a == "--font-bold") {
      o.fontBold = need("--font-bold");
    } else if (a == "--font-round") {
      o.fontRound = need("--font-round");
    } else if (a == "--contact-sheet") {
      o.contactSheet = need("--contact-sheet");
    } else if (a == "--icons") {
      o.icons = need("--icons");
    } else if (a == "--icon-name") {
      o.iconName = need("--icon-name");
    } else if (a == "--preview") {
      o.preview = need("--preview");
    } else if (!a.empty() && a[0] != '-') {
      o.out = a;
    } else {
      throw std::runtime_error("unknown option " + a);
    }
  }
  if (!o.preview.empty()) return o;
  if (o.out.empty() || o.fontBold.empty() || o.fontRound.empty())
    throw std::runtime_error("usage: assetgen OUTDIR --font-bold TTF --font-round TTF");
  return o;
}

std::vector<ag::Picture> CollectPictures(bool checkHead) {
  ag::Registry r;
  ag::RegisterCorePictures(r);
  ag::RegisterScenery(r);
  ag::RegisterHeroPictures(r);
  ag::RegisterEnemyPictures(r);
  ag::RegisterMachinePictures(r);
  ag::RegisterFieldPictures(r);
  ag::RegisterScenePictures(r);
  ag::RegisterGuiPictures(r);
  std::vector<ag::Picture> all = std::move(r.Items());
  std::set<std::string> seen;
  for (auto& p : all) {
    if (!seen.insert(p.name).second) throw std::runtime_error("picture registered twice: " + p.name);
    if (p.frameW <= 0 || p.frameH <= 0 || p.frames <= 0 || !p.draw)
      throw std::runtime_error("bad picture definition: " + p.name);
  }
  // Stable: head pictures first in their fixed order, the rest as registered.
  std::stable_sort(all.begin(), all.end(), [](const ag::Picture& a, const ag::Picture& b) {
    auto rank = [](const std::string& n) {
      auto it = std::find(kHeadOrder.begin(), kHeadOrder.end(), n);
      return it == kHeadOrder.end() ? kHeadOrder.size() : static_cast<size_t>(it - kHeadOrder.begin());
    };
    return rank(a.name) < rank(b.name);
  });
  for (size_t i = 0; checkHead && i < kHeadOrder.size(); ++i) {
    if (i >= all.size() || all[i].name != kHeadOrder[i] || all[i].pack != ag::Pack::Data)
      throw std::runtime_error("data.fgg must start with " + kHeadOrder[i]);
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Options opt = ParseArgs(argc, argv);
    if (!opt.preview.empty()) {
      fs::create_directories(opt.preview);
      std::vector<ag::SheetItem> sheet;
      for (auto& p : CollectPictures(false)) {
        std::vector<uint8_t> png = ag::RenderStrip(p);
        WriteFile(opt.preview / (p.name + ".png"), std::string(png.begin(), png.end()));
        sheet.push_back({p.name, p.frameW, p.frameH, p.frames, std::move(png)});
      }
      ag::WriteContactSheet(sheet, (opt.preview / "contact-sheet.png").string());
      return 0;
    }
    std::vector<ag::Picture> pictures = CollectPictures(true);

    ArchiveWriter data, gdata, data1;
    std::ostringstream manData, manGData, manData1;
    manData << "# zarvex archive manifest 1\n";
    manGData << "# zarvex archive manifest 1\n";
    manData1 << "# zarvex archive manifest 1\n";

    std::vector<ag::SheetItem> sheet;
    for (auto& p : pictures) {
      std::vector<uint8_t> png = ag::RenderStrip(p);
      std::string entry = "images/" + p.name + ".png";
      std::ostringstream& man = p.pack == ag::Pack::Data ? manData : manGData;
      man << "image " << p.name << ' ' << entry << ' ' << p.frameW << ' ' << p.frameH << ' ' << p.frames
          << '\n';
      sheet.push_back({p.name, p.frameW, p.frameH, p.frames, png});
      (p.pack == ag::Pack::Data ? data : gdata).Add(entry, std::move(png));
    }

    // Fonts: the bold display face at two sizes in data.fgg, the large pause
    // face in gdata.fgg, the share page face in data1.fgg.
    std::vector<uint8_t> bold = ReadFile(opt.fontBold);
    std::vector<uint8_t> round = ReadFile(opt.fontRound);
    data.Add("fonts/display-bold.ttf", bold);
    manData << "font PumpDemiBoldLet fonts/display-bold.ttf 17\n";
    manData << "font PumpDemiBoldLet-30 fonts/display-bold.ttf 30\n";
    gdata.Add("fonts/display-bold.ttf", bold);
    manGData << "font PauseText fonts/display-bold.ttf 72\n";
    data1.Add("fonts/rounded-bold.ttf", round);
    manData1 << "font sharetext fonts/rounded-bold.ttf 16\n";

    for (auto& [name, text] : ag::ParticleTemplates()) data.AddText(name, text);

    data.AddText("manifest.txt", manData.str());
    gdata.AddText("manifest.txt", manGData.str());
    data1.AddText("manifest.txt", manData1.str());

    fs::path out = opt.out;
    data.Write(out / "Data" / "data.fgg");
    gdata.Write(out / "Data" / "gdata.fgg");
    data1.Write(out / "Data" / "data1.fgg");
    WriteFile(out / "Data" / "setting.txt", ag::StageTable());
    ag::WriteGuiLayout((out / "Data" / "gfx.fgg").string());

    fs::create_directories(out / "Sounds");
    ag::WriteSoundEffects((out / "Sounds").string());
    ag::WriteMusic((out / "Sounds").string());

    ag::WriteShareFiles(out.string());
    ag::WriteScoreServerFiles(out.string());
    // The window's own icon, from the same drawing as the desktop's.
    WriteFile(out / "Data" / "icon.png", ag::IconPng(128));
    if (!opt.icons.empty()) ag::WriteIcons(opt.icons.string(), opt.iconName);
    if (!opt.contactSheet.empty()) ag::WriteContactSheet(sheet, opt.contactSheet.string());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "assetgen: " << e.what() << '\n';
    return 1;
  }
}
