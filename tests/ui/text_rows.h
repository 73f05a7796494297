#pragma once
// A one-column grid source whose rows are the texts given, for the tests
// that look at how a grid draws its rows.
#include <QString>
#include <QStringList>

#include "ui/controls/grid.h"

namespace qmtest {

class TextRows : public WGridSource {
public:
  QStringList Texts;
  int GridRowCount() const override { return static_cast<int>(Texts.size()); }
  int GridColumnCount() const override { return 1; }
  QString GridHeaderText(int) const override { return "H"; }
  QString GridCellText(int r, int) const override { return Texts.value(r - 1); }
};

} // namespace qmtest
