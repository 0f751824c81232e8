/*
 * Checks the text format of particle templates and the manager that runs effects made from them.
 * The parser tests feed it short texts. The manager tests register two templates, spawn systems by
 * name and advance them by hand, with drawing recorded on a canvas. A system pointer is good only
 * until the update that frees its finished system.
 */
#include "platform/particles.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

const char* kTrail =
    "# trail\nrate 100\nduration 0\nlife 0.1 0.2\nspeed 1 2\nangle 0 360\ngravity 0 10\nradius 1\n"
    "size 8 1\ncolor0 FFFFFFFF\ncolor1 00FFFFFF\npattern 0\nblend add\n";

TEST(Pss, ParsesTheTemplate) {
  ParticleTemplate t;
  std::string err;
  ASSERT_TRUE(ParsePss(kTrail, t, err)) << err;
  EXPECT_FLOAT_EQ(t.rate, 100);
  EXPECT_FLOAT_EQ(t.lifeMax, 0.2f);
  EXPECT_EQ(t.color1, 0x00FFFFFFu);
  EXPECT_EQ(t.fx, kFxAdd);
}

TEST(Pss, RejectsBadLinesWithTheirNumber) {
  for (const char* bad : {"rate\n", "life 0 1\n", "life 2 1\n", "color0 FFF\n", "blend over\n", "wobble 3\n",
                          "size -1 2\n", "rate nan\n", "burst 999999\n",
                          // finite as a double, infinite as a float
                          "speed 1 377777777777777777777777777777777777777\n", "gravity -1e39 0\n"}) {
    ParticleTemplate t;
    std::string err;
    EXPECT_FALSE(ParsePss(std::string("# x\n") + bad, t, err)) << bad;
    EXPECT_EQ(err.rfind("line 2", 0), 0u) << err;
  }
}

class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    ParticleTemplate t;
    std::string err;
    ASSERT_TRUE(ParsePss(kTrail, t, err));
    m.AddTemplate("Cursor.pss", t);
    // With no steady rate and ten particles at once, this effect ends when those die, while the
    // trail keeps running.
    ParticleTemplate burst = t;
    burst.rate = 0;
    burst.burst = 10;
    m.AddTemplate("pop.pss", burst);
    image.name = "particle";
    image.patternWidth = image.patternHeight = image.textureWidth = image.textureHeight = 32;
    m.ParticleImage = &image;
    m.Canvas = &canvas;
  }
  TXParticleManager m;
  TImage image;
  RecordingCanvas canvas;
};

TEST_F(Manager, SpawnFindsTemplatesIgnoringCase) {
  EXPECT_NE(m.SpawnEffect("cursor.PSS", 5, 5), nullptr);
  EXPECT_EQ(m.SpawnEffect("missing.pss", 5, 5), nullptr);
  EXPECT_EQ(m.ParticleSystemCount(), 1);
  // An index past the last system gives null.
  EXPECT_EQ(m.ParticleSystemAt(1), nullptr);
}

TEST_F(Manager, AtMostAHundredSystems) {
  for (int i = 0; i < 100; ++i) ASSERT_NE(m.SpawnEffect("Cursor.pss", 0, 0), nullptr);
  EXPECT_EQ(m.SpawnEffect("Cursor.pss", 0, 0), nullptr);
}

TEST_F(Manager, FinishedSystemsAreFreedAndTheLastTakesTheSlot) {
  ParticleSystem* a = m.SpawnEffect("pop.pss", 0, 0);
  ParticleSystem* b = m.SpawnEffect("Cursor.pss", 0, 0);
  ParticleSystem* c = m.SpawnEffect("Cursor.pss", 0, 0);
  a->EffectName = "a";
  EXPECT_EQ(a->ParticleCount(), 10);
  // 30 steps of 0.01 make 0.3 s, more than the longest life.
  for (int i = 0; i < 30; ++i) m.UpdateParticles(0.01f);  // the burst lives at most 0.2 s
  ASSERT_EQ(m.ParticleSystemCount(), 2);
  // The slots held a, b, c. Freeing a moves c into slot 0 and leaves b where it was, so the order
  // is not kept.
  EXPECT_EQ(m.ParticleSystemAt(0), c);
  EXPECT_EQ(m.ParticleSystemAt(1), b);
}

TEST_F(Manager, StopWithDropClearsAtOnceAndDrawsNothing) {
  ParticleSystem* s = m.SpawnEffect("Cursor.pss", 100, 100);
  // This adds up to 0.05 s, less than the shortest life of 0.1 s, so no particle has died yet.
  for (int i = 0; i < 5; ++i) m.UpdateParticles(0.01f);
  ASSERT_GT(s->ParticleCount(), 0);
  m.DrawParticles(0, 0);
  EXPECT_EQ(static_cast<int>(canvas.Commands().size()), s->ParticleCount());
  s->StopEffect(true);
  // The stopped system can still be read here; the next update frees it, and s must not be used
  // after that.
  EXPECT_EQ(s->ParticleCount(), 0);
  m.UpdateParticles(0.01f);
  EXPECT_EQ(m.ParticleSystemCount(), 0);
}

TEST_F(Manager, ZeroStepAdvancesNothing) {
  ParticleSystem* s = m.SpawnEffect("Cursor.pss", 0, 0);
  m.UpdateParticles(0.0f);
  EXPECT_EQ(s->ParticleCount(), 0);
}

}  // namespace
}  // namespace zx
