/*
 * Translates between virtual-key codes, DirectInput codes, SDL scancodes and characters, and
 * carries keyboard and mouse input from events to the game's polling. InputState gathers held
 * keys, lists of presses, releases and clicks, and mouse motion added up between reads. Keyboard
 * and Mouse copy from it when polled: the keyboard rebuilds its whole table, while the mouse takes
 * the motion and zeroes it. The lists are emptied separately by ClearEdges, which leaves held
 * keys, buttons and unread motion alone.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/key_codes.h"

namespace zx {

namespace {

// One row links a virtual-key code to a DirectInput code. Chained with the next table, {65, 30}
// and {30, SDL_SCANCODE_A} take key code 65 to the scancode of A.
struct VkDik {
  int vk;
  uint8_t dik;
};

// The keys the game can test while held, by virtual-key code.
const VkDik kVkDik[] = {
    {8, 14},   {9, 15},   {13, 28},  {16, 42},  {17, 29},  {18, 56},  {19, 197}, {27, 1},   {32, 57},
    {33, 201}, {34, 209}, {35, 207}, {36, 199}, {37, 203}, {38, 200}, {39, 205}, {40, 208}, {45, 210},
    {46, 211}, {48, 11},  {49, 2},   {50, 3},   {51, 4},   {52, 5},   {53, 6},   {54, 7},   {55, 8},
    {56, 9},   {57, 10},  {65, 30},  {66, 48},  {67, 46},  {68, 32},  {69, 18},  {70, 33},  {71, 34},
    {72, 35},  {73, 23},  {74, 36},  {75, 37},  {76, 38},  {77, 50},  {78, 49},  {79, 24},  {80, 25},
    {81, 16},  {82, 19},  {83, 31},  {84, 20},  {85, 22},  {86, 47},  {87, 17},  {88, 45},  {89, 21},
    {90, 44},  {91, 219}, {92, 220}, {96, 82},  {97, 79},  {98, 80},  {99, 81},  {100, 75}, {101, 76},
    {102, 77}, {103, 71}, {104, 72}, {105, 73}, {106, 55}, {107, 78}, {109, 74}, {110, 83}, {112, 59},
    {113, 60}, {114, 61}, {115, 62}, {116, 63}, {117, 64}, {118, 65}, {119, 66}, {120, 67}, {121, 68},
    {122, 87}, {123, 88}, {144, 69}, {145, 70}, {186, 39}, {187, 13}, {188, 51}, {189, 12}, {190, 52},
    {191, 53}, {219, 26}, {220, 86}, {221, 27}, {222, 40}, {192, 41},
};

// A new key needs a row in both tables: without one here its DirectInput code maps to scancode 0,
// and polling reports it as up.
struct DikScan {
  uint8_t dik;
  int scancode;
};

// Each DirectInput code of the table above and the SDL scancode of that key.
const DikScan kDikScan[] = {
    {14, SDL_SCANCODE_BACKSPACE},  {15, SDL_SCANCODE_TAB},
    {28, SDL_SCANCODE_RETURN},     {42, SDL_SCANCODE_LSHIFT},
    {29, SDL_SCANCODE_LCTRL},      {56, SDL_SCANCODE_LALT},
    {197, SDL_SCANCODE_PAUSE},     {1, SDL_SCANCODE_ESCAPE},
    {57, SDL_SCANCODE_SPACE},      {201, SDL_SCANCODE_PAGEUP},
    {209, SDL_SCANCODE_PAGEDOWN},  {207, SDL_SCANCODE_END},
    {199, SDL_SCANCODE_HOME},      {203, SDL_SCANCODE_LEFT},
    {200, SDL_SCANCODE_UP},        {205, SDL_SCANCODE_RIGHT},
    {208, SDL_SCANCODE_DOWN},      {210, SDL_SCANCODE_INSERT},
    {211, SDL_SCANCODE_DELETE},    {11, SDL_SCANCODE_0},
    {2, SDL_SCANCODE_1},           {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},           {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},           {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},           {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},          {30, SDL_SCANCODE_A},
    {48, SDL_SCANCODE_B},          {46, SDL_SCANCODE_C},
    {32, SDL_SCANCODE_D},          {18, SDL_SCANCODE_E},
    {33, SDL_SCANCODE_F},          {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},          {23, SDL_SCANCODE_I},
    {36, SDL_SCANCODE_J},          {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},          {50, SDL_SCANCODE_M},
    {49, SDL_SCANCODE_N},          {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},          {16, SDL_SCANCODE_Q},
    {19, SDL_SCANCODE_R},          {31, SDL_SCANCODE_S},
    {20, SDL_SCANCODE_T},          {22, SDL_SCANCODE_U},
    {47, SDL_SCANCODE_V},          {17, SDL_SCANCODE_W},
    {45, SDL_SCANCODE_X},          {21, SDL_SCANCODE_Y},
    {44, SDL_SCANCODE_Z},          {219, SDL_SCANCODE_LGUI},
    {220, SDL_SCANCODE_RGUI},      {82, SDL_SCANCODE_KP_0},
    {79, SDL_SCANCODE_KP_1},       {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},       {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},       {77, SDL_SCANCODE_KP_6},
    {71, SDL_SCANCODE_KP_7},       {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},       {55, SDL_SCANCODE_KP_MULTIPLY},
    {78, SDL_SCANCODE_KP_PLUS},    {74, SDL_SCANCODE_KP_MINUS},
    {83, SDL_SCANCODE_KP_PERIOD},  {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},         {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},         {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},         {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},         {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},        {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},        {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK}, {39, SDL_SCANCODE_SEMICOLON},
    {13, SDL_SCANCODE_EQUALS},     {51, SDL_SCANCODE_COMMA},
    {12, SDL_SCANCODE_MINUS},      {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},      {26, SDL_SCANCODE_LEFTBRACKET},
    {86, SDL_SCANCODE_BACKSLASH},  {27, SDL_SCANCODE_RIGHTBRACKET},
    {40, SDL_SCANCODE_APOSTROPHE}, {41, SDL_SCANCODE_GRAVE},
};

// The pair lists unrolled into arrays for direct indexing. Zero means no mapping in each of the
// number arrays, so the lookups need no separate flag.
struct Tables {
  std::array<uint8_t, 256> vkToDik{};
  std::array<int, 256> dikToScan{};
  std::array<int, kScancodeCount> scanToVk{};
  std::array<bool, 256> reported{};
  Tables() {
    for (auto& e : kVkDik) vkToDik[static_cast<size_t>(e.vk)] = e.dik;
    for (auto& e : kDikScan) dikToScan[e.dik] = e.scancode;
    // Builds the reverse direction by running each virtual key through both tables: 65 goes to 30,
    // then to SDL_SCANCODE_A, so that scancode maps back to 65. If two keys met on one scancode,
    // the lower code would keep it.
    for (int vk = 0; vk < 256; ++vk) {
      int sc = dikToScan[vkToDik[static_cast<size_t>(vk)]];
      if (vkToDik[static_cast<size_t>(vk)] && sc > 0 && sc < kScancodeCount &&
          scanToVk[static_cast<size_t>(sc)] == 0)
        scanToVk[static_cast<size_t>(sc)] = vk;
    }
    // Keys whose right-hand twin reports the same virtual-key code.
    scanToVk[SDL_SCANCODE_RSHIFT] = 16;
    scanToVk[SDL_SCANCODE_RCTRL] = 17;
    scanToVk[SDL_SCANCODE_RALT] = 18;
    // Keypad Enter has no row in the tables, so it is set by hand to report the same code as the
    // main Enter key.
    scanToVk[SDL_SCANCODE_KP_ENTER] = vk::kEnter;
    // Code 111 has no DirectInput row either; VkToScancode holds the matching special case for the
    // other direction, and the two must agree.
    scanToVk[SDL_SCANCODE_KP_DIVIDE] = 111;
    scanToVk[SDL_SCANCODE_GRAVE] = 192;
    // This runs after the hand-set entries so that they count too: 111 is reported although
    // VkToDik gives 0 for it.
    for (int vk : scanToVk)
      if (vk > 0 && vk < 256) reported[static_cast<size_t>(vk)] = true;
  }
};

// The tables are built on the first call and are constant afterwards.
const Tables& T() {
  static const Tables t;
  return t;
}

}  // namespace

// Codes outside 0..255 and keys without a row both give 0.
uint8_t VkToDik(int vk) { return vk >= 0 && vk < 256 ? T().vkToDik[static_cast<size_t>(vk)] : 0; }

int DikToScancode(uint8_t dik) { return T().dikToScan[dik]; }

// The keycode is ignored, so the answer follows the key's physical position and not the user's
// keyboard layout. Returns 0 for a scancode out of range or without a virtual key.
int SdlKeyToVk(int /*sdlKeycode*/, int sdlScancode) {
  if (sdlScancode <= 0 || sdlScancode >= kScancodeCount) return 0;
  return T().scanToVk[static_cast<size_t>(sdlScancode)];
}

