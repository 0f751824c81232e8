/*
 * Turns short music texts into cells of a module pattern. Line and Chords parse text into events
 * and chords whose lengths are in rows, and the Score methods place them on channels. Notes from
 * phrases, drum grids, chords, bass and arpeggios all pass through Score::Note, which applies the
 * channel's shift and gain and checks the range. Chord parts also carry a Voicing from call to
 * call, so each new chord is chosen by its distance from the last. Bad text or a cell outside the
 * pattern throws.
 */
#include "audio_compose.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>

namespace ag::music {

namespace {

// Views into the caller's text, which must outlive them. Runs of separators yield no empty tokens.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '|' && text[j] != '\n') ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Accepts digits only, so a sign or a stray letter throws; the context is the whole token, for the
// message.
int Number(std::string_view s, std::string_view context) {
  if (s.empty()) throw std::runtime_error("missing number in '" + std::string(context) + "'");
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') throw std::runtime_error("bad number in '" + std::string(context) + "'");
    v = v * 10 + (c - '0');
  }
  return v;
}

// Pitch class of a note letter with an optional # or b; `used` gets the characters read.
int PitchClass(std::string_view s, size_t* used) {
  static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::runtime_error("bad note '" + std::string(s) + "'");
  int pc = kLetters[s[0] - 'A'];
  *used = 1;
  if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
    pc += s[1] == '#' ? 1 : -1;
    *used = 2;
  }
  // The added 12 keeps Cb from going negative: 0 - 1 becomes 11.
  return (pc + 12) % 12;
}

}  // namespace

// C4 gives (4 + 1) * 12 = 60. B# and Cb need their own cases because the pitch class wraps: B#4 is
// 72 and Cb4 is 59.
int Pitch(std::string_view name) {
  size_t used = 0;
  int pc = PitchClass(name, &used);
  int octave = Number(name.substr(used), name);
  // B#/Cb keep the octave of their letter.
  int base = (octave + 1) * 12;
  if (name[0] == 'C' && used == 2 && name[1] == 'b') return base - 1;
  if (name[0] == 'B' && used == 2 && name[1] == '#') return base + 12;
  return base + pc;
}

// The length carries over from token to token, rests and holds included: "C4/2 D4 E4/8" starts
// notes at rows 0, 2 and 4 and is 12 rows long.
Phrase Line(std::string_view text) {
  Phrase p;
  int length = 4;
  for (std::string_view tok : Tokens(text)) {
    std::string_view head = tok, vol;
    // The volume is cut off first, so that the part after the slash is a plain number.
    if (size_t c = tok.find(':'); c != std::string_view::npos) {
      head = tok.substr(0, c);
      vol = tok.substr(c + 1);
    }
    if (size_t s = head.find('/'); s != std::string_view::npos) {
      length = Number(head.substr(s + 1), tok);
      head = head.substr(0, s);
    }
    int volume = vol.empty() ? -1 : Number(vol, tok);
    // A hold adds no event and only moves the row on, which leaves the last note sounding.
    if (head == "r") {
      p.events.push_back({p.rows, kRest, -1});
    } else if (head != "_") {
      p.events.push_back({p.rows, Pitch(head), volume});
    }
    if (length < 1) throw std::runtime_error("zero length in '" + std::string(tok) + "'");
    p.rows += length;
  }
  return p;
}

// Rests are skipped because kRest is -1, and shifting it would turn a release into a pitch.
Phrase Phrase::Transposed(int semitones) const {
  Phrase out = *this;
  for (Event& e : out.events)
    if (e.pitch != kRest) e.pitch += semitones;
  return out;
}

