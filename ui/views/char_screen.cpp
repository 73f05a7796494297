#include "ui/views/char_screen.h"

#include <algorithm>

WCharScreen::WCharScreen(int rows, int columns)
    : rows_(std::clamp(rows, 0, MaxRows)), columns_(std::clamp(columns, 0, MaxColumns)),
      lines_(static_cast<size_t>(rows_), std::string(static_cast<size_t>(columns_), ' ')) {}

void WCharScreen::WriteScreenText(int row, int column, int maxLength, const std::string& text) {
  if (row < 1 || row >= rows_ || column < 1 || column >= columns_) return;
  std::string& line = lines_[static_cast<size_t>(row - 1)];
  const int length = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(columns_)));
  for (int i = 0; i < length && i < maxLength && column + i < columns_; ++i)
    line[static_cast<size_t>(column + i - 1)] = text[static_cast<size_t>(i)];
}

std::string WCharScreen::GetScreenLine(int row) const {
  if (row < 1 || row >= rows_) return {};
  return lines_[static_cast<size_t>(row - 1)];
}
