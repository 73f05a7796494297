#pragma once
// Where a widget's drawing differs or holds ink: the columns and rows a
// test compares with the layout it expects. Header-only, for the tests
// that link Qt.
#include <QImage>

#include <algorithm>
#include <utility>

namespace qmtest {

// The first and last columns in which two drawings differ (over the part
// both cover); -1 when none.
inline std::pair<int, int> ChangedColumns(const QImage& a, const QImage& b) {
  int first = -1, last = -1;
  for (int x = 0; x < std::min(a.width(), b.width()); ++x)
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// The first and last rows of a band (both ends included) that hold a pixel
// darker than threshold; -1 when none.
inline std::pair<int, int> InkRows(const QImage& image, int left, int right, int top, int bottom, int threshold = 128) {
  int first = -1, last = -1;
  for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
    for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x)
      if (qGray(image.pixel(x, y)) < threshold) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// The same for the columns of a band.
inline std::pair<int, int> InkColumns(const QImage& image, int left, int right, int top, int bottom,
                                      int threshold = 128) {
  int first = -1, last = -1;
  for (int x = std::max(0, left); x <= std::min(right, image.width() - 1); ++x)
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
      if (qGray(image.pixel(x, y)) < threshold) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

} // namespace qmtest
