#include "output/reports/report_measure.h"

#include "model/font_table.h"
#include "model/text_utils.h"

#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <algorithm>

namespace {
// Fonts are measured at 1200 dots per inch and the metrics scaled to 96:
// at 96 the font engine rounds a 10-point font to 13 pixels instead of
// 13.33, and every width would come out almost 3% short of what the
// printer, the PDF and the other writers draw.
constexpr int DotsPerMeter1200 = 47244;
constexpr double ToUnits = 96.0 / 1200.0;

const QPaintDevice& MeasureDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMeter1200);
    image.setDotsPerMeterY(DotsPerMeter1200);
    return image;
  }();
  return device;
}
} // namespace

QString HanReportFamily() {
  // The PDF writer tells a reader which letter each glyph stands for from
  // the font's own map, taking the lowest code point mapped to the glyph. A
  // font that maps the Kangxi radicals (U+2F00-U+2FD5, below the
  // ideographs) to the glyphs of the ideographs they look like therefore
  // makes 毛 read back as the radical U+2F51 and 山 as U+2F2D. A font that
  // keeps those glyphs to the ideographs alone reads back right.
  static const QString family = [] {
    const QString ideographs = QString::fromUtf8("\u6BDB\u5C71\u4EBA\u65E5\u6C34\u5973");
    const QString radicals = QString::fromUtf8("\u2F51\u2F2D\u2F08\u2F47\u2F54\u2F25");
    for (const QString& candidate : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
      const QRawFont raw = QRawFont::fromFont(QFont(candidate), QFontDatabase::SimplifiedChinese);
      if (!raw.isValid() || raw.familyName() != candidate) continue;
      const QList<quint32> letters = raw.glyphIndexesForString(ideographs);
      const QList<quint32> shared = raw.glyphIndexesForString(radicals);
      if (letters.size() != ideographs.size() || shared.size() != radicals.size()) continue;
      bool apart = true;
      for (qsizetype i = 0; i < letters.size() && apart; ++i)
        apart = letters[i] != 0 && (shared[i] == 0 || shared[i] != letters[i]);
      if (apart) return candidate;
    }
    return QString();
  }();
  return family;
}

QFont ReportQFont(const WReportFont& font) {
  QFont q(QString::fromStdString(LocalFontFamily(font.Family)));
  // Chinese, Japanese and Korean letters from a font whose glyphs a PDF
  // reader maps back to them; the rest fall back as ever.
  if (const QString han = HanReportFamily(); !han.isEmpty()) q.setFamilies({q.family(), han});
  q.setPointSizeF(font.Points > 0 ? font.Points : 10);
  q.setBold(font.Bold);
  q.setItalic(font.Italic);
  q.setUnderline(font.Underline);
  q.setKerning(false);
  return q;
}

QString ReportQString(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

struct WReportMeasure::Entry {
  WReportFont Font;
  QFontMetricsF Metrics;
};

WReportMeasure::WReportMeasure() = default;
WReportMeasure::~WReportMeasure() = default;

const QFontMetricsF& WReportMeasure::Metrics(const WReportFont& font) {
  for (const auto& entry : Cache)
    if (entry->Font == font)
      return entry->Metrics;
  Cache.push_back(std::make_unique<Entry>(
      Entry{font, QFontMetricsF(ReportQFont(font), const_cast<QPaintDevice*>(&MeasureDevice()))}));
  return Cache.back()->Metrics;
}

double WReportMeasure::TextWidth(const WReportFont& font, const std::string& text) {
  if (text.empty())
    return 0;
  return Metrics(font).horizontalAdvance(ReportQString(text)) * ToUnits;
}

double WReportMeasure::LineHeight(const WReportFont& font) { return Metrics(font).height() * ToUnits; }

double WReportMeasure::Ascent(const WReportFont& font) { return Metrics(font).ascent() * ToUnits; }

std::string WReportMeasure::FitText(const WReportFont& font, const std::string& text, double width) {
  return text.substr(0, FittingLength(font, text, width));
}

bool WReportMeasure::Fits(const WReportFont& font, std::string_view text, double width) {
  // A text far longer than a line is measured by its start: when that is
  // too wide, so is the whole, and the cost stays that of a line or two.
  for (std::size_t probe = 256;; probe *= 2) {
    const std::size_t size = CharsPrefixSize(text, probe);
    if (TextWidth(font, std::string(text.substr(0, size))) > width)
      return false;
    if (size == text.size())
      return true;
  }
}

std::size_t WReportMeasure::FittingLength(const WReportFont& font, std::string_view text, double width) {
  // The widths of prefixes grow with their length. The bound doubles from
  // a short prefix until one is too wide, so that fitting a line at the
  // start of a long text measures about that line's length, not the text's.
  // Prefixes are counted in characters: a cut never falls inside a UTF-8
  // sequence.
  if (text.empty())
    return 0;
  std::vector<std::size_t> ends; // ends[k]: the byte length of the first k characters
  ends.push_back(0);
  while (ends.back() < text.size())
    ends.push_back(NextCharEnd(text, ends.back()));
  const std::size_t count = ends.size() - 1;
  auto fits = [&](std::size_t k) { return TextWidth(font, std::string(text.substr(0, ends[k]))) <= width; };
  std::size_t low = 0, high = std::min<std::size_t>(count, 16);
  while (fits(high)) {
    if (high == count)
      return ends[high];
    low = high;
    high = std::min(count, high * 2);
  }
  // The longest prefix that fits is at least low and shorter than high.
  --high;
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return ends[low];
}

std::vector<double> WReportMeasure::CharPositions(const WReportFont& font, const std::string& text) {
  const QString q = ReportQString(text);
  const QFontMetricsF& metrics = Metrics(font);
  std::vector<double> positions;
  positions.reserve(static_cast<std::size_t>(q.size()) + 1);
  for (qsizetype i = 0; i <= q.size(); ++i)
    positions.push_back(i == 0 ? 0.0 : metrics.horizontalAdvance(q.left(i)) * ToUnits);
  return positions;
}

std::vector<std::string> WReportMeasure::WrapText(const WReportFont& font, const std::string& text,
                                                  double width) {
  std::vector<std::string> lines;
  std::vector<std::string> paragraphs;
  {
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n') {
        paragraphs.push_back(current);
        current.clear();
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
          ++i;
      } else {
        current.push_back(c);
      }
    }
    paragraphs.push_back(current);
  }
  for (const std::string& paragraph : paragraphs) {
    if (Fits(font, paragraph, width)) {
      lines.push_back(paragraph);
      continue;
    }
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t end = paragraph.find(' ', pos);
      if (end == std::string::npos)
        end = paragraph.size();
      std::string word = paragraph.substr(pos, end - pos);
      pos = end < paragraph.size() ? end + 1 : end;
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (Fits(font, candidate, width)) {
        line = candidate;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      }
      // A word wider than the line is broken between characters.
      std::string_view rest = word;
      for (;;) {
        const std::size_t fits = FittingLength(font, rest, width);
        if (fits == rest.size())
          break;
        // At least one character, even one wider than the line.
        const std::size_t piece = fits > 0 ? fits : NextCharEnd(rest, 0);
        lines.emplace_back(rest.substr(0, piece));
        rest.remove_prefix(piece);
      }
      line = rest;
    }
    lines.push_back(line);
  }
  return lines;
}

int WReportMeasure::Canvas::TextWidth(const std::string& text) const {
  return static_cast<int>(Owner.TextWidth(Font, text) + 0.5);
}
