/*
 * Drives the control tree with simulated mouse, pointer and key input and checks the result
 * through control state, click handlers and the commands a recording canvas collects. Tests build
 * a small tree under gui.Top(), send events through the root and then ask which control was hit,
 * focused, hovered or drawn. Child order carries much of this: the first child is in front, so it
 * is hit first and drawn last. Positions are screen coordinates at every depth, not offsets from
 * the parent.
 */
#include "platform/gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zx {
namespace {

class GuiTest : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture, so no control, image or recorded command carries over
  // from one test to the next.
  void SetUp() override {
    auto f = std::make_unique<TFont>();
    f->name = "PumpDemiBoldLet";
    f->size = 20;  // 11 pixels a character on the recording canvas
    f->height = 24;
    fonts.Add(std::move(f));
    gui.SetCanvas(&canvas);
  }
  // Registers a picture without pixels, which is enough because the canvas just records draws. The
  // sub-images lie side by side in one row: three of width 100 make a 300-pixel texture. The list
  // owns the image and the returned pointer only borrows it.
  TImage* AddImage(const std::string& name, int w, int h, int patterns) {
    auto img = std::make_unique<TImage>();
    img->name = name;
    img->patternWidth = w;
    img->patternHeight = h;
    img->patternCount = patterns;
    img->textureWidth = w * patterns;
    img->textureHeight = h;
    return images.Add(std::move(img));
  }
  // A full click with the left button. Press and release share one point, so both reach the same
  // control unless a handler changes the tree.
  void Click(int x, int y) {
    gui.MouseButton(x, y, 0, true);
    gui.MouseButton(x, y, 0, false);
  }
  // The parent owns the new control, and the pointer is good until the tree is cleared. Successive
  // calls add from front to back, so the first control added covers later ones that overlap it.
  template <class T>
  T* AddTo(TGuiControl& parent, const std::string& name, int x, int y, int w, int h) {
    T* c = parent.Add<T>();
    c->Name = name;
    c->SetBounds(x, y, w, h);
    return c;
  }

  ImageList images;
  FontList fonts;
  RecordingCanvas canvas;
  // Declared last so that it is destroyed first, while the lists and the canvas it points to still
  // exist.
  GuiRoot gui{&images, &fonts};
};

// Two overlapping buttons on a panel: "front" (the first child) over "back".
struct RouteCase {
  const char* what;
  // Set flags switch something off, so a row of four false values means a fully working screen.
  bool hideFront, disableFront, hidePanel, disablePanel;
  int pressX, pressY, releaseX, releaseY, button;
  // Names of the controls whose handlers should run, in order; empty when the input must not count
  // as a click.
  std::vector<std::string> clicked;
};

// The panel spans x 50 to 450, the front button 100 to 200 and the back one 140 to 290. So x 150
// lies on both buttons, 250 on the back one alone, 110 on the front one alone, and (20, 20) is
// outside the panel.
TEST_F(GuiTest, ClicksGoToTheTopmostVisibleEnabledControlPressedAndReleasedOnIt) {
  const RouteCase cases[] = {
      {"overlap goes to the front", false, false, false, false, 150, 120, 150, 120, 0, {"front"}},
      {"only the back one here", false, false, false, false, 250, 120, 250, 120, 0, {"back"}},
      {"disabled front lets it through", false, true, false, false, 150, 120, 150, 120, 0, {"back"}},
      {"hidden front lets it through", true, false, false, false, 150, 120, 150, 120, 0, {"back"}},
      {"hidden panel hides its buttons", false, false, true, false, 150, 120, 150, 120, 0, {}},
      {"disabled panel disables its buttons", false, false, false, true, 150, 120, 150, 120, 0, {}},
      {"press outside, release inside", false, false, false, false, 20, 20, 150, 120, 0, {}},
      {"press inside, release outside", false, false, false, false, 150, 120, 20, 20, 0, {}},
      {"press front, release on back", false, false, false, false, 110, 120, 250, 120, 0, {}},
      {"right button does not click", false, false, false, false, 150, 120, 150, 120, 1, {}},
  };
  for (const RouteCase& c : cases) {
    // Starts each case with an empty tree. It also drops the controls of the previous case, whose
    // handlers refer to a vector that no longer exists.
    gui.Clear();
    auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_test", 50, 50, 400, 300);
    auto* front = AddTo<TGuiButton>(*panel, "front", 100, 100, 100, 40);
    auto* back = AddTo<TGuiButton>(*panel, "back", 140, 100, 150, 40);
    std::vector<std::string> clicked;
    auto record = [&clicked](TGuiControl& sender) { clicked.push_back(sender.Name); };
    // The panel records too, so a click that wrongly falls through to the background shows up as
    // an extra name.
    front->OnClick = back->OnClick = panel->OnClick = record;
    front->SetVisible(!c.hideFront);
    front->SetEnabled(!c.disableFront);
    panel->SetVisible(!c.hidePanel);
    panel->SetEnabled(!c.disablePanel);
    gui.MouseButton(c.pressX, c.pressY, c.button, true);
    gui.MouseButton(c.releaseX, c.releaseY, c.button, false);
    EXPECT_EQ(clicked, c.clicked) << c.what;
  }
}

