/*
 * Checks how the stage table is read from text: three header lines, then for each of fifteen
 * stages a title line and eight numbers with trailing comments. Table() builds such a text,
 * optionally short or with one damaged line, and the tests compare the filled LevelTable or the
 * line number in LevelTableError.
 */
#include "core/level_settings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zx {
namespace {

// Each number is stage * 100 + position, so a misplaced value shows where it came from: 107 is the
// eighth of stage 1. Stages count from 1, so a badStage of 0 damages nothing; any stage in range
// needs a non-null badLine, which replaces its fourth number.
std::string Table(int stages = 15, int badStage = 0, const char* badLine = nullptr) {
  std::ostringstream o;
  o << "header one\nheader two\nheader three\n";
  for (int s = 1; s <= stages; ++s) {
    o << "Stage " << s << "\n";
    for (int k = 0; k < 8; ++k) {
      if (s == badStage && k == 3)
        o << badLine << "\n";
      else
        o << (s * 100 + k) << "\tcomment " << k << "\n";
    }
  }
  return o.str();
}

TEST(LevelTable, ReadsEightNumbersPerStageInOrder) {
  LevelTable t{};
  t[1].RedutImage = "kept";
  LevelTableError err;
  ASSERT_TRUE(ReadLevelTable(Table(), t, err)) << err.message;
  EXPECT_EQ(t[1].MushroomCount, 100);
  EXPECT_EQ(t[1].MazytInterval, 101);
  EXPECT_EQ(t[1].PrizMushroomInterval, 102);
  EXPECT_EQ(t[1].PlaneInterval, 103);
  EXPECT_EQ(t[1].Nemec4Interval, 104);
  EXPECT_EQ(t[1].Nemec3Interval, 105);
  EXPECT_EQ(t[1].Nemec7Interval, 106);
  EXPECT_EQ(t[1].BreakthroughLimit, 107);
  EXPECT_EQ(t[15].BreakthroughLimit, 1507);
  EXPECT_EQ(t[1].RedutImage, "kept") << "only the file's fields are read";
}

TEST(LevelTable, AcceptsNegativeNumbersAndCrLf) {
  std::string text = Table(15, 2, "-40 less than nothing");
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  LevelTable t{};
  LevelTableError err;
  ASSERT_TRUE(ReadLevelTable(crlf, t, err)) << err.message;
  EXPECT_EQ(t[2].PlaneInterval, -40);
}

TEST(LevelTable, ReportsTheLineOfTheFault) {
  struct Case {
    std::string text;
    int line;
  } cases[] = {
      {Table(15, 1, "abc"), 3 + 1 + 4},       // stage 1, 4th number
      {Table(15, 3, ""), 3 + 2 * 9 + 1 + 4},  // an empty line where a number belongs
      {Table(15, 1, "12abc"), 8},             // digits followed by letters
      {Table(14), 3 + 14 * 9 + 1},            // file ends before stage 15
      {"only\ntwo\n", 3},
  };
  for (const Case& c : cases) {
    LevelTable t{};
    LevelTableError err;
    EXPECT_FALSE(ReadLevelTable(c.text, t, err));
    EXPECT_EQ(err.line, c.line) << err.message;
    EXPECT_FALSE(err.message.empty());
  }
}

TEST(LevelTable, MissingFileIsReported) {
  LevelTable t{};
  LevelTableError err;
  EXPECT_FALSE(LoadLevelSettingsFile("/nonexistent/setting.txt", t, err));
  EXPECT_EQ(err.line, 0);
}

}  // namespace
}  // namespace zx
