/*
 * Checks the volume steps, the restoring of default keys and the options screens built on them.
 * The first tests call the plain functions on a VolumeControl or a Session. The screen tests build
 * a small control tree in SetUp, install the screens on it, and then drive them by clicks, key
 * events and ticks. Results are read from the session, the controls and a log that the sound,
 * music and save hooks append to. Open clears that log, so a test sees just what happens after its
 * screen has come to rest.
 */
#include "screens/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

constexpr int kLeft = 37, kUp = 38, kRight = 39, kSpace = 32, kTab = 9;

// Presses min (or max) `times` times and returns the volumes passed through.
std::vector<int> Presses(VolumeControl& v, bool up, int times) {
  std::vector<int> seen;
  for (int i = 0; i < times; ++i) {
    // The volume is noted after each press, so the list has one entry per press and leaves out the
    // starting value.
    up ? VolumeUp(v) : VolumeDown(v);
    seen.push_back(v.volume);
  }
  return seen;
}

TEST(Volume, TenStepsFromFullToSilentAndBack) {
  VolumeControl v = VolumeOnEntry(250);
  EXPECT_TRUE(v.minEnabled);
  EXPECT_FALSE(v.maxEnabled);
  // Each press takes off 25, so ten of them lead from 250 to exactly 0, and the tenth also turns
  // the min button off.
  EXPECT_EQ(Presses(v, false, 10), (std::vector<int>{225, 200, 175, 150, 125, 100, 75, 50, 25, 0}));
  EXPECT_FALSE(v.minEnabled);
  EXPECT_TRUE(v.maxEnabled);
  VolumeUp(v);
  EXPECT_EQ(v.volume, 25);
  EXPECT_TRUE(v.minEnabled);
  EXPECT_TRUE(v.maxEnabled);
  // Nine presses are enough here, as the volume already stands at 25: 25 + 9 * 25 = 250.
  EXPECT_EQ(Presses(v, true, 9).back(), 250);
  EXPECT_FALSE(v.maxEnabled);
}

// Volumes are not rounded to a multiple of 25 or clamped to the range. A press is taken while the
// volume is still inside the range, so it can end up to one step outside: 240 goes up to 265, and
// 15 goes down to -10.
TEST(Volume, OffTheGridValuesKeepTheirOffsetAndOvershootOnce) {
  struct Case {
    int start;
    bool up;
    int presses;
    int last;
    bool minEnabled, maxEnabled;
  };
  const Case cases[] = {
      {240, false, 9, 15, true, true},     // 215, 190, ..., 15
      {240, false, 10, -10, false, true},  // one more passes 0 and turns min off
      {240, true, 1, 265, true, false},    // max passes 250 and turns itself off
      {10, false, 1, -15, false, true},    // below the first step
      {10, true, 9, 235, true, true},      // 35, 60, ..., 235
      {10, true, 10, 260, true, false},    // past 250
      {-10, true, 1, 15, true, true},      // from below 0 max brings it back
  };
  for (const Case& c : cases) {
    VolumeControl v = VolumeOnEntry(c.start);
    Presses(v, c.up, c.presses);
    EXPECT_EQ(v.volume, c.last) << c.start << (c.up ? " up " : " down ") << c.presses;
    EXPECT_EQ(v.minEnabled, c.minEnabled) << c.start << " " << c.presses;
    EXPECT_EQ(v.maxEnabled, c.maxEnabled) << c.start << " " << c.presses;
  }
  // Beyond the ends a press changes nothing but its own button.
  VolumeControl low{-10, true, true};
  // Both buttons start enabled here although the volume is already past the end, so the press
  // itself has to notice that and switch its button off.
  VolumeDown(low);
  EXPECT_EQ(low.volume, -10);
  EXPECT_FALSE(low.minEnabled);
  EXPECT_TRUE(low.maxEnabled);
  VolumeControl high{265, true, true};
  VolumeUp(high);
  EXPECT_EQ(high.volume, 265);
  EXPECT_FALSE(high.maxEnabled);
  EXPECT_TRUE(high.minEnabled);
}

// A session as it is once the control keys are set: the allowed sets hold the keys that are still
// free, without those the controls use. The defaults have to come first, because the second call
// takes out the control keys they set.
Session StartedSession() {
  Session s;
  s.SetDefaults();
  s.RemoveControlKeysFromAllowed();
  return s;
}

