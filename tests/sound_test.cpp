/*
 * Checks how GameSound turns named effects and numbered music into calls on a sound system, by
 * comparing the recorder's log line by line. The order of use is Attach, then LoadMusic and
 * OpenSounds, then playing; the fixture does this and clears the log, so its tests see only their
 * own calls. Effects have a stream handle counted from 1 and a channel counted from 0, so the
 * tenth effect logs "play 10" and "volume 9".
 */
#include <gtest/gtest.h>

#include "shell/sound_use.h"

namespace zx {
namespace {

class GameSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sound.Attach(&rec);
    sound.LoadMusic("Sounds", 250);
    sound.OpenSounds("Sounds");
    rec.log.clear();
  }
  // Declared before sound so that it is destroyed after it; sound keeps a pointer to it.
  RecordingSound rec;
  GameSound sound;
};

TEST_F(GameSoundTest, StartUpLoadsFourLoopingModulesAndTenEffects) {
  // Uses its own objects because the fixture has already cleared the start-up calls from its log.
  RecordingSound r;
  GameSound s;
  s.Attach(&r);
  s.LoadMusic("Sounds", 175);
  s.OpenSounds("Sounds");
  EXPECT_EQ(r.songs, (std::vector<std::string>{"Sounds/1.xm", "Sounds/2.xm", "Sounds/3.xm", "Sounds/4.xm"}));
  ASSERT_EQ(r.streams.size(), 10u);
  EXPECT_EQ(r.streams[0], "Sounds/check.wav");
  EXPECT_EQ(r.streams[6], "Sounds/Explosion.wav");
  EXPECT_EQ(r.streams[9], "Sounds/shoot.wav");
  EXPECT_EQ(r.log, (std::vector<std::string>{"master 1 175", "master 2 175", "master 3 175", "master 4 175",
                                             "loop 1 on", "loop 2 on", "loop 3 on", "loop 4 on", "music 1"}));
}

// The second play stops the stream first, so one effect never sounds twice at once.
TEST_F(GameSoundTest, RetriggerRestartsInsteadOfLayering) {
  sound.PlaySound("shoot", 200);
  sound.PlaySound("shoot", 200);
  EXPECT_EQ(rec.log,
            (std::vector<std::string>{"play 10", "volume 9 200", "stop 10", "play 10", "volume 9 200"}));
  EXPECT_TRUE(sound.SoundTable()[9].playing);
}

// Both names fall back to table entry 0, "check": handle 1 on channel 0. The second play therefore
// restarts the first.
TEST_F(GameSoundTest, UnknownAndMiscasedNamesPlayCheck) {
  sound.PlaySound("no such sound", 100);
  sound.PlaySound("explosion", 100);  // names are compared exactly
  EXPECT_EQ(rec.log,
            (std::vector<std::string>{"play 1", "volume 0 100", "stop 1", "play 1", "volume 0 100"}));
}

TEST_F(GameSoundTest, VolumeIsTakenAtEachPlay) {
  // Volume 0 does not skip the play; the stream is started and its channel set to 0.
  sound.PlaySound("Explosion", 0);
  sound.PlaySound("AIRPLANE", 90);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"play 7", "volume 6 0", "play 8", "volume 7 90"}));
}

TEST(GameSound, MissingFilesPlayNothing) {
  RecordingSound rec;
  rec.failOpen = true;
  GameSound s;
  s.Attach(&rec);
  s.LoadMusic("Sounds", 250);
  s.OpenSounds("Sounds");
  rec.log.clear();
  s.PlaySound("shoot", 250);
  s.PlayMusic(2);
  s.SetMusicVolume(0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_FALSE(s.SoundTable()[9].playing);
}

TEST_F(GameSoundTest, MusicChangesAndVolume) {
  sound.SwitchMusic(1, 4);
  // The volume goes to all four modules, not just the one playing, so a later switch keeps it.
  sound.SetMusicVolume(0);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"musicstop 1", "music 4", "master 1 0", "master 2 0",
                                               "master 3 0", "master 4 0"}));
  EXPECT_TRUE(rec.SongPlaying(4));
}

TEST(NullSound, IsSilentAndSafe) {
  NullSound n;
  GameSound s;
  s.Attach(&n);
  s.LoadMusic("Sounds", 250);
  s.OpenSounds("Sounds");
  s.PlaySound("shoot", 250);
  s.SwitchMusic(1, 2);
  // The table is read after Shutdown, so it must still be there then.
  s.Shutdown();
  EXPECT_FALSE(s.SoundTable()[9].playing);
}

}  // namespace
}  // namespace zx
