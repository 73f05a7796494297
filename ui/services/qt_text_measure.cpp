#include "ui/services/qt_text_measure.h"

#include "ui/services/ansi_text.h"

int WQtTextMeasure::TextWidth(const std::string& text) const {
  return metrics_.horizontalAdvance(AnsiToQString(text));
}
