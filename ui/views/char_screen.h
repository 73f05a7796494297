#pragma once
// A fixed-size screen of text on which the Pedigree chart is drawn for the
// text copy. Rows and columns are 1-based. The last row and the last column
// are a margin that is never written, so a screen of R rows and C columns
// holds rows 1..R-1 of C-1 usable characters each (and C characters in
// all, the last one a blank). Writes and reads outside the usable area do
// nothing; text that runs past the last usable column is cut there.
// Characters are UTF-8 sequences, each taking one column.
#include <string>
#include <vector>

class WCharScreen {
public:
  static constexpr int MaxRows = 100;
  static constexpr int MaxColumns = 1024;

  // Rows and columns are clamped to 0..MaxRows and 0..MaxColumns.
  WCharScreen(int rows, int columns);

  int RowCount() const { return rows_; }
  int ColumnCount() const { return columns_; }

  // Writes at most `maxLength` characters of the text from the column on.
  void WriteScreenText(int row, int column, int maxLength, const std::string& text);
  // The row as it stands (ColumnCount characters); empty outside 1..R-1.
  std::string GetScreenLine(int row) const;

private:
  int rows_;
  int columns_;
  std::vector<std::vector<std::string>> lines_; // rows 1..R at 0..R-1, one UTF-8 character per cell
};
