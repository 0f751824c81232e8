// gsBriefingScene: the talk before stages 1, 6 and 11, page by page, with
// next and skip; play starts when it is skipped or has run out.
#include <string>

#include "gameplay/gproc.h"
#include "gameplay/scenes.h"
#include "platform/gui.h"
#include "platform/input.h"
#include "platform/key_codes.h"
#include "shell/sound_use.h"
#include "shell/states.h"

namespace zx {

namespace {

constexpr const char* kBriefingPanel = "scr_scene_zastavka";
constexpr const char* kNextButton = "b_zastavka_next";
constexpr const char* kSkipButton = "b_zastavka_skip";
constexpr int kSkipLeft = 400;
constexpr int kLastPageButtonLeft = 584;

// Music modules: the briefing's and the stage's.
constexpr int kBriefingModule = 4;
constexpr int kStageModule = 2;

}  // namespace

void BriefingScreen::Enter(uint8_t) {
  Scene.Reset();
  S().ScreenTicks = 0;
  States().Store(gsBriefingScene);
  ShowPanelInFront(kBriefingPanel);
  if (TGuiControl* next = Control(kNextButton)) next->SetVisible(true);
  if (TGuiControl* skip = Control(kSkipButton)) {
    skip->SetText("Skip");
    skip->SetLeft(kSkipLeft);
  }
}

void BriefingScreen::Tick(uint8_t) {
  Session& s = S();
  ++s.ScreenTicks;
  // Once the briefing has been left this tick, the rest of it belongs to
  // play: going on would set the stage up a second time.
  if (s.KeyReleased[vk::kEnter]) {
    OnSkip();
    return;
  }
  game_.shell->StandardFrame(gsBriefingScene);
  if (s.ScreenTicks >= kBriefingEndTicks) {
    StartPlay();
    return;
  }
  TGuiControl* next = Control(kNextButton);
  if (s.ScreenTicks >= kBriefingLastPageTicks && next != nullptr && next->Visible()) {
    next->SetVisible(false);
    if (TGuiControl* skip = Control(kSkipButton)) {
      skip->SetText("Next");
      skip->SetLeft(kLastPageButtonLeft);
    }
  }
}

void BriefingScreen::Leave(uint8_t) {
  HidePanelBehind(kBriefingPanel);
  game_.sound->SwitchMusic(kBriefingModule, kStageModule);
  game_.mouse->ReleaseMouse();
  game_.shell->SetCursorVisible(false);
  gproc_.SetupStageWithScenery();
}

void BriefingScreen::Render(uint8_t, FrameLayers& L) {
  L.SpritePass(1.0f);
  L.UpdateParticles(L.Step() * 10);
  DrawBriefing();
  L.DrawGui();
  L.CursorLayer();
}

void BriefingScreen::OnNext() {
  if (States().Current() != gsBriefingScene) return;
  game_.shell->PlaySound("check");
  Session& s = S();
  s.ScreenTicks = NextPageTicks(s.ScreenTicks);
}

void BriefingScreen::OnSkip() {
  if (States().Current() != gsBriefingScene) return;
  game_.shell->PlaySound("check");
  StartPlay();
}

void BriefingScreen::StartPlay() {
  States().LeaveState(gsBriefingScene);
  States().EnterState(gsPlaying);
}

void BriefingScreen::DrawBriefing() {
  const Session& s = S();
  Scene.Draw(gproc_, s.ScreenTicks, s.Stage);
  const BriefingDialogue* dialogue = DialogueBefore(s.Stage);
  const int page = BriefingPageAt(s.ScreenTicks);
  if (dialogue == nullptr || page == 0) return;
  const std::array<std::string, 6> texts = BriefingLabelTexts((*dialogue)[static_cast<size_t>(page - 1)]);
  for (size_t i = 0; i < texts.size(); ++i)
    if (TGuiControl* label = Control("Dl_" + std::to_string(i + 1))) label->SetText(texts[i]);
}

}  // namespace zx
