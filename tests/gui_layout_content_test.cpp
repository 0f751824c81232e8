// The shipped layout (Data/gfx.fgg): every control the screens look up by
// name is there with its class and on its panel, the panels and controls
// fit where the screens move them, and every picture and font the layout
// names is in the archives at the size it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/gui_classes.h"
#include "controls/gui_edit.h"
#include "platform/archive.h"
#include "platform/gui.h"
#include "platform/gui_loader.h"
#include "screens/framework.h"

namespace zx {
namespace {

// ZARVEX_GAME_DIR comes from the build, so the tests find the data whatever directory they are
// started in.
std::string GameFile(const std::string& rel) { return std::string(ZARVEX_GAME_DIR) + "/" + rel; }

// The panel is not stored here; it is the key under which ControlsByPanel files the entry.
struct Expected {
  std::string name;
  std::string cls;
};

// Both ends are included: "n" from 1 to 10 gives n1 to n10. If `from` is above `to` the list is
// empty.
std::vector<Expected> Numbered(const std::string& prefix, int from, int to, const std::string& cls) {
  std::vector<Expected> out;
  for (int i = from; i <= to; ++i) out.push_back({prefix + std::to_string(i), cls});
  return out;
}

std::vector<Expected> Buttons(const std::vector<std::string>& names) {
  std::vector<Expected> out;
  for (const std::string& n : names) out.push_back({n, "TGuiButton"});
  return out;
}

// Every control the game finds by name, grouped by the panel it must sit on.
const std::map<std::string, std::vector<Expected>>& ControlsByPanel() {
  // Built on the first call and kept until the program ends, so callers may hold references into
  // it.
  static const std::map<std::string, std::vector<Expected>> table = [] {
    std::map<std::string, std::vector<Expected>> t;
    // Appends, so a panel can be filled over several calls with different classes. Looking up
    // t[panel] creates the entry even when `items` is empty.
    auto add = [&t](const std::string& panel, std::vector<Expected> items) {
      auto& v = t[panel];
      v.insert(v.end(), items.begin(), items.end());
    };
    add("scr_mainmenu",
        Buttons({"b_mainmenu_startgame", "b_mainmenu_highscore", "b_mainmenu_options", "b_mainmenu_help",
                 "b_mainmenu_exit", "b_mainmenu_presshere", "b_mainmenu_logo"}));
    add("scr_mainmenu", {{"hello", "TGuiLabel"}});
    add("scr_exitgame", Buttons({"b_exit_yes", "b_exit_no"}));
    add("scr_help", Buttons({"b_help_back", "b_help_previous", "b_help_next"}));
    add("scr_highscore", Buttons({"b_highscore_back", "b_highscore_clear", "b_highscore_view",
                                  "b_highscore_easy", "b_highscore_medium", "b_highscore_hard"}));
    add("scr_highscore", Numbered("n", 1, 10, "TGuiLabel"));
    add("scr_highscore", Numbered("name", 1, 10, "TGuiLabel"));
    add("scr_highscore", Numbered("score", 1, 10, "TGuiLabel"));
    // Gives nine labels, t1_1 to t3_3.
    for (int t = 1; t <= 3; ++t)
      add("scr_highscore", Numbered("t" + std::to_string(t) + "_", 1, 3, "TGuiLabel"));
    add("scr_clear", Buttons({"b_clear_yes", "b_clear_no"}));
    add("scr_change", Buttons({"b_change_back", "b_change_delete", "b_change_create"}));
    add("scr_change", {{"players", "TGuiListBox"}});
    add("scr_create", Buttons({"b_create_create"}));
    add("scr_create", {{"edit_name", "TGuiEdit"}});
    add("scr_delete", Buttons({"b_delete_yes", "b_delete_no"}));
    add("scr_delete", {{"delete_name", "TGuiLabel"}});
    add("scr_entername", Buttons({"b_entername_create"}));
    add("scr_entername", {{"edit_name1", "TGuiEdit"}});
    add("scr_options",
        Buttons({"b_options_back", "b_options_graphics", "b_options_sound", "b_options_controls"}));
    add("scr_sound",
        Buttons({"b_sound_back", "b_sound_musicmin", "b_sound_musicmax", "b_sound_fxmin", "b_sound_fxmax"}));
    add("scr_sound", {{"bar_music", "TGuiGauge"}, {"bar_fx", "TGuiGauge"}});
    add("scr_graphics", Buttons({"b_graphics_back", "b_fullscreen", "b_antialias"}));
    add("scr_controls", Buttons({"b_controls_back", "b_controls_default"}));
    add("scr_controls", {{"spec1", "TGuiEdit"}, {"spec2", "TGuiEdit"}, {"spec3", "TGuiEdit"}});
    add("scr_exittomm", Buttons({"b_exitmm_yes", "b_exitmm_no"}));
    add("scr_yourscoreis", Buttons({"b_yourscore_next"}));
    add("scr_yourscoreis", {{"yourscore", "TGuiLabel"}});
    add("scr_sendscore", Buttons({"b_sendscore_yes", "b_sendscore_no"}));
    add("scr_stagecomplete", Buttons({"b_stagecomplete_next"}));
    add("scr_stagecomplete", {{"sc_score", "TGuiLabel"}});
    add("scr_choosedif",
        Buttons({"b_choosedif_back", "b_choosedif_easy", "b_choosedif_medium", "b_choosedif_hard"}));
    // A panel with no named controls still needs its entry: the tests then demand that it exists,
    // and do not report it as unexpected.
    add("scr_gameover", {});
    add("scr_ycountry", Buttons({"b_ycountry_next"}));
    add("scr_ycountry", {{"e_ycountry", "TGuiEdit"}});
    add("scr_scene_victory", {});
    add("scr_scene_zastavka", Buttons({"b_zastavka_skip", "b_zastavka_next"}));
    add("scr_scene_zastavka", Numbered("Dl_", 1, 6, "TGuiLabel"));
    return t;
  }();
  return table;
}

// Edges may touch: a control at 0 that is 800 wide fits in 0 to 800.
bool Inside(const TGuiControl& c, int left, int top, int right, int bottom) {
  return c.Left() >= left && c.Top() >= top && c.Left() + c.Width() <= right &&
         c.Top() + c.Height() <= bottom;
}
// The control's position is compared with the outer one's own Left and Top, not with 0, so both
// must be measured from the same origin.
bool InsideControl(const TGuiControl& c, const TGuiControl& outer) {
  return Inside(c, outer.Left(), outer.Top(), outer.Left() + outer.Width(), outer.Top() + outer.Height());
}
// The comparisons are strict, so buttons that only share an edge pass: one from 0 to 100 and one
// from 100 to 200 do not overlap.
bool Overlap(const TGuiControl& a, const TGuiControl& b) {
  return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
         a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// The panel (a child of the root's top control) that holds `c`.
const TGuiControl* PanelOf(const GuiRoot& root, const TGuiControl* c) {
  while (c && c->Parent() != &root.Top()) c = c->Parent();
  // A panel gives itself. The result is null when `c` is null or its parents run out before the
  // root's top control is reached.
  return c;
}

// Visits a control before its children and goes to any depth, but does not call `fn` for `c`
// itself.
void ForEachBelow(const TGuiControl& c, const std::function<void(const TGuiControl&)>& fn) {
  for (int i = 0; i < c.ChildCount(); ++i) {
    fn(*c.ChildAt(i));
    ForEachBelow(*c.ChildAt(i), fn);
  }
}

// The layout is loaded once for the whole suite and the tests share the one tree. A test that
// moves or changes a control must put it back, or later tests see the change.
class ShippedLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new GuiRoot();
    loaded_ = LoadGuiLayout(*root_, GameFile("Data/gfx.fgg"), *error_, GameGuiClasses(nullptr), report_);
  }
  static void TearDownTestSuite() {
    delete root_;
    root_ = nullptr;
  }
  // The load result is only stored by the suite set-up. Asserting it here keeps test bodies from
  // running on a tree that failed to load, and prints the loader's message for each of them.
  void SetUp() override { ASSERT_TRUE(loaded_) << *error_; }

