/*
 * Runs one job on a detached thread and passes its messages back through a block of state that the
 * thread and this object share. Start makes a new block for each job, Busy and TakeMessages read
 * it under its mutex, and Cancel merely lets go of it.
 */
#include "persistence/score_send_async.h"

#include <system_error>
#include <thread>

namespace zx {

ScoreSendAsync::~ScoreSendAsync() {
  if (!current_) return;
  std::unique_lock lock(current_->m);
  current_->cv.wait_for(lock, exitWait_, [this] { return current_->done; });
}

bool ScoreSendAsync::Start(Job job) {
  if (Busy()) return false;
  auto shared = std::make_shared<Shared>();
  try {
    // The worker owns its share of the state, so a send given up on (or
    // still running at exit) never touches freed memory.
    std::thread([shared, job = std::move(job)] {
      std::vector<std::string> said;
      // Messages gather in a local list, so the mutex is held just for the hand-over.
      job([&said](const std::string& text) { said.push_back(text); });
      std::lock_guard lock(shared->m);
      shared->messages = std::move(said);
      shared->done = true;
      shared->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  // Set last: a failed start leaves no block that would stay busy.
  current_ = std::move(shared);
  return true;
}

bool ScoreSendAsync::Busy() const {
  if (!current_) return false;
  std::lock_guard lock(current_->m);
  return !current_->done;
}

std::vector<std::string> ScoreSendAsync::TakeMessages() {
  if (!current_) return {};
  std::lock_guard lock(current_->m);
  if (!current_->done) return {};
  std::vector<std::string> out = std::move(current_->messages);
  current_->messages.clear();
  return out;
}

void ScoreSendAsync::Cancel() { current_.reset(); }

}  // namespace zx
