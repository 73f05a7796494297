#pragma once
// Text measuring for the model (FitTextToWidth) over a Qt font.
#include <QFont>
#include <QFontMetrics>

#include "model/text_measure.h"

class WQtTextMeasure : public WTextMeasure {
public:
  explicit WQtTextMeasure(const QFont& font) : metrics_(font) {}
  int TextWidth(const std::string& text) const override;

private:
  QFontMetrics metrics_;
};
