// The help pages: the numbered line lists, the page texts, the list drawing
// with its alignments, and the page sprite that follows the help panel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/help_sprites.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "shell/help_pages.h"

namespace zx {
namespace {

// Copies the entries out by index, so a test can compare a whole list at once and a missing, extra
// or empty line shows up as a difference.
std::vector<std::string> Lines(const TList_Strings& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l.Get(i));
  return out;
}

// Get answers "" both for a stored empty line and for an index outside the list, so only Count
// tells the empty middle entry from a missing one.
TEST(ListStrings, NumbersLinesFromZeroAndStartsAgainAfterClear) {
  TList_Strings l;
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Head(), nullptr);
  l.Add("a");
  l.Add("");
  l.Add("c");
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.Head()->Text, "a");
  EXPECT_EQ(l.Tail()->Text, "c");
  EXPECT_EQ(l.Tail()->Index, 2);
  EXPECT_EQ(l.Get(1), "");
  EXPECT_EQ(l.Get(2), "c");
  // 3 is the first index past the end of a list of three, and -1 lies just before its start.
  for (int outside : {3, 4, -1, 1000}) EXPECT_EQ(l.Get(outside), "") << outside;
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Get(0), "");
  // The first line added after Clear must be numbered 0 and be head and tail at once. A counter or
  // tail left over from the three earlier lines would fail here.
  l.Add("x");
  EXPECT_EQ(l.Head(), l.Tail());
  EXPECT_EQ(l.Head()->Index, 0);
  EXPECT_EQ(l.Get(0), "x");
}

// The text is compared exactly, so the trailing spaces and the empty lines at the end of some
// pages count.
TEST(HelpPages, EachPageHasItsTitleAndBodyLines) {
  struct Case {
    int page;
    const char* title;
    std::vector<std::string> body;
  };
  const Case cases[] = {
      {0,
       "Hero ",
       {"It's you, brave and smart", "Zarvex. Your", "task is to defend your", "shelter from evil enemies."}},
      {1,
       "Enemies",
       {"That\x92"
        "s your main target.",
        "You need to turn the enemy", "into a mushroom so as", "to stay alive and keep your", "position."}},
      {5,
       "Enemies",
       {"Raiders jump out of the", "plane with parachutes ", "and can land very close", "to you.", ""}},
      {8,
       "Mushroom ",
       {"The enemies use the", "mushrooms as shelter.", "Some of the mushrooms", "are prizes. Shoot such",
        "a mushroom and get the", "bonus."}},
      {10, "Bonuses", {"This bonus clears away ", "up to twenty mushrooms ", "from the field.", ""}},
      {15,
       "Bonuses",
       {"This bonus increases ",
        "the gun\x92"
        "s rate of fire.",
        "", "", ""}},
      {17, "Bonuses", {"This bonus increases the ", "number of mushrooms on ", "the field.", "", ""}},
      {18,
       "ABOUT",
       {"ZARVEX", "Copyright (c) 2026 The Zarvex developers, MIT licence", "", "",
        "https://zarvex.example.org/"}},
  };
  // The same two lists serve all the cases, so each fill has to replace the page before it. Lines
  // left over would break the comparison.
  TList_Strings title, body;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    FillHelpPage(c.page, title, body);
    EXPECT_EQ(Lines(title), std::vector<std::string>{c.title});
    EXPECT_EQ(Lines(body), c.body);
  }
}

TEST(HelpPages, EveryPageHasATitleAndTheTypographicApostropheIsByte146) {
  TList_Strings title, body;
  int apostrophes = 0;
  for (int page = 0; page < kHelpPages; ++page) {
    FillHelpPage(page, title, body);
    EXPECT_EQ(title.Count(), 1) << page;
    EXPECT_GE(body.Count(), 4) << page;
    for (const std::string& line : Lines(body)) {
      // The type must be unsigned: where plain char is signed, byte 146 reads as -110, which would
      // pass the ASCII check and not be counted as an apostrophe.
      for (unsigned char ch : line) {
        if (ch == 146) ++apostrophes;
        EXPECT_TRUE(ch < 128 || ch == 146) << "only ASCII besides the apostrophe: page " << page;
      }
    }
  }
  EXPECT_EQ(apostrophes, 3);  // That's, you're, gun's
}

