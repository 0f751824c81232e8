// Whole runs of the game binary into play: the harness's direct start, the
// built-in player, and exact replays of a seeded, scripted stage.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "shell/states.h"
#include "tests/game_fixture.h"

namespace {

using zxtest::GameDir;
using zxtest::RunGame;
using zxtest::StatusField;

// The status without the tick timings, which measure the machine, not the game.
std::string GameStatus(const std::string& output) {
  static const std::regex timings(R"(, "(mean|max)_tick_ms": [0-9.eE+-]+)");
  const size_t at = output.find('{');
  return at == std::string::npos ? output : std::regex_replace(output.substr(at), timings, "");
}

// A hand sweeping the pointer across the field with the button held: left
// and right at changing speeds, so the hero crosses every column.
std::string SweepScript(int ticks) {
  std::ostringstream s;
  s << "# sweep\n10 mousedown 0\n";
  int dir = 1;
  int travelled = 0;
  for (int t = 12; t < ticks; t += 3) {
    const int speed = 3 + (t / 200) % 5;
    s << t << " mousemove " << dir * speed << " 0\n";
    travelled += speed;
    if (travelled > 380 + (t / 700) % 3 * 60) {
      travelled = 0;
      dir = -dir;
    }
  }
  return s.str();
}

TEST(PlayReplay, TheBuiltInPlayerGetsOnInTheFirstStageOnEasy) {
  GameDir dir("autoplay");
  const auto r = RunGame(dir, "--seed 3 --start-stage 1 --difficulty 0 --autoplay --ticks 20000 --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(StatusField(r.output, "stages_completed") >= 1 || StatusField(r.output, "score") > 0)
      << r.output;
  EXPECT_EQ(StatusField(r.output, "difficulty"), 0);
}

TEST(PlayReplay, ASeededScriptedStageReplaysToTheSameStatusAndPicture) {
  GameDir dir("replay");
  constexpr int kTicks = 6000;
  dir.Write("sweep.txt", SweepScript(kTicks));
  std::string status[2];
  std::string picture[2];
  for (int run = 0; run < 2; ++run) {
    const std::string shot = dir.File("shot" + std::to_string(run) + ".png");
    const auto r = RunGame(dir, "--seed 9 --start-stage 2 --difficulty 1 --input " + dir.File("sweep.txt") +
                                    " --ticks " + std::to_string(kTicks) + " --screenshot " +
                                    std::to_string(kTicks - 1) + ":" + shot + " --status -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    status[run] = GameStatus(r.output);
    picture[run] = dir.Read("shot" + std::to_string(run) + ".png");
  }
  EXPECT_EQ(status[0], status[1]);
  ASSERT_GT(picture[0].size(), 1000u);
  EXPECT_TRUE(picture[0] == picture[1]) << "the last frames differ";
  // The sweep really played: still in the game, with shots that scored.
  EXPECT_GT(StatusField(status[0], "score"), 0) << status[0];
  EXPECT_GE(StatusField(status[0], "stage"), 2) << status[0];
}

TEST(PlayReplay, TheHarnessStartsStraightIntoPlayWithTheBlockAlreadyPlanted) {
  struct Case {
    int stage, lives;
    bool planted;  // the block's first stage plants over the first ticks instead
  };
  const Case cases[] = {{1, 3, false}, {3, 5, true}, {7, 1, true}, {11, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    GameDir dir("direct" + std::to_string(c.stage));
    const auto r = RunGame(dir, "--seed 4 --start-stage " + std::to_string(c.stage) + " --lives " +
                                    std::to_string(c.lives) + " --difficulty 2 --ticks 2 --status -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(StatusField(r.output, "state"), zx::gsPlaying);
    EXPECT_EQ(StatusField(r.output, "stage"), c.stage);
    EXPECT_EQ(StatusField(r.output, "lives"), c.lives);
    EXPECT_EQ(StatusField(r.output, "difficulty"), 2);
    EXPECT_EQ(StatusField(r.output, "score"), 0);
    // Hero pair, redoubt, pointer and scenery are under 10 sprites; a
    // planted block adds dozens of mushrooms.
    const long sprites = StatusField(r.output, "sprite_count");
    if (c.planted) {
      EXPECT_GT(sprites, 30) << r.output;
    } else {
      EXPECT_LT(sprites, 15) << r.output;
    }
  }
}

}  // namespace
