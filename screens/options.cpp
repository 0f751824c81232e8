/*
 * Runs the options menu and its sound, graphics and controls panels from one object that serves
 * four state codes. Entering a panel copies the session's settings into its controls. Sound and
 * graphics changes go to the session at once, and to the backend where a callback is set, while
 * keys typed into the boxes reach the session when the controls panel is left. Each settings panel
 * returns to the options menu, and leaving that menu saves. Buttons only choose a number and slide
 * the panel out; Tick maps the number to the next state.
 */
#include "screens/options.h"

#include <algorithm>
#include <string>
#include <utility>

#include "controls/gui_edit.h"
#include "core/session.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/states.h"

namespace zx {

namespace {

constexpr const char* kOptionsPanel = "scr_options";
constexpr const char* kSoundPanel = "scr_sound";
constexpr const char* kGraphicsPanel = "scr_graphics";
constexpr const char* kControlsPanel = "scr_controls";
constexpr const char* kKeyBoxes[3] = {"spec1", "spec2", "spec3"};

}  // namespace

// Derives both buttons from the volume alone: at 0 only the louder one is enabled, at kVolumeMax
// only the quieter one.
VolumeControl VolumeOnEntry(int volume) { return {volume, volume > 0, volume < kVolumeMax}; }

// A step enables both buttons first, and the check after it then turns the lower one off if 0 was
// reached. That check stands outside the step, so a call at 0 still disables the lower button but
// leaves the upper one as it was.
void VolumeDown(VolumeControl& v) {
  if (v.volume > 0) {
    v.volume -= kVolumeStep;
    v.minEnabled = v.maxEnabled = true;
  }
  if (v.volume <= 0) v.minEnabled = false;
}

// The mirror of VolumeDown. A step up from 0 enables the lower button again, and reaching
// kVolumeMax turns the upper one off.
void VolumeUp(VolumeControl& v) {
  if (v.volume < kVolumeMax) {
    v.volume += kVolumeStep;
    v.minEnabled = v.maxEnabled = true;
  }
  if (v.volume >= kVolumeMax) v.maxEnabled = false;
}

// boxKeys comes in with the keys now held by the boxes and goes out with the restored ones. The
// old keys are released before the new ones are reserved; in the other order, a key found in both
// sets would lose its reservation.
void RestoreDefaultKeys(Session& s, std::array<int, 3>& boxKeys) {
  for (int k : boxKeys) ReleaseKey(s, k);
  // Keeps the copy inside the key arrays whatever the count says. A count of 0 or less copies
  // nothing, and the boxes then take the control keys already in force.
  const int count = std::min(std::max(s.ControlKeyCount, 0), kControlKeyRoom);
  for (int i = 0; i < count; ++i)
    s.ControlKeys[static_cast<size_t>(i)] = s.DefaultControlKeys[static_cast<size_t>(i)];
  for (size_t i = 0; i < boxKeys.size(); ++i) boxKeys[i] = s.ControlKeys[i];
  for (int k : boxKeys) ReserveKey(s, k);
}

// --- the screens ------------------------------------------------------------

const OptionsScreens::VolumeRow OptionsScreens::kMusic{&Session::MusicVolume, "b_sound_musicmin",
                                                       "b_sound_musicmax", "bar_music", true};
// Each row names its session field by member pointer, so ShowVolume and ChangeVolume serve both
// volumes. The last value marks music, whose changes are also sent to the backend.
const OptionsScreens::VolumeRow OptionsScreens::kEffects{&Session::EffectsVolume, "b_sound_fxmin",
                                                         "b_sound_fxmax", "bar_fx", false};

OptionsScreens::OptionsScreens(ScreenContext& ui, OptionsBackend backend)
    : ui_(ui), backend_(std::move(backend)) {}

OptionsScreens::~OptionsScreens() {
  if (!ui_.states) return;
  // Clears only the codes still served by this object, so the table keeps no pointer to it and
  // another screen's entry survives.
  for (uint8_t code : {gsOptions, gsSoundOptions, gsGraphicsOptions, gsControlsOptions})
    if (ui_.states->ScreenOf(code) == this) ui_.states->SetScreen(code, nullptr);
}

// Any code without a case of its own, gsOptions among them, gets the options menu's panel.
const char* OptionsScreens::PanelOf(uint8_t code) {
  switch (code) {
    case gsSoundOptions:
      return kSoundPanel;
    case gsGraphicsOptions:
      return kGraphicsPanel;
    case gsControlsOptions:
      return kControlsPanel;
    default:
      return kOptionsPanel;
  }
}

void OptionsScreens::SetEnabled(const std::string& name, bool enabled) const {
  if (TGuiControl* c = ui_.Find(name)) c->SetEnabled(enabled);
}

// `absent` is the answer for a control that does not exist, which lets ChangeVolume treat a
// missing button as enabled.
bool OptionsScreens::IsEnabled(const std::string& name, bool absent) const {
  TGuiControl* c = ui_.Find(name);
  return c ? c->Enabled() : absent;
}

void OptionsScreens::SetGauge(const std::string& name, int value) const {
  if (auto* g = dynamic_cast<TGuiGauge*>(ui_.Find(name))) g->Theta = static_cast<float>(value);
}

// The toggles show sub-image 0 when on and 1 when off, whatever the pointer does.
void OptionsScreens::SetToggle(const std::string& name, bool on) const {
  if (auto* b = dynamic_cast<TGuiButton*>(ui_.Find(name)))
    b->NormalGlyph = b->ClickedGlyph = b->DisabledGlyph = on ? 0 : 1;
}

// `i` must be 0 to 2. The result is null when the box is missing or is not an edit control, so
// callers test it.
TGuiEdit* OptionsScreens::KeyBox(int i) const { return dynamic_cast<TGuiEdit*>(ui_.Find(kKeyBoxes[i])); }

// --- options menu -----------------------------------------------------------

void OptionsScreens::OnOptionsChoice(int n) {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(n, kOptionsPanel);
}

void OptionsScreens::SaveSettings() const {
  if (backend_.saveSettings) backend_.saveSettings();
}

// --- sound ------------------------------------------------------------------

void OptionsScreens::ShowVolume(const VolumeRow& w) {
  Session* s = ui_.session;
  if (!s) return;
  // On entry the button states are worked out from the stored volume, not carried over from the
  // last visit.
  const VolumeControl v = VolumeOnEntry(s->*w.volume);
  SetGauge(w.gauge, v.volume);
  SetEnabled(w.minButton, v.minEnabled);
  SetEnabled(w.maxButton, v.maxEnabled);
}

void OptionsScreens::ChangeVolume(const VolumeRow& w, bool up) {
  Session* s = ui_.session;
  if (!s) return;
  // The buttons' own state carries over: a guard that fails leaves it alone.
  VolumeControl v{s->*w.volume, IsEnabled(w.minButton, true), IsEnabled(w.maxButton, true)};
  up ? VolumeUp(v) : VolumeDown(v);
  s->*w.volume = v.volume;
  SetEnabled(w.minButton, v.minEnabled);
  SetEnabled(w.maxButton, v.maxEnabled);
  // Music is already playing, so its new level has to be handed on. For effects, storing the level
  // in the session is enough here.
  if (w.isMusic && backend_.setMusicVolume) backend_.setMusicVolume(v.volume);
  SetGauge(w.gauge, v.volume);
  // Last, so an effects change is heard at its new level.
  ui_.PlayCheck();
}

void OptionsScreens::PrepareSound() {
  ShowVolume(kMusic);
  ShowVolume(kEffects);
}

// --- graphics ---------------------------------------------------------------

void OptionsScreens::ShowGraphics() {
  if (const Session* s = ui_.session) {
    SetToggle("b_fullscreen", s->Fullscreen);
    SetToggle("b_antialias", s->Antialias);
  }
}

void OptionsScreens::OnFullscreen() {
  ui_.PlayCheck();
  Session* s = ui_.session;
  if (!s) return;
  // The backend's answer is stored as the new state, so the toggle shows what it reports and not
  // merely the opposite of before. Without a callback the flag just flips.
  s->Fullscreen = backend_.toggleFullscreen ? backend_.toggleFullscreen() : !s->Fullscreen;
  ShowGraphics();
}

void OptionsScreens::OnAntialias() {
  ui_.PlayCheck();
  Session* s = ui_.session;
  if (!s) return;
  // Follows the same rule as OnFullscreen: the reported state wins, and a plain flip stands in
  // when no callback is set.
  s->Antialias = backend_.toggleAntialias ? backend_.toggleAntialias() : !s->Antialias;
  ShowGraphics();
}

// --- controls ---------------------------------------------------------------

void OptionsScreens::ShowKeys(const std::array<int, 3>& keys) {
  for (int i = 0; i < 3; ++i) {
    if (TGuiEdit* box = KeyBox(i)) {
      // The cell holds the key and the text only its name. They are set together because
      // LeaveControls and OnControlsDefault read the cell, never the text.
      box->KeyCell = keys[static_cast<size_t>(i)];
      box->SetText(KeyName(box->KeyCell));
    }
  }
}

void OptionsScreens::PrepareControls() {
  if (const Session* s = ui_.session) ShowKeys({s->ControlKeys[0], s->ControlKeys[1], s->ControlKeys[2]});
}

void OptionsScreens::LeaveControls() {
  // Hiding a box takes the focus off it, which ends a capture in progress
  // and brings back the old key of a box left waiting.
  for (int i = 0; i < 3; ++i) {
    if (TGuiEdit* box = KeyBox(i)) {
      box->SetVisible(false);
      box->SetVisible(true);
    }
  }
  if (Session* s = ui_.session) {
    // Has to follow the hiding above, so that a box left waiting has its old key back before it is
    // copied. A missing box leaves its control key unchanged.
    for (int i = 0; i < 3; ++i)
      if (TGuiEdit* box = KeyBox(i)) s->ControlKeys[static_cast<size_t>(i)] = box->KeyCell;
  }
  ui_.LeavePanel(kControlsPanel);
}

void OptionsScreens::OnControlsDefault() {
  ui_.PlayCheck();
  Session* s = ui_.session;
  if (!s) return;
  std::array<int, 3> keys{};
  for (int i = 0; i < 3; ++i) {
    TGuiEdit* box = KeyBox(i);
    // These are the keys about to be released. Where a box is missing, the session's key takes its
    // place, so the array is always full.
    keys[static_cast<size_t>(i)] = box ? box->KeyCell : s->ControlKeys[static_cast<size_t>(i)];
  }
  RestoreDefaultKeys(*s, keys);
  // The session already has the defaults, but the boxes must get them too, or LeaveControls would
  // copy their old keys back over them.
  ShowKeys(keys);
}

// The back button of a settings screen, and its Esc.
void OptionsScreens::OnBack(uint8_t code) {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, PanelOf(code));
}

