// The online table page the game opens in the browser: the ten best of
// one difficulty as UTF-8 HTML.
#pragma once

#include <string>
#include <vector>

#include "server/store.h"

namespace zx::scored {

constexpr int kTableRows = 10;

// & < > " ' as character references; everything else as it stands.
std::string HtmlEscape(const std::string& text);

// The page of difficulty `type` (0..2) for `rows` in rank order; names and
// countries are Windows-1251 and come out as UTF-8.
std::string RenderTablePage(int type, const std::vector<ScoreRow>& rows);

}  // namespace zx::scored
