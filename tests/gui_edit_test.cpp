/*
 * Sends mouse, key and character events into a GUI root and checks what its edit boxes then hold,
 * show and draw. The fixture builds a fresh root, panel and session for a test; AddEdit makes a
 * plain text box and AddKeyBoxes makes three that capture a key. The capture boxes share the
 * session's two sets of free keys: a waiting box gives its key back and takes one again when the
 * capture ends, so results depend on the order of clicks and keys. Key names and the free-key
 * functions are also tested on their own, without a GUI.
 */
#include "controls/gui_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "platform/gui.h"
#include "platform/input.h"

namespace zx {
namespace {

constexpr int kBack = 8, kTab = 9, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDel = 46;

class EditTest : public ::testing::Test {
 protected:
  // The click and scroll tests work out pixels from this font's 11 a character, so another size
  // here breaks their sums.
  void SetUp() override {
    auto f = std::make_unique<TFont>();
    f->name = "PumpDemiBoldLet";
    f->size = 20;  // 11 pixels a character on the recording canvas
    f->height = 16;
    fonts.Add(std::move(f));
    gui.SetCanvas(&canvas);
    panel = gui.Add<TGuiForm>();
    panel->Name = "scr_test";
    panel->SetBounds(0, 0, 800, 600);
    // Both sets start full, so a key counts as taken only once a box or a test reserves it.
    session.AllowedKeys = AssignableKeys();
    session.AllowedSpecialKeys = AssignableSpecialKeys();
  }
  // The box goes on whatever `panel` points at. A test that clears the root or wants a second
  // panel must reassign `panel` before it calls this.
  TGuiEdit* AddEdit(const std::string& name, int x, int y, int w = 100, int h = 20) {
    auto* e = panel->Add<TGuiEdit>();
    e->Name = name;
    e->SetBounds(x, y, w, h);
    e->KeySession = &session;
    return e;
  }
  // spec1..spec3 holding Right, Left and Space, as the controls screen fills them.
  std::vector<TGuiEdit*> AddKeyBoxes() {
    std::vector<TGuiEdit*> boxes;
    const int keys[] = {kRight, kLeft, 32};
    const char* names[] = {"spec1", "spec2", "spec3"};
    for (int i = 0; i < 3; ++i) {
      // The boxes are 20 high with tops at 100, 140 and 180, so clicks at y 110, 150 and 190 land
      // in spec1, spec2 and spec3.
      TGuiEdit* e = AddEdit(names[i], 100, 100 + 40 * i);
      e->Tag = "1";
      e->KeyCell = keys[i];
      e->SetText(KeyName(keys[i]));
      // Filling the box does not go through a capture, so the key is reserved by hand. Otherwise
      // Left would look free while spec2 shows it.
      ReserveKey(session, keys[i]);
      boxes.push_back(e);
    }
    return boxes;
  }
  void Click(int x, int y) {
    gui.MouseButton(x, y, 0, true);
    gui.MouseButton(x, y, 0, false);
  }
  // Sends character events only, with no key-down before them. Editing keys and special keys go
  // through gui.KeyDown, and the capture tests rely on the two paths being separate.
  void Type(const std::string& s) {
    for (char c : s) gui.KeyPress(c);
  }
  // Draws one frame and looks for a command in the selector's first colour. The canvas is cleared
  // first so an earlier frame cannot count, and nothing else drawn may use that colour or the
  // answer is wrongly true.
  bool SelectorDrawn(const TGuiEdit& e) {
    canvas.Clear();
    gui.DrawGui(canvas);
    return std::any_of(canvas.Commands().begin(), canvas.Commands().end(),
                       [&e](const DrawCmd& c) { return c.colors[0] == e.Selector.colors[0]; });
  }

