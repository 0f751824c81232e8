#include "shell/states.h"

namespace zx {

bool DrawsMenuBackdrop(uint8_t s) {
  switch (s) {
    case 1: case 6: case 7: case 9: case 10: case 14: case 18: case 19: case 20: case 25: case 26: case 27:
      return true;
    default:
      return false;
  }
}

bool PollsKeyboard(uint8_t s) { return s == gsMainMenu || s == gsPlaying || s == gsControlsOptions || s == gsYourCountry; }

CloseAction CloseActionFor(uint8_t s) {
  switch (s) {
    case 4: case 6: case 7: case 8: case 9: case 14: case 19: case 20: case 25: case 26: case 27:
      return CloseAction::kQuitPrompt;
    case gsPaused:
      return CloseAction::kLeavePauseToExitPrompt;
    case gsPlaying:
      return CloseAction::kExitPrompt;
    case gsShareScreen:
      return CloseAction::kAllowIfCountdownDone;
    default:
      return CloseAction::kRefuse;
  }
}

CloseAction HandlerScreen::OnClose(uint8_t code) const { return CloseActionFor(code); }

BackdropScene HandlerScreen::MovingBackdrop(uint8_t code) const {
  return backdrop ? backdrop(code) : BackdropScene::kNone;
}

HandlerScreen& StateMachine::Adapter(uint8_t code) {
  std::unique_ptr<HandlerScreen>& a = adapters_[code];
  if (!a) {
    a = std::make_unique<HandlerScreen>();
    a->render = legacyRender_;
    a->backdrop = legacyBackdrop_;
  }
  screens_[code] = a.get();
  return *a;
}

void StateMachine::SetLegacyRows(std::function<void(uint8_t, FrameLayers&)> render,
                                 std::function<BackdropScene(uint8_t)> backdrop) {
  legacyRender_ = std::move(render);
  legacyBackdrop_ = std::move(backdrop);
  for (auto& a : adapters_) {
    if (!a) continue;
    a->render = legacyRender_;
    a->backdrop = legacyBackdrop_;
  }
}

float FrameStepper::Step(uint32_t now) {
  if (last_ == 0) {
    last_ = now;
    return 0.001f;
  }
  uint32_t elapsed = now - last_;  // unsigned: survives the 49-day wrap
  float step = static_cast<float>(static_cast<int64_t>(elapsed) * 0.001);
  if (step > 0.001f) step = 0.001f;
  last_ = now;
  return step;
}

}  // namespace zx
