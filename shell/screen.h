// The contract between the shell and the screens. Every state code the game
// has is served by one Screen (a family of states that share a panel flow
// may share one object, told which code runs). The shell's state table is
// the only caller, and it runs a change of state as the old screen's Leave
// followed by the new one's Enter, in one place.
#pragma once

#include <cstdint>

namespace zx {

class TCanvas;

// The moving scene drawn over a state's still backdrop picture, if any.
enum class BackdropScene : uint8_t { kNone, kMenu, kGameOver, kVictory };

// What a window close request does in a state.
enum class CloseAction { kRefuse, kQuitPrompt, kLeavePauseToExitPrompt, kExitPrompt, kAllowIfCountdownDone };

// The building blocks of one frame's layers. The shell hands them to the
// current screen's Render from inside the device's render callback; each
// step is one entry of that state's row.
class FrameLayers {
 public:
  virtual ~FrameLayers() = default;
  // This render's clamped time step (seconds, 0 to 0.001).
  virtual float Step() const = 0;
  // RemoveDead, DrawAll, MoveAll(delta): sprites are drawn before they move.
  virtual void SpritePass(float delta) = 0;
  // MoveAll(delta) alone: nothing removed, nothing drawn.
  virtual void MoveSprites(float delta) = 0;
  virtual void CollideSprites() = 0;
  virtual void UpdateParticles(float step) = 0;
  // Every particle system but those named "dontpaint", at (0, 0).
  virtual void ParticlePass() = 0;
  // DrawParticles(0, 0): every system, "dontpaint" included.
  virtual void DrawAllParticles() = 0;
  // A full-screen picture at (0, 0), pattern 0, with the given effect.
  virtual void Picture(const char* name, int fx) = 0;
  // The same picture with the screen's moving backdrop scene drawn over it.
  virtual void Backdrop(const char* name, int fx) = 0;
  virtual void DrawGui() = 0;
  // Move(0.001) of the cursor sprite, and its draw on top of everything.
  virtual void CursorStep() = 0;
  virtual void CursorLayer() = 0;
  virtual bool CursorVisible() const = 0;
  virtual TCanvas& Canvas() = 0;
};

// How a menu-like tick starts its frame (Shell::StandardFrame asks the
// screen of the state it draws): whether the held keys are read this tick,
// which picture is queued under everything the render draws, and the
// colour the frame is cleared to.
struct TickFrame {
  enum class Bottom : uint8_t { kNone, kMenuBackdrop, kStageBackground };
  bool pollKeys = false;
  Bottom bottom = Bottom::kNone;
  uint32_t clearColour = 0xFF000000u;
};

class Screen {
 public:
  virtual ~Screen() = default;
  // The state begins (the state table, after the previous state's Leave,
  // or alone where the flow skips the leave on purpose). Stores `code` as
  // the current state first.
  virtual void Enter(uint8_t code) = 0;
  // Once per frame-timer tick while `code` is the current state.
  virtual void Tick(uint8_t code) = 0;
  // The state ends (the state table, before the next state's Enter).
  virtual void Leave(uint8_t code) = 0;
  // The device's render callback, inside RenderFrame: this state's layers.
  virtual void Render(uint8_t code, FrameLayers& layers) = 0;
  // A window close request while `code` is current (the shell then acts on it).
  virtual CloseAction OnClose(uint8_t /*code*/) const { return CloseAction::kRefuse; }
  // Asked by the shell before each Render: the scene that moves over the
  // backdrop picture this frame (a new scene starts afresh).
  virtual BackdropScene MovingBackdrop(uint8_t /*code*/) const { return BackdropScene::kNone; }
  // Shell::StandardFrame: how this state's menu-like frame starts.
  virtual TickFrame FrameOf(uint8_t /*code*/) const { return {}; }
};

// The layers of a state without a row of its own: sprites, GUI, particles
// at ten times the step, the cursor on top.
void DefaultRow(FrameLayers& layers);

}  // namespace zx
