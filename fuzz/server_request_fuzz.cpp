// The score server's request handling, from the first line of the input
// (the path) and the rest (a query string, "%XX" decoded as the HTTP layer
// does). "@T" in a value becomes a token fresh from a version request, and
// an inf value starting with "!" is the record text, encoded here, so the
// fuzzer reaches the checks behind the decoding. Every table page is
// rendered afterwards.
#include <cstdint>
#include <string>

#include "core/text_code.h"
#include "fuzz/fuzz_check.h"
#include "server/service.h"

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
      out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

void Replace(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zx::scored;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t nl = input.find('\n');
  const std::string path = input.substr(0, nl);
  const std::string query = nl == std::string::npos ? std::string() : input.substr(nl + 1);

  std::string error;
  std::unique_ptr<ScoreStore> db = OpenStore(":memory:", error);
  FUZZ_CHECK(db);
  ScoreService service(*db, 'K');
  const int64_t now = UnixNow();

  const Reply version = service.HandleNow(kScorePath, {{"version", ""}, {"prg", kProgram}}, now);
  FUZZ_CHECK(version.status == 200);
  // "OK|prog|1|lifetime|token|"
  const std::string& v = version.body;
  const size_t end = v.rfind('|'), start = v.rfind('|', end - 1);
  const std::string token = v.substr(start + 1, end - start - 1);

  Params params;
  size_t at = 0;
  while (at <= query.size()) {
    size_t amp = query.find('&', at);
    if (amp == std::string::npos) amp = query.size();
    const std::string pair = query.substr(at, amp - at);
    at = amp + 1;
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    std::string name = Unescape(pair.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : Unescape(pair.substr(eq + 1));
    Replace(value, "@T", token);
    if (name == "inf" && !value.empty() && value[0] == '!') {
      std::string record = value.substr(1);
      while (record.size() % 5 != 0) record += '0';
      value = zx::EncodeText(record);
    }
    params.emplace(std::move(name), std::move(value));
  }

  const Reply r = service.HandleNow(path, params, now);
  FUZZ_CHECK(r.status >= 200 && r.status < 600);
  FUZZ_CHECK(!r.contentType.empty());
  for (const char* type : {"0", "1", "2"}) {
    const Reply page = service.HandleNow(kScorePath, {{"show", ""}, {"prg", kProgram}, {"type", type}}, now);
    FUZZ_CHECK(page.status == 200);
  }
  return 0;
}
