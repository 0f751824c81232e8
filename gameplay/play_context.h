// The services the play code uses, gathered in one value so the stage
// controller and every actor can run against the real game or against a
// test fixture that builds its own engine, session and state table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "core/level_settings.h"
#include "core/session.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "shell/states.h"

namespace zx {

struct GameContext;

// Text colour of the HUD, the score texts and the help titles.
constexpr Argb kPlayTextColour = 0xFF10DDBD;
constexpr const char* kFontSmall = "PumpDemiBoldLet";
constexpr const char* kFontLarge = "PumpDemiBoldLet-30";

// engine, session, states and rng are required; the rest may be null in
// tests (no keys held, no mouse, nothing drawn, no sound).
struct PlayContext {
  TSpriteEngine* engine = nullptr;
  Session* session = nullptr;
  StateMachine* states = nullptr;
  RandomGen* rng = nullptr;
  Keyboard* keys = nullptr;
  Mouse* mouse = nullptr;
  TCanvas* canvas = nullptr;
  ImageList* images = nullptr;
  FontList* fonts = nullptr;
  // The game's PlaySound; null plays nothing (tests may record the names).
  std::function<void(const std::string&)> playSound;
  // Reseeds the generator from the clock at each stage setup; null keeps
  // the generator as it is, so a test's seed decides every draw.
  std::function<void()> reseed;

  uint8_t State() const { return states->Current(); }
  bool Playing() const { return states->Current() == gsPlaying; }
  int Random(int n) const { return rng->Random(n); }
  void PlaySound(const std::string& name) const {
    if (playSound) playSound(name);
  }
  // A control key, stored as a virtual-key code, tested on the held-key keyboard.
  bool KeyHeld(int vk) const { return keys != nullptr && keys->KeyHeld(VkToDik(vk)); }
  // Stage numbers outside 1..15 never happen in play; clamping keeps a bad
  // harness option from reading past the table.
  int StageIndex() const { return std::clamp(session->Stage, 1, kStageCount); }
  TLevelSetting& Level() const { return session->LevelSettings[static_cast<size_t>(StageIndex())]; }
  const TFont* Font(const std::string& name) const { return fonts ? fonts->Find(name) : nullptr; }
  const TImage* Image(const std::string& name) const { return images ? images->FindImage(name) : nullptr; }
};

// A context with the four required services; tests set the optional ones
// on the result.
inline PlayContext MakePlayContext(TSpriteEngine& engine, Session& session, StateMachine& states,
                                   RandomGen& rng) {
  PlayContext c;
  c.engine = &engine;
  c.session = &session;
  c.states = &states;
  c.rng = &rng;
  return c;
}

// The context of the running game, on its long-lived objects; `reseed`
// reseeds the game's generator (with a fixed seed the game's clock is
// stepped, so the reseed replays too). Called once by the play module after
// start-up has created the engine.
PlayContext MakePlayContext(const GameContext& game, std::function<void()> reseed);

}  // namespace zx
