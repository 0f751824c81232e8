// The page shown on quitting: reading wdata/config.ini, what each frame
// draws, what a click does, and (through the whole game on the recording
// device) the countdown, Esc and the close box in the share-screen state.
#include "persistence/share_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "platform/device.h"
#include "platform/gui.h"
#include "platform/opener.h"
#include "shell/game.h"

namespace zx {
namespace {

namespace fs = std::filesystem;

// --- the reader ---------------------------------------------------------------

// The page the data generator writes, as lines a case can change.
std::vector<std::string> PageLines() {
  // Cases change these lines by index, counted from 0. Index 0 is the button count and 1 the page
  // picture. 2 to 6 are the site button: hover corner, box, two pictures, target. 7 to 12 are the
  // exit button, which has a third corner and a third picture for waiting but no target line. 13
  // to 17 are the figure's position, the seconds, its colour, the scale flag and the font size.
  return {"2",
          "wdata/thanks.png",
          "140 438 270 62",
          "141 439 270 62",
          "wdata/button_site.png",
          "wdata/button_site_hover.png",
          "website.url",
          "440 438 220 62",
          "442 440 220 62",
          "444 442 220 62",
          "wdata/button_exit.png",
          "wdata/button_exit_hover.png",
          "wdata/button_exit_wait.png",
          "624 470",
          "3",
          "48 194 242",
          "TRUE",
          "24"};
}

// Stands in for the disk: a name in this set exists for the reader. It must hold each picture and
// target named in PageLines, since one missing name makes the page invalid.
std::set<std::string> PageFiles() {
  return {
      "wdata/thanks.png",      "wdata/button_site.png",       "wdata/button_site_hover.png", "website.url",
      "wdata/button_exit.png", "wdata/button_exit_hover.png", "wdata/button_exit_wait.png"};
}

// The end is written after the last line too; a test that wants an open last line has to take it
// off.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

TShareScreen Parse(const std::string& text, const std::set<std::string>& files = PageFiles()) {
  std::istringstream in(text);
  // The set is copied into the callback, so it stays usable whatever becomes of the caller's set.
  return ParseShareScreen(in, [files](const std::string& f) { return files.count(f) > 0; });
}

// One row of the reader's table. The change works on fresh copies of PageLines and PageFiles, so
// no row sees the edits of another.
struct ReaderCase {
  const char* name;
  std::function<void(std::vector<std::string>&, std::set<std::string>&)> change;
  bool valid;
  std::function<void(const TShareScreen&)> check;  // extra checks; may be empty
};

TEST(ShareScreenReader, ReadsTheLinesByTheirRules) {
  const ReaderCase cases[] = {
      {"the generated page", [](auto&, auto&) {}, true,
       [](const TShareScreen& p) {
         EXPECT_EQ(p.ButtonCount, 2);
         EXPECT_EQ(p.BackgroundFile, "wdata/thanks.png");
         ASSERT_EQ(p.Buttons.size(), 2u);
         const TButton& site = p.Buttons[0];
         EXPECT_EQ(site.Target, "website.url");
         // The corners in PageLines differ by a pixel or two, so a reader that took the hover
         // corner for the normal one would be caught here.
         EXPECT_EQ(site.HoverX, 140);
         EXPECT_EQ(site.HoverY, 438);
         EXPECT_EQ(site.X, 141);
         EXPECT_EQ(site.Y, 439);
         EXPECT_EQ(site.Width, 270);
         EXPECT_EQ(site.Height, 62);
         EXPECT_EQ(site.NormalPicture, "wdata/button_site.png");
         EXPECT_EQ(site.HoverPicture, "wdata/button_site_hover.png");
         EXPECT_EQ(site.InactivePicture, site.NormalPicture) << "an ordinary button is never inactive";
         EXPECT_EQ(site.InactiveX, 141);
         EXPECT_EQ(site.InactiveY, 439);
         EXPECT_TRUE(site.Usable);
         const TButton& exit = p.Buttons[1];
         // The exit button has no target line of its own. The reader gives the last listed button
         // this word instead, which the one-button case below shows too.
         EXPECT_EQ(exit.Target, "exit");
         EXPECT_EQ(exit.HoverX, 440);
         EXPECT_EQ(exit.X, 442);
         EXPECT_EQ(exit.Y, 440);
         EXPECT_EQ(exit.InactiveX, 444) << "the exit button's own waiting corner";
         EXPECT_EQ(exit.InactiveY, 442);
         EXPECT_EQ(exit.NormalPicture, "wdata/button_exit.png");
         EXPECT_EQ(exit.HoverPicture, "wdata/button_exit_hover.png");
         EXPECT_EQ(exit.InactivePicture, "wdata/button_exit_wait.png");
         EXPECT_FALSE(exit.Usable);
         EXPECT_EQ(p.CountdownX, 624);
         EXPECT_EQ(p.CountdownY, 470);
         // The file gives 3 seconds and Countdown holds tenths of a second, so 3 becomes 30.
         EXPECT_EQ(p.Countdown, 30);
         // 48, 194 and 242 are 0x30, 0xC2 and 0xF2. Read as blue, green, red, and put behind a
         // full alpha byte, they give 0xFFF2C230.
         EXPECT_EQ(p.CountdownColour, 0xFFF2C230u) << "blue, green, red in the file";
         EXPECT_TRUE(p.ScaleByValue);
         EXPECT_EQ(p.FontTarget, 24);
         EXPECT_EQ(p.Problem, "");
       }},
      {"colour components", [](auto& l, auto&) { l[15] = "1 2 3"; }, true,
       [](const TShareScreen& p) { EXPECT_EQ(p.CountdownColour, 0xFF030201u); }},
      {"True is not TRUE", [](auto& l, auto&) { l[16] = "True"; }, true,
       [](const TShareScreen& p) {
         EXPECT_FALSE(p.ScaleByValue);
         // The line with 24 is still in the file here. The size stays 0 because only the exact
         // word TRUE makes the reader go on to it.
         EXPECT_EQ(p.FontTarget, 0) << "the number line is not read";
       }},
      {"no scale line and no number", [](auto& l, auto&) { l.resize(17), l[16] = "FALSE"; }, true,
       [](const TShareScreen& p) { EXPECT_FALSE(p.ScaleByValue); }},
      {"leading spaces", [](auto& l, auto&) { l[1] = "   wdata/thanks.png", l[2] = "  1 2 3 4"; }, true,
       [](const TShareScreen& p) { EXPECT_EQ(p.Buttons[0].HoverX, 1); }},
      {"CR LF line ends", [](auto&, auto&) {}, true, nullptr},  // joined with CR LF below
      {"backslashes between folders", [](auto& l, auto&) { l[4] = "wdata\\button_site.png"; }, true,
       [](const TShareScreen& p) { EXPECT_EQ(p.Buttons[0].NormalPicture, "wdata/button_site.png"); }},
      {"one button is the exit button",
       [](auto& l, auto&) { l.erase(l.begin() + 2, l.begin() + 7), l[0] = "1"; }, true,
       [](const TShareScreen& p) {
         // The case cuts out the five lines of the site button and sets the count to 1, so the
         // exit button's six lines follow the page picture directly.
         ASSERT_EQ(p.Buttons.size(), 1u);
         EXPECT_EQ(p.Buttons[0].Target, "exit");
       }},
      {"a negative wait waits for nothing", [](auto& l, auto&) { l[14] = "-5"; }, true,
       [](const TShareScreen& p) { EXPECT_EQ(p.Countdown, 0); }},
      {"short file", [](auto& l, auto&) { l.resize(12); }, false, nullptr},
      {"file ends before the font size", [](auto& l, auto&) { l.resize(17); }, false, nullptr},
      {"empty file", [](auto& l, auto&) { l.clear(); }, false, nullptr},
      {"non-numeric field", [](auto& l, auto&) { l[3] = "141 43x 270 62"; }, false, nullptr},
      {"hexadecimal is not decimal", [](auto& l, auto&) { l[14] = "$1F"; }, false, nullptr},
      {"number out of range", [](auto& l, auto&) { l[14] = "99999999999"; }, false, nullptr},
      {"too few fields", [](auto& l, auto&) { l[3] = "141 439 270"; }, false, nullptr},
      {"two spaces between fields", [](auto& l, auto&) { l[13] = "624  470"; }, false, nullptr},
      {"empty number line", [](auto& l, auto&) { l[14] = ""; }, false, nullptr},
      {"blank line of spaces", [](auto& l, auto&) { l[0] = "   "; }, false, nullptr},
      {"empty picture name", [](auto& l, auto&) { l[5] = ""; }, false, nullptr},
      {"missing picture", [](auto&, auto& f) { f.erase("wdata/button_exit_wait.png"); }, false, nullptr},
      {"missing page picture", [](auto&, auto& f) { f.erase("wdata/thanks.png"); }, false, nullptr},
      {"missing target", [](auto&, auto& f) { f.erase("website.url"); }, false, nullptr},
      {"a button too many", [](auto& l, auto&) { l[0] = "3"; }, false, nullptr},
      {"a huge count in a short file", [](auto& l, auto&) { l[0] = "2000000000"; }, false, nullptr},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = PageLines();
    std::set<std::string> files = PageFiles();
    c.change(lines, files);
    // This row is picked out by its name, because its difference lies between the lines and not in
    // them. The name here and the one in the table have to stay the same.
    const bool crlf = std::string(c.name) == "CR LF line ends";
    TShareScreen p = Parse(Join(lines, crlf ? "\r\n" : "\n"), files);
    EXPECT_EQ(p.Valid, c.valid) << p.Problem;
    if (!c.valid) {
      // Code that walks the buttons without looking at Valid must find none, even when the reader
      // failed after it had read some of them.
      EXPECT_TRUE(p.Buttons.empty()) << "an invalid page has no buttons to click";
      EXPECT_NE(p.Problem, "");
    }
    // Rows with nullptr hold an empty function, and calling one would throw.
    if (c.check) c.check(p);
  }
}

TEST(ShareScreenReader, TheLastLineNeedsNoLineEnd) {
  std::string text = Join(PageLines());
  text.pop_back();
  EXPECT_TRUE(Parse(text).Valid);
}

TEST(ShareScreenReader, TheProblemNamesTheLine) {
  std::vector<std::string> lines = PageLines();
  lines[3] = "141 43x 270 62";
  TShareScreen p = Parse(Join(lines));
  EXPECT_EQ(p.Problem, "line 4: '43x' is not a whole number");
}

// --- drawing and clicking -----------------------------------------------------

// A folder of picture files (PNG headers are all the recording device reads).
class SharePage : public ::testing::Test {
 protected:
  // The process number and the test's name keep the folder apart from those of tests running at
  // the same time. A folder left under the same name is emptied first, so old pictures cannot be
  // found by mistake.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zx-share-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto font = std::make_unique<TFont>();
    font->name = "sharetext";
    // The figure's font is scaled from this one, so the sizes 48 and 60 expected further down
    // depend on the 16 here.
    font->size = 16;
    font->data = std::make_shared<std::vector<uint8_t>>(1, 0);
    fonts_.Add(std::move(font));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Png(const std::string& name, int w, int h) {
    std::vector<uint8_t> b = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width and height go in as four bytes each, highest byte first, as PNG wants them: 800
    // becomes 0, 0, 3, 32.
    for (int v : {w, h})
      for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<uint8_t>(v >> shift));
    // 33 bytes are the 8 of the signature, 8 for the header chunk's length and type, 13 of its
    // data and 4 of its checksum. What is not set above stays zero, so this is a header and not a
    // picture that could be decoded.
    b.resize(33, 0);
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    // A file exists twice for these tests: on the disk, where pictures are read, and in files_,
    // which the page asks whether a name exists. Tests remove one or the other on purpose.
    files_.insert(path);
    return path;
  }
  std::string File(const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << "x";
    files_.insert(path);
    return path;
  }

