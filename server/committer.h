// Group commit: version requests and submissions queue here, and one thread
// writes everything that arrived while the previous commit ran in a single
// transaction. Each caller hears back only after its commit, so an answer
// of OK means the row is on disk, while the disk syncs are shared.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "server/store.h"

namespace zx::scored {

class GroupCommitter {
 public:
  // Called on the committer thread after a commit that stored rows; bit t set
  // for each difficulty t that got one.
  using StoredHook = std::function<void(unsigned typesMask)>;
  using TokenDone = std::function<void(bool committed)>;
  using SubmitDone = std::function<void(bool committed, TokenOutcome outcome)>;

  GroupCommitter(ScoreStore& store, int64_t tokenLifetimeSeconds, StoredHook stored,
                 std::chrono::seconds purgeEvery = std::chrono::seconds(60));
  // Commits what is still queued, then stops the thread.
  ~GroupCommitter();
  GroupCommitter(const GroupCommitter&) = delete;
  GroupCommitter& operator=(const GroupCommitter&) = delete;

  // Any thread. `done` runs on the committer thread once the token is stored.
  void AddToken(Batch::NewToken token, TokenDone done);
  // Any thread. `done` runs on the committer thread after the commit.
  void Submit(Batch::Submission submission, SubmitDone done);

 private:
  struct Item {
    bool isToken = false;
    Batch::NewToken token;
    Batch::Submission submission;
    TokenDone tokenDone;
    SubmitDone submitDone;
  };
  void Run();
  void Enqueue(Item item);

  ScoreStore& store_;
  const int64_t lifetime_;
  const StoredHook stored_;
  const std::chrono::seconds purgeEvery_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Item> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zx::scored