std::vector<Chord> Chords(std::string_view text) {
  struct Quality {
    std::string_view name;
    std::vector<int> tones;
  };
  // The name must match exactly, so the order of entries does not matter; the empty name is the
  // plain major triad.
  static const Quality kQualities[] = {{"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}}, {"7", {0, 4, 7, 10}},
                                       {"dim", {0, 3, 6}},      {"sus4", {0, 5, 7}},   {"sus2", {0, 2, 7}},
                                       {"m", {0, 3, 7}},        {"", {0, 4, 7}}};
  std::vector<Chord> out;
  int length = 16;
  for (std::string_view tok : Tokens(text)) {
    std::string_view head = tok;
    if (size_t s = tok.find('/'); s != std::string_view::npos) {
      length = Number(tok.substr(s + 1), tok);
      head = tok.substr(0, s);
    }
    size_t used = 0;
    // For "Bbm7" the root takes two characters and gives 10, leaving "m7" as the quality.
    int root = PitchClass(head, &used);
    std::string_view q = head.substr(used);
    const Quality* found = nullptr;
    for (const Quality& k : kQualities)
      if (q == k.name) found = &k;
    if (!found) throw std::runtime_error("unknown chord '" + std::string(tok) + "'");
    out.push_back({root, found->tones, length});
  }
  return out;
}

// The pattern takes its channel count from gain_, not from the parameter, which has been moved
// from by then. This relies on gain_ being declared before pattern_.
Score::Score(int rows, std::vector<double> gain, std::vector<int> shift)
    : rows_(rows),
      gain_(std::move(gain)),
      shift_(std::move(shift)),
      pattern_(rows, static_cast<int>(gain_.size())) {
  // One shift per channel; channels the caller left out get 0.
  shift_.resize(gain_.size(), 0);
}

xm::Cell& Score::At(int ch, int row) {
  if (row < 0 || row >= rows_ || ch < 0 || ch >= pattern_.channels)
    throw std::runtime_error("note outside the pattern: channel " + std::to_string(ch) + " row " +
                             std::to_string(row));
  return pattern_.At(row, ch);
}

// Rounds before limiting to the 0..64 range: volume 50 at gain 0.75 becomes 38.
int Score::Scaled(int ch, int volume) const {
  return std::clamp(static_cast<int>(std::lround(volume * gain_[ch])), 0, 64);
}

// The range check comes after the shift, so it is the sounding pitch that must lie in 12..107.
// That maps to cell notes 1..96, with middle C, 60, as 49. The cell's effect is left alone, so Fx
// may come before or after.
void Score::Note(int ch, int row, int instrument, int pitch, int volume) {
  if (ch >= 0 && ch < static_cast<int>(shift_.size())) pitch += shift_[static_cast<size_t>(ch)];
  if (pitch < 12 || pitch > 107) throw std::runtime_error("pitch out of range: " + std::to_string(pitch));
  xm::Cell& c = At(ch, row);
  c.note = static_cast<uint8_t>(pitch - 11);
  c.instrument = static_cast<uint8_t>(instrument);
  c.volume = static_cast<int8_t>(Scaled(ch, volume));
}

// Clears the whole cell, effect included, so an Fx meant for the same cell has to follow this
// call.
void Score::Off(int ch, int row) {
  xm::Cell& c = At(ch, row);
  c = xm::Cell{};
  c.note = xm::kKeyOff;
}

void Score::Fx(int ch, int row, uint8_t effect, uint8_t param) {
  xm::Cell& c = At(ch, row);
  c.effect = effect;
  c.param = param;
}

void Score::Play(int ch, int row, int instrument, const Phrase& p, int volume) {
  // Checked before the first event is placed, so a phrase that is too long writes nothing.
  if (row + p.rows > rows_) throw std::runtime_error("phrase runs past the pattern end");
  for (const Event& e : p.events) {
    if (e.pitch == kRest) {
      Off(ch, row + e.row);
    } else {
      Note(ch, row + e.row, instrument, e.pitch, e.volume >= 0 ? e.volume : volume);
    }
  }
}

void Score::Grid(int ch, int row, int instrument, int pitch, std::string_view grid, int volume) {
  for (char g : grid) {
    // Separators take no row, while any other character, even one that strikes nothing, does.
    if (g == ' ' || g == '|') continue;
    int v = g == 'X' ? 64 : g == 'x' ? 50 : g == 'o' ? 36 : g == 'g' ? 20 : g == 'r' ? 40 : -1;
    // Integer scaling drops the fraction: 'x' at volume 48 gives 50 * 48 / 64 = 37, before the
    // channel gain.
    if (v >= 0) Note(ch, row, instrument, pitch, v * volume / 64);
    // Retriggers the note every 3 ticks, which makes two hits in a row of 6 ticks.
    if (g == 'r') Fx(ch, row, xm::kFxExtended, 0x93);
    ++row;
  }
}

void Score::Roll(int ch, int row, int rows, int instrument, int pitch, int fromVolume, int toVolume,
                 int ticksPerHit) {
  for (int i = 0; i < rows; ++i) {
    // Four rows from 20 to 50 give 20, 30, 40, 50. The max avoids dividing by zero for a single
    // row, which gets fromVolume.
    int v = fromVolume + (toVolume - fromVolume) * i / std::max(1, rows - 1);
    Note(ch, row + i, instrument, pitch, v);
    // ticksPerHit must fit the low four bits, since the 9 above them selects the retrigger.
    Fx(ch, row + i, xm::kFxExtended, static_cast<uint8_t>(0x90 | ticksPerHit));
  }
}

namespace {

// The voicing nearest the last one, keeping the third (and seventh) present.
std::vector<int> Voice(const Chord& c, size_t voices, int low, int high, const std::vector<int>& last) {
  // Each chord tone in range, in rising order, so the picks below rise too and front and back are
  // the outer voices.
  std::vector<int> pool;
  for (int p = low; p <= high; ++p)
    for (int t : c.tones)
      if ((p - c.root - t) % 12 == 0) pool.push_back(p);
  std::vector<int> best;
  long bestScore = 1L << 40;
  std::vector<int> pick(voices);
  // Lower is better. A missing third costs 40, a missing seventh 20, each doubled tone 12 and a
  // spread beyond an octave 30. For sus chords the second tone stands in for the third.
  auto score = [&](const std::vector<int>& v) {
    bool third = false, seventh = c.tones.size() < 4;
    int distinct = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      int rel = ((v[i] - c.root) % 12 + 12) % 12;
      third |= rel == c.tones[1];
      if (c.tones.size() >= 4) seventh |= rel == c.tones[3];
      bool seen = false;
      for (size_t j = 0; j < i; ++j) seen |= (v[j] - v[i]) % 12 == 0;
      distinct += seen ? 0 : 1;
    }
    long s = (third ? 0 : 40) + (seventh ? 0 : 20) + (static_cast<long>(v.size()) - distinct) * 12;
    if (v.back() - v.front() > 12) s += 30;
    // Each semitone a voice moves costs 2. With no earlier voicing of the same size, the outer
    // voices are drawn to the middle of the range instead.
    if (last.size() == v.size()) {
      for (size_t i = 0; i < v.size(); ++i) s += std::abs(v[i] - last[i]) * 2;
    } else {
      s += std::abs((v.front() + v.back()) - (low + high));
    }
    return s;
  };
  // Tries every rising combination, so a wide range or many voices soon gets slow. On a tie the
  // first one found stays.
  std::function<void(size_t, size_t)> choose = [&](size_t from, size_t depth) {
    if (depth == voices) {
      long s = score(pick);
      if (s < bestScore) {
        bestScore = s;
        best = pick;
      }
      return;
    }
    for (size_t i = from; i < pool.size(); ++i) {
      pick[depth] = pool[i];
      choose(i + 1, depth + 1);
    }
  };
  choose(0, 0);
  if (best.empty()) throw std::runtime_error("no voicing in range");
  return best;
}

// The result is low itself or at most 11 above it: pitch class 2 from 36 gives 38.
int NearestAbove(int pc, int low) {
  int p = low;
  while (((p - pc) % 12 + 12) % 12 != 0) ++p;
  return p;
}

}  // namespace

