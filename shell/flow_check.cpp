#include "shell/flow_check.h"

#include <algorithm>
#include <vector>

#include "gameplay/scenes.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "screens/stage_flow.h"
#include "shell/game.h"

namespace zx {

namespace {

constexpr int kWindowW = 800, kWindowH = 600;

enum class Kind {
  kSliding,  // enter slides the panel in; its buttons record a choice and slide it out
  kInPlace,  // shown where the layout puts it; its buttons change the state at once
  kTimed,    // leaves by itself after `limit` ticks
};

struct Row {
  uint8_t state;
  const char* name;
  const char* panel;  // null: no panel to look for
  Kind kind;
  std::vector<const char*> exits;  // buttons, any one of which leaves
  int limit = 0;                   // timed rows: the tick of the end
  int shownFrom = 0;               // the panel appears this many ticks after the state began
  const char* edit = nullptr;      // the buttons wait for text typed here
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {gsExitToMenuPrompt,
       "gsExitToMenuPrompt",
       "scr_exittomm",
       Kind::kSliding,
       {"b_exitmm_yes", "b_exitmm_no"}},
      {gsEnterName,
       "gsEnterName",
       "scr_entername",
       Kind::kSliding,
       {"b_entername_create"},
       0,
       0,
       "edit_name1"},
      {gsLogo, "gsLogo", nullptr, Kind::kTimed, {}, 495},
      {gsMainMenu, "gsMainMenu", "scr_mainmenu", Kind::kInPlace, {"b_mainmenu_startgame", "b_mainmenu_exit"}},
      {gsHelp, "gsHelp", "scr_help", Kind::kSliding, {"b_help_back"}},
      {gsOptions, "gsOptions", "scr_options", Kind::kSliding, {"b_options_back"}},
      {gsHighScores, "gsHighScores", "scr_highscore", Kind::kSliding, {"b_highscore_back"}},
      {gsClearScoresPrompt,
       "gsClearScoresPrompt",
       "scr_clear",
       Kind::kSliding,
       {"b_clear_yes", "b_clear_no"}},
      {gsExitGamePrompt, "gsExitGamePrompt", "scr_exitgame", Kind::kSliding, {"b_exit_yes", "b_exit_no"}},
      {gsPlaying, "gsPlaying", nullptr, Kind::kInPlace, {}},
      {gsGameOver, "gsGameOver", "scr_gameover", Kind::kTimed, {}, kGameOverTicks, kGameOverPanelTick + 1},
      {gsChooseDifficulty, "gsChooseDifficulty", "scr_choosedif", Kind::kSliding, {"b_choosedif_back"}},
      {gsStageComplete,
       "gsStageComplete",
       "scr_stagecomplete",
       Kind::kSliding,
       {"b_stagecomplete_next"},
       0,
       kStageCompletePanelTick + 1},
      {gsPaused, "gsPaused", nullptr, Kind::kInPlace, {}},
      {gsCreatePlayer,
       "gsCreatePlayer",
       "scr_create",
       Kind::kSliding,
       {"b_create_create"},
       0,
       0,
       "edit_name"},
      {gsChangePlayer, "gsChangePlayer", "scr_change", Kind::kSliding, {"b_change_back", "b_change_create"}},
      {gsDeletePlayerPrompt,
       "gsDeletePlayerPrompt",
       "scr_delete",
       Kind::kSliding,
       {"b_delete_yes", "b_delete_no"}},
      {gsYourScore, "gsYourScore", "scr_yourscoreis", Kind::kSliding, {"b_yourscore_next"}},
      {gsSendScorePrompt,
       "gsSendScorePrompt",
       "scr_sendscore",
       Kind::kSliding,
       {"b_sendscore_yes", "b_sendscore_no"}},
      {gsSoundOptions, "gsSoundOptions", "scr_sound", Kind::kSliding, {"b_sound_back"}},
      {gsGraphicsOptions, "gsGraphicsOptions", "scr_graphics", Kind::kSliding, {"b_graphics_back"}},
      {gsControlsOptions, "gsControlsOptions", "scr_controls", Kind::kSliding, {"b_controls_back"}},
      {gsYourCountry,
       "gsYourCountry",
       "scr_ycountry",
       Kind::kSliding,
       {"b_ycountry_next"},
       0,
       0,
       "e_ycountry"},
      {gsShareScreen, "gsShareScreen", nullptr, Kind::kInPlace, {}},
      {gsVictoryScene, "gsVictoryScene", "scr_scene_victory", Kind::kTimed, {}, kVictoryTicks},
      {gsBriefingScene,
       "gsBriefingScene",
       "scr_scene_zastavka",
       Kind::kTimed,
       {"b_zastavka_skip"},
       kBriefingEndTicks},
  };
  return rows;
}

const Row* RowOf(uint8_t state) {
  for (const Row& r : Rows())
    if (r.state == state) return &r;
  return nullptr;
}

std::string Where(const TGuiControl& c) {
  return "(" + std::to_string(c.Left()) + ", " + std::to_string(c.Top()) + ", " + std::to_string(c.Width()) +
         "x" + std::to_string(c.Height()) + ")";
}

bool InsideWindow(const TGuiControl& c, int slack) {
  return c.Left() >= -slack && c.Top() >= -slack && c.Left() + c.Width() <= kWindowW + slack &&
         c.Top() + c.Height() <= kWindowH + slack;
}

// A button the player can use: shown, enabled and with its middle in the window.
bool Clickable(const TGuiControl* b) {
  if (!b || !b->Showing() || !b->Usable()) return false;
  const int x = b->Left() + b->Width() / 2, y = b->Top() + b->Height() / 2;
  return x >= 0 && x < kWindowW && y >= 0 && y < kWindowH;
}

// Whether the row's buttons are due: the counting screens offer theirs once
// the count has reached the score.
bool ExitsDue(Game& game, const Row& row) {
  Session& s = game.S();
  auto counted = [&](const char* label) {
    const TGuiControl* c = game.Gui().FindControl(label);
    return s.GetScore() == 0 || (c && c->Text() == std::to_string(s.GetScore()));
  };
  switch (row.state) {
    case gsStageComplete:
      return counted("sc_score");
    case gsYourScore:
      return s.ScreenTicks > kYourScoreNextTick && counted("yourscore");
    default:
      return true;
  }
}

// Any of the row's ways out that the player can use now; a button that
// waits for text counts while it shows and its edit can take the text.
bool ExitShown(Game& game, const Row& row) {
  GuiRoot& gui = game.Gui();
  const TGuiControl* edit = row.edit ? gui.FindControl(row.edit) : nullptr;
  const bool typable = edit && edit->Showing() && edit->Usable();
  for (const char* name : row.exits) {
    const TGuiControl* b = gui.FindControl(name);
    if (Clickable(b) || (typable && b && b->Showing())) return true;
  }
  return false;
}

}  // namespace

