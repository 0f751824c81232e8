// The score server: the record parser and the request handler on tables of
// cases, the table page, and the real zarvex-scored binary over HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_code.h"
#include "scored_child.h"
#include "server/html_page.h"
#include "server/options.h"
#include "server/record.h"
#include "server/service.h"
#include "server/store.h"
#include "temp_postgres.h"

namespace zx::scored {
namespace {

using namespace std::chrono_literals;

const char* const kVanya = "\xC2\xE0\xED\xFF";  // "Ваня" in Windows-1251
// The same name takes two bytes per letter here, eight in place of four. Records and stored rows
// carry the form above; the page must carry this one.
const char* const kVanyaUtf8 = "\xD0\x92\xD0\xB0\xD0\xBD\xD1\x8F";

// The defaults form a valid record, so a test sets only the fields it is about. The token "tok"
// has a special role: Submit(Fields) replaces it with a fresh one.
struct Fields {
  std::string type = "1", name = "Tester", score = "1234", key = "Z", token = "tok", country = "Ruritania";
};

// The record as the game builds it: fields in order, "0" to a multiple of 5, encoded.
std::string Plain(const Fields& f) {
  // The default record is 58 bytes up to and including "|z=", so two zeros bring it to 60. The
  // padding is at most four zeros, which the parser tests rely on.
  std::string r = "type=" + f.type + "|name=" + f.name + "|score=" + f.score + "|key=" + f.key +
                  "|p=" + f.token + "|add=" + f.country + "|z=";
  while (r.size() % 5 != 0) r += '0';
  return r;
}
std::string Encoded(const Fields& f) { return EncodeText(Plain(f)); }
// Any record text, padded the same way.
std::string Coded(std::string record) {
  while (record.size() % 5 != 0) record += '0';
  // Takes text that Plain cannot build, such as a record with a field left out, so that the
  // splitter fails and not the decoder.
  return EncodeText(record);
}

// ---- record parser ----

struct ParseCase {
  // `expect` is compared only for records that must parse; for the others `error` is a fragment
  // the message must contain.
  const char* what;
  std::string inf;
  bool ok;
  Fields expect;  // when ok
  const char* error = "";
};

TEST(ScoreRecord, DecodesAndSplitsByFieldName) {
  // The text reads "|name=a|b||score=1234", so cutting at every "|" would go wrong. The end of a
  // value has to be found by the name of the next field.
  Fields pipes;
  pipes.name = "a|b|";
  // The record then ends in "|add=x|z=y||z=", where the first "|z=" belongs to the country and
  // only the last one closes the record.
  pipes.country = "x|z=y|";  // even the closing field's name
  Fields zeros;
  zeros.name = "Agent00";
  // After "|add=100|z=" come the padding zeros. Stripping zeros from the end without regard to
  // "z=" could eat into values like this one.
  zeros.country = "100";  // trailing zeros of a value are not padding
  Fields empty;
  empty.country = "";
  empty.token = "";
  Fields cyr;
  cyr.name = kVanya;
  const std::string good = Encoded(Fields{});
  const std::string noKey = Coded("type=1|name=a|score=1|p=t|add=c|z=");
  const std::string noZ = Coded("type=1|name=a|score=1|key=Z|p=t|add=ccc");
  const std::string badStart = Coded("kind=1|name=a|score=1|key=Z|p=t|add=c|z=");
  // Five extra zeros keep the length a multiple of 5, so the text decodes without complaint.
  // Padding that long cannot come from the builder, and the splitter must object to it.
  const std::string fivePad = EncodeText(Plain(Fields{}) + "00000");
  // Two cuts, two errors. Three letters less leave a broken group, which the decoder reports.
  // Eight letters less remove exactly one group of five bytes, here "|z=00", so decoding works and
  // the splitter misses the closing field.
  const std::vector<ParseCase> cases = {
      {"a good record", good, true, Fields{}},
      {"| in name and country", Encoded(pipes), true, pipes},
      {"zeros ending values", Encoded(zeros), true, zeros},
      {"empty token and country", Encoded(empty), true, empty},
      {"Windows-1251 name", Encoded(cyr), true, cyr},
      {"empty inf", "", false, {}, "empty"},
      {"cut by a few letters", good.substr(0, good.size() - 3), false, {}, "truncated"},
      {"cut by a whole group", good.substr(0, good.size() - 8), false, {}, "z="},
      {"letters outside the code", "hello world!", false, {}, "not text-coded"},
      {"a foreign letter inside", good.substr(0, 8) + "a" + good.substr(9), false, {}, "not text-coded"},
      {"key field missing", noKey, false, {}, "key="},
      {"no closing z=", noZ, false, {}, "z="},
      {"does not start with type=", badStart, false, {}, "type="},
      {"five zeros of padding", fivePad, false, {}, "z="},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text, error;
    SubmissionRecord r;
    // The split runs only when decoding succeeded, and whichever step fails leaves its reason in
    // `error`.
    const bool ok = DecodeRecordText(c.inf, text, error) && SplitRecord(text, r, error);
    ASSERT_EQ(ok, c.ok) << error;
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(r.type, c.expect.type);
    EXPECT_EQ(r.name, c.expect.name);
    EXPECT_EQ(r.score, c.expect.score);
    EXPECT_EQ(r.key, c.expect.key);
    EXPECT_EQ(r.token, c.expect.token);
    EXPECT_EQ(r.country, c.expect.country);
  }
}

TEST(ScoreRecord, ChecksTypeScoreAndLengths) {
  struct Case {
    const char* type;
    const char* score;
    std::string name, country;
    const char* error;  // "" = accepted
  };
  // The rows sit on both sides of each limit: 100000000 passes and 100000001 does not, and a name
  // or country of the maximum length passes while one byte more fails. The 23-digit score would
  // overflow 64 bits and must be reported as out of range, not wrapped. A type is exactly one
  // digit, so "01" fails, while a score may have leading zeros.
  const std::vector<Case> cases = {
      {"0", "0", "a", "", ""},
      {"2", "100000000", std::string(kMaxNameBytes, 'n'), std::string(kMaxCountryBytes, 'c'), ""},
      {"1", "007", "a", "b", ""},
      {"3", "1", "a", "b", "type"},
      {"", "1", "a", "b", "type"},
      {"01", "1", "a", "b", "type"},
      {"a", "1", "a", "b", "type"},
      {"1", "", "a", "b", "empty"},
      {"1", "12a", "a", "b", "number"},
      {"1", "-5", "a", "b", "number"},
      {"1", " 5", "a", "b", "number"},
      {"1", "100000001", "a", "b", "range"},
      {"1", "99999999999999999999999", "a", "b", "range"},
      {"1", "5", "", "b", "name"},
      {"1", "5", std::string(kMaxNameBytes + 1, 'n'), "b", "name"},
      {"1", "5", "a", std::string(kMaxCountryBytes + 1, 'c'), "country"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.score + " / " + std::to_string(c.name.size()));
    // Filled by position: type, name, score, key, token, country. The key and token are fillers
    // here, as this check is about the other four.
    SubmissionRecord r{c.type, c.name, c.score, "Z", "t", c.country};
    CheckedScore out;
    std::string error;
    const bool ok = CheckRecordValues(r, out, error);
    EXPECT_EQ(ok, *c.error == '\0') << error;
    if (ok) {
      EXPECT_EQ(out.type, c.type[0] - '0');
      // Base 10 is given explicitly, so "007" is compared as 7 and is not read as octal.
      EXPECT_EQ(out.score, std::strtoll(c.score, nullptr, 10));
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// ---- request handler ----

// Every case runs on both stores.
class ScoreServiceTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Each test gets a new database and service, so no row or token carries over. A fatal failure
  // here makes gtest skip the test body, which would otherwise use null pointers.
  void SetUp() override {
    std::string error;
    const std::string db = zxtest::FreshStoreDb(GetParam());
    ASSERT_FALSE(db.empty()) << "no PostgreSQL: " << zxtest::SharedPostgres().Error();
    db_ = OpenStore(db, error);
    ASSERT_TRUE(db_) << error;
    service_ = std::make_unique<ScoreService>(*db_, 'Z');
  }

  Reply Get(const Params& p, const std::string& path = kScorePath) {
    // The time is handed in from now_, so tests can set a submission's timestamp or let a token
    // expire without waiting.
    return service_->HandleNow(path, p, now_);
  }
  std::string Token() {
    Reply r = Get({{"version", ""}, {"prg", "Zarvex"}});
    EXPECT_EQ(r.status, 200);
    // OK|f2|f3|f4|f5|: the fifth field.
    size_t at = 0;
    // Each round moves `at` past the next "|". For "OK|a|b|c|T|" it goes 3, 5, 7, 9, and the text
    // from 9 up to the next "|" is "T".
    for (int i = 0; i < 4; ++i) at = r.body.find('|', at) + 1;
    return r.body.substr(at, r.body.find('|', at) - at);
  }
  // Sends the text untouched, so a test can repeat a token or pass something that is no record at
  // all.
  Reply Submit(const std::string& inf) { return Get({{"hs", ""}, {"prg", "Zarvex"}, {"inf", inf}}); }
  Reply Submit(Fields f) {
    // Any other token, the empty one included, is sent as given.
    if (f.token == "tok") f.token = Token();
    return Submit(Encoded(f));
  }
  Reply Page(int type) { return Get({{"prg", "Zarvex"}, {"show", ""}, {"type", std::to_string(type)}}); }
  std::vector<ScoreRow> Stored(int type) {
    std::vector<ScoreRow> rows;
    std::string error;
    // Reads the store directly, so it shows the raw bytes and rows as saved and not what the page
    // makes of them.
    EXPECT_TRUE(db_->Best(type, 100, rows, error)) << error;
    return rows;
  }

  // The service is built on *db_, so the store is declared first and thus destroyed last.
  std::unique_ptr<ScoreStore> db_;
  std::unique_ptr<ScoreService> service_;
  int64_t now_ = 1700000000;
};

TEST_P(ScoreServiceTest, VersionHandsOutFreshTokens) {
  Reply r = Get({{"version", ""}, {"prg", "Zarvex"}});
  EXPECT_EQ(r.status, 200);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  ASSERT_EQ(r.body.rfind("OK|", 0), 0u) << r.body;
  EXPECT_EQ(r.body.back(), '|');
  const std::string a = Token(), b = Token();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
  EXPECT_NE(a, b);
}

TEST_P(ScoreServiceTest, AGoodSubmissionIsStoredAsSent) {
  // Both texts contain the separator, and the name is in Windows-1251. They must come back byte
  // for byte, as the conversion to UTF-8 is left to the page.
  Fields f;
  f.type = "2";
  f.name = std::string(kVanya) + "|x";
  f.country = "a|b";
  f.score = "4321";
  Reply r = Submit(f);
  EXPECT_EQ(r.status, 200) << r.body;
  auto rows = Stored(2);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, f.name);
  EXPECT_EQ(rows[0].country, "a|b");
  EXPECT_EQ(rows[0].score, 4321);
  // The record has no time field, so the stored time is the one the request was handled at.
  EXPECT_EQ(rows[0].submittedAt, now_);
  EXPECT_TRUE(Stored(0).empty());
  EXPECT_TRUE(Stored(1).empty());
}

TEST_P(ScoreServiceTest, BadSubmissionsAreRefusedAndStoredNowhere) {
  struct Case {
    const char* what;
    Fields f;
    int status;
  };
  // Applies one change to a valid record, so each case below has a single reason to fail.
  auto with = [](auto set) {
    Fields f;
    set(f);
    return f;
  };
  // A wrong key or token gives 403, while a bad value gives 400. Cases that leave the token alone
  // get a fresh one from Submit, so their failure cannot be blamed on the token.
  const std::vector<Case> cases = {
      {"wrong key", with([](Fields& f) { f.key = "Q"; }), 403},
      {"two-letter key", with([](Fields& f) { f.key = "ZZ"; }), 403},
      {"unknown token", with([](Fields& f) { f.token = "0123456789abcdef0123456789abcdef"; }), 403},
      {"empty token", with([](Fields& f) { f.token = ""; }), 403},
      {"type 3", with([](Fields& f) { f.type = "3"; }), 400},
      {"non-numeric score", with([](Fields& f) { f.score = "12e3"; }), 400},
      {"absurd score", with([](Fields& f) { f.score = "2147483647"; }), 400},
      {"empty name", with([](Fields& f) { f.name = ""; }), 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reply r = Submit(c.f);
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(r.contentType.rfind("text/plain", 0), 0u);
    EXPECT_FALSE(r.body.empty());
  }
  // This record still holds the unissued token "tok", which would earn a 403. The 400 expected
  // below therefore shows that the text is rejected before the token is looked at.
  const std::string good = Encoded(Fields{});
  for (const std::string& inf :
       {good.substr(0, good.size() - 5), std::string("not-a-record"), std::string()}) {
    EXPECT_EQ(Submit(inf).status, 400) << inf;
  }
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(Stored(t).empty()) << t;
}

TEST_P(ScoreServiceTest, ATokenCountsOnceEvenWhenTheRestFails) {
  Fields f;
  f.token = Token();
  EXPECT_EQ(Submit(Encoded(f)).status, 200);
  EXPECT_EQ(Submit(Encoded(f)).status, 403) << "reused token";

  // Matched, then the score fails: the token is spent all the same.
  Fields bad;
  bad.token = Token();
  bad.score = "x";
  EXPECT_EQ(Submit(Encoded(bad)).status, 400);
  // The score is valid now, so 403 can only mean that the failed attempt before it used the token
  // up.
  bad.score = "10";
  EXPECT_EQ(Submit(Encoded(bad)).status, 403);

  // Ten minutes is the limit.
  Fields late;
  late.token = Token();
  // One second past the 600 s limit, measured from the moment the token was issued.
  now_ += 10 * 60 + 1;
  Reply r = Submit(Encoded(late));
  EXPECT_EQ(r.status, 403);
  EXPECT_NE(r.body.find("expired"), std::string::npos) << r.body;
  // Of the five submissions in this test, only the first may have left a row.
  EXPECT_EQ(Stored(1).size(), 1u);
}

TEST_P(ScoreServiceTest, UnknownPathsAndQueriesAreRefused) {
  struct Case {
    const char* path;
    Params params;
    int status;
  };
  // 404 is for the path, which must match exactly, without a trailing slash. Everything else is
  // 400: a program name in the wrong case, a repeated parameter, no action or two at once, a
  // submission without "inf", and a table request whose type is missing, empty or out of range.
  const std::vector<Case> cases = {
      {"/", {{"version", ""}, {"prg", "Zarvex"}}, 404},
      {"/cgi/version.pl/", {{"version", ""}, {"prg", "Zarvex"}}, 404},
      {kScorePath, {{"version", ""}}, 400},
      {kScorePath, {{"version", ""}, {"prg", "Other"}}, 400},
      {kScorePath, {{"version", ""}, {"prg", "zarvex"}}, 400},
      {kScorePath, {{"version", ""}, {"prg", "Zarvex"}, {"prg", "Zarvex"}}, 400},
      {kScorePath, {{"prg", "Zarvex"}}, 400},
      {kScorePath, {}, 400},
      {kScorePath, {{"version", ""}, {"hs", ""}, {"prg", "Zarvex"}}, 400},
      {kScorePath, {{"hs", ""}, {"prg", "Zarvex"}}, 400},
      {kScorePath, {{"show", ""}, {"prg", "Zarvex"}}, 400},
      {kScorePath, {{"show", ""}, {"prg", "Zarvex"}, {"type", "3"}}, 400},
      {kScorePath, {{"show", ""}, {"prg", "Zarvex"}, {"type", ""}}, 400},
      {kScorePath, {{"show", ""}, {"prg", "Zarvex"}, {"type", "-1"}}, 400},
      {kScorePath, {{"show", ""}, {"prg", "Zarvex"}, {"type", "1"}, {"type", "2"}}, 400},
  };
  for (const Case& c : cases) {
    Reply r = Get(c.params, c.path);
    EXPECT_EQ(r.status, c.status) << c.path << " with " << c.params.size() << " parameters: " << r.body;
  }
}

// ---- table page ----

TEST(ScoreTablePage, EscapesMarkupCharacters) {
  // Both kinds of quote are covered as well as the angle brackets and the ampersand, so escaped
  // text also fits inside a quoted attribute.
  EXPECT_EQ(HtmlEscape("<a href=\"x\">Tom & Jerry's</a>"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&#39;s&lt;/a&gt;");
  EXPECT_EQ(HtmlEscape("plain"), "plain");
}

TEST_P(ScoreServiceTest, PageShowsEscapedUtf8NamesInRankOrder) {
  EXPECT_EQ(Page(1).status, 200);  // cached empty page, must be replaced after inserts
  Fields f;
  f.name = "<script>&'\"";
  // The Cyrillic text followed by "<" checks conversion and escaping together: the page must show
  // the UTF-8 letters and then "&lt;".
  f.country = std::string(kVanya) + "<";
  f.score = "500";
  ASSERT_EQ(Submit(f).status, 200);
  Fields v;
  v.name = kVanya;
  v.score = "900";
  ASSERT_EQ(Submit(v).status, 200);

  Reply r = Page(1);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.contentType.rfind("text/html", 0), 0u);
  EXPECT_NE(r.body.find("&lt;script&gt;&amp;&#39;&quot;"), std::string::npos) << r.body;
  EXPECT_EQ(r.body.find("<script>"), std::string::npos);
  EXPECT_NE(r.body.find(std::string(kVanyaUtf8) + "&lt;"), std::string::npos) << r.body;
  EXPECT_EQ(r.body.find(kVanya), std::string::npos) << "raw Windows-1251 bytes left in the page";
  // The Cyrillic text stands in both rows: as the name in the 900 row, and as the country after
  // the script name in the 500 row. Its first occurrence comes before the script name only if the
  // 900 row is on top.
  EXPECT_LT(r.body.find(kVanyaUtf8), r.body.find("&lt;script")) << "900 ranks above 500";
  EXPECT_EQ(Page(0).body.find("script"), std::string::npos) << "another difficulty's table";
}

TEST_P(ScoreServiceTest, PageHoldsTheTenBestEarlierFirstOnATie) {
  // Twelve rows; the tie at 700 is sent later-stamped first, so insertion
  // order alone would rank them the wrong way round.
  const std::vector<std::pair<std::string, int>> sent = {
      {"p100", 100},   {"p1200", 1200}, {"tieLate", 700}, {"p50", 50},   {"p900", 900},   {"p300", 300},
      {"p1100", 1100}, {"p200", 200},   {"p400", 400},    {"p800", 800}, {"p1000", 1000}, {"tieEarly", 700}};
  for (const auto& [name, score] : sent) {
    Fields f;
    f.name = name;
    f.score = std::to_string(score);
    // The clock is set back for the last entry, so the tie sent later has the earlier time. Submit
    // fetches the token at that same time, so it has not expired.
    now_ = name == "tieEarly" ? 1600000000 : 1700000000;
    ASSERT_EQ(Submit(f).status, 200) << name;
  }
  const std::string body = Page(1).body;
  const std::vector<std::string> expect = {"p1200",    "p1100",   "p1000", "p900", "p800",
                                           "tieEarly", "tieLate", "p400",  "p300", "p200"};
  // Each search starts where the previous name was found, so a name in the wrong place is reported
  // as missing.
  size_t at = 0;
  for (const std::string& name : expect) {
    size_t found = body.find("<td class=\"name\">" + name + "</td>", at);
    ASSERT_NE(found, std::string::npos) << name << " missing or out of order\n" << body;
    at = found;
  }
  // The angle brackets matter: a bare "p100" would also be found inside "p1000".
  EXPECT_EQ(body.find(">p100<"), std::string::npos) << "eleventh row shown";
  EXPECT_EQ(body.find(">p50<"), std::string::npos) << "twelfth row shown";
}

// ---- command line ----

INSTANTIATE_TEST_SUITE_P(Stores, ScoreServiceTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ScoreServerOptions, ArgumentsAndKeyFile) {
  ServerOptions o;
  std::string error;
  ASSERT_TRUE(
      ParseServerArguments({"--host", "0.0.0.0", "--port", "0", "--db", "x.db", "--key", "K"}, o, error));
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.db, "x.db");
  EXPECT_EQ(o.key, "K");
  // Neither option was on the command line above, so these are the defaults.
  EXPECT_EQ(o.versionsPerMinute, 30);
  EXPECT_EQ(o.requestTimeoutSeconds, 10);
  ASSERT_TRUE(ParseServerArguments({"--db", "postgresql://u@h/db", "--version-rate", "0", "--trusted-proxy",
                                    "10.0.0.5", "--request-timeout", "3"},
                                   o, error));
  EXPECT_TRUE(IsPostgresUri(o.db));
  // 0 is a valid rate, while a negative one is refused below.
  EXPECT_EQ(o.versionsPerMinute, 0);
  EXPECT_EQ(o.trustedProxy, "10.0.0.5");
  EXPECT_EQ(o.requestTimeoutSeconds, 3);
  EXPECT_TRUE(IsPostgresUri("postgres://h/db"));
  // A file name may begin like the scheme; without "://" it remains a plain path.
  EXPECT_FALSE(IsPostgresUri("postgresql.db"));
  // Covers a missing value, an unknown option, empty texts, trailing letters after a number, and
  // numbers outside their range, such as port 65536 or a timeout of 0.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{"--port"},
                                             {"--port", "65536"},
                                             {"--port", "12ab"},
                                             {"--key", "ZZ"},
                                             {"--key", "\xFF"},
                                             {"--bogus"},
                                             {"--db", ""},
                                             {"--version-rate", "-1"},
                                             {"--version-rate", "x"},
                                             {"--trusted-proxy", ""},
                                             {"--request-timeout", "0"},
                                             {"--request-timeout", "99999"}}) {
    // Fresh options for each case, so one refused command line cannot affect the next.
    ServerOptions b;
    EXPECT_FALSE(ParseServerArguments(bad, b, error)) << bad[0];
  }
  char k = 0;
  // One line end, LF or CRLF, may follow the key, since an editor or echo adds it to a key file.
  for (const char* good : {"Z", "Z\n", "Z\r\n"}) {
    EXPECT_TRUE(ParseKeyText(good, k, error)) << good;
    EXPECT_EQ(k, 'Z');
  }
  for (const char* bad : {"", "\n", "ZZ\n", "|", " "}) EXPECT_FALSE(ParseKeyText(bad, k, error)) << bad;
  EXPECT_EQ(KeyFileFor("/srv/game/scores.db"), "/srv/game/zarvex-scored.key");
}

// ---- the real binary ----

const std::string kBinary = std::string(ZARVEX_GAME_DIR) + "/zarvex-scored";

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zx-scored-XXXXXX").string();
    // mkdtemp writes the final name into `pattern`, which is copied only if that succeeded. On
    // failure path_ stays empty and the destructor removes nothing.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
};

// zarvex-scored with `args`, its standard error in `errFile`.
class Child : public zxtest::ScoredChild {
 public:
  Child(std::vector<std::string> args, const std::string& errFile)
      : ScoredChild(kBinary, std::move(args), errFile) {}
};

TEST(ScoreServerBinary, ServesAndStoresOverHttpThenStopsCleanly) {
  ASSERT_TRUE(std::filesystem::exists(kBinary)) << kBinary;
  ScratchDir dir;
  Child server({"--port", "0", "--db", dir.File("scores.db"), "--key", "Z"}, dir.File("err.txt"));
  const std::string line = server.FirstLine();
  const std::string head = "zarvex-scored: listening on 127.0.0.1:";
  ASSERT_EQ(line.rfind(head, 0), 0u) << line << "\n" << dir.Read("err.txt");
  // atoi reads the digits after the prefix and stops at the first other character. It gives 0 when
  // there are none, which the next check catches.
  const int port = std::atoi(line.c_str() + head.size());
  ASSERT_GT(port, 0);

  httplib::Client client("127.0.0.1", port);
  // A server that accepts but does not answer makes the request fail after 10 s instead of hanging
  // the test.
  client.set_read_timeout(std::chrono::seconds(10));
  auto version = client.Get("/cgi/version.pl?version&prg=Zarvex");
  // The result is empty when no response arrived at all, so it must be tested before its status is
  // read.
  ASSERT_TRUE(version) << httplib::to_string(version.error());
  ASSERT_EQ(version->status, 200);
  std::vector<std::string> field;
  std::stringstream split(version->body);
  // Splitting at "|" puts the token in field[4]. The closing "|" adds no empty field, because
  // getline finds nothing after it.
  for (std::string f; std::getline(split, f, '|');) field.push_back(f);
  ASSERT_GE(field.size(), 5u) << version->body;
  Fields f;
  f.name = "Binary<Tester>";
  f.score = "4242";
  f.token = field[4];
  auto sent = client.Get("/cgi/version.pl?hs&prg=Zarvex&inf=" + Encoded(f));
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200) << sent->body;
  auto again = client.Get("/cgi/version.pl?hs&prg=Zarvex&inf=" + Encoded(f));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 403);
  auto page = client.Get("/cgi/version.pl?prg=Zarvex&show&type=1");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("Binary&lt;Tester&gt;"), std::string::npos) << page->body;
  EXPECT_NE(page->body.find("4242"), std::string::npos);
  auto missing = client.Get("/nothing");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);

  // The server must have ended before its log is read and its database is opened from this
  // process.
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  const std::string log = dir.Read("err.txt");
  EXPECT_NE(log.find("GET /cgi/version.pl 200"), std::string::npos) << log;
  EXPECT_NE(log.find("GET /nothing 404"), std::string::npos) << log;
  // The request line is logged as method, path and status. The query must stay out, as it carries
  // the token and the whole record.
  EXPECT_EQ(log.find(f.token), std::string::npos) << "the token was logged";
  EXPECT_EQ(log.find("inf="), std::string::npos) << "the query was logged";

  std::string error;
  // Opened after the server has gone, so the row must really have reached the disk. The name is
  // stored as typed; only the page has it escaped.
  auto db = OpenStore(dir.File("scores.db"), error);
  ASSERT_TRUE(db) << error;
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(db->Best(1, 10, rows, error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Binary<Tester>");
  EXPECT_EQ(rows[0].score, 4242);
}

TEST(ScoreServerBinary, TakesTheKeyFromTheFileBesideTheDatabase) {
  ASSERT_TRUE(std::filesystem::exists(kBinary)) << kBinary;
  ScratchDir dir;
  {
    // There is neither --key nor a key file yet, so the start must fail with status 2, name the
    // file it looked for, and leave no database behind.
    Child server({"--port", "0", "--db", dir.File("scores.db")}, dir.File("err.txt"));
    EXPECT_EQ(server.FirstLine(), "");
    EXPECT_EQ(server.Stop(0), 2);
  }
  EXPECT_NE(dir.Read("err.txt").find("zarvex-scored.key"), std::string::npos) << dir.Read("err.txt");
  EXPECT_FALSE(std::filesystem::exists(dir.File("scores.db"))) << "nothing created on a refused start";

  std::ofstream(dir.File("zarvex-scored.key")) << "Q\n";
  Child server({"--port", "0", "--db", dir.File("scores.db")}, dir.File("err.txt"));
  const std::string line = server.FirstLine();
  // Without a ":" rfind gives npos, and adding 1 wraps to 0. atoi then reads the line from its
  // start, finds no digits and returns 0, so the check below also covers a failed start.
  const int port = std::atoi(line.c_str() + line.rfind(':') + 1);
  ASSERT_GT(port, 0) << line << dir.Read("err.txt");
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(std::chrono::seconds(10));
  // "Z", the key used throughout the other tests, must fail here, which shows that the key really
  // came from the file. Each pass fetches its own token, so the second does not depend on the
  // first.
  for (const char* key : {"Z", "Q"}) {
    auto version = client.Get("/cgi/version.pl?version&prg=Zarvex");
    ASSERT_TRUE(version);
    Fields f;
    f.key = key;
    // The body ends with the 32-character token and one "|", so the token starts 33 characters
    // from the end.
    f.token = version->body.substr(version->body.size() - 33, 32);
    auto sent = client.Get("/cgi/version.pl?hs&prg=Zarvex&inf=" + Encoded(f));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->status, *key == 'Q' ? 200 : 403) << key << ": " << sent->body;
  }
  // SIGINT must lead to the same orderly end as SIGTERM does in the test above.
  EXPECT_EQ(server.Stop(SIGINT), 0);
}

}  // namespace
}  // namespace zx::scored
