// The ten sound effects, synthesized: band-limited tones for the jingles,
// filtered seeded noise and pitch sweeps for the battle sounds.
#include <cmath>
#include <functional>
#include <string>

#include "assetgen.h"
#include "audio_dsp.h"

namespace ag {

namespace {

using audio::Biquad;
using audio::Envelope;
using audio::HarmonicOsc;
using audio::kPi;
using audio::Rng;
using audio::Signal;
using audio::SmoothStep;
constexpr int kRate = audio::kWavRate;

int Frames(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }
double Time(size_t i) { return static_cast<double>(i) / kRate; }
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Timbre and envelope of a jingle voice.
struct Voice {
  std::function<double(int)> harmonics;  // weight of harmonic k
  double corner = 8;                     // harmonic roll-off at the sustain
  double bite = 0;                       // extra brightness at the onset
  double attack = 0.004, decayTau = 0.2, sustain = 0.6, release = 0.08;
  double vibratoHz = 5.5, vibratoDepth = 0, vibratoDelay = 0.15;
};

// One note held for `hold` seconds, then released.
Signal Note(const Voice& v, double freq, double hold) {
  Signal s(Frames(hold + 5 * v.release));
  HarmonicOsc osc(kRate, 40);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i);
    double vib =
        1 + v.vibratoDepth * SmoothStep((t - v.vibratoDelay) / 0.2) * std::sin(2 * kPi * v.vibratoHz * t);
    double corner = v.corner + v.bite * std::exp(-t / 0.06);
    double x = osc.Next(freq * vib, [&](int k) { return v.harmonics(k) * audio::Rolloff(k, corner); });
    double env =
        t < v.attack ? t / v.attack : v.sustain + (1 - v.sustain) * std::exp(-(t - v.attack) / v.decayTau);
    if (t > hold) env *= std::exp(-(t - hold) / v.release);
    s[i] = x * env;
  }
  return s;
}

void AddNote(Signal& dst, const Voice& v, double start, int midi, double hold, double gain) {
  audio::MixInto(dst, Note(v, Hz(midi), hold), Frames(start), gain);
}

Voice Pulse() {
  Voice v;
  v.harmonics = [](int k) { return audio::PulseHarmonic(k, 0.25); };
  v.corner = 12;
  v.decayTau = 0.12;
  v.sustain = 0.45;
  return v;
}

Voice Brass() {
  Voice v;
  v.harmonics = audio::SawHarmonic;
  v.corner = 7;
  v.bite = 6;
  v.attack = 0.02;
  v.decayTau = 0.3;
  v.sustain = 0.75;
  v.release = 0.1;
  v.vibratoDepth = 0.006;
  return v;
}

Voice Soft(double corner) {
  Voice v;
  v.harmonics = audio::SquareHarmonic;
  v.corner = corner;
  v.attack = 0.03;
  v.decayTau = 0.4;
  v.sustain = 0.7;
  v.release = 0.12;
  v.vibratoDepth = 0.008;
  v.vibratoDelay = 0.2;
  return v;
}

// Peaks differ on purpose: a steady tone sounds far louder than a crack of
// the same peak, so each effect gets the peak that makes it sit with the rest.
// Several effects and the music (peaking near -10 dBFS) sound at once in a
// busy moment, and the mixer clips their sum: the loudest effect, the
// explosion, stays under half scale, and the shot, which repeats all through
// play, sits well under it.
Signal Finish(Signal s, double peak, double fadeIn, double fadeOut) {
  Biquad dc;  // noise bodies drift; keep the file centred
  dc.HighPass(kRate, 20, 0.7);
  for (double& v : s) v = dc.Process(v);
  audio::Normalize(s, peak);
  audio::FadeEdges(s, kRate, fadeIn, fadeOut);
  return s;
}

// A short tick: two damped partials over a very short noise transient.
Signal Check() {
  Rng rng(0xC4EC);
  Biquad hp;
  hp.HighPass(kRate, 3000, 0.7);
  Signal s(Frames(0.06));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i);
    double ping = std::sin(2 * kPi * 2200 * t) * std::exp(-t / 0.006) +
                  0.6 * std::sin(2 * kPi * 1250 * t) * std::exp(-t / 0.012);
    s[i] = ping + 0.5 * hp.Process(rng.Bipolar()) * std::exp(-t / 0.0015);
  }
  return Finish(s, 0.35, 0.0003, 0.01);
}

