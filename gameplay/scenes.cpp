// The briefing's dialogue and animated portraits, and what the two scene
// screens share. The screens are briefing_scene.cpp and victory_scene.cpp.
#include "gameplay/scenes.h"

#include <string>

#include "gameplay/gproc.h"
#include "platform/gui.h"
#include "shell/states.h"

namespace zx {

namespace {

constexpr BriefingDialogue kBeforeStage1 = {{
    {Speaker::kGeneral, {"Soldier! Report ", "the situation!", nullptr}},
    {Speaker::kHero, {"Our troops have stormed", "ashore and have occupied ", "the coastal strip."}},
    {Speaker::kGeneral, {"Build the redoubts and", "dig in on the occupied", "ground."}},
    {Speaker::kHero, {"Yes, Sir! We're awaiting", "the German counteroffensive.", nullptr}},
}};

constexpr BriefingDialogue kBeforeStage6 = {{
    {Speaker::kHero, {"We're holding the position ", "ashore and gaining ground ", "deeper inland."}},
    {Speaker::kGeneral, {"Watch out! The word is that ", "the enemy has requested ", "air support."}},
    {Speaker::kHero, {"Our troops have taken cover ", "in the forest near the ", "town."}},
    {Speaker::kGeneral, {"You must stay on ", "high alert!", nullptr}},
}};

// Pages 3 and 4 are both the general's, so the speaker must come from the page itself, not from an
// odd or even page number.
constexpr BriefingDialogue kBeforeStage11 = {{
    {Speaker::kGeneral, {"Any news from the ", "battle area?", nullptr}},
    {Speaker::kHero, {"Our troops are close by ", "the town and are getting ", "ready for the attack."}},
    {Speaker::kGeneral,
     {"Here the enemy has massed ", "its main effort. They will ", "fight hard to hold the town."}},
    {Speaker::kGeneral, {"We will strike hard and take ", "the position at all costs!", nullptr}},
}};

// Portrait pieces, top-left positions on the 800x600 screen.
constexpr float kGeneralMouthX = 191, kGeneralMouthY = 300;
constexpr float kGeneralBalloonX = 300, kGeneralBalloonY = 0;
constexpr float kHeroEyesX = 492, kHeroEyesY = 288;
constexpr float kHeroMouthX = 506, kHeroMouthY = 362;
constexpr float kHeroBalloonX = 0, kHeroBalloonY = 0;
// Periods in screen ticks: a piece changes when the count is an exact multiple. After a jump to
// tick 5001 in the briefing before stage 6, the general's mouth waits until 5050.
constexpr int kGeneralMouthTicks = 50;
constexpr int kHeroMouthTicks = 30;
constexpr int kHeroEyesTicks = 50;
constexpr int kEyesUp = 5;

// Without a canvas nothing is drawn, yet the callers still step their frames and draw their random
// number, so the animation state runs the same in a test.
void Picture(const PlayContext& ctx, const char* image, int pattern, float x, float y) {
  if (ctx.canvas) ctx.canvas->DrawImage(ctx.Image(image), pattern, x, y, kFxBlend);
}

// A portrait standing on the bottom edge; `right` puts it in the right corner.
void Portrait(const PlayContext& ctx, const char* image, bool right) {
  // The image is looked up first because its pattern size sets the position: a pattern 300 wide
  // and 400 high goes to x 500, y 200 in the right corner.
  const TImage* img = ctx.Image(image);
  if (!img || !ctx.canvas) return;
  const float x = right ? static_cast<float>(kScreenWidth - img->patternWidth) : 0.0f;
  ctx.canvas->DrawImage(img, 0, x, static_cast<float>(kScreenHeight - img->patternHeight), kFxBlend);
}

}  // namespace

const BriefingDialogue* DialogueBefore(int stage) {
  switch (stage) {
    case 1:
      return &kBeforeStage1;
    case 6:
      return &kBeforeStage6;
    case 11:
      return &kBeforeStage11;
    default:
      return nullptr;
  }
}

std::array<std::string, 6> BriefingLabelTexts(const DialoguePage& page) {
  std::array<std::string, 6> texts;
  const size_t first = page.speaker == Speaker::kHero ? 0 : 3;
  // A std::string must not be built from a null pointer, so a null line leaves its entry empty.
  // The general's second line, i = 1, goes to entry 4, label Dl_5.
  for (size_t i = 0; i < page.lines.size(); ++i)
    if (page.lines[i] != nullptr) texts[first + i] = page.lines[i];
  return texts;
}

void TBriefingScene::Draw(TGProc& gproc, int screenTicks, int stage) {
  gproc.DrawBackdrop();
  gproc.DrawSceneryOverlay();
  const BriefingDialogue* dialogue = DialogueBefore(stage);
  const int page = BriefingPageAt(screenTicks);
  // Page 0 has to be turned away before the lookup below, where page - 1 would become a huge
  // index. Backdrop and scenery are drawn by then, so a stage without a dialogue still shows its
  // field.
  if (dialogue == nullptr || page == 0) return;
  if ((*dialogue)[static_cast<size_t>(page - 1)].speaker == Speaker::kGeneral) {
    DrawGeneral(gproc.Ctx, screenTicks);
  } else {
    DrawHero(gproc.Ctx, screenTicks);
  }
}

void TBriefingScene::DrawGeneral(const PlayContext& ctx, int screenTicks) {
  Portrait(ctx, "gszast_general", false);
  Picture(ctx, "gszast_general_rot", GeneralMouth, kGeneralMouthX, kGeneralMouthY);
  // The flip comes after the mouth is drawn, so the new frame shows from the next call. It relies
  // on one draw per tick: two draws at tick 50 would flip twice and end on the old frame.
  if (screenTicks % kGeneralMouthTicks == 0) GeneralMouth = 1 - GeneralMouth;
  Picture(ctx, "gszast_oblaco_2", 0, kGeneralBalloonX, kGeneralBalloonY);
}

void TBriefingScene::DrawHero(const PlayContext& ctx, int screenTicks) {
  Portrait(ctx, "gszast_kobrik", true);
  Picture(ctx, "gszast_kobrik_glaz", 0, kHeroEyesX, kHeroEyesY - static_cast<float>(EyeShift));
  Picture(ctx, "gszast_kobrik_rot", HeroMouth, kHeroMouthX, kHeroMouthY);
  // Both ends are tested after the step, so the frame stays within 0..2. When the hero speaks
  // first, the mouth reaches 1 at tick 30, 2 at 60, 1 at 90 and 0 at 120, where it starts to open
  // again.
  if (screenTicks % kHeroMouthTicks == 0) {
    HeroMouth += HeroMouthOpening ? 1 : -1;
    if (HeroMouth >= 2) HeroMouthOpening = false;
    if (HeroMouth <= 0) HeroMouthOpening = true;
  }
  Picture(ctx, "gszast_oblaco", 0, kHeroBalloonX, kHeroBalloonY);
  // The glance is the briefing's only draw on the game's generator.
  if (screenTicks % kHeroEyesTicks == 0) EyeShift = ctx.Random(2) == 0 ? kEyesUp : 0;
}

}  // namespace zx

