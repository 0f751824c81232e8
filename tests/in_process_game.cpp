/*
 * Runs a whole zx::Game inside the test's own process, with the scratch folder as the process's
 * working directory for as long as the game lives. The game owns the recording device and opener;
 * raw pointers to both stay here so that tests can query them. Frame queries read only the last
 * frame the device kept, while the sprite count asks the engine directly.
 */
#include "in_process_game.h"

#include <utility>

#include "platform/gui.h"

namespace zxtest {

InProcessGame::InProcessGame(const GameDir& dir) : InProcessGame(dir, zx::HarnessOptions{}) {}

// back_ is set before the body changes folder, so it holds the folder to return to.
InProcessGame::InProcessGame(const GameDir& dir, zx::HarnessOptions options)
    : back_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir.Path());
  zx::GameConfig cfg;
  cfg.options = std::move(options);
  cfg.options.headless = true;
  if (!cfg.options.seed) cfg.options.seed = 1;
  cfg.options.uncapped = true;
  auto device = std::make_unique<zx::NullDevice>();
  // Taken before the move, which empties `device`.
  device_ = device.get();
  cfg.device = std::move(device);
  auto opener = std::make_unique<zx::RecordingOpener>();
  opener_ = opener.get();
  cfg.opener = std::move(opener);
  game_ = std::make_unique<zx::Game>(std::move(cfg));
  int code = 0;
  created_ = game_->FormCreate(code);
}

InProcessGame::~InProcessGame() {
  // Members outlive the destructor's body, so without this reset the game would shut down after
  // the folder had changed back.
  game_.reset();
  std::filesystem::current_path(back_);
}

// The state is tested before each step, so a state already reached costs no tick. A step that
// returns false fails the call, even if it reached the state.
bool InProcessGame::StepUntil(uint8_t state, int limit) {
  for (int i = 0; i < limit && State() != state; ++i)
    if (!game_->Step()) return false;
  return State() == state;
}

void InProcessGame::Steps(int n) {
  for (int i = 0; i < n; ++i) game_->Step();
}

bool InProcessGame::Click(const std::string& name) {
  zx::TGuiControl* c = game_->Gui().FindControl(name);
  if (!c || !c->Showing()) return false;
  const int x = c->Left() + c->Width() / 2, y = c->Top() + c->Height() / 2;
  game_->Gui().MouseButton(x, y, 0, true);
  game_->Gui().MouseButton(x, y, 0, false);
  return true;
}

std::vector<std::string> InProcessGame::FrameTexts() const {
  std::vector<std::string> out;
  for (const zx::DrawCmd& d : device_->LastFrame())
    if (d.op == zx::DrawCmd::kText) out.push_back(d.text);
  return out;
}

bool InProcessGame::FrameHasText(const std::string& text) const {
  for (const std::string& t : FrameTexts())
    if (t == text) return true;
  return false;
}

bool InProcessGame::FrameHasImage(const std::string& name) const {
  for (const zx::DrawCmd& d : device_->LastFrame())
    if (d.image && d.image->name == name) return true;
  return false;
}

int InProcessGame::SpritesNamed(const std::string& name) {
  int n = 0;
  for (int i = 0; i < game_->Engine().SpriteCount(); ++i)
    if (game_->Engine().SpriteAt(i)->Name() == name) ++n;
  return n;
}

}  // namespace zxtest