const char* StateName(uint8_t state) {
  const Row* r = RowOf(state);
  return r ? r->name : "unknown";
}

std::string FlowChecker::AfterTick(int64_t tick) {
  const uint8_t state = game_.States().Current();
  seen_.set(state);
  if (state != last_) {
    last_ = state;
    ticksIn_ = 1;
    pendingTicks_ = doneTicks_ = exitlessTicks_ = 0;
  } else {
    ++ticksIn_;
  }
  std::string what = Check(state);
  if (what.empty()) return what;
  return "flow check: tick " + std::to_string(tick) + ", state " + std::to_string(state) + " (" +
         StateName(state) + "): " + what;
}

std::string FlowChecker::Check(uint8_t state) {
  if (std::find(kStateCodes.begin(), kStateCodes.end(), state) == kStateCodes.end())
    return "not one of the state table's codes";
  const Row* row = RowOf(state);
  if (!row) return {};
  if (row->kind == Kind::kTimed && ticksIn_ > row->limit + 2)
    return "still here " + std::to_string(ticksIn_) + " ticks after it began; it ends by itself at " +
           std::to_string(row->limit);
  if (!row->panel) return {};

  const ScreenContext& ctx = game_.Ui();
  if (row->kind == Kind::kSliding) {
    if (ctx.choice.Any()) {
      // A way out was taken: a transition is under way, for a while.
      if (++pendingTicks_ > kChoiceLimit)
        return "a way out was chosen " + std::to_string(pendingTicks_) +
               " ticks ago and the screen has not changed";
      doneTicks_ = ctx.slide.SlideDone ? doneTicks_ + 1 : 0;
      if (doneTicks_ > kDoneChoiceLimit)
        return "a way out was chosen and its slide is over, yet the screen stays (no route for the choice)";
      return {};
    }
    pendingTicks_ = doneTicks_ = 0;
    if (!ctx.slide.SlideDone) {
      if (ticksIn_ > 101 + 2)
        return "the panel's slide-in has not ended after " + std::to_string(ticksIn_) + " ticks";
      return {};
    }
  }
  // These screens count their own ticks from their start.
  if (row->shownFrom > 0 && game_.S().ScreenTicks < row->shownFrom) return {};

  const TGuiControl* panel = game_.Gui().FindControl(row->panel);
  if (!panel) return std::string("its panel ") + row->panel + " is missing";
  if (!panel->Showing()) return std::string("its panel ") + row->panel + " is not shown";
  if (!InsideWindow(*panel, row->kind == Kind::kSliding ? kSlideSlack : 0))
    return std::string("its panel ") + row->panel + " at " + Where(*panel) + " lies outside the window";

  if (row->exits.empty() || !ExitsDue(game_, *row)) {
    exitlessTicks_ = 0;
    return {};
  }
  if (ExitShown(game_, *row)) {
    exitlessTicks_ = 0;
    return {};
  }
  // A counting screen offers its button on the tick after the count ends.
  if (++exitlessTicks_ <= kExitGrace) return {};
  std::string names;
  for (const char* b : row->exits) names += (names.empty() ? "" : ", ") + std::string(b);
  return "none of its ways out (" + names + ") can be clicked" +
         (row->edit ? std::string(" and the edit ") + row->edit + " cannot be typed into" : std::string());
}

}  // namespace zx
