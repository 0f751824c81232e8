// Hostile data archives: each is small on disk and would take gigabytes or
// minutes to load without the limits. Each must be refused with the
// archive, the entry and the limit named, while the shipped data, far
// inside every limit, still loads.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive.h"
#include "platform/device.h"
#include "platform/image.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// Just a PNG header: the picture's size is read from it before anything is
// decoded, so no pixels are needed (the null device decodes nothing either).
std::string PngHeader(uint32_t w, uint32_t h) {
  std::string p = "\x89PNG\r\n\x1a\n";
  p += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) p += static_cast<char>((v >> shift) & 0xFF);
  p += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
  return p;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

void WriteZip(const std::string& path, const Entries& entries) {
  fs::remove(path);
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : entries) {
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0) << name;
  }
  ASSERT_EQ(zip_close(z), 0);
}

struct LimitCase {
  const char* name;
  std::function<Entries()> build;
  std::vector<std::string> said;  // in the error, besides the archive's name
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

const LimitCase kLimitCases[] = {
    {"APictureTooLarge",
     [] {
       return Entries{{"manifest.txt", "image huge huge.png 100 100 1\n"},
                      {"huge.png", PngHeader(20000, 20000)}};
     },
     {"entry huge.png", "20000x20000", "limit of 8192x8192"}},
    {"APictureTooHighOnly",
     [] {
       return Entries{{"manifest.txt", "image tall tall.png 8 8 1\n"}, {"tall.png", PngHeader(8, 8193)}};
     },
     {"entry tall.png", "8x8193", "8192x8192"}},
    {"PicturesPastTheDecodedMemoryBudget",
     [] {
       // Each is within the size limit and takes 256 MiB decoded; the third passes 512 MiB.
       Entries e{{"manifest.txt", ""}};
       for (int i = 0; i < 3; ++i) {
         const std::string name = "big" + std::to_string(i) + ".png";
         e[0].second += "image big" + std::to_string(i) + " " + name + " 8192 8192 1\n";
         e.emplace_back(name, PngHeader(8192, 8192));
       }
       return e;
     },
     {"entry big2.png", "limit of 512 MiB"}},
    {"OnePictureNamedByManyImageLines",
     [] {
       return Entries{{"manifest.txt",
                       [] {
                         std::string s;
                         for (int i = 0; i < 3000; ++i)
                           s += "image p" + std::to_string(i) + " one.png 800 600 1\n";
                         return s;
                       }()},
                      {"one.png", PngHeader(800, 600)}};
     },
     {"entry one.png", "more than 16 manifest lines"}},
    {"OneFaceNamedByManyFontLines",
     [] {
       return Entries{{"manifest.txt",
                       [] {
                         std::string s;
                         for (int i = 0; i < 100; ++i) s += "font f" + std::to_string(i) + " face.ttf 17\n";
                         return s;
                       }()},
                      {"face.ttf", std::string(1024, 'F')}};
     },
     {"entry face.ttf", "more than 16 manifest lines"}},
    {"TooManyEntries",
     [] {
       Entries e{{"manifest.txt", ""}};
       for (int i = 0; i < 10001; ++i) e.emplace_back("fx/e" + std::to_string(i) + ".pss", "x");
       return e;
     },
     {"more than 10000 entries"}},
};

class ArchiveLimits : public ::testing::TestWithParam<LimitCase> {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("zx-archive-limits-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_P(ArchiveLimits, AreRefusedNamingTheArchiveTheEntryAndTheLimit) {
  const LimitCase& c = GetParam();
  const std::string path = (dir_ / "hostile.fgg").string();
  WriteZip(path, c.build());
  NullDevice device;
  ImageList images(&device);
  FontList fonts(&device);
  Archive a;
  const bool loaded = a.Open(path) && a.LoadImages(device, images) && a.LoadFonts(device, fonts);
  EXPECT_FALSE(loaded) << "loaded " << images.Count() << " images, " << fonts.Count() << " fonts";
  EXPECT_NE(a.Error().find("hostile.fgg"), std::string::npos) << a.Error();
  for (const std::string& s : c.said) EXPECT_NE(a.Error().find(s), std::string::npos) << a.Error();
  EXPECT_LE(images.DecodedBytes(), kMaxDecodedPictureBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveLimits, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(ArchiveLimitsAtTheEdge, WhatStaysInsideEveryLimitLoads) {
  const fs::path dir = fs::temp_directory_path() / ("zx-archive-edge-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Entries e{{"manifest.txt", ""}, {"side.png", PngHeader(8192, 8192)}, {"face.ttf", std::string(64, 'F')}};
  // With the manifest, the picture and the face: 10,000 entries exactly.
  for (int i = 0; i < 9997; ++i) e.emplace_back("fx/e" + std::to_string(i) + ".pss", "x");
  // The manifest above names side.png twice and face.ttf 16 times: both at or under the limit.
  e[0].second = "image a side.png 8192 8192 1\nimage b side.png 8192 8192 1\n";
  for (int i = 0; i < 16; ++i)
    e[0].second += "font f" + std::to_string(i) + " face.ttf " + std::to_string(i + 1) + "\n";
  const std::string path = (dir / "edge.fgg").string();
  WriteZip(path, e);
  NullDevice device;
  ImageList images(&device);
  FontList fonts(&device);
  Archive a;
  ASSERT_TRUE(a.Open(path)) << a.Error();
  EXPECT_EQ(a.Entries().size(), 10000u);
  ASSERT_TRUE(a.LoadImages(device, images)) << a.Error();
  ASSERT_TRUE(a.LoadFonts(device, fonts)) << a.Error();
  EXPECT_EQ(images.DecodedBytes(), kMaxDecodedPictureBytes)
      << "two 8192x8192 pictures fill the budget exactly";
  // The sizes of one face share one read of its bytes.
  EXPECT_EQ(fonts.FontAt(0)->data.get(), fonts.FontAt(15)->data.get());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zx
