// The whole game in the test process, on the recording device and the
// recording opener, in a scratch game folder. For tests that walk the real
// screens and look at what each frame drew or what the game tried to open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/device.h"
#include "platform/opener.h"
#include "shell/game.h"

namespace zxtest {

// Runs the game in the folder for as long as it lives, then goes back to
// the folder the test was in.
class InProcessGame {
 public:
  explicit InProcessGame(const GameDir& dir);
  // With harness options of its own (headless, uncapped and a seed of 1
  // unless it has one are set all the same).
  InProcessGame(const GameDir& dir, zx::HarnessOptions options);
  ~InProcessGame();
  InProcessGame(const InProcessGame&) = delete;
  InProcessGame& operator=(const InProcessGame&) = delete;

  bool Created() const { return created_; }
  zx::Game& Game() { return *game_; }
  zx::NullDevice& Device() { return *device_; }
  zx::RecordingOpener& Opener() { return *opener_; }
  uint8_t State() { return game_->States().Current(); }

  // Steps until the state is `state`; false after `limit` ticks or the end.
  bool StepUntil(uint8_t state, int limit);
  // Steps `n` ticks whether or not the game wants to end.
  void Steps(int n);
  // Presses and releases the left button on the middle of a shown control.
  bool Click(const std::string& name);
  void ReleaseKey(int vk) { game_->FormKeyUp(vk); }

  // The texts and picture names of the last presented frame.
  std::vector<std::string> FrameTexts() const;
  bool FrameHasText(const std::string& text) const;
  bool FrameHasImage(const std::string& name) const;
  int SpritesNamed(const std::string& name);

 private:
  std::filesystem::path back_;
  zx::NullDevice* device_ = nullptr;
  zx::RecordingOpener* opener_ = nullptr;
  std::unique_ptr<zx::Game> game_;
  bool created_ = false;
};

}  // namespace zxtest
