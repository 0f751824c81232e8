// The screens around play: the difficulty choice, play itself with its pause
// and exit-to-menu prompt, stage complete with its counted score, game over,
// and the closing sequence your score -> your country -> send score. Each
// state is one Screen in a file named after it; StageFlowScreens owns them,
// registers them on the state table and binds their buttons. Buttons record
// a choice and slide their panel out, and the tick acts once the slide is done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/game_state.h"
#include "shell/screen.h"

namespace zx {

class TGProc;
class PlayModule;
struct GameContext;
struct ScreenContext;

// One step of the score counter of the stage-complete and your-score
// panels: the label's number rises towards `score` by 100 while more than
// 1000 short, by 10 while more than 100 short, else by 1. Returns true once
// the number is not below the score (the counter is finished).
bool ScoreCounterStep(std::string& label, int score);

// The country edit's text without leading and trailing spaces (only the
// space character counts); the next button is enabled while it is not empty.
std::string TrimSpaces(const std::string& text);

// The music modules of the flow.
constexpr int kMenuMusic = 1;
constexpr int kStageMusic = 2;
constexpr int kEndingMusic = 3;
constexpr int kBriefingMusic = 4;

// Ticks of the timed panels.
constexpr int kStageCompletePanelTick = 50;  // the panel appears half-way through its slide
constexpr int kStageCompleteCountTick = 200;
constexpr int kGameOverPanelTick = 60;
constexpr int kGameOverTicks = 500;
constexpr int kYourScoreCountTick = 40;
constexpr int kYourScoreNextTick = 100;

// What the flow needs from the game beyond the screen context (GUI, states,
// session, sounds, menu frames, cursor). The game's version drives the sound
// system, the mouse and the device; a hook left unset is skipped.
struct StageFlowBackend {
  std::function<void(int from, int to)> switchMusic;  // stop module `from`, then play `to`
  std::function<void()> releaseMouse;
  // One frame of play: poll the keys, queue the stage background, render, present.
  std::function<void()> playFrame;
  std::function<void(bool)> setWindowTimer;  // the 100 ms timer of the share screen
  std::function<void()> noteStageComplete;   // run statistics of the status report
  std::function<void()> noteGameOver;
  // The score server; called once after "yes", when the next screen is up.
  std::function<void()> submitScore;
  // The same send off the main thread: started on "yes" while the prompt
  // stays up (false: it could not start, and submitScore sends as before);
  // busy while it runs; cancel stops the wait. submitScore then shows its result.
  std::function<bool()> startSubmit;
  std::function<bool()> submitBusy;
  std::function<void()> cancelSubmit;
  // Lives a new game starts with (the harness's --lives); 0 keeps the
  // main menu's.
  int newGameLives = 0;
};

// The running game's backend, on its context and stage controller. The run
// statistics (noteStageComplete, noteGameOver) are the shell's to set.
StageFlowBackend GameStageFlowBackend(GameContext& game, TGProc& gproc);

// What every screen of the flow holds, handed over at construction, and the
// small steps they share.
class FlowScreen : public Screen {
 public:
  FlowScreen(ScreenContext& ui, TGProc& gproc, StageFlowBackend& backend)
      : ui_(ui), gproc_(gproc), backend_(backend) {}

 protected:
  ScreenContext& ui_;
  TGProc& gproc_;
  StageFlowBackend& backend_;

  void SwitchMusic(int from, int to) const;
  void ReleaseMouse() const;
  void SetWindowTimer(bool on) const;
  bool Released(int vk) const;
  bool PauseKeyReleased() const;  // P, Pause or F1
  void SetVisible(const char* name, bool visible) const;
  void ShowInFront(const char* panel) const;
  void SetLabel(const char* name, const std::string& text) const;
  // Runs the counter on a score label; a layout without the label counts as done.
  bool CountLabel(const char* name) const;
  // Choice n is pending and the panel's slide is over.
  bool ChoiceDone(int n) const;
  // The menu-like frame of the state (ScreenContext::frame).
  void Frame(uint8_t state) const;
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

// gsChooseDifficulty (14), choose_difficulty.cpp.
class ChooseDifficultyScreen final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;
  void Tick(uint8_t code) override;  // Esc is back; a chosen difficulty opens the briefing
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  TickFrame FrameOf(uint8_t) const override { return {.bottom = TickFrame::Bottom::kMenuBackdrop}; }

  void OnNewGame();  // "b_mainmenu_startgame": a fresh game at stage 1
  void OnBack();
  void OnChoose(uint8_t difficulty);  // easy 0, medium 1, hard 2
};

// gsPlaying (12), playing.cpp.
class PlayingScreen final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;  // hides the cursor, enables the 100 ms timer
  // Polls keys, draws the background, renders, presents; Esc opens the exit
  // prompt, P/Pause/F1 the pause; then the controller's Tick, every tick.
  void Tick(uint8_t code) override;
  void Leave(uint8_t code) override;  // nothing
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  TickFrame FrameOf(uint8_t) const override {
    return {.pollKeys = true, .bottom = TickFrame::Bottom::kStageBackground};
  }

