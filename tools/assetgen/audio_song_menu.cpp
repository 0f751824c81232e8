// Menu theme, D major, 112 beats a minute. A dotted, rising tune (A), its
// answer (A'), a darker middle in B minor that builds over a snare roll,
// the tune again with the horns in harmony and a lyrical horn interlude; then
// tune and middle once more a tone higher, the harmonised tune and the horns
// back at home, and a close whose A7 roll leads straight back into the first
// bar. Menus may stay open a long while, so the loop runs over two minutes.
#include <string>

#include "audio_songs.h"

namespace ag::music {

namespace {

enum Channel { kLead, kHorn, kBass, kPadA, kPadB, kKick, kSnare, kDrum };

struct Kit {
  int lead, brass, bass, pad, kick, snare, crash, timpani;
};

std::string Bars(std::string_view bar, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bar;
  return out;
}

const char* kTuneA =
    "D5/3 D5/1 A5/8 F#5/2 G5/2 | A5/6 G5/2 F#5/4 E5/4 | D5/3 D5/1 B5/8 A5/2 G5/2 | F#5/4 G5/4 E5/8";
const char* kTuneB =
    "D5/3 D5/1 A5/8 F#5/2 G5/2 | A5/4 B5/4 C#6/4 A5/4 | D6/8 B5/4 G5/4 | E5/4 C#5/4 D5/6 r/2";
const char* kChordsA = "D/16 A/16 G/16 A/16";
const char* kChordsB = "D/16 A/16 Bm/8 G/8 A7/8 D/8";
const char* kGroove = "1...1.5.1...5.8.";

void Pads(Score& s, const Kit& k, const char* chords, Voicing& v) {
  s.Voices({kPadA, kPadB}, 0, k.pad, Chords(chords), 57, 72, 44, v);
}

void Beat(Score& s, const Kit& k, std::string_view kick, std::string_view snare) {
  s.Grid(kKick, 0, k.kick, 60, kick);
  s.Grid(kSnare, 0, k.snare, 60, snare);
}

Score TuneA(SongBuilder& b, const Kit& k, Voicing& v) {
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.lead, Line(kTuneA), 56);
  s.Play(kHorn, 0, k.brass, Line("D4/16 C#4/16 B3/16 C#4/16"), 34);
  Pads(s, k, kChordsA, v);
  s.Bass(kBass, 0, k.bass, Chords(kChordsA), kGroove, 36, 52);
  Beat(s, k, Bars("X.......x.......", 4), Bars("....x.......x...", 3) + "....x.......x.o.");
  s.Note(kDrum, 0, k.crash, 60, 44);
  return s;
}

Score TuneB(SongBuilder& b, const Kit& k, Voicing& v) {
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.lead, Line(kTuneB), 56);
  s.Play(kHorn, 0, k.brass, Line("D4/16 C#4/16 D4/8 B3/8 C#4/8 D4/8"), 34);
  Pads(s, k, kChordsB, v);
  s.Bass(kBass, 0, k.bass, Chords(kChordsB), kGroove, 36, 52);
  Beat(s, k, Bars("X.......x.......", 4), Bars("....x.......x...", 3) + "....x...x.o.xxrr");
  return s;
}

Score MiddleA(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Bm/16 G/16 Em/16 F#7/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.lead,
         Line("F#5/6 G5/2 F#5/4 D5/4 | E5/6 D5/2 B4/8 | E5/6 F#5/2 G5/4 B5/4 | A#5/8 C#6/4 A#5/4"), 50);
  s.Play(kHorn, 0, k.brass, Line("D4/8 F#4/8 | G4/8 D4/8 | E4/8 G4/8 | F#4/8 E4/8"), 44);
  s.Voices({kPadA, kPadB}, 0, k.pad, Chords(chords), 57, 72, 48, v);
  s.Bass(kBass, 0, k.bass, Chords(chords), "1.......5.......", 36, 50);
  Beat(s, k, Bars("X...............", 4), Bars("........o.......", 4));
  const char* roots[] = {"B2", "G2", "E2", "F#2"};
  for (int bar = 0; bar < 4; ++bar) {
    s.Note(kDrum, bar * 16, k.timpani, Pitch(roots[bar]), 44);
    s.Note(kDrum, bar * 16 + 8, k.timpani, Pitch(roots[bar]), 28);
  }
  return s;
}

Score MiddleB(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Bm/16 G/16 Em/8 A/8 A7/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.lead,
         Line("B5/6 A5/2 F#5/4 D5/4 | G5/6 F#5/2 E5/4 D5/4 | E5/4 G5/4 A5/4 C#6/4 | "
              "C#6/2 E6/2 D6/2 C#6/2 B5/2 A5/2 G5/2 E5/2"),
         54);
  s.Play(kHorn, 0, k.brass, Line("F#4/8 E4/8 | D4/16 | E4/8 C#4/8 | E4/8 G4/8"), 44);
  s.Voices({kPadA, kPadB}, 0, k.pad, Chords(chords), 57, 72, 48, v);
  s.Bass(kBass, 0, k.bass, Chords("Bm/16 G/16 Em/8 A/8"), "1.......5.......", 36, 50);
  s.Bass(kBass, 48, k.bass, Chords("A7/16"), "1.1.1.1.1.1.1.1.", 36, 50);
  Beat(s, k, Bars("X.......X.......", 3) + "X...............",
       Bars("....o.......o...", 2) + "x.x.x.x.x.x.x.x." + "................");
  s.Roll(kSnare, 48, 16, k.snare, 60, 18, 60, 3);
  s.Roll(kDrum, 48, 16, k.timpani, Pitch("A2"), 16, 50, 2);
  return s;
}