  ImageList images;
  FontList fonts;
  RecordingCanvas canvas;
  // The root is given pointers to the lists above and later to the canvas. Members are destroyed
  // in reverse order, so these three must be declared before it to outlive it.
  GuiRoot gui{&images, &fonts};
  TGuiForm* panel = nullptr;
  Session session;
};

// One row is played in a fixed order: set `start`, press Home, press Right `caretFromHome` times,
// press `keys`, type `typed`, then compare. Thus "abc" with 1 and "X" puts the X after the a and
// leaves the caret at 2.
struct KeyCase {
  const char* start;
  int caretFromHome;  // Right presses after Home
  std::vector<int> keys;
  const char* typed;
  const char* text;
  int caret;
};

TEST_F(EditTest, EditingKeysChangeTextAndCaret) {
  // The caret stops at both ends. In the End, Left, Left, Right row it goes 0, 3, 2, 1, 2; in the
  // row after it, Left at 0 does nothing and five Rights stop at 3.
  const KeyCase cases[] = {
      {"abc", 3, {kBack}, "", "ab", 2},
      {"abc", 0, {kBack}, "", "abc", 0},
      {"abc", 1, {kDel}, "", "ac", 1},
      {"abc", 3, {kDel}, "", "abc", 3},
      {"abc", 1, {}, "X", "aXbc", 2},
      {"abc", 3, {kHome}, "X", "Xabc", 1},
      {"abc", 0, {kEnd, kLeft, kLeft, kRight}, "", "abc", 2},
      {"abc", 0, {kLeft, kRight, kRight, kRight, kRight, kRight}, "", "abc", 3},
      {"", 0, {}, "\xE9\x01~ \x7F", "~ ", 2},  // printable ASCII only
      {"ab", 1, {kUp}, "", "ab", 1},
  };
  for (const KeyCase& c : cases) {
    gui.Clear();
    // Clear drops the old tree, so `panel` must point at a new form before AddEdit uses it.
    panel = gui.Add<TGuiForm>();
    TGuiEdit* e = AddEdit("edit_name", 10, 10);
    e->SetText(c.start);
    e->SetFocus();
    // Setting text leaves the caret at its end, so Home gives the counted Right presses a known
    // start.
    gui.KeyDown(kHome, false);
    for (int i = 0; i < c.caretFromHome; ++i) gui.KeyDown(kRight, false);
    for (int k : c.keys) gui.KeyDown(k, false);
    Type(c.typed);
    EXPECT_EQ(e->Text(), c.text) << c.start << " / " << c.text;
    EXPECT_EQ(e->CaretPos(), c.caret) << c.start << " / " << c.text;
  }
}

TEST_F(EditTest, ReadOnlyRefusesChangesButMovesTheCaret) {
  TGuiEdit* e = AddEdit("edit_name", 10, 10);
  e->SetText("abc");
  e->ReadOnly = true;
  gui.SetFocus(e);
  gui.ClipboardText = [] { return std::string("zzz"); };
  // Backspace is pressed at the end and Delete after Home, so each would have a letter to remove
  // if the box were not read-only.
  gui.KeyDown(kBack, false);
  gui.KeyDown(kHome, false);
  gui.KeyDown(kDel, false);
  gui.KeyDown('V', true);
  Type("q");
  EXPECT_EQ(e->Text(), "abc");
  EXPECT_EQ(e->CaretPos(), 0);
}

TEST_F(EditTest, MaxLengthCutsTypingSetTextAndPaste) {
  TGuiEdit* e = AddEdit("edit_name", 10, 10);
  e->SetMaxLength(5);
  e->SetFocus();
  Type("abcdefg");
  EXPECT_EQ(e->Text(), "abcde");
  e->SetText("123456789");
  EXPECT_EQ(e->Text(), "12345");
  EXPECT_EQ(e->CaretPos(), 5);
  // Lowering the limit cuts text already in the box and pulls the caret back with it, from 5 to 3.
  e->SetMaxLength(3);
  EXPECT_EQ(e->Text(), "123");
  EXPECT_EQ(e->CaretPos(), 3);
  e->SetMaxLength(5);
  e->SetText("ab");
  gui.KeyDown(kHome, false);
  gui.KeyDown(kRight, false);
  // With the caret at 1, pasting XYZW into "ab" would give "aXYZWb", six characters. The cut to 5
  // takes the old b at the end, not the last pasted letter.
  gui.ClipboardText = [] { return std::string("XYZW"); };
  gui.KeyDown('V', true);
  EXPECT_EQ(e->Text(), "aXYZW");
  EXPECT_EQ(e->CaretPos(), 5);
  // A limit of 0 means no limit, so the full box grows again.
  e->SetMaxLength(0);
  Type("more");
  EXPECT_EQ(e->Text(), "aXYZWmore");
}

TEST_F(EditTest, PasteTrimsAndDropsWhatCannotBeTyped) {
  TGuiEdit* e = AddEdit("e_ycountry", 10, 10, 400);
  e->SetText("<>");
  e->SetFocus();
  gui.KeyDown(kLeft, false);
  // The literal is split because a hex escape runs on through hex digits and would swallow the d.
  // Outer blanks are trimmed, and the tab and the two bytes above ASCII are dropped, which leaves
  // the six characters Abcd!~ and moves the caret from 1 to 7.
  std::string clip =
      "  Ab\tc\xE9\xF0"
      "d!~ \r\n";
  gui.ClipboardText = [&clip] { return clip; };
  gui.KeyDown('V', false);  // without Ctrl nothing is pasted
  EXPECT_EQ(e->Text(), "<>");
  InputState in;
  // This path carries no Ctrl flag as gui.KeyDown does; HandleInput has to work it out from key 17
  // being held.
  in.KeyDown(17);  // Ctrl, held
  in.KeyDown('V');
  gui.HandleInput(in);
  EXPECT_EQ(e->Text(), "<Abcd!~>");
  EXPECT_EQ(e->CaretPos(), 7);
  clip = "\xC2\xE0\xED\xFF";  // Cyrillic only: nothing to insert
  gui.KeyDown('V', true);
  EXPECT_EQ(e->Text(), "<Abcd!~>");
}

TEST_F(EditTest, OnChangeRunsOnlyWhenTheTextChanges) {
  TGuiEdit* e = AddEdit("edit_name", 10, 10);
  std::vector<std::string> seen;
  // The handler reads the text when it is called, so the list also proves that the box is updated
  // before OnChange runs. Setting "ab" twice, moving the caret and Backspace at 0 add no entry.
  e->OnChange = [&seen](TGuiControl& c) { seen.push_back(c.Text()); };
  e->SetFocus();
  e->SetText("ab");
  e->SetText("ab");
  Type("c");
  gui.KeyDown(kLeft, false);
  gui.KeyDown(kHome, false);
  gui.KeyDown(kBack, false);  // at position 0: nothing
  gui.KeyDown(kDel, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "abc", "bc"}));
}

