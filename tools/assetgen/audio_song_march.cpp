// Briefing march, F major, 116 beats a minute, brass over oom-pah and a
// street beat on the snare. First strain and its answer, a second strain in
// C with a piccolo above, a trio in B flat; the first strain, its answer and
// the second strain once more up in B flat, the turn and the trio at home,
// and the first strain again in parts whose last bar, C7, leads back to the
// top.
#include <string>

#include "audio_songs.h"

namespace ag::music {

namespace {

enum Channel { kLead, kSecond, kTuba, kHornA, kHornB, kBassDrum, kSnare, kCymbal };

struct Kit {
  int brass, flute, tuba, kick, snare, crash;
};

std::string Bars(std::string_view bar, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bar;
  return out;
}

const char* kOom = "1...-...5...-...";
const char* kPah = "....x.-.....x.-.";
const char* kStreetBeat = "X.oxx.o.X.oxx.o.";
const char* kFirstStrain =
    "F5/3 F5/1 A5/3 A5/1 C6/8 | Bb5/3 A5/1 G5/4 E5/4 C5/4 | E5/3 E5/1 G5/3 G5/1 Bb5/8 | A5/3 G5/1 F5/4 C5/8";

// The band under the tune: tuba on the beat, horns off it.
void Band(Score& s, const Kit& k, const char* chords, int volume, Voicing& v) {
  s.Bass(kTuba, 0, k.tuba, Chords(chords), kOom, 41, volume);
  s.Stabs({kHornA, kHornB}, 0, k.brass, Chords(chords), kPah, 60, 72, volume - 18, v);
}

void Drums(Score& s, const Kit& k, std::string_view snare, int cymbal) {
  s.Grid(kBassDrum, 0, k.kick, 60, Bars("X.......X.......", 4));
  s.Grid(kSnare, 0, k.snare, 60, snare);
  for (int bar = 0; bar < 4 && cymbal > 0; ++bar)
    s.Note(kCymbal, bar * 16, k.crash, 60, bar ? cymbal / 2 : cymbal);
}

Score FirstStrain(SongBuilder& b, const Kit& k, Voicing& v) {
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.brass, Line(kFirstStrain), 56);
  Band(s, k, "F/16 C7/16 C7/16 F/16", 50, v);
  Drums(s, k, Bars(kStreetBeat, 3) + "X.oxx.o.X.oxrrrr", 46);
  return s;
}

Score Answer(SongBuilder& b, const Kit& k, Voicing& v) {
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.brass,
         Line("F5/3 F5/1 A5/3 A5/1 C6/8 | D6/3 C6/1 Bb5/4 F5/4 D5/4 | C6/3 Bb5/1 G5/4 E5/4 G5/4 | "
              "F5/6 r/2 C5/2 D5/2 E5/4"),
         56);
  s.Play(kSecond, 0, k.brass,
         Line("C5/3 C5/1 F5/3 F5/1 A5/8 | Bb5/3 A5/1 F5/4 D5/4 Bb4/4 | G5/3 G5/1 E5/4 C5/4 E5/4 | "
              "A4/6 r/2 A4/2 Bb4/2 C5/4"),
         40);
  Band(s, k, "F/16 Bb/16 C7/16 F/16", 50, v);
  Drums(s, k, Bars(kStreetBeat, 3) + "X.oxx.o.rrrrX...", 40);
  return s;
}

Score SecondStrain(SongBuilder& b, const Kit& k, Voicing& v, bool turn) {
  const char* chords = turn ? "Bb/16 F/16 C7/16 F7/16" : "C/16 G7/16 G7/16 C/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.brass,
         Line(turn ? "D6/3 C6/1 Bb5/4 F5/4 D5/4 | C6/3 Bb5/1 A5/4 F5/4 C5/4 | Bb5/4 G5/4 E5/4 C5/4 | "
                     "A5/4 C6/4 Eb6/4 r/4"
                   : "G5/4 E5/2 F5/2 G5/4 C6/4 | B5/3 A5/1 G5/4 F5/4 D5/4 | F5/3 F5/1 A5/3 G5/1 F5/4 D5/4 | "
                     "E5/4 G5/4 C6/8"),
         54);
  s.Arpeggio(kSecond, 0, k.flute, Chords(chords), "0121", 2, 84, 26);
  if (turn) s.Off(kSecond, 60);
  Band(s, k, chords, 48, v);
  Drums(s, k, Bars(kStreetBeat, 3) + (turn ? "X.oxx.o.X...rrrr" : "X.oxx.o.X.oxx.o."), turn ? 0 : 40);
  return s;
}

