// Writing music into module patterns: phrases in a compact text form, chord
// progressions, voice-led chord parts, bass figures and drum grids.
// Pitches are MIDI numbers: 60 is middle C, which the modules call C-4.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "audio_xm_format.h"

namespace ag::music {

constexpr int kRest = -1;

struct Event {
  int row;
  int pitch;   // kRest releases the sounding note
  int volume;  // -1 takes the part's volume
};

// A melodic line. Tokens, separated by spaces ('|' may mark bars):
//   F#5/4   a note lasting 4 rows (the length may be left out to reuse the last)
//   r/2     release and rest 2 rows;   _/2  keep the last note sounding 2 rows
//   D5/4:40 the same note at volume 40 instead of the part's volume
struct Phrase {
  std::vector<Event> events;
  int rows = 0;
  Phrase Transposed(int semitones) const;
};
Phrase Line(std::string_view text);
int Pitch(std::string_view name);  // "C4", "F#5", "Bb3"

struct Chord {
  int root;                // pitch class
  std::vector<int> tones;  // semitones above the root: root, third, fifth[, seventh]
  int rows;
};
// "Dm/16 A7/8 G/8": major, m, 7, m7, maj7, dim, sus4, sus2; lengths in rows.
std::vector<Chord> Chords(std::string_view text);

// The last chord voicing of a part, carried from pattern to pattern so the
// voices move smoothly and common tones are held.
struct Voicing {
  std::vector<int> pitches;
};

class Score {
 public:
  // `gain` scales every volume written on a channel: the song's mix;
  // `shift` moves every note written on a channel by that many semitones,
  // so a section can come back in another key (drum channels keep 0).
  Score(int rows, std::vector<double> gain, std::vector<int> shift = {});

  void Note(int ch, int row, int instrument, int pitch, int volume);
  void Off(int ch, int row);
  void Fx(int ch, int row, uint8_t effect, uint8_t param);
  void Play(int ch, int row, int instrument, const Phrase& p, int volume);

  // Drum hits, one character per row from `row`: X accent, x normal, o soft,
  // g ghost, r a roll of two hits per row, '.' nothing; spaces and '|' skipped.
  void Grid(int ch, int row, int instrument, int pitch, std::string_view grid, int volume = 64);
  // A roll of retriggered hits swelling from one volume to another.
  void Roll(int ch, int row, int rows, int instrument, int pitch, int fromVolume, int toVolume,
            int ticksPerHit);

  // Chord voices, one per channel, within [low, high]; only moving voices are struck.
  void Voices(std::initializer_list<int> channels, int row, int instrument, const std::vector<Chord>& chords,
              int low, int high, int volume, Voicing& state);
  void ReleaseVoices(std::initializer_list<int> channels, int row, Voicing& state);
  // Short chord hits on the same voicing logic: 'x' strikes every voice,
  // '-' releases them, '.' waits; the grid repeats through the chords.
  void Stabs(std::initializer_list<int> channels, int row, int instrument, const std::vector<Chord>& chords,
             std::string_view grid, int low, int high, int volume, Voicing& state);

  // Bass following the chords. `figure` gives one character per row of a bar:
  // 1 root, 3 third, 5 fifth, 7 seventh, 8 octave, 4 fifth below, a approach
  // from a semitone under the next root, '.' hold, '-' release. A chord change
  // on a '.' still strikes the root. The root sits at or above `low`.
  void Bass(int ch, int row, int instrument, const std::vector<Chord>& chords, std::string_view figure,
            int low, int volume);
  // Broken chords: `order` digits index chord tones upward from `low`
  // (3 and up climb into the next octave), one note every `step` rows.
  void Arpeggio(int ch, int row, int instrument, const std::vector<Chord>& chords, std::string_view order,
                int step, int low, int volume);

  int Rows() const { return rows_; }
  xm::Pattern Build() const { return pattern_; }

 private:
  xm::Cell& At(int ch, int row);
  int Scaled(int ch, int volume) const;

  int rows_;
  std::vector<double> gain_;
  std::vector<int> shift_;
  xm::Pattern pattern_;
};

}  // namespace ag::music
