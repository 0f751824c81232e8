// The four songs and the scaffolding they share.
#pragma once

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
  Score NewPattern(int rows = 64) const { return Score(rows, gain_); }
  void Append(const Score& s);
  xm::Module Finish();

 private:
  xm::Module m_;
  std::vector<double> gain_;
};

xm::Module MenuTheme();      // heroic, moderate: menus
xm::Module BattleTheme();    // fast and driving: play
xm::Module EndingTheme();    // slow, minor, then hopeful: game over and victory
xm::Module BriefingMarch();  // snare and brass: the briefing

}  // namespace ag::music
