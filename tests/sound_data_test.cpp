// Every generated effect and module loads through the game's own sound
// layer with a real (dummy-driver) mixer open, not the silent stand-in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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
  // A stage and a menu can last minutes: play's loop runs three minutes
  // before it repeats, the others two.
  for (int m = 1; m <= 4; ++m) {
    ASSERT_GT(g.Module(m), 0) << m << ".xm";
    EXPECT_GE(sys->SongDuration(g.Module(m)), m == 2 ? 180.0 : 120.0) << m << ".xm";
  }
  EXPECT_TRUE(sys->SongPlaying(g.Module(1)));
  g.PlaySound("shoot", 250);
  EXPECT_TRUE(g.SoundTable()[9].playing);
  g.SwitchMusic(1, 2);
  EXPECT_TRUE(sys->SongPlaying(g.Module(2)));
  EXPECT_FALSE(sys->SongPlaying(g.Module(1)));
  g.Shutdown();
}

struct Level {
  double peak = 0, rms = 0;  // linear, full scale 1
};

Level LevelOf(const std::string& file) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  Level l;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
    ADD_FAILURE() << file << ": " << SDL_GetError();
    return l;
  }
  EXPECT_EQ(spec.format, AUDIO_S16LSB) << file;
  const size_t n = len / 2;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    int16_t v;
    std::memcpy(&v, buf + 2 * i, 2);
    const double x = v / 32768.0;
    l.peak = std::max(l.peak, std::fabs(x));
    sum += x * x;
  }
  l.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
  SDL_FreeWAV(buf);
  return l;
}

// The shot repeats all through play; it must sit under the explosion, and
// every effect leaves room for the music and the others sounding with it.
TEST(SoundData, TheShotIsNoLouderThanTheExplosionAndEveryEffectLeavesHeadroom) {
  const std::string dir = std::string(ZARVEX_GAME_DIR) + "/Sounds/";
  const Level shot = LevelOf(dir + "shoot.wav");
  const Level blast = LevelOf(dir + "Explosion.wav");
  EXPECT_LE(shot.peak, blast.peak);
  EXPECT_LE(shot.rms, blast.rms);
  GameSound g;
  for (const SoundEntry& e : g.SoundTable()) {
    const Level l = LevelOf(dir + e.file);
    EXPECT_GT(l.peak, 0.05) << e.file << " is nearly silent";
    EXPECT_LE(l.peak, 0.56) << e.file << " leaves too little headroom";  // -5 dBFS
  }
}

}  // namespace
}  // namespace zx
