// The options menu and its three settings screens: sound (music and effect
// volumes), graphics (full screen, antialiasing) and controls (the three
// remappable keys). Changes act at once; the settings are saved every time
// the options menu is left.
#pragma once

#include <array>
#include <functional>

namespace zx {

class Game;
class GuiRoot;
class StateMachine;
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

// gsOptions, gsSoundOptions, gsGraphicsOptions and gsControlsOptions with
// their buttons, over the shell's default handlers. The game's installer is
// called once by InstallScreens.
void InstallOptionsScreens(Game& game);
void InstallOptionsScreens(StateMachine& states, GuiRoot& gui, OptionsBackend backend);

// The player's own screens in one go: high scores, profiles and options.
void InstallSettingsScreens(Game& game);

}  // namespace zx