TEST_F(EditTest, TabCyclesThroughSiblingEditsInTabOrder) {
  TGuiEdit* a = AddEdit("a", 0, 0);
  TGuiEdit* b = AddEdit("b", 0, 30);
  TGuiEdit* c = AddEdit("c", 0, 60);
  EXPECT_EQ(a->TabOrder(), 0);
  EXPECT_EQ(b->TabOrder(), 1);
  EXPECT_EQ(c->TabOrder(), 2);
  // Taking b's number pushes b (and then c) up, so numbers stay distinct.
  c->SetTabOrder(1);
  EXPECT_EQ(b->TabOrder(), 2);
  // Here c moves from 1 to 2 and b from 2 to 3; nobody fills the 0 that a leaves.
  a->SetTabOrder(1);
  EXPECT_EQ(c->TabOrder(), 2);
  EXPECT_EQ(b->TabOrder(), 3);
  // Order now: a(1), c(2), b(3).
  a->SetFocus();
  std::vector<std::string> order;
  // Four presses for three boxes show the wrap from the last back to a, and the cycle starting
  // over.
  for (int i = 0; i < 4; ++i) {
    gui.KeyDown(kTab, false);
    order.push_back(gui.Focused()->Name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a", "c"}));
  c->SetVisible(false);
  a->SetFocus();
  gui.KeyDown(kTab, false);
  EXPECT_EQ(gui.Focused(), b);
  // Tab in a single box keeps the focus there.
  b->SetVisible(false);
  a->SetFocus();
  gui.KeyDown(kTab, false);
  EXPECT_EQ(gui.Focused(), a);
}

TEST_F(EditTest, LongTextScrollsOnlyWhenTheCaretBlockIsCutOff) {
  TGuiEdit* e = AddEdit("edit_name", 0, 0, 100, 20);
  e->SetFocus();
  Type("abcdefgh");  // 88 pixels: the block (10 wide) ends at 100, still inside
  EXPECT_EQ(e->ScrollX(), 0);
  Type("ij");  // 110 + 2 + 10 = 122 wide: aligned right
  // This comes to 24: the 122 pixels needed, less the box's 100, plus 2 kept free at the right
  // edge. At eight letters the sum is exactly 100, which still counts as fitting.
  EXPECT_EQ(e->ScrollX(), 2 + 110 + 10 - 100 + 2);
  gui.KeyDown(kHome, false);
  EXPECT_EQ(e->ScrollX(), 0);
  gui.KeyDown(kEnd, false);
  EXPECT_EQ(e->ScrollX(), 24);
  e->SetText("");
  EXPECT_EQ(e->ScrollX(), 0);
}

TEST_F(EditTest, ClickPutsTheCaretBeforeTheCharacterUnderThePointer) {
  TGuiEdit* e = AddEdit("edit_name", 100, 100, 200, 20);
  e->SetText("abcdef");
  // Text starts 2 pixels in. The first click is 25 pixels into it, and 25 / 11 gives caret 2; a
  // click in the left margin gives 0, and one past the last letter stops at 6.
  const struct {
    int x, caret;
  } cases[] = {{100 + 2 + 11 * 2 + 3, 2}, {100 + 2, 0}, {100, 0}, {100 + 2 + 11 * 6 + 20, 6}};
  for (auto c : cases) {
    Click(c.x, 110);
    EXPECT_EQ(e->CaretPos(), c.caret) << c.x;
    EXPECT_EQ(gui.Focused(), e);
  }
}

TEST_F(EditTest, SelectorBlinksOnlyWhileFocusedAndEnabled) {
  TGuiEdit* e = AddEdit("edit_name", 0, 0);
  EXPECT_FALSE(SelectorDrawn(*e));
  e->SetFocus();
  std::vector<bool> phases;
  for (int tick = 0; tick < 20; ++tick) {
    // Drawn before the tick is counted, so entry 0 is the state right after the focus. The
    // selector shows for ticks 0 to 7, is gone for 8 to 15 and is back from 16.
    phases.push_back(SelectorDrawn(*e));
    gui.UpdateGui();
  }
  for (int tick = 0; tick < 20; ++tick)
    EXPECT_EQ(phases[static_cast<size_t>(tick)], (tick / 8) % 2 == 0) << tick;
  e->BlinkTicks = 0;
  EXPECT_TRUE(SelectorDrawn(*e));
  e->SetEnabled(false);
  EXPECT_FALSE(SelectorDrawn(*e));
}

TEST(KeyNames, NameSpecialKeysAndAssignableCharacters) {
  // Where a number is both a special key and an ASCII character, the key wins: 39 is Right, not an
  // apostrophe, and 46 is Delete, not a full stop. Small letters share the capital's name, and
  // codes that cannot be assigned give an empty name.
  const struct {
    int code;
    const char* name;
  } cases[] = {{9, "Tab"},       {16, "Shift"}, {17, "Ctrl"},   {32, "Space"},  {33, "PageUp"},
               {34, "PageDown"}, {35, "End"},   {36, "Home"},   {37, "Left"},   {38, "Up"},
               {39, "Right"},    {40, "Down"},  {45, "Insert"}, {46, "Delete"}, {65, "A"},
               {97, "A"},        {48, "0"},     {93, "]"},      {96, "`"},      {13, ""},
               {27, ""},         {94, ""},      {200, ""},      {300, ""},      {-1, ""}};
  for (auto c : cases) EXPECT_EQ(KeyName(c.code), c.name) << c.code;
}

TEST_F(EditTest, KeyCaptureTakesOnlyFreeKeys) {
  std::vector<TGuiEdit*> box = AddKeyBoxes();
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kLeft));
  Click(110, 110);  // spec1 (Right) now waits, Right is free
  EXPECT_EQ(box[0]->Text(), "");
  EXPECT_TRUE(session.AllowedSpecialKeys.test(kRight));
  gui.KeyDown(kLeft, false);  // held by spec2
  EXPECT_EQ(box[0]->Text(), "");
  EXPECT_EQ(gui.Focused(), box[0]);
  Click(110, 150);  // spec2: spec1 shows Right again and takes it back
  EXPECT_EQ(box[0]->Text(), "Right");
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kRight));
  EXPECT_TRUE(session.AllowedSpecialKeys.test(kLeft));
  // While spec2 waits its own key is free, which is why pressing the same key again is accepted.
  gui.KeyDown(kLeft, false);
  EXPECT_EQ(box[1]->Text(), "Left");
  EXPECT_EQ(box[1]->KeyCell, kLeft);
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kLeft));
  EXPECT_NE(gui.Focused(), box[1]);  // the capture is over
}