// A square tone sliding down two octaves and a bit, darkening as it falls.
Signal LostLife() {
  const double len = 0.9;
  Signal s(Frames(len));
  HarmonicOsc osc(kRate, 30);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i);
    double f =
        880 * std::pow(165.0 / 880.0, std::min(t / 0.8, 1.0)) * (1 + 0.015 * std::sin(2 * kPi * 6.5 * t));
    double corner = 5 - 2.5 * t / len;
    double x = osc.Next(f, [&](int k) { return audio::SquareHarmonic(k) * audio::Rolloff(k, corner); });
    s[i] = x * std::min(1.0, t / 0.005) * (t < 0.55 ? 1.0 : std::exp(-(t - 0.55) / 0.12));
  }
  return Finish(s, 0.25, 0.002, 0.03);
}

// G-C-E-G climbing into a held C major chord.
Signal StartLevel() {
  Signal s(Frames(1.1), 0.0);
  Voice p = Pulse();
  const int run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) AddNote(s, p, i * 0.1, run[i], 0.08, 0.8);
  Voice held = Pulse();
  held.vibratoDepth = 0.005;
  held.release = 0.12;
  for (int m : {76, 79, 84}) AddNote(s, held, 0.4, m, 0.4, m == 84 ? 0.8 : 0.45);
  Voice bell = Soft(1.2);
  bell.attack = 0.002;
  bell.decayTau = 0.15;
  bell.sustain = 0.2;
  AddNote(s, bell, 0.4, 96, 0.35, 0.25);  // sparkle two octaves up
  s.resize(Frames(1.05));
  return Finish(s, 0.45, 0.001, 0.12);
}

// E-D-C-B falling onto a long A over a minor cadence.
Signal GameOver() {
  Signal s(Frames(2.1), 0.0);
  Voice lead = Soft(5);
  const int tune[] = {76, 74, 72, 71};
  for (int i = 0; i < 4; ++i) AddNote(s, lead, i * 0.25, tune[i], 0.2, 0.7);
  lead.vibratoDepth = 0.012;
  AddNote(s, lead, 1.0, 69, 0.7, 0.75);
  Voice pad = Soft(3);
  pad.attack = 0.06;
  pad.vibratoDepth = 0;
  pad.release = 0.1;
  struct Chord {
    double at, hold;
    int notes[3];
  };
  const Chord chords[] = {{0.0, 0.45, {57, 60, 64}},
                          {0.5, 0.2, {53, 57, 60}},
                          {0.75, 0.2, {52, 56, 59}},
                          {1.0, 0.65, {45, 52, 60}}};
  for (const Chord& c : chords)
    for (int m : c.notes) AddNote(s, pad, c.at, m, c.hold, 0.28);
  s.resize(Frames(2.0));
  return Finish(s, 0.4, 0.003, 0.25);
}

// Triplet call, rising arpeggio and a held C major chord with cymbal and drum.
Signal StageComplete() {
  Signal s(Frames(2.1), 0.0);
  Voice b = Brass();
  for (int i = 0; i < 3; ++i) AddNote(s, b, i * 0.1, 67, 0.06, 0.6);
  AddNote(s, b, 0.3, 72, 0.32, 0.7);
  AddNote(s, b, 0.7, 76, 0.12, 0.65);
  AddNote(s, b, 0.85, 79, 0.12, 0.65);
  b.vibratoDepth = 0.008;
  for (int m : {72, 76, 79, 84}) AddNote(s, b, 1.0, m, 0.65, m == 84 ? 0.7 : 0.4);
  Rng rng(0x57A6E);
  Biquad hp;
  hp.HighPass(kRate, 6000, 0.7);
  double phase = 0;
  for (size_t i = Frames(1.0); i < s.size(); ++i) {
    double t = Time(i) - 1.0;
    phase += (55 + 20 * std::exp(-t / 0.05)) / kRate;
    s[i] += 0.25 * hp.Process(rng.Bipolar()) * Envelope(t, 0.002, 0.45);
    s[i] += 0.5 * std::sin(2 * kPi * phase) * Envelope(t, 0.003, 0.25);
  }
  s.resize(Frames(2.0));
  return Finish(s, 0.5, 0.001, 0.25);
}

// A round bubble: sine swept quickly upward, very short.
Signal MushroomPop() {
  Signal s(Frames(0.16));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i);
    double f = (300 + 800 * (1 - std::exp(-t / 0.02))) * (1 - 0.2 * SmoothStep((t - 0.05) / 0.1));
    phase += f / kRate;
    double x = std::sin(2 * kPi * phase) + 0.15 * std::sin(4 * kPi * phase);
    s[i] = x * Envelope(t, 0.002, 0.04);
  }
  return Finish(s, 0.27, 0.001, 0.02);
}

