// The screen framework. Every menu and prompt is a layout panel shown by its
// state's Enter and slid onto the screen; a button that leaves the
// screen records a choice and slides the panel away, and the state's tick
// makes the transition the choice names once that slide is over.
//
// Each screen is handed its ScreenContext at construction, so the rules run
// in a logic test against a hand-built GUI tree as well as in the game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "shell/screen.h"

namespace zx {

class GuiRoot;
class TGuiControl;
class StateMachine;
struct Session;

// ---------------------------------------------------------------------------
// Slide arithmetic. Every value is float32 and every Round is half-to-even,
// so a panel moves the same whole pixels per tick on every machine.

struct SlideState {
  float StepsLeft = 0;       // moves still allowed; 100 at the start of each slide
  float CurX = 0, CurY = 0;  // the panel's top-left corner as the slide has placed it
  float StartX = 0, StartY = 0;
  float TargetX = 0, TargetY = 0;
  float StepX = 0;                    // (TargetX - StartX) / 100
  float StepY = 0;                    // (TargetY - StartY) / 100, only for a vertical slide
  float Slope = 0, Intercept = 0;     // the line from start to target, when not vertical
  int32_t HomeLeft = 0, HomeTop = 0;  // the layout position saved by the last SlideIn
  bool SlideDone = true;

  // A slide whose horizontal distance rounds to no pixels runs along y alone.
  bool Vertical() const;
};

// Round half to even of a float32, as an integer value.
float RoundEven(float v);

// The slide primitives. `panel` may be null (a layout without the panel):
// the state still advances, nothing is moved.
// Saves the panel's position as home, puts it at the start and plans the slide.
void SlideIn(SlideState& s, TGuiControl* panel, float startX, float startY, float targetX, float targetY);
// The same without saving home, so RestoreScreen still returns to the layout place.
void SlideOut(SlideState& s, TGuiControl* panel, float startX, float startY, float targetX, float targetY);
// One tick: at most one move of whole pixels; SlideDone is set on the call
// after the move that arrives, and at the latest on the 101st call.
void StepSlide(SlideState& s, TGuiControl* panel);
// Back to the home position saved by the last SlideIn.
void RestoreScreen(const SlideState& s, TGuiControl* panel);

// ---------------------------------------------------------------------------
// Where each panel slides from and to.

enum class SlideGeometry {
  kFromTopOutLeft,   // in from (300, -500) to home; out to (-500, 300)
  kFromLeftOutLeft,  // in from (-500, 300) to home; out to (-500, 300)
  kFromTopOutTop,    // in from (200, -500) to home; out to (300, -500)
  kDropOutTop,       // in from (home Left, -500) to home; out to (home Left, -500)
  kDropOutBottom,    // in from (home Left, -500) to home; out to (home Left, 700)
  kInPlace,          // shown and hidden where the layout puts it
};

// The geometry of a panel by its name (case-insensitive); kInPlace for a
// panel that does not slide or is unknown.
SlideGeometry GeometryOf(const std::string& panel);
PointF SlideInStart(SlideGeometry g, int homeLeft, int homeTop);
PointF SlideOutTarget(SlideGeometry g, int homeLeft, int homeTop);

// ---------------------------------------------------------------------------
// Pending choices: four flags numbered 1 to 4. A screen's Enter clears them,
// a button sets one, the tick acts on it once the slide is done.

class ScreenChoice {
 public:
  void Clear() { flags_.fill(false); }
  void Set(int n);  // n outside 1..4 is ignored
  bool Test(int n) const;
  bool Any() const;

 private:
  std::array<bool, 4> flags_{};
};

struct ChoiceRoute {
  int choice = 1;
  uint8_t target = 0;
  std::function<void()> step = {};           // after the current state's Leave, before the target's enter
  std::function<uint8_t()> pickTarget = {};  // when set, decides the target instead
};

// A screen of the common shape, registered in one go.
struct PanelScreen {
  uint8_t state = 0;
  std::string panel;
  std::function<void()> prepare = {};  // enter: fill texts, enable buttons, focus an edit
  std::function<void()> onEsc = {};    // tick: what Esc does; unset, nothing
  std::vector<ChoiceRoute> routes = {};
  std::function<void()> leave = {};          // leave: store an edited value, save the settings
  CloseAction close = CloseAction::kRefuse;  // what a window close request does here
  BackdropScene backdrop = BackdropScene::kNone;
  std::function<void(FrameLayers&)> render = {};  // unset: the default row
};

// ---------------------------------------------------------------------------
// What the screens work with: one per game, handed to each screen at construction.

struct ScreenContext {
  GuiRoot* gui = nullptr;
  StateMachine* states = nullptr;
  Session* session = nullptr;
  std::function<void(const std::string&)> playSound;
  // One frame of a menu tick for the state: keys polled where the state
  // reads them, the "back" picture queued where the state shows it, render,
  // UpdateGui, present.
  std::function<void(uint8_t state)> frame;
  std::function<void(bool)> setCursorVisible;
  SlideState slide;  // the one running slide
  ScreenChoice choice;
  // Each sliding panel's layout position (lower-case name), noted the first
  // time it slides in, so that a screen left halfway through a slide (a
  // close request) is put back all the same.
  std::map<std::string, PointF> layoutHome;