namespace zx {

// --- the scene screens' shared steps and their owner ----------------------------

TGuiControl* SceneScreen::Control(const std::string& name) const {
  return game_.gui ? game_.gui->FindControl(name) : nullptr;
}

void SceneScreen::ShowPanelInFront(const char* name) const {
  if (TGuiControl* p = Control(name)) {
    p->SetVisible(true);
    p->BringToFront();
  }
}

void SceneScreen::HidePanelBehind(const char* name) const {
  if (TGuiControl* p = Control(name)) {
    p->SetVisible(false);
    p->SendToBack();
  }
}

void SceneScreens::Install() {
  if (game_.states) {
    // The table and the button handlers hold bare pointers into this object, so it must stay at
    // one address while they are in use.
    game_.states->SetScreen(gsBriefingScene, &briefing_);
    game_.states->SetScreen(gsVictoryScene, &victory_);
  }
  if (!game_.gui) return;
  if (TGuiControl* next = game_.gui->FindControl("b_zastavka_next"))
    next->OnClick = [this](TGuiControl&) { briefing_.OnNext(); };
  if (TGuiControl* skip = game_.gui->FindControl("b_zastavka_skip"))
    skip->OnClick = [this](TGuiControl&) { briefing_.OnSkip(); };
}

SceneScreens::~SceneScreens() {
  // The table must not keep serving a code with a screen that is gone.
  if (!game_.states) return;
  // Only this object's own screen is taken out; one that has since replaced it in the table stays.
  if (game_.states->ScreenOf(gsBriefingScene) == &briefing_)
    game_.states->SetScreen(gsBriefingScene, nullptr);
  if (game_.states->ScreenOf(gsVictoryScene) == &victory_) game_.states->SetScreen(gsVictoryScene, nullptr);
}

}  // namespace zx
