// The built-in player of --autoplay: each tick it looks at the battlefield
// and writes what a player's hand would into the input state (relative
// mouse motion and the left button), so the game reads it exactly as it
// reads a real mouse. It never changes game state itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/input.h"

namespace zx {

class TGProc;
class TGuiControl;
class TSprite;

class AutoPlayer {
 public:
  explicit AutoPlayer(const TGProc& gproc) : gproc_(gproc) {}

  // The play module, once per tick before the state's tick handler (so the
  // play tick's UpdateMouse sees the motion). Outside play it only lets go
  // of the button.
  void Drive(InputState& input);

  int MaxStepPerTick = 8;    // pointer pixels per tick, about a quick hand
  float FireTolerance = 12;  // fire when the target is this close to the shot's line
  // How the player sees the screens between stages: the GUI control of that
  // name, or null. Unset, no button is ever seen (a briefing is still
  // skipped with Enter).
  std::function<const TGuiControl*(const std::string&)> FindControl;

 private:
  // The x the hero should stand at: away from an incoming enemy rocket,
  // else under the most urgent soldier (lowest on the field), else where he is.
  float ChooseTargetX() const;
  // The enemy sprite to shoot at now, or null.
  const TSprite* ChooseTarget() const;
  void SetButton(InputState& input, bool down);
  // Screens between stages: Enter on the stage-complete panel once its
  // button shows, Skip on a briefing; each screen is answered once.
  void TakeTheWayOn(InputState& input, uint8_t state);
  bool Showing(const char* control) const;

  const TGProc& gproc_;
  bool buttonDown_ = false;
  uint8_t lastState_ = 0xFF;
  bool answered_ = false;  // the current screen has had its answer
};

}  // namespace zx