  // Two ordinary buttons (the second one overlapping the first) and the exit button.
  void MakePage(const std::string& scaleLine = "TRUE", int seconds = 3) {
    // The first button covers x 10 to 110 and y 20 to 60, the second x 60 to 160 and y 40 to 80,
    // so they share x 60 to 110 and y 40 to 60. The exit button covers x 310 to 430 and y 410 to
    // 460. The pointer positions in the tests are chosen from these ranges.
    bg_ = Png("bg.png", 800, 600);
    a_ = Png("a.png", 100, 40);
    aHover_ = Png("a_hover.png", 100, 40);
    b_ = Png("b.png", 100, 40);
    targetA_ = File("a.target");
    targetB_ = File("b.target");
    exit_ = Png("exit.png", 120, 50);
    exitHover_ = Png("exit_hover.png", 120, 50);
    exitWait_ = Png("exit_wait.png", 200, 80);  // bigger than the box: only the box shows
    std::ostringstream t;
    t << "3\n" << bg_ << "\n";
    // The hover line comes first and has zero sizes. The button can still be hit, because its box
    // is taken from the second line.
    t << "15 25 0 0\n10 20 100 40\n" << a_ << "\n" << aHover_ << "\n" << targetA_ << "\n";
    t << "0 0 0 0\n60 40 100 40\n" << b_ << "\n" << b_ << "\n" << targetB_ << "\n";
    // Hovering, normal and waiting each get a corner of their own, 300, 310 and 305 across, so a
    // drawn position tells which state was used.
    t << "300 400 0 0\n310 410 120 50\n305 405 0 0\n"
      << exit_ << "\n"
      << exitHover_ << "\n"
      << exitWait_ << "\n";
    t << "400 430\n" << seconds << "\n0 0 255\n" << scaleLine << "\n24\n";
    std::istringstream in(t.str());
    // This callback looks at files_ itself and not at a copy, so a name erased after the page was
    // read is gone for the page as well.
    page_ = ParseShareScreen(in, [this](const std::string& f) { return files_.count(f) > 0; });
    ASSERT_TRUE(page_.Valid) << page_.Problem;
    // Has to come after the parse, which replaces page_ as a whole, and before the first frame.
    page_.PrepareShareScreen(device_, fonts_);
  }

