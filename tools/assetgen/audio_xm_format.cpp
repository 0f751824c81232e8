/*
 * Turns a Module held in memory into the bytes of an XM file, and checks and times such modules.
 * Serialize validates first, since the byte writers mask values silently, then emits the header,
 * the packed patterns and the instruments with their samples, all through one growing buffer. The
 * layout is positional, so the order of the writes is the format. PassSeconds works on the Module
 * alone, and TuneToRate prepares a Sample before it is written.
 */
#include "audio_xm_format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ag::xm {

namespace {

// 4 bytes of size, eight 16-bit fields and 256 order entries: 4 + 16 + 256 = 276.
constexpr int kHeaderSize = 276;      // from the size field to the end of the order table
constexpr int kInstrumentSize = 263;  // instrument header as FastTracker 2 writes it
constexpr int kSampleHeaderSize = 40;

class Out {
 public:
  void U8(int v) { s_.push_back(static_cast<char>(v & 0xFF)); }
  // Low byte first; the masking in U8 keeps the two's complement bits of negative values.
  void U16(int v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
  // Fixed-width field: longer text is cut, shorter text is padded with zeros.
  void Text(const std::string& t, size_t width) {
    for (size_t i = 0; i < width; ++i) U8(i < t.size() ? t[i] : 0);
  }
  void Zeros(size_t n) { s_.append(n, '\0'); }
  void Bytes(const std::string& b) { s_ += b; }
  std::string& Str() { return s_; }

 private:
  std::string s_;
};

std::string PackPattern(const Pattern& p) {
  Out o;
  for (const Cell& c : p.cells) {
    // The mask tells the reader which bytes follow, so an empty cell costs one byte. Volume 0 is a
    // real value and only a negative one means absent. Note, instrument and volume 48 give 0x87,
    // the two numbers, then 0x40.
    int mask = (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume >= 0 ? 4 : 0) | (c.effect ? 8 : 0) |
               (c.param ? 16 : 0);
    o.U8(0x80 | mask);
    if (c.note) o.U8(c.note);
    if (c.instrument) o.U8(c.instrument);
    if (c.volume >= 0) o.U8(0x10 + c.volume);
    if (c.effect) o.U8(c.effect);
    if (c.param) o.U8(c.param);
  }
  return o.Str();
}

void WriteEnvelope(Out& o, const Envelope& e) {
  // All 12 slots are written even when unused; the point count stored later says how many are
  // valid.
  for (size_t i = 0; i < 12; ++i) {
    o.U16(i < e.points.size() ? e.points[i].tick : 0);
    o.U16(i < e.points.size() ? e.points[i].value : 0);
  }
}

void WriteInstrument(Out& o, const Instrument& in) {
  const Sample& s = in.sample;
  const int width = s.eightBit ? 1 : 2;
  o.U32(kInstrumentSize);
  o.Text(in.name, 22);
  o.U8(0);
  o.U16(1);
  o.U32(kSampleHeaderSize);
  o.Zeros(96);  // every key plays sample 0
  WriteEnvelope(o, in.volume);
  WriteEnvelope(o, Envelope{});
  o.U8(static_cast<int>(in.volume.points.size()));
  o.U8(0);
  o.U8(std::max(in.volume.sustain, 0));
  o.U8(0);  // volume loop start and end: unused
  o.U8(0);
  o.Zeros(3);  // panning sustain and loop
  // The conditional binds last: no points gives 0, points alone 1, points with a sustain 3. A
  // missing sustain was written above as point 0, so only this flag tells them apart.
  int type = in.volume.points.empty() ? 0 : 1 | (in.volume.sustain >= 0 ? 2 : 0);
  o.U8(type);
  o.U8(0);
  o.U8(in.vibratoType);
  o.U8(in.vibratoSweep);
  o.U8(in.vibratoDepth);
  o.U8(in.vibratoRate);
  o.U16(in.fadeout);
  // 241 bytes of the header are written by now, which leaves 22.
  o.Zeros(kInstrumentSize - 241);  // reserved

  o.U32(static_cast<uint32_t>(s.data.size() * width));
  o.U32(static_cast<uint32_t>(s.loopStart * width));
  o.U32(static_cast<uint32_t>(s.loopLength * width));
  o.U8(s.volume);
  o.U8(static_cast<uint8_t>(s.finetune));
  o.U8((s.loopLength > 0 ? 1 : 0) | (s.eightBit ? 0 : 0x10));
  o.U8(s.panning);
  o.U8(static_cast<uint8_t>(s.relativeNote));
  o.U8(0);
  o.Text(in.name, 22);

  // Sample data is stored as differences between neighbouring values.
  int prev = 0;
  for (int16_t v : s.data) {
    // Rounds to 8 bits before the difference is taken, so rounding errors don't add up. The clamp
    // is needed at the top: 32767 would round to 128.
    int cur = s.eightBit ? std::clamp((v + 128) >> 8, -128, 127) : v;
    int delta = cur - prev;
    prev = cur;
    if (s.eightBit) {
      o.U8(delta);
    } else {
      // Large steps wrap harmlessly: 30000 to -30000 is stored as 5536, and 16-bit addition brings
      // it back.
      o.U16(delta);
    }
  }
}

}  // namespace

void TuneToRate(Sample& s, double rate) {
  // Splits the distance from 8363 Hz into whole semitones and 128ths of one. For 44100 Hz it is
  // about 28.78, giving relative note 29 and finetune -28.
  double semis = 12.0 * std::log2(rate / 8363.0);
  int rel = static_cast<int>(std::floor(semis + 0.5));
  int fine = static_cast<int>(std::lround((semis - rel) * 128.0));
  s.relativeNote = static_cast<int8_t>(rel);
  s.finetune = static_cast<int8_t>(std::clamp(fine, -128, 127));
}

double PassSeconds(const Module& m) {
  double seconds = 0;
  int speed = m.speed, bpm = m.bpm;
  for (uint8_t index : m.order) {
    const Pattern& p = m.patterns.at(index);
    for (int r = 0; r < p.rows; ++r) {
      for (int c = 0; c < p.channels; ++c) {
        const Cell& cell = p.At(r, c);
        // Values below 32 set the speed, others the tempo. Either lasts into later patterns and
        // already counts for its own row.
        if (cell.effect == kFxSpeed && cell.param > 0) (cell.param < 32 ? speed : bpm) = cell.param;
      }
      // A tick lasts 2.5 / bpm seconds: speed 6 at 120 gives 0.125 seconds a row.
      seconds += speed * 2.5 / bpm;
    }
  }
  return seconds;
}

void Validate(const Module& m) {
  auto fail = [&](const std::string& why) { throw std::runtime_error("module " + m.name + ": " + why); };
  if (m.channels < 2 || m.channels > 32 || m.channels % 2) fail("channel count");
  if (m.order.empty() || m.order.size() > 256) fail("order table length");
  if (m.patterns.empty() || m.patterns.size() > 256) fail("pattern count");
  if (m.instruments.size() > 128) fail("instrument count");
  if (m.restart < 0 || m.restart >= static_cast<int>(m.order.size())) fail("restart position");
  for (uint8_t o : m.order)
    if (o >= m.patterns.size()) fail("order refers to a missing pattern");
  for (const Pattern& p : m.patterns) {
    if (p.channels != m.channels || p.rows < 1 || p.rows > 256) fail("pattern shape");
    for (const Cell& c : p.cells) {
      // Instruments count from 1, so a number equal to the list size is valid. Negative volumes
      // pass as absent.
      if (c.note > kKeyOff || c.instrument > m.instruments.size() || c.volume > 64) fail("cell out of range");
    }
  }
  for (const Instrument& in : m.instruments) {
    const Sample& s = in.sample;
    if (in.volume.points.size() > 12 || in.volume.sustain >= static_cast<int>(in.volume.points.size()))
      fail("envelope of " + in.name);
    if (s.loopLength > 0 && (s.loopStart < 0 || s.loopStart + s.loopLength > static_cast<int>(s.data.size())))
      fail("loop of " + in.name);
  }
}

std::string Serialize(const Module& m) {
  Validate(m);
  Out o;
  o.Text("Extended Module: ", 17);
  o.Text(m.name, 20);
  o.U8(0x1A);
  o.Text("Zarvex assetgen", 20);
  o.U16(0x0104);
  o.U32(kHeaderSize);
  o.U16(static_cast<int>(m.order.size()));
  o.U16(m.restart);
  o.U16(m.channels);
  o.U16(static_cast<int>(m.patterns.size()));
  o.U16(static_cast<int>(m.instruments.size()));
  o.U16(1);  // linear frequency table
  o.U16(m.speed);
  o.U16(m.bpm);
  for (size_t i = 0; i < 256; ++i) o.U8(i < m.order.size() ? m.order[i] : 0);
  for (const Pattern& p : m.patterns) {
    std::string packed = PackPattern(p);
    if (packed.size() > 0xFFFF) throw std::runtime_error("pattern too large in " + m.name);
    // Pattern header length, counting itself: 4 + 1 + 2 + 2.
    o.U32(9);
    o.U8(0);
    o.U16(p.rows);
    o.U16(static_cast<int>(packed.size()));
    o.Bytes(packed);
  }
  for (const Instrument& in : m.instruments) WriteInstrument(o, in);
  return o.Str();
}

}  // namespace ag::xm
