/*
 * Makes and shapes sample buffers for the sound tools: repeatable noise, filters, harmonic
 * weights, envelopes, mixing and WAV encoding. Rng and Biquad carry state from one call to the
 * next, so the order of calls shapes their output, while the other functions work only on their
 * arguments. EncodeWav16 builds the file in memory and WriteBytes hands it on for writing.
 */
#include "audio_dsp.h"

#include <fstream>
#include <stdexcept>

#include "assetgen.h"

namespace ag::audio {

double Rng::Uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
  // The top 53 bits fill a double's precision exactly, so the result stays below 1.
  return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::Bipolar() { return Uniform() * 2.0 - 1.0; }

// Dividing by a0 here lets Process leave it out. The sample history is untouched, so a sweep
// carries on without a reset.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::LowPass(double rate, double freq, double q) {
  // The cap keeps the angle below half the sample rate, where the formulas hold.
  double w = 2 * kPi * std::min(freq, rate * 0.49) / rate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::HighPass(double rate, double freq, double q) {
  double w = 2 * kPi * std::min(freq, rate * 0.49) / rate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::BandPass(double rate, double freq, double q) {
  double w = 2 * kPi * std::min(freq, rate * 0.49) / rate;
  double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

double Biquad::Process(double x) {
  double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older sample moves first, or x1_ would be lost before it is copied.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

// The weights run 1, -1/2, 1/3, and so on.
double SawHarmonic(int k) { return (k % 2 ? 1.0 : -1.0) / k; }

double SquareHarmonic(int k) { return k % 2 ? 1.0 / k : 0.0; }

double PulseHarmonic(int k, double duty) { return std::sin(kPi * k * duty) / k; }

// Gives one half at the corner and 1/17 at twice the corner.
double Rolloff(int k, double corner) {
  double r = k / corner;
  return 1.0 / (1.0 + r * r * r * r);
}

// With attack 0 the second test fails at t = 0, so nothing is divided by zero and the value starts
// at 1.
double Envelope(double t, double attack, double decayTau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decayTau);
}

double SmoothStep(double x) {
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

void Normalize(Signal& s, double peak) {
  double m = 0;
  for (double v : s) m = std::max(m, std::fabs(v));
  // Silence is left as it is, since there is no peak to divide by.
  if (m <= 0) return;
  double g = peak / m;
  for (double& v : s) v *= g;
}

// The first and last samples become zero. In a short signal the two fades may overlap, and both
// then apply.
void FadeEdges(Signal& s, int rate, double inSeconds, double outSeconds) {
  size_t in = std::min(s.size(), static_cast<size_t>(inSeconds * rate));
  size_t out = std::min(s.size(), static_cast<size_t>(outSeconds * rate));
  for (size_t i = 0; i < in; ++i) s[i] *= SmoothStep(static_cast<double>(i) / in);
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= SmoothStep(static_cast<double>(i) / out);
}

void MixInto(Signal& dst, const Signal& src, int offset, double gain) {
  // Grows dst with silence when src reaches past its end, so no tail is cut.
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

namespace {
void Put16(std::string& o, uint16_t v) {
  o.push_back(static_cast<char>(v & 0xFF));
  o.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& o, uint32_t v) {
  Put16(o, static_cast<uint16_t>(v & 0xFFFF));
  Put16(o, static_cast<uint16_t>(v >> 16));
}
}  // namespace

std::string EncodeWav16(const Signal& s, int rate) {
  uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::string o;
  o.reserve(44 + dataBytes);
  o += "RIFF";
  // The size leaves out the first 8 of the 44 header bytes, hence 36.
  Put32(o, 36 + dataBytes);
  o += "WAVEfmt ";
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, 1);  // mono
  Put32(o, static_cast<uint32_t>(rate));
  Put32(o, static_cast<uint32_t>(rate * 2));
  Put16(o, 2);
  Put16(o, 16);
  o += "data";
  Put32(o, dataBytes);
  for (double v : s) {
    // Limiting first keeps the value within 16 bits; 1.0 becomes 32767 and -1.0 becomes -32767.
    long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
    Put16(o, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return o;
}

void WriteBytes(const std::string& path, const std::string& bytes) { WriteOutput(path, bytes); }

}  // namespace ag::audio
