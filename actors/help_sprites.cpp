/*
 * Drives the picture and text of one help page. SetPage turns a page number into an image, a frame
 * speed and a scale; each Move has the host refill and draw the text, puts the sprite back at its
 * spot on the panel and then advances the animation. The text follows the session's current page
 * while the layout follows Page, so turning a page has to change both.
 */
#include "actors/help_sprites.h"

namespace zx {

namespace {

constexpr Argb kTitleColour = 0xFF10DDBD;
constexpr Argb kBodyColour = 0xFCA6F5FB;

struct PagePicture {
  const char* image;
  float animSpeed;
  float scale;
};

// Pages 0..18, each bonus beside the text that explains it; page 8 picks one
// of five mushrooms instead of its entry.
constexpr PagePicture kPictures[kHelpPageCount] = {
    {"kobrik_diwet", 0.005f, 1.0f}, {"nemec_1_left", 0.05f, 0.7f},  {"nemec_2_right", 0.05f, 0.7f},
    {"nemec_3_bomba", 0.05f, 0.7f}, {"nemec_4_right", 0.05f, 0.7f}, {"nemec_5", 0.05f, 0.7f},
    {"nemec_6", 0.05f, 0.7f},       {"nemec_7_ogon", 0.02f, 0.7f},  {"grib_1", 0.005f, 0.7f},
    {"bonus_7", 0.05f, 0.7f},       {"bonus_lopata", 0.05f, 0.7f},  {"bonus_x5", 0.05f, 0.7f},
    {"bonus_zamedl", 0.05f, 0.7f},  {"bonus_rocket", 0.05f, 0.7f},  {"bonus_4", 0.05f, 0.7f},
    {"bonus_gun", 0.05f, 0.7f},     {"bonus_magnit", 0.05f, 0.7f},  {"bonus_gr_plus", 0.05f, 0.7f},
    {"zvezda", 0.05f, 0.5f},
};

constexpr const char* kMushrooms[5] = {"grib_1", "grib_2", "grib_3", "grib_4", "grib_5"};
constexpr int kMushroomPage = 8;
constexpr int kAbout = 18;

}  // namespace

THelp_Sprite::THelp_Sprite(TSpriteEngine* engine, int page, HelpPageHost& host)
    : TAnimatedSprite(engine), host_(&host) {
  SetName("help");
  SetPage(page);
  OffsetX = -static_cast<float>(VisibleWidth()) / 2;
  OffsetY = -static_cast<float>(VisibleHeight()) / 2;
  // Replaces the scale SetPage has just taken from the table; page 0's entry is 1.0 too, so for
  // that page nothing changes.
  ScaleX = ScaleY = 1.0f;
  float left = 0, top = 0;
  if (host_->PanelOrigin(left, top)) {
    SetX(left + 70);
    SetY(top + 120);
  }
}

void THelp_Sprite::Dead() { TAnimatedSprite::Dead(); }

void THelp_Sprite::SetPage(int page) {
  Page = page;
  AnimSpeed = 0.05f;
  // A page outside 0..18 is still stored in Page but keeps the former image and scale, at speed
  // 0.05.
  if (page >= 0 && page < kHelpPageCount) {
    const PagePicture& p = kPictures[page];
    if (page == kMushroomPage) {
      SetImageName(kMushrooms[host_->Random(5)]);
      AnimPos = 0;
    } else {
      SetImageName(p.image);
    }
    AnimSpeed = p.animSpeed;
    ScaleX = ScaleY = p.scale;
  }
  // Half the size of the new picture, so this has to come after SetImageName.
  OffsetX = -static_cast<float>(PatternWidth()) / 2;
  OffsetY = -static_cast<float>(PatternHeight()) / 2;
  SetAnim(ImageName(), 0, PatternCount(), AnimSpeed, true, false, true, 0);
}

void THelp_Sprite::Move(float delta) {
  host_->FillHelpPage();
  float left = 0, top = 0;
  // Without a panel there is neither text nor placement, but the animation below still runs.
  if (host_->PanelOrigin(left, top)) {
    using TL = HelpPageHost::TextList;
    if (Page == kAbout) {
      host_->DrawTextList(TL::kTitle, 0, kTitleColour, left + 100, top + 60);
      host_->DrawTextList(TL::kBody, 2, kBodyColour, left + 60, top + 90);
    } else {
      host_->DrawTextList(TL::kTitle, 0, kTitleColour, left + 110, top + 60);
      host_->DrawTextList(TL::kBody, 0, kBodyColour, left + 110, top + 90);
    }
    if (Page == 0) {
      SetX(left + 70);
      SetY(top + 100);
      // The walker stands in front of the resting shooter, as the pair looks in play.
      if (TCanvas* canvas = host_->Canvas()) {
        const TImage* walker = host_->Images() ? host_->Images()->FindImage("kobrik") : nullptr;
        canvas->DrawImage(walker, 1, X - 39, Y - 75, kFxBlend);
      }
    } else if (Page >= 1 && Page <= 17) {
      SetX(left + 70);
      SetY(top + 120);
    } else if (Page == kAbout) {
      // Half the scaled size is added because X and Y mark the picture's centre: a visible width
      // of 200 at scale 0.5 gives left + 35 + 50.
      SetX(left + 35 + static_cast<float>(VisibleWidth()) * ScaleX / 2);
      SetY(top + 60 + static_cast<float>(VisibleHeight()) * ScaleY / 2);
    }
  }
  TAnimatedSprite::Move(delta);
}

}  // namespace zx