  // One frame with the pointer at (x, y): the commands it drew.
  std::vector<DrawCmd> Frame(int x, int y) {
    // The recorder goes on collecting from frame to frame; without this the result would also hold
    // the commands of earlier frames.
    device_.Recording().Clear();
    page_.DrawShareScreen(device_.Canvas(), x, y);
    return device_.Recording().Commands();
  }

  fs::path dir_;
  std::set<std::string> files_;
  // Members are destroyed in reverse order, so page_ goes before the device and the fonts it was
  // prepared with.
  NullDevice device_;
  FontList fonts_;
  TShareScreen page_;
  RecordingOpener opener_;
  std::string bg_, a_, aHover_, b_, targetA_, targetB_, exit_, exitHover_, exitWait_;
};

// A drawn picture as a corner and a size, worked out from the corner points the device recorded.
struct Drawn {
  std::string image;
  float x, y, w, h;
};
// Commands without a picture, such as the countdown text, are left out. On the test page index 0
// is therefore the background and 1 to 3 are the buttons in listed order, as long as each of them
// draws. Points 0 and 2 are opposite corners, so their difference is the size.
std::vector<Drawn> Pictures(const std::vector<DrawCmd>& cmds) {
  std::vector<Drawn> out;
  for (const DrawCmd& c : cmds)
    if (c.image)
      out.push_back(
          {c.image->name, c.pts[0].x, c.pts[0].y, c.pts[2].x - c.pts[0].x, c.pts[2].y - c.pts[0].y});
  return out;
}

TEST_F(SharePage, EachButtonShowsThePictureOfItsStateAtItsCorner) {
  MakePage();
  std::vector<Drawn> d = Pictures(Frame(700, 10));
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].image, bg_);
  EXPECT_EQ(d[0].x, 0);
  EXPECT_EQ(d[0].w, 800);
  EXPECT_EQ(d[1].image, a_);
  EXPECT_EQ(d[1].x, 10);
  EXPECT_EQ(d[1].y, 20);
  EXPECT_EQ(d[2].image, b_);
  EXPECT_EQ(d[3].image, exitWait_) << "the exit button waits";
  EXPECT_EQ(d[3].x, 305);
  EXPECT_EQ(d[3].y, 405);
  // The waiting picture is 200x80 and the exit box 120x50; it is cut to the box.
  EXPECT_EQ(d[3].w, 120) << "the box's size of a bigger picture";
  EXPECT_EQ(d[3].h, 50);

  // The pointer on the first button's edge, and on the waiting exit button.
  d = Pictures(Frame(110, 60));
  // (110, 60) is 10 + 100 and 20 + 40: the far edges still belong to the button.
  EXPECT_EQ(d[1].image, aHover_);
  EXPECT_EQ(d[1].x, 15);
  EXPECT_EQ(d[1].y, 25);
  d = Pictures(Frame(320, 420));
  EXPECT_EQ(d[3].image, exitWait_) << "no hover picture while waiting";

  // Counted down: that frame still shows it waiting, the next one usable.
  page_.Countdown = 0;
  // Countdown is set by hand, so no timer call is involved: drawing a frame at zero is what makes
  // the button usable, after the button has been drawn.
  EXPECT_EQ(Pictures(Frame(700, 10))[3].image, exitWait_);
  d = Pictures(Frame(700, 10));
  EXPECT_EQ(d[3].image, exit_);
  EXPECT_EQ(d[3].x, 310);
  EXPECT_EQ(d[3].y, 410);
  d = Pictures(Frame(430, 460));  // the exit box's far corner
  EXPECT_EQ(d[3].image, exitHover_);
  EXPECT_EQ(d[3].x, 300);
  EXPECT_EQ(d[3].y, 400);
  // One pixel past 310 + 120 = 430 the button is no longer under the pointer.
  EXPECT_EQ(Pictures(Frame(431, 460))[3].image, exit_);
}

