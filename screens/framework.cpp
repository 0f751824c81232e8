/*
 * Moves menu panels on and off the screen and turns a button press into a change of state.
 * EnterPanel clears the pending choices and starts a slide-in, ChooseAndSlideOut records a choice
 * and starts the slide-out, StepPanelSlide advances it by one move per tick, and ActOnChoices
 * makes the transition once SlideDone is true. The context holds a single SlideState and a single
 * ScreenChoice, shared by whichever panel is up, so starting a slide replaces the one still
 * running. Null panels, callbacks and state tables are tolerated, which lets the flow run without
 * a full GUI.
 */
#include "screens/framework.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/session.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "shell/states.h"

namespace zx {

// --- slide arithmetic --------------------------------------------------------

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a signed char can hold.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Kept out of the following addition: a fused multiply-add rounds once
// instead of twice and would put some panels a pixel off.
float Mul(float a, float b) {
  volatile float p = a * b;
  return p;
}

void Place(TGuiControl* panel, float x, float y) {
  if (panel) panel->SetPosition(static_cast<int>(RoundEven(x)), static_cast<int>(RoundEven(y)));
}

// Plans a slide from the current position. StepsLeft, CurX and CurY must be set beforehand, since
// the steps are divided by the first and the start is copied from the others. Example: from (300,
// -500) to (100, 50), StepX is -200 / 100 = -2, Slope is 550 / -200 = -2.75 and Intercept is -500
// + 825 = 325.
void Plan(SlideState& s, float targetX, float targetY) {
  s.SlideDone = false;
  s.TargetX = targetX;
  s.TargetY = targetY;
  s.StartX = s.CurX;
  s.StartY = s.CurY;
  s.StepX = (s.TargetX - s.StartX) / s.StepsLeft;
  // Vertical() reads StartX and TargetX, so both are assigned above. The test also keeps a zero
  // horizontal distance out of the division for Slope.
  if (!s.Vertical()) {
    s.Slope = (s.TargetY - s.StartY) / (s.TargetX - s.StartX);
    s.Intercept = s.StartY - Mul(s.Slope, s.StartX);
  } else {
    s.StepY = (s.TargetY - s.StartY) / s.StepsLeft;
  }
}

void Begin(SlideState& s, TGuiControl* panel, float startX, float startY, float targetX, float targetY,
           bool saveHome) {
  s.StepsLeft = 100;
  s.CurX = startX;
  s.CurY = startY;
  // Home has to be read before Place moves the panel, or the off-screen start would be saved as
  // the layout position.
  if (saveHome) {
    s.HomeLeft = panel ? panel->Left() : 0;
    s.HomeTop = panel ? panel->Top() : 0;
  }
  Place(panel, s.CurX, s.CurY);
  Plan(s, targetX, targetY);
}

}  // namespace

// nearbyint follows the current floating-point rounding mode, which by default is half to even:
// 2.5 gives 2 and 3.5 gives 4.
float RoundEven(float v) { return std::nearbyint(v); }

bool SlideState::Vertical() const { return RoundEven(TargetX - StartX) == 0.0f; }

void SlideIn(SlideState& s, TGuiControl* panel, float startX, float startY, float targetX, float targetY) {
  Begin(s, panel, startX, startY, targetX, targetY, true);
}

void SlideOut(SlideState& s, TGuiControl* panel, float startX, float startY, float targetX, float targetY) {
  Begin(s, panel, startX, startY, targetX, targetY, false);
}

void StepSlide(SlideState& s, TGuiControl* panel) {
  if (s.SlideDone) return;
  // Arrival is tested before moving, so the final position is held for one call before SlideDone
  // is set. A slide of zero length finishes on its first call.
  if (std::trunc(s.CurX) == s.TargetX && std::trunc(s.CurY) == s.TargetY) {
    s.SlideDone = true;
  } else if (s.StepsLeft > 0) {
    s.StepsLeft = s.StepsLeft - 1;
    if (!s.Vertical()) {
      s.CurX = s.CurX + RoundEven(s.StepX);
      // CurX advances by whole pixels and y is worked out afresh from the line, so rounding errors
      // in y do not add up. With Slope -2.75 and Intercept 325, the first move from x = 300 gives
      // x = 298 and y = -494.5, rounded to -494.
      s.CurY = RoundEven(Mul(s.Slope, s.CurX) + s.Intercept);
    } else {
      s.CurY = s.CurY + RoundEven(s.StepY);
    }
  } else {
    // The moves are used up, which ends the slide wherever the panel stands. The rounded step may
    // not divide the distance: 250 pixels give 2.5, rounded to 2, and so 200 pixels in 100 moves.
    // SlideDone therefore means finished, not necessarily on target.
    s.SlideDone = true;
  }
  Place(panel, s.CurX, s.CurY);
}

