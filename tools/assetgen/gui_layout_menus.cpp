// Panels of the main menu, the quit prompt, the help pages and the
// high-score table with its clear prompt.
#include <string>

#include "gui_layout_kit.h"

namespace ag::gui {

namespace {

// A two-button prompt: title, one line of explanation, yes and no.
void Prompt(GuiBuild& out, const std::string& panel, const std::string& shortName, Box box,
            const std::string& title, const std::string& line) {
  Screen s(out, panel, box, PlateLook{.band = kTitleBand});
  s.Title("lbl_" + shortName + "_title", title);
  s.Label("lbl_" + shortName + "_text", {20, 64, box.w - 40, 24}, line, kBodyCentre);
  const int y = box.h - kSmallButton.h - 26;
  const int gap = (box.w - 2 * kSmallButton.w) / 3;
  s.Button("b_" + shortName + "_yes", gap, y, kSmallButton, "Yes");
  s.Button("b_" + shortName + "_no", box.w - gap - kSmallButton.w, y, kSmallButton, "No");
}

// No slide: the menu is shown in place over the night trench of "back",
// the title logo above a plate that holds the greeting and the buttons.
void MainMenu(GuiBuild& out) {
  Screen s(out, "scr_mainmenu", {0, 0, 800, 600}, "");
  const Box plate{220, 176, 360, 390};
  s.Button("b_mainmenu_logo", (800 - kLogoButton.w) / 2, 14, kLogoButton, "");
  s.Label("hello", {plate.x + 16, plate.y + 8, plate.w - 32, kTitleBand - 14}, "Hello, soldier!",
          TextStyle{kFontText, kColHighlight, Align::kCenter, true});
  s.ButtonCentred("b_mainmenu_presshere", plate.y + 62, kLinkButton, "Not you? Change player");
  const char* names[] = {"b_mainmenu_startgame", "b_mainmenu_highscore", "b_mainmenu_options",
                         "b_mainmenu_help", "b_mainmenu_exit"};
  const char* captions[] = {"New game", "High scores", "Options", "Help", "Exit"};
  for (int i = 0; i < 5; ++i) s.ButtonCentred(names[i], plate.y + 106 + 54 * i, kWideButton, captions[i]);
  s.Plate(plate, PlateLook{.band = kTitleBand});
}

// The help sprite draws the page's title at (110, 60), its lines from
// (110, 90) and its picture centred near (70, 120), all relative to the
// panel; the about page centres its lines from (60, 90), and its widest
// line is long, hence the width. The page well is kept clear of the
// buttons, and an emblem fills the well's empty right end.
void Help(GuiBuild& out) {
  const Box box{100, 140, 600, 316};
  const Box well{14, 14, box.w - 28, 222};
  Screen s(out, "scr_help", box,
           PlateLook{.wells = {well}, .emblemX = 486, .emblemY = well.y + well.h / 2, .emblemR = 72});
  const int y = 254;
  s.Button("b_help_previous", 20, y, kNarrowButton, "Previous");
  s.Button("b_help_next", 20 + kNarrowButton.w + 12, y, kNarrowButton, "Next");
  s.Button("b_help_back", box.w - 20 - kNarrowButton.w, y, kNarrowButton, "Back");
}

constexpr int kRowTop = 164, kRowHeight = 27, kRows = 10;

// Three difficulty tabs over a striped table of ten rows; the t labels
// belong to one difficulty each (t<n>_<difficulty + 1>): the table's
// heading and its two column heads, only the viewed table's are shown.
void HighScores(GuiBuild& out) {
  const Box box{100, 40, 600, 520};
  const Box well{20, 104, 560, 336};
  Screen s(out, "scr_highscore", box,
           PlateLook{.band = kTitleBand,
                     .wells = {well},
                     .stripeTop = kRowTop - well.y,
                     .stripeRows = kRows,
                     .stripeHeight = kRowHeight});
  s.Title("lbl_highscore_title", "High scores");
  const char* tabs[] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};
  const char* levels[] = {"Easy", "Medium", "Hard"};
  for (int d = 0; d < 3; ++d) {
    s.Button(tabs[d], 60 + 165 * d, well.y - kTabButton.h, kTabButton, levels[d]);
    const std::string v = std::to_string(d + 1);
    const TextStyle head{kFontText, kColHighlight, Align::kCenter, true};
    const TextStyle column{kFontText, kColMuted, Align::kLeft, true};
    const TextStyle columnRight{kFontText, kColMuted, Align::kRight, true};
    s.Label("t1_" + v, {well.x, well.y + 6, well.w, 24}, std::string("Top ten: ") + levels[d], head)
        .Set("Visible", d == 0);
    s.Label("t2_" + v, {120, 136, 200, 22}, "Name", column).Set("Visible", d == 0);
    s.Label("t3_" + v, {430, 136, 130, 22}, "Score", columnRight).Set("Visible", d == 0);
  }
  for (int r = 1; r <= kRows; ++r) {
    const int y = kRowTop + kRowHeight * (r - 1);
    const std::string n = std::to_string(r);
    s.Label("n" + n, {40, y, 60, kRowHeight}, n, TextStyle{kFontText, kColHighlight, Align::kRight, true});
    s.Label("name" + n, {120, y, 300, kRowHeight}, "", kBody);
    s.Label("score" + n, {430, y, 130, kRowHeight}, "", TextStyle{kFontText, kColCream, Align::kRight, true});
  }
  const int y = box.h - kSmallButton.h - 24;
  s.Button("b_highscore_back", 60, y, kSmallButton, "Back");
  s.Button("b_highscore_clear", 225, y, kSmallButton, "Clear");
  s.Button("b_highscore_view", 390, y, kSmallButton, "View online");
}

}  // namespace

void BuildMenuScreens(GuiBuild& out) {
  MainMenu(out);
  Prompt(out, "scr_exitgame", "exit", {200, 205, 400, 190}, "Quit the game?",
         "The front will wait for you, soldier.");
  Help(out);
  HighScores(out);
  Prompt(out, "scr_clear", "clear", {200, 205, 400, 190}, "Clear the tables?",
         "All three tables go back to the start.");
}

}  // namespace ag::gui
