// The animated picture of a help page, which also draws the page's title
// and body text and follows the help panel wherever its slide has put it.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/sprite.h"

namespace zx {

constexpr int kHelpPageCount = 19;  // pages 0..18; 18 is the about page

// What the help screen lends its sprite. The screen owns the host and keeps
// it alive as long as the sprite; the sprite never reaches for the GUI itself.
class HelpPageHost {
 public:
  enum class TextList { kTitle, kBody };
  virtual ~HelpPageHost() = default;
  // The help panel's Left and Top now; false while the panel is missing.
  virtual bool PanelOrigin(float& left, float& top) = 0;
  // Refills both text lists for the session's current help page.
  virtual void FillHelpPage() = 0;
  // Draws one list in the small font with line gap 0; align 0 left, 2 centred.
  virtual void DrawTextList(TextList list, int align, Argb colour, float x, float y) = 0;
  virtual TCanvas* Canvas() = 0;
  virtual ImageList* Images() = 0;
  // The game's generator (page 8 picks one of five mushrooms).
  virtual int Random(int n) = 0;
};

class THelp_Sprite : public TAnimatedSprite {
 public:
  // The help screen on opening, with page 0; placed at the panel + (70, 120).
  THelp_Sprite(TSpriteEngine* engine, int page, HelpPageHost& host);
  void Dead() override;  // the inherited Dead only
  // Every tick of the help screen, whatever the game state: page text,
  // placement relative to the panel, animation.
  void Move(float delta) override;
  // The next and previous buttons: the page's picture, speed and scale; the
  // animation position carries over except on the mushroom page.
  void SetPage(int page);

  int Page = 0;

 private:
  HelpPageHost* host_;
};

}  // namespace zx
