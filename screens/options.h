// The options menu and its three settings screens: sound (music and effect
// volumes), graphics (full screen, antialiasing) and controls (the three
// remappable keys). Changes act at once; the settings are saved every time
// the options menu is left.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/game_state.h"
#include "shell/screen.h"

namespace zx {

class TGuiEdit;
struct ScreenContext;
struct Session;

constexpr int kVolumeStep = 25;
constexpr int kVolumeMax = 250;

// The volume with the enabled state of its min and max buttons.
struct VolumeControl {
  int volume = kVolumeMax;
  bool minEnabled = true;
  bool maxEnabled = false;
};

// How the buttons stand when the sound screen opens on `volume`.
VolumeControl VolumeOnEntry(int volume);
// One press of min or max. The step is always 25 from wherever the volume
// stands, so a value off the grid (one read from an edited file) stays off
// it and may pass 0 or 250 by less than a step before the button turns off.
void VolumeDown(VolumeControl& v);
void VolumeUp(VolumeControl& v);

// The default button of the controls screen: the keys of the three boxes go
// back to the free-key sets, every control key takes its default, the boxes
// take keys 0..2, and those are taken out of the free-key sets again.
void RestoreDefaultKeys(Session& s, std::array<int, 3>& boxKeys);

// What the screens change outside the session. The game's installer wires
// the sound system, the device and the settings file; a hook left unset is
// skipped (a toggle then only flips its session flag).
struct OptionsBackend {
  std::function<void(int volume)> setMusicVolume;  // all four music modules
  std::function<bool()> toggleFullscreen;          // returns whether it is now full screen
  std::function<bool()> toggleAntialias;           // returns the canvas's new antialiasing
  std::function<void()> saveSettings;
};

// gsOptions, gsSoundOptions, gsGraphicsOptions and gsControlsOptions
// (options.cpp): one panel flow, told which code runs. Every settings screen
// opens from the options menu and goes back to it.
class OptionsScreens final : public Screen {
 public:
  OptionsScreens(ScreenContext& ui, OptionsBackend backend);
  // Takes the screens off the table.
  ~OptionsScreens() override;
  OptionsScreens(const OptionsScreens&) = delete;
  OptionsScreens& operator=(const OptionsScreens&) = delete;

  // Start-up, once the layout is loaded: the four codes are served by this
  // object from now on, and the buttons are bound.
  void Install();

  void Enter(uint8_t code) override;
  void Tick(uint8_t code) override;  // Esc is back
  // The options menu saves the settings; the controls screen stores its keys.
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  // Every page shows the menu backdrop; the controls page reads the held keys.
  TickFrame FrameOf(uint8_t code) const override {
    return {.pollKeys = code == gsControlsOptions, .bottom = TickFrame::Bottom::kMenuBackdrop};
  }

 private:
  // One volume with its buttons and gauge.
  struct VolumeRow {
    int Session::*volume;
    const char* minButton;
    const char* maxButton;
    const char* gauge;
    bool isMusic;
  };

  static const char* PanelOf(uint8_t code);
  void SetEnabled(const std::string& name, bool enabled) const;
  bool IsEnabled(const std::string& name, bool absent) const;
  void SetGauge(const std::string& name, int value) const;
  void SetToggle(const std::string& name, bool on) const;
  TGuiEdit* KeyBox(int i) const;
  void OnOptionsChoice(int n);
  void SaveSettings() const;
  void ShowVolume(const VolumeRow& w);
  void ChangeVolume(const VolumeRow& w, bool up);
  void PrepareSound();
  void ShowGraphics();
  void OnFullscreen();
  void OnAntialias();
  void ShowKeys(const std::array<int, 3>& keys);
  void PrepareControls();
  void LeaveControls();
  void OnControlsDefault();
  void OnBack(uint8_t code);

  static const VolumeRow kMusic, kEffects;
  ScreenContext& ui_;
  OptionsBackend backend_;
};

}  // namespace zx