  // --start-stage: straight into play at `stage` and `difficulty` with
  // `lives`, as if the briefing of that stage had just ended. The caller
  // has left the state it was in.
  void StartDirectPlay(int stage, int difficulty, int lives);
};

// gsPaused (17), paused.cpp.
class PausedScreen final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;  // shows the cursor, hides dust
  void Tick(uint8_t code) override;   // P/Pause/F1 leave and store gsPlaying without its enter
  void Leave(uint8_t code) override;  // hides the cursor
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  TickFrame FrameOf(uint8_t) const override { return {.bottom = TickFrame::Bottom::kStageBackground}; }
};

// gsExitToMenuPrompt (0), exit_to_menu_prompt.cpp.
class ExitToMenuPromptScreen final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;  // hides dust, toggles the scenery off, releases the mouse
  void Tick(uint8_t code) override;   // Esc is no; yes -> your score and ClearAll; no -> back to play
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  TickFrame FrameOf(uint8_t) const override { return {.bottom = TickFrame::Bottom::kStageBackground}; }

  void OnYes();
  void OnNo();
};

// gsStageComplete (15), stage_complete.cpp; entered by the controller when
// the stage is won.
class StageCompleteScreen final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;
  // The panel shows at tick 50, the score counts from tick 200; next (or
  // Enter) leads on through the controller's AdvanceStage.
  void Tick(uint8_t code) override;
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;

  void OnNext();
};

// gsGameOver (13), game_over.cpp; entered by the controller when the last
// life is lost.
class GameOverScreen final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;  // ClearAll, ending music, game-over backdrop
  void Tick(uint8_t code) override;   // panel at tick 60; your score at tick 500
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  BackdropScene MovingBackdrop(uint8_t code) const override;
};

// gsYourScore (22), gsYourCountry (30) and gsSendScorePrompt (23),
// closing_screens.cpp: one panel flow, told which code runs.
class ClosingScreens final : public FlowScreen {
 public:
  using FlowScreen::FlowScreen;
  void Enter(uint8_t code) override;
  // Your score counts from tick 40 and offers next after tick 100; Esc is
  // no on the send prompt.
  void Tick(uint8_t code) override;
  void Leave(uint8_t code) override;  // your country stores the edit's text as typed
  // The picture of the game's end, or the battlefield after a quit to menu.
  void Render(uint8_t code, FrameLayers& layers) override;
  BackdropScene MovingBackdrop(uint8_t code) const override;
  // The country screen reads the held keys.
  TickFrame FrameOf(uint8_t code) const override { return {.pollKeys = code == gsYourCountry}; }

  void OnYourScoreNext();
  void OnYourCountryNext();
  void OnSendScoreYes();
  void OnSendScoreNo();

 private:
  void EnterYourScore();
  void TickYourScore();
  void EnterYourCountry();
  void TickYourCountry();
  void TickSendScorePrompt();
  // Both send-score answers: music back to the menu, the local table, then
  // the high scores or the main menu; with `send`, the score server too.
  void FinishSendScore(bool send);

  bool sending_ = false;  // "yes" was pressed and the send is being waited for
};

// The owner of the flow's screens. The shell builds one at start-up, once
// the stage controller exists, and keeps it until shutdown.
class StageFlowScreens {
 public:
  StageFlowScreens(ScreenContext& ui, TGProc& gproc, StageFlowBackend backend);
  ~StageFlowScreens();
  StageFlowScreens(const StageFlowScreens&) = delete;
  StageFlowScreens& operator=(const StageFlowScreens&) = delete;

  // Start-up, after the shell's default handlers: the screens serve their
  // codes on the context's state table from now on, and their buttons are bound.
  void Install();
  // --start-stage: straight into play, and a stage past its block's first
  // finds the block's mushrooms planted as if it had been played.
  void StartFromHarness(PlayModule& play, int stage, int difficulty, int lives);

  StageFlowBackend& Backend() { return backend_; }
  ChooseDifficultyScreen& ChooseDifficulty() { return chooseDifficulty_; }
  PlayingScreen& Playing() { return playing_; }
  PausedScreen& Paused() { return paused_; }
  ExitToMenuPromptScreen& ExitToMenuPrompt() { return exitToMenu_; }
  StageCompleteScreen& StageComplete() { return stageComplete_; }
  GameOverScreen& GameOver() { return gameOver_; }
  ClosingScreens& Closing() { return closing_; }

 private:
  ScreenContext& ui_;
  StageFlowBackend backend_;  // before the screens, which hold it
  ChooseDifficultyScreen chooseDifficulty_;
  PlayingScreen playing_;
  PausedScreen paused_;
  ExitToMenuPromptScreen exitToMenu_;
  StageCompleteScreen stageComplete_;
  GameOverScreen gameOver_;
  ClosingScreens closing_;
};

}  // namespace zx
