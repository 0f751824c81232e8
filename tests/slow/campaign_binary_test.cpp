// The same campaign through the real binary, headless, drawing every frame
// with the software renderer: about five minutes on one core.
#include <gtest/gtest.h>

#include "../game_fixture.h"

namespace {

TEST(CampaignBinary, AllFifteenStagesHeadlessEndOnTheScoreScreen) {
  zxtest::GameDir dir("campaign-bin");
  auto r = zxtest::RunGame(
      dir, "--seed 2 --start-stage 1 --difficulty 0 --autoplay --lives 99 --ticks 112000 --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "stages_completed"), 15) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "state"), 22) << r.output;
  EXPECT_EQ(zxtest::StatusField(r.output, "games_over"), 0) << r.output;
}

}  // namespace
