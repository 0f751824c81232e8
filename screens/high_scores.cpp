/*
 * Keeps the local score tables and runs the two panels that show and clear them. InsertHighScore
 * slots a score into the session's tables; the screens read those tables and, on a yes at the
 * prompt, reset them. One object serves both state codes and branches on the code it is given. The
 * chosen tab lives in the session as HighScoreView, so it outlasts a trip to the prompt. The
 * buttons that leave a panel do not switch state themselves: they pass a choice number to the
 * slide-out, and the pairs in Tick map it to the next state.
 */
#include "screens/high_scores.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "core/session.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/states.h"

namespace zx {

namespace {

constexpr const char* kPanel = "scr_highscore";
constexpr const char* kClearPanel = "scr_clear";
constexpr const char* kTabs[kDifficulties] = {"b_highscore_easy", "b_highscore_medium", "b_highscore_hard"};

// Scores are stored as text. Text that does not begin with a number counts as 0, so any score of 0
// or more can take such a row.
int StoredScore(const HighScoreRow& r) { return static_cast<int>(std::strtol(r.Score.c_str(), nullptr, 10)); }

}  // namespace

// The search stops at the first row that is not higher. With rows 900, 500, 500, 100 and a new
// 500, `at` becomes 1: the new entry takes index 1, the two old 500s move to 2 and 3, and the 100
// to 4. This relies on the table being sorted from high to low, and keeps it so.
bool InsertHighScore(Session& s, const std::string& name, int score, int difficulty) {
  if (difficulty < 0 || difficulty >= kDifficulties) return false;
  auto& table = s.HighScoreTable[static_cast<size_t>(difficulty)];
  int at = -1;
  for (int r = 0; r < kHighScoreRows && at < 0; ++r)
    if (StoredScore(table[static_cast<size_t>(r)]) <= score) at = r;
  if (at < 0) return false;
  // Only the name and the score move; each row keeps its place number.
  for (int r = kHighScoreRows - 1; r > at; --r) {
    // Works from the bottom row up, so each entry is copied down before its own row is
    // overwritten. Going downwards would repeat the entry at `at` through all the rows below.
    table[static_cast<size_t>(r)].Name = table[static_cast<size_t>(r - 1)].Name;
    table[static_cast<size_t>(r)].Score = table[static_cast<size_t>(r - 1)].Score;
  }
  table[static_cast<size_t>(at)].Name = name;
  table[static_cast<size_t>(at)].Score = std::to_string(score);
  return true;
}

// --- the screens ------------------------------------------------------------

HighScoreScreens::~HighScoreScreens() {
  if (!ui_.states) return;
  // The table holds plain pointers to this object, so they are cleared before it goes. A code that
  // another screen has since taken over is left alone.
  for (uint8_t code : {gsHighScores, gsClearScoresPrompt})
    if (ui_.states->ScreenOf(code) == this) ui_.states->SetScreen(code, nullptr);
}

void HighScoreScreens::SetText(const std::string& name, const std::string& text) const {
  if (TGuiControl* c = ui_.Find(name)) c->SetText(text);
}

void HighScoreScreens::SetVisible(const std::string& name, bool visible) const {
  if (TGuiControl* c = ui_.Find(name)) c->SetVisible(visible);
}

// All three glyphs alike, so the tab keeps its look whatever the pointer does.
void HighScoreScreens::SetGlyphs(const std::string& name, int glyph) const {
  // The cast gives null both for a missing control and for one that is not a button, so either is
  // skipped.
  if (auto* b = dynamic_cast<TGuiButton*>(ui_.Find(name)))
    b->NormalGlyph = b->ClickedGlyph = b->DisabledGlyph = glyph;
}

void HighScoreScreens::ShowTable(uint8_t view) {
  Session* s = ui_.session;
  // The view indexes the session's tables, so anything past the last difficulty is turned away
  // before the first access.
  if (!s || view >= kDifficulties) return;
  // Glyph 1 marks the tab on show, glyph 0 the others.
  for (int d = 0; d < kDifficulties; ++d) SetGlyphs(kTabs[d], d == view ? 1 : 0);
  const auto& table = s->HighScoreTable[view];
  for (int r = 1; r <= kHighScoreRows; ++r) {
    // Control names count from 1 and the table from 0: "name1" and "score1" show row 0.
    const HighScoreRow& row = table[static_cast<size_t>(r - 1)];
    SetText("name" + std::to_string(r), row.Name);
    SetText("score" + std::to_string(r), row.Score);
  }
  // The headings t<column>_<difficulty + 1> belong to one table each.
  for (int col = 1; col <= 3; ++col)
    for (int d = 0; d < kDifficulties; ++d)
      SetVisible("t" + std::to_string(col) + "_" + std::to_string(d + 1), d == view);
}

void HighScoreScreens::OnTab(uint8_t view) {
  ui_.PlayCheck();
  // Stored as well as shown, because PrepareHighScores and OnViewOnline read the view from the
  // session.
  if (Session* s = ui_.session) s->HighScoreView = view;
  ShowTable(view);
}

// Back 1, clear 2.
void HighScoreScreens::OnChoice(int n) {
  ui_.PlayCheck();
  // Tick turns the number into the next state: 1 to the main menu, 2 to the clear prompt.
  ui_.ChooseAndSlideOut(n, kPanel);
}

// The table shown, which need not be the last game's difficulty.
void HighScoreScreens::OnViewOnline() {
  ui_.PlayCheck();
  const Session* s = ui_.session;
  if (!s || !viewOnline_) return;
  viewOnline_(s->HighScoreView);
}

void HighScoreScreens::OnClearYes() {
  ui_.PlayCheck();
  // The reset is all that sets yes apart from no. Both then slide out with choice 1, which returns
  // to the scores, where entry fills the table afresh.
  if (Session* s = ui_.session) ResetHighScores(*s);
  ui_.ChooseAndSlideOut(1, kClearPanel);
}

void HighScoreScreens::OnClearNo() {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kClearPanel);
}

