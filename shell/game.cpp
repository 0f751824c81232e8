/*
 * Builds the game from its configuration, runs it tick by tick and takes it down again. FormCreate
 * must succeed before Run, which calls Step until it returns false and then writes the status. A
 * Step gathers input, lets the current state act through TimerTimer, and clears the input edges. A
 * state's frame comes back through StandardFrame, whose RenderFrame calls DeviceRender to draw the
 * layers. The parts share ctx_ and ui_, which hold plain pointers into this object, so FormDestroy
 * releases things in a fixed order.
 */
#include "shell/game.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "controls/gui_classes.h"
#include "controls/gui_edit.h"
#include "core/level_settings.h"
#include "gameplay/play_module.h"
#include "persistence/config.h"
#include "persistence/share_screen.h"
#include "platform/file_io.h"
#include "platform/gui_loader.h"
#include "screens/screens.h"
#include "screens/stage_flow.h"
#include "shell/flow_check.h"
#include "shell/frame_layers.h"
#include "shell/menu_sprites.h"
#include "shell/paths.h"
#include "shell/player_comfort.h"

namespace zx {

namespace {
// The first two names are joined to the user's folder by the constructor; the others are used as
// they stand.
constexpr const char* kConfigFile = "Config.cfg";
constexpr const char* kPlayShortcut = "play.url";
constexpr const char* kWindowIcon = "Data/icon.png";
constexpr const char* kLevelSettingsFile = "Data/setting.txt";
constexpr const char* kGuiLayoutFile = "Data/gfx.fgg";
// Scripts of long seeded runs are large, but not this large.
constexpr size_t kMaxInputScriptBytes = size_t{1} << 30;
}  // namespace

// Parts handed in by the caller are kept, and a default is made for each one left null: headless
// runs get silence and a recording opener, seeded runs a stepped clock. The defaults must exist
// before ctx_ is filled, because ctx_ copies the raw pointers.
Game::Game(GameConfig cfg)
    : opt_(std::move(cfg.options)),
      device_(std::move(cfg.device)),
      soundSys_(std::move(cfg.sound)),
      opener_(std::move(cfg.opener)),
      clock_(std::move(cfg.clock)),
      stopSignal_(cfg.stopSignal),
      images_(nullptr),
      fonts_(nullptr),
      mouse_(
          &input_,
          [](void* ctx, bool grab) {
            // The callback reaches the device through this object at the time of the call, so it
            // also works with a default device, which is made later in the constructor body.
            auto* self = static_cast<Game*>(ctx);
            if (self->device_) self->device_->GrabMouse(grab);
          },
          this) {
  dataDir_ = std::move(cfg.dataDir);
  userDir_ = std::move(cfg.userDir);
  configPath_ = UserFile(userDir_, kConfigFile);
  playUrlPath_ = UserFile(userDir_, kPlayShortcut);
  // Reading and saving can use different files: an alternative path is just read from, and saves
  // go to configPath_.
  configReadPath_ = cfg.configReadPath.empty() ? configPath_ : std::move(cfg.configReadPath);
  runFullscreen_ = cfg.fullscreen;
  if (!device_) device_ = CreateSdlDevice();
  if (!soundSys_) soundSys_ = opt_.headless ? std::unique_ptr<ISoundSystem>(new NullSound) : CreateSdlSound();
  if (!opener_)
    opener_ = opt_.headless ? std::unique_ptr<IOpener>(new RecordingOpener)
                            : std::unique_ptr<IOpener>(new XdgOpener);
  if (!clock_)
    clock_ = opt_.seed ? std::unique_ptr<IClock>(new SteppedClock) : std::unique_ptr<IClock>(new SystemClock);
  sound_.Attach(soundSys_.get());
  // The engine, particles, cursor, share and gproc pointers have no object yet. FormCreate fills
  // them in and FormDestroy sets them back to null.
  ctx_.shell = this;
  ctx_.device = device_.get();
  ctx_.images = &images_;
  ctx_.fonts = &fonts_;
  ctx_.sound = &sound_;
  ctx_.input = &input_;
  ctx_.keys = &keyboard_;
  ctx_.mouse = &mouse_;
  ctx_.gui = &gui_;
  ctx_.session = &session_;
  ctx_.states = &states_;
  ctx_.rng = &rng_;
  ctx_.clock = clock_.get();
  ctx_.opener = opener_.get();
  ctx_.options = &opt_;
  ctx_.prefs = &prefs_;
  ctx_.scoreSend = &scoreSend_;
  ui_.gui = &gui_;
  ui_.states = &states_;
  ui_.session = &session_;
  ui_.playSound = [this](const std::string& name) { PlaySound(name); };
  ui_.frame = [this](uint8_t state) { StandardFrame(state); };
  ui_.setCursorVisible = [this](bool v) { SetCursorVisible(v); };
}

Game::~Game() { FormDestroy(); }

TCursor* Game::Cursor() const { return cursor_.Get(); }

// A failed step doesn't end the loop, so later archives are still tried and error holds the last
// failure, not the first.
bool Game::DeviceInitialize(std::string& error) {
  struct Step {
    Archive* archive;
    const char* file;
    bool images;
  };
  // Images and fonts of the first archive, then of the second, then the
  // fonts of the third: the particle image is picked by its position.
  const Step steps[] = {{&archive_, "Data/data.fgg", true},
                        {&archive_, "Data/data.fgg", false},
                        {&archive2_, "Data/gdata.fgg", true},
                        {&archive2_, "Data/gdata.fgg", false},
                        {&archive3_, "Data/data1.fgg", false}};
  bool ok = true;
  for (const Step& s : steps) {
    // Steps that share an archive open it once: the second data.fgg step finds archive_ open and
    // goes straight to the fonts. If the first open failed, the second step tries it again.
    if (!s.archive->IsOpen() && !s.archive->Open(s.file)) {
      error = s.archive->Error();
      ok = false;
      continue;
    }
    bool loaded =
        s.images ? s.archive->LoadImages(*device_, images_) : s.archive->LoadFonts(*device_, fonts_);
    if (!loaded) {
      error = s.archive->Error();
      ok = false;
    }
  }
  // The other pictures are decoded while the logo shows.
  if (TImage* logo = ok ? images_.FindImage("logo") : nullptr) device_->AwaitImage(*logo);
  // Step runs the tick, the GUI input and the flow check just while this flag is set.
  timerEnabled = ok;
  return ok;
}

bool Game::LoadGui() {
  gui_.SetResources(&images_, &fonts_);
  gui_.SetCanvas(&device_->Canvas());
  gui_.ClipboardText = [this] { return device_->ClipboardText(); };
  guiLoaded_ = true;
  std::string err;
  if (!LoadGuiLayout(gui_, kGuiLayoutFile, err, GameGuiClasses(&session_))) {
    // The menus cannot work without their panels: say which file and why,
    // in the error box too, since a desktop player never sees stderr.
    std::fprintf(stderr, "zarvex: %s: %s\n", kGuiLayoutFile, err.c_str());
    device_->ShowError("Zarvex", std::string("The screen layout file ") + kGuiLayoutFile +
                                     " cannot be used: " + err + ". The game cannot start without it.");
    return false;
  }
  return true;
}

// A name the layout doesn't have is passed over silently.
void Game::ShowPanel(const std::string& name, bool visible) {
  if (TGuiControl* c = gui_.FindControl(name)) c->SetVisible(visible);
}

bool Game::LoadLevelSettings() {
  LevelTableError err;
  if (!LoadLevelSettingsFile(kLevelSettingsFile, session_.BaseLevelSettings, err)) {
    std::string where =
        std::string(kLevelSettingsFile) + (err.line > 0 ? ":" + std::to_string(err.line) : "");
    std::fprintf(stderr, "zarvex: %s: %s\n", where.c_str(), err.message.c_str());
    return false;
  }
  // The loaded table stays in BaseLevelSettings and play gets a copy, taken after a successful
  // load so that a failed one leaves LevelSettings as it was.
  session_.LevelSettings = session_.BaseLevelSettings;
  return true;
}

// Returns true when the game is ready to run. On false the caller must look at exitCode: it starts
// at 1 for the failures, and the image listing sets it to 0 because it ends early on purpose.
bool Game::FormCreate(int& exitCode) {
  exitCode = 1;
  DeviceOptions dopt;
  dopt.headless = opt_.headless;
  dopt.iconPath = kWindowIcon;
  std::string error;
  // The image and font lists release their textures through the device.
  images_.SetDevice(device_.get());
  fonts_.SetDevice(device_.get());
  // If Initialize fails, DeviceInitialize is skipped and error stays empty, so no reason is
  // printed and just the box appears.
  if (!device_->Initialize(dopt) || !DeviceInitialize(error)) {
    if (!error.empty()) std::fprintf(stderr, "zarvex: %s\n", error.c_str());
    if (!dataDir_.empty()) std::fprintf(stderr, "zarvex: the game data folder is %s\n", dataDir_.c_str());
    device_->ShowError("Zarvex", "Failed to initialize device!");
    return false;
  }
  ctx_.canvas = &device_->Canvas();  // the device makes its canvas when it starts
  if (opt_.listImages) {
    for (int i = 0; i < images_.Count(); ++i) {
      const TImage* im = images_.ImageAt(i);
      std::printf("%s %d %d %d\n", im->name.c_str(), im->patternWidth, im->patternHeight, im->patternCount);
    }
    exitCode = 0;
    return false;
  }
  // The logo's first frame is black: it goes out now, while the rest loads.
  device_->RenderFrame(0xFF000000u, true, nullptr);
  Present();
  if (!LoadGui()) return false;
  // No device: silence, and the device is tried again every few seconds.
  soundRecovery_ =
      std::make_unique<SoundRecovery>(sound_, *soundSys_, "Sounds", [this] { return session_.MusicVolume; });
  soundRecovery_->Start(clock_->Millis());

  session_.SetDefaults();
  // The length limits come from the edits in the GUI layout, so LoadGui has to run before this.
  ConfigLoadResult cr = LoadConfig(configReadPath_, session_, ConfigEditLimits());
  for (const std::string& c : cr.changes)
    std::fprintf(stderr, "zarvex: %s: %s\n", configReadPath_.c_str(), c.c_str());
  if (cr.status == ConfigLoadResult::kDamaged) {
    std::string aside, why;
    const bool moved = MoveDamagedAside(configReadPath_, aside, why);
    // While this is set, SaveSettings returns at once, which keeps the damaged file from being
    // overwritten at exit.
    keepDamagedConfig_ = !moved;
    std::fprintf(
        stderr, "zarvex: %s%s: %s; %s, starting with the default settings\n", configReadPath_.c_str(),
        cr.line > 0 ? (":" + std::to_string(cr.line)).c_str() : "", cr.message.c_str(),
        moved ? ("it was moved to " + aside).c_str()
              : ("it could not be moved aside (" + why + ") and is not saved over in this run").c_str());
    // A desktop player never sees stderr.
    device_->ShowError("Zarvex", DamagedConfigMessage(configReadPath_, cr, moved, aside));
  }
  session_.RemoveControlKeysFromAllowed();
  // A mode asked for on the command line lasts this run; saves keep the loaded one.
  savedFullscreen_ = session_.Fullscreen;
  if (runFullscreen_) session_.Fullscreen = *runFullscreen_;
  LoadUserSettings(UserSettingsPathBeside(configPath_), prefs_);
  // SaveSettings compares against this copy to decide whether the ini file needs writing.
  savedPrefs_ = prefs_;
  input_.scaling.SetInteger(prefs_.integerScaling);
  device_->SetIntegerScaling(prefs_.integerScaling);
  device_->SetPlacement(prefs_.window);
  comfort_ = std::make_unique<PlayerComfort>(*this, prefs_);
  if (session_.Fullscreen) device_->SetFullscreen(true);
  device_->SetAntialias(session_.Antialias);
  engine_ = std::make_unique<TSpriteEngine>(&images_, &device_->Canvas());
  ctx_.engine = engine_.get();
  session_.PlayerName = session_.PlayerNames[static_cast<size_t>(session_.CurrentPlayer)];
  sound_.LoadMusic("Sounds", session_.MusicVolume);
  sound_.OpenSounds("Sounds");
  // The menu screens include the logo's, so they are installed before gsLogo is entered.
  MakeScreenSets();
  states_.EnterState(gsLogo);
  device_->ShowSystemCursor(false);
  particles_ = std::make_unique<TXParticleManager>();
  particles_->Canvas = &device_->Canvas();
  // The image is found by its place in the list, index 9 being the tenth. Changing the loading
  // steps or the images ahead of it can make the particles use another picture.
  particles_->ParticleImage = images_.ImageAt(9);
  particles_->LoadEffects(archive_);
  particles_->LoadEffects(archive2_);
  ctx_.particles = particles_.get();
  backdrop_.Load(archive_, archive2_, images_.ImageAt(9), &device_->Canvas());
  // The victory picture is a panel of its own: its motion goes on the
  // picture, under the banner.
  if (auto* victory = gui_.Find<TGuiForm>("scr_scene_victory"))
    victory->OverPicture = [this](TCanvas& c, float left, float top) { backdrop_.Draw(c, left, top); };
  // The engine makes the cursor along with its other sprites, so it must exist first; cursor_ is
  // read through Get(), which callers check for null.
  cursor_ = engine_->Spawn<TCursor>(particles_.get(), &input_);
  ctx_.cursor = cursor_.Get();
  share_ = std::make_unique<TShareScreen>();
  ctx_.share = share_.get();
  share_->LoadShareScreen(*device_, fonts_);
  Randomize();
  if (!LoadLevelSettings()) return false;
  play_ = std::make_unique<PlayModule>(ctx_, [this] { Randomize(); });
  ctx_.gproc = &play_->GProc();
  {
    // The screens around play, on the screens' panel context.
    StageFlowBackend flow = GameStageFlowBackend(ctx_, play_->GProc());
    // Both counters end up in the status report. The hooks must be set before flow is moved into
    // the screens on the next lines.
    flow.noteStageComplete = [this] { ++stagesCompleted; };
    flow.noteGameOver = [this] { ++gamesOver; };
    flow_ = std::make_unique<StageFlowScreens>(ui_, play_->GProc(), std::move(flow));
    flow_->Install();
    // A start stage of 0 leaves the game at the logo; 1 or more goes to that stage with the given
    // difficulty and lives.
    if (opt_.startStage > 0) flow_->StartFromHarness(*play_, opt_.startStage, opt_.difficulty, opt_.lives);
  }

  if (!opt_.inputPath.empty()) {
    std::string text;
    // The size limit is 1 << 30, or 1073741824 bytes. A script that can't be read or parsed stops
    // the start, so a run never goes on without the input it was given.
    const FileStatus st = ReadRegularFile(opt_.inputPath, text, kMaxInputScriptBytes);
    if (st != FileStatus::kOk) {
      std::fprintf(stderr, "zarvex: cannot read the input script %s: it %s\n", opt_.inputPath.c_str(),
                   FileStatusText(st).c_str());
      return false;
    }
    std::string err;
    if (!ParseInputScript(text, script_, err)) {
      std::fprintf(stderr, "zarvex: %s: %s\n", opt_.inputPath.c_str(), err.c_str());
      return false;
    }
  }
  if (opt_.checkFlow) flowCheck_ = std::make_unique<FlowChecker>(*this);
  created_ = true;
  exitCode = 0;
  return true;
}

void Game::Randomize() {
  // With a fixed seed the clock is stepped too, so this stays reproducible.
  uint32_t base = opt_.seed
                      ? *opt_.seed
                      : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Mixing in the clock gives calls at different times different seeds from one base. With seed 7,
  // a clock at 0 ms seeds with 7, and at 1 ms with 7 ^ 2654435761 = 2654435766.
  rng_.Seed(base ^ (clock_->Millis() * 2654435761u));
}

void Game::SetCursorVisible(bool v) {
  if (TCursor* c = cursor_.Get()) c->Visible = v;
}

// The drawing happens inside the device's frame, through the callback. Nothing is shown until
// Present is called.
void Game::RenderFrame(uint32_t clearColor) {
  device_->RenderFrame(clearColor, true, [this] { DeviceRender(); });
}

void Game::Present() {
  device_->Present();
  if (opt_.firstFrameTime && !firstFrameShown_) {
    firstFrameShown_ = true;
    std::fprintf(stderr, "zarvex: first frame presented %.1f ms after the process started\n",
                 MillisSinceProcessStart());
  }
}

// One tick's frame for state s. A state without a screen gets a default TickFrame, and the stage
// background also needs play to exist, as gproc is null before that.
void Game::StandardFrame(uint8_t s) {
  const Screen* screen = states_.ScreenOf(s);
  const TickFrame frame = screen ? screen->FrameOf(s) : TickFrame{};
  if (frame.pollKeys) keyboard_.PollKeyboard();
  if (frame.bottom == TickFrame::Bottom::kMenuBackdrop) {
    Canvas().DrawImage(images_.FindImage("back"), 0, 0, 0, kFxCopy);
  } else if (frame.bottom == TickFrame::Bottom::kStageBackground && ctx_.gproc) {
    ctx_.gproc->DrawBackground();
  }
  RenderFrame(frame.clearColour);
  // The GUI is updated after its layer was drawn, so what this changes is seen in the next frame.
  if (guiLoaded_) gui_.UpdateGui();
  Present();
}

void Game::MakeScreenSets() {
  MenuBackend menu = GameMenuBackend(ctx_);
  menu.closeQuery = [this] { return FormCloseQuery(); };
  menu.options.toggleFullscreen = [this] {
    // Back in a window, the device centres it on the desktop.
    device_->SetFullscreen(device_->Windowed());
    DisplayModeChosen();
    return !device_->Windowed();
  };
  menus_ = std::make_unique<MenuScreens>(ctx_, ui_, std::move(menu));
  menus_->Install();
}

void Game::EndLogo() {
  if (menus_) menus_->Logo().End();
}

// Runs inside RenderFrame's callback. The parts are collected afresh for each frame, so a cursor
// or GUI that isn't there is passed as null.
void Game::DeviceRender() {
  frameStep_ = stepper_.Step(clock_->Millis());
  GameFrameLayers::Parts parts;
  parts.canvas = &Canvas();
  parts.images = &images_;
  parts.engine = engine_.get();
  parts.particles = particles_.get();
  parts.backdrop = &backdrop_;
  parts.cursor = cursor_.Get();
  parts.gui = guiLoaded_ ? &gui_ : nullptr;
  GameFrameLayers frame(parts, frameStep_);
  // The still backdrops move: the screen names this frame's scene, which advances before anything is drawn.
  const uint8_t state = states_.Current();
  Screen* screen = states_.ScreenOf(state);
  backdrop_.Show(screen ? screen->MovingBackdrop(state) : BackdropScene::kNone);
  // The backdrop moves by a fixed 0.01 a frame, whatever frameStep_ is.
  backdrop_.Step(0.01f);
  if (screen) {
    screen->Render(state, frame);
  } else {
    DefaultRow(frame);
  }
  // Drawn last, so it lies over the screen's own layers.
  if (comfort_) comfort_->DrawOverlay(Canvas());
}

void Game::TimerTimer() {
  states_.TickDispatch(states_.Current());
  // Releases noted by FormKeyUp earlier in the same Step last for this one tick. Left set, one key
  // release would be seen again on later ticks.
  session_.KeyReleased.fill(false);
}

// True means the program may end now. The other answers either open a prompt, which takes over the
// decision, or refuse. A state without a screen refuses.
bool Game::FormCloseQuery() {
  const uint8_t s = states_.Current();
  const Screen* screen = states_.ScreenOf(s);
  switch (screen ? screen->OnClose(s) : CloseAction::kRefuse) {
    case CloseAction::kQuitPrompt:
      states_.Change(gsExitGamePrompt);
      return false;
    case CloseAction::kLeavePauseToExitPrompt:
      // The pause is left before the prompt is entered; the plain exit prompt below enters without
      // leaving any state first.
      states_.LeaveState(gsPaused);
      states_.EnterState(gsExitToMenuPrompt);
      return false;
    case CloseAction::kExitPrompt:
      states_.EnterState(gsExitToMenuPrompt);
      return false;
    case CloseAction::kAllowIfCountdownDone:
      if (share_ && share_->Countdown > 0) return false;
      // The closing work is done here, before true is returned, so a caller just has to quit and
      // must not call FormClose again.
      FormClose();
      return true;
    case CloseAction::kRefuse:
      return false;
  }
  return false;
}

// An edit that is missing, or whose MaxLength is 0 or less, leaves the default limit in place.
ConfigLimits Game::ConfigEditLimits() const {
  ConfigLimits limits;
  // The edits' own limits come with the layout; without them the defaults hold.
  if (auto* name = gui_.Find<TGuiEdit>("edit_name"); name && name->MaxLength() > 0)
    limits.nameLength = static_cast<size_t>(name->MaxLength());
  if (auto* country = gui_.Find<TGuiEdit>("e_ycountry"); country && country->MaxLength() > 0)
    limits.countryLength = static_cast<size_t>(country->MaxLength());
  return limits;
}

// The result speaks for the config file alone: a failed ini write is reported but doesn't change
// it.
bool Game::SaveSettings() {
  if (keepDamagedConfig_) return false;
  std::string err;
  WindowPlacement place;
  // The placement is taken just in a window, so quitting from fullscreen keeps the last window
  // position and size.
  if (device_->Windowed() && device_->GetPlacement(place)) prefs_.window = place;
  // Only a changed zarvex.ini is written: a player who never changes one
  // of its settings gets no new file.
  if (prefs_ != savedPrefs_) {
    // After a failed write savedPrefs_ keeps its old value, so the next save sees a difference and
    // tries again.
    std::string iniErr;
    if (MakeUserDir(userDir_, iniErr) &&
        SaveUserSettings(UserSettingsPathBeside(configPath_), prefs_, &iniErr))
      savedPrefs_ = prefs_;
    else if (!saveFailureReported_)
      std::fprintf(stderr, "zarvex: %s\n", iniErr.c_str());
  }
  const bool live = !device_->Windowed();
  // With a mode from the command line the loaded setting is written back, otherwise the live one.
  // For example, a windowed player who starts one run in fullscreen still has a window next time.
  bool saved = MakeUserDir(userDir_, err) &&
               SaveConfig(configPath_, session_, runFullscreen_ ? savedFullscreen_ : live,
                          device_->Canvas().Antialias(), &err);
  session_.Fullscreen = live;  // the options screen's check mark shows the live mode
  if (saved) return true;
  // A folder that cannot be written stays so: say it once, not at every save.
  if (!saveFailureReported_)
    std::fprintf(stderr, "zarvex: the settings could not be saved: %s (later failures are not reported)\n",
                 err.c_str());
  saveFailureReported_ = true;
  return false;
}

void Game::FormClose() {
  SaveSettings();
  std::error_code ec;
  // The error-code form of exists doesn't throw; a path that can't be checked counts as absent and
  // nothing is opened.
  if (std::filesystem::exists(playUrlPath_, ec)) opener_->Open(playUrlPath_);
}

void Game::FormKeyUp(int vk) {
  // Codes outside 0 to 255 have no slot in KeyReleased and are dropped.
  if (vk >= 0 && vk < 256) session_.KeyReleased[static_cast<size_t>(vk)] = true;
}

void Game::FormMouseUp(int /*button*/, int x, int y) {
  if (states_.Current() != gsShareScreen || !share_) return;
  // Leaving by a click asks the same question as the close box, so it is refused while the
  // countdown runs.
  share_->ClickShareScreen(x, y, *opener_, [this] {
    if (FormCloseQuery()) RequestQuit();
  });
}

void Game::Timer1Timer() {
  if (states_.Current() == gsShareScreen && share_) share_->Timer1Timer();
}

// Arming here starts the period at once. Setting just the flag starts it at the next PumpTimer1
// instead.
void Game::StartTimer1() {
  timer1Enabled = true;
  timer1Armed_ = true;
  timer1Last_ = clock_->Millis();
}

void Game::PumpTimer1() {
  if (!timer1Enabled) {
    timer1Armed_ = false;
    return;
  }
  const uint32_t now = clock_->Millis();
  if (!timer1Armed_) {
    // Enabled by a plain flag since the last pass: the period starts now.
    timer1Armed_ = true;
    timer1Last_ = now;
    return;
  }
  // Unsigned subtraction gives the right distance even when the millisecond count wraps past zero.
  const uint32_t elapsed = now - timer1Last_;
  if (elapsed < 100) return;
  // Like a window timer, one firing however late; the period keeps its phase.
  timer1Last_ += elapsed - elapsed % 100;
  // With 250 ms elapsed, timer1Last_ moves on by 250 - 50 = 200 and the timer fires once; the 50
  // ms left over count towards the next period.
  Timer1Timer();
}

void Game::WindowLeft() {
  // Other states are left alone, so a menu or prompt isn't covered by the pause.
  if (states_.Current() == gsPlaying) states_.EnterState(gsPaused);
}

// One tick; false means the run is over. The order matters: events, script and built-in player
// fill the input first, then key releases, clicks and the GUI read it, then timers and the state
// act, and last the edges are cleared and time moves on.
bool Game::Step() {
  if (quit_) return false;
  if (stopSignal_ && *stopSignal_) {
    // A logout or a kill: keep what was changed since start-up and end now,
    // without the close box's prompts (and without opening play.url).
    SaveSettings();
    quit_ = true;
    return false;
  }
  std::vector<WindowEvent> events;
  device_->PollEvents(input_, events);
  // Entries are taken in file order. One whose tick has already passed is applied as soon as it is
  // reached, and several for one tick all go in together.
  while (scriptAt_ < script_.size() && script_[scriptAt_].tick <= tick_) {
    if (ApplyScriptEvent(script_[scriptAt_], input_, &events)) events.push_back(WindowEvent::kCloseRequest);
    ++scriptAt_;
  }
  for (WindowEvent e : events) {
    if (e == WindowEvent::kCloseRequest) {
      // A refused close drops through to the next event, and the tick goes on in whatever state
      // the query chose.
      if (FormCloseQuery()) {
        quit_ = true;
        return false;
      }
    } else if (e == WindowEvent::kMinimized || e == WindowEvent::kHidden) {
      WindowLeft();
    } else if (e == WindowEvent::kAudioLost) {
      if (soundRecovery_) soundRecovery_->DeviceLost(clock_->Millis());
    } else if (comfort_) {
      comfort_->OnWindowEvent(e);
    }
  }
  // The built-in player's hand, before the key edges and the GUI read the input.
  if (play_) play_->BeforeTick(input_);
  if (comfort_ && timerEnabled) comfort_->BeforeTick(input_);
  for (int vk : input_.keyUps) FormKeyUp(vk);
  for (const PointerClick& c : input_.clicks)
    if (!c.down) FormMouseUp(c.button, c.x, c.y);
  // A click on the share screen may just have ended the game, in which case no further tick is
  // run.
  if (quit_) return false;
  // The menus take the window's own mouse and keys through the GUI.
  if (timerEnabled) gui_.HandleInput(input_);
  for (const Screenshot& s : opt_.screenshots)
    if (s.tick == tick_) device_->SaveScreenshot(s.path);

  PumpTimer1();
  if (soundRecovery_) soundRecovery_->Pump(clock_->Millis());
  auto t0 = std::chrono::steady_clock::now();
  if (timerEnabled) TimerTimer();
  // The timing covers the state's tick alone, without events, timers or the sleep in Run.
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  tickMsSum_ += ms;
  if (ms > tickMsMax_) tickMsMax_ = ms;
  if (flowCheck_ && timerEnabled) {
    flowViolation_ = flowCheck_->AfterTick(tick_);
    if (!flowViolation_.empty()) {
      std::fprintf(stderr, "zarvex: %s\n", flowViolation_.c_str());
      // The run ends before tick_ is raised, so the status file gives the number of the tick that
      // failed.
      exitCode_ = kFlowCheckExit;
      quit_ = true;
      return false;
    }
  }

  // Edges must survive until the state has acted, and go before the next poll, or one press would
  // count twice.
  input_.ClearEdges();
  clock_->Advance();
  ++tick_;
  // A limit of 3 runs ticks 0, 1 and 2. This end goes through FormClose without asking the current
  // screen.
  if (opt_.ticks && tick_ >= *opt_.ticks) {
    FormClose();
    quit_ = true;
  }
  return !quit_;
}

int Game::Run() {
  using clock = std::chrono::steady_clock;
  auto slot = clock::now();
  while (Step()) {
    if (opt_.uncapped) continue;
    // At most 100 ticks a second: sleep the rest of the 10 ms slot.
    slot += std::chrono::milliseconds(10);
    auto now = clock::now();
    // A tick that took 4 ms leaves 6 ms to sleep. The slot is an absolute time, so the part of a
    // millisecond lost in rounding down isn't added up.
    if (slot > now) {
      SleepMillis(
          static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(slot - now).count()));
    } else {
      // After a 25 ms tick the slot lies 15 ms back. Moving it to now gives up that time, where
      // keeping it would make the next ticks run in a burst to catch up.
      slot = now;
    }
  }
  // Must come before the test below, because a failed write sets harnessOutputFailed_. A run that
  // already has an exit code of its own keeps it.
  WriteStatus();
  // A script that asked for a picture or a status and did not get it whole
  // must not look like a passing run.
  if (harnessOutputFailed_ || device_->ScreenshotFailed()) return exitCode_ ? exitCode_ : 1;
  return exitCode_;
}

