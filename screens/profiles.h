// Player profiles: up to ten names in the order they were created, one of
// them current. The screens are the first-name screen of a first start, the
// change-player list, the create screen and the delete prompt.
#pragma once

#include <cstdint>
#include <string>

#include "shell/screen.h"

namespace zx {

struct ScreenContext;
struct Session;

// Appends a profile and makes it current; the name screens pass the typed
// text without the spaces around it. False, with nothing changed, when the
// list already holds ten.
bool AddProfile(Session& s, const std::string& name);
// Removes the current profile. The one after it becomes current, or the one
// before it when the last was deleted; with none left the name is empty.
void DeleteCurrentProfile(Session& s);
// Makes the profile at `index` current; an index that names no profile
// changes nothing.
void SelectProfile(Session& s, int index);

// gsEnterName, gsChangePlayer, gsCreatePlayer and gsDeletePlayerPrompt
// (profiles.cpp): one panel flow, told which code runs.
class ProfileScreens final : public Screen {
 public:
  explicit ProfileScreens(ScreenContext& ui) : ui_(ui) {}
  // Takes the screens off the table.
  ~ProfileScreens() override;
  ProfileScreens(const ProfileScreens&) = delete;
  ProfileScreens& operator=(const ProfileScreens&) = delete;

  // Start-up, once the layout is loaded: the four codes are served by this
  // object from now on, and the buttons are bound.
  void Install();

  void Enter(uint8_t code) override;
  // The name screens: the create button follows the typed text and Enter
  // stands for it; Esc leaves the create screen, never the first name.
  void Tick(uint8_t code) override;
  // The change list makes the selected name current however it is left.
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  TickFrame FrameOf(uint8_t) const override { return {.bottom = TickFrame::Bottom::kMenuBackdrop}; }

 private:
  void SetEnabled(const std::string& name, bool enabled) const;
  std::string TypedName(const std::string& edit) const;
  void ClearAndFocus(const std::string& edit);
  void AddTypedProfile(const std::string& edit, const std::string& panel);
  void NameInput(const std::string& edit, const std::string& button, const std::string& panel);
  void Frame(uint8_t state) const;
  void PrepareChange();
  void LeaveChange();
  void OnChangeChoice(int n);
  void EscOnChange();
  void PrepareDelete();
  void OnDeleteYes();
  void OnDeleteNo();

  ScreenContext& ui_;
  // One profile per visit of a name screen and one deletion per visit of the
  // prompt: presses while the panel slides away do nothing.
  bool added_ = false;
  bool deleted_ = false;
};

}  // namespace zx
