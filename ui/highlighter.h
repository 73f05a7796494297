#pragma once
// What the viewer asks of the highlighting of the open collection: whether
// an individual is highlighted and in which colours. The condition group of
// the highlighting engine answers it; the views and the navigator only
// ever see this.
#include <cstdint>

class WIndividualHighlighter {
public:
  virtual ~WIndividualHighlighter() = default;
  virtual bool IsHighlighted(int individual) const = 0;
  // Option HLCol / HLTCol as Windows colours.
  virtual std::uint32_t GetHLBackColor() const = 0;
  virtual std::uint32_t GetHLTextColor() const = 0;
  std::uint32_t GetRowColor(int individual) const {
    return IsHighlighted(individual) ? GetHLBackColor() : 16777215u;
  }
  std::uint32_t GetTextColor(int individual) const {
    return IsHighlighted(individual) ? GetHLTextColor() : 0u;
  }
};

// White and black without a highlighter.
inline std::uint32_t RowColorOf(const WIndividualHighlighter* h, int individual) {
  return h ? h->GetRowColor(individual) : 16777215u;
}
inline std::uint32_t TextColorOf(const WIndividualHighlighter* h, int individual) {
  return h ? h->GetTextColor(individual) : 0u;
}