  // The control by name, or null (no GUI, or a layout without it).
  TGuiControl* Find(const std::string& name) const;
  void PlaySound(const std::string& name) const;
  // KeyReleased[vk] of this tick (Esc 27, Enter 13).
  bool Released(int vk) const;
  uint8_t Current() const;
  void SetCursorVisible(bool v) const;

  // The panel helpers, by panel name. Each uses the panel's geometry from the
  // table above; a panel that does not slide is left where it is.
  // Home is read from the panel before it moves.
  void SlidePanelIn(const std::string& panel);
  // From wherever the panel is now (also halfway through a slide).
  void SlidePanelOut(const std::string& panel);
  void StepPanelSlide(const std::string& panel);
  void RestorePanel(const std::string& panel);
  bool PanelSlideDone() const;
  // The click sound of most buttons.
  void PlayCheck() const;
  // Enter, common shape: store the state, show the panel and bring it to the
  // front, the screen's own preparation, clear the choices, slide in.
  void EnterPanel(uint8_t state, const std::string& panel, const std::function<void()>& prepare = {});
  // Leave, common shape: hide the panel and send it to the back (and back at
  // its layout place if a slide had moved it), then the screen's own step.
  void LeavePanel(const std::string& panel, const std::function<void()>& own = {});
  // A button that leaves its screen: choice n, then the slide-out of its panel.
  // Once one choice is pending a different one is ignored (false): the first
  // button pressed decides where the screen goes. The same choice again
  // restarts the slide-out from where the panel is, unless the restarted slide
  // would not move it (it then runs on), so repeats cannot hold a screen.
  bool ChooseAndSlideOut(int n, const std::string& panel);
  // True when a choice other than n is pending; handlers with side effects
  // test this before doing anything.
  bool OtherChoicePending(int n) const;
  // The choice tests of a tick, in the order 1 to 4: for the first route whose
  // choice is set while the slide is done, RestoreScreen of the panel, the
  // current state's leave, the route's step and the target's enter. True when
  // the state changed.
  bool ActOnChoices(const std::string& panel, const std::vector<ChoiceRoute>& routes);
  // Tick, common shape: StepSlide; Esc calls onEsc (when set); the state's
  // frame; the choice tests.
  void TickPanel(uint8_t state, const std::string& panel, const std::function<void()>& onEsc,
                 const std::vector<ChoiceRoute>& routes);
  // A screen of the common shape, registered on this context's state table
  // and kept by the context from then on.
  void InstallPanelScreen(PanelScreen screen);

 private:
  std::vector<std::unique_ptr<Screen>> installed_;

  // Whether a fresh slide-out of the panel from where it stands would move it
  // at all: a restart plans 100 moves afresh, and one whose step rounds to no
  // pixel only burns those moves in place.
  bool RestartWouldMove(const std::string& panel) const;
};

// A screen of the common shape: its panel flow, layers and close rule all
// come from its PanelScreen.
class PanelStateScreen final : public Screen {
 public:
  PanelStateScreen(ScreenContext& ui, PanelScreen screen) : ui_(ui), s_(std::move(screen)) {}
  void Enter(uint8_t code) override;
  void Tick(uint8_t code) override;
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t) const override { return s_.close; }
  BackdropScene MovingBackdrop(uint8_t) const override { return s_.backdrop; }

 private:
  ScreenContext& ui_;
  PanelScreen s_;
};

// ---------------------------------------------------------------------------
// The button table. Each screen module binds its own buttons once at
// start-up, right after the layout has loaded; a handler plays its own click
// sound (PlayCheck) so that the key standing for the button, which calls the
// same function, sounds the same.

struct ButtonBinding {
  const char* name;
  std::function<void()> handler;
};
// Sets OnClick of each named control; returns the names the layout lacks
// (none in a complete installation).
std::vector<std::string> BindScreenButtons(GuiRoot& gui, std::initializer_list<ButtonBinding> buttons);

}  // namespace zx