void RestoreScreen(const SlideState& s, TGuiControl* panel) {
  if (panel) panel->SetPosition(s.HomeLeft, s.HomeTop);
}

// --- geometry -----------------------------------------------------------------

SlideGeometry GeometryOf(const std::string& panel) {
  const std::string n = Lower(panel);
  struct Row {
    const char* name;
    SlideGeometry g;
  };
  static const Row kRows[] = {
      {"scr_exitgame", SlideGeometry::kFromTopOutLeft},  {"scr_help", SlideGeometry::kFromTopOutLeft},
      {"scr_highscore", SlideGeometry::kFromTopOutLeft}, {"scr_clear", SlideGeometry::kFromTopOutLeft},
      {"scr_options", SlideGeometry::kFromTopOutLeft},   {"scr_sound", SlideGeometry::kFromTopOutLeft},
      {"scr_graphics", SlideGeometry::kFromTopOutLeft},  {"scr_controls", SlideGeometry::kFromTopOutLeft},
      {"scr_change", SlideGeometry::kFromLeftOutLeft},   {"scr_create", SlideGeometry::kFromTopOutTop},
      {"scr_delete", SlideGeometry::kFromTopOutTop},     {"scr_entername", SlideGeometry::kFromTopOutTop},
      {"scr_exittomm", SlideGeometry::kDropOutTop},      {"scr_stagecomplete", SlideGeometry::kDropOutTop},
      {"scr_choosedif", SlideGeometry::kDropOutTop},     {"scr_yourscoreis", SlideGeometry::kDropOutBottom},
      {"scr_sendscore", SlideGeometry::kDropOutBottom},  {"scr_ycountry", SlideGeometry::kDropOutBottom},
  };
  for (const Row& r : kRows)
    if (n == r.name) return r.g;
  return SlideGeometry::kInPlace;
}

PointF SlideInStart(SlideGeometry g, int homeLeft, int homeTop) {
  switch (g) {
    case SlideGeometry::kFromTopOutLeft:
      return {300, -500};
    case SlideGeometry::kFromLeftOutLeft:
      return {-500, 300};
    case SlideGeometry::kFromTopOutTop:
      return {200, -500};
    case SlideGeometry::kDropOutTop:
    case SlideGeometry::kDropOutBottom:
      // Keeping x at home makes the slide vertical. With a home top of 100, StepY is 600 / 100 = 6
      // and the panel arrives on the 100th move.
      return {static_cast<float>(homeLeft), -500};
    case SlideGeometry::kInPlace:
      break;
  }
  return {static_cast<float>(homeLeft), static_cast<float>(homeTop)};
}

PointF SlideOutTarget(SlideGeometry g, int homeLeft, int homeTop) {
  switch (g) {
    case SlideGeometry::kFromTopOutLeft:
    case SlideGeometry::kFromLeftOutLeft:
      return {-500, 300};
    case SlideGeometry::kFromTopOutTop:
      return {300, -500};
    case SlideGeometry::kDropOutTop:
      return {static_cast<float>(homeLeft), -500};
    case SlideGeometry::kDropOutBottom:
      return {static_cast<float>(homeLeft), 700};
    case SlideGeometry::kInPlace:
      break;
  }
  return {static_cast<float>(homeLeft), static_cast<float>(homeTop)};
}

// --- choices --------------------------------------------------------------------

void ScreenChoice::Set(int n) {
  // The range is checked before the cast, as n = 0 would otherwise wrap to a huge index.
  if (n >= 1 && n <= 4) flags_[static_cast<size_t>(n - 1)] = true;
}

bool ScreenChoice::Test(int n) const { return n >= 1 && n <= 4 && flags_[static_cast<size_t>(n - 1)]; }

bool ScreenChoice::Any() const {
  return std::any_of(flags_.begin(), flags_.end(), [](bool f) { return f; });
}

// --- context --------------------------------------------------------------------

TGuiControl* ScreenContext::Find(const std::string& name) const {
  return gui ? gui->FindControl(name) : nullptr;
}

void ScreenContext::PlaySound(const std::string& name) const {
  // Calling an empty std::function throws, so an unset callback is skipped here and in the other
  // wrappers.
  if (playSound) playSound(name);
}