// Where two keys share a code, the answer is the one in the tables: 16 gives left Shift and 13 the
// main Enter, even if the right Shift or keypad Enter was pressed. Returns 0 when there is no such
// key.
int VkToScancode(int vk) {
  if (vk == 192) return SDL_SCANCODE_GRAVE;
  if (vk == 111) return SDL_SCANCODE_KP_DIVIDE;
  return DikToScancode(VkToDik(vk));
}

// True for exactly the codes that SdlKeyToVk can return.
bool IsReportedKey(int vk) { return vk > 0 && vk < 256 && T().reported[static_cast<size_t>(vk)]; }

namespace {
struct CharVk {
  char ch;
  int vk;
};
constexpr CharVk kPunctuation[] = {{'\'', 222}, {',', 188}, {'-', 189}, {'.', 190},  {'/', 191},
                                   {';', 186},  {'=', 187}, {'[', 219}, {'\\', 220}, {']', 221},
                                   {'`', 192},  {'*', 106}, {'+', 107}};
}  // namespace

// Digits and capital letters are their own key codes, and small letters drop by 32 to match: 'a'
// is 97 and gives 65. Characters outside these ranges and the punctuation table, the space
// included, give 0.
int VkOfChar(int ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) return ch;
  if (ch >= 'a' && ch <= 'z') return ch - 32;
  for (const CharVk& p : kPunctuation)
    if (p.ch == ch) return p.vk;
  return 0;
}

