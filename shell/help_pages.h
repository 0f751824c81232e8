// The help screen's texts: the numbered line lists, the nineteen pages
// (the hero, six enemies, the mushrooms, nine bonuses and the about page)
// and the routine that draws a list line under line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/types.h"

namespace zx {

// One line of a list: its 0-based position when it was added.
struct TStList {
  int32_t Index = 0;
  std::string Text;
  std::unique_ptr<TStList> Next;
};

// A singly linked list of numbered text lines.
class TList_Strings {
 public:
  TList_Strings() = default;
  ~TList_Strings();
  TList_Strings(const TList_Strings&) = delete;
  TList_Strings& operator=(const TList_Strings&) = delete;

  void Add(const std::string& text);
  // Removes every line; the next Add starts again at index 0.
  void Clear();
  // The text of the line numbered `index`, or "" when there is none.
  std::string Get(int index) const;
  int Count() const { return count_; }
  const TStList* Head() const { return head_.get(); }
  const TStList* Tail() const { return tail_; }

 private:
  std::unique_ptr<TStList> head_;
  TStList* tail_ = nullptr;
  int count_ = 0;
};

constexpr int kHelpPages = 19;  // 0..18
constexpr int kAboutPage = 18;
constexpr const char* kHelpFont = "PumpDemiBoldLet";

// Clears both lists, then for a page 0..18 adds its title and its body
// lines in order; any other page leaves both empty.
void FillHelpPage(int page, TList_Strings& title, TList_Strings& body);

enum TextAlign { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2 };

// Draws the lines of `list` from (x, y) down, line f at y + (lineGap + its
// height) * f, aligned left, right or centred within the widest line. An
// empty line measures 0 and draws nothing. Nothing without the font.
void DrawTextList(TCanvas& canvas, const TFont* font, int align, const TList_Strings& list, Argb colour,
                  float lineGap, float x, float y);

}  // namespace zx