bool ScreenContext::Released(int vk) const {
  return session != nullptr && vk >= 0 && vk < 256 && session->KeyReleased[static_cast<size_t>(vk)];
}

uint8_t ScreenContext::Current() const { return states ? states->Current() : static_cast<uint8_t>(gsLogo); }

void ScreenContext::SetCursorVisible(bool v) const {
  if (setCursorVisible) setCursorVisible(v);
}

// --- panel helpers -------------------------------------------------------------

void ScreenContext::SlidePanelIn(const std::string& panel) {
  ScreenContext& c = *this;
  SlideGeometry g = GeometryOf(panel);
  // The shared slide is left untouched for an in-place panel, so SlideDone keeps the value the
  // previous slide gave it.
  if (g == SlideGeometry::kInPlace) return;
  TGuiControl* p = c.Find(panel);
  const int homeLeft = p ? p->Left() : 0, homeTop = p ? p->Top() : 0;
  // try_emplace keeps the first position noted for a panel; later slide-ins do not overwrite it.
  // The key is lower-cased because LeavePanel looks it up the same way.
  if (p)
    c.layoutHome.try_emplace(Lower(panel), PointF{static_cast<float>(homeLeft), static_cast<float>(homeTop)});
  PointF from = SlideInStart(g, homeLeft, homeTop);
  SlideIn(c.slide, p, from.x, from.y, static_cast<float>(homeLeft), static_cast<float>(homeTop));
}

void ScreenContext::SlidePanelOut(const std::string& panel) {
  ScreenContext& c = *this;
  SlideGeometry g = GeometryOf(panel);
  if (g == SlideGeometry::kInPlace) return;
  TGuiControl* p = c.Find(panel);
  PointF from = p ? PointF{static_cast<float>(p->Left()), static_cast<float>(p->Top())}
                  : PointF{c.slide.CurX, c.slide.CurY};
  // The target uses the home saved by the last slide-in, not the panel's present position, which
  // may be halfway through a slide.
  PointF to = SlideOutTarget(g, c.slide.HomeLeft, c.slide.HomeTop);
  SlideOut(c.slide, p, from.x, from.y, to.x, to.y);
}

void ScreenContext::StepPanelSlide(const std::string& panel) {
  ScreenContext& c = *this;
  StepSlide(c.slide, c.Find(panel));
}

void ScreenContext::RestorePanel(const std::string& panel) {
  ScreenContext& c = *this;
  RestoreScreen(c.slide, c.Find(panel));
}

bool ScreenContext::PanelSlideDone() const { return slide.SlideDone; }

void ScreenContext::PlayCheck() const { PlaySound("check"); }

void ScreenContext::EnterPanel(uint8_t state, const std::string& panel,
                               const std::function<void()>& prepare) {
  ScreenContext& c = *this;
  if (c.states) c.states->Store(state);
  if (TGuiControl* p = c.Find(panel)) {
    p->SetVisible(true);
    p->BringToFront();
  }
  if (prepare) prepare();
  // ActOnChoices leaves its flag set, so the previous screen's choice has to be dropped here or it
  // could route this screen too. Clearing after prepare also drops a choice made during it.
  c.choice.Clear();
  SlidePanelIn(panel);
}

void ScreenContext::LeavePanel(const std::string& panel, const std::function<void()>& own) {
  ScreenContext& c = *this;
  if (TGuiControl* p = c.Find(panel)) {
    p->SetVisible(false);
    p->SendToBack();
    auto home = c.layoutHome.find(Lower(panel));
    if (home != c.layoutHome.end())
      p->SetPosition(static_cast<int>(home->second.x), static_cast<int>(home->second.y));
  }
  // Runs even when the layout lacks the panel, so a value the screen stores on leaving is not lost
  // with it.
  if (own) own();
}

bool ScreenContext::OtherChoicePending(int n) const {
  const ScreenChoice& ch = choice;
  for (int k = 1; k <= 4; ++k)
    if (k != n && ch.Test(k)) return true;
  return false;
}

