// Small pieces the stage-flow screens share: the bound screen context's
// session, state table, keys and controls by name.
#pragma once

#include <functional>
#include <string>

#include "platform/gui.h"
#include "platform/key_codes.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "core/session.h"
#include "shell/states.h"

namespace zx::flow_detail {

inline constexpr const char* kChooseDifficultyPanel = "scr_choosedif";
inline constexpr const char* kExitToMenuPanel = "scr_exittomm";
inline constexpr const char* kStageCompletePanel = "scr_stagecomplete";
inline constexpr const char* kGameOverPanel = "scr_gameover";
inline constexpr const char* kYourScorePanel = "scr_yourscoreis";
inline constexpr const char* kCountryPanel = "scr_ycountry";
inline constexpr const char* kSendScorePanel = "scr_sendscore";


// The session and state pointers are dereferenced unchecked, so the bound context must have both
// set before a handler runs.
inline Session& S() { return *Screens().session; }
inline StateMachine& States() { return *Screens().states; }
inline bool Released(int vk) { return Screens().Released(vk); }
inline bool PauseKeyReleased() { return Released(vk::kP) || Released(vk::kPause) || Released(vk::kF1); }

// Callers test the result for null, so a layout that lacks a control just skips that step.
inline TGuiControl* Control(const char* name) { return Screens().Find(name); }

inline void SetVisible(const char* name, bool visible) {
  if (TGuiControl* c = Control(name)) c->SetVisible(visible);
}

inline void ShowInFront(const char* panel) {
  if (TGuiControl* p = Control(panel)) {
    p->SetVisible(true);
    p->BringToFront();
  }
}

inline void SetLabel(const char* name, const std::string& text) {
  if (TGuiControl* c = Control(name)) c->SetText(text);
}

// Runs the counter on a score label; a layout without the label counts as done.
inline bool CountLabel(const char* name) {
  // The label's own text holds the count: each call reads it, steps it once and writes it back, so
  // setting the label to "0" restarts it. A missing label must report finished, or the next button
  // would wait forever.
  TGuiControl* c = Control(name);
  if (!c) return true;
  std::string text = c->Text();
  const bool finished = ScoreCounterStep(text, S().GetScore());
  c->SetText(text);
  return finished;
}

// A choice is recorded at the press but acted on only after the slide, so the state does not
// change under a moving panel.
inline bool ChoiceDone(int n) { return PanelSlideDone() && Screens().choice.Test(n); }

inline void Frame(uint8_t state) {
  if (Screens().frame) Screens().frame(state);
}

// Calling an empty std::function would throw std::bad_function_call.
inline void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace zx::flow_detail