TEST_F(EditTest, KeyCaptureStoresTypedLettersInUpperCase) {
  std::vector<TGuiEdit*> box = AddKeyBoxes();
  Click(110, 190);          // spec3 (Space)
  gui.KeyDown('Q', false);  // a letter's key-down is not a special key
  EXPECT_EQ(box[2]->Text(), "");
  // The letter arrives as a character and is folded to its capital before it is shown, stored and
  // reserved. Space, the box's former key, stays free because the box ended with another one.
  Type("q");
  EXPECT_EQ(box[2]->Text(), "Q");
  EXPECT_EQ(box[2]->KeyCell, 'Q');
  EXPECT_FALSE(session.AllowedKeys.test('Q'));
  EXPECT_TRUE(session.AllowedSpecialKeys.test(32));
  // Q is taken now: another box cannot have it.
  Click(110, 110);
  Type("Q");
  EXPECT_EQ(box[0]->Text(), "");
  Type("\xE9");  // not assignable
  EXPECT_EQ(box[0]->Text(), "");
}

// A punctuation key is stored as its own key code: one that acts in play
// and names no other key (typed "'" is not the Right arrow, 39).
TEST_F(EditTest, KeyCaptureStoresPunctuationAsItsOwnKeyCode) {
  // `ch` is the typed character, under which the key is reserved in AllowedKeys; `code` is what
  // KeyCell must hold. Storing the character itself would turn a full stop, 46, into Delete.
  const struct {
    char ch;
    int code;
  } cases[] = {{'\'', 222}, {',', 188}, {'-', 189},  {'.', 190}, {'/', 191}, {';', 186},
               {'=', 187},  {'[', 219}, {'\\', 220}, {']', 221}, {'`', 192}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.ch));
    // Earlier rounds leave keys reserved, so both sets are filled again before new boxes reserve
    // theirs.
    session.AllowedKeys = AssignableKeys();
    session.AllowedSpecialKeys = AssignableSpecialKeys();
    // A fresh panel of boxes for each key.
    panel->SetVisible(false);
    panel = gui.Add<TGuiForm>();
    panel->SetBounds(0, 0, 800, 600);
    std::vector<TGuiEdit*> box = AddKeyBoxes();
    Click(110, 190);  // spec3 (Space) waits for a key
    Type(std::string(1, c.ch));
    EXPECT_EQ(box[2]->Text(), std::string(1, c.ch));
    EXPECT_EQ(box[2]->KeyCell, c.code);
    EXPECT_NE(VkToDik(box[2]->KeyCell), 0) << "the stored key can be held in play";
    EXPECT_EQ(KeyName(c.code), std::string(1, c.ch));
    EXPECT_FALSE(session.AllowedKeys.test(static_cast<unsigned char>(c.ch))) << "taken";
    EXPECT_FALSE(session.AllowedSpecialKeys.test(kRight)) << "Right is still box 1's";
    // Given back by a click on the box, taken again when it is left.
    Click(110, 190);
    // KeyCell holds the key code, for example 222, yet the bit that must come free is the
    // character's, 39 in AllowedKeys.
    EXPECT_TRUE(session.AllowedKeys.test(static_cast<unsigned char>(c.ch)));
  }
  // The codes stored before still name their characters, and a loaded
  // key of either kind is kept out of the free keys.
  EXPECT_EQ(KeyName(44), ",");
  EXPECT_EQ(KeyName(59), ";");
  for (int stored : {44, 188}) {
    Session loaded;
    loaded.SetDefaults();
    // The slot is overwritten before the removal runs, so the comma is taken under either code and
    // Space is left free.
    loaded.ControlKeys[2] = stored;
    loaded.RemoveControlKeysFromAllowed();
    EXPECT_FALSE(loaded.AllowedKeys.test(',')) << stored;
    EXPECT_TRUE(loaded.AllowedSpecialKeys.test(32)) << stored;
  }
}