// --- the state table's calls ------------------------------------------------

void OptionsScreens::Enter(uint8_t code) {
  // The options menu matches none of the three cases and needs no preparation. `code` is captured
  // by value, so the callback does not depend on this call's parameter.
  ui_.EnterPanel(code, PanelOf(code), [this, code] {
    if (code == gsSoundOptions) PrepareSound();
    if (code == gsGraphicsOptions) ShowGraphics();
    if (code == gsControlsOptions) PrepareControls();
  });
}

void OptionsScreens::Tick(uint8_t code) {
  if (code == gsOptions) {
    // The numbers have to agree with those bound in Install: 2 is graphics, 3 sound, 4 controls.
    // Esc counts as 1, like the back button.
    ui_.TickPanel(code, kOptionsPanel, [this] { OnOptionsChoice(1); },
                  {{.choice = 1, .target = gsMainMenu},
                   {.choice = 2, .target = gsGraphicsOptions},
                   {.choice = 3, .target = gsSoundOptions},
                   {.choice = 4, .target = gsControlsOptions}});
    return;
  }
  // The settings screens share their shape: in from above, back to the menu.
  ui_.TickPanel(code, PanelOf(code), [this, code] { OnBack(code); }, {{.choice = 1, .target = gsOptions}});
}

void OptionsScreens::Leave(uint8_t code) {
  if (code == gsControlsOptions) {
    // LeaveControls puts the panel away itself once the keys are stored, so LeavePanel is not
    // called again here.
    LeaveControls();
  } else if (code == gsOptions) {
    // Every settings screen returns through this menu, so each visit is
    // written out when the menu is left again.
    ui_.LeavePanel(kOptionsPanel, [this] { SaveSettings(); });
  } else {
    ui_.LeavePanel(PanelOf(code));
  }
}

