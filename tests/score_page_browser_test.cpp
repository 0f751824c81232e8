// The ten-best pages as players see them: zarvex-scored serves them and a
// real headless Chromium renders each difficulty, once as its DOM and once
// as a phone-width screenshot.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "raw_http.h"
#include "scored_child.h"
#include "temp_postgres.h"

namespace {

namespace fs = std::filesystem;

// ZARVEX_GAME_DIR comes from the build and must expand to a string; the server binary is run from
// that directory.
const std::string kBinary = std::string(ZARVEX_GAME_DIR) + "/zarvex-scored";
const char* const kChromium = "/usr/bin/chromium";
const char* const kTricky = "<A&B> \xC2\xE0\xED\xFF";  // as the game sends it (Windows-1251)
// The same six ASCII characters, then the four letters in UTF-8. One constant is submitted and the
// other is compared with the rendered DOM, so a change to either needs the matching change in its
// partner.
const char* const kTrickyUtf8 = "<A&B> \xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F";  // "<A&B> Ваня"

// Chromium with a fresh profile of its own, nothing fetched but the page.
int Chromium(const fs::path& profile, std::vector<std::string> args, std::string& out) {
  // The caller's arguments go in last, so the URL follows the options. The profile directory
  // differs on each call below ("dom0", "shot0", "dom1" and so on), which keeps one run's state
  // out of the next.
  std::vector<std::string> all = {kChromium,
                                  "--headless",
                                  "--disable-gpu",
                                  "--no-first-run",
                                  "--disable-background-networking",
                                  "--disable-component-update",
                                  "--disable-sync",
                                  "--user-data-dir=" + profile.string()};
  if (geteuid() == 0) all.push_back("--no-sandbox");  // its sandbox refuses to run as root
  all.insert(all.end(), args.begin(), args.end());
  return zxtest::RunAs("", all, &out);
}

// Turns character references back into text, with "&amp;" last on purpose: "&amp;lt;" must end as
// "&lt;", but decoding the ampersand first would carry on to "<". Each replacement shortens the
// string, so the inner loop ends.
std::string Unescaped(std::string s) {
  const std::pair<const char*, const char*> refs[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [ref, c] : refs)
    for (size_t at; (at = s.find(ref)) != std::string::npos;) s.replace(at, std::strlen(ref), c);
  return s;
}

// The text of every <td class="`cls`"> in document order.
std::vector<std::string> Cells(const std::string& dom, const std::string& cls) {
  std::vector<std::string> out;
  // `cls` enters the pattern as it is, so pass plain words without regex characters. "[^<]*" stops
  // at the next tag, so a cell whose text had turned into markup drops out of the result and the
  // row count gives it away.
  const std::regex cell("<td class=\"" + cls + "\">([^<]*)</td>");
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), cell); it != std::sregex_iterator(); ++it)
    out.push_back(Unescaped((*it)[1].str()));
  return out;
}

TEST(ScorePageInBrowser, EachDifficultyRendersItsTableAsTyped) {
  ASSERT_TRUE(fs::exists(kChromium)) << "chromium is not installed";
  // mkdtemp overwrites the X's in place, hence a writable array and not a pointer to a literal.
  char tmpl[] = "/tmp/zarvex-browser-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  // Port 0 lets the system pick a free port. The real number is known only from the line the
  // server prints, so that line is read before any client connects.
  zxtest::ScoredChild server(kBinary, {"--port", "0", "--db", (dir / "scores.db").string(), "--key", "Z"},
                             (dir / "err.txt").string());
  const int port = zxtest::ListeningPort(server.FirstLine());
  ASSERT_GT(port, 0);
  zxtest::RawHttp conn(port);
  // Medium: twelve rows, of which the page shows the ten best; hard: the tricky name.
  for (int i = 0; i < 12; ++i)
    ASSERT_EQ(zxtest::SendScore(conn, 1, "Medium" + std::to_string(i), 100 * i), 200);
  ASSERT_EQ(zxtest::SendScore(conn, 2, kTricky, 5000), 200);
  ASSERT_EQ(zxtest::SendScore(conn, 2, "Second", 4000), 200);

  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) +
                            "/cgi/version.pl?prg=Zarvex&show&type=" + std::to_string(type);
    std::string dom;
    ASSERT_EQ(Chromium(dir / ("dom" + std::to_string(type)), {"--dump-dom", url}, dom), 0) << dom;
    // The label must directly follow the attribute, so this checks which tab is marked as current
    // and not merely that the label occurs.
    EXPECT_NE(dom.find("aria-current=\"page\">" + std::string(type == 0   ? "Easy"
                                                              : type == 1 ? "Medium"
                                                                          : "Hard")),
              std::string::npos)
        << dom;
    const std::vector<std::string> names = Cells(dom, "name"), scores = Cells(dom, "score");
    if (type == 0) {
      EXPECT_TRUE(names.empty());
      EXPECT_NE(dom.find("No scores yet."), std::string::npos);
    } else if (type == 1) {
      ASSERT_EQ(names.size(), 10u);
      // Scores run from 0 to 1100 in steps of 100. Index 0 is Medium11 with 1100 and index 9 is
      // Medium2 with 200; Medium0 and Medium1 fall off the table.
      for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(names[i], "Medium" + std::to_string(11 - i));
        EXPECT_EQ(scores[i], std::to_string(100 * (11 - i)));
      }
    } else {
      ASSERT_EQ(names.size(), 2u);
      EXPECT_EQ(names[0], kTrickyUtf8) << "the name is not shown as typed";
      EXPECT_EQ(names[1], "Second");
      EXPECT_EQ(scores[0], "5000");
      // An HTML parser lower-cases tag names, so an unescaped "<A&B>" would come back from the DOM
      // dump as "<a&b>".
      EXPECT_EQ(dom.find("<a&b>"), std::string::npos) << "the name became markup";
    }

    const fs::path shot = dir / ("shot" + std::to_string(type) + ".png");
    std::string log;
    ASSERT_EQ(
        Chromium(dir / ("shot" + std::to_string(type)),
                 {"--screenshot=" + shot.string(), "--window-size=412,900", "--hide-scrollbars", url}, log),
        0)
        << log;
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    // After conversion a pixel is one 32-bit 0xAARRGGBB value, so masking with 0xFFFFFF drops the
    // alpha whatever format the PNG had. The result is a new surface, which is why `raw` can be
    // freed before `s` is checked.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    std::set<uint32_t> colours;
    bool gold = false;
    // Every second row and column is enough for counting colours. `pitch` is in bytes, so the row
    // address is worked out on a byte pointer before the cast to pixels.
    for (int y = 0; y < s->h; y += 2) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; x += 2) {
        colours.insert(row[x] & 0xFFFFFF);
        gold = gold || (row[x] & 0xFFFFFF) == 0xF2C230;
      }
    }
    EXPECT_EQ(s->w, 412);
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 20u) << "a blank screenshot";
    EXPECT_TRUE(gold) << "no highlighted tab in the game's gold";
  }
  // The server is stopped before its directory is removed, as the database and error log lie
  // inside it.
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
