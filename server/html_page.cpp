#include "server/html_page.h"

#include <ctime>

#include "platform/codepage.h"

namespace zx::scored {

namespace {

const char* const kDifficultyNames[] = {"easy", "medium", "hard"};

std::string Date(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  char buf[32];
  if (gmtime_r(&t, &tm) == nullptr || std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm) == 0) return "";
  return buf;
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    const char* ref = c == '&'    ? "&amp;"
                      : c == '<'  ? "&lt;"
                      : c == '>'  ? "&gt;"
                      : c == '"'  ? "&quot;"
                      : c == '\'' ? "&#39;"
                                  : nullptr;
    if (ref) {
      out += ref;
    } else {
      out += c;
    }
  }
  return out;
}

std::string RenderTablePage(int type, const std::vector<ScoreRow>& rows) {
  const std::string difficulty = type >= 0 && type <= 2 ? kDifficultyNames[type] : "?";
  std::string page;
  page.reserve(1024 + rows.size() * 160);
  const std::string title = "Zarvex: best scores, " + difficulty;
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title + "</title>\n";
  page +=
      "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
      "th,td{padding:.3em .8em;border-bottom:1px solid #ccc;text-align:left}"
      "td.score{text-align:right}</style>\n</head>\n<body>\n";
  page += "<h1>" + title + "</h1>\n";
  if (rows.empty()) {
    page += "<p>No scores yet.</p>\n";
  } else {
    page += "<table>\n<tr><th>#</th><th>Name</th><th>Country</th><th>Score</th><th>Date</th></tr>\n";
    int place = 0;
    for (const ScoreRow& r : rows) {
      if (place == kTableRows) break;
      page += "<tr><td>" + std::to_string(++place) + "</td><td>" + HtmlEscape(Cp1251ToUtf8(r.name)) +
              "</td><td>" + HtmlEscape(Cp1251ToUtf8(r.country)) + "</td><td class=\"score\">" +
              std::to_string(r.score) + "</td><td>" + Date(r.submittedAt) + "</td></tr>\n";
    }
    page += "</table>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace zx::scored