// Several presses and releases can arrive in one tick, so they must be handled one by one in order
// and not reduced to a final button state.
TEST_F(GuiTest, HandleInputRoutesTheTicksClicksInOrderAndTracksHover) {
  auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_a", 0, 0, 800, 600);
  auto* b = AddTo<TGuiButton>(*panel, "b_a_go", 100, 100, 100, 40);
  int clicks = 0;
  b->OnClick = [&clicks](TGuiControl&) { ++clicks; };
  InputState in;
  // The first pair is a complete click. The second press is released away from the button and must
  // not count, which leaves one click.
  in.clicks = {{120, 110, 0, true}, {120, 110, 0, false}, {120, 110, 0, true}, {500, 500, 0, false}};
  in.pointerX = 130;
  in.pointerY = 120;
  gui.HandleInput(in);
  EXPECT_EQ(clicks, 1);
  // Hover follows the pointer position (130, 120), not the last release at (500, 500).
  EXPECT_EQ(gui.Hovered(), b);
  in.clicks.clear();
  in.pointerX = 500;
  gui.HandleInput(in);
  EXPECT_EQ(gui.Hovered(), panel);
}

// Children store screen positions, so moving a panel has to shift its whole subtree by the same
// distance. SetLeft(300) moves by 200 and SetTop(-500) by -550: the button goes from 130, 80 to
// 330, -470.
TEST_F(GuiTest, MovingAPanelCarriesItsChildrenAndKeepsSizes) {
  auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_m", 100, 50, 300, 200);
  auto* inner = AddTo<TGuiForm>(*panel, "inner", 120, 70, 100, 100);
  auto* button = AddTo<TGuiButton>(*inner, "b_m_x", 130, 80, 60, 20);
  panel->SetLeft(300);
  panel->SetTop(-500);
  EXPECT_EQ(panel->Left(), 300);
  EXPECT_EQ(panel->Top(), -500);
  EXPECT_EQ(inner->Left(), 320);
  EXPECT_EQ(inner->Top(), -480);
  EXPECT_EQ(button->Left(), 330);
  EXPECT_EQ(button->Top(), -470);
  EXPECT_EQ(button->Width(), 60);
  EXPECT_EQ(button->Height(), 20);
  EXPECT_EQ(panel->Width(), 300);
  // Hit testing follows the move.
  panel->SetPosition(0, 0);
  // The move back shifts by -300 and 500, which puts the button at 30, 30 with size 60 by 20,
  // around the tested point.
  EXPECT_EQ(gui.ControlAt(35, 35), button);
}

// Drawing and hit testing read the same child list in opposite directions, so each reorder is
// checked through both. Bringing c forward makes the list c, a, b, which draws as b, a, c.
TEST_F(GuiTest, BringToFrontAndSendToBackReorderDrawingAndClicks) {
  AddImage("pic_a", 100, 100, 1);
  AddImage("pic_b", 100, 100, 1);
  AddImage("pic_c", 100, 100, 1);
  std::vector<TGuiForm*> panels;
  for (const char* name : {"a", "b", "c"}) {
    auto* p = AddTo<TGuiForm>(gui.Top(), name, 0, 0, 100, 100);
    p->Image = std::string("pic_") + name;
    panels.push_back(p);
  }
  auto drawOrder = [this] {
    canvas.Clear();
    gui.DrawGui(canvas);
    std::vector<std::string> names = canvas.ImageNames();
    // Draws without a picture are recorded with an empty name and are removed, leaving the panels'
    // own images.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
  };
  // The first child is drawn last, on top.
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"pic_c", "pic_b", "pic_a"}));
  EXPECT_EQ(gui.ControlAt(50, 50), panels[0]);
  panels[2]->BringToFront();
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"pic_b", "pic_a", "pic_c"}));
  EXPECT_EQ(gui.ControlAt(50, 50), panels[2]);
  panels[2]->SendToBack();
  EXPECT_EQ(gui.Top().ChildAt(0), panels[0]);
  EXPECT_EQ(gui.Top().ChildAt(2), panels[2]);
  panels[0]->SetVisible(false);
  EXPECT_EQ(drawOrder(), (std::vector<std::string>{"pic_c", "pic_b"}));
  EXPECT_EQ(gui.ControlAt(50, 50), panels[1]);
}

