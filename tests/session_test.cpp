/*
 * Checks the text code and the Session state built on it. EncodeText turns bytes into letters of a
 * 32-character alphabet, five bits each, and DecodeText reverses it, skipping foreign characters.
 * The score is kept only as such a code, so its length is checked as well as its value. The
 * Session tests call SetDefaults first, because the key sets are cut down from the state it
 * leaves.
 */
#include "core/session.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

// The counts leave no room for other characters: 23 letters and 9 digits already make 32.
TEST(CodeAlphabet, IsAPermutationOfLettersAndDigits) {
  std::string a = kCodeAlphabet;
  ASSERT_EQ(a.size(), 32u);
  int letters = 0, digits = 0;
  for (char c : a) {
    letters += (c >= 'A' && c <= 'Z');
    digits += (c >= '0' && c <= '9');
    EXPECT_EQ(a.find(c), a.rfind(c)) << "repeated " << c;
  }
  EXPECT_EQ(letters, 23);
  EXPECT_EQ(digits, 9);
}

TEST(EncodeText, PadsInFrontAndDecodesWithLeadingNul) {
  // 3 bytes = 24 bits, one leading zero makes 25 = 5 letters.
  std::string code = EncodeText("abc");
  EXPECT_EQ(code.size(), 5u);
  std::string back = DecodeText(code);
  // 25 bits do not fit in three bytes, so the spare front bit comes back as a whole NUL byte.
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0], '\0');
  EXPECT_EQ(back.substr(1), "abc");
}

TEST(EncodeText, RoundTripsEveryByteAtLengthsOfFive) {
  std::string all;
  for (int i = 0; i < 255; ++i) all += static_cast<char>(i);  // 255 = a multiple of 5
  EXPECT_EQ(DecodeText(EncodeText(all)), all);
  EXPECT_EQ(EncodeText(""), "");
  EXPECT_EQ(DecodeText(""), "");
}

TEST(DecodeText, IgnoresCharactersOutsideTheAlphabet) {
  std::string code = EncodeText("hello");
  std::string noisy = "*" + code.substr(0, 3) + "a-" + code.substr(3) + "\r";
  EXPECT_EQ(DecodeText(noisy), "hello");
}

TEST(Score, RoundTripsAndHasSixteenLetters) {
  Session s;
  for (int v : {0, 1, 9, 10, 12345, 999999999, -5, 2147483647, -2147483647}) {
    s.SetScore(v);
    EXPECT_EQ(s.GetScore(), v);
    // Sixteen letters of five bits hold ten bytes. -2147483647 has eleven characters, one more
    // than that, and its code takes 32 letters.
    EXPECT_EQ(s.EncodedScore.size(), v == -2147483647 ? 32u : 16u) << v;
  }
}

TEST(Session, DefaultsMatchAFirstStart) {
  Session s;
  s.PlayerCount = 7;
  s.MusicVolume = 3;
  s.SetDefaults();
  EXPECT_EQ(s.PlayerCount, 0);
  EXPECT_EQ(s.MusicVolume, 250);
  EXPECT_EQ(s.EffectsVolume, 250);
  EXPECT_TRUE(s.Antialias);
  EXPECT_FALSE(s.Fullscreen);
  EXPECT_EQ(s.GetScore(), 0);
  EXPECT_EQ(s.ControlKeyCount, 4);
  EXPECT_EQ(s.ControlKeys[0], 39);
  EXPECT_EQ(s.ControlKeys[3], 38);
  EXPECT_EQ(s.DefaultControlKeys, s.ControlKeys);
  for (int d = 0; d < 3; ++d) {
    EXPECT_EQ(s.HighScoreTable[d][0].Score, "1000");
    EXPECT_EQ(s.HighScoreTable[d][9].Score, "100");
    EXPECT_EQ(s.HighScoreTable[d][9].Place, "10");
    EXPECT_EQ(s.HighScoreTable[d][4].Name, "\xC2\xE0\xED\xFF");
  }
}

TEST(Session, ControlKeysLeaveTheirFreeKeySet) {
  Session s;
  s.SetDefaults();
  s.ControlKeys[0] = 'f';  // a lower-case code leaves its upper-case letter
  s.ControlKeys[1] = 34;   // Page Down is a special key
  s.RemoveControlKeysFromAllowed();
  EXPECT_FALSE(s.AllowedKeys.test('F'));
  EXPECT_TRUE(s.AllowedKeys.test('G'));
  EXPECT_FALSE(s.AllowedSpecialKeys.test(34));
  EXPECT_FALSE(s.AllowedSpecialKeys.test(32));  // Space: fire
  EXPECT_FALSE(s.AllowedSpecialKeys.test(38));  // Up: kept though unused in play
  EXPECT_TRUE(s.AllowedSpecialKeys.test(9));
  // 39 is both an assignable character and Right arrow: it counts as the special key.
  s.SetDefaults();
  // SetDefaults has put 39 back into ControlKeys[0], which held 'f' above.
  s.RemoveControlKeysFromAllowed();
  EXPECT_FALSE(s.AllowedSpecialKeys.test(39));
  EXPECT_TRUE(s.AllowedKeys.test(39));
}

}  // namespace
}  // namespace zx