TEST(HelpPages, PagesOutsideTheRangeLeaveBothListsEmpty) {
  TList_Strings title, body;
  for (int page : {-1, 19, 100}) {
    // Page 3 goes in first so that the lists have something to lose. Without it, a fill that
    // returned early and left them alone would pass too. Of the pages tried, 19 is the one just
    // past the last page, 18.
    FillHelpPage(3, title, body);
    ASSERT_GT(body.Count(), 0);
    FillHelpPage(page, title, body);
    EXPECT_EQ(title.Count(), 0) << page;
    EXPECT_EQ(body.Count(), 0) << page;
  }
}

struct DrawnText {
  std::string text;
  float x, y;
  Argb colour;
};

// Keeps the text commands in the order they were drawn, each with the first of its colours.
std::vector<DrawnText> Texts(const RecordingCanvas& c) {
  std::vector<DrawnText> out;
  for (const DrawCmd& d : c.Commands())
    if (d.op == DrawCmd::kText) out.push_back({d.text, d.x, d.y, d.colors[0]});
  return out;
}

class TextList : public ::testing::Test {
 protected:
  TextList() {
    // The recording canvas measures 11 pixels a character and 24 a line.
    font_.name = kHelpFont;
    font_.size = 20;
    font_.height = 24;
  }
  TFont font_;
  RecordingCanvas canvas_;
  TList_Strings list_;
};

// The list is as wide as its widest line, here 8 * 11 = 88. Right alignment puts a line at x + 88
// less its own width: 100 + 88 - 44 = 144 and 100 + 88 - 22 = 166. Centring moves it by half the
// difference: 100 + 44 / 2 = 122 and 100 + 66 / 2 = 133. The widest line stays at 100 in all
// three.
TEST_F(TextList, AlignsLeftRightOrCentredWithinTheWidestLine) {
  list_.Add("abcd");      // 44
  list_.Add("abcdefgh");  // 88, the widest
  list_.Add("ab");        // 22
  struct Case {
    int align;
    float x0, x1, x2;
  };
  const Case cases[] = {
      {kAlignLeft, 100, 100, 100}, {kAlignRight, 144, 100, 166}, {kAlignCentre, 122, 100, 133}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    // The canvas goes on collecting commands, so without this the second case would find six texts
    // instead of three.
    canvas_.Clear();
    DrawTextList(canvas_, &font_, c.align, list_, 0xFCA6F5FB, 3, 100, 50);
    std::vector<DrawnText> t = Texts(canvas_);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].x, c.x0);
    EXPECT_EQ(t[1].x, c.x1);
    EXPECT_EQ(t[2].x, c.x2);
    // Line f at y + (gap + height) * f.
    EXPECT_EQ(t[0].y, 50);
    // The gap of 3 and the font height of 24 make a step of 27 from line to line.
    EXPECT_EQ(t[1].y, 50 + 27);
    EXPECT_EQ(t[2].y, 50 + 54);
    EXPECT_EQ(t[2].colour, 0xFCA6F5FBu);
  }
}

TEST_F(TextList, EmptyLinesDrawNothingButStillPushTheNextLinesDown) {
  TList_Strings title, body;
  FillHelpPage(kAboutPage, title, body);
  DrawTextList(canvas_, &font_, kAlignCentre, body, 0xFFFFFFFF, 0, 60, 90);
  std::vector<DrawnText> t = Texts(canvas_);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, "ZARVEX");
  EXPECT_EQ(t[1].y, 90 + 24);
  EXPECT_EQ(t[2].text, "https://zarvex.example.org/");
  EXPECT_EQ(t[2].y, 90 + 4 * 24) << "two empty lines between";
  // Centred within the copyright line, the widest.
  const float widest = 11.0f * static_cast<float>(body.Get(1).size());
  // The name is 6 * 11 = 66 wide and the 53 characters of the widest line take 583, so x is 60 +
  // 291.5 - 33 = 318.5. Floats hold these values exactly, which is why a plain comparison works.
  EXPECT_EQ(t[0].x, 60 + widest / 2 - 11.0f * 6 / 2);

  canvas_.Clear();
  FillHelpPage(-1, title, body);
  // Page -1 has just emptied body, so there is no line to draw here.
  DrawTextList(canvas_, &font_, kAlignLeft, body, 0xFFFFFFFF, 0, 60, 90);
  DrawTextList(canvas_, nullptr, kAlignLeft, list_, 0xFFFFFFFF, 0, 60, 90);
  EXPECT_TRUE(canvas_.Commands().empty());
}