// Names need not be unique, and a search returns the first match. The whole name has to match, so
// "hell" finds nothing.
TEST_F(GuiTest, FindControlSearchesTheWholeTreeWithoutRegardToCase) {
  auto* p1 = AddTo<TGuiForm>(gui.Top(), "scr_one", 0, 0, 10, 10);
  auto* p2 = AddTo<TGuiForm>(gui.Top(), "scr_two", 0, 0, 10, 10);
  auto* deep = AddTo<TGuiForm>(*p2, "box", 0, 0, 10, 10);
  auto* label = AddTo<TGuiLabel>(*deep, "hello", 0, 0, 10, 10);
  AddTo<TGuiLabel>(*p1, "twin", 0, 0, 10, 10);
  AddTo<TGuiLabel>(*p2, "twin", 0, 0, 10, 10);
  EXPECT_EQ(gui.FindControl("hello"), label);
  EXPECT_EQ(gui.FindControl("HELLO"), label);
  EXPECT_EQ(gui.FindControl("scr_two"), p2);
  EXPECT_EQ(gui.FindControl("twin")->Parent(), p1);  // depth first, front to back
  EXPECT_EQ(gui.FindControl("hell"), nullptr);
  EXPECT_EQ(gui.Find<TGuiLabel>("hello"), label);
  // The name exists but belongs to a label, so the typed lookup gives null instead of a pointer of
  // the wrong type.
  EXPECT_EQ(gui.Find<TGuiButton>("hello"), nullptr);
  gui.Clear();
  EXPECT_EQ(gui.FindControl("hello"), nullptr);
  EXPECT_EQ(gui.Top().ChildCount(), 0);
}

// Keys go to the focused control, so the list's selection shows where the focus is: Down must
// leave it alone once the button has been pressed.
TEST_F(GuiTest, PressesMoveTheFocusAndHidingTakesItAway) {
  auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_f", 0, 0, 400, 400);
  auto* list = AddTo<TGuiListBox>(*panel, "players", 10, 10, 200, 200);
  auto* button = AddTo<TGuiButton>(*panel, "b_f", 250, 10, 100, 40);
  list->Items = {"one", "two", "three"};
  Click(50, 50);
  EXPECT_EQ(gui.Focused(), list);
  gui.KeyDown(40, false);  // Down goes to the focused list
  const int afterDown = list->ItemIndex();
  Click(260, 20);
  EXPECT_EQ(gui.Focused(), button);
  gui.KeyDown(40, false);  // now it goes nowhere useful
  EXPECT_EQ(list->ItemIndex(), afterDown);
  list->SetFocus();
  // The list itself stays marked visible. Hiding its parent is enough to take the focus, since
  // otherwise keys would still reach a control nobody can see.
  panel->SetVisible(false);
  EXPECT_EQ(gui.Focused(), nullptr);
  panel->SetVisible(true);
  Click(700, 500);  // empty space clears the focus
  EXPECT_EQ(gui.Focused(), nullptr);
}

// The pressed look needs both a held button and the pointer over the control; disabling the button
// picks the third glyph.
TEST_F(GuiTest, ButtonGlyphFollowsPressAndEnabled) {
  TImage* pic = AddImage("btn", 100, 40, 3);
  auto* b = AddTo<TGuiButton>(gui.Top(), "b_g", 0, 0, 100, 40);
  b->Image = "btn";
  b->NormalGlyph = 0;
  b->ClickedGlyph = 1;
  b->DisabledGlyph = 2;
  // Redraws and returns the sub-image of the first normal draw of the picture. The blend test
  // leaves out the additive pass that a hovered picture button gets, and -1 means the picture was
  // not drawn.
  auto glyphDrawn = [&] {
    canvas.Clear();
    gui.DrawGui(canvas);
    for (const DrawCmd& c : canvas.Commands())
      if (c.image == pic && c.fx == kFxBlend) return c.pattern;
    return -1;
  };
  EXPECT_EQ(glyphDrawn(), 0);
  gui.MouseButton(10, 10, 0, true);
  EXPECT_EQ(glyphDrawn(), 1);
  gui.PointerMove(300, 300);  // dragged off: not pressed any more
  EXPECT_EQ(glyphDrawn(), 0);
  // Ends the press before the button is disabled, so the next glyph depends on the enabled state
  // alone.
  gui.MouseButton(300, 300, 0, false);
  b->SetEnabled(false);
  EXPECT_EQ(glyphDrawn(), 2);
  // The toggle look: all three glyphs alike show that sub-image whatever happens.
  b->SetEnabled(true);
  b->NormalGlyph = b->ClickedGlyph = b->DisabledGlyph = 1;
  gui.MouseButton(10, 10, 0, true);
  EXPECT_EQ(glyphDrawn(), 1);
}

