// The two campaign scenes: the briefing that opens each block of five
// stages (a general and the hero talk over the block's battlefield) and
// the victory scene after stage 15. The dialogue and page rules are plain
// functions; the two scene screens show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gameplay/play_context.h"
#include "shell/game_context.h"
#include "shell/screen.h"

namespace zx {

class TGProc;
class TGuiControl;

enum class Speaker : uint8_t { kGeneral, kHero };

struct DialoguePage {
  Speaker speaker = Speaker::kGeneral;
  std::array<const char*, 3> lines{};  // null: the label stays empty
};
using BriefingDialogue = std::array<DialoguePage, 4>;

// The four pages before stage 1, 6 or 11; null for any other stage.
const BriefingDialogue* DialogueBefore(int stage);

constexpr int kBriefingEndTicks = 20000;       // play starts by itself
constexpr int kBriefingLastPageTicks = 15002;  // from here only one button is left
constexpr int kVictoryTicks = 500;

// Page 1..4 shown at `screenTicks`; 0 once the briefing has run out.
inline int BriefingPageAt(int screenTicks) {
  if (screenTicks < 5001) return 1;
  if (screenTicks <= 10000) return 2;
  if (screenTicks <= 15000) return 3;
  if (screenTicks <= kBriefingEndTicks) return 4;
  return 0;
}

// The next-page button: where ScreenTicks jumps to.
inline int NextPageTicks(int screenTicks) {
  if (screenTicks < 5001) return 5001;
  if (screenTicks < 10001) return 10001;
  if (screenTicks < 15001) return kBriefingLastPageTicks;
  return screenTicks;
}

// Texts of the labels "Dl_1".."Dl_6": the hero speaks in the first three,
// the general in the last three; the silent speaker's labels are empty.
std::array<std::string, 6> BriefingLabelTexts(const DialoguePage& page);

// The animated portraits' state, reset on entering the briefing.
class TBriefingScene {
 public:
  int EyeShift = 0;   // 0 or 5: the hero's eyes move up
  int HeroMouth = 0;  // frame 0..2, cycling 0 1 2 1 0
  bool HeroMouthOpening = true;
  int GeneralMouth = 0;  // frame 0 or 1

  void Reset() { *this = TBriefingScene{}; }
  // The briefing's render layer, after the sprite pass: backdrop and scenery
  // of the block, then the speaking portrait of the current page.
  void Draw(TGProc& gproc, int screenTicks, int stage);
  // The general in the lower-left corner; flips his mouth every 50 ticks.
  void DrawGeneral(const PlayContext& ctx, int screenTicks);
  // The hero in the lower-right corner; mouth every 30 ticks, eyes every 50
  // (a Random(2) draw).
  void DrawHero(const PlayContext& ctx, int screenTicks);
};

// What both scene screens hold, handed over at construction.
class SceneScreen : public Screen {
 public:
  SceneScreen(GameContext& game, TGProc& gproc) : game_(game), gproc_(gproc) {}

 protected:
  GameContext& game_;
  TGProc& gproc_;

  Session& S() const { return *game_.session; }
  StateMachine& States() const { return *game_.states; }
  TGuiControl* Control(const std::string& name) const;
  void ShowPanelInFront(const char* name) const;
  void HidePanelBehind(const char* name) const;
};

// gsBriefingScene (33), briefing_scene.cpp.
class BriefingScreen final : public SceneScreen {
 public:
  using SceneScreen::SceneScreen;
  // The difficulty choice and the stage-complete screen of stages 5 and 10:
  // resets the scene, shows the panel with its two buttons.
  void Enter(uint8_t code) override;
  // Counts ScreenTicks, Enter skips, renders; at 20000 ticks play starts; on
  // the last page the skip button becomes "Next".
  void Tick(uint8_t code) override;
  // Hides the panel, switches to the stage music, releases the mouse, hides
  // the cursor, then SetupStageWithScenery for the current stage.
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  // The briefing's page is white.
  TickFrame FrameOf(uint8_t) const override { return {.clearColour = 0xFFFFFFFFu}; }

  void OnNext();  // "b_zastavka_next": "check" and the next page
  void OnSkip();  // "b_zastavka_skip" and Enter: "check", then play
  // The briefing's own layer: the scene and the label texts.
  void DrawBriefing();

  TBriefingScene Scene;

 private:
  void StartPlay();  // leave the briefing and enter gsPlaying
};

// gsVictoryScene (32), victory_scene.cpp.
class VictoryScreen final : public SceneScreen {
 public:
  using SceneScreen::SceneScreen;
  // The stage-complete screen after stage 15: ending music, ClearAll, the
  // panel, the victory backdrop for the closing screens.
  void Enter(uint8_t code) override;
  // 500 ticks, unskippable, then the final score screen.
  void Tick(uint8_t code) override;
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  BackdropScene MovingBackdrop(uint8_t code) const override;
};

// The owner of both scene screens; the play module keeps one.
class SceneScreens {
 public:
  SceneScreens(GameContext& game, TGProc& gproc)
      : game_(game), briefing_(game, gproc), victory_(game, gproc) {}
  ~SceneScreens();
  SceneScreens(const SceneScreens&) = delete;
  SceneScreens& operator=(const SceneScreens&) = delete;
  // Start-up: the screens serve their codes on the state table, and the
  // briefing's buttons are bound.
  void Install();

  BriefingScreen& Briefing() { return briefing_; }
  VictoryScreen& Victory() { return victory_; }

 private:
  GameContext& game_;
  BriefingScreen briefing_;
  VictoryScreen victory_;
};

}  // namespace zx