TEST_F(SharePage, APictureIsReadOnlyWhenTheButtonChangesPicture) {
  MakePage();
  Frame(700, 10);
  const TImage* first = page_.Buttons[0].picture.Image();
  ASSERT_NE(first, nullptr);
  fs::remove(a_);  // what is shown stays; it is not read again
  std::vector<Drawn> d = Pictures(Frame(700, 10));
  EXPECT_EQ(d[1].image, a_);
  // The same address as before means that the picture was kept and not loaded a second time.
  EXPECT_EQ(page_.Buttons[0].picture.Image(), first);
  d = Pictures(Frame(20, 30));  // hover: another picture, read now
  EXPECT_EQ(d[1].image, aHover_);
  d = Pictures(Frame(700, 10));  // back to a picture that has gone: nothing drawn, no failure
  // The hover picture took the place of the first one, so going back needs the deleted file. Only
  // that button drops out: background, second button and exit button remain, and the second button
  // moves up to index 1.
  EXPECT_EQ(d.size(), 3u);
  EXPECT_EQ(d[1].image, b_);
}

TEST_F(SharePage, TheFigureIsTheWholeSecondsLeftRoundedUpAndCentred) {
  MakePage();
  const TFont* font = page_.CountdownFont();
  // The A is 8 pixels wide at size 16, so 24 pixels need three times the size: 48.
  ASSERT_NE(font, nullptr);
  // The letter A of the scaled font is about the wanted 24 pixels wide.
  EXPECT_EQ(font->size, 48);
  TCanvas& canvas = device_.Canvas();
  const struct {
    int countdown;
    const char* figure;
  } rows[] = {{30, "4"}, {29, "3"}, {20, "3"}, {19, "2"}, {10, "2"}, {9, "1"}, {1, "1"}, {120, "13"}};
  // The figures follow Countdown / 10 + 1 in whole numbers: 29 gives 2 + 1 = 3, and 30, an exact
  // multiple, already gives 4. At 0 the rule would give 1, but no figure is drawn then, which is
  // checked after the loop.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.countdown);
    page_.Countdown = r.countdown;
    std::vector<DrawCmd> cmds = Frame(700, 10);
    // The figure has to be the last command, or the exit button's picture would cover it.
    ASSERT_EQ(cmds.back().op, DrawCmd::kText);
    const DrawCmd& t = cmds.back();
    EXPECT_EQ(t.text, r.figure);
    EXPECT_EQ(t.font, font);
    // The page's colour line is 0 0 255, blue first, which makes pure red.
    EXPECT_EQ(t.colors[0], 0xFFFF0000u);
    // The position in the file, 400 430, is the middle of the figure, so half the text's size is
    // taken off each way and a two-digit figure stays centred.
    EXPECT_FLOAT_EQ(t.x, 400 - canvas.TextWidth(font, r.figure) / 2.0f);
    EXPECT_FLOAT_EQ(t.y, 430 - canvas.TextHeight(font, r.figure) / 2.0f);
  }
  page_.Countdown = 0;
  for (const DrawCmd& c : Frame(700, 10)) EXPECT_NE(c.op, DrawCmd::kText);
}

