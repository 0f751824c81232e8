// The long-lived objects of the running game, and the main window's own
// operations. The Game builds one GameContext at start-up, once each object
// exists, and hands it by reference to every screen and actor family when
// it constructs them; nothing looks the game up. Tests build the same
// context over a NullDevice, or fill only what the code under test uses.
#pragma once

#include <cstdint>
#include <string>

namespace zx {

class IDevice;
class TCanvas;
class ImageList;
class FontList;
class GameSound;
class InputState;
class Keyboard;
class Mouse;
class GuiRoot;
class TSpriteEngine;
class TXParticleManager;
class StateMachine;
class RandomGen;
class IClock;
class IOpener;
class TGProc;
class TShareScreen;
class TCursor;
class ScoreSendAsync;
struct Session;
struct HarnessOptions;
struct UserSettings;

// What the screens ask of the main window. The Game implements it; a test
// may record the calls instead.
class Shell {
 public:
  virtual ~Shell() = default;
  // One frame of a menu-like tick for `state`: keys polled where the state
  // reads them, the bottom picture queued, render, UpdateGui, present.
  virtual void StandardFrame(uint8_t state) = 0;
  virtual void RenderFrame(uint32_t clearColor) = 0;
  virtual void Present() = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void PlaySound(const std::string& name) = 0;
  // Writes Config.cfg and zarvex.ini; false when the write failed.
  virtual bool SaveSettings() = 0;
  // The 100 ms window timer on or off, keeping its period; StartWindowTimer
  // turns it on with a fresh period, so its first firing is 100 ms away.
  virtual void SetWindowTimer(bool on) = 0;
  virtual void StartWindowTimer() = 0;
  // The loop ends once the current tick is over.
  virtual void RequestQuit() = 0;
};

// Non-owning; every pointer stays valid from the moment the Game sets it
// until FormDestroy. Null only in tests that do not need the object.
struct GameContext {
  Shell* shell = nullptr;
  IDevice* device = nullptr;
  TCanvas* canvas = nullptr;
  ImageList* images = nullptr;
  FontList* fonts = nullptr;
  GameSound* sound = nullptr;
  InputState* input = nullptr;
  Keyboard* keys = nullptr;
  Mouse* mouse = nullptr;
  GuiRoot* gui = nullptr;
  TSpriteEngine* engine = nullptr;
  TXParticleManager* particles = nullptr;
  Session* session = nullptr;
  StateMachine* states = nullptr;
  RandomGen* rng = nullptr;
  IClock* clock = nullptr;
  IOpener* opener = nullptr;
  const HarnessOptions* options = nullptr;
  UserSettings* prefs = nullptr;
  TCursor* cursor = nullptr;
  TGProc* gproc = nullptr;  // the stage controller
  TShareScreen* share = nullptr;
  ScoreSendAsync* scoreSend = nullptr;
};

}  // namespace zx