TEST_F(EditTest, AbandonedCaptureRestoresTheOldKey) {
  std::vector<TGuiEdit*> box = AddKeyBoxes();
  Click(110, 110);
  Click(700, 500);  // elsewhere
  EXPECT_EQ(box[0]->Text(), "Right");
  EXPECT_EQ(box[0]->KeyCell, kRight);
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kRight));
  // Leaving the screen hides and shows each box, which ends a capture too.
  Click(110, 150);
  for (TGuiEdit* e : box) {
    e->SetVisible(false);
    e->SetVisible(true);
  }
  EXPECT_EQ(box[1]->Text(), "Left");
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kLeft));
  // A box left empty without losing the focus through the root is repaired when drawn.
  box[2]->SetText("");
  // Together with the emptied text this copies the state of a waiting box without a click. Drawing
  // must then rebuild both the text and the reservation from KeyCell, which still holds 32.
  ReleaseKey(session, 32);
  canvas.Clear();
  gui.DrawGui(canvas);
  EXPECT_EQ(box[2]->Text(), "Space");
  EXPECT_FALSE(session.AllowedSpecialKeys.test(32));
}

TEST_F(EditTest, ShowingBoxIgnoresKeysAndEndedCaptureFocusesTheFirstControl) {
  std::vector<TGuiEdit*> box = AddKeyBoxes();
  auto* back = panel->Add<TGuiButton>();
  // The button is added after the boxes, so it has to be moved ahead of them to be the control
  // that gets the focus when the capture ends.
  back->BringToFront();
  back->SetBounds(0, 500, 100, 40);
  // SetFocus alone does not start a capture; the click further down does, and only then is Up
  // accepted.
  box[0]->SetFocus();  // focused but showing its key
  gui.KeyDown(kUp, false);
  Type("w");
  EXPECT_EQ(box[0]->Text(), "Right");
  EXPECT_TRUE(session.AllowedSpecialKeys.test(kUp));
  Click(110, 110);
  gui.KeyDown(kUp, false);
  EXPECT_EQ(box[0]->Text(), "Up");
  EXPECT_EQ(gui.Focused(), back);
  EXPECT_TRUE(session.AllowedSpecialKeys.test(kRight));  // Right is free for another box now
}

