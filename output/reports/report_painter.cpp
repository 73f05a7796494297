/*
 * Draws laid-out report pages with QPainter and sends them to a printer, a PDF or image files.
 * PaintReportPage does the drawing for all of them; each caller sets up its device, passes the
 * dots per inch divided by 96 as the scale and starts new pages itself. PaintReport prints into a
 * file by way of WUserFilesSave, while WriteReportPdf and WriteReportImages write to the given
 * path directly. Failed file output is thrown as EReportError with the file's name.
 */
#include "output/reports/report_painter.h"

#include "model/text_utils.h"

#include "model/host.h"

#include "output/reports/field_order.h"
#include "output/reports/own_font_pieces.h"
#include "output/reports/report_error.h"
#include "output/reports/report_measure.h"
#include "platform/user_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
QColor ToQColor(std::uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

constexpr int ImageDpi = 150;
} // namespace

void SetReportPageLayout(QPagedPaintDevice& device) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
}

// page counts from 0, and one out of range draws nothing. The scale stretches positions and sizes
// only; fonts are set in points and follow the device's own resolution, so the scale must be that
// resolution over 96 or text and boxes no longer match.
void PaintReportPage(QPainter& painter, const WReportDocument& document, int page, double scale) {
  if (page < 0 || page >= document.PageCount())
    return;
  painter.save();
  std::vector<QFont> fonts;
  fonts.reserve(document.Fonts.size());
  for (const auto& font : document.Fonts)
    fonts.push_back(ReportQFont(font));
  int currentFont = -1;
  for (const WDrawItem& item : document.Pages[static_cast<std::size_t>(page)].Items) {
    const QRectF rect(item.X * scale, item.Y * scale, item.W * scale, item.H * scale);
    switch (item.Type) {
    case WDrawItem::BoxItem:
      if (item.Fill != NoColor)
        painter.fillRect(rect, ToQColor(item.Fill));
      if (item.Color != NoColor) {
        // The outline comes after the fill so that it lies on top, one report unit wide; NoBrush
        // keeps drawRect from painting over the fill.
        painter.setPen(QPen(ToQColor(item.Color), scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
      }
      break;
    case WDrawItem::LineItem: {
      QPen pen(ToQColor(item.Color), scale);
      if (item.Pen == WPenStyle::Dotted)
        pen.setStyle(Qt::DotLine);
      painter.setPen(pen);
      painter.drawLine(QPointF(item.X * scale, item.Y * scale),
                       QPointF((item.X + item.W) * scale, (item.Y + item.H) * scale));
      break;
    }
    case WDrawItem::TextItem: {
      if (item.Font != currentFont && item.Font < fonts.size()) {
        painter.setFont(fonts[item.Font]);
        currentFont = item.Font;
      }
      painter.setPen(ToQColor(item.Color));
      // In pieces where its neutrals meet letters the font lacks, so that
      // they keep the report's font; the pieces stand side by side.
      const std::vector<QString> pieces = OwnFontPieces(FieldOrderedLine(ReportQString(item.Text)), painter.font());
      const QFontMetricsF metrics(painter.font(), painter.device());
      std::vector<double> advances;
      advances.reserve(pieces.size());
      double width = 0;
      for (const QString& piece : pieces) {
        // A single left-aligned piece needs no measuring, as its width would never be used.
        // Several pieces need their advances to stand side by side, and centre or right alignment
        // needs the total.
        advances.push_back(pieces.size() > 1 || item.Align != WTextAlign::Left ? metrics.horizontalAdvance(piece) : 0);
        width += advances.back();
      }
      double x = rect.left();
      // For a box from 100 to 300 and a text 60 wide, centring starts at 100 + (200 - 60) / 2 =
      // 170 and right alignment at 300 - 60 = 240.
      if (item.Align != WTextAlign::Left)
        x = item.Align == WTextAlign::Center ? rect.left() + (rect.width() - width) / 2 : rect.right() - width;
      for (std::size_t k = 0; k < pieces.size(); ++k) {
        painter.drawText(QPointF(x, rect.top() + metrics.ascent()), pieces[k]);
        x += advances[k];
      }
      break;
    }
    }
  }
  painter.restore();
}

namespace {
bool PaintReportSheets(const WReportDocument& document, QPrinter& printer) {
  printer.setFullPage(true);
  SetReportPageLayout(printer);
  QPainter painter;
  if (!painter.begin(&printer))
    return false;
  const double scale = printer.logicalDpiX() / 96.0;
  for (int page = 0; page < document.PageCount(); ++page) {
    Host().PumpMessages(); // the wait window stays painted
    if (page > 0)
      printer.newPage();
    PaintReportPage(painter, document, page, scale);
  }
  return painter.end();
}
} // namespace

std::string LastWriteFailureReason() {
  // errno is read before another call can change it, so the caller must set it to 0 before the
  // write and ask right after it. Codes outside this list give an empty reason, since they need
  // not come from the write.
  const int error = errno;
  switch (error) {
  case ENOSPC: case EFBIG: case EDQUOT: case EIO: case EROFS: case EACCES: case EPERM:
    return std::strerror(error);
  default:
    return {};
  }
}

// Looks for the PDF end marker in the last 32 bytes, or in the whole file if it is shorter.
// Opening at the end makes tellg return the size; an empty file yields false.
bool IsWholePdf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 32);
  std::string last(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  in.read(last.data(), tail);
  return in && last.find("%%EOF") != std::string::npos;
}

std::string ReportSaveFailure(const QString& path, const std::string& reason) {
  const std::string name = path.toStdString();
  // The save's own reasons may name the file already.
  if (reason.rfind(name, 0) == 0) return "Unable to write the file " + reason;
  return "Unable to write the file " + name + (reason.empty() ? std::string() : ": " + reason);
}

// Returns false when the save is declined or when direct printing fails; a failed file save throws
// instead. The printer's output name points at the save's path only while painting and is put back
// before the result is handled.
bool PaintReport(const WReportDocument& document, QPrinter& printer, const std::function<bool()>& check) {
  const QString file = printer.outputFileName();
  if (file.isEmpty()) return PaintReportSheets(document, printer);
  // Printing into a file is a save like any other: beside, checked, renamed.
  const std::filesystem::path target = Utf16ToFileName(file.toStdU16String());
  WUserFilesSave save({target}, {document.SourceFile}, check);
  if (const std::string refusal = save.Open(); !refusal.empty()) throw EReportError(ReportSaveFailure(file, refusal));
  printer.setOutputFileName(QString::fromStdString(save.WriterPath(target)));
  errno = 0;
  bool painted = PaintReportSheets(document, printer);
  const std::string reason = LastWriteFailureReason();
  printer.setOutputFileName(file);
  if (painted && printer.outputFormat() == QPrinter::PdfFormat) painted = IsWholePdf(save.WritePath(target));
  if (!painted) {
    save.Abandon();
    throw EReportError(ReportSaveFailure(file, reason));
  }
  if (const std::string failure = save.Commit(); !failure.empty()) throw EReportError(ReportSaveFailure(file, failure));
  return !save.Declined();
}

// Page 2 of report.png becomes report-2.png, and of a name without suffix report-2; page 1 keeps
// the chosen name. Only the last suffix counts: a.b.png gives a.b-2.png.
QString PageFileName(const QString& chosen, int page) {
  if (page <= 1)
    return chosen;
  const QFileInfo info(chosen);
  const QString suffix = info.suffix();
  QString base = chosen;
  if (!suffix.isEmpty())
    base.chop(suffix.size() + 1);
  return base + QStringLiteral("-%1").arg(page) + (suffix.isEmpty() ? QString() : "." + suffix);
}

QString WriteReportPdf(const WReportDocument& document, const QString& path) {
  {
    // The inner block destroys the writer before the file is checked below, so the size read is
    // that of the finished file.
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Quillomar"));
    writer.setTitle(ReportQString(document.Title));
    writer.setResolution(1200);
    SetReportPageLayout(writer);
    QPainter painter;
    if (!painter.begin(&writer))
      throw EReportError("Unable to write the file " + path.toStdString());
    const double scale = writer.resolution() / 96.0;
    for (int page = 0; page < document.PageCount(); ++page) {
      Host().PumpMessages();
      if (page > 0)
        writer.newPage();
      PaintReportPage(painter, document, page, scale);
    }
    painter.end();
  }
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0)
    throw EReportError("Unable to write the file " + path.toStdString());
  return path;
}

QString WriteReportImages(const WReportDocument& document, const QString& path, const char* format) {
  const double scale = ImageDpi / 96.0;
  const QSize size(static_cast<int>(document.Page.Width * scale + 0.5),
                   static_cast<int>(document.Page.Height * scale + 0.5));
  for (int page = 0; page < document.PageCount(); ++page) {
    Host().PumpMessages();
    QImage image(size, QImage::Format_RGB32);
    // 150 / 0.0254 rounds to 5906 dots per metre. Without it the image would keep its default
    // resolution, and the point-sized fonts would not match the scaled boxes.
    const int dotsPerMeter = static_cast<int>(ImageDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage has undefined pixels and the page draws only its items, so the background must
    // be filled first.
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing, false);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      PaintReportPage(painter, document, page, scale);
    }
    const QString name = PageFileName(path, page + 1);
    const QByteArray kind = QByteArray(format).toLower();
    QImageWriter writer(name, kind);
    if (kind == "jpeg")
      writer.setQuality(90);
    if (!writer.write(image))
      throw EReportError("Unable to write the file " + name.toStdString() + ": " +
                         writer.errorString().toStdString());
  }
  return path;
}
