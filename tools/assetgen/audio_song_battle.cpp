// Battle theme, E minor, 150 beats a minute, over a galloping bass. A drum
// and arpeggio intro, the riff and its answer, a high-flying middle that
// climbs over a snare roll, a half-time breakdown with a tom fill, the riff
// again in two parts and a charge of chord stabs. The whole round then climbs
// to G minor and on to A minor, each time in a new order and scoring, before
// the home key returns and a close whose B7 roll falls back into the intro.
// A stage lasts minutes: the loop must too, or it wears thin.
#include <string>

#include "audio_songs.h"

namespace ag::music {

namespace {

enum Channel { kLead, kArp, kBass, kPadA, kPadB, kKick, kSnare, kHat };

struct Kit {
  int saw, square, bass, pad, kick, snare, hat, crash, tom;
};

std::string Bars(std::string_view bar, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bar;
  return out;
}

const char* kGallop = "1.111.111.111.11";
const char* kEighths = "1.1.1.1.1.1.8.1.";
const char* kFourFloor = "X...x...X...x...";
const char* kBackbeat = "....X.......X...";
const char* kHats8 = "x.o.x.o.x.o.x.o.";
const char* kHats16 = "xoxoxoxoxoxoxoxo";

const char* kRiffChordsA = "Em/16 C/16 D/16 Em/16";
const char* kRiffChordsB = "Am/16 C/16 B7/16 Em/16";
const char* kRiffA =
    "E5/2 E5/1 E5/1 G5/2 E5/2 B5/4 A5/2 G5/2 | G5/3 A5/3 G5/2 E5/4 C5/4 | "
    "D5/2 D5/1 D5/1 F#5/2 D5/2 A5/4 G5/2 F#5/2 | G5/3 F#5/3 E5/2 D5/2 E5/6";
const char* kRiffB =
    "A5/2 A5/1 A5/1 C6/2 A5/2 E6/4 D6/2 C6/2 | C6/3 D6/3 C6/2 G5/4 E5/4 | "
    "F#5/2 F#5/1 F#5/1 A5/2 F#5/2 D#5/4 F#5/2 A5/2 | G5/4 F#5/2 D#5/2 E5/6 r/2";
const char* kHarmonyA =
    "B4/2 B4/1 B4/1 E5/2 B4/2 G5/4 F#5/2 E5/2 | E5/3 E5/3 E5/2 C5/4 G4/4 | "
    "A4/2 A4/1 A4/1 D5/2 A4/2 F#5/4 E5/2 D5/2 | E5/3 D5/3 B4/2 B4/2 B4/6";
const char* kHarmonyB =
    "E5/2 E5/1 E5/1 A5/2 E5/2 C6/4 B5/2 A5/2 | G5/3 B5/3 G5/2 E5/4 C5/4 | "
    "D#5/2 D#5/1 D#5/1 F#5/2 D#5/2 B4/4 D#5/2 F#5/2 | E5/4 D#5/2 B4/2 B4/6 r/2";

void Pads(Score& s, const Kit& k, const char* chords, int volume, Voicing& v) {
  s.Voices({kPadA, kPadB}, 0, k.pad, Chords(chords), 59, 74, volume, v);
}

void Drums(Score& s, const Kit& k, std::string_view kick, std::string_view snare, std::string_view hats) {
  s.Grid(kKick, 0, k.kick, 60, kick);
  s.Grid(kSnare, 0, k.snare, 60, snare);
  s.Grid(kHat, 0, k.hat, 60, hats);
}

void Crash(Score& s, const Kit& k, int row, int volume) { s.Note(kHat, row, k.crash, 60, volume); }

Score Intro(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Em/16 Em/16 C/16 D/16";
  Score s = b.NewPattern();
  s.Arpeggio(kArp, 0, k.square, Chords(chords), "0121", 1, 64, 30);
  s.Bass(kBass, 0, k.bass, Chords(chords), kGallop, 35, 54);
  Pads(s, k, chords, 34, v);
  Drums(s, k, Bars(kFourFloor, 4), std::string(32, '.') + kBackbeat + "....X...x.x.xXXX", Bars(kHats8, 4));
  return s;
}

Score Riff(SongBuilder& b, const Kit& k, Voicing& v, bool answer, bool harmony) {
  const char* chords = answer ? kRiffChordsB : kRiffChordsA;
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.saw, Line(answer ? kRiffB : kRiffA), 54);
  if (harmony) {
    s.Play(kArp, 0, k.square, Line(answer ? kHarmonyB : kHarmonyA), 36);
  } else {
    s.Arpeggio(kArp, 0, k.square, Chords(chords), "0212", 1, 64, 20);
  }
  s.Bass(kBass, 0, k.bass, Chords(chords), kGallop, 35, 54);
  Pads(s, k, chords, 36, v);
  Drums(s, k, Bars(kFourFloor, 4), Bars(kBackbeat, 3) + (answer ? "....X...X.X.XXrr" : "....X.......X.XX"),
        Bars(kHats8, 4));
  Crash(s, k, 0, harmony ? 56 : 44);
  return s;
}

Score Flight(SongBuilder& b, const Kit& k, Voicing& v, bool second) {
  const char* chords = second ? "Am/16 D/16 B/16 B7/16" : "C/16 D/16 Bm/16 Em/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.saw,
         Line(second ? "C6/6 B5/2 A5/4 E5/4 | F#5/4 A5/4 D6/4 F#6/4 | G6/4 F#6/4 D#6/4 B5/4 | A5/4 B5/4 r/8"
                     : "E6/6 D6/2 C6/4 G5/4 | F#6/6 E6/2 D6/4 A5/4 | D6/4 B5/4 F#5/4 B5/4 | E6/8 B5/4 G5/4"),
         52);
  s.Arpeggio(kArp, 0, k.square, Chords(chords), "0121", 2, 76, 18);
  s.Bass(kBass, 0, k.bass, Chords(chords), kEighths, 35, 54);
  Pads(s, k, chords, 44, v);
  if (second) {
    Drums(s, k, Bars("X.....x.X.......", 3) + "X...X...X...X...", Bars(kBackbeat, 3), Bars(kHats16, 3));
    s.Roll(kSnare, 48, 16, k.snare, 60, 18, 60, 3);
  } else {
    Drums(s, k, Bars("X.....x.X.......", 4), Bars(kBackbeat, 3) + "....X.......X.oo", Bars(kHats16, 4));
    Crash(s, k, 0, 50);
  }
  return s;
}