// The trio: softer, legato, the piccolo holding long notes above.
Score Trio(SongBuilder& b, const Kit& k, Voicing& v, bool second) {
  const char* chords = second ? "Bb7/16 Eb/16 Bb/8 F7/8 Bb/8 C7/8" : "Bb/16 F7/16 F7/16 Bb/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.brass,
         Line(second ? "F5/4 Ab5/4 D5/4 F5/4 | G5/8 Eb5/4 Bb4/4 | D5/8 C5/8 | Bb4/8 E5/4 G5/4"
                     : "F5/8 D5/4 Bb4/4 | Eb5/8 C5/4 A4/4 | C5/4 Eb5/4 G5/4 F5/4 | D5/16"),
         50);
  s.Play(
      kSecond, 0, k.flute,
      Line(second ? "Ab5/16 | G5/8 Bb5/8 | F5/8 A5/8 | D5/8 C6/8" : "D6/8 F6/8 | C6/16 | A5/8 C6/8 | Bb5/16"),
      34);
  Band(s, k, chords, 44, v);
  std::string snare = Bars("x.......o.......", 3) + (second ? "x.......rrrrrrrr" : "x.......o...o.o.");
  s.Grid(kBassDrum, 0, k.kick, 60, Bars("X.......X.......", 4), 52);
  s.Grid(kSnare, 0, k.snare, 60, snare, 52);
  return s;
}

// The tune once more with the second brass in harmony. Its last bar is C7 and
// stops short, leaving the snare to lead into the first bar again.
Score FinalStrain(SongBuilder& b, const Kit& k, Voicing& v) {
  Score s = b.NewPattern();
  s.Play(
      kLead, 0, k.brass,
      Line(
          "F5/3 F5/1 A5/3 A5/1 C6/8 | Bb5/3 A5/1 G5/4 E5/4 C5/4 | A5/3 G5/1 F5/4 C6/8 | Bb5/4 G5/4 E5/4 r/4"),
      60);
  s.Play(
      kSecond, 0, k.brass,
      Line("C5/3 C5/1 F5/3 F5/1 A5/8 | G5/3 F5/1 E5/4 C5/4 G4/4 | F5/3 E5/1 C5/4 A5/8 | G5/4 E5/4 C5/4 r/4"),
      44);
  Band(s, k, "F/16 C7/16 F/16 C7/16", 52, v);
  Drums(s, k, Bars(kStreetBeat, 3) + "X.oxx.o.X.ox", 52);
  s.Roll(kSnare, 60, 4, k.snare, 60, 30, 56, 3);
  return s;
}

}  // namespace

xm::Module BriefingMarch() {
  constexpr int kBpm = 116;
  SongBuilder b("Zarvex - Briefing", kBpm, {0.85, 0.7, 0.95, 0.7, 0.7, 0.53, 0.8, 0.88});
  Kit k{};
  k.brass = b.Add(Brass(kBpm), 64, 120);
  k.flute = b.Add(Flute(kBpm), 64, 150);
  k.tuba = k.brass;  // the same horn sample, an octave or two down
  k.kick = b.Add(Kick(kBpm), 64, 128);
  k.snare = b.Add(Snare(kBpm), 64, 110);
  k.crash = b.Add(Crash(kBpm), 64, 156);
  Voicing horns;
  b.Append(FirstStrain(b, k, horns));
  b.Append(Answer(b, k, horns));
  b.Append(SecondStrain(b, k, horns, false));
  b.Append(SecondStrain(b, k, horns, true));
  b.Append(Trio(b, k, horns, false));
  b.Append(Trio(b, k, horns, true));
  // The first strain and its answer in B flat, the trio's key.
  b.SetKey(5, {kLead, kSecond, kTuba, kHornA, kHornB});
  b.Append(FirstStrain(b, k, horns));
  b.Append(Answer(b, k, horns));
  b.Append(SecondStrain(b, k, horns, false));
  // Home: the turn, the trio again and the whole march to its close.
  b.SetKey(0, {});
  b.Append(SecondStrain(b, k, horns, true));
  b.Append(Trio(b, k, horns, false));
  b.Append(Trio(b, k, horns, true));
  b.Append(FirstStrain(b, k, horns));
  b.Append(Answer(b, k, horns));
  b.Append(SecondStrain(b, k, horns, false));
  b.Append(FinalStrain(b, k, horns));
  return b.Finish();
}

}  // namespace ag::music