// A button with a picture shows hover by one extra additive draw, while a button without one
// changes its colours instead.
TEST_F(GuiTest, HoverBrightensAPictureButtonAndLightsAPlainOne) {
  AddImage("btn", 100, 40, 2);
  auto* pic = AddTo<TGuiButton>(gui.Top(), "b_pic", 0, 0, 100, 40);
  pic->Image = "btn";
  auto* plain = AddTo<TGuiButton>(gui.Top(), "b_plain", 0, 100, 100, 40);
  plain->Caption = "Go";
  // Clears the old commands, draws a new frame and counts its additive draws. Some calls below
  // ignore the count and need just the new frame.
  auto countAdd = [this] {
    canvas.Clear();
    gui.DrawGui(canvas);
    return std::count_if(canvas.Commands().begin(), canvas.Commands().end(),
                         [](const DrawCmd& c) { return c.fx == kFxAdd; });
  };
  // Looks at the frame recorded last and does not draw, so countAdd() has to run after a state
  // change before this is asked again.
  auto hasColor = [this](Argb color) {
    return std::any_of(canvas.Commands().begin(), canvas.Commands().end(),
                       [color](const DrawCmd& c) { return c.colors[0] == color; });
  };
  gui.PointerMove(500, 500);
  EXPECT_EQ(countAdd(), 0);
  EXPECT_TRUE(hasColor(kGuiPanel));
  EXPECT_TRUE(hasColor(kGuiText));  // the caption
  EXPECT_FALSE(hasColor(kGuiHighlight));
  gui.PointerMove(10, 10);
  EXPECT_EQ(countAdd(), 1);
  gui.PointerMove(10, 110);
  countAdd();
  EXPECT_TRUE(hasColor(kGuiHighlight));  // border and caption light up
  // The pointer is still over the button, so this also shows that a disabled button does not light
  // up.
  plain->SetEnabled(false);
  countAdd();
  EXPECT_FALSE(hasColor(kGuiPanel));  // the dimmed panel
  EXPECT_FALSE(hasColor(kGuiHighlight));
}

// Covers the row under the pointer, scrolling that follows the selection, the scroll strip and
// indexes that do not fit the list.
TEST_F(GuiTest, ListBoxSelectsByClickAndScrollsToTheSelection) {
  auto* list = AddTo<TGuiListBox>(gui.Top(), "players", 0, 0, 200, 100);
  list->ItemHeight = 20;
  for (int i = 0; i < 10; ++i) list->Items.push_back("player " + std::to_string(i));
  const int rows = list->VisibleRows();
  // The border and padding take 6 pixels at top and bottom, leaving 88. At 20 pixels a row that is
  // 4 whole rows, and the rest is not counted.
  ASSERT_EQ(rows, (100 - 2 * (2 + 4)) / 20);
  // y is 51; without the 6 pixels above the first row that is 45, and 45 / 20 gives row index 2.
  Click(50, 6 + 20 * 2 + 5);  // the third row
  EXPECT_EQ(list->ItemIndex(), 2);
  list->SetItemIndex(9);
  // The list scrolls just far enough to make the last row visible: with 4 rows shown, the top one
  // is 6.
  EXPECT_EQ(list->TopIndex(), 10 - rows);
  list->SetItemIndex(0);
  EXPECT_EQ(list->TopIndex(), 0);
  Click(195, 90);  // the lower half of the scroll strip
  EXPECT_EQ(list->TopIndex(), 1);
  // Using the scroll strip moves the view by one row and leaves the selection alone, even though
  // row 0 is now out of sight.
  EXPECT_EQ(list->ItemIndex(), 0);
  // Ten rows give indexes 0 to 9, so 12 clears the selection instead of moving to the nearest row.
  list->SetItemIndex(12);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(3);
  list->Items.clear();  // refilled by the game: a stale index selects nothing
  EXPECT_EQ(list->ItemIndex(), -1);
  // A click where a row used to be must not select anything in an empty list.
  Click(50, 10);
  EXPECT_EQ(list->ItemIndex(), -1);
}