TEST_F(SharePage, WithoutTrueTheExitButtonsHeightSizesTheFigure) {
  // Any word but TRUE leaves the 24 unread, and the size comes from the exit box instead: 0.6 x 50
  // = 30 pixels, and 30 / 8 x 16 = 60.
  MakePage("True");
  ASSERT_NE(page_.CountdownFont(), nullptr);
  // 0.6 x 50 over the 8-pixel A of the 16-pixel font: 3.75 times.
  EXPECT_EQ(page_.CountdownFont()->size, 60);
}

TEST_F(SharePage, TheTimerCountsDownToZeroAndNoFurther) {
  MakePage("TRUE", 1);
  EXPECT_EQ(page_.Countdown, 10);
  // One second is ten calls; the two extra ones would take an unguarded counter to -2.
  for (int i = 0; i < 12; ++i) page_.Timer1Timer();
  EXPECT_EQ(page_.Countdown, 0);
}

TEST_F(SharePage, AClickTakesTheFirstListedButtonUnderThePointer) {
  MakePage();
  // The page does not close anything itself. A click on the exit button only calls this function,
  // and the caller decides.
  int closeAsks = 0;
  auto ask = [&closeAsks] { ++closeAsks; };
  // The second button is drawn later and so lies on top here, yet the click goes to the first:
  // clicks follow the listed order, not the drawing order.
  page_.ClickShareScreen(80, 50, opener_, ask);  // inside both a and b
  ASSERT_EQ(opener_.opened.size(), 1u);
  EXPECT_EQ(opener_.opened[0], targetA_);
  page_.ClickShareScreen(150, 70, opener_, ask);  // b alone
  ASSERT_EQ(opener_.opened.size(), 2u);
  EXPECT_EQ(opener_.opened[1], targetB_);
  page_.ClickShareScreen(700, 10, opener_, ask);  // nothing there
  EXPECT_EQ(opener_.opened.size(), 2u);
  page_.ClickShareScreen(320, 420, opener_, ask);  // exit, even while waiting: the close decides
  EXPECT_EQ(closeAsks, 1);
  EXPECT_EQ(opener_.opened.size(), 2u);
}

