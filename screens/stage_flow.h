// The screens around play: the difficulty choice, play itself with its pause
// and exit-to-menu prompt, stage complete with its counted score, game over,
// and the closing sequence your score -> your country -> send score. Each
// state has an enter, a tick and a leave handler; buttons record a choice
// and slide their panel out, and the tick acts once the slide is done.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zx {

class Game;
class TGProc;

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

// The running game's backend.
StageFlowBackend GameStageFlowBackend(Game& game);

class StageFlowScreens {
 public:
  StageFlowScreens(Game& game, TGProc& gproc);
  StageFlowScreens(TGProc& gproc, StageFlowBackend backend);
  // The play module at start-up, after the shell's default handlers: replaces
  // the handlers of the states below and binds their buttons, on the state
  // table and GUI of the screen context in force (Screens()).
  void Install();

  // gsChooseDifficulty (14)
  void EnterChooseDifficulty();
  void TickChooseDifficulty();  // Esc is back; a chosen difficulty opens the briefing
  void LeaveChooseDifficulty();

  // gsPlaying (12)
  void EnterPlaying();  // hides the cursor, enables the 100 ms timer
  // Polls keys, draws the background, renders, presents; Esc opens the exit
  // prompt, P/Pause/F1 the pause; then the controller's Tick, every tick.
  void TickPlaying();
  void LeavePlaying();  // nothing

  // gsPaused (17)
  void EnterPaused();  // shows the cursor, hides dust
  void TickPaused();   // P/Pause/F1 leave and store gsPlaying without its enter handler
  void LeavePaused();  // hides the cursor

  // gsExitToMenuPrompt (0)
  void EnterExitToMenuPrompt();  // hides dust, toggles the scenery off, releases the mouse
  void TickExitToMenuPrompt();   // Esc is no; yes -> your score and ClearAll; no -> back to play
  void LeaveExitToMenuPrompt();

  // gsStageComplete (15), entered by the controller when the stage is won.
  void EnterStageComplete();
  // The panel shows at tick 50, the score counts from tick 200; next (or
  // Enter) leads on through the controller's AdvanceStage.
  void TickStageComplete();
  void LeaveStageComplete();

  // gsGameOver (13), entered by the controller when the last life is lost.
  void EnterGameOver();  // ClearAll, ending music, game-over backdrop
  void TickGameOver();   // panel at tick 60; your score at tick 500
  void LeaveGameOver();

  // gsYourScore (22)
  void EnterYourScore();
  void TickYourScore();  // counts from tick 40; next offered after tick 100
  void LeaveYourScore();

  // gsYourCountry (30)
  void EnterYourCountry();
  void TickYourCountry();
  void LeaveYourCountry();  // stores the edit's text as typed

  // gsSendScorePrompt (23)
  void EnterSendScorePrompt();
  void TickSendScorePrompt();  // Esc is no
  void LeaveSendScorePrompt();

  // Button handlers.
  void OnNewGame();  // "b_mainmenu_startgame": a fresh game at stage 1
  void OnChooseDifficultyBack();
  void OnChooseDifficulty(uint8_t difficulty);  // easy 0, medium 1, hard 2
  void OnExitToMenuYes();
  void OnExitToMenuNo();
  void OnStageCompleteNext();
  void OnYourScoreNext();
  void OnYourCountryNext();
  void OnSendScoreYes();
  void OnSendScoreNo();

  // --start-stage: straight into play at `stage` and `difficulty` with
  // `lives`, as if the briefing of that stage had just ended. The caller
  // has left the state it was in.
  void StartDirectPlay(int stage, int difficulty, int lives);

  StageFlowBackend& Backend() { return backend_; }

 private:
  // Both send-score answers: music back to the menu, the local table, then
  // the high scores or the main menu; with `send`, the score server too.
  void FinishSendScore(bool send);
  void SwitchMusic(int from, int to) const;
  void ReleaseMouse() const;

  TGProc& gproc_;
  StageFlowBackend backend_;
  bool sending_ = false;  // "yes" was pressed and the send is being waited for
};

}  // namespace zx
