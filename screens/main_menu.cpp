// The main menu, the help screen with its paged pictures and texts, the quit
// prompt and the first step of quitting (the share-screen state).
#include <filesystem>
#include <string>

#include "actors/help_sprites.h"
#include "gameplay/gproc.h"
#include "persistence/share_screen.h"
#include "platform/gui.h"
#include "screens/framework.h"
#include "shell/game.h"
#include "shell/help_pages.h"

namespace zx {

namespace {

constexpr const char* kMainMenu = "scr_mainmenu";
constexpr const char* kHelp = "scr_help";
constexpr const char* kQuitPrompt = "scr_exitgame";
constexpr const char* kWebShortcut = "website.url";
constexpr int kEsc = 27;

// --- help ---------------------------------------------------------------------

// What the help screen lends its page sprite: the panel's place, the page
// texts and the drawing services.
class HelpHost final : public HelpPageHost {
 public:
  bool PanelOrigin(float& left, float& top) override {
    TGuiControl* p = Screens().Find(kHelp);
    if (!p) return false;
    left = static_cast<float>(p->Left());
    top = static_cast<float>(p->Top());
    return true;
  }
  void FillHelpPage() override { zx::FillHelpPage(G().S().HelpPage, HelpTitleLines(), HelpBodyLines()); }
  void DrawTextList(TextList list, int align, Argb colour, float x, float y) override {
    const TList_Strings& lines = list == TextList::kTitle ? HelpTitleLines() : HelpBodyLines();
    zx::DrawTextList(G().Canvas(), G().Fonts().Find(kHelpFont), align, lines, colour, 0, x, y);
  }
  TCanvas* Canvas() override { return &G().Canvas(); }
  ImageList* Images() override { return &G().Images(); }
  int Random(int n) override { return G().Rng().Random(n); }
};

HelpHost g_helpHost;
SpriteRef<THelp_Sprite> g_helpSprite;

void KillHelpSprite() {
  if (THelp_Sprite* s = g_helpSprite.Get()) s->Dead();
  g_helpSprite.Reset();
}

void ShowHelpPage() {
  if (THelp_Sprite* s = g_helpSprite.Get()) s->SetPage(G().S().HelpPage);
}

void OnHelpBack() {
  PlayCheck();
  ChooseAndSlideOut(1, kHelp);
}

void OnHelpNext() {
  PlayCheck();
  int& page = G().S().HelpPage;
  if (page < kHelpPages - 1) ++page;
  ShowHelpPage();
}

void OnHelpPrevious() {
  PlayCheck();
  int& page = G().S().HelpPage;
  if (page > 0) --page;
  ShowHelpPage();
}

void EnterHelp() {
  EnterPanel(gsHelp, kHelp);
  G().S().HelpPage = 0;
  KillHelpSprite();
  g_helpSprite = G().Engine().Spawn<THelp_Sprite>(0, g_helpHost);
}

void TickHelp() {
  ScreenContext& c = Screens();
  StepPanelSlide(kHelp);
  if (c.frame) c.frame(gsHelp);
  if (c.Released(kEsc)) OnHelpBack();
  ActOnChoices(kHelp, {{1, gsMainMenu}});
}

// The picture goes with the screen, whichever way the screen is left.
void LeaveHelp() { LeavePanel(kHelp, KillHelpSprite); }

// --- quit prompt and share screen ---------------------------------------------------

void OnQuitYes() { ChooseAndSlideOut(1, kQuitPrompt); }

void OnQuitNo() {
  if (OtherChoicePending(2)) return;
  PlayCheck();
  // The main menu shows the pointer again when it is entered.
  Screens().SetCursorVisible(false);
  ChooseAndSlideOut(2, kQuitPrompt);
}

// A window close request from inside a tick; the shell allows it in the
// share-screen state once the countdown is over, and the loop then ends.
void AskToClose() {
  if (G().FormCloseQuery()) G().RequestQuit();
}

// The page is drawn only when start-up found a valid one; without it there
// is no page, and quitting closes at once.
bool SharePageShown() { return static_cast<bool>(G().Layers().drawShareScreen); }

void EnterShareScreen() {
  Screens().states->Store(gsShareScreen);
  // A fresh period, so the countdown's first tenth is a whole tenth.
  G().StartTimer1();
  Screens().SetCursorVisible(true);
  if (!SharePageShown()) {
    if (TShareScreen* page = G().Share()) page->Countdown = 0;
    AskToClose();
  }
}

void TickShareScreen() {
  ScreenContext& c = Screens();
  if (c.Released(kEsc)) AskToClose();
  if (c.frame) c.frame(gsShareScreen);
}

// --- main menu ----------------------------------------------------------------

void LeaveMainMenuFor(uint8_t target) {
  PlayCheck();
  StateMachine& states = *Screens().states;
  states.LeaveState(gsMainMenu);
  states.EnterState(target);
}

void OnMainMenuExit() { LeaveMainMenuFor(gsExitGamePrompt); }

void OnMainMenuLogo() {
  std::error_code ec;
  if (std::filesystem::exists(kWebShortcut, ec)) G().Opener().Open(kWebShortcut);
}

void EnterMainMenu() {
  ScreenContext& c = Screens();
  c.states->Store(gsMainMenu);
  c.session->Lives = 3;
  if (TGProc* g = G().Context().gproc) g->Field.ResetBonusesPending = true;
  c.SetCursorVisible(true);
  G().MouseDev().ReleaseMouse();
  if (TGuiControl* p = c.Find(kMainMenu)) {
    p->SetVisible(true);
    p->BringToFront();
  }
  if (TGuiControl* hello = c.Find("hello")) hello->SetText("Hello, " + c.session->PlayerName + "!");
}

void TickMainMenu() {
  ScreenContext& c = Screens();
  if (c.Released(kEsc)) OnMainMenuExit();
  // Drawn for the state now current, so the prompt Esc opened already has
  // its backdrop in this frame.
  if (c.frame) c.frame(c.Current());
}

void LeaveMainMenu() { LeavePanel(kMainMenu); }

}  // namespace

void InstallMainMenuScreens(Game& game) {
  // The first installer: every screen after it works in this game's context.
  ResetGameScreens(game);
  StateMachine& states = game.States();
  states.Set(gsMainMenu, {EnterMainMenu, TickMainMenu, LeaveMainMenu});
  states.Set(gsHelp, {EnterHelp, TickHelp, LeaveHelp});
  states.Set(gsShareScreen, {EnterShareScreen, TickShareScreen, nullptr});
  InstallPanelScreen(states, {.state = gsExitGamePrompt,
                              .panel = kQuitPrompt,
                              .onEsc = OnQuitNo,
                              .routes = {{1, gsShareScreen}, {2, gsMainMenu}}});

  BindScreenButtons(game.Gui(), {
                                    {"b_mainmenu_highscore",
                                     [] {
                                       G().S().HighScoreView = 0;
                                       LeaveMainMenuFor(gsHighScores);
                                     }},
                                    {"b_mainmenu_options", [] { LeaveMainMenuFor(gsOptions); }},
                                    {"b_mainmenu_help", [] { LeaveMainMenuFor(gsHelp); }},
                                    {"b_mainmenu_exit", OnMainMenuExit},
                                    {"b_mainmenu_presshere", [] { LeaveMainMenuFor(gsChangePlayer); }},
                                    {"b_mainmenu_logo", OnMainMenuLogo},
                                    {"b_help_back", OnHelpBack},
                                    {"b_help_previous", OnHelpPrevious},
                                    {"b_help_next", OnHelpNext},
                                    {"b_exit_yes", OnQuitYes},
                                    {"b_exit_no", OnQuitNo},
                                });
}

}  // namespace zx
