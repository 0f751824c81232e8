/*
 * Checks the path from window events to play input: virtual-key codes become DirectInput codes,
 * and InputState gathers events that Keyboard and Mouse take over only when polled or updated.
 * Each test therefore feeds events first, polls, and then looks.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

TEST(VkToDik, TranslatesTheGameKeys) {
  struct Row {
    int vk, dik;
  };
  // Codes follow key positions, not characters: '0' (48) gives 11, after '9' (57) at 10, while '1'
  // (49) gives 2.
  const Row rows[] = {{8, 14},   {13, 28},  {19, 197}, {27, 1},   {32, 57},  {33, 201}, {34, 209}, {37, 203},
                      {38, 200}, {39, 205}, {40, 208}, {48, 11},  {49, 2},   {57, 10},  {65, 30},  {70, 33},
                      {80, 25},  {90, 44},  {91, 219}, {96, 82},  {105, 73}, {109, 74}, {112, 59}, {121, 68},
                      {122, 87}, {123, 88}, {186, 39}, {188, 51}, {222, 40}, {192, 41}};
  for (const Row& r : rows) EXPECT_EQ(VkToDik(r.vk), r.dik) << r.vk;
  for (int vk : {0, 1, 44, 47, 58, 64, 108, 111, 124, 255, -1, 256}) EXPECT_EQ(VkToDik(vk), 0) << vk;
}

TEST(Keyboard, HeldKeysAreSeenByTheirDirectInputCode) {
  InputState in;
  Keyboard kb(&in);
  in.KeyDown(34);  // Page Down
  in.KeyDown('F');
  ASSERT_TRUE(kb.PollKeyboard());
  EXPECT_TRUE(kb.KeyHeld(VkToDik(34)));
  EXPECT_TRUE(kb.KeyHeld(VkToDik('F')));
  EXPECT_FALSE(kb.KeyHeld(VkToDik(32)));
  EXPECT_FALSE(kb.KeyHeld(0)) << "a key without a code is never held";
  in.KeyUp('F');
  EXPECT_TRUE(kb.KeyHeld(VkToDik('F'))) << "state changes only at the next poll";
  kb.PollKeyboard();
  EXPECT_FALSE(kb.KeyHeld(VkToDik('F')));
}

TEST(Keyboard, EveryTranslatedKeyCanBeHeld) {
  for (int vk = 1; vk < 256; ++vk) {
    // Untranslated keys share code 0, which never reads as held. A fresh InputState per key keeps
    // an earlier key from hiding a failure.
    if (!VkToDik(vk)) continue;
    InputState in;
    Keyboard kb(&in);
    in.KeyDown(vk);
    kb.PollKeyboard();
    EXPECT_TRUE(kb.KeyHeld(VkToDik(vk))) << vk;
  }
}

TEST(Mouse, DeltasSumPerUpdateAndStartAfterAcquire) {
  InputState in;
  int grabs = 0;
  // A grab adds one and a release takes one away, so 1 means held once and 0 means given back.
  Mouse m(
      &in, [](void* c, bool g) { *static_cast<int*>(c) += g ? 1 : -1; }, &grabs);
  in.MouseMove(50, 0);  // before play takes the mouse: not play input
  m.UpdateMouse();
  EXPECT_EQ(grabs, 1);
  EXPECT_EQ(m.DeltaX(), 0);
  in.MouseMove(3, 1);
  in.MouseMove(-10, 2);
  in.MouseButton(0, true);
  m.UpdateMouse();
  // Both moves count: 3 - 10 = -7 across and 1 + 2 = 3 down.
  EXPECT_EQ(m.DeltaX(), -7);
  EXPECT_EQ(m.DeltaY(), 3);
  EXPECT_TRUE(m.MouseButton(0));
  EXPECT_FALSE(m.MouseButton(8));
  m.UpdateMouse();
  EXPECT_EQ(m.DeltaX(), 0);
  m.ReleaseMouse();
  EXPECT_EQ(grabs, 0);
}

TEST(InputState, PointerStaysInTheWindow) {
  InputState in;
  in.PointerTo(10, 10);
  in.MouseMove(-100, 1000);
  // 10 - 100 = -90 stops at 0, and 10 + 1000 = 1010 stops at 599.
  EXPECT_EQ(in.pointerX, 0);
  EXPECT_EQ(in.pointerY, 599);
}

}  // namespace
}  // namespace zx
