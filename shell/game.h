// The main window and the owner of the long-lived objects: platform
// components, the session, the state table, the sprite engine and the
// screens. It fills one GameContext and one ScreenContext as start-up makes
// each object, and hands them to the screens and actor families it builds.
#pragma once

#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "persistence/score_client.h"
#include "persistence/score_send_async.h"
#include "platform/archive.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/opener.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "screens/framework.h"
#include "shell/backdrop_life.h"
#include "shell/game_context.h"
#include "shell/harness.h"
#include "shell/sound_recovery.h"
#include "shell/sound_use.h"
#include "shell/states.h"
#include "shell/user_settings.h"

namespace zx {

struct ConfigLimits;
class PlayModule;
class StageFlowScreens;
class MenuScreens;
class FlowChecker;
class TCursor;
class TShareScreen;
class TMenuSprite;
class PlayerComfort;

// How the program was started: the harness options plus the injected
// pieces, so tests can run the whole shell on a NullDevice.
struct GameConfig {
  HarnessOptions options;
  std::unique_ptr<IDevice> device;      // null: the SDL device
  std::unique_ptr<ISoundSystem> sound;  // null: SDL_mixer, or silence when headless
  std::unique_ptr<IOpener> opener;      // null: xdg-open, or recording when headless
  std::unique_ptr<IClock> clock;        // null: stepped when seeded, else the system clock
  // The folders main() resolved (shell/paths.h). Empty: the working
  // directory holds the data and the user files alike.
  std::string dataDir, userDir;
  std::string configReadPath;      // settings to load when not the user folder's (a failed migration)
  std::optional<bool> fullscreen;  // the display mode for this run only; the saved one is kept
  // Set by SIGTERM, SIGINT or SIGHUP (null: none are watched): the loop then
  // saves the settings and ends with status 0, whatever the state.
  const volatile std::sig_atomic_t* stopSignal = nullptr;
};

class Game final : public Shell {
 public:
  explicit Game(GameConfig cfg);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up in its fixed order; false when the program must end (the
  // message has been shown). `exitCode` says with which status.
  bool FormCreate(int& exitCode);
  // Runs ticks until the program ends; returns the exit status.
  int Run();
  // One pass of the loop: events, script, the frame timer, the clock.
  // False once the program should end.
  bool Step();
  // Ends the loop: Step returns false once the current tick is over.
  void RequestQuit() override { quit_ = true; }
  void FormDestroy();

  // Frame timer event: the current state's tick, then the key edges clear.
  void TimerTimer();
  // The render callback; called only from inside RenderFrame.
  void DeviceRender();
  // A window close request; true when the close is allowed (FormClose ran).
  bool FormCloseQuery();
  void FormClose();
  void FormKeyUp(int vk);
  // A mouse button released over the window; only the share screen reacts.
  void FormMouseUp(int button, int x, int y);
  // The 100 ms window timer's event; counts the share screen down in its state.
  void Timer1Timer();
  // Enables the 100 ms timer with a fresh period, so its first firing is a
  // whole 100 ms away (the share screen's first tenth).
  void StartTimer1();
  // The window was minimised or hidden.
  void WindowLeft();
  // The logo's end: the name entry for a new player, else the main menu.
  void EndLogo();

  // The pieces the screens and actors use.
  IDevice& Device() { return *device_; }
  TCanvas& Canvas() { return device_->Canvas(); }
  ImageList& Images() { return images_; }
  FontList& Fonts() { return fonts_; }
  TSpriteEngine& Engine() { return *engine_; }
  TXParticleManager& Particles() { return *particles_; }
  const BackdropLife& Backdrop() const { return backdrop_; }
  Session& S() { return session_; }
  StateMachine& States() { return states_; }
  InputState& Input() { return input_; }
  Keyboard& Keys() { return keyboard_; }
  Mouse& MouseDev() { return mouse_; }
  GameSound& Sound() { return sound_; }
  IOpener& Opener() { return *opener_; }
  IClock& Clock() { return *clock_; }
  RandomGen& Rng() { return rng_; }
  GuiRoot& Gui() { return gui_; }
  // Shows or hides a GUI panel by name; nothing when it is absent.
  void ShowPanel(const std::string& name, bool visible);
  const HarnessOptions& Options() const { return opt_; }
  TCursor* Cursor() const;
  // The play part; null before start-up has made it and after shutdown.
  PlayModule* Play() const { return play_.get(); }
  // The page shown on quitting; null before start-up has read it.
  TShareScreen* Share() const { return share_.get(); }
  float FrameStep() const { return frameStep_; }
  // zarvex.ini's settings, read at start-up and written with Config.cfg.
  UserSettings& Prefs() { return prefs_; }
  PlayerComfort* Comfort() const { return comfort_.get(); }
  SoundRecovery* SoundBack() const { return soundRecovery_.get(); }
  // The score send's worker; quitting waits for it at most the send's time-out.
  ScoreSendAsync& ScoreSend() { return scoreSend_; }
  // The line --check-flow stopped the run with; empty while none.
  const std::string& FlowViolation() const { return flowViolation_; }
  const FlowChecker* FlowCheck() const { return flowCheck_.get(); }

  void PlaySound(const std::string& name) override { sound_.PlaySound(name, session_.EffectsVolume); }
  // Reseeds the game's generator from the clock (or the fixed seed).
  void Randomize();
  void RenderFrame(uint32_t clearColor) override;
  void Present() override;
  // Tick steps shared by every screen: poll keys, queue the backdrop,
  // render, update the GUI, present.
  void StandardFrame(uint8_t state) override;
  void SetCursorVisible(bool v) override;
  bool SaveSettings() override;
  void SetWindowTimer(bool on) override { timer1Enabled = on; }
  void StartWindowTimer() override { StartTimer1(); }
  // The long-lived objects, for the screens and actor families made at start-up.
  GameContext& Context() { return ctx_; }
  // The screens' panel context: the running slide and the pending choice.
  ScreenContext& Ui() { return ui_; }
  // The options screen switched the display mode: from now on the live mode
  // is what a save writes, even in a run started with --fullscreen or --window.
  void DisplayModeChosen() { runFullscreen_.reset(); }

  bool timerEnabled = false;   // the frame timer
  bool timer1Enabled = false;  // the 100 ms window timer
  int gamesOver = 0, stagesCompleted = 0;

 private:
  bool DeviceInitialize(std::string& error);
  bool LoadLevelSettings();
  ConfigLimits ConfigEditLimits() const;
  bool LoadGui();
  // The screens of every state, on the state table.
  void MakeScreenSets();
  void WriteStatus();
  // Fires Timer1Timer once a whole 100 ms of the game's clock has passed
  // since the last firing while the timer is enabled.
  void PumpTimer1();

  HarnessOptions opt_;
  bool firstFrameShown_ = false;
  std::unique_ptr<IDevice> device_;
  std::unique_ptr<ISoundSystem> soundSys_;
  std::unique_ptr<IOpener> opener_;
  std::unique_ptr<IClock> clock_;
  const volatile std::sig_atomic_t* stopSignal_ = nullptr;
  ImageList images_;
  FontList fonts_;
  Archive archive_, archive2_, archive3_;
  InputState input_;
  Keyboard keyboard_{&input_};
  Mouse mouse_;
  GameSound sound_;
  std::unique_ptr<TSpriteEngine> engine_;
  std::unique_ptr<TXParticleManager> particles_;
  BackdropLife backdrop_;
  SpriteRef<TCursor> cursor_;
  Session session_;
  StateMachine states_;
  FrameStepper stepper_;
  RandomGen rng_;
  GuiRoot gui_;
  bool guiLoaded_ = false;  // the layout's GUI is drawn and updated from then on
  GameContext ctx_;         // filled as start-up makes each object
  ScreenContext ui_;        // outlives the screens below, which hold it
  std::unique_ptr<MenuScreens> menus_;
  std::unique_ptr<PlayModule> play_;        // uses the members above; FormDestroy ends it first
  std::unique_ptr<StageFlowScreens> flow_;  // the screens around play, on play_'s controller
  std::unique_ptr<TShareScreen> share_;     // holds device textures: freed before the device
  bool timer1Armed_ = false;
  uint32_t timer1Last_ = 0;  // clock of the last firing, or of the enabling
  float frameStep_ = 0.001f;

  std::unique_ptr<FlowChecker> flowCheck_;  // only with --check-flow
  std::string flowViolation_;
  std::vector<ScriptEvent> script_;
  size_t scriptAt_ = 0;
  int64_t tick_ = 0;
  bool quit_ = false, created_ = false, destroyed_ = false;
  int exitCode_ = 0;
  double tickMsSum_ = 0, tickMsMax_ = 0;
  // Set by the first failed save; later failures are not repeated on stderr.
  bool saveFailureReported_ = false;
  // A damaged Config.cfg that could not be set aside is kept as it is: this
  // run saves nothing over it.
  bool keepDamagedConfig_ = false;
  bool harnessOutputFailed_ = false;  // the status file could not be written
  std::string dataDir_, userDir_, configPath_, configReadPath_, playUrlPath_;
  std::optional<bool> runFullscreen_;  // set while the run's mode is not the player's choice
  bool savedFullscreen_ = false;       // the setting as loaded, written back while runFullscreen_ is set
  UserSettings prefs_, savedPrefs_;    // savedPrefs_: as the file holds them
  std::unique_ptr<PlayerComfort> comfort_;
  std::unique_ptr<SoundRecovery> soundRecovery_;
  // At quit a send still running is waited for at most one request's deadline.
  ScoreSendAsync scoreSend_{kScoreServerLimits.connect + kScoreServerLimits.reply};
};

// The exit status of a run stopped by --check-flow.
constexpr int kFlowCheckExit = 3;

}  // namespace zx
