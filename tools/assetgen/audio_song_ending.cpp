// Ending theme, D minor, 70 beats a minute. A lament on the flute over
// strings and soft timpani, a muffled drum and a horn line joining it, a turn
// towards F major and a hopeful strain with glockenspiel; lament and
// procession return darker in F minor, the turn and the hope come home and
// the hope climbs once more a tone higher; a last phrase lands on D major and
// its tails die away before the lament begins again.
#include "audio_songs.h"

namespace ag::music {

namespace {

enum Channel { kLead, kHorn, kLow, kPadA, kPadB, kPadC, kTimpani, kBell };

struct Kit {
  int flute, brass, strings, timpani, snare, glock, crash;
};

void Strings(Score& s, const Kit& k, const char* chords, int volume, Voicing& v) {
  s.Voices({kPadA, kPadB, kPadC}, 0, k.strings, Chords(chords), 55, 72, volume, v);
}

// Soft timpani on each downbeat, on the chord root.
void Downbeats(Score& s, const Kit& k, std::initializer_list<const char*> roots, int volume) {
  int row = 0;
  for (const char* r : roots) {
    s.Note(kTimpani, row, k.timpani, Pitch(r), volume);
    row += 16;
  }
}

Score Lament(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Dm/16 Bb/16 Gm/16 A/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.flute, Line("A4/8 D5/4 F5/4 | F5/6 E5/2 D5/8 | G5/8 Bb5/4 A5/4 | A5/4 G5/4 E5/4 C#5/4"),
         48);
  s.Bass(kLow, 0, k.strings, Chords(chords), "1...............", 38, 44);
  Strings(s, k, chords, 38, v);
  Downbeats(s, k, {"D3", "Bb2", "G2"}, 30);
  s.Roll(kTimpani, 48, 16, k.timpani, Pitch("A2"), 10, 34, 3);
  return s;
}

Score Procession(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Dm/16 Gm/16 Bb/16 A7/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.flute, Line("D5/8 F5/4 A5/4 | Bb5/8 A5/4 G5/4 | F5/6 G5/2 F5/4 D5/4 | E5/8 C#5/4 A4/4"),
         50);
  s.Play(kHorn, 0, k.brass, Line("A3/8 F4/8 | D4/8 Bb3/8 | F4/8 D4/8 | E4/8 C#4/8"), 34);
  s.Bass(kLow, 0, k.strings, Chords(chords), "1.......5.......", 38, 44);
  Strings(s, k, chords, 40, v);
  Downbeats(s, k, {"D3", "G2", "Bb2", "A2"}, 30);
  s.Grid(kBell, 0, k.snare, 60, "o...........g.g.o...........g.g.o...........g.g.", 40);
  s.Roll(kBell, 48, 16, k.snare, 60, 8, 30, 3);
  return s;
}

Score Turning(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "Bb/16 F/16 Gm/16 C7/16";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.flute, Line("D5/4 F5/4 Bb5/8 | A5/6 G5/2 F5/8 | G5/4 Bb5/4 D6/8 | C6/8 Bb5/4 G5/4"), 52);
  s.Play(kHorn, 0, k.brass, Line("F4/16 | F4/8 A4/8 | Bb4/8 G4/8 | E4/8 G4/8"), 36);
  s.Bass(kLow, 0, k.strings, Chords(chords), "1.......5.......", 38, 46);
  Strings(s, k, chords, 42, v);
  Downbeats(s, k, {"Bb2", "F2", "G2"}, 32);
  s.Roll(kTimpani, 48, 16, k.timpani, Pitch("C3"), 14, 46, 3);
  return s;
}