TEST(RestoreDefaultKeys, GivesRemappedKeysBackAndTakesTheDefaults) {
  Session s = StartedSession();
  // The player had remapped the three keys to F, A and Tab.
  std::array<int, 3> boxes{'F', 'A', kTab};
  // Remaps by hand in the order release, reserve, store. The old key is read from ControlKeys, so
  // it must be released before its entry is overwritten. Afterwards Right, Left and Space are free
  // and F, A and Tab are taken.
  for (int i = 0; i < 3; ++i) {
    ReleaseKey(s, s.ControlKeys[static_cast<size_t>(i)]);
    ReserveKey(s, boxes[static_cast<size_t>(i)]);
    s.ControlKeys[static_cast<size_t>(i)] = boxes[static_cast<size_t>(i)];
  }
  // The fourth control key has no box, so a changed value here shows whether the restore reaches
  // beyond the three boxes.
  s.ControlKeys[3] = 'Q';
  RestoreDefaultKeys(s, boxes);
  EXPECT_EQ(boxes, (std::array<int, 3>{kRight, kLeft, kSpace}));
  EXPECT_EQ(s.ControlKeys[3], kUp) << "all four keys take their defaults";
  // Taken keys are missing from the allowed sets. Arrows, Space and Tab are looked up in the
  // special set, letters in the other one.
  for (int k : {kRight, kLeft, kSpace}) EXPECT_FALSE(s.AllowedSpecialKeys.test(static_cast<size_t>(k))) << k;
  EXPECT_TRUE(s.AllowedSpecialKeys.test(kTab));
  EXPECT_TRUE(s.AllowedKeys.test('F'));
  EXPECT_TRUE(s.AllowedKeys.test('A'));
}

// Here the old and the new keys are the same. Releasing and reserving them must cancel out, so
// both sets have to equal the copy made beforehand, even after a second restore.
TEST(RestoreDefaultKeys, WithTheDefaultsAlreadySetCountsNoKeyTwice) {
  Session s = StartedSession();
  const Session before = s;
  std::array<int, 3> boxes{kRight, kLeft, kSpace};
  RestoreDefaultKeys(s, boxes);
  RestoreDefaultKeys(s, boxes);
  EXPECT_EQ(boxes, (std::array<int, 3>{kRight, kLeft, kSpace}));
  EXPECT_EQ(s.AllowedKeys, before.AllowedKeys);
  EXPECT_EQ(s.AllowedSpecialKeys, before.AllowedSpecialKeys);
}

// The options screens on a hand-built panel tree with recorded hooks.
// The controls screen's three key boxes, in the order of the control keys.
const char* const kKeyBoxNames[3] = {"spec1", "spec2", "spec3"};

