/*
 * Builds the score table as one HTML string, with the style sheet inline and no script.
 * RenderTablePage writes the heading and the three difficulty tabs first, then either a table or a
 * line saying there are no scores. Names and countries are converted from code page 1251 to UTF-8,
 * the page's declared charset, and then escaped before they join the page. Nothing is kept between
 * calls, so a page depends only on the difficulty and rows passed in.
 */
#include "server/html_page.h"

#include <ctime>

#include "platform/codepage.h"

namespace zx::scored {

namespace {

// Indexed by difficulty number, the same number the tab links send as type, so the order must
// stay.
const char* const kDifficultyTitles[] = {"Easy", "Medium", "Hard"};

// The day is taken in UTC, whatever the server's time zone: 86400 gives 1970-01-02. A time that
// cannot be converted gives an empty string, hence an empty cell.
std::string Date(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  char buf[32];
  if (gmtime_r(&t, &tm) == nullptr || std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm) == 0) return "";
  return buf;
}

}  // namespace

// One pass over the input, so the ampersand of a reference just written is not escaped again.
// Multi-byte UTF-8 passes through intact, as its bytes never equal these five ASCII characters.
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

namespace {

// The game's interface colours: a dark olive panel with a sand border, the
// game's turquoise text and its gold highlight; its font (Play) where the
// reader has it. Plain CSS, no script: the game opens this in any browser.
const char* const kStyle =
    "<style>\n"
    "html{background:#4E6B2A linear-gradient(#6F8F3A,#4E6B2A) fixed}\n"
    "body{margin:0 auto;max-width:44em;padding:1em .6em;color:#10DDBD;"
    "font:16px/1.4 Play,Comfortaa,'DejaVu Sans',sans-serif}\n"
    "main{background:rgba(46,51,36,.9);border:2px solid #C9B27C;border-radius:6px;padding:.6em .8em 1em}\n"
    "h1{margin:.2em 0 .5em;font-size:1.5em;color:#F2C230;text-align:center;letter-spacing:.05em}\n"
    "nav{display:flex;gap:.4em;margin-bottom:.8em}\n"
    "nav a{flex:1;text-align:center;padding:.45em 0;border:1px solid #C9B27C;border-radius:4px;"
    "color:#10DDBD;text-decoration:none;background:#3F443A}\n"
    "nav a.on{background:#F2C230;color:#2E3324;font-weight:bold}\n"
    "table{width:100%;border-collapse:collapse}\n"
    "th,td{padding:.35em .4em;text-align:left;border-bottom:1px solid rgba(201,178,124,.4);"
    "overflow-wrap:anywhere}\n"
    "th{color:#C9B27C;font-weight:normal}\n"
    "td.score,th.score{text-align:right;color:#F2C230}\n"
    "td.place{width:2em;color:#C9B27C}\n"
    "p.none{text-align:center}\n"
    "@media (max-width:480px){body{font-size:15px;padding:.4em .3em}.date{display:none}}\n"
    "</style>\n";

}  // namespace

std::string RenderTablePage(int type, const std::vector<ScoreRow>& rows) {
  // An out-of-range type is titled "?" and marks no tab, instead of indexing past the array.
  const std::string difficulty = type >= 0 && type <= 2 ? kDifficultyTitles[type] : "?";
  std::string page;
  page.reserve(3072 + rows.size() * 200);
  page +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Zarvex: best "
      "scores, " +
      difficulty + "</title>\n";
  page += kStyle;
  page += "</head>\n<body>\n<main>\n<h1>Zarvex best scores</h1>\n<nav>";
  for (int t = 0; t < 3; ++t) {
    page += "<a href=\"/cgi/version.pl?prg=Zarvex&amp;show&amp;type=" + std::to_string(t) + "\"";
    page += t == type ? " class=\"on\" aria-current=\"page\">" : ">";
    page += std::string(kDifficultyTitles[t]) + "</a>";
  }
  page += "</nav>\n";
  if (rows.empty()) {
    page += "<p class=\"none\">No scores yet.</p>\n";
  } else {
    page +=
        "<table>\n<tr><th class=\"place\">#</th><th>Name</th><th>Country</th><th class=\"score\">Score</th>"
        "<th class=\"date\">Date</th></tr>\n";
    int place = 0;
    for (const ScoreRow& r : rows) {
      // Tested before the increment, so places run from 1 to kTableRows and further rows are
      // dropped. The place is the row's position in the input, so equal scores still get different
      // numbers.
      if (place == kTableRows) break;
      page += "<tr><td class=\"place\">" + std::to_string(++place) + "</td><td class=\"name\">" +
              HtmlEscape(Cp1251ToUtf8(r.name)) + "</td><td class=\"country\">" +
              HtmlEscape(Cp1251ToUtf8(r.country)) + "</td><td class=\"score\">" + std::to_string(r.score) +
              "</td><td class=\"date\">" + Date(r.submittedAt) + "</td></tr>\n";
    }
    page += "</table>\n";
  }
  page += "</main>\n</body>\n</html>\n";
  return page;
}

}  // namespace zx::scored