void Game::WriteStatus() {
  if (opt_.statusPath.empty()) return;
  StatusReport r;
  r.ticks = tick_;
  r.state = states_.Current();
  r.stage = session_.Stage;
  r.difficulty = session_.Difficulty;
  r.score = session_.GetScore();
  r.lives = session_.Lives;
  r.enemiesAlive = session_.EnemiesAlive;
  r.breakthroughs = session_.Breakthroughs;
  r.spriteCount = engine_ ? engine_->SpriteCount() : 0;
  r.gamesOver = gamesOver;
  r.stagesCompleted = stagesCompleted;
  // A run stopped before its first full tick has no mean, so 0 stands in for the division by zero.
  r.meanTickMs = tick_ > 0 ? tickMsSum_ / static_cast<double>(tick_) : 0;
  r.maxTickMs = tickMsMax_;
  r.fullscreen = device_ && !device_->Windowed();
  std::string json = StatusJson(r) + "\n";
  // "-" sends the report to standard output, where a failed write isn't noticed; a failed file
  // write makes Run return a nonzero code.
  if (opt_.statusPath == "-") {
    std::fputs(json.c_str(), stdout);
    std::fflush(stdout);
    return;
  }
  std::string err;
  if (!WriteWholeFile(opt_.statusPath, json, err)) {
    std::fprintf(stderr, "zarvex: the status file was not written: %s\n", err.c_str());
    harnessOutputFailed_ = true;
  }
}

// Can be called more than once, as the destructor calls it too; the flag makes later calls do
// nothing.
void Game::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  comfort_.reset();
  sound_.Shutdown();
  // Sprites are freed while the play part they may look at is still bound.
  if (engine_) engine_->Clear();
  // The flow screens were built on play's GProc, so they go before play_. The particle manager and
  // engine follow once their users are gone.
  flow_.reset();
  menus_.reset();
  play_.reset();
  share_.reset();
  particles_.reset();
  engine_.reset();
  ctx_.gproc = nullptr;
  ctx_.share = nullptr;
  ctx_.particles = nullptr;
  ctx_.cursor = nullptr;
  ctx_.engine = nullptr;
  // The lists release their textures through the device, so they must be emptied before Finalize.
  images_.Clear();
  fonts_.Clear();
  archive_.Close();
  archive2_.Close();
  archive3_.Close();
  if (device_) device_->Finalize();
}

}  // namespace zx