// --- the page sprite ------------------------------------------------------------

class FakeHost final : public HelpPageHost {
 public:
  // The origin is written even when there is no panel; the return value alone says whether the
  // sprite may use it.
  bool PanelOrigin(float& l, float& t) override {
    l = left;
    t = top;
    return havePanel;
  }
  // Only counts the calls. The page texts themselves are covered by the tests above.
  void FillHelpPage() override { ++fills; }
  // Records the request without drawing it, so the canvas holds nothing but what the sprite draws
  // there itself.
  void DrawTextList(TextList list, int align, Argb colour, float x, float y) override {
    drawn.push_back({list, align, colour, x, y});
  }
  TCanvas* Canvas() override { return &canvas; }
  ImageList* Images() override { return &images; }
  // Keeps the bound that was asked for and returns a preset number, which makes the choice of a
  // random picture predictable.
  int Random(int n) override {
    draws.push_back(n);
    return nextRandom;
  }

  struct Drawn {
    TextList list;
    int align;
    Argb colour;
    float x, y;
  };
  float left = 200, top = 100;
  bool havePanel = true;
  int fills = 0, nextRandom = 0;
  std::vector<int> draws;
  std::vector<Drawn> drawn;
  RecordingCanvas canvas;
  ImageList images;
};

class HelpSprite : public ::testing::Test {
 protected:
  // The engine gets pointers into host_, so host_ must stay declared above engine_: it is then
  // built first and destroyed last.
  HelpSprite() : engine_(&host_.images, &host_.canvas) {
    struct Pic {
      const char* name;
      int w, h, n;
    };
    // The tests derive offsets and positions from these sizes. Bonus pictures that are not listed
    // here are checked by name only.
    for (Pic p : {Pic{"kobrik_diwet", 78, 150, 4}, Pic{"kobrik", 78, 150, 8}, Pic{"nemec_1_left", 60, 70, 8},
                  Pic{"nemec_7_ogon", 60, 70, 6}, Pic{"grib_1", 40, 40, 6}, Pic{"grib_4", 40, 40, 6},
                  Pic{"bonus_lopata", 50, 50, 10}, Pic{"zvezda", 96, 96, 8}}) {
      auto im = std::make_unique<TImage>();
      im->name = p.name;
      im->patternWidth = p.w;
      im->patternHeight = p.h;
      im->patternCount = p.n;
      host_.images.Add(std::move(im));
    }
  }
  THelp_Sprite* Open() { return engine_.Spawn<THelp_Sprite>(0, host_); }

  FakeHost host_;
  TSpriteEngine engine_;
};

// The hero's offsets are half his 78 by 150 picture, negated. He opens at the panel origin + (70,
// 120), and the first Move takes him to + (70, 100). The walker is drawn during that Move from its
// top-left corner, so its place is the new centre plus the offsets: 270 - 39 = 231 and 200 - 75 =
// 125.
TEST_F(HelpSprite, OpensOnTheRestingHeroWithTheWalkerDrawnOverIt) {
  THelp_Sprite* s = Open();
  EXPECT_EQ(s->Name(), "help");
  EXPECT_EQ(s->ImageName(), "kobrik_diwet");
  EXPECT_FLOAT_EQ(s->AnimSpeed, 0.005f);
  EXPECT_EQ(s->AnimCount, 4);
  EXPECT_EQ(s->ScaleX, 1.0f);
  EXPECT_EQ(s->OffsetX, -39);
  EXPECT_EQ(s->OffsetY, -75);
  EXPECT_EQ(s->X, 270);
  EXPECT_EQ(s->Y, 220);
  s->Move(1.0f);
  EXPECT_EQ(host_.fills, 1);
  EXPECT_EQ(s->X, 270);
  EXPECT_EQ(s->Y, 200);
  ASSERT_EQ(host_.canvas.Commands().size(), 1u);
  const DrawCmd& walker = host_.canvas.Commands()[0];
  EXPECT_EQ(walker.image->name, "kobrik");
  EXPECT_EQ(walker.pattern, 1);
  EXPECT_EQ(walker.x, 270 - 39);
  EXPECT_EQ(walker.y, 200 - 75);
  EXPECT_EQ(walker.fx, 1284);
  EXPECT_FLOAT_EQ(s->AnimPos, 0.005f);
}

