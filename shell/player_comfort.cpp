/*
 * Edits each tick's input before the screens read it, and draws the menu focus and short notes
 * over the finished frame. BeforeTick takes the full-screen and screenshot keys first, then lets
 * the logo be skipped, then turns controller state into key releases and held keys, and last moves
 * or presses the menu focus. The order matters, because each step sees what the earlier ones
 * removed or added. Between ticks it remembers the swallowed keys, the stick's last direction and
 * the current note with its end time.
 */
#include "shell/player_comfort.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "controls/gui_edit.h"
#include "platform/key_codes.h"
#include "shell/game.h"
#include "shell/help_pages.h"
#include "shell/user_settings.h"

namespace zx {

namespace {

constexpr uint32_t kNoteMillis = 2000;

// States where the menus' focus works: every screen with a panel of buttons.
bool MenuState(uint8_t s) { return s != gsLogo && s != gsPlaying && s != gsPaused && s != gsShareScreen; }

// Screens where Enter already confirms something; the keyboard keeps that.
bool EnterHasMeaning(uint8_t s) {
  return s == gsEnterName || s == gsYourCountry || s == gsYourScore || s == gsStageComplete ||
         s == gsBriefingScene;
}

// Removes the first match only, so a caller that wants every copy of a key gone has to loop.
bool Take(std::vector<int>& keys, int vk) {
  auto it = std::find(keys.begin(), keys.end(), vk);
  if (it == keys.end()) return false;
  keys.erase(it);
  return true;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

void PlayerComfort::OnWindowEvent(WindowEvent e) {
  switch (e) {
    case WindowEvent::kFocusLost:
      if (settings_.pauseOnFocusLoss) game_.WindowLeft();
      break;
    case WindowEvent::kPadRemoved:
      // A lost controller counts as leaving the window whatever pauseOnFocusLoss says.
      game_.WindowLeft();
      break;
    default:
      break;
  }
}

void PlayerComfort::BeforeTick(InputState& in) {
  FullscreenKeys(in);
  const uint8_t s = game_.States().Current();
  if (s == gsLogo) SkipLogo(in);
  // The state is asked for again, since skipping the logo may just have changed it.
  PadInPlay(in, game_.States().Current());
  MenuNavigation(in, game_.States().Current());
}

void PlayerComfort::FullscreenKeys(InputState& in) {
  const bool alt = in.held[SDL_SCANCODE_LALT] || in.held[SDL_SCANCODE_RALT];
  // The index advances only past keys that stay; an erase moves the next key into the same place.
  for (size_t i = 0; i < in.keyDowns.size();) {
    const int vk = in.keyDowns[i];
    // A key held down repeats its press; it acts once until released.
    const bool repeat = swallowUps_.count(vk) != 0;
    // Enter is also taken while its earlier press is still swallowed. If Alt is let go first, the
    // repeats of the held Enter then do not leak to the screens.
    if (vk == vk::kF11 || (vk == vk::kEnter && (alt || repeat))) {
      if (!repeat) ToggleFullscreen();
    } else if (vk == vk::kF12) {
      if (!repeat) TakeScreenshot();
    } else {
      ++i;
      continue;
    }
    in.keyDowns.erase(in.keyDowns.begin() + static_cast<long>(i));
    swallowUps_.insert(vk);
  }
  // F11 and F12 never reach the game, pressed or not.
  for (int vk : {vk::kF11, vk::kF12})
    while (Take(in.keyUps, vk)) swallowUps_.erase(vk);
  // Enter's release is hidden only when its press was, so a plain Enter still works in the
  // screens.
  if (swallowUps_.count(vk::kEnter) && Take(in.keyUps, vk::kEnter)) swallowUps_.erase(vk::kEnter);
  in.held[SDL_SCANCODE_F11] = in.held[SDL_SCANCODE_F12] = false;
}

bool PlayerComfort::ToggleFullscreen() {
  // The graphics screen's own switch, so both stay one setting.
  IDevice& d = game_.Device();
  // The argument is the current windowed state, which makes this call a toggle: windowed asks for
  // full screen and the reverse.
  d.SetFullscreen(d.Windowed());
  game_.DisplayModeChosen();  // a --fullscreen or --window of this run gives way to the player's choice
  Session& s = game_.S();
  // Read back from the device, so the saved setting is the mode it reports and not the one asked
  // for.
  s.Fullscreen = !d.Windowed();
  if (auto* b = game_.Gui().Find<TGuiButton>("b_fullscreen"))
    b->NormalGlyph = b->ClickedGlyph = b->DisabledGlyph = s.Fullscreen ? 0 : 1;
  game_.SaveSettings();
  return s.Fullscreen;
}

void PlayerComfort::SkipLogo(InputState& in) {
  bool skip = !in.pad.downs.empty();
  for (int vk : {vk::kEnter, vk::kEscape, vk::kSpace})
    if (Take(in.keyUps, vk)) skip = true;
  for (auto it = in.clicks.begin(); it != in.clicks.end();) {
    // Both halves of a left click are eaten but only the release skips, so no release is left over
    // for the next screen. Other buttons stay in the list.
    if (it->button == 0) {
      if (!it->down) skip = true;
      it = in.clicks.erase(it);
    } else {
      ++it;
    }
  }
  if (!skip) return;
  // The pad button that skipped must not also press something on the next screen.
  in.pad.downs.clear();
  game_.EndLogo();
}

void PlayerComfort::PadInPlay(InputState& in, uint8_t state) {
  // Cleared before the early returns, otherwise a direction held when play stops would stay
  // pressed in the next state.
  in.heldByPad.fill(false);
  const PadState& p = in.pad;
  auto down = [&p](int b) { return std::find(p.downs.begin(), p.downs.end(), b) != p.downs.end(); };
  if (down(kPadBack)) in.keyUps.push_back(vk::kEscape);
  if (state != gsPlaying && state != gsPaused) return;
  // Start is sent in the paused state too, so the same button can end the pause.
  if (down(kPadStart)) in.keyUps.push_back(vk::kPause);
  if (state != gsPlaying) return;
  const int dz = settings_.padDeadZone;
  const int x = p.axis[kPadLeftX];
  // The dead zone itself counts as rest: with a zone of 8000, 8000 does nothing and 8001 goes
  // right.
  const bool right = p.held[kPadRight] || x > dz, left = p.held[kPadLeft] || x < -dz;
  const bool fire = p.held[kPadA] || p.axis[kPadRightTrigger] > 16384;
  const auto& keys = game_.S().ControlKeys;
  auto hold = [&in](int vk, bool on) {
    const int sc = VkToScancode(vk);
    // A key without a scancode in range is dropped, which keeps the array index valid.
    if (on && sc > 0 && sc < kScancodeCount) in.heldByPad[static_cast<size_t>(sc)] = true;
  };
  // The controller holds the player's own keys for right, left and fire, in the order SetDefaults
  // fills them, so it keeps working after the keys are reassigned.
  hold(keys[0], right);
  hold(keys[1], left);
  hold(keys[2], fire);
}

void PlayerComfort::MenuNavigation(InputState& in, uint8_t state) {
  const GuiRoot& gui = game_.Gui();
  if (!MenuState(state)) {
    focus_.Hide();
    return;
  }
  const PadState& p = in.pad;
  // Directions from buttons, stick and keys are summed and only the sign is used. Two downs in one
  // tick move one place, and an up with a down cancels out.
  int step = 0;
  for (int b : p.downs) {
    if (b == kPadUp || b == kPadLeft) step -= 1;
    if (b == kPadDown || b == kPadRight) step += 1;
    if (b == kPadB) in.keyUps.push_back(vk::kEscape);
  }
  // The stick moves one place each time it is pushed past half way.
  const int ax = p.axis[kPadLeftX], ay = p.axis[kPadLeftY];
  int stick = 0;
  if (std::max(std::abs(ax), std::abs(ay)) > 16384)
    stick = std::abs(ay) >= std::abs(ax) ? (ay > 0 ? 1 : -1) : (ax > 0 ? 1 : -1);
  // Only a change of direction counts, so a stick held down moves once. Back at rest it adds 0 and
  // is ready for the next push; swung straight from down to up it adds -1.
  if (stick != stickStep_) step += stick;
  stickStep_ = stick;
  // Text boxes and key-capture boxes keep the keyboard to themselves.
  const bool editing = dynamic_cast<const TGuiEdit*>(gui.Focused()) != nullptr;
  if (!editing && !EnterHasMeaning(state)) {
    for (int vk : in.keyDowns) {
      if (vk == vk::kUp || vk == vk::kLeft) step -= 1;
      if (vk == vk::kDown || vk == vk::kRight) step += 1;
    }
  }
  if (step != 0) focus_.Move(gui, step > 0 ? 1 : -1);
  // A with no focus showing first shows it, so the first press is never lost on nothing.
  if (std::find(p.downs.begin(), p.downs.end(), kPadA) != p.downs.end() && !focus_.Press(gui))
    focus_.Move(gui, 1);
  // The release of Enter is taken only when a control has the focus. Without one it stays in the
  // list for the screen.
  if (!editing && !EnterHasMeaning(state) && focus_.Current(gui) &&
      std::find(in.keyUps.begin(), in.keyUps.end(), vk::kEnter) != in.keyUps.end()) {
    Take(in.keyUps, vk::kEnter);
    focus_.Press(gui);
  }
}

std::string PlayerComfort::ScreenshotFolder() const {
  if (!settings_.screenshotDir.empty()) return settings_.screenshotDir;
  std::string pictures;
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env) pictures = env;
  const char* home = std::getenv("HOME");
  if (pictures.empty()) {
    // A fixed command with no outside input in it.
    if (FILE* f = ::popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
      char buf[4096];
      // One byte is left free for the closing zero, as fread adds none.
      size_t n = std::fread(buf, 1, sizeof buf - 1, f);
      ::pclose(f);
      buf[n] = 0;
      pictures = Trimmed(buf);
      // Without a pictures entry the tool answers the home folder itself.
      if (home && pictures == home) pictures.clear();
    }
  }
  if (pictures.empty()) pictures = std::string(home ? home : ".") + "/Pictures";
  return (std::filesystem::path(pictures) / "Zarvex").string();
}

void PlayerComfort::TakeScreenshot() {
  const std::string dir = ScreenshotFolder();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const uint32_t now = game_.Clock().Millis();
  // Set before anything can fail, so a failure note is shown as long as a success note.
  noteUntil_ = now + kNoteMillis;
  if (ec || ::access(dir.c_str(), W_OK) != 0) {
    note_ = "Cannot save screenshots in " + dir + (ec ? ": " + ec.message() : ": not writable");
    std::fprintf(stderr, "zarvex: %s\n", note_.c_str());
    return;
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &tm);
  std::string name = std::string("Zarvex_") + stamp + ".png";
  // The stamp has whole seconds, so a second picture within one second gets _2, the next _3, and
  // no file is overwritten.
  for (int n = 2; std::filesystem::exists(std::filesystem::path(dir) / name, ec); ++n)
    name = std::string("Zarvex_") + stamp + "_" + std::to_string(n) + ".png";
  const std::string path = (std::filesystem::path(dir) / name).string();
  if (game_.Device().SaveScreenshot(path)) {
    note_ = "Screenshot saved: " + name;
  } else {
    note_ = "Cannot save a screenshot here";
    std::fprintf(stderr, "zarvex: cannot save the screenshot %s\n", path.c_str());
  }
}

void PlayerComfort::DrawOverlay(TCanvas& canvas) {
  if (MenuState(game_.States().Current())) focus_.Draw(canvas, game_.Gui());
  if (game_.States().Current() == gsSendScorePrompt && game_.ScoreSend().Busy()) {
    // On the prompt's own panel, in the gap between its question and its buttons.
    if (const TGuiControl* panel = game_.Gui().FindControl("scr_sendscore"); panel && panel->Showing()) {
      const TFont* f = game_.Fonts().Find(kHelpFont);
      const std::string text = "Sending...";
      const float w = static_cast<float>(canvas.TextWidth(f, text));
      const float x = static_cast<float>(panel->Left()) + static_cast<float>(panel->Width()) / 2 - w / 2;
      const float y = static_cast<float>(panel->Top()) + static_cast<float>(panel->Height()) / 2 - 4;
      canvas.TextOut(f, text, x, y, 0xFFFFD040u);
    }
  }
  if (note_.empty()) return;
  // The signed difference survives the wrap of the millisecond counter. A note made at 4294967280
  // ends at 1984; right after it is made the difference is -2000, so it still shows.
  if (static_cast<int32_t>(game_.Clock().Millis() - noteUntil_) >= 0) {
    note_.clear();
    return;
  }
  const TFont* f = game_.Fonts().Find(kHelpFont);
  const float w = static_cast<float>(canvas.TextWidth(f, note_));
  // The box reaches 10 past the text on both sides: a note 200 wide runs from 300 to 500 in a box
  // from 290 to 510.
  canvas.FillRect(RectF{390.0f - w / 2, 560, 410.0f + w / 2, 592}, 0xB0000000u, kFxBlend);
  canvas.TextOut(f, note_, 400.0f - w / 2, 564, 0xFFFFFFFFu);
}

}  // namespace zx
