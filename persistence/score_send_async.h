// A score send off the main thread: the game keeps drawing and ticking
// while the server is asked. The send-score prompt starts one, polls it
// each tick and may stop waiting; the messages for the player come back to
// the main thread, which shows them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zx {

class ScoreSendAsync {
 public:
  using Tell = std::function<void(const std::string&)>;
  // The work of one send; it may call `tell` from the worker thread.
  using Job = std::function<void(const Tell& tell)>;

  // `exitWait`: how long destruction waits for a send still running.
  explicit ScoreSendAsync(std::chrono::milliseconds exitWait) : exitWait_(exitWait) {}
  // Waits at most `exitWait` for a running send, then leaves it to finish
  // on its own (its result is dropped).
  ~ScoreSendAsync();
  ScoreSendAsync(const ScoreSendAsync&) = delete;
  ScoreSendAsync& operator=(const ScoreSendAsync&) = delete;

  // False when a send is still being waited for or no thread could start.
  bool Start(Job job);
  // Started, and neither finished nor given up.
  bool Busy() const;
  // The finished send's messages, taken once; empty after a give-up.
  std::vector<std::string> TakeMessages();
  // Stops waiting: the send runs on, but what it says is not shown.
  void Cancel();

 private:
  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::vector<std::string> messages;
  };
  std::shared_ptr<Shared> current_;  // the send being waited for
  std::chrono::milliseconds exitWait_;
};

}  // namespace zx
