// Data/gfx.fgg: the layout reader, its round trip, and the controls the
// loader builds from an accepted layout, drawn and clicked once.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/gui_classes.h"
#include "fuzz/fuzz_check.h"
#include "platform/canvas.h"
#include "platform/gui.h"
#include "platform/gui_control.h"
#include "platform/gui_loader.h"
#include "platform/image.h"
#include "platform/input.h"

namespace {

// Pictures and fonts under the names the game's layout uses (sizes as the
// generator makes them), so drawing and text metrics take their real paths.
struct Resources {
  zx::ImageList images;
  zx::FontList fonts;
  Resources() {
    const struct {
      const char* name;
      int w, h, count;
    } kImages[] = {{"gui_button", 240, 44, 4},          {"gui_button_mid", 180, 44, 4},
                   {"gui_button_small", 150, 40, 4},    {"gui_button_square", 44, 40, 4},
                   {"gui_button_link", 240, 28, 4},     {"gui_tab", 150, 36, 3},
                   {"gui_toggle", 340, 48, 3},          {"gui_logo", 300, 150, 4},
                   {"gui_panel_mainmenu", 360, 390, 1}, {"gui_panel_help", 600, 316, 1}};
    for (const auto& i : kImages) {
      auto img = std::make_unique<zx::TImage>();
      img->name = i.name;
      img->patternWidth = i.w;
      img->patternHeight = i.h;
      img->patternCount = i.count;
      img->textureWidth = i.w * i.count;
      img->textureHeight = i.h;
      images.Add(std::move(img));
    }
    const struct {
      const char* name;
      int size;
    } kFonts[] = {{"PumpDemiBoldLet", 17}, {"PumpDemiBoldLet-30", 30}, {"PauseText", 72}};
    for (const auto& f : kFonts) {
      auto font = std::make_unique<zx::TFont>();
      font->name = f.name;
      font->size = f.size;
      fonts.Add(std::move(font));
    }
  }
};

void Visit(zx::GuiRoot& root, zx::TGuiControl& c, int depth) {
  if (depth > zx::kGuiLayoutMaxDepth + 2) return;
  for (int i = 0; i < c.ChildCount(); ++i) {
    zx::TGuiControl* child = c.ChildAt(i);
    // The centre, worked out wide: the layout may hold any coordinates.
    const int x =
        static_cast<int>(std::clamp<int64_t>(int64_t{child->Left()} + child->Width() / 2, -1000, 2000));
    const int y =
        static_cast<int>(std::clamp<int64_t>(int64_t{child->Top()} + child->Height() / 2, -1000, 2000));
    root.PointerMove(x, y);
    root.MouseButton(x, y, 0, true);
    root.MouseButton(x, y, 0, false);
    Visit(root, *child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zx::GuiLayout layout;
  std::string error;
  if (!zx::ParseLayout(data, size, layout, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(layout.controls.empty());
    return 0;
  }
  // Every byte is accounted for, so writing it again gives the same file.
  const std::vector<uint8_t> again = zx::SerializeLayout(layout);
  FUZZ_CHECK(again.size() == size && std::equal(again.begin(), again.end(), data));

  static Resources res;
  zx::GuiRoot root(&res.images, &res.fonts);
  zx::RecordingCanvas canvas;
  root.SetCanvas(&canvas);
  zx::GuiLoadReport report;
  zx::BuildGuiLayout(root.Top(), layout, zx::GameGuiClasses(nullptr), &report);
  root.UpdateGui();
  root.DrawGui(canvas);
  Visit(root, root.Top(), 0);
  root.KeyDown(0x25, false);  // left
  root.KeyPress('a');
  root.KeyDown(0x08, false);  // backspace
  root.DrawGui(canvas);
  root.Clear();
  return 0;
}