// Whether a fresh slide-out of the panel from where it stands would move it
// at all: a restart plans 100 moves afresh, and one whose step rounds to no
// pixel only burns those moves in place.
bool ScreenContext::RestartWouldMove(const std::string& panel) const {
  const ScreenContext& c = *this;
  SlideGeometry g = GeometryOf(panel);
  if (g == SlideGeometry::kInPlace) return false;
  TGuiControl* p = c.Find(panel);
  const PointF from = p ? PointF{static_cast<float>(p->Left()), static_cast<float>(p->Top())}
                        : PointF{c.slide.CurX, c.slide.CurY};
  const PointF to = SlideOutTarget(g, c.slide.HomeLeft, c.slide.HomeTop);
  if (std::trunc(from.x) == to.x && std::trunc(from.y) == to.y) return false;
  const bool vertical = RoundEven(to.x - from.x) == 0.0f;
  // The divisor must match the 100 moves set in Begin, and the x step alone decides a sloped slide
  // because y follows from x. With 40 pixels left, 0.4 rounds to 0 and a restart is refused; with
  // 60 left, 0.6 rounds to 1 and it is allowed.
  const float step = vertical ? (to.y - from.y) / 100.0f : (to.x - from.x) / 100.0f;
  return RoundEven(step) != 0.0f;
}

bool ScreenContext::ChooseAndSlideOut(int n, const std::string& panel) {
  if (OtherChoicePending(n)) return false;
  ScreenContext& c = *this;
  // The same button again restarts the slide-out from where the panel is,
  // but only while that still moves it: a panel a few pixels from its
  // target would otherwise stand still for 100 ticks, and a key pressed
  // again within each of those would hold the screen for good.
  if (c.choice.Test(n) && !RestartWouldMove(panel)) return true;
  c.choice.Set(n);
  SlidePanelOut(panel);
  return true;
}

bool ScreenContext::ActOnChoices(const std::string& panel, const std::vector<ChoiceRoute>& routes) {
  ScreenContext& c = *this;
  // A slide-out clears SlideDone when it begins, so the choice waits here until the panel has
  // finished moving.
  if (!c.slide.SlideDone || !c.states) return false;
  for (int n = 1; n <= 4; ++n) {
    if (!c.choice.Test(n)) continue;
    for (const ChoiceRoute& r : routes) {
      if (r.choice != n) continue;
      RestorePanel(panel);
      c.states->LeaveState(c.states->Current());
      if (r.step) r.step();
      // pickTarget is called after the step, so it can depend on what the step changed.
      c.states->EnterState(r.pickTarget ? r.pickTarget() : r.target);
      return true;
    }
  }
  return false;
}

void ScreenContext::TickPanel(uint8_t state, const std::string& panel, const std::function<void()>& onEsc,
                              const std::vector<ChoiceRoute>& routes) {
  ScreenContext& c = *this;
  StepPanelSlide(panel);
  // Esc is handled after the slide step and before the choice tests. For a sliding panel, a choice
  // made here restarts the slide and is acted on in a later tick; for an in-place panel it can
  // take effect at the end of this one.
  if (onEsc && c.Released(vk::kEscape)) onEsc();
  if (c.frame) c.frame(state);
  ActOnChoices(panel, routes);
}

void ScreenContext::InstallPanelScreen(PanelScreen screen) {
  if (!states) return;
  // Copied out first because the next line moves screen away.
  const uint8_t code = screen.state;
  installed_.push_back(std::make_unique<PanelStateScreen>(*this, std::move(screen)));
  // The state table gets a raw pointer. Owning the screens through unique_ptr keeps their
  // addresses fixed when installed_ grows, but the screens also refer back to this context, so it
  // must stay in place while they are in use.
  states->SetScreen(code, installed_.back().get());
}

void PanelStateScreen::Enter(uint8_t) { ui_.EnterPanel(s_.state, s_.panel, s_.prepare); }
void PanelStateScreen::Tick(uint8_t) { ui_.TickPanel(s_.state, s_.panel, s_.onEsc, s_.routes); }
void PanelStateScreen::Leave(uint8_t) { ui_.LeavePanel(s_.panel, s_.leave); }

void PanelStateScreen::Render(uint8_t, FrameLayers& layers) {
  if (s_.render) {
    s_.render(layers);
  } else {
    DefaultRow(layers);
  }
}

// --- the button table -------------------------------------------------------------

std::vector<std::string> BindScreenButtons(GuiRoot& gui, std::initializer_list<ButtonBinding> buttons) {
  std::vector<std::string> missing;
  for (const ButtonBinding& b : buttons) {
    TGuiControl* c = gui.FindControl(b.name);
    if (!c) {
      // A missing button is noted and the rest are still bound.
      missing.emplace_back(b.name);
      continue;
    }
    // The handler is copied into the closure because the initializer list is gone by the time a
    // click arrives.
    std::function<void()> h = b.handler;
    c->OnClick = [h](TGuiControl&) {
      if (h) h();
    };
  }
  return missing;
}

}  // namespace zx