void Score::Voices(std::initializer_list<int> channels, int row, int instrument,
                   const std::vector<Chord>& chords, int low, int high, int volume, Voicing& state) {
  std::vector<int> chs(channels);
  for (const Chord& c : chords) {
    std::vector<int> v = Voice(c, chs.size(), low, high, state.pitches);
    for (size_t i = 0; i < chs.size(); ++i) {
      // A held voice gets no cell, so its note rings on. From C at 60, 64, 67 to Am at 60, 64, 69
      // only the third voice is struck.
      bool held = state.pitches.size() == v.size() && state.pitches[i] == v[i];
      if (!held) Note(chs[i], row, instrument, v[i], volume);
    }
    state.pitches = v;
    row += c.rows;
  }
}

void Score::ReleaseVoices(std::initializer_list<int> channels, int row, Voicing& state) {
  for (int ch : channels) Off(ch, row);
  // Forgetting the pitches makes the next chord strike every voice, as the old notes no longer
  // sound.
  state.pitches.clear();
}

void Score::Stabs(std::initializer_list<int> channels, int row, int instrument,
                  const std::vector<Chord>& chords, std::string_view grid, int low, int high, int volume,
                  Voicing& state) {
  std::vector<int> chs(channels);
  int start = row;
  for (const Chord& c : chords) {
    state.pitches = Voice(c, chs.size(), low, high, state.pitches);
    for (int r = 0; r < c.rows; ++r, ++row) {
      // The grid position runs on from the start row and does not restart at a chord change.
      char g = grid[static_cast<size_t>(row - start) % grid.size()];
      for (size_t i = 0; i < chs.size(); ++i) {
        if (g == 'x') Note(chs[i], row, instrument, state.pitches[i], volume);
        if (g == '-') Off(chs[i], row);
      }
    }
  }
}