// Falling sine body, noise through a closing low-pass, debris crackle and rumble.
Signal Explosion() {
  Rng rng(0xE8B1);
  Signal s(Frames(1.25));
  Biquad blast, rumble, debris;
  rumble.LowPass(kRate, 180, 0.9);
  debris.LowPass(kRate, 2500, 0.7);
  double brown = 0, phase = 0, crack = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i), n = rng.Bipolar();
    blast.LowPass(kRate, 300 + 3700 * std::exp(-t / 0.12), 0.8);
    double noise = blast.Process(n) * Envelope(t, 0.003, 0.3);
    brown = 0.995 * brown + 0.05 * n;
    double tail = rumble.Process(brown) * Envelope(t, 0.05, 0.55);
    phase += (35 + 45 * std::exp(-t / 0.25)) / kRate;
    double body = std::sin(2 * kPi * phase) * Envelope(t, 0.004, 0.28);
    if (rng.Uniform() < 0.0015 * std::exp(-t / 0.3)) crack = 0.6;
    crack *= 0.9985;
    double click = t < 0.006 ? n * (1 - t / 0.006) : 0;
    s[i] = 0.9 * body + 0.8 * noise + 1.2 * tail + 1.5 * crack * debris.Process(n) + 0.5 * click;
  }
  return Finish(s, 0.45, 0.0005, 0.15);
}

// Engine buzz chopped by the propeller, passing by with a small Doppler drop.
Signal Airplane() {
  const double len = 2.5;
  Rng rng(0xA1B2);
  Signal s(Frames(len));
  HarmonicOsc engine(kRate, 60);
  Biquad wind;
  wind.LowPass(kRate, 900, 0.7);
  double blade = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i);
    double doppler = 1.05 - 0.1 * SmoothStep(t / len);
    blade += 24 * doppler / kRate;
    double chop = 0.5 + 0.5 * std::sin(2 * kPi * blade);
    double am = 0.55 + 0.45 * chop * chop;
    double buzz =
        engine.Next(48 * doppler, [](int k) { return audio::SawHarmonic(k) * audio::Rolloff(k, 12); });
    double air = wind.Process(rng.Bipolar()) * (0.6 + 0.4 * am);
    double env = SmoothStep(t / 0.8) * SmoothStep((len - t) / 0.9) * (0.7 + 0.3 * std::sin(kPi * t / len));
    s[i] = (buzz * am + 1.5 * air) * env;
  }
  return Finish(s, 0.27, 0.01, 0.05);
}

// High-passed crack, a short low thump and a darkening noise tail.
Signal Grenade() {
  Rng rng(0x6A2A);
  Signal s(Frames(0.6));
  Biquad crack, tail;
  crack.HighPass(kRate, 1500, 0.7);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i), n = rng.Bipolar();
    tail.LowPass(kRate, 300 + 900 * std::exp(-t / 0.1), 0.7);
    phase += (50 + 60 * std::exp(-t / 0.03)) / kRate;
    s[i] = 1.3 * crack.Process(n) * Envelope(t, 0.0005, 0.012) +
           0.9 * std::sin(2 * kPi * phase) * Envelope(t, 0.002, 0.08) +
           0.7 * tail.Process(n) * Envelope(t, 0.004, 0.15);
  }
  return Finish(s, 0.38, 0.0003, 0.08);
}

// Band-passed muzzle crack, noisy body and thump; all over in a quarter second.
Signal Shot() {
  Rng rng(0x5407);
  Signal s(Frames(0.26));
  Biquad crack, body, tail;
  crack.BandPass(kRate, 2500, 0.7);
  body.LowPass(kRate, 900, 0.7);
  tail.LowPass(kRate, 500, 0.7);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = Time(i), n = rng.Bipolar();
    phase += (80 + 70 * std::exp(-t / 0.015)) / kRate;
    s[i] = 1.6 * crack.Process(n) * Envelope(t, 0.0003, 0.008) + (t < 0.002 ? 0.6 * n : 0.0) +
           0.9 * body.Process(n) * Envelope(t, 0.001, 0.03) +
           0.8 * std::sin(2 * kPi * phase) * Envelope(t, 0.001, 0.025) +
           0.5 * tail.Process(n) * Envelope(t, 0.005, 0.06);
  }
  return Finish(s, 0.24, 0.0002, 0.03);
}

}  // namespace

void WriteSoundEffects(const std::string& soundsDir) {
  struct Effect {
    const char* file;
    Signal (*make)();
  };
  const Effect effects[] = {
      {"check.wav", Check},         {"lostlife.wav", LostLife},           {"startlevel.wav", StartLevel},
      {"gameover.wav", GameOver},   {"stagecomplete.wav", StageComplete}, {"grib_effect.wav", MushroomPop},
      {"Explosion.wav", Explosion}, {"AIRPLANE.wav", Airplane},           {"granat_effect.wav", Grenade},
      {"shoot.wav", Shot},
  };
  for (const Effect& e : effects) {
    audio::WriteBytes(soundsDir + "/" + e.file, audio::EncodeWav16(e.make(), kRate));
  }
}

}  // namespace ag