TEST_F(SharePage, ATargetThatVanishedOpensNothing) {
  MakePage();
  // The file stays on the disk; only the page's own question whether it exists now gets a no. The
  // page was valid when read, so this shows that the target is checked again at the click.
  files_.erase(targetA_);
  page_.ClickShareScreen(20, 30, opener_, [] {});
  EXPECT_TRUE(opener_.opened.empty());
}

// --- in the game --------------------------------------------------------------

// The scratch folder holds Data, Sounds and wdata; the page's first button
// also needs the web shortcut beside them.
void AddShortcut(const zxtest::GameDir& dir) {
  // Without this file the target check fails, the page is invalid and quitting would show no page.
  fs::copy_file(fs::path(ZARVEX_GAME_DIR) / "website.url", dir.File("website.url"),
                fs::copy_options::overwrite_existing);
}

// A one-player profile, so the game comes up on the main menu.
const zxtest::GameDir& WithProfile(const zxtest::GameDir& dir) {
  // Hands back the folder it was given, so that a constructor can call it on the way to its base
  // class.
  Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  // An ASSERT cannot stand here, because it returns without a value and this function has to
  // return the folder.
  EXPECT_TRUE(SaveConfig(dir.File("Config.cfg"), s, false, true));
  return dir;
}

// The whole game in a scratch copy of the game folder with a profile, and
// the way out to the share screen.
class ShareGame : public zxtest::InProcessGame {
 public:
  // The profile is written while the base's argument is worked out, so it is in place before the
  // game starts up.
  explicit ShareGame(const zxtest::GameDir& dir) : InProcessGame(WithProfile(dir)) {}