Score Chorus(SongBuilder& b, const Kit& k, Voicing& v, bool answer) {
  Score s = b.NewPattern();
  const char* harmonyA =
      "A4/3 A4/1 F#5/8 D5/2 E5/2 | E5/6 E5/2 C#5/4 A4/4 | B4/3 B4/1 G5/8 F#5/2 E5/2 | C#5/4 E5/4 C#5/8";
  const char* harmonyB =
      "A4/3 A4/1 F#5/8 D5/2 E5/2 | C#5/4 E5/4 E5/4 C#5/4 | F#5/8 D5/4 B4/4 | C#5/4 A4/4 F#4/6 r/2";
  s.Play(kLead, 0, k.lead, Line(answer ? kTuneB : kTuneA), 60);
  s.Play(kHorn, 0, k.brass, Line(answer ? harmonyB : harmonyA).Transposed(-12), 46);
  const char* chords = answer ? kChordsB : kChordsA;
  Pads(s, k, chords, v);
  s.Bass(kBass, 0, k.bass, Chords(chords), kGroove, 36, 56);
  Beat(s, k, Bars("X.....x.X.......", 4),
       Bars("....X.......X..o", 3) + (answer ? "....X...x.x.xxrr" : "....X.......X.o."));
  s.Note(kDrum, 0, k.crash, 60, answer ? 40 : 52);
  s.Note(kDrum, 32, k.crash, 60, 36);
  return s;
}

Score Interlude(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "G/16 A/16 F#m/8 Bm/8 Em/8 A/8";
  Score s = b.NewPattern();
  s.Arpeggio(kLead, 0, k.lead, Chords(chords), "0121", 2, 74, 24);
  s.Play(kHorn, 0, k.brass, Line("B4/8 D5/4 G5/4 | F#5/6 E5/2 C#5/8 | A5/8 F#5/8 | G5/4 F#5/4 E5/8"), 50);
  s.Voices({kPadA, kPadB}, 0, k.pad, Chords(chords), 57, 72, 46, v);
  s.Bass(kBass, 0, k.bass, Chords(chords), "1.......5.......", 36, 48);
  Beat(s, k, Bars("X.......X.......", 4), Bars("............o...", 4));
  const char* roots[] = {"G2", "A2", "F#2", "B2", "E2", "A2"};
  const int at[] = {0, 16, 32, 40, 48, 56};
  for (int i = 0; i < 6; ++i) s.Note(kDrum, at[i], k.timpani, Pitch(roots[i]), 38);
  return s;
}

// Cadence in D, then an A7 bar whose roll hands over to the first bar; every
// held voice is released early so nothing is cut when the song starts over.
Score Close(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "D/16 G/16 Em/16 A7/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.lead, Line("F#5/4 A5/4 D6/8 | B5/4 A5/4 G5/8 | E5/4 F#5/4 G5/4 B5/4 | A5/8 r/8"), 58);
  s.Play(kHorn, 0, k.brass, Line("A4/8 F#4/8 | G4/8 D4/8 | E4/8 G4/8 | C#4/8 r/8"), 44);
  s.Voices({kPadA, kPadB}, 0, k.pad, Chords(chords), 57, 72, 46, v);
  s.ReleaseVoices({kPadA, kPadB}, 56, v);
  s.Bass(kBass, 0, k.bass, Chords("D/16 G/16 Em/16"), kGroove, 36, 54);
  s.Bass(kBass, 48, k.bass, Chords("A7/16"), "1.......-.......", 36, 54);
  Beat(s, k, Bars("X.......X.......", 3) + "X.......", Bars("....x.......x...", 3) + "x.x.x.x.");
  s.Roll(kSnare, 56, 8, k.snare, 60, 24, 60, 3);
  s.Roll(kDrum, 56, 7, k.timpani, Pitch("A2"), 20, 44, 2);
  return s;
}

}  // namespace

xm::Module MenuTheme() {
  constexpr int kBpm = 112;
  SongBuilder b("Zarvex - Menu", kBpm, {0.6, 0.6, 0.6, 0.55, 0.55, 0.58, 0.6, 0.55});
  Kit k{};
  k.lead = b.Add(SquareLead(kBpm), 64, 118);
  k.brass = b.Add(Brass(kBpm), 64, 150);
  k.bass = b.Add(Bass(kBpm), 64, 128);
  k.pad = b.Add(Pad(kBpm), 64, 128);
  k.kick = b.Add(Kick(kBpm), 64, 128);
  k.snare = b.Add(Snare(kBpm), 64, 112);
  k.crash = b.Add(Crash(kBpm), 64, 150);
  k.timpani = b.Add(Timpani(kBpm), 64, 140);
  Voicing pads;
  b.Append(TuneA(b, k, pads));
  b.Append(TuneB(b, k, pads));
  b.Append(MiddleA(b, k, pads));
  b.Append(MiddleB(b, k, pads));
  b.Append(Chorus(b, k, pads, false));
  b.Append(Chorus(b, k, pads, true));
  b.Append(Interlude(b, k, pads));
  // The tune and its darker middle a tone higher, in E.
  b.SetKey(2, {kLead, kHorn, kBass, kPadA, kPadB, kDrum});
  b.Append(TuneA(b, k, pads));
  b.Append(TuneB(b, k, pads));
  b.Append(MiddleA(b, k, pads));
  b.Append(MiddleB(b, k, pads));
  // Back in D for the harmonised tune, the horns and the close.
  b.SetKey(0, {});
  b.Append(Chorus(b, k, pads, false));
  b.Append(Chorus(b, k, pads, true));
  b.Append(Interlude(b, k, pads));
  b.Append(Close(b, k, pads));
  return b.Finish();
}

}  // namespace ag::music
