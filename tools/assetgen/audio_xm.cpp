// The four music modules, composed in code and written as FastTracker 2 files.
#include <stdexcept>
#include <string>

#include "assetgen.h"
#include "audio_dsp.h"
#include "audio_songs.h"

namespace ag {

namespace music {

// The channel count is read from gain_, as the parameter has already been moved from. With an
// empty shift_, patterns made before the first SetKey get no transposition entries.
SongBuilder::SongBuilder(std::string name, int bpm, std::vector<double> channelGain)
    : gain_(std::move(channelGain)) {
  m_.name = std::move(name);
  m_.channels = static_cast<int>(gain_.size());
  m_.speed = 6;
  m_.bpm = bpm;
}

int SongBuilder::Add(xm::Instrument in, int volume, int panning) {
  in.sample.volume = static_cast<uint8_t>(volume);
  in.sample.panning = static_cast<uint8_t>(panning);
  m_.instruments.push_back(std::move(in));
  // The size after the push makes numbers start at 1, because 0 in a cell means no instrument.
  return static_cast<int>(m_.instruments.size());
}

void SongBuilder::SetKey(int semitones, std::initializer_list<int> channels) {
  // Wiping first sends unlisted channels back to the home key, so SetKey(0, {}) resets them all.
  shift_.assign(gain_.size(), 0);
  for (int ch : channels)
    if (ch >= 0 && ch < static_cast<int>(shift_.size())) shift_[static_cast<size_t>(ch)] = semitones;
}

void SongBuilder::Append(const Score& s) {
  // The order entry must come before the push: the old size is the new pattern's index.
  m_.order.push_back(static_cast<uint8_t>(m_.patterns.size()));
  m_.patterns.push_back(s.Build());
}

xm::Module SongBuilder::Finish() {
  xm::Validate(m_);
  return m_;
}

}  // namespace music

void WriteMusic(const std::string& soundsDir) {
  // Position decides both file name and minimum length: index 1 becomes 2.xm and needs 180
  // seconds.
  const xm::Module songs[] = {music::MenuTheme(), music::BattleTheme(), music::EndingTheme(),
                              music::BriefingMarch()};
  for (size_t i = 0; i < 4; ++i) {
    // A stage, a menu or a briefing may last minutes; a short loop wears thin.
    if (xm::PassSeconds(songs[i]) < music::MinimumLoopSeconds(static_cast<int>(i) + 1))
      throw std::runtime_error("module too short: " + songs[i].name);
    audio::WriteBytes(soundsDir + "/" + std::to_string(i + 1) + ".xm", xm::Serialize(songs[i]));
  }
}

}  // namespace ag
