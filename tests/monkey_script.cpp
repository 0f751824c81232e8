/*
 * Plays seeded random input into a game and records each event as a script line. Run calls
 * BeforeTick and then the game's Step for each tick; BeforeTick first releases keys that are due,
 * then, once the pause is over, draws one action and sets the tick of the next. Emit writes and
 * applies an event together, so script and game stay in step. One generator feeds all the choices,
 * so adding or reordering a draw changes the rest of the run for a given seed.
 */
#include "monkey_script.h"

#include <algorithm>
#include <functional>

#include "platform/gui.h"
#include "shell/game.h"

namespace zxtest {

// The state is a plain counter with an odd step that wraps at 64 bits; the mixing works on a copy
// and never feeds back into it.
uint64_t MonkeyRng::Next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

// Tests the middle of the control, because that is the point PickButton clicks.
bool Usable(const zx::TGuiControl& c) {
  const int x = c.Left() + c.Width() / 2, y = c.Top() + c.Height() / 2;
  return c.Showing() && c.Usable() && x >= 0 && x < 800 && y >= 0 && y < 600;
}

// Walks depth first in child order and skips the whole branch under a hidden control. The order
// matters, since PickButton draws an index into this list.
void Buttons(const zx::TGuiControl& c, std::vector<const zx::TGuiControl*>& out) {
  if (!c.Visible()) return;
  if (c.Name.rfind("b_", 0) == 0 && Usable(c)) out.push_back(&c);
  for (const auto& child : c.Children()) Buttons(*child, out);
}

// The keys the screens and play read, a few more the edits and key boxes
// take; Enter and Escape most often.
constexpr int kKeys[] = {13, 13, 13, 27, 27, 80, 19, 112, 37, 39, 32, 38, 8, 9, 65, 90, 188, 222};

zx::ScriptEvent Event(zx::ScriptEvent::Kind kind, int64_t tick, int a = 0, int b = 0) {
  zx::ScriptEvent e;
  e.kind = kind;
  e.tick = tick;
  e.a = a;
  e.b = b;
  return e;
}

}  // namespace

void Monkey::Emit(zx::Game& game, const zx::ScriptEvent& e, const std::string& line) {
  script_ << e.tick << " " << line << "\n";
  zx::ApplyScriptEvent(e, game.Input());
}

// Quitting ends the run, so unless asked for no click lands on the quit
// prompt's yes button.
bool Monkey::Quits(zx::Game& game, int x, int y) const {
  if (mayQuit_) return false;
  const zx::TGuiControl* yes = game.Gui().FindControl("b_exit_yes");
  return yes && yes->Showing() && yes->Contains(x, y);
}

bool Monkey::PickButton(zx::Game& game, int& x, int& y) {
  std::vector<const zx::TGuiControl*> shown;
  Buttons(game.Gui().Top(), shown);
  shown.erase(std::remove_if(shown.begin(), shown.end(),
                             [&](const zx::TGuiControl* b) {
                               return Quits(game, b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
                             }),
              shown.end());
  // With nothing to click, x and y keep their values and no number is drawn.
  if (shown.empty()) return false;
  const zx::TGuiControl* b = shown[static_cast<size_t>(rng_.Below(static_cast<int>(shown.size())))];
  x = b->Left() + b->Width() / 2;
  y = b->Top() + b->Height() / 2;
  return true;
}

bool Monkey::BeforeTick(zx::Game& game, int64_t tick) {
  for (auto it = held_.begin(); it != held_.end();) {
    // Releases come before the pause check, so a key goes up on time even while no new action is
    // due.
    if (it->upAt > tick) {
      ++it;
      continue;
    }
    Emit(game, Event(zx::ScriptEvent::kKeyUp, tick, it->vk), "keyup " + std::to_string(it->vk));
    it = held_.erase(it);
  }
  if (tick < next_) return true;
  // The roll is 0 to 100: 30 values press a key, 10 type, 22 click a shown button, 8 click
  // anywhere, 6 move the mouse, 24 pause, and 100 alone asks to close.
  const int roll = rng_.Below(101);
  if (roll < 30) {
    const int vk = kKeys[rng_.Below(static_cast<int>(sizeof kKeys / sizeof kKeys[0]))];
    // A key that is still down is not pressed again; the turn then passes without an event.
    if ((escapes_ || vk != 27) &&
        std::none_of(held_.begin(), held_.end(), [&](const Held& h) { return h.vk == vk; })) {
      Emit(game, Event(zx::ScriptEvent::kKeyDown, tick, vk), "keydown " + std::to_string(vk));
      // Mostly a tap, now and then held a while.
      held_.push_back({tick + 1 + (rng_.Below(4) == 0 ? rng_.Below(30) : 0), vk});
    }
  } else if (roll < 40) {
    std::string word;
    for (int n = 1 + rng_.Below(6); n > 0; --n)
      word += static_cast<char>((rng_.Below(3) == 0 ? 'A' : 'a') + rng_.Below(26));
    if (rng_.Below(4) == 0) word = " " + word + " ";
    zx::ScriptEvent e = Event(zx::ScriptEvent::kText, tick);
    e.text = word;
    Emit(game, e, "text " + word);
  } else if (roll < 62) {
    int x = 0, y = 0;
    if (PickButton(game, x, y))
      Emit(game, Event(zx::ScriptEvent::kClick, tick, x, y),
           "click " + std::to_string(x) + " " + std::to_string(y));
  } else if (roll < 70) {
    const int x = rng_.Below(800), y = rng_.Below(600);
    if (!Quits(game, x, y))
      Emit(game, Event(zx::ScriptEvent::kClick, tick, x, y),
           "click " + std::to_string(x) + " " + std::to_string(y));
  } else if (roll < 76) {
    const int dx = rng_.Below(201) - 100, dy = rng_.Below(41) - 20;
    Emit(game, Event(zx::ScriptEvent::kMouseMove, tick, dx, dy),
         "mousemove " + std::to_string(dx) + " " + std::to_string(dy));
  } else if (roll < 100) {
    // A pause: mostly short, now and then long enough for a timed screen to
    // run out or a stage to be played.
    next_ = tick + (rng_.Below(8) == 0 ? 200 + rng_.Below(1500) : rng_.Below(120));
    return true;
  } else if (escapes_) {
    // The result is inverted: a close that the game allows returns false here, which ends Run.
    script_ << tick << " close\n";
    next_ = tick + 1 + rng_.Below(4);
    return !game.FormCloseQuery();
  }
  next_ = tick + 1 + rng_.Below(4);
  return true;
}

long Monkey::Run(zx::Game& game, long ticks) {
  long n = 0;
  for (; n < ticks; ++n) {
    if (!BeforeTick(game, n)) break;
    if (!game.Step()) break;
  }
  return n;
}

}  // namespace zxtest
