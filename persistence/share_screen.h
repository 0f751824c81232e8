// The page shown after the player confirms quitting: a picture with picture
// buttons that open files with the desktop, and an exit button that unlocks
// after a countdown. Everything comes from wdata/config.ini (docs/share-page.md);
// without a valid file there is no page and quitting closes at once.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/types.h"

namespace zx {

class IDevice;
class IOpener;
class TCanvas;

// Answers whether a named file is there; the reader and the click use it.
using FileExistsFn = std::function<bool(const std::string&)>;

constexpr const char* kShareConfigFile = "wdata/config.ini";
constexpr const char* kShareFontName = "sharetext";
constexpr const char* kExitTarget = "exit";

// A picture file made into a texture of the device; released with this object.
class SharePicture {
 public:
  SharePicture() = default;
  ~SharePicture() { Release(); }
  SharePicture(SharePicture&& o) noexcept;
  SharePicture& operator=(SharePicture&& o) noexcept;
  SharePicture(const SharePicture&) = delete;
  SharePicture& operator=(const SharePicture&) = delete;

  // Reads `file` and makes it an image named after the file, drawn at most
  // maxW x maxH of it (0: the whole picture). False, with the reason, when
  // the file cannot be read or is not a picture; nothing is held then.
  bool Load(IDevice& device, const std::string& file, int maxW, int maxH, std::string& error);
  void Release();
  const TImage* Image() const { return image_.get(); }
  // The file the last Load was for, whether or not it loaded.
  const std::string& File() const { return file_; }

 private:
  IDevice* device_ = nullptr;
  std::unique_ptr<TImage> image_;
  std::string file_;
};

struct TButton {
  std::string Target;  // opened when clicked, or "exit"
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  int32_t HoverX = 0, HoverY = 0;
  int32_t InactiveX = 0, InactiveY = 0;
  std::string NormalPicture, HoverPicture, InactivePicture;
  bool Hover = false;
  bool Usable = true;    // false for the exit button until the countdown is over
  SharePicture picture;  // the picture the button showed last, reloaded when that changes
};

class TShareScreen {
 public:
  bool Valid = false;
  int32_t ButtonCount = 0;
  std::vector<TButton> Buttons;  // in file order; the first hovered one takes a click
  std::string BackgroundFile;
  SharePicture Background;
  int32_t Countdown = 0;  // tenths of a second before the exit button works
  bool ScaleByValue = false;
  int32_t FontTarget = 0;
  int32_t CountdownX = 0, CountdownY = 0;
  Argb CountdownColour = 0;
  // Why the page is not valid ("line 7: ..."); empty when it is.
  std::string Problem;

  TShareScreen() = default;
  TShareScreen(TShareScreen&&) noexcept;
  TShareScreen& operator=(TShareScreen&&) noexcept;
  ~TShareScreen();

  // Start-up: reads wdata/config.ini from the game folder, then loads the
  // background and scales the countdown font. A missing or invalid file
  // leaves the page invalid (a present but broken file is reported on stderr).
  void LoadShareScreen(IDevice& device, const FontList& fonts);
  // The same after the reading: background and font for an already parsed page.
  void PrepareShareScreen(IDevice& device, const FontList& fonts);

  // Hover := the pointer (window coordinates) is in a button's box, edges included.
  void UpdateHover(int pointerX, int pointerY);
  // The page for one frame, inside the render of the share-screen state.
  void DrawShareScreen(TCanvas& canvas, int pointerX, int pointerY);
  // The window's mouse-up in the share-screen state: the first hovered
  // button acts; "exit" calls askToClose, others open their target unless
  // it has vanished since start-up.
  void ClickShareScreen(int x, int y, IOpener& opener, const std::function<void()>& askToClose);
  // One firing of the 100 ms window timer in the share-screen state.
  void Timer1Timer() {
    if (Countdown > 0) --Countdown;
  }

  // The countdown font after scaling; null when "sharetext" is missing.
  const TFont* CountdownFont() const { return font_; }
  void SetFileExists(FileExistsFn exists) { exists_ = std::move(exists); }

 private:
  void ReleaseFont();

  IDevice* device_ = nullptr;
  FileExistsFn exists_;
  std::unique_ptr<TFont> scaledFont_;  // owned: released through device_
  const TFont* font_ = nullptr;
};

// The reader: the page as laid out in wdata/config.ini, from a text stream.
// `exists` checks every file the page names. Nothing is loaded yet.
TShareScreen ParseShareScreen(std::istream& in, const FileExistsFn& exists);

// The check the game uses: a regular file at that path (relative to the game folder).
bool ShareFileExists(const std::string& path);

// Names in the file may use "\" between folders; the game folder uses "/".
std::string ShareFileName(std::string name);

}  // namespace zx
