// Pitched instruments are additive: every partial makes a whole number of
// cycles in the loop, so the loop closes without a seam. An optional attack
// before the loop blends from a brighter spectrum (and a little noise) into
// the looped one. Drums are one-shot noise and sine sweeps.
#include "audio_instruments.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "audio_dsp.h"

namespace ag::music {

namespace {

using audio::kPi;
using audio::Rng;
using audio::Signal;

// Builds complete module instruments from numbers alone. For a pitched sound, a builder fills a
// Tone with partials, usually through Series; Pitched renders it and tunes the sample, and the
// builder then adds envelope, fade and vibrato. Drums fill a Signal frame by frame and go through
// Drum. The loop length, the partials' cycle counts and the cycle given to Pitched describe the
// same waveform, so they must change together. Noise and random phases come from fixed seeds held
// in local generators, so builders share no state.
constexpr double kMiddleC = 261.6255653;

// A module tick lasts 2.5 / bpm seconds. At 150 bpm that is 60 ticks a second, so 0.25 s gives 15.
uint16_t Ticks(double seconds, int bpm) { return static_cast<uint16_t>(std::lround(seconds * bpm / 2.5)); }

// Points as (seconds, level 0..64); `sustain` indexes the point held until key-off.
xm::Envelope Env(int bpm, std::initializer_list<std::pair<double, int>> points, int sustain) {
  xm::Envelope e;
  // Points must be given in time order. Times round to whole ticks: 0.02 s at 150 bpm is 1.2 ticks
  // and lands on tick 1.
  for (auto [t, v] : points) e.points.push_back({Ticks(t, bpm), static_cast<uint16_t>(v)});
  e.sustain = sustain;
  return e;
}

// Volume fade after key-off that reaches silence in about `seconds`.
uint16_t Fade(double seconds, int bpm) {
  // The fade level is split evenly over the ticks: 0.25 s at 150 bpm is 15 ticks, giving 2184 a
  // tick. The floor of 1 prevents division by zero when a short time rounds to no ticks.
  return static_cast<uint16_t>(32768 / std::max<int>(1, Ticks(seconds, bpm)));
}

void Vibrato(xm::Instrument& in, int bpm, double hz, int depth, double delaySeconds) {
  in.vibratoType = 0;
  in.vibratoDepth = static_cast<uint8_t>(depth);
  // The rate is a phase step per tick, with 256 steps to a cycle: 5.5 Hz at 150 bpm is 5.5 * 256 /
  // 60, which rounds to 23. The clamp keeps it between 1 and 63.
  in.vibratoRate = static_cast<uint8_t>(std::clamp<long>(std::lround(hz * 256 * 2.5 / bpm), 1, 63));
  in.vibratoSweep = static_cast<uint8_t>(std::min<int>(255, Ticks(delaySeconds, bpm)));
}

std::vector<int16_t> ToPcm(const Signal& s, double peak) {
  // The tiny starting value keeps an all-zero signal from dividing by zero; it comes out as
  // silence.
  double m = 1e-12;
  for (double v : s) m = std::max(m, std::fabs(v));
  std::vector<int16_t> out(s.size());
  // Scaling uses the loudest frame of the whole signal, so a louder attack also lowers the loop.
  // `peak` must not exceed 1 or the cast to 16 bits overflows.
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<int16_t>(std::lround(s[i] / m * peak * 32767.0));
  return out;
}

// Weights move from `attack` to `sustain` during the attack. Cycles and offset must not be
// negative, because Render turns them into a table index.
struct Partial {
  int64_t cycles;  // per loop
  double sustain;  // weight in the loop
  double attack;   // weight at the very start
  int64_t offset;  // phase, in table steps
};

// `loopFrames` must be above zero, since Render takes remainders by it. With no attack frames, the
// attack weights and the noise have no effect.
struct Tone {
  int loopFrames = 0;
  int attackFrames = 0;
  std::vector<Partial> partials;
  double noise = 0;        // breath or pick noise at the onset, gone when the loop starts
  double noiseDark = 0.5;  // one-pole smoothing of that noise
  uint64_t seed = 1;
};

xm::Sample Render(const Tone& t) {
  const int64_t len = t.loopFrames;
  std::vector<double> table(static_cast<size_t>(len));
  // One sine cycle spans the whole loop, so a partial of c cycles steps c entries per frame. The
  // integer index repeats exactly after `len` frames, with no rounding drift.
  for (int64_t i = 0; i < len; ++i) table[i] = std::sin(2 * kPi * static_cast<double>(i) / len);
  Signal s(static_cast<size_t>(t.attackFrames + len));
  Rng rng(t.seed);
  double lp = 0;
  for (int64_t n = 0; n < static_cast<int64_t>(s.size()); ++n) {
    // The blend reaches 1 at the first loop frame, so the loop holds only the sustain weights.
    double x = n < t.attackFrames ? audio::SmoothStep(static_cast<double>(n) / t.attackFrames) : 1.0;
    double v = 0;
    for (const Partial& p : t.partials) {
      double w = p.attack + (p.sustain - p.attack) * x;
      if (w != 0) v += w * table[static_cast<size_t>((p.cycles * n + p.offset) % len)];
    }
    if (n < t.attackFrames && t.noise > 0) {
      // A higher `noiseDark` makes the smoothed value follow the random input more slowly, which
      // dulls the noise.
      lp += (1 - t.noiseDark) * (rng.Bipolar() - lp);
      // The squared factor takes the noise smoothly to nothing before the loop; looped noise would
      // repeat audibly.
      v += t.noise * lp * (1 - x) * (1 - x);
    }
    s[n] = v;
  }
  xm::Sample out;
  out.data = ToPcm(s, 0.92);
  out.loopStart = t.attackFrames;
  out.loopLength = t.loopFrames;
  return out;
}

// One extra cycle makes the layer's fundamental beat against the centre once per loop. With 128
// periods, 129 cycles is about 13 cents sharp.
struct Layer {
  int detune;  // whole cycles per loop away from the centre voice
  double gain;
};

// Harmonics of a period of `cycle` frames repeated `periods` times per loop,
// one series per layer, kept below 45% of the frame rate.
std::vector<Partial> Series(int cycle, int periods, std::initializer_list<Layer> layers,
                            const std::function<double(int)>& sustain,
                            const std::function<double(int)>& attack, Rng* randomPhase = nullptr) {
  const int64_t len = static_cast<int64_t>(cycle) * periods;
  std::vector<Partial> out;
  for (const Layer& l : layers) {
    // The limit is tested in whole numbers: with cycle 64, 128 periods and no detune, k stops at
    // 28. `periods + l.detune` must be positive, or the loop would not end.
    for (int k = 1; static_cast<int64_t>(k) * (periods + l.detune) * 100 < len * 45; ++k) {
      double s = sustain(k) * l.gain, a = attack(k) * l.gain;
      // The phase is drawn before the zero test, so silent harmonics use up a random number too.
      // Changing the layers or the harmonic limit shifts the phases that follow.
      int64_t off = randomPhase ? static_cast<int64_t>(randomPhase->Uniform() * len) : 0;
      if (s != 0 || a != 0) out.push_back({k * static_cast<int64_t>(periods + l.detune), s, a, off});
    }
  }
  return out;
}

// Frames of an attack lasting `seconds` when played at `midi` with period `cycle`.
int AttackFrames(double seconds, int cycle, int midi) {
  // The length is fixed in frames, so the attack lasts `seconds` only at `midi` and halves an
  // octave higher. SquareLead's 0.03 s at note 72 with cycle 64 gives 1004 frames.
  return static_cast<int>(seconds * cycle * 440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

xm::Instrument Pitched(const char* name, const Tone& t, int cycle) {
  xm::Instrument in;
  in.name = name;
  in.sample = Render(t);
  // Playing `cycle` frames per period at this rate sounds middle C: 64 frames need about 16744
  // frames a second. Tuning follows Render because that assignment replaces the whole sample.
  xm::TuneToRate(in.sample, cycle * kMiddleC);
  return in;
}

// A drum rendered at `rate`, played back at that rate on note C-4.
xm::Instrument Drum(const char* name, const Signal& s, double rate, double peak) {
  xm::Instrument in;
  in.name = name;
  in.sample.data = ToPcm(s, peak);
  xm::TuneToRate(in.sample, rate);
  return in;
}

// Six detuned square waves through a high-pass: the usual metallic cymbal mix.
double Metal(double t, double base) {
  const double ratios[] = {1.0, 1.42, 1.65, 2.03, 2.47, 2.9};
  double v = 0;
  // The sign of each sine makes the square wave. The ratios are not whole multiples, so the mix
  // does not settle into one clear pitch.
  for (double r : ratios) v += std::sin(2 * kPi * base * r * t) > 0 ? 1.0 : -1.0;
  return v / 6.0;
}

double Saw(int k) { return audio::SawHarmonic(k); }
double Square(int k) { return audio::SquareHarmonic(k); }

}  // namespace

xm::Instrument SquareLead(int bpm) {
  Tone t;
  t.loopFrames = 64 * 128;
  t.attackFrames = AttackFrames(0.03, 64, 72);
  // The higher attack corner starts the note brighter; the two quiet side layers give the slow
  // chorus.
  t.partials = Series(
      64, 128, {{0, 1.0}, {-1, 0.25}, {1, 0.25}}, [](int k) { return Square(k) * audio::Rolloff(k, 10); },
      [](int k) { return Square(k) * audio::Rolloff(k, 20); });
  xm::Instrument in = Pitched("square lead", t, 64);
  in.volume = Env(bpm, {{0, 52}, {0.03, 64}, {0.25, 50}, {0.6, 44}}, 3);
  in.fadeout = Fade(0.25, bpm);
  Vibrato(in, bpm, 5.2, 6, 0.4);
  return in;
}

xm::Instrument SawLead(int bpm) {
  Tone t;
  t.loopFrames = 64 * 128;
  t.attackFrames = AttackFrames(0.02, 64, 76);
  t.partials = Series(
      64, 128, {{0, 1.0}, {-1, 0.45}, {1, 0.45}}, [](int k) { return Saw(k) * audio::Rolloff(k, 14); },
      [](int k) { return Saw(k) * audio::Rolloff(k, 24); });
  xm::Instrument in = Pitched("saw lead", t, 64);
  in.volume = Env(bpm, {{0, 56}, {0.02, 64}, {0.2, 52}, {0.8, 46}}, 3);
  in.fadeout = Fade(0.18, bpm);
  Vibrato(in, bpm, 5.5, 5, 0.35);
  return in;
}

xm::Instrument Brass(int bpm) {
  auto horn = [](int k, double corner) {
    // The bump lifts harmonics around the fourth, by 1.6 times at k = 4. In Brass the attack
    // corner is the lower one, so the tone opens up instead of darkening.
    return Saw(k) * audio::Rolloff(k, corner) * (1 + 0.6 * std::exp(-(k - 4) * (k - 4) / 4.0));
  };
  Tone t;
  t.loopFrames = 64 * 96;
  t.attackFrames = AttackFrames(0.07, 64, 70);
  t.partials = Series(
      64, 96, {{0, 1.0}, {1, 0.3}}, [&](int k) { return horn(k, 7); }, [&](int k) { return horn(k, 2.5); });
  t.noise = 0.08;
  t.noiseDark = 0.7;
  t.seed = 0xB7A55;
  xm::Instrument in = Pitched("brass", t, 64);
  in.volume = Env(bpm, {{0, 36}, {0.05, 64}, {0.2, 54}, {0.9, 50}}, 3);
  in.fadeout = Fade(0.2, bpm);
  Vibrato(in, bpm, 5.0, 5, 0.5);
  return in;
}

xm::Instrument Bass(int bpm) {
  auto mix = [](int k, double corner) {
    return (0.6 * Saw(k) + 0.4 * Square(k)) * audio::Rolloff(k, corner);
  };
  Tone t;
  // The loop is a single period, which leaves no room for a slight detune: one extra cycle would
  // be a full octave. The long period keeps 115 harmonics for low notes.
  t.loopFrames = 256;
  t.attackFrames = AttackFrames(0.07, 256, 33);
  t.partials = Series(
      256, 1, {{0, 1.0}}, [&](int k) { return mix(k, 5); }, [&](int k) { return mix(k, 22); });
  t.noise = 0.12;
  t.noiseDark = 0.6;
  t.seed = 0xBA55;
  xm::Instrument in = Pitched("bass", t, 256);
  in.volume = Env(bpm, {{0, 64}, {0.08, 50}, {0.5, 40}, {1.5, 30}}, 3);
  in.fadeout = Fade(0.08, bpm);
  return in;
}

xm::Instrument Pad(int bpm) {
  Rng phases(0x9AD);
  auto soft = [](int k) { return Saw(k) * audio::Rolloff(k, 6); };
  Tone t;
  t.loopFrames = 48 * 170;
  // Without an attack, the slow rise comes from the volume envelope alone. Random phases keep the
  // layers' harmonics from all starting together, which would make a sharp crest at the loop
  // start.
  t.partials = Series(48, 170, {{0, 1.0}, {-1, 0.8}, {1, 0.8}}, soft, soft, &phases);
  xm::Instrument in = Pitched("pad", t, 48);
  in.volume = Env(bpm, {{0, 0}, {0.35, 46}, {0.9, 56}}, 2);
  in.fadeout = Fade(1.0, bpm);
  return in;
}

xm::Instrument Strings(int bpm) {
  Rng phases(0x57B1);
  auto bowed = [](int k) {
    // This bump centres on the fifth harmonic, at 1.5 times its plain weight.
    return Saw(k) * audio::Rolloff(k, 9) * (1 + 0.5 * std::exp(-(k - 5) * (k - 5) / 6.0));
  };
  Tone t;
  t.loopFrames = 48 * 170;
  t.partials = Series(48, 170, {{0, 1.0}, {-1, 0.7}, {1, 0.7}, {2, 0.35}}, bowed, bowed, &phases);
  xm::Instrument in = Pitched("strings", t, 48);
  in.volume = Env(bpm, {{0, 0}, {0.5, 50}, {1.0, 58}}, 2);
  in.fadeout = Fade(1.2, bpm);
  Vibrato(in, bpm, 5.0, 4, 0.8);
  return in;
}

xm::Instrument Flute(int bpm) {
  auto breath = [](int k) {
    const double w[] = {1.0, 0.22, 0.1, 0.04, 0.02};
    // The bound protects the five-entry table; Series drops the zero weights above it.
    return k <= 5 ? w[k - 1] : 0.0;
  };
  Tone t;
  t.loopFrames = 64;
  t.attackFrames = AttackFrames(0.08, 64, 74);
  t.partials = Series(64, 1, {{0, 1.0}}, breath, breath);
  t.noise = 0.35;
  t.noiseDark = 0.3;
  t.seed = 0xF1;
  xm::Instrument in = Pitched("flute", t, 64);
  in.volume = Env(bpm, {{0, 0}, {0.04, 60}, {0.15, 52}}, 2);
  in.fadeout = Fade(0.25, bpm);
  Vibrato(in, bpm, 5.0, 6, 0.3);
  return in;
}

xm::Instrument Glockenspiel(int bpm) {
  // Bar partials at about 1, 2.76, 5.4 and 8.9 times the fundamental; the
  // upper two die away within the attack.
  Tone t;
  t.loopFrames = 32 * 20;
  t.attackFrames = AttackFrames(0.25, 32, 84);
  // Twenty fundamental cycles per loop let the inharmonic ratios be whole counts: 55 / 20 is 2.75,
  // 108 / 20 is 5.4 and 179 / 20 is 8.95.
  t.partials = {{20, 1.0, 1.0, 0}, {55, 0.12, 0.45, 0}, {108, 0, 0.35, 0}, {179, 0, 0.2, 0}};
  xm::Instrument in = Pitched("glockenspiel", t, 32);
  in.volume = Env(bpm, {{0, 64}, {0.1, 48}, {0.5, 24}, {1.2, 10}, {2.0, 0}}, -1);
  in.fadeout = Fade(0.4, bpm);
  return in;
}

xm::Instrument Timpani(int bpm) {
  // Membrane modes at 1, 1.5, 2, 2.44 and 2.9 times the principal tone.
  Tone t;
  t.loopFrames = 128 * 16;
  t.attackFrames = AttackFrames(0.06, 128, 38);
  // Sixteen cycles carry the principal tone, so 39 gives 2.44 and 46 gives 2.875.
  t.partials = {
      {16, 1.0, 1.0, 0}, {24, 0.5, 0.8, 0}, {32, 0.3, 0.5, 0}, {39, 0.15, 0.35, 0}, {46, 0.08, 0.3, 0}};
  t.noise = 0.9;
  t.noiseDark = 0.85;
  t.seed = 0x71A;
  xm::Instrument in = Pitched("timpani", t, 128);
  in.volume = Env(bpm, {{0, 64}, {0.15, 44}, {0.6, 24}, {1.5, 8}, {2.5, 0}}, -1);
  in.fadeout = Fade(0.5, bpm);
  return in;
}

xm::Instrument Kick(int) {
  const double rate = 22050;
  Rng rng(0x41C);
  Signal s(static_cast<size_t>(0.35 * rate));
  double phase = 0, lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / rate;
    // Phase is accumulated in cycles, so the pitch glides from 148 Hz towards 48 Hz without jumps.
    phase += (48 + 100 * std::exp(-t / 0.035)) / rate;
    lp += 0.5 * (rng.Bipolar() - lp);
    double body = std::sin(2 * kPi * phase) * audio::Envelope(t, 0.001, 0.16);
    s[i] = std::tanh(1.5 * body) + 0.3 * lp * std::exp(-t / 0.004);
  }
  return Drum("kick", s, rate, 0.95);
}

xm::Instrument Snare(int) {
  const double rate = 32000;
  Rng rng(0x5A7E);
  audio::Biquad wires, snap;
  wires.HighPass(rate, 1200, 0.7);
  snap.HighPass(rate, 5000, 0.7);
  Signal s(static_cast<size_t>(0.25 * rate));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / rate, n = rng.Bipolar();
    double tone = 0.6 * std::sin(2 * kPi * 185 * t) * std::exp(-t / 0.05) +
                  0.35 * std::sin(2 * kPi * 330 * t) * std::exp(-t / 0.03);
    // One noise value feeds both filters. The last factor ramps up over the first 16 frames, so
    // the hit starts from zero without a click.
    s[i] = (tone + wires.Process(n) * std::exp(-t / 0.075) + 0.5 * snap.Process(n) * std::exp(-t / 0.04)) *
           std::min(1.0, t / 0.0005);
  }
  xm::Instrument in = Drum("snare", s, rate, 0.92);
  in.sample.panning = 112;
  return in;
}

xm::Instrument HiHat(int) {
  const double rate = 44100;
  Rng rng(0x4A7);
  audio::Biquad hp;
  hp.HighPass(rate, 7000, 0.7);
  Signal s(static_cast<size_t>(0.08 * rate));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / rate;
    s[i] = hp.Process(0.6 * Metal(t, 2900) + rng.Bipolar()) * audio::Envelope(t, 0.0005, 0.018);
  }
  xm::Instrument in = Drum("hihat", s, rate, 0.85);
  in.sample.panning = 160;
  return in;
}

