/*
 * Keeps the screen as a grid of cells filled with blanks, so every line reads back at full width
 * whatever was written to it.
 */
#include "ui/views/char_screen.h"

#include <algorithm>

#include "model/text_utils.h"

WCharScreen::WCharScreen(int rows, int columns)
    : rows_(std::clamp(rows, 0, MaxRows)), columns_(std::clamp(columns, 0, MaxColumns)),
      lines_(static_cast<size_t>(rows_), std::vector<std::string>(static_cast<size_t>(columns_), " ")) {}

void WCharScreen::WriteScreenText(int row, int column, int maxLength, const std::string& text) {
  if (row < 1 || row >= rows_ || column < 1 || column >= columns_) return;
  std::vector<std::string>& line = lines_[static_cast<size_t>(row - 1)];
  // One cell per character: a UTF-8 sequence goes whole into its cell.
  size_t at = 0;
  // With 10 columns, "abcd" written at column 8 puts "a" and "b" into columns 8 and 9, then stops
  // because 8 + 2 is no longer below 10.
  for (int i = 0; at < text.size() && i < maxLength && column + i < columns_; ++i) {
    const size_t end = NextCharEnd(text, at);
    line[static_cast<size_t>(column + i - 1)].assign(text, at, end - at);
    at = end;
  }
}

std::string WCharScreen::GetScreenLine(int row) const {
  if (row < 1 || row >= rows_) return {};
  std::string out;
  for (const std::string& cell : lines_[static_cast<size_t>(row - 1)]) out += cell;
  return out;
}
