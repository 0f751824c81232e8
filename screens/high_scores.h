// The local high scores: ten rows per difficulty, the rule by which a
// finished game's score enters them, the high-score screen with its three
// difficulty tabs, and the prompt that resets every table.
#pragma once

#include <string>

namespace zx {

class Game;
class GuiRoot;
class StateMachine;
struct Session;

// Puts (name, score) into the table of `difficulty` (0 easy, 1 medium,
// 2 hard) above the first row whose score is not higher, so the newer entry
// wins a tie; the old row 10 drops out. False when every row is higher.
bool InsertHighScore(Session& s, const std::string& name, int score, int difficulty);

// gsHighScores and gsClearScoresPrompt with their buttons, over the shell's
// default handlers. The game's installer is called once by InstallScreens;
// the other runs the same screens on any state table and GUI tree.
void InstallHighScoreScreens(Game& game);
void InstallHighScoreScreens(StateMachine& states, GuiRoot& gui);

}  // namespace zx
