// The four songs and the scaffolding they share.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "audio_compose.h"
#include "audio_instruments.h"
#include "audio_xm_format.h"

namespace ag::music {

// Collects instruments and patterns; each appended pattern is played once,
// in order, and the song starts over from the first.
class SongBuilder {
 public:
  SongBuilder(std::string name, int bpm, std::vector<double> channelGain);

  // Adds an instrument with its default volume and stereo position; returns its number.
  int Add(xm::Instrument in, int volume, int panning);
  Score NewPattern(int rows = 64) const { return Score(rows, gain_, shift_); }
  // Patterns made from now on sound `semitones` away on `channels` (the
  // pitched ones); 0 brings the home key back.
  void SetKey(int semitones, std::initializer_list<int> channels);
  void Append(const Score& s);
  xm::Module Finish();

 private:
  xm::Module m_;
  std::vector<double> gain_;
  std::vector<int> shift_;
};

// The shortest loop each module may have (1 menus, 2 play, 3 ending, 4 briefing).
inline double MinimumLoopSeconds(int module) { return module == 2 ? 180.0 : 120.0; }

xm::Module MenuTheme();      // heroic, moderate: menus
xm::Module BattleTheme();    // fast and driving: play
xm::Module EndingTheme();    // slow, minor, then hopeful: game over and victory
xm::Module BriefingMarch();  // snare and brass: the briefing

}  // namespace ag::music
