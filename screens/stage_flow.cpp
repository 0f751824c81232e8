// The flow's installation, the new game and difficulty choice, play with
// its pause and exit-to-menu prompt, and the harness's direct start.
#include "platform/key_codes.h"
#include "screens/stage_flow.h"

#include <cstdlib>
#include <utility>

#include "gameplay/gproc.h"
#include "persistence/score_client.h"
#include "screens/stage_flow_detail.h"
#include "shell/game.h"

namespace zx {

using flow_detail::Call;
using flow_detail::ChoiceDone;
using flow_detail::Frame;
using flow_detail::kChooseDifficultyPanel;
using flow_detail::kExitToMenuPanel;
using flow_detail::PauseKeyReleased;
using flow_detail::Released;
using flow_detail::S;
using flow_detail::SetVisible;
using flow_detail::States;

bool ScoreCounterStep(std::string& label, int score) {
  const long shown = std::strtol(label.c_str(), nullptr, 10);
  if (score <= shown) return true;
  const long short_by = score - shown;
  const long step = short_by > 1000 ? 100 : short_by > 100 ? 10 : 1;
  label = std::to_string(shown + step);
  return false;
}

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

StageFlowBackend GameStageFlowBackend(Game& game) {
  StageFlowBackend b;
  b.switchMusic = [&game](int from, int to) { game.Sound().SwitchMusic(from, to); };
  b.releaseMouse = [&game] { game.MouseDev().ReleaseMouse(); };
  b.playFrame = [&game] {
    game.Keys().PollKeyboard();
    if (game.Layers().drawBackground) game.Layers().drawBackground();
    game.RenderFrame(0xFF000000u);
    game.Present();
  };
  b.setWindowTimer = [&game](bool on) { game.timer1Enabled = on; };
  b.noteStageComplete = [&game] { ++game.stagesCompleted; };
  b.noteGameOver = [&game] { ++game.gamesOver; };
  b.submitScore = [&game] {
    // The send ran on its worker; its messages are shown now, the next screen up.
    for (const std::string& text : game.ScoreSend().TakeMessages()) game.Device().ShowInfo("Zarvex", text);
  };
  b.startSubmit = [&game] { return StartScoreSend(game.ScoreSend(), game.S()); };
  b.submitBusy = [&game] { return game.ScoreSend().Busy(); };
  b.cancelSubmit = [&game] { game.ScoreSend().Cancel(); };
  b.newGameLives = game.Options().lives;
  return b;
}

StageFlowScreens::StageFlowScreens(Game& game, TGProc& gproc)
    : StageFlowScreens(gproc, GameStageFlowBackend(game)) {}

StageFlowScreens::StageFlowScreens(TGProc& gproc, StageFlowBackend backend)
    : gproc_(gproc), backend_(std::move(backend)) {}

void StageFlowScreens::SwitchMusic(int from, int to) const {
  if (backend_.switchMusic) backend_.switchMusic(from, to);
}

void StageFlowScreens::ReleaseMouse() const { Call(backend_.releaseMouse); }

void StageFlowScreens::Install() {
  ScreenContext& c = Screens();
  if (!c.states) return;
  StateMachine& st = *c.states;
  st.Set(gsChooseDifficulty, {[this] { EnterChooseDifficulty(); }, [this] { TickChooseDifficulty(); },
                              [this] { LeaveChooseDifficulty(); }});
  st.Set(gsPlaying, {[this] { EnterPlaying(); }, [this] { TickPlaying(); }, [this] { LeavePlaying(); }});
  st.Set(gsPaused, {[this] { EnterPaused(); }, [this] { TickPaused(); }, [this] { LeavePaused(); }});
  st.Set(gsExitToMenuPrompt, {[this] { EnterExitToMenuPrompt(); }, [this] { TickExitToMenuPrompt(); },
                              [this] { LeaveExitToMenuPrompt(); }});
  st.Set(gsStageComplete, {[this] { EnterStageComplete(); }, [this] { TickStageComplete(); },
                           [this] { LeaveStageComplete(); }});
  st.Set(gsGameOver, {[this] { EnterGameOver(); }, [this] { TickGameOver(); }, [this] { LeaveGameOver(); }});
  st.Set(gsYourScore,
         {[this] { EnterYourScore(); }, [this] { TickYourScore(); }, [this] { LeaveYourScore(); }});
  st.Set(gsYourCountry,
         {[this] { EnterYourCountry(); }, [this] { TickYourCountry(); }, [this] { LeaveYourCountry(); }});
  st.Set(gsSendScorePrompt, {[this] { EnterSendScorePrompt(); }, [this] { TickSendScorePrompt(); },
                             [this] { LeaveSendScorePrompt(); }});
  if (!c.gui) return;
  BindScreenButtons(*c.gui, {{"b_mainmenu_startgame", [this] { OnNewGame(); }},
                             {"b_choosedif_back", [this] { OnChooseDifficultyBack(); }},
                             {"b_choosedif_easy", [this] { OnChooseDifficulty(0); }},
                             {"b_choosedif_medium", [this] { OnChooseDifficulty(1); }},
                             {"b_choosedif_hard", [this] { OnChooseDifficulty(2); }},
                             {"b_exitmm_yes", [this] { OnExitToMenuYes(); }},
                             {"b_exitmm_no", [this] { OnExitToMenuNo(); }},
                             {"b_stagecomplete_next", [this] { OnStageCompleteNext(); }},
                             {"b_yourscore_next", [this] { OnYourScoreNext(); }},
                             {"b_ycountry_next", [this] { OnYourCountryNext(); }},
                             {"b_sendscore_yes", [this] { OnSendScoreYes(); }},
                             {"b_sendscore_no", [this] { OnSendScoreNo(); }}});
}

// --- new game and difficulty ------------------------------------------------------

void StageFlowScreens::OnNewGame() {
  Session& s = S();
  s.SetScore(0);
  s.PendingScore = 0;
  s.Stage = 1;
  s.GameOverBackdrop = false;
  s.VictoryBackdrop = false;
  if (backend_.newGameLives > 0) s.Lives = backend_.newGameLives;
  PlayCheck();
  States().LeaveState(gsMainMenu);
  States().EnterState(gsChooseDifficulty);
}

void StageFlowScreens::EnterChooseDifficulty() { EnterPanel(gsChooseDifficulty, kChooseDifficultyPanel); }

void StageFlowScreens::TickChooseDifficulty() {
  TickPanel(gsChooseDifficulty, kChooseDifficultyPanel, [this] { OnChooseDifficultyBack(); },
            {{.choice = 1, .target = gsMainMenu}, {.choice = 2, .target = gsBriefingScene, .step = [this] {
                                                     SwitchMusic(kMenuMusic, kBriefingMusic);
                                                     PlayCheck();
                                                   }}});
}

void StageFlowScreens::LeaveChooseDifficulty() { LeavePanel(kChooseDifficultyPanel); }

void StageFlowScreens::OnChooseDifficultyBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kChooseDifficultyPanel);
}