  static TGuiControl* Find(const std::string& name) { return root_->FindControl(name); }
  // Takes the direct children of the root's top control only; what sits on a panel is reached with
  // ForEachBelow.
  static std::vector<const TGuiControl*> Panels() {
    std::vector<const TGuiControl*> out;
    for (int i = 0; i < root_->Top().ChildCount(); ++i) out.push_back(root_->Top().ChildAt(i));
    return out;
  }

  static GuiRoot* root_;
  static bool loaded_;
  static std::string* error_;
  static GuiLoadReport* report_;
};
GuiRoot* ShippedLayout::root_ = nullptr;
bool ShippedLayout::loaded_ = false;
// Made before any suite runs, because SetUpTestSuite dereferences both this and report_'s pointer
// is handed to the loader.
std::string* ShippedLayout::error_ = new std::string;
GuiLoadReport* ShippedLayout::report_ = new GuiLoadReport;

TEST_F(ShippedLayout, BuildsEveryEntryWithoutWarnings) {
  // Each warning becomes a failure of its own, so one run lists them all.
  for (const std::string& w : report_->warnings) ADD_FAILURE() << w;
}

TEST_F(ShippedLayout, EveryNamedControlHasItsClassAndPanel) {
  for (const auto& [panel, controls] : ControlsByPanel()) {
    const TGuiControl* p = Find(panel);
    ASSERT_NE(p, nullptr) << panel;
    EXPECT_EQ(p->ClassName(), "TGuiForm") << panel;
    // PanelOf returns its argument only if the parent is the root's top control, so a form nested
    // in another panel fails here.
    EXPECT_EQ(PanelOf(*root_, p), p) << panel << " is not a panel of the root";
    for (const Expected& e : controls) {
      const TGuiControl* c = Find(e.name);
      // Fatal, because the next lines dereference `c`; the first missing control therefore ends
      // the whole test.
      ASSERT_NE(c, nullptr) << e.name;
      EXPECT_EQ(c->ClassName(), e.cls) << e.name;
      EXPECT_EQ(PanelOf(*root_, c), p) << e.name << " should be on " << panel;
    }
  }
}

TEST_F(ShippedLayout, HasNoButtonTheScreensDoNotBind) {
  std::set<std::string> known;
  // The check runs the other way round from the one above: from the layout back to the table. The
  // names go into one set without their panels, so a button on the wrong panel is not noticed
  // here.
  for (const auto& [panel, controls] : ControlsByPanel())
    for (const Expected& e : controls) known.insert(e.name);
  ForEachBelow(root_->Top(), [&](const TGuiControl& c) {
    if (c.ClassName() != "TGuiButton") return;
    EXPECT_TRUE(known.count(c.Name)) << "unbound button " << c.Name;
  });
}

TEST_F(ShippedLayout, PanelsStartHiddenOnTheScreenAndHoldTheirControls) {
  std::set<std::string> names;
  for (const TGuiControl* p : Panels()) {
    EXPECT_TRUE(ControlsByPanel().count(p->Name)) << "unexpected panel " << p->Name;
    // insert reports false for a name already seen. Names must be unique because the screens and
    // these tests look panels up by name.
    EXPECT_TRUE(names.insert(p->Name).second) << "two panels named " << p->Name;
    EXPECT_FALSE(p->Visible()) << p->Name;
    EXPECT_TRUE(Inside(*p, 0, 0, 800, 600)) << p->Name;
    EXPECT_GT(p->Width(), 0) << p->Name;
    ForEachBelow(*p, [&](const TGuiControl& c) {
      EXPECT_TRUE(InsideControl(c, *p)) << c.Name << " sticks out of " << p->Name;
    });
  }
}

TEST_F(ShippedLayout, SlidingPanelsArriveExactlyHome) {
  // A slide moves whole pixels per tick for at most 100 ticks; a panel whose
  // home the steps do not reach stops short and its buttons miss their clicks.
  for (const TGuiControl* p : Panels()) {
    const SlideGeometry g = GeometryOf(p->Name);
    if (g == SlideGeometry::kInPlace) continue;
    TGuiControl* panel = Find(p->Name);
    // Home is read before the slide begins, since stepping moves the panel and these values are
    // both its target and the expected result.
    const int homeLeft = panel->Left(), homeTop = panel->Top();
    const PointF from = SlideInStart(g, homeLeft, homeTop);
    SlideState slide;
    SlideIn(slide, panel, from.x, from.y, static_cast<float>(homeLeft), static_cast<float>(homeTop));
    // The bound of 101 ends the loop even if SlideDone is never set; the position checks below
    // then show whether the panel got home.
    for (int tick = 0; tick < 101 && !slide.SlideDone; ++tick) StepSlide(slide, panel);
    EXPECT_EQ(panel->Left(), homeLeft) << p->Name;
    EXPECT_EQ(panel->Top(), homeTop) << p->Name;
    // Called after the comparisons so that it cannot affect them, and for each panel, because the
    // tree is shared with the other tests.
    RestoreScreen(slide, panel);
  }
}

TEST_F(ShippedLayout, ButtonsOfAPanelDoNotOverlap) {
  for (const TGuiControl* p : Panels()) {
    std::vector<const TGuiControl*> buttons;
    ForEachBelow(*p, [&](const TGuiControl& c) {
      if (c.ClassName() == "TGuiButton") buttons.push_back(&c);
    });
    // Starting j at i + 1 compares each pair once: three buttons give three pairs. Buttons of
    // different panels are not compared and may share a place.
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(Overlap(*buttons[i], *buttons[j])) << buttons[i]->Name << " and " << buttons[j]->Name;
  }
}

TEST_F(ShippedLayout, EditsAreBoundedTextBoxesAndTheKeyBoxesCaptureKeys) {
  for (const char* name : {"edit_name", "edit_name1", "e_ycountry"}) {
    auto* e = root_->Find<TGuiEdit>(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_FALSE(e->IsKeyCapture()) << name;
    // Names go into the greeting and the high-score table, so they are bounded.
    EXPECT_GT(e->MaxLength(), 0) << name;
    // A limit of 0 would pass this line, yet to the edit box it means unlimited text, so the check
    // for more than 0 is needed as well.
    EXPECT_LE(e->MaxLength(), 32) << name;
  }
  for (const char* name : {"spec1", "spec2", "spec3"}) {
    auto* e = root_->Find<TGuiEdit>(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->IsKeyCapture()) << name;
  }
}

TEST_F(ShippedLayout, GaugesSpanTheVolumeRangeAndTheListShowsTenPlayers) {
  for (const char* name : {"bar_music", "bar_fx"}) {
    auto* g = root_->Find<TGuiGauge>(name);
    ASSERT_NE(g, nullptr) << name;
    EXPECT_EQ(g->MinValue, 0) << name;
    EXPECT_EQ(g->MaxValue, 250) << name;
  }
  auto* list = root_->Find<TGuiListBox>("players");
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->VisibleRows(), 10);
}

TEST_F(ShippedLayout, BriefingLinesSitInTheirBalloonsInDarkInk) {
  struct Balloon {
    int first, left, right;
  };
  // The first balloon takes Dl_1 to Dl_3 between x 40 and 460, the second Dl_4 to Dl_6 between 340
  // and 760. Both share the same height range, 40 to 180.
  for (const Balloon& b : {Balloon{1, 40, 460}, Balloon{4, 340, 760}}) {
    for (int i = b.first; i < b.first + 3; ++i) {
      auto* l = root_->Find<TGuiLabel>("Dl_" + std::to_string(i));
      ASSERT_NE(l, nullptr) << i;
      EXPECT_TRUE(Inside(*l, b.left, 40, b.right, 180)) << "Dl_" << i;
      EXPECT_EQ(l->Font.style.color, 0xFF2E3324u) << "Dl_" << i;
    }
  }
}

TEST_F(ShippedLayout, BriefingSkipButtonFitsBothOfItsPlaces) {
  // Skip starts at x 400 beside next; on the last page it takes next's place at x 584.
  const TGuiControl* skip = Find("b_zastavka_skip");
  const TGuiControl* next = Find("b_zastavka_next");
  ASSERT_TRUE(skip && next);
  EXPECT_EQ(skip->Left(), 400);
  EXPECT_EQ(next->Left(), 584);
  EXPECT_LE(584 + skip->Width(), 800);
  // This is the tighter of the two limits: beside next, skip may be at most 184 wide, while at x
  // 584 it could be 216.
  EXPECT_LE(400 + skip->Width(), next->Left());
}

TEST_F(ShippedLayout, HelpButtonsStayClearOfThePage) {
  // The help sprite writes up to six 20-pixel lines from 90 pixels below the panel's top.
  const TGuiControl* help = Find("scr_help");
  ASSERT_NE(help, nullptr);
  for (const char* name : {"b_help_back", "b_help_previous", "b_help_next"}) {
    const TGuiControl* b = Find(name);
    ASSERT_NE(b, nullptr) << name;
    // The page may reach 90 + 120 = 210 pixels below the panel's top, and a button may start
    // exactly there. The panel's top is subtracted because the positions share one origin.
    EXPECT_GE(b->Top() - help->Top(), 90 + 6 * 20) << name;
  }
}

// Pictures and fonts of the archives by name: frames and frame size.
class ShippedLayoutResources : public ShippedLayout {
 protected:
  // This hides the base class's function of the same name, and the test framework calls only this
  // one. Without the call below root_ would stay null and every test here would fail in SetUp.
  static void SetUpTestSuite() {
    ShippedLayout::SetUpTestSuite();
    for (const char* file : {"Data/data.fgg", "Data/gdata.fgg", "Data/data1.fgg"}) {
      Archive a;
      ASSERT_TRUE(a.Open(GameFile(file))) << a.Error();
      // Entries are copied, so they outlast the archive, which closes at the end of each round. If
      // two archives hold the same picture name, the one opened later wins.
      for (const ManifestImage& im : a.Contents().images) (*images_)[im.name] = im;
      for (const ManifestFont& f : a.Contents().fonts) fonts_->insert(f.name);
    }
  }
  static std::map<std::string, ManifestImage>* images_;
  static std::set<std::string>* fonts_;
};
std::map<std::string, ManifestImage>* ShippedLayoutResources::images_ =
    new std::map<std::string, ManifestImage>;
std::set<std::string>* ShippedLayoutResources::fonts_ = new std::set<std::string>;

TEST_F(ShippedLayoutResources, PicturesExistAtTheSizeTheyAreDrawn) {
  ForEachBelow(root_->Top(), [&](const TGuiControl& c) {
    std::string image;
    // Only forms and buttons are asked for a picture; for other classes `image` stays empty and
    // the control is skipped.
    if (auto* f = dynamic_cast<const TGuiForm*>(&c)) image = f->Image;
    if (auto* b = dynamic_cast<const TGuiButton*>(&c)) image = b->Image;
    if (image.empty()) return;
    auto it = images_->find(image);
    // Inside a lambda a fatal assertion leaves only that call. The missing entry is not
    // dereferenced, and the walk goes on to the next control.
    ASSERT_NE(it, images_->end()) << c.Name << " names the missing picture " << image;
    // Stretched over the control: only an exact fit keeps rivets and rims round.
    EXPECT_EQ(it->second.patternWidth, c.Width()) << c.Name << " " << image;
    EXPECT_EQ(it->second.patternHeight, c.Height()) << c.Name << " " << image;
    if (auto* b = dynamic_cast<const TGuiButton*>(&c)) {
      // Glyph numbers count from 0, so a highest glyph of 1 needs at least two frames. A glyph of
      // -1 does not raise the maximum.
      const int highest = std::max({b->NormalGlyph, b->ClickedGlyph, b->DisabledGlyph, b->HoverGlyph});
      EXPECT_GT(it->second.patternCount, highest) << c.Name << " " << image;
    }
  });
}

TEST_F(ShippedLayoutResources, TabsAndTogglesHaveBothLooks) {
  // The game sets all three glyph numbers to 0 or 1 to show a tab or an option's state.
  for (const char* name :
       {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard", "b_fullscreen", "b_antialias"}) {
    auto* b = root_->Find<TGuiButton>(name);
    ASSERT_NE(b, nullptr) << name;
    auto it = images_->find(b->Image);
    ASSERT_NE(it, images_->end()) << name;
    // Glyphs 0 and 1 are both needed, and the layout alone may name just one of them, so the
    // general picture test could miss a picture with a single frame.
    EXPECT_GE(it->second.patternCount, 2) << name;
    // Under the pointer the look is brightened, not swapped for another state's picture.
    EXPECT_EQ(b->HoverGlyph, -1) << name;
  }
}

TEST_F(ShippedLayoutResources, EveryFontFaceIsLoaded) {
  ForEachBelow(root_->Top(), [&](const TGuiControl& c) {
    // Buttons and edits carry a second font for the disabled state. Both faces are collected, so a
    // missing one is found even if the control starts enabled.
    std::vector<std::string> faces;
    if (auto* l = dynamic_cast<const TGuiLabel*>(&c)) faces = {l->Font.face};
    if (auto* b = dynamic_cast<const TGuiButton*>(&c)) faces = {b->Font.face, b->DisabledFont.face};
    if (auto* e = dynamic_cast<const TGuiEdit*>(&c)) faces = {e->Font.face, e->DisabledFont.face};
    if (auto* l = dynamic_cast<const TGuiListBox*>(&c)) faces = {l->Font.face};
    for (const std::string& f : faces)
      EXPECT_TRUE(fonts_->count(f)) << c.Name << " uses the missing font " << f;
  });
}

}  // namespace
}  // namespace zx
