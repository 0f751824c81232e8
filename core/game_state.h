// The game-state codes: one per screen. Saved nowhere, but the harness's
// status file and the flow checker report them by number.
#pragma once

#include <array>
#include <cstdint>

namespace zx {

enum GameState : uint8_t {
  gsExitToMenuPrompt = 0,
  gsEnterName = 1,
  gsLogo = 3,
  gsMainMenu = 4,
  gsHelp = 6,
  gsOptions = 7,
  gsHighScores = 8,
  gsClearScoresPrompt = 9,
  gsExitGamePrompt = 10,
  gsPlaying = 12,
  gsGameOver = 13,
  gsChooseDifficulty = 14,
  gsStageComplete = 15,
  gsPaused = 17,
  gsCreatePlayer = 18,
  gsChangePlayer = 19,
  gsDeletePlayerPrompt = 20,
  gsYourScore = 22,
  gsSendScorePrompt = 23,
  gsSoundOptions = 25,
  gsGraphicsOptions = 26,
  gsControlsOptions = 27,
  gsYourCountry = 30,
  gsShareScreen = 31,
  gsVictoryScene = 32,
  gsBriefingScene = 33,
};

// Every code the game has a screen for.
constexpr std::array<uint8_t, 26> kStateCodes = {
    gsExitToMenuPrompt,
    gsEnterName,
    gsLogo,
    gsMainMenu,
    gsHelp,
    gsOptions,
    gsHighScores,
    gsClearScoresPrompt,
    gsExitGamePrompt,
    gsPlaying,
    gsGameOver,
    gsChooseDifficulty,
    gsStageComplete,
    gsPaused,
    gsCreatePlayer,
    gsChangePlayer,
    gsDeletePlayerPrompt,
    gsYourScore,
    gsSendScorePrompt,
    gsSoundOptions,
    gsGraphicsOptions,
    gsControlsOptions,
    gsYourCountry,
    gsShareScreen,
    gsVictoryScene,
    gsBriefingScene,
};

}  // namespace zx
