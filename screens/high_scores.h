// The local high scores: ten rows per difficulty, the rule by which a
// finished game's score enters them, the high-score screen with its three
// difficulty tabs, and the prompt that resets every table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/game_state.h"
#include "shell/screen.h"

namespace zx {

struct ScreenContext;
struct Session;

// Puts (name, score) into the table of `difficulty` (0 easy, 1 medium,
// 2 hard) above the first row whose score is not higher, so the newer entry
// wins a tie; the old row 10 drops out. False when every row is higher.
bool InsertHighScore(Session& s, const std::string& name, int score, int difficulty);

// gsHighScores and gsClearScoresPrompt (high_scores.cpp): one panel flow,
// told which code runs.
class HighScoreScreens final : public Screen {
 public:
  // `viewOnline` opens the online table of a difficulty; unset, the button
  // only clicks.
  HighScoreScreens(ScreenContext& ui, std::function<void(uint8_t view)> viewOnline = {})
      : ui_(ui), viewOnline_(std::move(viewOnline)) {}
  // Takes the screens off the table.
  ~HighScoreScreens() override;
  HighScoreScreens(const HighScoreScreens&) = delete;
  HighScoreScreens& operator=(const HighScoreScreens&) = delete;

  // Start-up, once the layout is loaded: both codes are served by this
  // object from now on, and the buttons are bound.
  void Install();

  void Enter(uint8_t code) override;  // the table opens on the viewed difficulty
  void Tick(uint8_t code) override;   // Esc is back, or no on the prompt
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  BackdropScene MovingBackdrop(uint8_t code) const override;
  // The clear prompt is queued over the menu backdrop; the table draws its own in the render.
  TickFrame FrameOf(uint8_t code) const override {
    return {.bottom =
                code == gsClearScoresPrompt ? TickFrame::Bottom::kMenuBackdrop : TickFrame::Bottom::kNone};
  }

 private:
  void SetText(const std::string& name, const std::string& text) const;
  void SetVisible(const std::string& name, bool visible) const;
  void SetGlyphs(const std::string& name, int glyph) const;
  void ShowTable(uint8_t view);
  void OnTab(uint8_t view);
  void OnChoice(int n);
  void OnViewOnline();
  void OnClearYes();
  void OnClearNo();
  void PrepareHighScores();

  ScreenContext& ui_;
  std::function<void(uint8_t)> viewOnline_;
};

}  // namespace zx
