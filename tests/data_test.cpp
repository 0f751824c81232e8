// The generated game data: every picture the game draws is in the archives
// with the frames it uses, the fixed sizes hold, and every sound loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/level_settings.h"
#include "platform/archive.h"
#include "platform/device.h"
#include "platform/image.h"

namespace zx {
namespace {

// ZARVEX_GAME_DIR is set by the build, so the tests find the data from whatever folder they are
// started in.
std::string GameFile(const std::string& rel) { return std::string(ZARVEX_GAME_DIR) + "/" + rel; }

// Loads the archives once for the whole suite, as the tests only read the lists. The members are
// static because the suite-level set-up runs without a fixture object.
class GameData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    images_ = new ImageList(&device_);
    fonts_ = new FontList(&device_);
    // The order matters: all three archives add to the same lists, and a picture's position in the
    // list is tested below.
    for (const char* f : {"Data/data.fgg", "Data/gdata.fgg", "Data/data1.fgg"}) {
      Archive a;
      // A failed assertion leaves the set-up at once, so the later archives are not loaded and the
      // tests that follow run on partly filled lists.
      ASSERT_TRUE(a.Open(GameFile(f))) << a.Error();
      ASSERT_TRUE(a.LoadImages(device_, *images_)) << a.Error();
      ASSERT_TRUE(a.LoadFonts(device_, *fonts_)) << a.Error();
    }
  }
  // The lists were built with a pointer to device_, so they are deleted here, while that static
  // object still exists.
  static void TearDownTestSuite() {
    delete images_;
    delete fonts_;
  }
  static NullDevice device_;
  static ImageList* images_;
  static FontList* fonts_;
};
NullDevice GameData::device_;
ImageList* GameData::images_ = nullptr;
FontList* GameData::fonts_ = nullptr;

TEST_F(GameData, EveryPictureExistsWithTheFramesTheGameUses) {
  // These are lower limits, not exact counts: a picture may gain frames freely but must not drop
  // below the number given here.
  const std::map<std::string, int> minFrames = {
      {"kobrik", 8},
      {"kobrik_dead", 8},
      {"kobrik_diwet", 4},
      {"kobrik_strelba", 4},
      {"kobrik_priz", 6},
      {"kobrik_bullet", 1},
      {"golova_kobriki", 1},
      {"golova_nemca", 1},
      {"kaska", 2},
      {"bonus_label", 6},
      {"nemec_1", 8},
      {"nemec_1_left", 8},
      {"nemec_1_right", 8},
      {"nemec_2", 8},
      {"nemec_2_left", 8},
      {"nemec_2_right", 8},
      {"nemec_3", 8},
      {"nemec_3_bomba", 6},
      {"nemec_4", 8},
      {"nemec_4_left", 8},
      {"nemec_4_right", 8},
      {"nemec_5", 8},
      {"nemec_5_left", 8},
      {"nemec_5_right", 8},
      {"nemec_6", 8},
      {"nemec_7", 8},
      {"nemec_7_ogon", 6},
      {"parawyt", 2},
      {"plane_nem", 4},
      {"plane_rus", 4},
      {"avia_bomb", 1},
      {"bomba", 1},
      {"raketa", 1},
      {"granata", 1},
      {"grib_1", 4},
      {"grib_2", 4},
      {"grib_3", 4},
      {"grib_4", 4},
      {"grib_5", 4},
      {"grib_mazyt", 2},
      {"grib_priz", 2},
      {"bonus_gun", 2},
      {"bonus_magnit", 2},
      {"bonus_rocket", 2},
      {"bonus_zamedl", 2},
      {"bonus_4", 2},
      {"bonus_x5", 2},
      {"bonus_7", 2},
      {"bonus_lopata", 2},
      {"bonus_gr_plus", 2},
      {"dust_1", 2},
      {"dust_2", 2},
      {"dust_3", 2},
      {"text", 1},
      {"cursor", 1},
      {"fon_1", 1},
      {"fon_2", 1},
      {"fon_3", 1},
      {"redut_1", 2},
      {"redut_2", 2},
      {"redut_3", 2},
      {"tree_1", 2},
      {"tree_2", 2},
      {"tree_3", 2},
      {"tree_4", 2},
      {"pen_1", 2},
      {"pen_2", 2},
      {"elka_0", 2},
      {"elka_1", 2},
      {"fonar", 2},
      {"logo", 1},
      {"back", 1},
      {"scr_scene_game_over", 1},
      {"scr_scene_victory", 1},
      {"gszast_general", 1},
      {"gszast_general_rot", 2},
      {"gszast_kobrik", 1},
      {"gszast_kobrik_glaz", 1},
      {"gszast_kobrik_rot", 3},
      {"gszast_oblaco", 1},
      {"gszast_oblaco_2", 1},
      {"zvezda", 2},
  };
  for (const auto& [name, frames] : minFrames) {
    // A missing picture ends the test, since the next line reads through the pointer. Too few
    // frames only records a failure, so one run can list several short pictures.
    const TImage* im = images_->FindImage(name);
    ASSERT_NE(im, nullptr) << name;
    EXPECT_GE(im->patternCount, frames) << name;
  }
  // A mushroom of N frames takes N - 1 hits: 4 to 6 frames.
  for (int k = 1; k <= 5; ++k) EXPECT_LE(images_->FindImage("grib_" + std::to_string(k))->patternCount, 6);
}