TEST_F(HelpSprite, TextsAndPictureFollowThePanelInTheSameTick) {
  struct Case {
    int page;
    float titleX, bodyX;
    int bodyAlign;
    float x, y;  // the picture's centre, for the panel at (200, 100)
  };
  // With the panel at (200, 100), the title of pages 0 and 7 sits at + (110, 60) and the body at +
  // (110, 90). Page 18 uses + 100 and + 60 across instead. Its star is 96 wide and drawn at half
  // size, so the centre lies 24 from the corner: x is 259 and y is 184.
  const Case cases[] = {
      {0, 310, 310, 0, 270, 200},
      {7, 310, 310, 0, 270, 220},
      // The star, halved, with its top-left corner at the panel + (35, 60).
      {18, 300, 260, 2, 200 + 35 + 24, 100 + 60 + 24},
  };
  THelp_Sprite* s = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    s->SetPage(c.page);
    // The case before left its draw records behind and the panel at (150, -40), so both are reset
    // before the page is measured.
    host_.drawn.clear();
    host_.left = 200;
    host_.top = 100;
    s->Move(1.0f);
    ASSERT_EQ(host_.drawn.size(), 2u);
    EXPECT_EQ(host_.drawn[0].list, HelpPageHost::TextList::kTitle);
    EXPECT_EQ(host_.drawn[0].align, 0);
    EXPECT_EQ(host_.drawn[0].colour, 0xFF10DDBDu);
    EXPECT_EQ(host_.drawn[0].x, c.titleX);
    EXPECT_EQ(host_.drawn[0].y, 160);
    EXPECT_EQ(host_.drawn[1].list, HelpPageHost::TextList::kBody);
    EXPECT_EQ(host_.drawn[1].align, c.bodyAlign);
    EXPECT_EQ(host_.drawn[1].colour, 0xFCA6F5FBu);
    EXPECT_EQ(host_.drawn[1].x, c.bodyX);
    EXPECT_EQ(host_.drawn[1].y, 190);
    EXPECT_EQ(s->X, c.x);
    EXPECT_EQ(s->Y, c.y);
    // Moving the panel moves everything on the next Move.
    host_.left = 150;
    host_.top = -40;
    host_.drawn.clear();
    s->Move(1.0f);
    // The panel went from (200, 100) to (150, -40), a shift of -50 and -140. The body's y, for
    // example, goes from 190 to 50, and a negative top is used as it is.
    EXPECT_EQ(host_.drawn[0].x, c.titleX - 50);
    EXPECT_EQ(host_.drawn[1].y, 190 - 140);
    EXPECT_EQ(s->X, c.x - 50);
    EXPECT_EQ(s->Y, c.y - 140);
  }
}

// One sprite goes through the pages in turn, so whatever a page does not set is carried over from
// the page before.
TEST_F(HelpSprite, PagesSetPictureSpeedAndScaleAndKeepTheAnimationPosition) {
  THelp_Sprite* s = Open();
  s->AnimPos = 2.5f;
  s->SetPage(1);
  EXPECT_EQ(s->ImageName(), "nemec_1_left");
  EXPECT_FLOAT_EQ(s->AnimSpeed, 0.05f);
  EXPECT_FLOAT_EQ(s->ScaleX, 0.7f);
  EXPECT_FLOAT_EQ(s->ScaleY, 0.7f);
  EXPECT_FLOAT_EQ(s->AnimPos, 2.5f) << "the animation carries on";
  EXPECT_EQ(s->AnimCount, 8);
  // Half of the 60 pixel pattern width. The scale of 0.7 does not enter into the offset, which
  // would otherwise be -21.
  EXPECT_EQ(s->OffsetX, -30);
  s->SetPage(7);
  EXPECT_FLOAT_EQ(s->AnimSpeed, 0.02f);
  s->SetPage(10);
  EXPECT_EQ(s->ImageName(), "bonus_lopata");
  s->SetPage(18);
  EXPECT_EQ(s->ImageName(), "zvezda");
  EXPECT_FLOAT_EQ(s->ScaleX, 0.5f);

  // A page outside 0..18 keeps picture and scale, only the speed resets.
  s->SetPage(25);
  EXPECT_EQ(s->Page, 25);
  EXPECT_EQ(s->ImageName(), "zvezda");
  EXPECT_FLOAT_EQ(s->ScaleX, 0.5f);
  EXPECT_FLOAT_EQ(s->AnimSpeed, 0.05f);
  const float x = s->X;
  s->Move(1.0f);
  EXPECT_EQ(s->X, x) << "not moved for an unknown page";
}

