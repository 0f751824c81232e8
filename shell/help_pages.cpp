/*
 * Holds the help texts and moves them from a constant table to the canvas. FillHelpPage copies one
 * page into two caller-owned lists, title and body, and DrawTextList measures and draws such a
 * list. The lists are singly linked, with an owning chain from the head and a plain pointer to the
 * last node for appending.
 */
#include "shell/help_pages.h"

#include <algorithm>
#include <vector>

namespace zx {

// Clearing first leaves head_ null, so the members' own destruction has no chain left to follow.
TList_Strings::~TList_Strings() { Clear(); }

// Appends in constant time through tail_. Index is the count before the call, so the third line
// added gets Index 2.
void TList_Strings::Add(const std::string& text) {
  auto node = std::make_unique<TStList>();
  node->Text = text;
  // Taken before the moves below, which leave `node` null.
  TStList* raw = node.get();
  if (!head_) {
    count_ = 1;
    node->Index = 0;
    head_ = std::move(node);
  } else {
    ++count_;
    node->Index = count_ - 1;
    tail_->Next = std::move(node);
  }
  tail_ = raw;
}

void TList_Strings::Clear() {
  // Node by node, so a long list never unwinds recursively.
  while (head_) head_ = std::move(head_->Next);
  // tail_ owns nothing and would otherwise point at a freed node.
  tail_ = nullptr;
  count_ = 0;
}

// Walks from the head on each call, which is cheap for pages of at most six lines. A stored empty
// line and a missing index both give "", so use Count to tell them apart.
std::string TList_Strings::Get(int index) const {
  for (const TStList* n = head_.get(); n; n = n->Next.get())
    if (n->Index == index) return n->Text;
  return {};
}

namespace {

// "\x92" is the typographic apostrophe of the game's 8-bit code page; the
// string is split after it so the next letter is not read as a hex digit.
struct HelpPage {
  const char* title;
  std::vector<const char*> body;
};

// Built on the first call and kept for the rest of the run. An entry's position is its page
// number, so the table must keep exactly kHelpPages entries, with the about page at kAboutPage.
const std::vector<HelpPage>& Pages() {
  static const std::vector<HelpPage> kPages = {
      {"Hero ",
       {"It's you, brave and smart", "Zarvex. Your", "task is to defend your", "shelter from evil enemies."}},
      {"Enemies",
       {"That\x92"
        "s your main target.",
        "You need to turn the enemy", "into a mushroom so as", "to stay alive and keep your", "position."}},
      {"Enemies",
       {"This enemy is making his ", "way to the redoubt, hiding ", "behind the other soldiers.", "", ""}},
      {"Enemies",
       {"This fighter blows up all", "the mushrooms in his way ", "and he can blow you up ", "as well!", ""}},
      {"Enemies", {"This soldier fires a grenade", "launcher from time to time, ", "watch out!", "", ""}},
      {"Enemies",
       {"Raiders jump out of the", "plane with parachutes ", "and can land very close", "to you.", ""}},
      {"Enemies",
       {"He rushes headlong to", "the redoubt unexpectedly",
        "while you\x92"
        "re distracted",
        "by the raiders.", ""}},
      {"Enemies", {"This enemy is moving ", "quickly and burns ", "everything in his way.", "", ""}},
      {"Mushroom ",
       {"The enemies use the", "mushrooms as shelter.", "Some of the mushrooms", "are prizes. Shoot such",
        "a mushroom and get the", "bonus."}},
      {"Bonuses", {"This bonus gives ", "you one more life.", "", "", ""}},
      {"Bonuses", {"This bonus clears away ", "up to twenty mushrooms ", "from the field.", ""}},
      {"Bonuses", {"This bonus multiplies ", "every score you earn ", "by five.", ""}},
      {"Bonuses", {"This bonus slows ", "down the march of the ", "enemy soldiers.", "", ""}},
      {"Bonuses", {"This bonus gives you ", "rockets.", "", "", ""}},
      {"Bonuses", {"This bonus calls in ", "support from the air.", "", "", ""}},
      {"Bonuses",
       {"This bonus increases ",
        "the gun\x92"
        "s rate of fire.",
        "", "", ""}},
      {"Bonuses", {"This bonus helps you ", "control the direction ", "of the bullets.", "", ""}},
      {"Bonuses", {"This bonus increases the ", "number of mushrooms on ", "the field.", "", ""}},
      {"ABOUT",
       {"ZARVEX", "Copyright (c) 2026 The Zarvex developers, MIT licence", "", "",
        "https://zarvex.example.org/"}},
  };
  return kPages;
}

}  // namespace

void FillHelpPage(int page, TList_Strings& title, TList_Strings& body) {
  title.Clear();
  body.Clear();
  // Checked after the clearing, so a bad number leaves no text of the previous page behind, and
  // before the cast, which would turn a negative page into a huge index.
  if (page < 0 || page >= kHelpPages) return;
  const HelpPage& p = Pages()[static_cast<size_t>(page)];
  title.Add(p.title);
  for (const char* line : p.body) body.Add(line);
}

// Works in two passes, because right and centred lines need the widest width before the first is
// placed. An `align` value outside TextAlign draws as left.
void DrawTextList(TCanvas& canvas, const TFont* font, int align, const TList_Strings& list, Argb colour,
                  float lineGap, float x, float y) {
  if (!font) return;
  auto width = [&](const std::string& t) {
    return t.empty() ? 0.0f : static_cast<float>(canvas.TextWidth(font, t));
  };
  auto height = [&](const std::string& t) {
    return t.empty() ? 0.0f : static_cast<float>(canvas.TextHeight(font, t));
  };
  float maxWidth = 0;
  for (int f = 0; f < list.Count(); ++f) maxWidth = std::max(maxWidth, width(list.Get(f)));
  for (int f = 0; f < list.Count(); ++f) {
    const std::string text = list.Get(f);
    // Skipped lines still use up their number, so an empty line between two others leaves a gap.
    if (text.empty()) continue;
    const float w = width(text), h = height(text);
    const float top = y + (lineGap + h) * static_cast<float>(f);
    float left = x;
    // For a widest line of 200 and a line of 120, right alignment shifts it by 80 and centring by
    // 40.
    if (align == kAlignRight) left = x + maxWidth - w;
    if (align == kAlignCentre) left = x + maxWidth / 2 - w / 2;
    canvas.TextOut(font, text, left, top, colour);
  }
}

}  // namespace zx
