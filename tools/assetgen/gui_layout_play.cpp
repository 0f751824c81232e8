// Panels around play: the difficulty choice, the exit-to-menu prompt, stage
// complete, game over, the closing score, country and send prompts, and the
// briefing and victory scenes.
#include <string>

#include "gui_layout_kit.h"

namespace ag::gui {

namespace {

// Countries are sent with the score; a generous limit that still fits the box.
constexpr int kCountryLength = 32;

const PlateLook kBanded{.band = kTitleBand};

void YesNo(Screen& s, const std::string& shortName, int y) {
  const int gap = (s.Width() - 2 * kSmallButton.w) / 3;
  s.Button("b_" + shortName + "_yes", gap, y, kSmallButton, "Yes");
  s.Button("b_" + shortName + "_no", s.Width() - gap - kSmallButton.w, y, kSmallButton, "No");
}

void ChooseDifficulty(GuiBuild& out) {
  Screen s(out, "scr_choosedif", {200, 100, 400, 340}, kBanded);
  s.Title("lbl_choosedif_title", "Choose difficulty");
  s.ButtonCentred("b_choosedif_easy", 74, kWideButton, "Easy");
  s.ButtonCentred("b_choosedif_medium", 128, kWideButton, "Medium");
  s.ButtonCentred("b_choosedif_hard", 182, kWideButton, "Hard");
  s.ButtonCentred("b_choosedif_back", 266, kWideButton, "Back");
}

void ExitToMenu(GuiBuild& out) {
  Screen s(out, "scr_exittomm", {200, 200, 400, 194}, kBanded);
  s.Title("lbl_exitmm_title", "Leave the battle?");
  s.Label("lbl_exitmm_text", {20, 64, 360, 24}, "Your score so far still counts.", kBodyCentre);
  YesNo(s, "exitmm", 128);
}

// The counted score; the next button appears when the count is done.
void StageComplete(GuiBuild& out) {
  Screen s(out, "scr_stagecomplete", {200, 200, 400, 244}, kBanded);
  s.Title("lbl_stagecomplete_title", "Stage complete!");
  s.Label("lbl_stagecomplete_text", {20, 62, 360, 22}, "Score", kHint);
  s.Label("sc_score", {20, 86, 360, 50}, "0", kBigNumber);
  s.ButtonCentred("b_stagecomplete_next", 176, kSmallButton, "Next").Set("Visible", false);
}

// Over the game-over picture, high in its dark sky.
void GameOver(GuiBuild& out) {
  Screen s(out, "scr_gameover", {180, 60, 440, 120}, kBanded);
  s.Title("lbl_gameover_title", "Game over");
  s.Label("lbl_gameover_text", {20, 64, 400, 28}, "The enemy broke through the line.", kBodyCentre);
}

void YourScore(GuiBuild& out) {
  Screen s(out, "scr_yourscoreis", {200, 200, 400, 234}, kBanded);
  s.Title("lbl_yourscore_title", "Your score");
  s.Label("yourscore", {20, 72, 360, 50}, "0", kBigNumber);
  s.ButtonCentred("b_yourscore_next", 166, kSmallButton, "Next").Set("Visible", false);
}

void YourCountry(GuiBuild& out) {
  Screen s(out, "scr_ycountry", {200, 200, 400, 240}, kBanded);
  s.Title("lbl_ycountry_title", "Your country");
  s.Label("lbl_ycountry_text", {20, 62, 360, 24}, "Where are you fighting from?", kBodyCentre);
  s.Edit("e_ycountry", {40, 96, 320, 34}, kCountryLength);
  s.Label("lbl_ycountry_hint", {20, 136, 360, 22}, "It is sent along with your score.", kHint);
  s.ButtonCentred("b_ycountry_next", 176, kSmallButton, "Next");
}

void SendScore(GuiBuild& out) {
  Screen s(out, "scr_sendscore", {200, 200, 400, 194}, kBanded);
  s.Title("lbl_sendscore_title", "Send your score?");
  s.Label("lbl_sendscore_text", {20, 64, 360, 24}, "Post it to the online high-score table.", kBodyCentre);
  YesNo(s, "sendscore", 128);
}

// The scene draws the portraits and the speaker's balloon beneath the GUI:
// the hero's balloon at (0, 0), the general's at (300, 0), both white, so
// their three lines each are dark and centred in the balloon's body.
void Briefing(GuiBuild& out) {
  Screen s(out, "scr_scene_zastavka", {0, 0, 800, 600}, "");
  const TextStyle ink{kFontTitle, kColPanelInk, Align::kCenter, false};
  for (int i = 0; i < 3; ++i) {
    s.Label("Dl_" + std::to_string(i + 1), {40, 48 + 40 * i, 420, 40}, "", ink);
    s.Label("Dl_" + std::to_string(i + 4), {340, 48 + 40 * i, 420, 40}, "", ink);
  }
  // Skip sits at x 400; on the last page it moves to 584, where next was.
  s.Button("b_zastavka_skip", 400, 546, kMidButton, "Skip");
  s.Button("b_zastavka_next", 584, 546, kMidButton, "Next");
}

// The victory picture fills the panel; a banner in the evening sky says it.
void Victory(GuiBuild& out) {
  Screen s(out, "scr_scene_victory", {0, 0, 800, 600}, "scr_scene_victory");
  const Box banner{300, 236, 470, 124};
  s.Label("lbl_victory_title", {banner.x + 16, banner.y + 8, banner.w - 32, kTitleBand - 14}, "Victory!",
          kTitle);
  s.Label("lbl_victory_text1", {banner.x + 20, banner.y + 62, banner.w - 40, 24},
          "The town is ours and the front holds.", kBodyCentre);
  s.Label("lbl_victory_text2", {banner.x + 20, banner.y + 88, banner.w - 40, 24}, "Well fought, soldier!",
          TextStyle{kFontText, kColCream, Align::kCenter, true});
  s.Plate(banner, kBanded);
}

}  // namespace

void BuildPlayScreens(GuiBuild& out) {
  ExitToMenu(out);
  YourScore(out);
  SendScore(out);
  StageComplete(out);
  ChooseDifficulty(out);
  GameOver(out);
  YourCountry(out);
  Victory(out);
  Briefing(out);
}

}  // namespace ag::gui
