/*
 * Turns the text of the stage table into numbers for each stage. Loading by path only fetches the
 * text and hands it to the parser, which goes through it line by line and fills a working copy.
 * That copy reaches the caller only after the last stage has parsed, so a failure leaves the
 * caller's table as it was and puts the line and reason in the error record.
 */
#include "core/level_settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/file_io.h"

namespace zx {

namespace {
// The decimal integer a line begins with (blanks before it allowed).
bool LeadingInt(const std::string& line, int& out) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  size_t j = i;
  if (line[j] == '-' || line[j] == '+') ++j;
  size_t digits = j;
  while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
  // A lone sign or a word has no digits and fails here. The limit of nine digits keeps atoi within
  // the range of int.
  if (j == digits || j - digits > 9) return false;
  // "12 per wave" gives 12, but "12x" is refused. '\r' ends a number too, because getline leaves
  // it on CRLF lines.
  if (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') return false;
  out = std::atoi(line.c_str() + i);
  return true;
}
}  // namespace

bool ReadLevelTable(const std::string& text, LevelTable& out, LevelTableError& err) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto next = [&](const char* what) {
    if (!std::getline(in, line)) {
      err.line = lineNo + 1;
      err.message = std::string("file ends early, expected ") + what;
      return false;
    }
    ++lineNo;
    return true;
  };
  for (int h = 0; h < 3; ++h)
    if (!next("a header line")) return false;
  // Starting from the caller's table keeps the fields the file does not hold, such as
  // SoldierCount.
  LevelTable t = out;
  static const char* kFields[8] = {"the mushroom count",          "the exploding-mushroom interval",
                                   "the prize-mushroom interval", "the plane interval",
                                   "the rocket-soldier interval", "the bomb-thrower interval",
                                   "the flame-thrower interval",  "the breakthrough limit"};
  for (int s = 1; s <= kStageCount; ++s) {
    if (!next("a stage caption")) return false;
    int v[8];
    for (int k = 0; k < 8; ++k) {
      std::string what = std::string(kFields[k]) + " of stage " + std::to_string(s);
      if (!next(what.c_str())) return false;
      if (!LeadingInt(line, v[k])) {
        err.line = lineNo;
        err.message = "expected a number (" + what + ")";
        return false;
      }
    }
    TLevelSetting& l = t[static_cast<size_t>(s)];
    // This order must match kFields and the file: Nemec4Interval comes before Nemec3Interval.
    l.MushroomCount = v[0];
    l.MazytInterval = v[1];
    l.PrizMushroomInterval = v[2];
    l.PlaneInterval = v[3];
    l.Nemec4Interval = v[4];
    l.Nemec3Interval = v[5];
    l.Nemec7Interval = v[6];
    l.BreakthroughLimit = v[7];
  }
  out = t;
  return true;
}

bool LoadLevelSettingsFile(const std::string& path, LevelTable& out, LevelTableError& err) {
  std::string text;
  const FileStatus st = ReadRegularFile(path, text);
  if (st != FileStatus::kOk) {
    err.line = 0;
    err.message = st == FileStatus::kNotRegular ? "cannot open the file: it is not a regular file"
                                                : "cannot open the file";
    return false;
  }
  return ReadLevelTable(text, out, err);
}

}  // namespace zx