void OptionsScreens::Render(uint8_t, FrameLayers& layers) { DefaultRow(layers); }

CloseAction OptionsScreens::OnClose(uint8_t) const { return CloseAction::kQuitPrompt; }

void OptionsScreens::Install() {
  if (ui_.states)
    for (uint8_t code : {gsOptions, gsSoundOptions, gsGraphicsOptions, gsControlsOptions})
      ui_.states->SetScreen(code, this);
  if (!ui_.gui) return;
  // The four volume buttons share one method and differ only in the row and the direction. Each
  // back button passes its own code, from which OnBack finds the panel to slide out.
  BindScreenButtons(*ui_.gui, {{"b_options_back", [this] { OnOptionsChoice(1); }},
                               {"b_options_graphics", [this] { OnOptionsChoice(2); }},
                               {"b_options_sound", [this] { OnOptionsChoice(3); }},
                               {"b_options_controls", [this] { OnOptionsChoice(4); }},
                               {"b_sound_back", [this] { OnBack(gsSoundOptions); }},
                               {"b_sound_musicmin", [this] { ChangeVolume(kMusic, false); }},
                               {"b_sound_musicmax", [this] { ChangeVolume(kMusic, true); }},
                               {"b_sound_fxmin", [this] { ChangeVolume(kEffects, false); }},
                               {"b_sound_fxmax", [this] { ChangeVolume(kEffects, true); }},
                               {"b_graphics_back", [this] { OnBack(gsGraphicsOptions); }},
                               {"b_fullscreen", [this] { OnFullscreen(); }},
                               {"b_antialias", [this] { OnAntialias(); }},
                               {"b_controls_back", [this] { OnBack(gsControlsOptions); }},
                               {"b_controls_default", [this] { OnControlsDefault(); }}});
}

}  // namespace zx