xm::Instrument Crash(int bpm) {
  // A bright strike, then a loop of steady wash; the envelope does the decay.
  const double rate = 32000;
  const int attack = static_cast<int>(0.06 * rate), loop = static_cast<int>(0.35 * rate);
  Rng rng(0xC7A5);
  audio::Biquad hp;
  hp.HighPass(rate, 4000, 0.7);
  Signal s(static_cast<size_t>(attack + loop));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / rate;
    // The strike has faded to about 1.07 when the loop begins at 0.06 s, so repeats do not sound
    // like new hits.
    double strike = 1 + 1.5 * std::exp(-t / 0.02);
    s[i] = hp.Process(0.5 * Metal(t, 430) + rng.Bipolar()) * strike * std::min(1.0, t / 0.001);
  }
  xm::Instrument in = Drum("crash", s, rate, 0.9);
  in.sample.eightBit = true;
  // Loop start plus length equals the rendered size, so these must follow the sizes used for `s`.
  in.sample.loopStart = attack;
  in.sample.loopLength = loop;
  in.sample.panning = 150;
  in.volume = Env(bpm, {{0, 64}, {0.3, 36}, {1.0, 16}, {2.0, 5}, {2.8, 0}}, -1);
  in.fadeout = Fade(0.3, bpm);
  return in;
}

xm::Instrument Tom(int) {
  const double rate = 22050, settle = 110;  // the drum settles on A-2
  Rng rng(0x703);
  Signal s(static_cast<size_t>(0.45 * rate));
  double phase = 0, lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = i / rate;
    phase += settle * (1 + 0.5 * std::exp(-t / 0.05)) / rate;
    lp += 0.4 * (rng.Bipolar() - lp);
    s[i] = std::sin(2 * kPi * phase) * audio::Envelope(t, 0.001, 0.18) + 0.3 * lp * std::exp(-t / 0.03);
  }
  // Tuned so that the settled 110 Hz sounds as middle C on C-4; on A-2 the sample plays at its
  // rendered rate. Higher notes also end sooner.
  xm::Instrument in = Drum("tom", s, rate * kMiddleC / settle, 0.92);
  return in;
}

}  // namespace ag::music
