/*
 * Sets the start-up values, keeps the score as encoded text and tracks which keys are still free.
 * SetDefaults marks every assignable key free, the default controls included, so
 * RemoveControlKeysFromAllowed has to run afterwards, once the control keys are final.
 */
#include "core/session.h"

#include <cctype>
#include <cstdlib>

#include "platform/input.h"

namespace zx {

const char kDefaultHighScoreName[] = "\xC2\xE0\xED\xFF";

void Session::SetScore(int value) {
  // '%' fills the number up to ten characters: 250 becomes 250%%%%%%%. Ten bytes are 80 bits,
  // exactly 16 code letters, so neither encoding nor decoding adds filler bits.
  std::string text = std::to_string(value);
  while (text.size() % 10 != 0) text += '%';
  EncodedScore = EncodeText(text);
}

int Session::GetScore() const {
  // A score that was never set decodes to empty text, which strtol reads as 0.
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
    // The special keys go first because some numbers are in both sets: 39 is Right as a key code
    // and an apostrophe as a character, so the default control takes Right and leaves the
    // apostrophe free. The range check must precede test, which throws from 256 up.
    if (k >= 0 && k < 256 && special.test(static_cast<size_t>(k))) {
      AllowedSpecialKeys.reset(static_cast<size_t>(k));
    } else {
      int c = CharOfKeyCode(k);
      if (chars.test(static_cast<size_t>(c))) AllowedKeys.reset(static_cast<size_t>(c));
    }
  }
}

}  // namespace zx