  // Main menu, Esc, yes on the quit prompt: true once the share state is entered.
  bool Quit() {
    if (!StepUntil(gsMainMenu, 600)) return false;
    ReleaseKey(27);
    if (!StepUntil(gsExitGamePrompt, 2)) return false;
    // The prompt slides in for about a hundred ticks. The click is aimed at the button's place, so
    // it has to wait until the button has arrived.
    Steps(102);
    if (!Click("b_exit_yes")) return false;
    // Yes starts the slide-out, and the state changes only after it; 200 ticks leave room for
    // that. The result is also false when the game loop ends on the way.
    return StepUntil(gsShareScreen, 200);
  }
  // The countdown figure of the last frame, or "".
  std::string Figure() const {
    // On the share page the countdown figure is the only text expected, so the first one is taken.
    // No text means that the countdown is over.
    const std::vector<std::string> texts = FrameTexts();
    return texts.empty() ? std::string() : texts.front();
  }
};

TEST(ShareScreenInGame, AThreeSecondWaitShowsFourThreeTwoOneThenEscCloses) {
  zxtest::GameDir dir("share-countdown");
  AddShortcut(dir);
  ShareGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_NE(g.Game().Share(), nullptr);
  ASSERT_TRUE(g.Game().Share()->Valid) << g.Game().Share()->Problem;
  ASSERT_TRUE(g.Quit());
  // The state is entered inside a tick whose frame was the prompt's; from
  // then on each 10 ms tick draws one frame. "4" is up until 100 ms after
  // entering, then each figure for a whole second, "1" for the last 900 ms.
  std::vector<std::pair<std::string, int>> runs;
  for (int tick = 1; tick <= 299; ++tick) {
    // Esc halfway and in the last waiting tick is refused.
    if (tick == 150 || tick == 299) g.Game().FormKeyUp(27);
    ASSERT_TRUE(g.Game().Step()) << "tick " << tick;
    const std::string f = g.Figure();
    // Equal figures in a row are gathered into one entry with its length, so the comparison below
    // checks the order and the duration together.
    if (runs.empty() || runs.back().first != f) runs.push_back({f, 0});
    ++runs.back().second;
    if (tick == 150) {
      EXPECT_TRUE(g.FrameHasImage("wdata/button_exit_wait.png"));
      EXPECT_TRUE(g.FrameHasImage("wdata/thanks.png"));
      EXPECT_FALSE(g.Game().FormCloseQuery()) << "the close box waits too";
    }
  }
  // The counter drops every 10 ticks. 30 shows 4 until the tenth tick, whose frame already shows
  // 3, hence 9. 29 to 20 and 19 to 10 last 100 ticks each, and 9 to 1 last 90. That makes 299, the
  // length of the loop.
  const std::vector<std::pair<std::string, int>> want = {{"4", 9}, {"3", 100}, {"2", 100}, {"1", 90}};
  EXPECT_EQ(runs, want);
  EXPECT_EQ(g.State(), gsShareScreen);
  EXPECT_EQ(g.Game().Share()->Countdown, 1);
  // The key arrives while the counter is still 1. The next tick takes it to 0 and ends the game,
  // so the key is judged inside the tick, after the timer.
  g.Game().FormKeyUp(27);
  EXPECT_FALSE(g.Game().Step()) << "Esc closes once the countdown is over";
  EXPECT_EQ(g.Figure(), "");
  EXPECT_EQ(g.Game().Share()->Countdown, 0);
}

