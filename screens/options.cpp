#include "screens/options.h"

#include <algorithm>
#include <string>
#include <utility>

#include "controls/gui_edit.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "screens/high_scores.h"
#include "screens/profiles.h"
#include "shell/game.h"
#include "core/session.h"

namespace zx {

namespace {

constexpr const char* kOptionsPanel = "scr_options";
constexpr const char* kSoundPanel = "scr_sound";
constexpr const char* kGraphicsPanel = "scr_graphics";
constexpr const char* kControlsPanel = "scr_controls";
constexpr const char* kKeyBoxes[3] = {"spec1", "spec2", "spec3"};

// The hooks the installed screens' handlers call.
OptionsBackend g_backend;

Session* Sess() { return Screens().session; }

void SetEnabled(const std::string& name, bool enabled) {
  if (TGuiControl* c = Screens().Find(name)) c->SetEnabled(enabled);
}

bool IsEnabled(const std::string& name, bool absent) {
  TGuiControl* c = Screens().Find(name);
  return c ? c->Enabled() : absent;
}

void SetGauge(const std::string& name, int value) {
  if (auto* g = dynamic_cast<TGuiGauge*>(Screens().Find(name))) g->Theta = static_cast<float>(value);
}

// The toggles show sub-image 0 when on and 1 when off, whatever the pointer does.
void SetToggle(const std::string& name, bool on) {
  if (auto* b = dynamic_cast<TGuiButton*>(Screens().Find(name)))
    b->NormalGlyph = b->ClickedGlyph = b->DisabledGlyph = on ? 0 : 1;
}

TGuiEdit* KeyBox(int i) { return dynamic_cast<TGuiEdit*>(Screens().Find(kKeyBoxes[i])); }

// --- options menu -----------------------------------------------------------

void OnOptionsChoice(int n) {
  PlayCheck();
  ChooseAndSlideOut(n, kOptionsPanel);
}

void SaveSettings() {
  if (g_backend.saveSettings) g_backend.saveSettings();
}

// --- sound ------------------------------------------------------------------

// One volume with its buttons and gauge.
struct VolumeRow {
  int Session::*volume;
  const char* minButton;
  const char* maxButton;
  const char* gauge;
  bool isMusic;
};
constexpr VolumeRow kMusic{&Session::MusicVolume, "b_sound_musicmin", "b_sound_musicmax", "bar_music", true};
constexpr VolumeRow kEffects{&Session::EffectsVolume, "b_sound_fxmin", "b_sound_fxmax", "bar_fx", false};

void ShowVolume(const VolumeRow& w) {
  Session* s = Sess();
  if (!s) return;
  const VolumeControl v = VolumeOnEntry(s->*w.volume);
  SetGauge(w.gauge, v.volume);
  SetEnabled(w.minButton, v.minEnabled);
  SetEnabled(w.maxButton, v.maxEnabled);
}

void ChangeVolume(const VolumeRow& w, bool up) {
  Session* s = Sess();
  if (!s) return;
  // The buttons' own state carries over: a guard that fails leaves it alone.
  VolumeControl v{s->*w.volume, IsEnabled(w.minButton, true), IsEnabled(w.maxButton, true)};
  up ? VolumeUp(v) : VolumeDown(v);
  s->*w.volume = v.volume;
  SetEnabled(w.minButton, v.minEnabled);
  SetEnabled(w.maxButton, v.maxEnabled);
  if (w.isMusic && g_backend.setMusicVolume) g_backend.setMusicVolume(v.volume);
  SetGauge(w.gauge, v.volume);
  // Last, so an effects change is heard at its new level.
  PlayCheck();
}

void PrepareSound() {
  ShowVolume(kMusic);
  ShowVolume(kEffects);
}

void OnSoundBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kSoundPanel);
}

// --- graphics ---------------------------------------------------------------

void ShowGraphics() {
  if (const Session* s = Sess()) {
    SetToggle("b_fullscreen", s->Fullscreen);
    SetToggle("b_antialias", s->Antialias);
  }
}

void OnFullscreen() {
  PlayCheck();
  Session* s = Sess();
  if (!s) return;
  s->Fullscreen = g_backend.toggleFullscreen ? g_backend.toggleFullscreen() : !s->Fullscreen;
  ShowGraphics();
}

void OnAntialias() {
  PlayCheck();
  Session* s = Sess();
  if (!s) return;
  s->Antialias = g_backend.toggleAntialias ? g_backend.toggleAntialias() : !s->Antialias;
  ShowGraphics();
}

void OnGraphicsBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kGraphicsPanel);
}

// --- controls ---------------------------------------------------------------

void ShowKeys(const std::array<int, 3>& keys) {
  for (int i = 0; i < 3; ++i) {
    if (TGuiEdit* box = KeyBox(i)) {
      box->KeyCell = keys[static_cast<size_t>(i)];
      box->SetText(KeyName(box->KeyCell));
    }
  }
}

void PrepareControls() {
  if (const Session* s = Sess()) ShowKeys({s->ControlKeys[0], s->ControlKeys[1], s->ControlKeys[2]});
}

void LeaveControls() {
  // Hiding a box takes the focus off it, which ends a capture in progress
  // and brings back the old key of a box left waiting.
  for (int i = 0; i < 3; ++i) {
    if (TGuiEdit* box = KeyBox(i)) {
      box->SetVisible(false);
      box->SetVisible(true);
    }
  }
  if (Session* s = Sess()) {
    for (int i = 0; i < 3; ++i)
      if (TGuiEdit* box = KeyBox(i)) s->ControlKeys[static_cast<size_t>(i)] = box->KeyCell;
  }
  LeavePanel(kControlsPanel);
}

