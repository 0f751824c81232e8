// A busy minute of play as the player hears it: the built-in player on stage
// 1 with the real sound layer, mixed by SDL into a file through its disk
// audio driver (no window: the dummy video driver). Music and effects are
// summed by the mixer with no limiter, so the data's levels alone must leave
// headroom: the mix peaks at -1 dBFS or below and no sample reaches full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "../game_fixture.h"

namespace {

TEST(MixCapture, ABusyAutoplayMinuteLeavesHeadroomAndNeverClips) {
  zxtest::GameDir dir("mix");
  const std::string raw = dir.File("mix.raw");
  // 6000 ticks at 100 a second: one minute, in real time, since the disk
  // driver writes audio at the pace a sound card would take it.
  auto r = zxtest::RunGameWithDevices(
      dir, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'",
      "--seed 7 --start-stage 1 --difficulty 0 --autoplay --ticks 6000 --status -");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(zxtest::StatusField(r.output, "state"), 12) << "still playing at the end: " << r.output;

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // The mixer opens 44.1 kHz 16-bit stereo; allow for start-up and the last buffer.
  ASSERT_GT(samples.size(), 44100u * 2 * 55) << "less than a minute was captured";

  int peak = 0, clipped = 0;
  double sum = 0;
  for (int16_t s : samples) {
    const int a = std::abs(static_cast<int>(s));
    peak = std::max(peak, a);
    if (s == INT16_MAX || s == INT16_MIN) ++clipped;
    sum += static_cast<double>(s) * s;
  }
  const double peakDb = 20 * std::log10(std::max(peak, 1) / 32768.0);
  const double rmsDb = 10 * std::log10(std::max(sum / samples.size(), 1.0) / (32768.0 * 32768.0));
  EXPECT_EQ(clipped, 0);
  EXPECT_LE(peakDb, -1.0);
  // Not a silent run passing by default: music and effects were heard.
  EXPECT_GT(rmsDb, -35.0);
  RecordProperty("peak_dbfs", std::to_string(peakDb));
  RecordProperty("rms_dbfs", std::to_string(rmsDb));
  std::printf("mix: peak %.2f dBFS, rms %.2f dBFS, %d clipped samples\n", peakDb, rmsDb, clipped);
}

}  // namespace