// Every bonus a mushroom can drop has one page, and that page's picture is the
// bonus its text describes.
TEST_F(HelpSprite, EachBonusPageShowsTheBonusItsTextExplains) {
  struct Case {
    int page;
    const char* picture;
    const char* effect;  // words the page's text must contain
  };
  const Case cases[] = {
      {9, "bonus_7", "one more life"},
      {10, "bonus_lopata", "clears away up to twenty mushrooms"},
      {11, "bonus_x5", "by five"},
      {12, "bonus_zamedl", "slows down"},
      {13, "bonus_rocket", "rockets"},
      {14, "bonus_4", "support from the air"},
      {15, "bonus_gun", "rate of fire"},
      {16, "bonus_magnit", "direction of the bullets"},
      {17, "bonus_gr_plus", "increases the number of mushrooms"},
  };
  // The names are listed here separately from the cases, so a bonus without a page, or shown on
  // two pages, is noticed.
  const std::set<std::string> dropped = {"bonus_gun",    "bonus_magnit", "bonus_rocket",
                                         "bonus_zamedl", "bonus_4",      "bonus_x5",
                                         "bonus_7",      "bonus_lopata", "bonus_gr_plus"};
  THelp_Sprite* s = Open();
  TList_Strings title, body;
  std::set<std::string> shown;
  for (int page = 0; page < kHelpPages; ++page) {
    if (page == 8) continue;  // the mushroom page draws a random mushroom
    s->SetPage(page);
    if (dropped.count(s->ImageName())) {
      // insert reports false when the name is already in the set, which means a second page shows
      // the same bonus.
      EXPECT_TRUE(shown.insert(s->ImageName()).second) << s->ImageName();
    }
  }
  EXPECT_EQ(shown, dropped);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    s->SetPage(c.page);
    EXPECT_EQ(s->ImageName(), c.picture);
    FillHelpPage(c.page, title, body);
    EXPECT_EQ(title.Get(0), "Bonuses");
    // The phrases run across line ends, so the lines are joined with single spaces after their
    // trailing spaces are cut and empty lines skipped. "This bonus clears away " and "up to twenty
    // mushrooms " then contain "clears away up to twenty mushrooms".
    std::string text;
    for (const std::string& line : Lines(body)) {
      std::string l = line;
      while (!l.empty() && l.back() == ' ') l.pop_back();
      if (!l.empty()) text += (text.empty() ? "" : " ") + l;
    }
    EXPECT_NE(text.find(c.effect), std::string::npos) << text;
  }
}

// The picture's number is one more than the number drawn: 3 gives grib_4 and 0 gives grib_1.
// Choosing the page again draws again, and the animation goes back to 0, where page 1 above kept
// its position.
TEST_F(HelpSprite, TheMushroomPageDrawsItsPictureEveryTimeAndStartsItOver) {
  THelp_Sprite* s = Open();
  s->AnimPos = 3;
  host_.nextRandom = 3;
  s->SetPage(8);
  EXPECT_EQ(host_.draws, std::vector<int>{5});
  EXPECT_EQ(s->ImageName(), "grib_4");
  EXPECT_EQ(s->AnimPos, 0);
  EXPECT_FLOAT_EQ(s->AnimSpeed, 0.005f);
  host_.nextRandom = 0;
  s->SetPage(8);
  EXPECT_EQ(s->ImageName(), "grib_1");
  EXPECT_EQ(host_.draws.size(), 2u);
}

TEST_F(HelpSprite, WithoutThePanelItOnlyAnimates) {
  host_.havePanel = false;
  THelp_Sprite* s = Open();
  // The position is taken after spawning, so the comparison covers the Move alone.
  const float x = s->X, y = s->Y;
  s->Move(1.0f);
  EXPECT_TRUE(host_.drawn.empty());
  EXPECT_EQ(s->X, x);
  EXPECT_EQ(s->Y, y);
  // Dead only marks the sprite, which can still be read on the next line. RemoveDead then takes it
  // out of the engine, and s must not be used after that.
  s->Dead();
  EXPECT_TRUE(s->IsDead);
  engine_.RemoveDead();
  EXPECT_EQ(engine_.SpriteCount(), 0);
}

}  // namespace
}  // namespace zx
