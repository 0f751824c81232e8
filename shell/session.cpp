/*
 * Holds the session's defaults, its score kept as coded text, and the sets of keys a player may
 * assign. SetScore and GetScore are a pair over EncodeText and DecodeText and must agree on
 * padding and alphabet. SetDefaults fills the allowed sets completely, and
 * RemoveControlKeysFromAllowed then takes out the keys in use.
 */
#include "shell/session.h"

#include <cctype>
#include <cstdlib>

namespace zx {

// A letter's position is its five-bit value, so the letters must stay distinct, and a new order
// would change what existing codes mean.
const char kCodeAlphabet[33] = "KX4MQ7TZ2HWB9RFJ5NC3VYD8PGE6SUA1";
const char kDefaultHighScoreName[] = "\xC2\xE0\xED\xFF";

// Eight-bit characters are regrouped into fives, with zeros added in front. "A" is 01000001,
// padded to 00010 00001, which is 2 and 1, giving "4X".
std::string EncodeText(const std::string& text) {
  std::string bits;
  bits.reserve(text.size() * 8 + 4);
  for (unsigned char c : text)
    for (int b = 7; b >= 0; --b) bits += ((c >> b) & 1) ? '1' : '0';
  while (bits.size() % 5 != 0) bits.insert(bits.begin(), '0');
  std::string out;
  out.reserve(bits.size() / 5);
  for (size_t i = 0; i < bits.size(); i += 5) {
    int v = 0;
    for (size_t k = 0; k < 5; ++k) v = v * 2 + (bits[i + k] - '0');
    out += kCodeAlphabet[v];
  }
  return out;
}

// Zeros go in front here too, so "4X" comes back as a zero byte and then "A". Only texts whose
// length is a multiple of five return unchanged.
std::string DecodeText(const std::string& code) {
  std::string bits;
  bits.reserve(code.size() * 5 + 8);
  for (char c : code) {
    int pos = -1;
    for (int i = 0; i < 32; ++i)
      if (kCodeAlphabet[i] == c) {
        pos = i;
        break;
      }
    if (pos < 0) continue;  // not a code letter: contributes nothing
    for (int b = 4; b >= 0; --b) bits += ((pos >> b) & 1) ? '1' : '0';
  }
  while (bits.size() % 8 != 0) bits.insert(bits.begin(), '0');
  std::string out;
  out.reserve(bits.size() / 8);
  for (size_t i = 0; i < bits.size(); i += 8) {
    int v = 0;
    for (size_t k = 0; k < 8; ++k) v = v * 2 + (bits[i + k] - '0');
    out += static_cast<char>(v);
  }
  return out;
}

void Session::SetScore(int value) {
  // Filling up to ten characters gives 80 bits, exactly 16 letters, so no padding bits arise. A
  // score of 0 becomes "0" and nine percent signs.
  std::string text = std::to_string(value);
  while (text.size() % 10 != 0) text += '%';
  EncodedScore = EncodeText(text);
}

int Session::GetScore() const {
  std::string text = DecodeText(EncodedScore);
  while (!text.empty() && text.back() == '%') text.pop_back();
  // SetScore is the only writer, so the text is always a decimal number.
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::bitset<256> AssignableKeys() {
  std::bitset<256> s;
  s.set(39);
  for (int k = 42; k <= 57; ++k) s.set(static_cast<size_t>(k));
  s.set(59);
  s.set(61);
  for (int k = 65; k <= 93; ++k) s.set(static_cast<size_t>(k));
  s.set(96);
  return s;
}

std::bitset<256> AssignableSpecialKeys() {
  std::bitset<256> s;
  s.set(9);
  s.set(16);
  s.set(17);
  for (int k = 32; k <= 40; ++k) s.set(static_cast<size_t>(k));
  s.set(45);
  s.set(46);
  return s;
}

void ResetHighScores(Session& s) {
  for (auto& table : s.HighScoreTable) {
    for (int n = 1; n <= kHighScoreRows; ++n) {
      HighScoreRow& r = table[static_cast<size_t>(n - 1)];
      r.Place = std::to_string(n);
      r.Name = kDefaultHighScoreName;
      // Scores fall by 100 a place: 1000 for the first, 800 for the third.
      r.Score = std::to_string(1100 - 100 * n);
    }
  }
}

void Session::SetDefaults() {
  AllowedKeys = AssignableKeys();
  AllowedSpecialKeys = AssignableSpecialKeys();
  Fullscreen = false;
  Antialias = true;
  Country.clear();
  PlayerName.clear();
  SetScore(0);
  MusicVolume = 250;
  EffectsVolume = 250;
  CurrentPlayer = 0;
  PlayerCount = 0;
  ResetHighScores(*this);
  ControlKeyCount = 4;
  ControlKeys = {};
  ControlKeys[0] = 39;
  ControlKeys[1] = 37;
  ControlKeys[2] = 32;
  ControlKeys[3] = 38;
  DefaultControlKeys = ControlKeys;
}

void Session::RemoveControlKeysFromAllowed() {
  const std::bitset<256> special = AssignableSpecialKeys();
  const std::bitset<256> chars = AssignableKeys();
  for (int i = 0; i < ControlKeyCount && i < kControlKeyRoom; ++i) {
    int k = ControlKeys[static_cast<size_t>(i)];
    // Some codes, such as 39, are in both sets. The special set is tried first, so the default key
    // 39 leaves only AllowedSpecialKeys.
    if (k >= 0 && k < 256 && special.test(static_cast<size_t>(k))) {
      AllowedSpecialKeys.reset(static_cast<size_t>(k));
    } else {
      // The mask keeps the value within toupper's range and the set's, and a lower-case code such
      // as 97 clears 65.
      int c = std::toupper(k & 0xFF);
      if (chars.test(static_cast<size_t>(c))) AllowedKeys.reset(static_cast<size_t>(c));
    }
  }
}

}  // namespace zx
