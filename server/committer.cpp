#include "server/committer.h"

#include <cstdio>
#include <vector>

namespace zx::scored {

namespace {

// Large enough to carry any burst a loopback benchmark sends, small enough
// that one transaction stays short.
constexpr size_t kMaxBatch = 8192;

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

GroupCommitter::GroupCommitter(ScoreStore& store, int64_t tokenLifetimeSeconds, StoredHook stored,
                               std::chrono::seconds purgeEvery)
    : store_(store), lifetime_(tokenLifetimeSeconds), stored_(std::move(stored)), purgeEvery_(purgeEvery) {
  thread_ = std::thread([this] { Run(); });
}

GroupCommitter::~GroupCommitter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void GroupCommitter::Enqueue(Item item) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
}

void GroupCommitter::AddToken(Batch::NewToken token, TokenDone done) {
  Item item;
  item.isToken = true;
  item.token = std::move(token);
  item.tokenDone = std::move(done);
  Enqueue(std::move(item));
}

void GroupCommitter::Submit(Batch::Submission submission, SubmitDone done) {
  Item item;
  item.submission = std::move(submission);
  item.submitDone = std::move(done);
  Enqueue(std::move(item));
}

void GroupCommitter::Run() {
  auto nextPurge = std::chrono::steady_clock::now() + purgeEvery_;
  std::vector<Item> items;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_until(lock, nextPurge, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty() && stopping_) return;
      while (!queue_.empty() && items.size() < kMaxBatch) {
        items.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    if (std::chrono::steady_clock::now() >= nextPurge) {
      // A token older than its lifetime can only be refused; a minute's grace
      // keeps "expired" (rather than "unknown") for a late submission.
      std::string error;
      if (store_.PurgeTokens(UnixNow() - lifetime_ - 60, error) < 0)
        std::fprintf(stderr, "zarvex-scored: purging old tokens failed: %s\n", error.c_str());
      nextPurge = std::chrono::steady_clock::now() + purgeEvery_;
    }
    if (items.empty()) continue;

    // Tokens first, in a transaction of their own that does not wait for
    // the disk, so a version request is not held up by the submissions' sync.
    Batch tokens, scores;
    tokens.durable = false;
    tokens.tokenLifetimeSeconds = scores.tokenLifetimeSeconds = lifetime_;
    for (Item& it : items) {
      if (it.isToken)
        tokens.newTokens.push_back(it.token);
      else
        scores.submissions.push_back(std::move(it.submission));
    }
    std::string error;
    const bool tokensOk = tokens.newTokens.empty() || store_.Commit(tokens, error);
    if (!tokensOk) std::fprintf(stderr, "zarvex-scored: storing tokens failed: %s\n", error.c_str());
    for (Item& it : items)
      if (it.isToken) it.tokenDone(tokensOk);
    if (scores.submissions.empty()) {
      items.clear();
      continue;
    }
    const bool ok = store_.Commit(scores, error);
    if (!ok) std::fprintf(stderr, "zarvex-scored: a commit failed: %s\n", error.c_str());
    unsigned mask = 0;
    if (ok)
      for (const Batch::Submission& s : scores.submissions)
        if (s.outcome == TokenOutcome::kStored) mask |= 1u << s.type;
    if (mask && stored_) stored_(mask);
    size_t sub = 0;
    for (Item& it : items) {
      if (it.isToken) continue;
      const TokenOutcome outcome = scores.submissions[sub++].outcome;
      it.submitDone(ok, ok ? outcome : TokenOutcome::kUnknown);
    }
    items.clear();
  }
}

}  // namespace zx::scored
