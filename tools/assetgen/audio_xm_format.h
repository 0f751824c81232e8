// The part of the FastTracker 2 module format (version 1.04) the music uses:
// packed patterns, one sample per instrument, volume envelopes, auto-vibrato.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ag::xm {

constexpr uint8_t kKeyOff = 97;
// Effect numbers as written in the effect column: E9x retriggers the note
// every x ticks (rolls); F sets speed (below 32) or tempo.
constexpr uint8_t kFxExtended = 0xE, kFxSpeed = 0xF;

// One row of one channel. Zero fields are empty; volume is 0..64 or -1 for none.
struct Cell {
  uint8_t note = 0;        // 1..96 (C-0 .. B-7) or kKeyOff
  uint8_t instrument = 0;  // 1-based
  int8_t volume = -1;
  uint8_t effect = 0;
  uint8_t param = 0;
};

struct Pattern {
  Pattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells(static_cast<size_t>(rowCount * channelCount)) {}
  Cell& At(int row, int ch) { return cells[static_cast<size_t>(row * channels + ch)]; }
  const Cell& At(int row, int ch) const { return cells[static_cast<size_t>(row * channels + ch)]; }
  int rows;
  int channels;
  std::vector<Cell> cells;
};

struct EnvPoint {
  uint16_t tick;
  uint16_t value;  // 0..64
};

struct Envelope {
  std::vector<EnvPoint> points;  // at most 12; empty means no envelope
  int sustain = -1;              // point index held until key-off, -1 for none
};

struct Sample {
  std::vector<int16_t> data;  // always kept at 16-bit precision
  bool eightBit = false;      // store as 8-bit (noise, where the hiss does not matter)
  int loopStart = 0;          // in frames
  int loopLength = 0;         // 0 means no loop
  uint8_t volume = 64;
  uint8_t panning = 128;
  int8_t relativeNote = 0;
  int8_t finetune = 0;
};

struct Instrument {
  std::string name;
  Sample sample;
  Envelope volume;
  uint16_t fadeout = 0;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct Module {
  std::string name;
  int channels = 8;
  int speed = 6;  // ticks per row
  int bpm = 125;  // a tick lasts 2.5 / bpm seconds
  int restart = 0;
  std::vector<uint8_t> order;
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
};

// Sets relative note and finetune so that note C-4 plays the sample at
// `rate` frames per second.
void TuneToRate(Sample& s, double rate);

// Playing time of one pass through the order table, honouring speed and
// tempo changes (Fxx) in the patterns.
double PassSeconds(const Module& m);

// Throws if the module breaks a format limit.
void Validate(const Module& m);

std::string Serialize(const Module& m);

}  // namespace ag::xm
