// The moving backdrops: the same motion on every run, a few hundred
// particles at most, fireworks that burst and fade, and the main menu's
// embers drawn over the backdrop picture and under every panel.
#include "shell/backdrop_life.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "game_fixture.h"
#include "in_process_game.h"
#include "persistence/config.h"
#include "platform/archive.h"
#include "shell/game.h"

namespace zx {
namespace {

using Scene = BackdropLife::Scene;

class Backdrops : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data_.Open(std::string(ZARVEX_GAME_DIR) + "/Data/data.fgg")) << data_.Error();
    ASSERT_TRUE(gdata_.Open(std::string(ZARVEX_GAME_DIR) + "/Data/gdata.fgg")) << gdata_.Error();
    image_.name = "particle";
    image_.patternWidth = image_.patternHeight = 32;
    image_.patternCount = 4;
  }
  std::unique_ptr<BackdropLife> Make() {
    auto life = std::make_unique<BackdropLife>();
    life->Load(data_, gdata_, &image_, &canvas_);
    return life;
  }
  // Positions and colours of what one frame draws.
  static std::vector<float> Frame(const BackdropLife& life) {
    RecordingCanvas c;
    life.Draw(c);
    std::vector<float> out;
    for (const DrawCmd& d : c.Commands()) {
      out.push_back(d.x);
      out.push_back(d.y);
      out.push_back(static_cast<float>(d.colors[0]));
    }
    return out;
  }

  Archive data_, gdata_;
  TImage image_;
  RecordingCanvas canvas_;
};

TEST_F(Backdrops, EachSceneMovesTheSameWayEveryRunWithAFewHundredParticles) {
  for (Scene scene : {Scene::kMenu, Scene::kGameOver, Scene::kVictory}) {
    SCOPED_TRACE(static_cast<int>(scene));
    // Two separate objects get identical calls, so any difference between their frames comes from
    // state or randomness that isn't repeatable.
    auto a = Make(), b = Make();
    ASSERT_TRUE(a->Ready());
    a->Show(scene);
    b->Show(scene);
    std::vector<float> previous;
    int most = 0;
    for (int tick = 1; tick <= 1500; ++tick) {
      a->Step(0.01f);
      b->Step(0.01f);
      // The peak is sampled on every tick, while frames are compared only every 250th, six times
      // in the 15 simulated seconds.
      most = std::max(most, a->ParticleCount());
      if (tick % 250 != 0) continue;
      const std::vector<float> fa = Frame(*a);
      EXPECT_EQ(fa, Frame(*b)) << "tick " << tick;
      EXPECT_FALSE(fa.empty()) << "tick " << tick;
      // At tick 250 `previous` is still empty, so this proves movement from tick 500 on.
      EXPECT_NE(fa, previous) << "nothing moved by tick " << tick;
      previous = fa;
    }
    EXPECT_GT(most, 50);
    EXPECT_LE(most, 600);
  }
}

TEST_F(Backdrops, FireworksBurstAndFadeAndLeavingASceneClearsIt) {
  auto life = Make();
  life->Show(Scene::kVictory);
  int spawned = 0, freed = 0, last = life->SystemCount();
  for (int tick = 0; tick < 1000; ++tick) {
    life->Step(0.01f);
    const int now = life->SystemCount();
    // Counts ticks on which the total rose or fell, not single systems: a burst and a removal in
    // the same step cancel out. The totals are therefore lower bounds, which is why the checks
    // below use at least.
    if (now > last) ++spawned;
    if (now < last) ++freed;
    last = now;
  }
  EXPECT_GE(spawned, 8) << "a burst every half second or so";
  EXPECT_GE(freed, 6) << "bursts fade out and are freed";
  EXPECT_LE(life->SystemCount(), 6);
  // Changing the scene must clear at once, with no Step in between.
  life->Show(Scene::kNone);
  EXPECT_EQ(life->SystemCount(), 0);
  EXPECT_EQ(life->ParticleCount(), 0);
}

TEST(BackdropsInGame, TheMenuEmbersLieOverTheBackdropAndUnderThePanels) {
  zxtest::GameDir dir("backdrop-menu");
  Session s;
  s.SetDefaults();
  s.PlayerCount = 1;
  s.PlayerNames[0] = "Kolya";
  // The config has to be on disk before the game object is created on the same folder.
  ASSERT_TRUE(SaveConfig(dir.File("Config.cfg"), s, false, true));
  zxtest::InProcessGame g(dir);
  ASSERT_TRUE(g.Created());
  ASSERT_TRUE(g.StepUntil(gsMainMenu, 600));
  // Gives the embers 120 more steps to build up after the menu appears, since the count is checked
  // next.
  g.Steps(120);
  EXPECT_EQ(g.Game().Backdrop().Current(), Scene::kMenu);
  EXPECT_GT(g.Game().Backdrop().ParticleCount(), 50);
  // In the frame: the backdrop picture, then every ember (the particle
  // image), all before the first panel text. The cursor's trail, drawn with
  // the same picture, comes after the panels.
  const std::vector<DrawCmd>& frame = g.Device().LastFrame();
  // Commands are in drawing order, so an index tells what lies under what; -1 means not seen yet.
  int back = -1, firstText = -1, embersUnder = 0;
  for (int i = 0; i < static_cast<int>(frame.size()); ++i) {
    const DrawCmd& d = frame[static_cast<size_t>(i)];
    if (d.image && d.image->name == "back" && back < 0) back = i;
    if (d.op == DrawCmd::kText && firstText < 0) firstText = i;
    // Counts only between the backdrop and the first text. Once firstText is set the count stops,
    // which keeps the cursor's trail out of it.
    if (back >= 0 && firstText < 0 && d.image && d.image->name == "particle") ++embersUnder;
  }
  ASSERT_GE(back, 0);
  ASSERT_GE(firstText, 0);
  // A tenth may be missing: with 60 live particles, at least 54 must be drawn here.
  EXPECT_GE(embersUnder, g.Game().Backdrop().ParticleCount() * 9 / 10);
  EXPECT_GT(embersUnder, 50);
}

}  // namespace
}  // namespace zx
