// Small signal-processing kit shared by the sound effects and the module
// instruments: seeded noise, filters, band-limited tones and WAV output.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ag::audio {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWavRate = 44100;

using Signal = std::vector<double>;

// xorshift64*: the same stream on every platform for the same seed.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double Uniform();  // [0, 1)
  double Bipolar();  // [-1, 1)

 private:
  uint64_t state_;
};

// RBJ biquad. Coefficients may be changed between samples for sweeps.
class Biquad {
 public:
  void LowPass(double rate, double freq, double q);
  void HighPass(double rate, double freq, double q);
  void BandPass(double rate, double freq, double q);
  double Process(double x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Harmonic weights of the classic waveforms; `k` counts from 1.
double SawHarmonic(int k);
double SquareHarmonic(int k);
double PulseHarmonic(int k, double duty);
// Gentle low-pass on a harmonic series: 1 at the bottom, falling past `corner`.
double Rolloff(int k, double corner);

// A tone whose pitch may glide: sums harmonics `amp(k)` of the running phase,
// dropping any that would pass `maxHz` so nothing aliases.
class HarmonicOsc {
 public:
  HarmonicOsc(int rate, int harmonics) : rate_(rate), harmonics_(harmonics) {}
  template <class AmpFn>
  double Next(double freq, AmpFn amp, double maxHz = 16000.0);

 private:
  int rate_;
  int harmonics_;
  double phase_ = 0;  // in cycles
};

double Envelope(double t, double attack, double decayTau);  // fast rise, exponential fall
double SmoothStep(double x);                                // 0..1 eased, clamped

void Normalize(Signal& s, double peak);
void FadeEdges(Signal& s, int rate, double inSeconds, double outSeconds);
void MixInto(Signal& dst, const Signal& src, int offset, double gain);

// 16-bit mono PCM WAV image of `s` (values in -1..1).
std::string EncodeWav16(const Signal& s, int rate);
void WriteBytes(const std::string& path, const std::string& bytes);

template <class AmpFn>
double HarmonicOsc::Next(double freq, AmpFn amp, double maxHz) {
  double out = 0;
  double limit = std::min(maxHz, rate_ * 0.45);
  for (int k = 1; k <= harmonics_ && k * freq < limit; ++k) {
    out += amp(k) * std::sin(2.0 * kPi * k * phase_);
  }
  phase_ += freq / rate_;
  phase_ -= static_cast<int64_t>(phase_);
  return out;
}

}  // namespace ag::audio