void StageFlowScreens::OnChooseDifficulty(uint8_t difficulty) {
  // The click sound waits for the end of the slide, with the music change.
  if (OtherChoicePending(2)) return;
  S().Difficulty = difficulty;
  ChooseAndSlideOut(2, kChooseDifficultyPanel);
}

// --- play and pause -----------------------------------------------------------------

void StageFlowScreens::EnterPlaying() {
  States().Store(gsPlaying);
  Screens().SetCursorVisible(false);
  if (backend_.setWindowTimer) backend_.setWindowTimer(true);
}

void StageFlowScreens::TickPlaying() {
  Call(backend_.playFrame);
  if (Released(vk::kEscape)) {
    PlayCheck();
    States().EnterState(gsExitToMenuPrompt);
  }
  // Esc wins a tick in which both were released: the prompt stays up
  // instead of a pause over its panel.
  if (States().Current() == gsPlaying && PauseKeyReleased()) {
    PlayCheck();
    States().EnterState(gsPaused);
  }
  // The stage runs on in the tick that took a key.
  gproc_.Tick();
}

void StageFlowScreens::LeavePlaying() {}

void StageFlowScreens::EnterPaused() {
  States().Store(gsPaused);
  Screens().SetCursorVisible(true);
  gproc_.HideDust();
}

void StageFlowScreens::TickPaused() {
  Frame(gsPaused);
  if (!PauseKeyReleased()) return;
  PlayCheck();
  States().LeaveState(gsPaused);
  // Straight back: the play enter handler would restart the window timer.
  States().Store(gsPlaying);
}

void StageFlowScreens::LeavePaused() { Screens().SetCursorVisible(false); }

// --- exit to menu ---------------------------------------------------------------------

void StageFlowScreens::EnterExitToMenuPrompt() {
  gproc_.HideDust();
  gproc_.ToggleScenery();  // trees, firs and lamps leave while the prompt is up
  EnterPanel(gsExitToMenuPrompt, kExitToMenuPanel, [this] {
    Screens().SetCursorVisible(true);
    ReleaseMouse();
  });
}

void StageFlowScreens::TickExitToMenuPrompt() {
  StepPanelSlide(kExitToMenuPanel);
  if (Released(vk::kEscape)) OnExitToMenuNo();
  Frame(gsExitToMenuPrompt);
  if (ChoiceDone(1)) {
    RestorePanel(kExitToMenuPanel);
    States().LeaveState(gsExitToMenuPrompt);
    States().EnterState(gsYourScore);
    gproc_.ClearAll();
  } else if (ChoiceDone(2)) {
    RestorePanel(kExitToMenuPanel);
    States().LeaveState(gsExitToMenuPrompt);
    States().Store(gsPlaying);
    gproc_.ToggleScenery();
  }
}

void StageFlowScreens::LeaveExitToMenuPrompt() { LeavePanel(kExitToMenuPanel); }

void StageFlowScreens::OnExitToMenuYes() {
  if (OtherChoicePending(1)) return;
  // A second click only restarts the slide, not the menu music.
  if (!Screens().choice.Test(1)) SwitchMusic(kStageMusic, kMenuMusic);
  PlayCheck();
  ChooseAndSlideOut(1, kExitToMenuPanel);
}

void StageFlowScreens::OnExitToMenuNo() {
  if (OtherChoicePending(2)) return;
  PlayCheck();
  Screens().SetCursorVisible(false);
  ChooseAndSlideOut(2, kExitToMenuPanel);
}

// --- direct start -----------------------------------------------------------------------

void StageFlowScreens::StartDirectPlay(int stage, int difficulty, int lives) {
  Session& s = S();
  SetVisible("scr_mainmenu", false);
  s.SetScore(0);
  s.PendingScore = 0;
  s.Stage = stage;
  s.Difficulty = static_cast<uint8_t>(difficulty);
  s.Lives = lives;
  s.GameOverBackdrop = false;
  s.VictoryBackdrop = false;
  gproc_.Field.ResetBonusesPending = true;
  SwitchMusic(kMenuMusic, kStageMusic);
  gproc_.SetupStageWithScenery();
  // Through the current screen's leave, as the normal way into play goes:
  // the logo's removes its sprite.
  States().Change(gsPlaying);
}

}  // namespace zx