Score Hope(SongBuilder& b, const Kit& k, Voicing& v) {
  const char* chords = "F/16 C/16 Dm/16 Bb/8 C/8";
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.flute, Line("C5/4 F5/4 A5/8 | G5/6 F5/2 E5/4 C5/4 | D5/4 F5/4 A5/4 D6/4 | D6/8 C6/8"),
         54);
  s.Play(kHorn, 0, k.brass, Line("A4/4 C5/4 F5/8 | E5/6 D5/2 C5/4 G4/4 | A4/4 D5/4 F5/4 A5/4 | F5/8 E5/8"),
         36);
  s.Bass(kLow, 0, k.strings, Chords(chords), "1...5...8...5...", 38, 46);
  Strings(s, k, chords, 44, v);
  s.Arpeggio(kBell, 0, k.glock, Chords(chords), "0121", 2, 77, 26);
  Downbeats(s, k, {"F2", "C3", "D3", "Bb2"}, 26);
  return s;
}

// D major at last. Everything is released by the last half bar and the
// longest tail (the strings) has faded before the lament starts over.
Score Resolve(SongBuilder& b, const Kit& k, Voicing& v) {
  Score s = b.NewPattern();
  s.Play(kLead, 0, k.flute, Line("D6/6 C6/2 Bb5/8 | A5/4 C#6/4 E6/8 | D6/16 | _/8 r/8"), 56);
  s.Play(kHorn, 0, k.brass, Line("F5/8 D5/8 | E5/8 C#5/8 | F#5/16 | _/8 r/8"), 38);
  s.Bass(kLow, 0, k.strings, Chords("Bb/16 A/16 D/16"), "1.......5.......", 38, 46);
  s.Bass(kLow, 48, k.strings, Chords("D/16"), "1.......-.......", 38, 46);
  Strings(s, k, "Bb/16 A/16 D/16 D/8", 46, v);
  s.ReleaseVoices({kPadA, kPadB, kPadC}, 56, v);
  s.Note(kTimpani, 0, k.timpani, Pitch("Bb2"), 30);
  s.Roll(kTimpani, 16, 16, k.timpani, Pitch("A2"), 14, 44, 3);
  s.Note(kTimpani, 32, k.timpani, Pitch("D3"), 50);
  s.Note(kBell, 32, k.crash, 60, 34);
  s.Arpeggio(kBell, 36, k.glock, Chords("D/20"), "0121", 2, 74, 22);
  return s;
}

}  // namespace

xm::Module EndingTheme() {
  constexpr int kBpm = 70;
  SongBuilder b("Zarvex - Ending", kBpm, {0.8, 0.85, 0.9, 0.6, 0.6, 0.6, 0.8, 0.7});
  Kit k{};
  k.flute = b.Add(Flute(kBpm), 64, 124);
  k.brass = b.Add(Brass(kBpm), 64, 146);
  k.strings = b.Add(Strings(kBpm), 64, 112);
  k.timpani = b.Add(Timpani(kBpm), 64, 136);
  k.snare = b.Add(Snare(kBpm), 64, 104);
  k.glock = b.Add(Glockenspiel(kBpm), 64, 160);
  k.crash = b.Add(Crash(kBpm), 64, 150);
  Voicing strings;
  b.Append(Lament(b, k, strings));
  b.Append(Procession(b, k, strings));
  b.Append(Turning(b, k, strings));
  b.Append(Hope(b, k, strings));
  // The lament and the procession again, darker, in F minor.
  b.SetKey(3, {kLead, kHorn, kLow, kPadA, kPadB, kPadC, kTimpani, kBell});
  b.Append(Lament(b, k, strings));
  b.Append(Procession(b, k, strings));
  // The turn and the hope at home, the hope rising once more in G.
  b.SetKey(0, {});
  b.Append(Turning(b, k, strings));
  b.Append(Hope(b, k, strings));
  b.SetKey(2, {kLead, kHorn, kLow, kPadA, kPadB, kPadC, kTimpani, kBell});
  b.Append(Hope(b, k, strings));
  b.SetKey(0, {});
  b.Append(Resolve(b, k, strings));
  return b.Finish();
}

}  // namespace ag::music
