// gsHelp: the help panel with its paged pictures and texts, drawn by a page
// sprite that lives as long as the screen is up.
#include "core/session.h"
#include "platform/gui.h"
#include "platform/key_codes.h"
#include "platform/random.h"
#include "screens/framework.h"
#include "screens/menus.h"
#include "shell/game_context.h"
#include "shell/help_pages.h"
#include "shell/states.h"

namespace zx {

namespace {
constexpr const char* kHelp = "scr_help";
}  // namespace

// Only lets go of the reference. Unlike KillPageSprite, it does not call Dead on the sprite.
HelpScreen::~HelpScreen() { page_.Reset(); }

// Looks the panel up and reads its place on every call, so a caller that asks again follows the
// panel while it slides. When the panel is missing, the result is false and left and top stay as
// they were.
bool HelpScreen::PanelOrigin(float& left, float& top) {
  TGuiControl* p = ui_.Find(kHelp);
  if (!p) return false;
  left = static_cast<float>(p->Left());
  top = static_cast<float>(p->Top());
  return true;
}

void HelpScreen::FillHelpPage() { zx::FillHelpPage(game_.session->HelpPage, titleLines_, bodyLines_); }

void HelpScreen::DrawTextList(TextList list, int align, Argb colour, float x, float y) {
  const TList_Strings& lines = list == TextList::kTitle ? titleLines_ : bodyLines_;
  zx::DrawTextList(*game_.canvas, game_.fonts->Find(kHelpFont), align, lines, colour, 0, x, y);
}

TCanvas* HelpScreen::Canvas() { return game_.canvas; }
ImageList* HelpScreen::Images() { return game_.images; }
int HelpScreen::Random(int n) { return game_.rng->Random(n); }

// Get may give null, for instance on the first visit, and then only the reset runs. That makes a
// second call harmless.
void HelpScreen::KillPageSprite() {
  if (THelp_Sprite* s = page_.Get()) s->Dead();
  page_.Reset();
}

void HelpScreen::ShowPage() {
  if (THelp_Sprite* s = page_.Get()) s->SetPage(game_.session->HelpPage);
}

void HelpScreen::OnBack() {
  ui_.PlayCheck();
  ui_.ChooseAndSlideOut(1, kHelp);
}

void HelpScreen::OnTurn(int by) {
  ui_.PlayCheck();
  int& page = game_.session->HelpPage;
  // The page stays within 0 and kHelpPages - 1 without wrapping: next on the last page still
  // clicks and shows that same page again.
  if (by > 0 && page < kHelpPages - 1) ++page;
  if (by < 0 && page > 0) --page;
  ShowPage();
}

void HelpScreen::Enter(uint8_t) {
  ui_.EnterPanel(gsHelp, kHelp);
  game_.session->HelpPage = 0;
  // The old sprite goes before page_ takes the new one; overwriting the reference first would
  // leave nothing to call Dead on.
  KillPageSprite();
  // HelpPageHost is a private base, so the conversion has to be made here inside the class; Spawn
  // could not make it.
  page_ = game_.engine->Spawn<THelp_Sprite>(0, static_cast<HelpPageHost&>(*this));
}

void HelpScreen::Tick(uint8_t) {
  ui_.StepPanelSlide(kHelp);
  if (ui_.frame) ui_.frame(gsHelp);
  // Esc takes the back button's route: choice 1, which the next line turns into the main menu.
  if (ui_.Released(vk::kEscape)) OnBack();
  ui_.ActOnChoices(kHelp, {{1, gsMainMenu}});
}

void HelpScreen::Leave(uint8_t) {
  ui_.LeavePanel(kHelp, [this] { KillPageSprite(); });
}

void HelpScreen::Render(uint8_t, FrameLayers& L) {
  L.DrawGui();
  L.SpritePass(1.0f);
  L.UpdateParticles(0.01f);
  L.ParticlePass();
  L.CursorLayer();
}

CloseAction HelpScreen::OnClose(uint8_t) const { return CloseAction::kQuitPrompt; }

void HelpScreen::Install(uint8_t code) {
  MenuScreen::Install(code);
  if (!ui_.gui) return;
  BindScreenButtons(*ui_.gui, {{"b_help_back", [this] { OnBack(); }},
                               {"b_help_previous", [this] { OnTurn(-1); }},
                               {"b_help_next", [this] { OnTurn(+1); }}});
}

}  // namespace zx
