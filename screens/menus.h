// The menu side's own screens: the logo, the main menu, the help pages, the
// quit prompt and the share screen that ends the program. Each state is one
// Screen in a file named after it; MenuScreens (screens/screens.h) owns them,
// registers them on the state table and has them bind their buttons.
#pragma once

#include <cstdint>
#include <functional>

#include "actors/help_sprites.h"
#include "platform/sprite.h"
#include "shell/help_pages.h"
#include "shell/screen.h"

namespace zx {

struct GameContext;
struct ScreenContext;
class TMenuSprite;

// What every menu screen holds, handed over at construction.
class MenuScreen : public Screen {
 public:
  MenuScreen(GameContext& game, ScreenContext& ui) : game_(game), ui_(ui) {}

  // Start-up, once the layout is loaded: `code` is served by this screen
  // from now on. The screens with buttons bind them here too.
  virtual void Install(uint8_t code);
  // Takes the screen off the table for every code it serves.
  void Uninstall();

 protected:
  GameContext& game_;
  ScreenContext& ui_;
};

// gsLogo (3), logo.cpp: the logo fades in and out, then the first screen.
class LogoScreen final : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;
  void Enter(uint8_t code) override;  // the logo picture, transparent
  void Tick(uint8_t code) override;   // fades, renders, presents; ends itself at tick 495
  void Leave(uint8_t code) override;  // the picture goes
  void Render(uint8_t code, FrameLayers& layers) override;

  // The logo's end: the name entry for a new player, else the main menu.
  void End();

 private:
  TMenuSprite* picture_ = nullptr;  // exists only in this state
};

// gsMainMenu (4), main_menu.cpp.
class MainMenuScreen final : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;
  void Install(uint8_t code) override;
  // Three lives, the bonuses reset for the next game, the pointer shown and free.
  void Enter(uint8_t code) override;
  void Tick(uint8_t code) override;  // Esc opens the quit prompt
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  BackdropScene MovingBackdrop(uint8_t code) const override;
  TickFrame FrameOf(uint8_t) const override { return {.pollKeys = true}; }

 private:
  void LeaveFor(uint8_t target);
  void OnLogo();
};

// gsHelp (6), help.cpp: paged pictures and texts over the help panel.
class HelpScreen final : public MenuScreen, private HelpPageHost {
 public:
  using MenuScreen::MenuScreen;
  ~HelpScreen() override;
  void Install(uint8_t code) override;
  void Enter(uint8_t code) override;  // page 0, with a fresh page sprite
  void Tick(uint8_t code) override;   // Esc is back
  void Leave(uint8_t code) override;  // the page sprite goes, whichever way the screen is left
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;
  TickFrame FrameOf(uint8_t) const override { return {.bottom = TickFrame::Bottom::kMenuBackdrop}; }

 private:
  // What the page sprite borrows: the panel's place, the texts, the drawing.
  bool PanelOrigin(float& left, float& top) override;
  void FillHelpPage() override;
  void DrawTextList(TextList list, int align, Argb colour, float x, float y) override;
  TCanvas* Canvas() override;
  ImageList* Images() override;
  int Random(int n) override;

  void KillPageSprite();
  void ShowPage();
  void OnBack();
  void OnTurn(int by);  // next +1, previous -1

  SpriteRef<THelp_Sprite> page_;
  // The two text lists of the page being shown, kept while the game runs.
  TList_Strings titleLines_, bodyLines_;
};

// gsExitGamePrompt (10), exit_game_prompt.cpp: yes leads to the share
// screen, no (or Esc) back to the main menu.
class ExitGamePromptScreen final : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;
  void Install(uint8_t code) override;
  void Enter(uint8_t code) override;
  void Tick(uint8_t code) override;
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  TickFrame FrameOf(uint8_t) const override { return {.bottom = TickFrame::Bottom::kMenuBackdrop}; }

 private:
  void OnYes();
  void OnNo();
};

// gsShareScreen (31), share_screen.cpp: the page shown on quitting, which
// counts down before the program may close.
class ShareScreenState final : public MenuScreen {
 public:
  // `closeQuery` is the window's close request (true: the close goes ahead).
  ShareScreenState(GameContext& game, ScreenContext& ui, std::function<bool()> closeQuery)
      : MenuScreen(game, ui), closeQuery_(std::move(closeQuery)) {}
  // The 100 ms timer with a fresh period; without a page, closes at once.
  void Enter(uint8_t code) override;
  void Tick(uint8_t code) override;  // Esc asks to close
  void Leave(uint8_t code) override;
  void Render(uint8_t code, FrameLayers& layers) override;
  CloseAction OnClose(uint8_t code) const override;

 private:
  bool PageShown() const;
  void AskToClose();

  std::function<bool()> closeQuery_;
};

}  // namespace zx