TEST(ShareScreenInGame, TheExitButtonClosesOnceUsableAndTheSiteButtonOpensTheShortcut) {
  zxtest::GameDir dir("share-click");
  AddShortcut(dir);
  ShareGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.Quit());
  // The game under test must carry the recording opener, so that a click is noted and no browser
  // starts. The cast gives null if it carries another one.
  auto* opener = dynamic_cast<RecordingOpener*>(&g.Game().Opener());
  ASSERT_NE(opener, nullptr);
  const TButton& site = g.Game().Share()->Buttons.at(0);
  const TButton& exit = g.Game().Share()->Buttons.at(1);
  g.Game().FormMouseUp(0, site.X + 1, site.Y + 1);
  ASSERT_EQ(opener->opened.size(), 1u);
  // The opener gets the address read out of the shortcut, not the shortcut's file name.
  EXPECT_EQ(opener->opened[0], ReadUrlShortcut("website.url"));
  // This click goes through the input queue and takes effect in the next Step, unlike the direct
  // call above. The pointer stays where it is put, which the hover picture further down relies on.
  g.Game().Input().PointerTo(exit.X + 5, exit.Y + 5);
  g.Game().Input().MouseButton(0, true);
  g.Game().Input().MouseButton(0, false);
  ASSERT_TRUE(g.Game().Step()) << "the waiting exit button does not close";
  // Three seconds at 10 ms a tick are 300 ticks, which together with the Step above takes the page
  // past its countdown.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(g.Game().Step());
  EXPECT_TRUE(g.FrameHasImage("wdata/button_exit_hover.png")) << "usable now, under the pointer";
  g.Game().Input().MouseButton(0, true);
  g.Game().Input().MouseButton(0, false);
  EXPECT_FALSE(g.Game().Step());
}

TEST(ShareScreenInGame, WithoutAValidPageYesClosesAtOnce) {
  zxtest::GameDir dir("share-none");
  { std::ofstream(dir.File("wdata/config.ini"), std::ios::trunc) << "2\nwdata/thanks.png\n"; }
  ShareGame g(dir);
  ASSERT_TRUE(g.Created());
  // The file written above ends after the page picture, so the reader fails at the first button
  // line.
  ASSERT_FALSE(g.Game().Share()->Valid) << "nothing to draw";
  // Quit is false although the state is reached: the Step that enters it also ends the loop. The
  // state checked next tells this from a prompt that never closed.
  EXPECT_FALSE(g.Quit()) << "the loop ends on entering the state";
  EXPECT_EQ(g.State(), gsShareScreen);
}

}  // namespace
}  // namespace zx
