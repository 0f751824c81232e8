/*
 * Checks the player-profile list kept in a Session, first through AddProfile, SelectProfile and
 * DeleteCurrentProfile, then through the four screens that drive them. The screen tests enter a
 * state, click buttons or release keys, and tick the state machine until the sliding panel hands
 * over to the next state. The Session carries the list from screen to screen, so the tests compare
 * it with what the controls show. PlayerName has to match the entry at CurrentPlayer, and is empty
 * when the list is.
 */
#include "screens/profiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/gui_edit.h"
#include "core/session.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/states.h"
#include "tests/function_screen.h"

namespace zx {
namespace {

// Copies just the first PlayerCount slots, so comparisons see the live profiles without the empty
// slots behind them.
std::vector<std::string> Names(const Session& s) {
  return {s.PlayerNames.begin(), s.PlayerNames.begin() + s.PlayerCount};
}

// AddProfile makes the new entry current, so the wanted index has to be selected after the last
// add. The checks are EXPECT because an ASSERT cannot be used in a function that returns a value.
Session WithProfiles(std::initializer_list<const char*> names, int current) {
  Session s;
  for (const char* n : names) EXPECT_TRUE(AddProfile(s, n));
  SelectProfile(s, current);
  return s;
}

TEST(AddProfile, AppendsMakesCurrentAndStopsAtTen) {
  Session s;
  for (int i = 0; i < kMaxPlayers; ++i) {
    ASSERT_TRUE(AddProfile(s, "p" + std::to_string(i)));
    EXPECT_EQ(s.PlayerCount, i + 1);
    EXPECT_EQ(s.CurrentPlayer, i);
    EXPECT_EQ(s.PlayerName, "p" + std::to_string(i));
  }
  // Moves the selection off the last entry, so a refused add that still touched CurrentPlayer or
  // PlayerName would show.
  SelectProfile(s, 3);
  EXPECT_FALSE(AddProfile(s, "eleventh"));
  EXPECT_EQ(s.PlayerCount, kMaxPlayers);
  EXPECT_EQ(s.CurrentPlayer, 3);
  EXPECT_EQ(s.PlayerName, "p3");
  // Names may repeat.
  Session t;
  ASSERT_TRUE(AddProfile(t, "same"));
  ASSERT_TRUE(AddProfile(t, "same"));
  EXPECT_EQ(Names(t), (std::vector<std::string>{"same", "same"}));
}

TEST(DeleteCurrentProfile, FollowingOrPrecedingBecomesCurrent) {
  struct Case {
    int current;
    std::vector<std::string> left;
    int newCurrent;
  };
  const Case cases[] = {
      {0, {"b", "c", "d"}, 0},  // the first: the next one moves into its slot
      {1, {"a", "c", "d"}, 1},  // a middle one: the following one is current
      {3, {"a", "b", "c"}, 2},  // the last: the one before it is current
  };
  for (const Case& c : cases) {
    // Four names are enough to put the deleted one first, in the middle or last.
    Session s = WithProfiles({"a", "b", "c", "d"}, c.current);
    DeleteCurrentProfile(s);
    EXPECT_EQ(Names(s), c.left) << c.current;
    EXPECT_EQ(s.CurrentPlayer, c.newCurrent) << c.current;
    EXPECT_EQ(s.PlayerName, c.left[static_cast<size_t>(c.newCurrent)]) << c.current;
    // Later names move down over the deleted one, so slot 3 is freed in each case: deleting index
    // 1 of a, b, c, d leaves a, c, d and an empty slot.
    EXPECT_EQ(s.PlayerNames[3], "") << "the freed slot is emptied";
  }
}

TEST(DeleteCurrentProfile, TheOnlyProfileLeavesAnEmptyList) {
  Session s = WithProfiles({"solo"}, 0);
  DeleteCurrentProfile(s);
  EXPECT_EQ(s.PlayerCount, 0);
  EXPECT_EQ(s.CurrentPlayer, 0);
  EXPECT_EQ(s.PlayerName, "");
  EXPECT_EQ(s.PlayerNames[0], "");
  DeleteCurrentProfile(s);  // nothing left to delete
  EXPECT_EQ(s.PlayerCount, 0);
  // A full list empties one slot at a time down to nothing.
  Session full;
  for (int i = 0; i < kMaxPlayers; ++i) AddProfile(full, "p" + std::to_string(i));
  // The tenth add left index 9 current, so each round deletes the last entry and the selection
  // walks down from 9 to 0. After the final round index 0 names an emptied slot, and PlayerName
  // has to be empty with it.
  for (int i = kMaxPlayers; i > 0; --i) {
    DeleteCurrentProfile(full);
    ASSERT_EQ(full.PlayerCount, i - 1);
    ASSERT_EQ(full.PlayerName, full.PlayerNames[static_cast<size_t>(full.CurrentPlayer)]);
  }
}

TEST(SelectProfile, IgnoresIndexesThatNameNoProfile) {
  Session s = WithProfiles({"a", "b", "c"}, 1);
  // -1 lies below the range, 3 equals PlayerCount and so is the first slot without a profile, 9 is
  // the last slot of a full list and 10 equals kMaxPlayers.
  for (int bad : {-1, 3, 9, 10}) {
    SelectProfile(s, bad);
    EXPECT_EQ(s.CurrentPlayer, 1) << bad;
    EXPECT_EQ(s.PlayerName, "b") << bad;
  }
  SelectProfile(s, 2);
  EXPECT_EQ(s.PlayerName, "c");
}

// The four profile screens on a hand-built panel tree, ticked like the game.
class ProfileScreens : public ::testing::Test {
 protected:
  // Fills the context and builds the named controls before the screens are constructed and
  // installed, so nothing they look up at that point is absent.
  void SetUp() override {
    ctx.gui = &gui;
    ctx.states = &states;
    ctx.session = &session;
    ctx.playSound = [this](const std::string& n) { sounds.push_back(n); };
    // Entering the main menu just stores its state, so a test can see through Current() that a
    // profile screen led there.
    others.At(gsMainMenu).enter = [this] { states.Store(gsMainMenu); };
    Panel("scr_entername");
    Edit("edit_name1");
    Button("b_entername_create");
    Panel("scr_change");
    list = panel->Add<TGuiListBox>();
    list->Name = "players";
    list->SetBounds(110, 110, 200, 200);
    for (const char* b : {"b_change_back", "b_change_delete", "b_change_create"}) Button(b);
    Panel("scr_create");
    Edit("edit_name");
    Button("b_create_create");
    Panel("scr_delete");
    auto* l = panel->Add<TGuiLabel>();
    l->Name = "delete_name";
    for (const char* b : {"b_delete_yes", "b_delete_no"}) Button(b);
    // The zx:: is needed: inside this fixture the bare name ProfileScreens means the test class
    // itself.
    screens = std::make_unique<zx::ProfileScreens>(ctx);
    screens->Install();
  }
  // Later Edit and Button calls add to this panel until the next Panel call, so the order in SetUp
  // decides the tree. The panel starts hidden, so a visible one proves that its screen showed it.
  void Panel(const char* name) {
    panel = gui.Add<TGuiForm>();
    panel->Name = name;
    panel->SetBounds(100, 100, 400, 300);
    panel->SetVisible(false);
  }
  void Edit(const char* name) {
    auto* e = panel->Add<TGuiEdit>();
    e->Name = name;
    e->SetBounds(120, 120, 200, 24);
    e->KeySession = &session;
  }
  // Buttons of one panel share a rectangle, which works because Press clicks by name and not by
  // position.
  void Button(const char* name) {
    auto* b = panel->Add<TGuiButton>();
    b->Name = name;
    b->SetBounds(120, 300, 100, 30);
  }
  TGuiControl* C(const char* name) { return gui.FindControl(name); }
  // One tick with the keys released before it.
  void Tick(std::initializer_list<int> released = {}) {
    for (int vk : released) session.KeyReleased[static_cast<size_t>(vk)] = true;
    states.TickDispatch(states.Current());
    // A release lasts for a single tick; left set, it would act again on each tick of the slide.
    session.KeyReleased.fill(false);
  }
  // Ticks until the state changes (a slide takes at most 101 ticks).
  void RunToNextState() {
    const uint8_t from = states.Current();
    // The bound of 150 leaves room above the longest slide and ends the loop when the state never
    // changes. The caller then finds the old state still current, which is how an ignored key is
    // tested.
    for (int i = 0; i < 150 && states.Current() == from; ++i) Tick();
  }
  void Type(const char* name, const std::string& text) {
    // The characters go to the GUI root without naming a control, so the edit needs the focus
    // first.
    C(name)->SetFocus();
    for (char ch : text) gui.KeyPress(ch);
  }
  void Press(const char* name) { C(name)->Click(); }

