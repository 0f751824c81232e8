// The store interface itself, on both stores: a batch takes each token
// once even when it is listed twice, expiry is judged against the
// submission's own time, nothing of a failed batch stays, and the purge
// forgets old tokens only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/store.h"
#include "temp_postgres.h"

namespace zx::scored {
namespace {

class ScoreStoreTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::string db = zxtest::FreshStoreDb(GetParam());
    ASSERT_FALSE(db.empty()) << "no PostgreSQL: " << zxtest::SharedPostgres().Error();
    std::string error;
    store_ = OpenStore(db, error);
    ASSERT_TRUE(store_) << error;
  }
  void AddTokens(const std::vector<std::string>& tokens, int64_t at) {
    Batch b;
    b.durable = false;
    for (const std::string& t : tokens) b.newTokens.push_back({t, at});
    std::string error;
    ASSERT_TRUE(store_->Commit(b, error)) << error;
  }
  static Batch::Submission Sub(const std::string& token, const std::string& name, int64_t now,
                               bool valuesOk = true) {
    Batch::Submission s;
    s.token = token;
    s.type = 2;
    s.row = {name, "C", 10, now};
    s.valuesOk = valuesOk;
    s.now = now;
    return s;
  }
  std::vector<std::string> Names() {
    std::vector<ScoreRow> rows;
    std::string error;
    EXPECT_TRUE(store_->Best(2, 100, rows, error)) << error;
    std::vector<std::string> names;
    for (const ScoreRow& r : rows) names.push_back(r.name);
    return names;
  }
  std::unique_ptr<ScoreStore> store_;
};

const std::string kA(32, 'a'), kB(32, 'b'), kC(32, 'c'), kD(32, 'd');

TEST_P(ScoreStoreTest, ABatchTakesEachTokenOnceAndJudgesExpiryPerSubmission) {
  AddTokens({kA, kB, kC, kD}, 1000);
  Batch b;
  b.tokenLifetimeSeconds = 600;
  b.submissions = {Sub(kA, "first", 1100),
                   Sub(kA, "again", 1100),
                   Sub(kB, "late", 1601),
                   Sub(kC, "bad", 1100, false),
                   Sub(std::string(32, 'e'), "none", 1100),
                   Sub(kD, "edge", 1600)};
  std::string error;
  ASSERT_TRUE(store_->Commit(b, error)) << error;
  const std::vector<TokenOutcome> expect = {TokenOutcome::kStored,  TokenOutcome::kUnknown,
                                            TokenOutcome::kExpired, TokenOutcome::kTokenUsed,
                                            TokenOutcome::kUnknown, TokenOutcome::kStored};
  for (size_t i = 0; i < expect.size(); ++i) EXPECT_EQ(b.submissions[i].outcome, expect[i]) << i;
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "edge"}));

  // Every token of that batch is gone, whatever became of its submission.
  Batch again;
  again.submissions = {Sub(kB, "b2", 1100), Sub(kC, "c2", 1100)};
  ASSERT_TRUE(store_->Commit(again, error)) << error;
  EXPECT_EQ(again.submissions[0].outcome, TokenOutcome::kUnknown);
  EXPECT_EQ(again.submissions[1].outcome, TokenOutcome::kUnknown);
  EXPECT_TRUE(store_->Healthy());
}

TEST_P(ScoreStoreTest, ThePurgeForgetsOnlyOldTokens) {
  AddTokens({kA, kB}, 1000);
  AddTokens({kC}, 5000);
  std::string error;
  EXPECT_EQ(store_->PurgeTokens(4000, error), 2) << error;
  Batch b;
  b.submissions = {Sub(kA, "old", 5000), Sub(kC, "fresh", 5000)};
  ASSERT_TRUE(store_->Commit(b, error)) << error;
  EXPECT_EQ(b.submissions[0].outcome, TokenOutcome::kUnknown);
  EXPECT_EQ(b.submissions[1].outcome, TokenOutcome::kStored);
}

TEST_P(ScoreStoreTest, AFailedBatchLeavesNothingBehind) {
  // The same new token twice breaks the token table's key: the whole batch
  // is refused, and its other tokens and rows are not there either.
  AddTokens({kA}, 1000);
  Batch b;
  b.newTokens = {{kB, 1000}, {kB, 1000}};
  b.submissions = {Sub(kA, "lost", 1100)};
  std::string error;
  EXPECT_FALSE(store_->Commit(b, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Names().empty());
  Batch retry;
  retry.submissions = {Sub(kA, "retried", 1100)};
  ASSERT_TRUE(store_->Commit(retry, error)) << error;
  EXPECT_EQ(retry.submissions[0].outcome, TokenOutcome::kStored) << "the failed batch used the token up";
  EXPECT_EQ(Names(), std::vector<std::string>{"retried"});
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zx::scored