TEST(FreeKeys, ReleaseAndReserveFollowTheKeyKind) {
  Session s;
  // `special` picks the set to look in and `bit` the place: 'a' must change the bit of 'A', while
  // 13 and 0 belong to neither set and change nothing.
  const struct {
    int code;
    bool special;
    size_t bit;  // the bit that changes; none when the key is neither
    bool changes;
  } cases[] = {{kLeft, true, kLeft, true}, {9, true, 9, true},      {'a', false, 'A', true},
               {'Z', false, 'Z', true},    {'0', false, '0', true}, {13, false, 13, false},
               {0, false, 0, false}};
  for (auto c : cases) {
    s.AllowedKeys.reset();
    s.AllowedSpecialKeys.reset();
    ReleaseKey(s, c.code);
    auto& set = c.special ? s.AllowedSpecialKeys : s.AllowedKeys;
    EXPECT_EQ(set.test(c.bit), c.changes) << c.code;
    // Both sets were emptied, so a total of 1 proves that no second bit was set, such as the same
    // number in the other set.
    EXPECT_EQ(s.AllowedKeys.count() + s.AllowedSpecialKeys.count(), c.changes ? 1u : 0u) << c.code;
    ReserveKey(s, c.code);
    EXPECT_EQ(s.AllowedKeys.count() + s.AllowedSpecialKeys.count(), 0u) << c.code;
  }
}

}  // namespace
}  // namespace zx