// Half time: the tune drops an octave on the square, the drums thin out,
// and four toms tumble into the riff.
Score Breakdown(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Em/16 C/16 Am/16 B/16";
  Score s = b.NewPattern();
  s.Off(kArp, 0);
  s.Play(kLead, 0, k.square, Line("B4/8 E5/8 | G5/8 E5/4 C5/4 | A4/8 C5/4 E5/4 | D#5/12 F#5/4"), 52);
  s.Bass(kBass, 0, k.bass, Chords(chords), "1.......8.......", 35, 52);
  Pads(s, k, chords, 48, v);
  Drums(s, k, Bars("X.........X.....", 3), Bars("........X.......", 3) + "x.x.x.x.",
        Bars("o.o.o.o.o.o.o.o.", 4));
  const char* toms[] = {"E3", "D3", "B2", "A2"};
  for (int i = 0; i < 4; ++i) s.Note(kKick, 56 + 2 * i, k.tom, Pitch(toms[i]), 52 + 4 * i);
  s.Roll(kSnare, 56, 8, k.snare, 60, 20, 56, 3);
  return s;
}

// Chord stabs on the off-beats under a new tune; the second half turns to
// B7 so the riff can follow.
Score Charge(SongBuilder& b, const Kit& k, Voicing& v, bool second) {
  const char* chords = second ? "Am/16 F/16 D/16 B7/16" : "Am/16 F/16 C/16 G/16";
  Score s = b.NewPattern();
  s.Play(
      kLead, 0, k.saw,
      Line(
          second
              ? "E6/4 C6/4 A5/4 C6/4 | F6/6 E6/2 C6/4 A5/4 | F#6/4 D6/4 A5/4 F#5/4 | D#6/8 B5/4 F#5/4"
              : "A5/2 A5/2 C6/4 E6/4 D6/2 C6/2 | A5/6 F5/2 A5/8 | G5/2 G5/2 C6/4 E6/4 D6/4 | B5/8 G5/4 D5/4"),
      52);
  s.Stabs({kPadA, kPadB}, 0, k.pad, Chords(chords), "..x-..x-..x-.xx-", 59, 74, 46, v);
  s.Arpeggio(kArp, 0, k.square, Chords(chords), "0123", 1, 64, 16);
  s.Bass(kBass, 0, k.bass, Chords(chords), kEighths, 35, 54);
  Drums(s, k, Bars("X...x.X.X...x...", 4),
        Bars(kBackbeat, 3) + (second ? "....X...X.X.rrrr" : "....X.......X.X."), Bars(kHats16, 4));
  Crash(s, k, 0, second ? 40 : 54);
  return s;
}

