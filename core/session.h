// The one session record: settings, profiles, high scores, the game in
// hand, key edges and screen flags. Plain data, so a load can work on a
// copy and keep the original when the file turns out to be damaged.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "core/level_settings.h"
#include "core/text_code.h"

namespace zx {

constexpr int kMaxPlayers = 10;
constexpr int kControlKeyRoom = 21;
constexpr int kHighScoreRows = 10;
constexpr int kDifficulties = 3;

struct HighScoreRow {
  std::string Place, Name, Score;
};

struct Session {
  // Settings and profiles.
  std::string PlayerName;
  std::string Country;
  uint8_t Difficulty = 0;
  uint8_t HighScoreView = 0;
  int MusicVolume = 250;
  int EffectsVolume = 250;
  int PlayerCount = 0;
  int CurrentPlayer = 0;
  std::array<std::string, kMaxPlayers> PlayerNames;
  // [difficulty 0..2][row 0..9]
  std::array<std::array<HighScoreRow, kHighScoreRows>, kDifficulties> HighScoreTable;
  int ControlKeyCount = 4;
  std::array<int, kControlKeyRoom> ControlKeys{39, 37, 32, 38};
  std::array<int, kControlKeyRoom> DefaultControlKeys{39, 37, 32, 38};
  std::bitset<256> AllowedKeys;
  std::bitset<256> AllowedSpecialKeys;
  bool Fullscreen = false;
  bool Antialias = true;

  // The game in hand.
  int Stage = 1;
  std::string EncodedScore;
  int PendingScore = 0;
  int Lives = 3;
  int Breakthroughs = 0;
  int EnemiesAlive = 0;
  LevelTable LevelSettings{};
  LevelTable BaseLevelSettings{};
  bool GameOverBackdrop = false;
  bool VictoryBackdrop = false;
  int ScreenTicks = 0;
  int HelpPage = 0;
  std::array<bool, 256> KeyReleased{};

  // Start-up values, in the order start-up assigns them, before the
  // configuration file is read.
  void SetDefaults();
  void SetScore(int value);
  int GetScore() const;
  // Takes each control key out of the free-key set it belongs to.
  void RemoveControlKeysFromAllowed();
};

// The default high-score rows: place n, the default name, 1100 - 100n.
void ResetHighScores(Session& s);
// "Ваня" in Windows-1251.
extern const char kDefaultHighScoreName[];

// Assignable characters and special keys of the key-capture boxes.
std::bitset<256> AssignableKeys();
std::bitset<256> AssignableSpecialKeys();

}  // namespace zx
