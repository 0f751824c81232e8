// The stage table and the particle templates.
#include <sstream>

#include "extras.h"

namespace ag {

// Builds the table as text in memory and returns it, so writing it anywhere is left to the caller.
// The text is three heading lines, then nine lines per stage: a title and eight values, 138 lines
// in all. The same column order is kept in four places, the fields of Row, the initialisers, the
// heading text and the print statements, and they have to change together.
std::string StageTable() {
  // One row per stage: mushrooms planted (only the first stage of a block
  // plants), the six spawner intervals in ticks, the breakthrough limit.
  // Intervals shrink through each block and again from block to block; the
  // limit stays within 5..13 so the difficulty's +-2 keeps it in 3..15.
  struct Row {
    // The rows below are filled by position and every field is an int, so swapping two fields here
    // would still compile and would silently move numbers into the wrong column.
    int mushrooms, mazyt, priz, plane, nemec4, nemec3, nemec7, limit;
  };
  // The order of the rows is the stage number, five to a block. Each interval steps back up where
  // a new block opens: the first column falls from 3200 to 2400 over stages 1 to 5, then restarts
  // at 2600 for stage 6. With fewer than 15 initialisers the remaining rows would be all zeros,
  // without a compile error.
  static const Row rows[15] = {
      {42, 3200, 2600, 4200, 3600, 4000, 5200, 12}, {42, 3000, 2500, 3900, 3300, 3700, 4800, 12},
      {42, 2800, 2400, 3600, 3000, 3400, 4400, 11}, {42, 2600, 2300, 3300, 2800, 3100, 4000, 11},
      {42, 2400, 2200, 3000, 2600, 2800, 3600, 10}, {48, 2600, 2400, 3200, 2800, 3000, 3800, 11},
      {48, 2400, 2300, 2900, 2500, 2700, 3400, 10}, {48, 2200, 2200, 2700, 2300, 2500, 3100, 10},
      {48, 2000, 2100, 2500, 2100, 2300, 2800, 9},  {48, 1900, 2000, 2300, 1900, 2100, 2500, 9},
      {54, 2200, 2200, 2500, 2100, 2300, 2600, 9},  {54, 2000, 2100, 2300, 1900, 2100, 2300, 8},
      {54, 1800, 2000, 2100, 1700, 1900, 2100, 8},  {54, 1700, 1900, 1900, 1600, 1700, 1900, 7},
      {54, 1600, 1800, 1700, 1500, 1600, 1700, 7},
  };
  std::ostringstream o;
  // The counts 15 and 8 are plain text here, so they don't follow a change to the array or to Row.
  o << "Zarvex stage table: 15 stages, 8 values each (the first number on a line counts)\n";
  o << "Values: mushrooms planted, exploding-mushroom, prize-mushroom, plane, rocket-soldier,\n";
  o << "bomb-thrower and flame-thrower intervals in ticks (100 a second), breakthrough limit\n";
  for (int s = 0; s < 15; ++s) {
    const Row& r = rows[s];
    // Integer division groups the stages: s = 4 prints stage 5 in block 1, s = 5 prints stage 6 in
    // block 2.
    o << "Stage " << (s + 1) << " (block " << (s / 5 + 1) << ")\n";
    // Printed for all five stages of a block, although only the first one plants, so that every
    // stage has the same eight lines.
    o << r.mushrooms << "\tmushrooms planted at the start of the block\n";
    o << r.mazyt << "\tticks between exploding mushrooms\n";
    o << r.priz << "\tticks between prize mushrooms\n";
    o << r.plane << "\tticks between enemy planes\n";
    o << r.nemec4 << "\tticks between rocket soldiers\n";
    o << r.nemec3 << "\tticks between bomb throwers\n";
    o << r.nemec7 << "\tticks between flame-throwers\n";
    o << r.limit << "\tbreakthrough limit\n";
  }
  return o.str();
}

// Pairs each file name with its complete text, built afresh on every call. Adjacent string
// literals join with nothing between them, so each setting needs its own \n or it would run into
// the next one.
std::vector<std::pair<std::string, std::string>> ParticleTemplates() {
  // Rate times the longest life estimates how many particles are alive at once: 260 x 1.3 = 338
  // for rain, 26 x 9 = 234 for embers. Raising either number raises that load. The three fireworks
  // share every setting except the two colours, so a change to their motion has to be made three
  // times.
  return {
      {"Cursor.pss",
       "# the pointer's trail: short, bright, fading to gold\n"
       "rate 90\nduration 0\nlife 0.18 0.34\nspeed 4 18\nangle 0 360\ngravity 0 30\n"
       "radius 2\nsize 9 1\ncolor0 E0FFF3B0\ncolor1 00F2C230\npattern 0\nblend add\n"},
      {"Sparks.pss",
       "# a short burst of sparks for hits and pops\n"
       "rate 0\nburst 26\nduration 0.05\nlife 0.25 0.5\nspeed 60 170\nangle 0 360\ngravity 0 220\n"
       "radius 3\nsize 7 1\ncolor0 FFFFF3B0\ncolor1 00FF9A2E\npattern 0\nblend add\n"},
      {"Smoke.pss",
       "# a slow grey plume rising from a blast\n"
       "rate 40\nduration 0.6\nlife 0.8 1.4\nspeed 8 26\nangle 240 300\ngravity 0 -12\n"
       "radius 8\nsize 10 30\ncolor0 B08C8C8C\ncolor1 004A4A4A\npattern 1\nblend alpha\n"},
      {"Glow.pss",
       "# a soft golden shimmer around prizes\n"
       "rate 25\nduration 0\nlife 0.4 0.9\nspeed 2 10\nangle 0 360\ngravity 0 -20\n"
       "radius 14\nsize 6 2\ncolor0 C0F2C230\ncolor1 00FFF3B0\npattern 0\nblend add\n"},
      // The backdrops' own motion; a few hundred particles each at most.
      {"rain.pss",
       "# the game-over rain: pale drops slanting down over the whole screen\n"
       "rate 260\nduration 0\nlife 0.9 1.3\nspeed 560 680\nangle 99 104\ngravity 0 0\n"
       "radius 540\nsize 2.5 2\nstretch 7\ncolor0 C8D4E0EA\ncolor1 70A4B4C4\npattern 0\nblend alpha\n"},
      {"smoke_column.pss",
       "# a column of smoke from a fire on the horizon, leaning with the wind\n"
       "rate 14\nduration 0\nlife 5 7\nspeed 14 26\nangle 258 282\ngravity 5 -3\n"
       "radius 8\nsize 16 74\ncolor0 A0504C48\ncolor1 00282828\npattern 1\nblend alpha\n"},
      {"embers.pss",
       "# embers drifting up over the menu backdrop\n"
       "rate 26\nduration 0\nlife 6 9\nspeed 12 30\nangle 250 290\ngravity 3 -4\n"
       "radius 430\nsize 8 2\ncolor0 FFFFC060\ncolor1 00C2401B\npattern 0\nblend add\n"},
      {"firework_gold.pss",
       "# one firework burst: a ring of sparks that falls and fades\n"
       "rate 0\nburst 70\nduration 0\nlife 0.9 1.5\nspeed 50 115\nangle 0 360\ngravity 0 45\n"
       "radius 2\nsize 6 1\ncolor0 FFFFF3B0\ncolor1 00F2C230\npattern 0\nblend add\n"},
      {"firework_red.pss",
       "# one firework burst, red\n"
       "rate 0\nburst 70\nduration 0\nlife 0.9 1.5\nspeed 50 115\nangle 0 360\ngravity 0 45\n"
       "radius 2\nsize 6 1\ncolor0 FFFFC0B0\ncolor1 00E0402E\npattern 0\nblend add\n"},
      {"firework_green.pss",
       "# one firework burst, green\n"
       "rate 0\nburst 70\nduration 0\nlife 0.9 1.5\nspeed 50 115\nangle 0 360\ngravity 0 45\n"
       "radius 2\nsize 6 1\ncolor0 FFE0FFC0\ncolor1 0060D050\npattern 0\nblend add\n"},
  };
}

}  // namespace ag
