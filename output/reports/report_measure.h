#pragma once
// Text measuring for the band engine: Qt font metrics of the substituted
// families in 96-dpi units, whatever the screen or printer, so that a
// layout is the same on every device.
#include "model/text_measure.h"
#include "output/reports/report_document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The Qt font for a report font (family through the font table).
QFont ReportQFont(const WReportFont& font);
// The installed font the reports draw Chinese letters with: one whose
// glyphs read back in a PDF as the letters drawn; empty when none is.
QString HanReportFamily();
// A report's UTF-8 text as the text Qt draws.
QString ReportQString(const std::string& utf8);

class WReportMeasure {
public:
  WReportMeasure();
  ~WReportMeasure();

  // Width in 96-dpi units of one line of text.
  double TextWidth(const WReportFont& font, const std::string& text);
  double LineHeight(const WReportFont& font);
  double Ascent(const WReportFont& font);
  // The longest prefix that fits in the width (the whole text when it fits).
  std::string FitText(const WReportFont& font, const std::string& text, double width);
  // The text broken into lines no wider than the width: at CR, LF or CR LF,
  // and at blanks where a line would be too wide; a word wider than the
  // width is broken between characters. An empty text is one empty line.
  // The x position (96-dpi units) at which each character of one line
  // starts, and the end of the line after the last: size + 1 values.
  std::vector<double> CharPositions(const WReportFont& font, const std::string& text);
  std::vector<std::string> WrapText(const WReportFont& font, const std::string& text, double width);

  // A canvas with one font, for the model's FitTextToWidth.
  class Canvas : public WTextMeasure {
  public:
    Canvas(WReportMeasure& owner, const WReportFont& font) : Owner(owner), Font(font) {}
    int TextWidth(const std::string& text) const override;

  private:
    WReportMeasure& Owner;
    WReportFont Font;
  };

private:
  const QFontMetricsF& Metrics(const WReportFont& font);
  // Whether the whole text fits in the width.
  bool Fits(const WReportFont& font, std::string_view text, double width);
  // The length of the longest prefix that fits in the width.
  std::size_t FittingLength(const WReportFont& font, std::string_view text, double width);

  struct Entry;
  std::vector<std::unique_ptr<Entry>> Cache;
};
