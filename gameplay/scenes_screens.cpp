// The briefing and victory screens: their state handlers, the briefing's
// two buttons and its render layer.
#include <string>

#include "gameplay/gproc.h"
#include "gameplay/scenes.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "shell/game.h"

namespace zx {

namespace {

constexpr const char* kBriefingPanel = "scr_scene_zastavka";
constexpr const char* kVictoryPanel = "scr_scene_victory";
constexpr const char* kNextButton = "b_zastavka_next";
constexpr const char* kSkipButton = "b_zastavka_skip";
constexpr int kSkipLeft = 400;
constexpr int kLastPageButtonLeft = 584;

// Music modules: the briefing's, the stage's and the ending's.
constexpr int kBriefingModule = 4;
constexpr int kStageModule = 2;
constexpr int kEndingModule = 3;

void ShowPanelInFront(Game& game, const char* name) {
  if (TGuiControl* p = game.Gui().FindControl(name)) {
    p->SetVisible(true);
    p->BringToFront();
  }
}

void HidePanelBehind(Game& game, const char* name) {
  if (TGuiControl* p = game.Gui().FindControl(name)) {
    p->SetVisible(false);
    p->SendToBack();
  }
}

}  // namespace

// The callbacks are given in the order enter, tick, leave. They and the button handlers capture
// this object, so it must outlive their use.
void SceneScreens::Install() {
  StateMachine& states = game_.States();
  states.Set(gsBriefingScene,
             {[this] { EnterBriefing(); }, [this] { TickBriefing(); }, [this] { LeaveBriefing(); }});
  states.Set(gsVictoryScene,
             {[this] { EnterVictory(); }, [this] { TickVictory(); }, [this] { LeaveVictory(); }});
  if (TGuiControl* next = game_.Gui().FindControl(kNextButton))
    next->OnClick = [this](TGuiControl&) { OnBriefingNext(); };
  if (TGuiControl* skip = game_.Gui().FindControl(kSkipButton))
    skip->OnClick = [this](TGuiControl&) { OnBriefingSkip(); };
  game_.Layers().drawBriefing = [this] { DrawBriefing(); };
}

// --- Briefing -------------------------------------------------------------

void SceneScreens::EnterBriefing() {
  Briefing.Reset();
  game_.S().ScreenTicks = 0;
  game_.States().Store(gsBriefingScene);
  ShowPanelInFront(game_, kBriefingPanel);
  // A briefing that reached its last page left this button hidden and the skip button reading
  // "Next" at 584; the following briefing has to undo both.
  if (TGuiControl* next = game_.Gui().FindControl(kNextButton)) next->SetVisible(true);
  if (TGuiControl* skip = game_.Gui().FindControl(kSkipButton)) {
    skip->SetText("Skip");
    skip->SetLeft(kSkipLeft);
  }
}

void SceneScreens::TickBriefing() {
  Session& s = game_.S();
  ++s.ScreenTicks;
  // Once the briefing has been left this tick, the rest of it belongs to
  // play: going on would set the stage up a second time.
  if (s.KeyReleased[vk::kEnter]) {
    OnBriefingSkip();
    return;
  }
  game_.StandardFrame(gsBriefingScene);
  // The frame above comes first, so tick 20000, still page 4, is shown before play starts.
  if (s.ScreenTicks >= kBriefingEndTicks) {
    StartPlay();
    return;
  }
  TGuiControl* next = game_.Gui().FindControl(kNextButton);
  // The visible next-page button doubles as the flag that the change is still due, so it is made
  // once per briefing. The remaining button keeps its handler: though it now reads "Next", it
  // starts play.
  if (s.ScreenTicks >= kBriefingLastPageTicks && next != nullptr && next->Visible()) {
    next->SetVisible(false);
    if (TGuiControl* skip = game_.Gui().FindControl(kSkipButton)) {
      skip->SetText("Next");
      skip->SetLeft(kLastPageButtonLeft);
    }
  }
}

void SceneScreens::LeaveBriefing() {
  HidePanelBehind(game_, kBriefingPanel);
  game_.Sound().SwitchMusic(kBriefingModule, kStageModule);
  game_.MouseDev().ReleaseMouse();
  game_.SetCursorVisible(false);
  // The stage setup comes last here, and StartPlay enters play only after leaving the briefing, so
  // play begins on a field that is ready.
  gproc_.SetupStageWithScenery();
}

void SceneScreens::OnBriefingNext() {
  // A click that arrives after the briefing has been left must not move ScreenTicks, which the
  // victory scene counts with too.
  if (game_.States().Current() != gsBriefingScene) return;
  game_.PlaySound("check");
  Session& s = game_.S();
  // From tick 1200 this goes to 5001, page 2; from 7000 to 10001, page 3; from 12000 to 15002,
  // page 4. Later ticks come back unchanged, so the count never goes backwards.
  s.ScreenTicks = NextPageTicks(s.ScreenTicks);
}

void SceneScreens::OnBriefingSkip() {
  if (game_.States().Current() != gsBriefingScene) return;
  game_.PlaySound("check");
  StartPlay();
}

void SceneScreens::StartPlay() {
  game_.States().LeaveState(gsBriefingScene);
  game_.States().EnterState(gsPlaying);
}

void SceneScreens::DrawBriefing() {
  const Session& s = game_.S();
  Briefing.Draw(gproc_, s.ScreenTicks, s.Stage);
  const BriefingDialogue* dialogue = DialogueBefore(s.Stage);
  const int page = BriefingPageAt(s.ScreenTicks);
  // Page and dialogue are found the same way as in the scene's own Draw, so words and portrait
  // agree. On page 0 the labels keep their last texts.
  if (dialogue == nullptr || page == 0) return;
  const std::array<std::string, 6> texts = BriefingLabelTexts((*dialogue)[static_cast<size_t>(page - 1)]);
  // All six labels are written, empty texts included, which wipes the previous speaker's words
  // when the page changes.
  for (size_t i = 0; i < texts.size(); ++i)
    if (TGuiControl* label = game_.Gui().FindControl("Dl_" + std::to_string(i + 1))) label->SetText(texts[i]);
}

// --- Victory --------------------------------------------------------------

void SceneScreens::EnterVictory() {
  Session& s = game_.S();
  game_.MouseDev().ReleaseMouse();
  game_.States().Store(gsVictoryScene);
  game_.Sound().SwitchMusic(kStageModule, kEndingModule);
  gproc_.ClearAll();
  game_.States().LeaveState(gsPlaying);
  s.ScreenTicks = 0;
  ShowPanelInFront(game_, kVictoryPanel);
  s.VictoryBackdrop = true;
}

void SceneScreens::TickVictory() {
  Session& s = game_.S();
  if (s.ScreenTicks < kVictoryTicks) ++s.ScreenTicks;
  game_.StandardFrame(gsVictoryScene);
  // The test for equality is enough because the count starts at 0, rises by one and stops at 500.
  // The 500th tick still gets its frame before the score screen takes over.
  if (s.ScreenTicks == kVictoryTicks) {
    game_.States().LeaveState(gsVictoryScene);
    game_.States().EnterState(gsYourScore);
  }
}

// Only the panel goes: VictoryBackdrop stays as EnterVictory set it, for the score screen that
// follows.
void SceneScreens::LeaveVictory() { HidePanelBehind(game_, kVictoryPanel); }

}  // namespace zx