// The punctuation table must be searched first: 106 is '*' there, but the fallback would read it
// as 'j' and return 'J'. Other codes keep their low byte, with small letters raised to capitals.
int CharOfKeyCode(int code) {
  for (const CharVk& p : kPunctuation)
    if (p.vk == code) return static_cast<unsigned char>(p.ch);
  const int c = code & 0xFF;
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

bool InputState::ctrlHeld() const { return held[SDL_SCANCODE_LCTRL] || held[SDL_SCANCODE_RCTRL]; }

// Updates both views of a key: the held flag that polling reads and the list of presses. A code
// without a scancode sets no flag but is still listed, and calling this again for a held key lists
// it again.
void InputState::KeyDown(int vk) {
  int sc = VkToScancode(vk);
  if (sc > 0 && sc < kScancodeCount) held[static_cast<size_t>(sc)] = true;
  keyDowns.push_back(vk);
}

// Clears the same scancode that KeyDown set for this code, so for 16, 17 and 18 the left-hand flag
// changes and the right-hand one is left as it is.
void InputState::KeyUp(int vk) {
  int sc = VkToScancode(vk);
  if (sc > 0 && sc < kScancodeCount) held[static_cast<size_t>(sc)] = false;
  keyUps.push_back(vk);
}

namespace {
// Motion piles up between two reads of the mouse; a long run of large
// moves stops at the int range instead of wrapping round.
int SaturatingAdd(int a, int b) {
  // The sum is made in 64 bits, where two ints cannot overflow, then cut back: INT_MAX plus 5
  // stays INT_MAX.
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}
}  // namespace

void InputState::AddMotion(int dx, int dy) {
  mouseDX = SaturatingAdd(mouseDX, dx);
  mouseDY = SaturatingAdd(mouseDY, dy);
}

// The pointer stops at the edges of an 800x600 area, but the motion totals keep the full move. At
// x 790, a move of 20 puts the pointer at 799 and still adds 20 to mouseDX.
void InputState::MouseMove(int dx, int dy) {
  AddMotion(dx, dy);
  pointerX = std::clamp(SaturatingAdd(pointerX, dx), 0, 799);
  pointerY = std::clamp(SaturatingAdd(pointerY, dy), 0, 599);
}

// Each click stores the pointer position of that moment, so later moves do not shift it. A button
// outside 0..7 has no held flag but is still listed.
void InputState::MouseButton(int button, bool down) {
  if (button >= 0 && button < 8) buttons[static_cast<size_t>(button)] = down;
  clicks.push_back({pointerX, pointerY, button, down});
}

// Sets the position as given, with no clamping and nothing added to the motion totals.
void InputState::PointerTo(int x, int y) {
  pointerX = x;
  pointerY = y;
}

void InputState::ClearEdges() {
  keyUps.clear();
  keyDowns.clear();
  typed.clear();
  clicks.clear();
  pad.ClearEdges();
}

// Rebuilds all 256 entries on each call, so no stale key survives a poll. Without an input source
// it returns false and leaves the previous state in place.
bool Keyboard::PollKeyboard() {
  if (!input_) return false;
  for (int dik = 0; dik < 256; ++dik) {
    int sc = DikToScancode(static_cast<uint8_t>(dik));
    bool down =
        sc > 0 && (input_->held[static_cast<size_t>(sc)] || input_->heldByPad[static_cast<size_t>(sc)]);
    // Left and right modifier keys share one code in the game's key table.
    if (dik == 42) down = down || input_->held[SDL_SCANCODE_RSHIFT];
    if (dik == 29) down = down || input_->held[SDL_SCANCODE_RCTRL];
    if (dik == 56) down = down || input_->held[SDL_SCANCODE_RALT];
    // 0x80 is the bit DirectInput sets for a key that is down.
    state_[static_cast<size_t>(dik)] = down ? 0x80 : 0;
  }
  return true;
}

// The first call after the start or after ReleaseMouse takes the mouse and reports no motion.
// Later calls report what has gathered since the previous one.
bool Mouse::UpdateMouse() {
  if (!input_) return false;
  if (!acquired_) {
    acquired_ = true;
    if (grab_) grab_(ctx_, true);
    // Motion made before the mouse was taken is not play input.
    input_->mouseDX = input_->mouseDY = 0;
  }
  dx_ = input_->mouseDX;
  dy_ = input_->mouseDY;
  // Zeroing the totals hands each movement over once. Buttons are held states, so they are copied
  // and not cleared.
  input_->mouseDX = input_->mouseDY = 0;
  buttons_ = input_->buttons;
  return true;
}

// The grab callback runs only if the mouse was taken, so repeated releases do nothing more. The
// next UpdateMouse takes it again and drops the motion made in between.
void Mouse::ReleaseMouse() {
  if (acquired_ && grab_) grab_(ctx_, false);
  acquired_ = false;
  dx_ = dy_ = 0;
}

}  // namespace zx