  // The context points at gui, states and session. Declared before the screens, they are destroyed
  // after them.
  GuiRoot gui;
  StateMachine states;
  zxtest::FunctionScreens others{states};
  Session session;
  ScreenContext ctx;
  std::unique_ptr<zx::ProfileScreens> screens;
  TGuiForm* panel = nullptr;
  TGuiListBox* list = nullptr;
  std::vector<std::string> sounds;
};

TEST_F(ProfileScreens, FirstNameIsTrimmedAddedOnceAndLeadsToTheMainMenu) {
  states.EnterState(gsEnterName);
  EXPECT_TRUE(C("scr_entername")->Visible());
  Type("edit_name1", "   ");
  Tick({13, 27});  // spaces only: no button, Enter and Esc do nothing
  EXPECT_FALSE(C("b_entername_create")->Enabled());
  EXPECT_EQ(session.PlayerCount, 0);
  // These keys put spaces on both sides of the name, and exactly "Kolya" has to reach the list.
  Type("edit_name1", " Kolya  ");
  Tick({13});
  EXPECT_TRUE(C("b_entername_create")->Enabled());
  Tick({13});  // a second Enter while the panel slides away
  Press("b_entername_create");
  // Enter, Enter again and a click were three attempts; one profile and one sound may come of
  // them.
  EXPECT_EQ(Names(session), std::vector<std::string>{"Kolya"});
  EXPECT_EQ(session.PlayerName, "Kolya");
  EXPECT_EQ(sounds.size(), 1u);
  RunToNextState();
  EXPECT_EQ(states.Current(), gsMainMenu);
  EXPECT_FALSE(C("scr_entername")->Visible());
}

TEST_F(ProfileScreens, ChangeScreenFollowsTheProfileCount) {
  states.EnterState(gsChangePlayer);  // no profile yet
  EXPECT_FALSE(C("b_change_back")->Enabled());
  EXPECT_FALSE(C("b_change_delete")->Enabled());
  EXPECT_TRUE(C("b_change_create")->Enabled());
  Tick({27});  // Esc is ignored with no profile
  // No change is expected, so this runs all 150 ticks, longer than a slide, before the state is
  // checked.
  RunToNextState();
  EXPECT_EQ(states.Current(), gsChangePlayer);
  // Leaving by hand lets the next EnterState set up the list and buttons again for a full session.
  states.LeaveState(gsChangePlayer);

  for (int i = 0; i < kMaxPlayers; ++i) AddProfile(session, "p" + std::to_string(i));
  // Index 4 is neither the first entry nor the last one added, so the list can match it just by
  // following CurrentPlayer.
  SelectProfile(session, 4);
  states.EnterState(gsChangePlayer);
  EXPECT_EQ(list->Items.size(), 10u);
  EXPECT_EQ(list->ItemIndex(), 4);
  EXPECT_TRUE(C("b_change_back")->Enabled());
  EXPECT_FALSE(C("b_change_create")->Enabled());
}

TEST_F(ProfileScreens, TheSelectedNameBecomesCurrentWhenTheListIsLeft) {
  for (const char* n : {"a", "b", "c"}) AddProfile(session, n);
  states.EnterState(gsChangePlayer);
  // The adds left "c" current, so "a" can become current just through the list's selection.
  list->SetItemIndex(0);
  Tick({27});
  RunToNextState();
  EXPECT_EQ(states.Current(), gsMainMenu);
  EXPECT_EQ(session.CurrentPlayer, 0);
  EXPECT_EQ(session.PlayerName, "a");
}

TEST_F(ProfileScreens, CreateAddsOrEscapesAndDeleteNamesTheSelectedProfile) {
  AddProfile(session, "first");
  states.EnterState(gsChangePlayer);
  Press("b_change_create");
  RunToNextState();
  ASSERT_EQ(states.Current(), gsCreatePlayer);
  Type("edit_name", "dropped");
  // Counted here because opening the create screen may already have played sounds.
  const size_t heard = sounds.size();
  Tick({27});  // Esc: back without adding, and without a sound
  RunToNextState();
  EXPECT_EQ(sounds.size(), heard);
  ASSERT_EQ(states.Current(), gsChangePlayer);
  EXPECT_EQ(Names(session), std::vector<std::string>{"first"});

  Press("b_change_create");
  RunToNextState();
  EXPECT_EQ(C("edit_name")->Text(), "") << "the edit starts empty on every visit";
  Type("edit_name", "second");
  Press("b_create_create");
  // Names may repeat, so the list itself would accept a second "second"; the screen has to ignore
  // the click during the slide.
  Press("b_create_create");
  RunToNextState();
  ASSERT_EQ(states.Current(), gsChangePlayer);
  EXPECT_EQ(Names(session), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(list->ItemIndex(), 1);

  // "second" is current at this point, so the prompt must take the profile selected in the list,
  // not the one that was current on entry.
  list->SetItemIndex(0);
  Press("b_change_delete");
  RunToNextState();
  ASSERT_EQ(states.Current(), gsDeletePlayerPrompt);
  EXPECT_EQ(C("delete_name")->Text(), "first");
  Press("b_delete_yes");
  // A repeated yes that got through would delete "second" as well, since it becomes current after
  // the first deletion.
  Press("b_delete_yes");  // once per visit
  RunToNextState();
  EXPECT_EQ(states.Current(), gsChangePlayer);
  EXPECT_EQ(Names(session), std::vector<std::string>{"second"});
  EXPECT_EQ(session.PlayerName, "second");
  EXPECT_EQ(list->Items, std::vector<std::string>{"second"});
}

TEST_F(ProfileScreens, DeletingTheOnlyProfileLocksTheListUntilOneIsCreated) {
  AddProfile(session, "solo");
  states.EnterState(gsChangePlayer);
  Press("b_change_delete");
  RunToNextState();
  Tick({27});  // Esc in the prompt is no
  RunToNextState();
  // The refused prompt leads back to the list with the profile intact, so delete can be pressed
  // again.
  ASSERT_EQ(session.PlayerCount, 1);
  Press("b_change_delete");
  RunToNextState();
  Press("b_delete_yes");
  RunToNextState();
  ASSERT_EQ(states.Current(), gsChangePlayer);
  EXPECT_EQ(session.PlayerCount, 0);
  EXPECT_EQ(session.PlayerName, "");
  EXPECT_FALSE(C("b_change_back")->Enabled());
  EXPECT_FALSE(C("b_change_delete")->Enabled());
}

}  // namespace
}  // namespace zx
