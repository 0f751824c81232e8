// Every generated effect and module loads through the game's own sound
// layer with a real (dummy-driver) mixer open, not the silent stand-in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound.h"
#include "shell/sound_use.h"

namespace zx {
namespace {

TEST(SoundData, EffectsAndModulesLoadAndModulesLastLongEnough) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto sys = CreateSdlSound();
  ASSERT_TRUE(sys->Init(44100, 64)) << "the dummy audio driver should open";
  GameSound g;
  g.Attach(sys.get());
  const std::string dir = std::string(ZARVEX_GAME_DIR) + "/Sounds";
  g.LoadMusic(dir, 250);
  g.OpenSounds(dir);
  for (const SoundEntry& e : g.SoundTable()) EXPECT_GT(e.stream, 0) << e.file;
  for (int m = 1; m <= 4; ++m) {
    ASSERT_GT(g.Module(m), 0) << m << ".xm";
    EXPECT_GE(sys->SongDuration(g.Module(m)), 45.0) << m << ".xm";
  }
  EXPECT_TRUE(sys->SongPlaying(g.Module(1)));
  g.PlaySound("shoot", 250);
  EXPECT_TRUE(g.SoundTable()[9].playing);
  g.SwitchMusic(1, 2);
  EXPECT_TRUE(sys->SongPlaying(g.Module(2)));
  EXPECT_FALSE(sys->SongPlaying(g.Module(1)));
  g.Shutdown();
}

}  // namespace
}  // namespace zx
