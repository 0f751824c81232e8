// The screens around play: the difficulty choice, play itself with its pause
// and exit-to-menu prompt, stage complete with its counted score, game over,
// and the closing sequence your score -> your country -> send score. Each
// state has an enter, a tick and a leave handler; buttons record a choice
// and slide their panel out, and the tick acts once the slide is done.
#pragma once

#include <cstdint>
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

class StageFlowScreens {
 public:
  StageFlowScreens(Game& game, TGProc& gproc) : game_(game), gproc_(gproc) {}
  // The play module at start-up, after the shell's default handlers: replaces
  // the handlers of the states below and binds their buttons.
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
  // `lives`, as if the briefing of that stage had just ended.
  void StartDirectPlay(int stage, int difficulty, int lives);

 private:
  // Both send-score answers: music back to the menu, the local table, then
  // the high scores or the main menu; with `send`, the score server too.
  void FinishSendScore(bool send);
  Game& game_;
  TGProc& gproc_;
};

}  // namespace zx