// Without a session ShowTable returns at once, but the place numbers are still written. They are
// the same for each difficulty, so a change of tab need not touch them.
void HighScoreScreens::PrepareHighScores() {
  const Session* s = ui_.session;
  ShowTable(s ? s->HighScoreView : 0);
  for (int r = 1; r <= kHighScoreRows; ++r) SetText("n" + std::to_string(r), std::to_string(r));
}

void HighScoreScreens::Enter(uint8_t code) {
  if (code == gsHighScores) ui_.EnterPanel(code, kPanel, [this] { PrepareHighScores(); });
  if (code == gsClearScoresPrompt) ui_.EnterPanel(code, kClearPanel);
}

void HighScoreScreens::Tick(uint8_t code) {
  if (code == gsHighScores)
    ui_.TickPanel(code, kPanel, [this] { OnChoice(1); },
                  {{.choice = 1, .target = gsMainMenu}, {.choice = 2, .target = gsClearScoresPrompt}});
  if (code == gsClearScoresPrompt)
    ui_.TickPanel(code, kClearPanel, [this] { OnClearNo(); }, {{.choice = 1, .target = gsHighScores}});
}

void HighScoreScreens::Leave(uint8_t code) { ui_.LeavePanel(code == gsHighScores ? kPanel : kClearPanel); }

void HighScoreScreens::Render(uint8_t code, FrameLayers& L) {
  if (code != gsHighScores) {
    DefaultRow(L);
    return;
  }
  // The table lies over the moving menu backdrop.
  L.Backdrop("back", kFxCopy);
  L.SpritePass(L.Step());
  L.DrawGui();
  L.UpdateParticles(L.Step() * 10);
  L.ParticlePass();
  L.CursorLayer();
}

CloseAction HighScoreScreens::OnClose(uint8_t) const { return CloseAction::kQuitPrompt; }

BackdropScene HighScoreScreens::MovingBackdrop(uint8_t code) const {
  return code == gsHighScores ? BackdropScene::kMenu : BackdropScene::kNone;
}

// The two halves are independent: without a GUI the codes are still registered. The handlers hold
// a plain `this`, so the object has to live as long as its buttons can be clicked.
void HighScoreScreens::Install() {
  if (ui_.states)
    for (uint8_t code : {gsHighScores, gsClearScoresPrompt}) ui_.states->SetScreen(code, this);
  if (!ui_.gui) return;
  BindScreenButtons(*ui_.gui, {{"b_highscore_easy", [this] { OnTab(0); }},
                               {"b_highscore_medium", [this] { OnTab(1); }},
                               {"b_highscore_hard", [this] { OnTab(2); }},
                               {"b_highscore_back", [this] { OnChoice(1); }},
                               {"b_highscore_clear", [this] { OnChoice(2); }},
                               {"b_highscore_view", [this] { OnViewOnline(); }},
                               {"b_clear_yes", [this] { OnClearYes(); }},
                               {"b_clear_no", [this] { OnClearNo(); }}});
}

}  // namespace zx