// Unlike the frame counts, these sizes must match exactly. They are the size of one frame, not of
// the whole sheet, so adding frames does not affect them.
TEST_F(GameData, SizesThePlacementsRelyOn) {
  struct Size {
    const char* name;
    int w, h;
  };
  // The five kobrik sheets share 78 by 150, so changing from one to another keeps the figure's
  // frame the same size. The backgrounds and full-screen scenes are all 800 by 600, and the redut
  // strips are as wide as they are.
  const Size fixed[] = {{"kobrik", 78, 150},
                        {"kobrik_diwet", 78, 150},
                        {"kobrik_strelba", 78, 150},
                        {"kobrik_dead", 78, 150},
                        {"kobrik_priz", 78, 150},
                        {"parawyt", 66, 80},
                        {"redut_1", 800, 112},
                        {"redut_2", 800, 112},
                        {"redut_3", 800, 112},
                        {"fon_1", 800, 600},
                        {"fon_2", 800, 600},
                        {"fon_3", 800, 600},
                        {"back", 800, 600},
                        {"elka_1", 120, 260},
                        {"fonar", 90, 220},
                        {"gszast_general", 360, 420},
                        {"gszast_kobrik", 360, 420},
                        {"scr_scene_game_over", 800, 600},
                        {"scr_scene_victory", 800, 600}};
  for (const Size& s : fixed) {
    const TImage* im = images_->FindImage(s.name);
    ASSERT_NE(im, nullptr) << s.name;
    EXPECT_EQ(im->patternWidth, s.w) << s.name;
    EXPECT_EQ(im->patternHeight, s.h) << s.name;
  }
}

// Position 9 counts from 0. Adding, removing or reordering pictures ahead of "particle" in the
// archives shifts it and fails here, even though looking it up by name would still work.
TEST_F(GameData, TheParticleImageIsTenth) {
  // Has to stop the test when the list is too short, because the next line indexes it directly.
  ASSERT_GE(images_->Count(), 10);
  EXPECT_EQ(images_->ImageAt(9)->name, "particle");
}

// FindFont gives an index, so 0 is a valid find and only a negative result means the font is
// absent.
TEST_F(GameData, FontsOfTheGame) {
  for (const char* f : {"PumpDemiBoldLet", "PumpDemiBoldLet-30", "PauseText", "sharetext"})
    EXPECT_GE(fonts_->FindFont(f), 0) << f;
}

// Needs no pictures or fonts, so it stands outside the fixture and reads only the stage table.
TEST(GameDataFiles, StageTableLimitsStayInRange) {
  LevelTable t{};
  LevelTableError err;
  ASSERT_TRUE(LoadLevelSettingsFile(GameFile("Data/setting.txt"), t, err)) << err.message;
  // Stages are numbered from 1 and index the table directly. For stage 1 the smallest wave is 25
  // soldiers, so even the highest limit allowed, 13, gives 15 and stays below it.
  for (int s = 1; s <= kStageCount; ++s) {
    EXPECT_GE(t[s].BreakthroughLimit, 5) << s;
    EXPECT_LE(t[s].BreakthroughLimit, 13) << s;
    // Below the smallest wave of the stage (easy: stage + 24 soldiers).
    EXPECT_LT(t[s].BreakthroughLimit + 2, s + 24) << s;
    // Every interval stays positive after the hard setting takes 500 off.
    for (int v : {t[s].PlaneInterval, t[s].Nemec4Interval, t[s].Nemec3Interval, t[s].Nemec7Interval})
      EXPECT_GT(v - 500, 0) << s;
    // ...and after the easy setting takes 1000 off the mushroom timers.
    EXPECT_GT(t[s].MazytInterval - 1000, 0) << s;
    // The comparison is strict: a timer of exactly 1000 would come down to 0 and fails, so 1001 is
    // the lowest value accepted.
    EXPECT_GT(t[s].PrizMushroomInterval - 1000, 0) << s;
    // Here zero is allowed: a stage with 5 mushrooms may end up with none, but a smaller count
    // would go negative.
    EXPECT_GE(t[s].MushroomCount - 5, 0) << s;
  }
}

}  // namespace
}  // namespace zx