// B7 at the end with a rising roll; held notes stop early so the restart is clean.
Score Close(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Em/16 C/16 Am/16 B7/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.saw, Line("E6/12 D6/2 B5/2 | C6/8 G5/8 | A5/8 C6/4 E6/4 | D#6/8 r/8"), 54);
  s.Arpeggio(kArp, 0, k.square, Chords("Em/16 C/16 Am/16 B7/8"), "0121", 1, 64, 20);
  s.Off(kArp, 56);
  s.Bass(kBass, 0, k.bass, Chords("Em/16 C/16 Am/16"), kGallop, 35, 54);
  s.Bass(kBass, 48, k.bass, Chords("B7/16"), "1.111.11-.......", 35, 54);
  Pads(s, k, chords, 40, v);
  s.ReleaseVoices({kPadA, kPadB}, 56, v);
  Drums(s, k, Bars(kFourFloor, 3) + "X...X...", Bars(kBackbeat, 3), Bars(kHats8, 3) + "x.o.x.o.");
  s.Roll(kSnare, 48, 16, k.snare, 60, 16, 62, 3);
  Crash(s, k, 0, 44);
  return s;
}

}  // namespace

xm::Module BattleTheme() {
  constexpr int kBpm = 150;
  SongBuilder b("Zarvex - Battle", kBpm, {0.7, 0.42, 0.47, 0.44, 0.44, 0.6, 0.6, 0.4});
  Kit k{};
  k.saw = b.Add(SawLead(kBpm), 64, 120);
  k.square = b.Add(SquareLead(kBpm), 64, 156);
  k.bass = b.Add(Bass(kBpm), 64, 128);
  k.pad = b.Add(Pad(kBpm), 64, 100);
  k.kick = b.Add(Kick(kBpm), 64, 128);
  k.snare = b.Add(Snare(kBpm), 64, 116);
  k.hat = b.Add(HiHat(kBpm), 64, 164);
  k.crash = b.Add(Crash(kBpm), 64, 150);
  k.tom = b.Add(Tom(kBpm), 64, 136);
  Voicing pads;
  // The first round, in E minor.
  b.Append(Intro(b, k, pads));
  b.Append(Riff(b, k, pads, false, false));
  b.Append(Riff(b, k, pads, true, false));
  b.Append(Flight(b, k, pads, false));
  b.Append(Flight(b, k, pads, true));
  b.Append(Breakdown(b, k, pads));
  b.Append(Riff(b, k, pads, false, true));
  b.Append(Riff(b, k, pads, true, true));
  b.Append(Charge(b, k, pads, false));
  b.Append(Charge(b, k, pads, true));
  // Up a minor third: the charge comes early and the flight answers it.
  b.SetKey(3, {kLead, kArp, kBass, kPadA, kPadB});
  b.Append(Intro(b, k, pads));
  b.Append(Riff(b, k, pads, false, false));
  b.Append(Riff(b, k, pads, true, true));
  b.Append(Charge(b, k, pads, false));
  b.Append(Charge(b, k, pads, true));
  b.Append(Flight(b, k, pads, false));
  b.Append(Flight(b, k, pads, true));
  // Up a fourth: out of the breakdown straight into the harmonised riff.
  b.SetKey(5, {kLead, kArp, kBass, kPadA, kPadB});
  b.Append(Breakdown(b, k, pads));
  b.Append(Riff(b, k, pads, false, true));
  b.Append(Riff(b, k, pads, true, true));
  b.Append(Charge(b, k, pads, false));
  b.Append(Charge(b, k, pads, true));
  // Home again for the last round and the close.
  b.SetKey(0, {});
  b.Append(Intro(b, k, pads));
  b.Append(Riff(b, k, pads, false, false));
  b.Append(Riff(b, k, pads, true, false));
  b.Append(Flight(b, k, pads, false));
  b.Append(Flight(b, k, pads, true));
  b.Append(Riff(b, k, pads, false, true));
  b.Append(Riff(b, k, pads, true, true));
  b.Append(Close(b, k, pads));
  return b.Finish();
}

}  // namespace ag::music