// Holds the GUI tree, the state machine and the session that the screens work on. The hooks
// capture this fixture and its log, and the screens get pointers to its members through ctx.
class OptionsScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    session = StartedSession();
    ctx.gui = &gui;
    ctx.states = &states;
    ctx.session = &session;
    ctx.playSound = [this](const std::string& n) { log.push_back(n); };
    // Storing the state on entry makes the main menu current at once, so a test that leaves the
    // options menu can see where it arrived.
    others.At(gsMainMenu).enter = [this] { states.Store(gsMainMenu); };
    // Panel makes a new form and remembers it; the Add calls that follow put their controls on
    // that form until the next Panel call.
    Panel("scr_options");
    for (const char* b : {"b_options_back", "b_options_graphics", "b_options_sound", "b_options_controls"})
      Add<TGuiButton>(b);
    Panel("scr_sound");
    for (const char* b :
         {"b_sound_back", "b_sound_musicmin", "b_sound_musicmax", "b_sound_fxmin", "b_sound_fxmax"})
      Add<TGuiButton>(b);
    Add<TGuiGauge>("bar_music");
    Add<TGuiGauge>("bar_fx");
    Panel("scr_graphics");
    for (const char* b : {"b_graphics_back", "b_fullscreen", "b_antialias"}) Add<TGuiButton>(b);
    Panel("scr_controls");
    Add<TGuiButton>("b_controls_back");
    Add<TGuiButton>("b_controls_default");
    for (int i = 0; i < 3; ++i) {
      auto* e = Add<TGuiEdit>(kKeyBoxNames[i]);
      e->Tag = "1";
      e->KeySession = &session;
      // These bounds replace the ones Add gave. The boxes are 40 apart and 24 high, so they do not
      // overlap, and they start at 400, clear of the buttons, which Add places from 120 to 220
      // across.
      e->SetBounds(400, 150 + 40 * i, 120, 24);
    }
    OptionsBackend b;
    b.setMusicVolume = [this](int v) { log.push_back("music " + std::to_string(v)); };
    // The toggle hooks return the new value, not the old one.
    b.toggleFullscreen = [this] { return fullscreen = !fullscreen; };
    b.toggleAntialias = [this] { return antialias = !antialias; };
    b.saveSettings = [this] { log.push_back("save"); };
    // The namespace is needed: inside this fixture the bare name means the fixture itself.
    screens = std::make_unique<zx::OptionsScreens>(ctx, b);
    screens->Install();
  }
  void Panel(const char* name) {
    panel = gui.Add<TGuiForm>();
    panel->Name = name;
    panel->SetBounds(100, 100, 600, 400);
    panel->SetVisible(false);
  }
  template <class T>
  T* Add(const std::string& name) {
    auto* c = panel->Add<T>();
    c->Name = name;
    // The count already includes the new control, so the first one on a panel gets top 160, the
    // second 200 and so on, without overlap.
    c->SetBounds(120, 120 + 40 * panel->ChildCount(), 100, 30);
    return c;
  }
  TGuiControl* C(const char* name) { return gui.FindControl(name); }
  // Box(1) to Box(3): the three key boxes.
  TGuiEdit* Box(int i) { return gui.Find<TGuiEdit>(kKeyBoxNames[i - 1]); }
  void Tick(std::initializer_list<int> released = {}) {
    // A release lasts for one tick: the flags are set before the dispatch and all cleared after
    // it.
    for (int vk : released) session.KeyReleased[static_cast<size_t>(vk)] = true;
    states.TickDispatch(states.Current());
    session.KeyReleased.fill(false);
  }
  void RunToNextState() {
    const uint8_t from = states.Current();
    // The limit of 150 ticks keeps a transition that never ends from hanging the test; the state
    // check that follows then fails instead.
    for (int i = 0; i < 150 && states.Current() == from; ++i) Tick();
  }
  // Options menu -> a settings screen, slid in and at rest.
  void Open(const char* button) {
    states.EnterState(gsOptions);
    C(button)->Click();
    RunToNextState();
    // The state changes before the panel has finished sliding, so these ticks bring it to rest.
    for (int i = 0; i < 101; ++i) Tick();
    log.clear();
  }
  // Sends a press and a release through the root at a point just inside the control, so the root
  // finds the target itself. The key boxes are clicked this way, while most buttons are clicked
  // directly.
  void ClickAt(TGuiControl* c) {
    gui.MouseButton(c->Left() + 5, c->Top() + 5, 0, true);
    gui.MouseButton(c->Left() + 5, c->Top() + 5, 0, false);
  }
  float Theta(const char* gauge) { return gui.Find<TGuiGauge>(gauge)->Theta; }

  GuiRoot gui;
  StateMachine states;
  zxtest::FunctionScreens others{states};
  Session session;
  ScreenContext ctx;
  std::unique_ptr<zx::OptionsScreens> screens;
  TGuiForm* panel = nullptr;
  std::vector<std::string> log;
  // The toggle hooks flip these, so a test must give the session the same starting values or the
  // two would disagree.
  bool fullscreen = false, antialias = true;
};

TEST_F(OptionsScreens, SoundButtonsStepTheVolumesAndTheGauges) {
  session.MusicVolume = 240;
  session.EffectsVolume = 0;
  Open("b_options_sound");
  ASSERT_EQ(states.Current(), gsSoundOptions);
  EXPECT_EQ(Theta("bar_music"), 240);
  // 240 lies between the ends, so both music buttons work; the effects start at 0, so there min is
  // off.
  EXPECT_TRUE(C("b_sound_musicmin")->Enabled());
  EXPECT_TRUE(C("b_sound_musicmax")->Enabled());
  EXPECT_FALSE(C("b_sound_fxmin")->Enabled());
  EXPECT_TRUE(C("b_sound_fxmax")->Enabled());

  C("b_sound_musicmax")->Click();
  EXPECT_EQ(session.MusicVolume, 265);
  EXPECT_FALSE(C("b_sound_musicmax")->Enabled());
  EXPECT_EQ(Theta("bar_music"), 265);
  // The modules take the new volume; the click sounds last.
  EXPECT_EQ(log, (std::vector<std::string>{"music 265", "check"}));
  log.clear();
  C("b_sound_fxmax")->Click();
  EXPECT_EQ(session.EffectsVolume, 25);
  EXPECT_EQ(Theta("bar_fx"), 25);
  EXPECT_TRUE(C("b_sound_fxmin")->Enabled());
  EXPECT_EQ(log, std::vector<std::string>{"check"}) << "effects leave the music alone";
}

