#include "screens/high_scores.h"

#include <cstdint>
#include <cstdlib>

#include "persistence/score_client.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/game.h"
#include "core/session.h"

namespace zx {

namespace {

constexpr const char* kPanel = "scr_highscore";
constexpr const char* kClearPanel = "scr_clear";
constexpr const char* kTabs[kDifficulties] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};

int StoredScore(const HighScoreRow& r) { return static_cast<int>(std::strtol(r.Score.c_str(), nullptr, 10)); }

void SetText(const std::string& name, const std::string& text) {
  if (TGuiControl* c = Screens().Find(name)) c->SetText(text);
}

void SetVisible(const std::string& name, bool visible) {
  if (TGuiControl* c = Screens().Find(name)) c->SetVisible(visible);
}

// All three glyphs alike, so the tab keeps its look whatever the pointer does.
void SetGlyphs(const std::string& name, int glyph) {
  if (auto* b = dynamic_cast<TGuiButton*>(Screens().Find(name)))
    b->NormalGlyph = b->ClickedGlyph = b->DisabledGlyph = glyph;
}

void ShowTable(uint8_t view) {
  Session* s = Screens().session;
  if (!s || view >= kDifficulties) return;
  for (int d = 0; d < kDifficulties; ++d) SetGlyphs(kTabs[d], d == view ? 1 : 0);
  const auto& table = s->HighScoreTable[view];
  for (int r = 1; r <= kHighScoreRows; ++r) {
    const HighScoreRow& row = table[static_cast<size_t>(r - 1)];
    SetText("name" + std::to_string(r), row.Name);
    SetText("score" + std::to_string(r), row.Score);
  }
  // The headings t<column>_<difficulty + 1> belong to one table each.
  for (int col = 1; col <= 3; ++col)
    for (int d = 0; d < kDifficulties; ++d)
      SetVisible("t" + std::to_string(col) + "_" + std::to_string(d + 1), d == view);
}

void OnTab(uint8_t view) {
  PlayCheck();
  if (Session* s = Screens().session) s->HighScoreView = view;
  ShowTable(view);
}

void OnBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kPanel);
}

void OnClear() {
  PlayCheck();
  ChooseAndSlideOut(2, kPanel);
}

// The table shown, which need not be the last game's difficulty.
void OnViewOnline() {
  PlayCheck();
  const Session* s = Screens().session;
  if (!s || !HaveGame()) return;
  OpenOnlineTable(G().Opener(), kScoreServerFile, s->HighScoreView,
                  [](const std::string& text) { G().Device().ShowInfo("Zarvex", text); });
}

void OnClearYes() {
  PlayCheck();
  if (Session* s = Screens().session) ResetHighScores(*s);
  ChooseAndSlideOut(1, kClearPanel);
}

void OnClearNo() {
  PlayCheck();
  ChooseAndSlideOut(1, kClearPanel);
}

void PrepareHighScores() {
  const Session* s = Screens().session;
  ShowTable(s ? s->HighScoreView : 0);
  for (int r = 1; r <= kHighScoreRows; ++r) SetText("n" + std::to_string(r), std::to_string(r));
}

}  // namespace

bool InsertHighScore(Session& s, const std::string& name, int score, int difficulty) {
  if (difficulty < 0 || difficulty >= kDifficulties) return false;
  auto& table = s.HighScoreTable[static_cast<size_t>(difficulty)];
  int at = -1;
  for (int r = 0; r < kHighScoreRows && at < 0; ++r)
    if (StoredScore(table[static_cast<size_t>(r)]) <= score) at = r;
  if (at < 0) return false;
  // Only the name and the score move; each row keeps its place number.
  for (int r = kHighScoreRows - 1; r > at; --r) {
    table[static_cast<size_t>(r)].Name = table[static_cast<size_t>(r - 1)].Name;
    table[static_cast<size_t>(r)].Score = table[static_cast<size_t>(r - 1)].Score;
  }
  table[static_cast<size_t>(at)].Name = name;
  table[static_cast<size_t>(at)].Score = std::to_string(score);
  return true;
}

void InstallHighScoreScreens(StateMachine& states, GuiRoot& gui) {
  InstallPanelScreen(
      states, {.state = gsHighScores,
               .panel = kPanel,
               .prepare = PrepareHighScores,
               .onEsc = OnBack,
               .routes = {{.choice = 1, .target = gsMainMenu}, {.choice = 2, .target = gsClearScoresPrompt}},
               .leave = {}});
  InstallPanelScreen(states, {.state = gsClearScoresPrompt,
                              .panel = kClearPanel,
                              .prepare = {},
                              .onEsc = OnClearNo,
                              .routes = {{.choice = 1, .target = gsHighScores}},
                              .leave = {}});
  BindScreenButtons(gui, {{"b_highscore_easy", [] { OnTab(0); }},
                          {"b_highscore_medium", [] { OnTab(1); }},
                          {"b_highscore_hard", [] { OnTab(2); }},
                          {"b_highscore_back", OnBack},
                          {"b_highscore_clear", OnClear},
                          {"b_highscore_view", OnViewOnline},
                          {"b_clear_yes", OnClearYes},
                          {"b_clear_no", OnClearNo}});
}

void InstallHighScoreScreens(Game& game) { InstallHighScoreScreens(game.States(), game.Gui()); }

}  // namespace zx