// Theta may lie outside the range, and the fraction is then held at 0 or 1: 125 of 250 gives 0.5,
// -10 gives 0 and 265 gives 1.
TEST_F(GuiTest, GaugeShowsThetaWithinItsRange) {
  auto* g = AddTo<TGuiGauge>(gui.Top(), "bar_music", 0, 0, 208, 20);
  g->MinValue = 0;
  g->MaxValue = 250;
  // A colour chosen to stand out, so the bar can be picked from the recorded commands.
  g->Bar = GuiFill::Solid(0xFF123456);
  const struct { float theta, fraction; } cases[] = {{0, 0}, {125, 0.5f}, {250, 1}, {-10, 0}, {265, 1}};
  for (auto c : cases) {
    g->Theta = c.theta;
    EXPECT_FLOAT_EQ(g->Fraction(), c.fraction) << c.theta;
  }
  g->Theta = 125;
  canvas.Clear();
  gui.DrawGui(canvas);
  // Takes the greatest right-hand x among the draws in the bar's colour, which works whether the
  // bar is drawn in one piece or several.
  float right = 0;
  for (const DrawCmd& c : canvas.Commands())
    if (c.colors[0] == g->Bar.colors[0]) right = std::max(right, c.pts[2].x);
  EXPECT_FLOAT_EQ(right, 4 + 100);  // half of the 200-pixel inner bar
  // With minimum and maximum equal there is no range to divide by, and the fraction has to be 0
  // rather than a division by zero.
  g->MaxValue = g->MinValue;
  EXPECT_FLOAT_EQ(g->Fraction(), 0);
}

// Toggling happens in addition to the control's own click handler, so both clicks on the check box
// are counted.
TEST_F(GuiTest, CheckBoxesToggleAndRadioButtonsClearTheirGroup) {
  auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_r", 0, 0, 400, 400);
  auto* check = AddTo<TGuiCheckBox>(*panel, "c", 0, 0, 100, 20);
  auto* r1 = AddTo<TGuiRadioButton>(*panel, "r1", 0, 30, 100, 20);
  auto* r2 = AddTo<TGuiRadioButton>(*panel, "r2", 0, 60, 100, 20);
  auto* other = AddTo<TGuiRadioButton>(*panel, "r3", 0, 90, 100, 20);
  // r1 and r2 keep the default group. This one has the same parent but another GroupIndex, so
  // clicking them must not clear it.
  other->GroupIndex = 1;
  other->Checked = true;
  int clicks = 0;
  check->OnClick = [&clicks](TGuiControl&) { ++clicks; };
  Click(5, 5);
  EXPECT_TRUE(check->Checked);
  Click(5, 5);
  EXPECT_FALSE(check->Checked);
  EXPECT_EQ(clicks, 2);
  Click(5, 35);
  EXPECT_TRUE(r1->Checked);
  Click(5, 65);
  EXPECT_FALSE(r1->Checked);
  EXPECT_TRUE(r2->Checked);
  EXPECT_TRUE(other->Checked);  // another group
}

// A handler may change the tree and its own control while the click is still being delivered, as
// buttons that close their screen do.
TEST_F(GuiTest, ClickHandlersMayHideTheirPanelAndRebindThemselves) {
  auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_h", 0, 0, 400, 400);
  auto* b = AddTo<TGuiButton>(*panel, "b_h", 10, 10, 100, 40);
  int first = 0, second = 0;
  b->OnClick = [&](TGuiControl& sender) {
    ++first;
    panel->SetVisible(false);
    // This replaces the callable that is running right now, so it comes last, after the captured
    // counter and panel have been used.
    sender.OnClick = [&second](TGuiControl&) { ++second; };
  };
  Click(20, 20);
  // Neither counter may move: the panel is hidden, so the new handler is in place but cannot be
  // reached yet.
  Click(20, 20);  // hidden now
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  panel->SetVisible(true);
  Click(20, 20);
  EXPECT_EQ(second, 1);
}

// The label and the picture are added first and so lie in front of the button with the same
// bounds. Both are visible and enabled, yet hit testing passes over them.
TEST_F(GuiTest, LabelsAndPicturesLetClicksThroughToTheButtonBeneath) {
  auto* panel = AddTo<TGuiForm>(gui.Top(), "scr_l", 0, 0, 400, 400);
  AddTo<TGuiLabel>(*panel, "name1", 0, 0, 200, 40)->Caption = "Ivan";
  AddTo<TGuiPaint>(*panel, "shade", 0, 0, 200, 40);
  auto* b = AddTo<TGuiButton>(*panel, "b_l", 0, 0, 200, 40);
  EXPECT_EQ(gui.ControlAt(10, 10), b);
}

}  // namespace
}  // namespace zx