void OnControlsDefault() {
  PlayCheck();
  Session* s = Sess();
  if (!s) return;
  std::array<int, 3> keys{};
  for (int i = 0; i < 3; ++i) {
    TGuiEdit* box = KeyBox(i);
    keys[static_cast<size_t>(i)] = box ? box->KeyCell : s->ControlKeys[static_cast<size_t>(i)];
  }
  RestoreDefaultKeys(*s, keys);
  ShowKeys(keys);
}

void OnControlsBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kControlsPanel);
}

// The settings screens share their shape: in from above, back to the menu.
void InstallSettingsScreen(StateMachine& states, uint8_t state, const char* panel,
                           std::function<void()> prepare, std::function<void()> back) {
  InstallPanelScreen(states, {.state = state,
                              .panel = panel,
                              .prepare = std::move(prepare),
                              .onEsc = std::move(back),
                              .routes = {{.choice = 1, .target = gsOptions}},
                              .leave = {}});
}

}  // namespace

VolumeControl VolumeOnEntry(int volume) { return {volume, volume > 0, volume < kVolumeMax}; }

void VolumeDown(VolumeControl& v) {
  if (v.volume > 0) {
    v.volume -= kVolumeStep;
    v.minEnabled = v.maxEnabled = true;
  }
  if (v.volume <= 0) v.minEnabled = false;
}

void VolumeUp(VolumeControl& v) {
  if (v.volume < kVolumeMax) {
    v.volume += kVolumeStep;
    v.minEnabled = v.maxEnabled = true;
  }
  if (v.volume >= kVolumeMax) v.maxEnabled = false;
}

void RestoreDefaultKeys(Session& s, std::array<int, 3>& boxKeys) {
  for (int k : boxKeys) ReleaseKey(s, k);
  const int count = std::min(std::max(s.ControlKeyCount, 0), kControlKeyRoom);
  for (int i = 0; i < count; ++i)
    s.ControlKeys[static_cast<size_t>(i)] = s.DefaultControlKeys[static_cast<size_t>(i)];
  for (size_t i = 0; i < boxKeys.size(); ++i) boxKeys[i] = s.ControlKeys[i];
  for (int k : boxKeys) ReserveKey(s, k);
}

void InstallOptionsScreens(StateMachine& states, GuiRoot& gui, OptionsBackend backend) {
  g_backend = std::move(backend);
  InstallPanelScreen(states, {.state = gsOptions,
                              .panel = kOptionsPanel,
                              .prepare = {},
                              .onEsc = [] { OnOptionsChoice(1); },
                              .routes = {{.choice = 1, .target = gsMainMenu},
                                         {.choice = 2, .target = gsGraphicsOptions},
                                         {.choice = 3, .target = gsSoundOptions},
                                         {.choice = 4, .target = gsControlsOptions}},
                              // Every settings screen returns through this menu, so each
                              // visit is written out when the menu is left again.
                              .leave = SaveSettings});
  InstallSettingsScreen(states, gsSoundOptions, kSoundPanel, PrepareSound, OnSoundBack);
  InstallSettingsScreen(states, gsGraphicsOptions, kGraphicsPanel, ShowGraphics, OnGraphicsBack);
  InstallSettingsScreen(states, gsControlsOptions, kControlsPanel, PrepareControls, OnControlsBack);
  states.SetLeave(gsControlsOptions, LeaveControls);
  BindScreenButtons(gui, {{"b_options_back", [] { OnOptionsChoice(1); }},
                          {"b_options_graphics", [] { OnOptionsChoice(2); }},
                          {"b_options_sound", [] { OnOptionsChoice(3); }},
                          {"b_options_controls", [] { OnOptionsChoice(4); }},
                          {"b_sound_back", OnSoundBack},
                          {"b_sound_musicmin", [] { ChangeVolume(kMusic, false); }},
                          {"b_sound_musicmax", [] { ChangeVolume(kMusic, true); }},
                          {"b_sound_fxmin", [] { ChangeVolume(kEffects, false); }},
                          {"b_sound_fxmax", [] { ChangeVolume(kEffects, true); }},
                          {"b_graphics_back", OnGraphicsBack},
                          {"b_fullscreen", OnFullscreen},
                          {"b_antialias", OnAntialias},
                          {"b_controls_back", OnControlsBack},
                          {"b_controls_default", OnControlsDefault}});
}

void InstallOptionsScreens(Game& game) {
  OptionsBackend b;
  b.setMusicVolume = [&game](int volume) { game.Sound().SetMusicVolume(volume); };
  b.toggleFullscreen = [&game] {
    // Back in a window, the device centres it on the desktop.
    IDevice& d = game.Device();
    d.SetFullscreen(d.Windowed());
    game.DisplayModeChosen();
    return !d.Windowed();
  };
  b.toggleAntialias = [&game] {
    IDevice& d = game.Device();
    d.SetAntialias(!d.Canvas().Antialias());
    return d.Canvas().Antialias();
  };
  b.saveSettings = [&game] { game.SaveSettings(); };
  InstallOptionsScreens(game.States(), game.Gui(), std::move(b));
}

void InstallSettingsScreens(Game& game) {
  InstallHighScoreScreens(game);
  InstallProfileScreens(game);
  InstallOptionsScreens(game);
}

}  // namespace zx