void Score::Bass(int ch, int row, int instrument, const std::vector<Chord>& chords, std::string_view figure,
                 int low, int volume) {
  if (figure.empty()) throw std::runtime_error("empty bass figure");
  int start = row;
  for (size_t ci = 0; ci < chords.size(); ++ci) {
    const Chord& c = chords[ci];
    int root = NearestAbove(c.root, low);
    // The last chord leads back to the first, for a progression that repeats.
    int next =
        ci + 1 < chords.size() ? NearestAbove(chords[ci + 1].root, low) : NearestAbove(chords[0].root, low);
    for (int r = 0; r < c.rows; ++r, ++row) {
      char f = figure[static_cast<size_t>(row - start) % figure.size()];
      // Only a hold is replaced; a '-' on a chord change still releases.
      if (f == '.' && r == 0) f = '1';
      int tone = -1;
      switch (f) {
        case '1':
          tone = root;
          break;
        case '3':
          tone = root + c.tones[1];
          break;
        case '5':
          tone = root + c.tones[2];
          break;
        case '7':
          // A triad has no seventh of its own, so it borrows the minor one, 10 semitones up.
          tone = root + (c.tones.size() > 3 ? c.tones[3] : 10);
          break;
        case '8':
          tone = root + 12;
          break;
        case '4':
          // Goes below the root unless that falls more than 5 semitones under low. With low 36, a
          // root of 38 gives 33, but a diminished chord on 36 would give 30 and so takes 42 above.
          tone = root + c.tones[2] - 12 >= low - 5 ? root + c.tones[2] - 12 : root + c.tones[2];
          break;
        case 'a':
          tone = next - 1;
          break;
        case '-':
          Off(ch, row);
          break;
        default:
          break;
      }
      if (tone >= 0) Note(ch, row, instrument, tone, volume);
    }
  }
}

void Score::Arpeggio(int ch, int row, int instrument, const std::vector<Chord>& chords,
                     std::string_view order, int step, int low, int volume) {
  int n = 0;
  for (const Chord& c : chords) {
    int base = NearestAbove(c.root, low);
    // step must be at least 1 or the loop never ends. The count n runs on through the chords, so
    // the order does not restart, though each chord begins on its own first row.
    for (int r = 0; r < c.rows; r += step, ++n) {
      int idx = order[static_cast<size_t>(n) % order.size()] - '0';
      int count = static_cast<int>(c.tones.size() > 3 ? 4 : 3);
      // Digit 4 on a triad is the third an octave up; on a four-note chord it is the root an
      // octave up.
      int pitch = base + c.tones[static_cast<size_t>(idx % count)] + 12 * (idx / count);
      Note(ch, row + r, instrument, pitch, volume);
    }
    row += c.rows;
  }
}

}  // namespace ag::music