TEST_F(OptionsScreens, LeavingTheMenuSavesEveryVisit) {
  Open("b_options_graphics");
  EXPECT_EQ(states.Current(), gsGraphicsOptions);
  Tick({27});
  RunToNextState();
  ASSERT_EQ(states.Current(), gsOptions);
  // Going back from a settings screen to the menu must not save; the save belongs to leaving the
  // menu itself.
  EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 0);
  Tick({27});
  RunToNextState();
  EXPECT_EQ(states.Current(), gsMainMenu);
  EXPECT_EQ(std::count(log.begin(), log.end(), "save"), 1);
}

TEST_F(OptionsScreens, TogglesShowTheirStateInTheGlyphs) {
  session.Fullscreen = false;
  session.Antialias = true;
  Open("b_options_graphics");
  auto* fs = gui.Find<TGuiButton>("b_fullscreen");
  auto* aa = gui.Find<TGuiButton>("b_antialias");
  // Glyph 0 stands for on and glyph 1 for off.
  EXPECT_EQ(fs->NormalGlyph, 1);
  EXPECT_EQ(aa->NormalGlyph, 0);
  fs->Click();
  aa->Click();
  EXPECT_TRUE(session.Fullscreen);
  EXPECT_FALSE(session.Antialias);
  // All three glyphs have to change together, or the button would show the old state while pressed
  // or disabled.
  for (TGuiButton* b : {fs, aa}) {
    EXPECT_EQ(b->NormalGlyph, b->ClickedGlyph);
    EXPECT_EQ(b->NormalGlyph, b->DisabledGlyph);
  }
  EXPECT_EQ(fs->NormalGlyph, 0);
  EXPECT_EQ(aa->NormalGlyph, 1);
  fs->Click();
  EXPECT_FALSE(session.Fullscreen);
  EXPECT_FALSE(fullscreen);
  EXPECT_EQ(fs->NormalGlyph, 1);
}

TEST_F(OptionsScreens, CapturedKeyIsStoredWhenTheControlsScreenIsLeft) {
  Open("b_options_controls");
  EXPECT_EQ(Box(1)->Text(), "Right");
  EXPECT_EQ(Box(2)->Text(), "Left");
  EXPECT_EQ(Box(3)->Text(), "Space");
  ClickAt(Box(3));
  // A click empties the box, which then waits for a key.
  EXPECT_EQ(Box(3)->Text(), "");
  gui.KeyDown(kLeft, false);  // taken by spec2: ignored
  EXPECT_EQ(Box(3)->Text(), "");
  gui.KeyPress('f');
  EXPECT_EQ(Box(3)->Text(), "F");
  // The capture swaps the keys at once: F is taken and Space is free, although ControlKeys is not
  // checked until the screen has been left.
  EXPECT_FALSE(session.AllowedKeys.test('F'));
  EXPECT_TRUE(session.AllowedSpecialKeys.test(kSpace));
  // spec1 is clicked and left waiting: it keeps Right.
  ClickAt(Box(1));
  Tick({27});
  RunToNextState();
  ASSERT_EQ(states.Current(), gsOptions);
  EXPECT_EQ(session.ControlKeys[0], kRight);
  EXPECT_EQ(session.ControlKeys[1], kLeft);
  EXPECT_EQ(session.ControlKeys[2], 'F');
  EXPECT_EQ(Box(1)->Text(), "Right");
  // The box that was left waiting must also keep its key reserved, not just show its name.
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kRight));
}

TEST_F(OptionsScreens, DefaultButtonRestoresTheBoxesAndTheFreeKeys) {
  Open("b_options_controls");
  ClickAt(Box(1));
  // Capturing D and A frees Right and Left, so the default button has to take those two back and
  // give the letters up.
  gui.KeyPress('d');
  ClickAt(Box(2));
  gui.KeyPress('a');
  ASSERT_EQ(Box(1)->Text(), "D");
  ClickAt(C("b_controls_default"));
  EXPECT_EQ(Box(1)->Text(), "Right");
  EXPECT_EQ(Box(2)->Text(), "Left");
  EXPECT_EQ(Box(3)->Text(), "Space");
  EXPECT_TRUE(session.AllowedKeys.test('D'));
  EXPECT_TRUE(session.AllowedKeys.test('A'));
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kRight));
  EXPECT_FALSE(session.AllowedSpecialKeys.test(kLeft));
  // Left is taken again: a waiting box ignores it.
  ClickAt(Box(3));
  gui.KeyDown(kLeft, false);
  EXPECT_EQ(Box(3)->Text(), "");
  // Space is accepted although it is this box's own key: a waiting box may take back what it had.
  gui.KeyDown(kSpace, false);
  EXPECT_EQ(Box(3)->Text(), "Space");
  EXPECT_EQ(log.back(), "check");
}

}  // namespace
}  // namespace zx
