// The whole campaign with the built-in player: all fifteen stages, the
// briefings of stages 6 and 11, the victory scene, and the score screen.
// Run in-process on the recording device, so it takes seconds.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "game_fixture.h"
#include "shell/game.h"

namespace zx {
namespace {

TEST(Campaign, AutoplayWithManyLivesGoesThroughAllFifteenStagesToTheScore) {
  zxtest::GameDir dir("campaign");
  const auto home = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  std::vector<int> briefings;
  bool victory = false;
  int finalState = -1, completed = 0;
  {
    GameConfig cfg;
    cfg.options.headless = true;
    cfg.options.seed = 2;
    cfg.options.uncapped = true;
    cfg.options.startStage = 1;
    cfg.options.difficulty = 0;
    cfg.options.autoplay = true;
    cfg.options.lives = 99;
    cfg.device = std::make_unique<NullDevice>();
    Game game(std::move(cfg));
    int code = 0;
    ASSERT_TRUE(game.FormCreate(code));
    int last = -1;
    for (long t = 0; t < 200000 && game.States().Current() != gsYourScore; ++t) {
      ASSERT_TRUE(game.Step());
      int s = game.States().Current();
      if (s != last && s == gsBriefingScene) briefings.push_back(game.S().Stage);
      if (s == gsVictoryScene) victory = true;
      last = s;
    }
    finalState = game.States().Current();
    completed = game.stagesCompleted;
  }
  SDL_Quit();
  std::filesystem::current_path(home);
  EXPECT_EQ(finalState, gsYourScore);
  EXPECT_EQ(completed, 15);
  EXPECT_EQ(briefings, (std::vector<int>{6, 11}));
  EXPECT_TRUE(victory);
}

}  // namespace
}  // namespace zx
