/*
 * Draws each page of a laid-out report into an enhanced metafile of its own. WriteReportEmf opens
 * the files one after another and shares one measurer among them; WritePage sets up a device
 * context, replays the page's items as GDI records and closes the metafile. Fonts are created on
 * first use and kept until the page ends, while pens and brushes last for one item. A failure ends
 * the export with an exception and leaves the earlier pages' files in place.
 */
#include "output/reports/report_emf.h"

#include "model/host.h"

#include "model/font_table.h"
#include "output/reports/field_order.h"
#include "output/reports/report_error.h"
#include "output/reports/report_measure.h"
#include "output/reports/report_painter.h"

#include <QFile>
#include <cmath>
#include <cstdio>
#include <vector>

#define NOMINMAX
#include <libEMF/emf.h>

namespace {
// Logical units per report unit: the records keep a tenth of a pixel.
constexpr int Sub = 10;

// COLORREF keeps red in its low byte, so the colour is taken apart and rebuilt: 0xFF0000 becomes
// 0x0000FF.
COLORREF ToColorRef(std::uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Rounds to the nearest logical unit: 12.34 becomes 123.
int L(double units) { return static_cast<int>(std::lround(units * Sub)); }

std::vector<WCHAR> Wide(const QString& text) {
  std::vector<WCHAR> out;
  for (QChar c : text)
    out.push_back(static_cast<WCHAR>(c.unicode()));
  // The closing zero makes the result one longer than the text, so its size is not the character
  // count.
  out.push_back(0);
  return out;
}

void WritePage(const WReportDocument& document, int page, FILE* file, WReportMeasure& measure) {
  const auto& format = document.Page;
  // The frame in hundredths of a millimetre.
  RECT frame = {0, 0, static_cast<LONG>(std::lround(format.Width / 96.0 * 2540)),
                static_cast<LONG>(std::lround(format.Height / 96.0 * 2540))};
  // The description is UTF-16, as the title's every character needs:
  // "Quillomar", zero, the title, zero, zero.
  std::vector<WCHAR> description = Wide(QStringLiteral("Quillomar"));
  const std::vector<WCHAR> title = Wide(ReportQString(document.Title));
  description.insert(description.end(), title.begin(), title.end());
  description.push_back(0);
  HDC dc = CreateEnhMetaFileWithFILEW(0, file, &frame, description.data());
  if (!dc)
    throw EReportError("Unable to make an enhanced metafile");
  // Logical units of a tenth of a report pixel over the frame's device size.
  const double mmWide = GetDeviceCaps(dc, HORZSIZE), pxWide = GetDeviceCaps(dc, HORZRES);
  const double mmHigh = GetDeviceCaps(dc, VERTSIZE), pxHigh = GetDeviceCaps(dc, VERTRES);
  // GDI ignores window and viewport extents in its default mapping mode, so this comes before
  // both.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, L(format.Width), L(format.Height), nullptr);
  // A Letter page has frame.right = 21590, so 215.9 mm times the device's pixels per millimetre;
  // the 8160 logical units of its width are spread over that.
  SetViewportExtEx(dc, static_cast<int>(std::lround(frame.right / 100.0 * pxWide / mmWide)),
                   static_cast<int>(std::lround(frame.bottom / 100.0 * pxHigh / mmHigh)), nullptr);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);

  std::vector<HFONT> fonts(document.Fonts.size(), 0);
  auto fontFor = [&](std::uint16_t index) {
    if (index >= fonts.size())
      index = 0;
    if (!fonts[index]) {
      const WReportFont& font = document.FontAt(index);
      const WFontSubstitute& sub = FontSubstituteFor(font.Family);
      const auto face = Wide(QString::fromLatin1(sub.WindowsFamily));
      const std::string generic = sub.Generic;
      const DWORD family = generic == "serif"       ? (VARIABLE_PITCH | FF_ROMAN)
                           : generic == "monospace" ? (FIXED_PITCH | FF_MODERN)
                                                    : (VARIABLE_PITCH | FF_SWISS);
      // A negative height asks for the height of the characters, not of the line cell: 10 points
      // are 13.33 report units, so -133.
      fonts[index] = CreateFontW(-L(font.Points * 96.0 / 72.0), 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL,
                                 font.Italic, font.Underline, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, family, face.data());
    }
    return fonts[index];
  };

  HGDIOBJ nullPen = GetStockObject(NULL_PEN);
  HGDIOBJ nullBrush = GetStockObject(NULL_BRUSH);
  for (const WDrawItem& item : document.Pages[static_cast<std::size_t>(page)].Items) {
    switch (item.Type) {
    case WDrawItem::LineItem: {
      HPEN pen = CreatePen(item.Pen == WPenStyle::Dotted ? PS_DOT : PS_SOLID, Sub, ToColorRef(item.Color));
      HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, L(item.X), L(item.Y), nullptr);
      LineTo(dc, L(item.X + item.W), L(item.Y + item.H));
      // The old pen goes back first, because GDI does not delete an object that is still selected.
      SelectObject(dc, old);
      DeleteObject(pen);
      break;
    }
    case WDrawItem::BoxItem: {
      HPEN pen = item.Color != NoColor ? CreatePen(PS_SOLID, Sub, ToColorRef(item.Color)) : 0;
      HBRUSH brush = item.Fill != NoColor ? CreateSolidBrush(ToColorRef(item.Fill)) : 0;
      // Without the null objects, a box lacking a border or fill would be drawn with whatever pen
      // or brush the context holds.
      HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : nullPen);
      HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : nullBrush);
      Rectangle(dc, L(item.X), L(item.Y), L(item.X + item.W), L(item.Y + item.H));
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      if (pen)
        DeleteObject(pen);
      if (brush)
        DeleteObject(brush);
      break;
    }
    case WDrawItem::TextItem: {
      const WReportFont& font = document.FontAt(item.Font);
      // Entry k is used as the left edge of character k, and the last entry as the width of the
      // whole text.
      const std::vector<double> positions = measure.CharPositions(font, item.Text);
      const double width = positions.back();
      double x = item.X;
      if (item.Align == WTextAlign::Center)
        x = item.X + (item.W - width) / 2;
      else if (item.Align == WTextAlign::Right)
        x = item.X + item.W - width;
      // The text as the painted pages lay it out (field_order.h): the marks
      // that keep its fields in order take no room of their own.
      const QString plain = ReportQString(item.Text);
      const QString text = FieldOrderedLine(plain);
      const auto wide = Wide(text);
      std::vector<INT> dx;
      // `from` follows the plain text: a character equal to the next plain one takes that one's
      // advance, any other counts as an inserted mark and gets 0.
      for (qsizetype i = 0, from = 0; i < text.size(); ++i) {
        const std::size_t k = static_cast<std::size_t>(from);
        if (from < plain.size() && text.at(i) == plain.at(from) && k + 1 < positions.size()) {
          // The difference of two rounded edges, not a rounded width, so that rounding errors do
          // not add up: edges at 0, 3.34 and 6.68 give advances of 33 and 34.
          dx.push_back(L(x + positions[k + 1]) - L(x + positions[k]));
          ++from;
        } else {
          dx.push_back(0);
        }
      }
      HGDIOBJ old = SelectObject(dc, fontFor(item.Font));
      SetTextColor(dc, ToColorRef(item.Color));
      ExtTextOutW(dc, L(x), L(item.Y), 0, nullptr, wide.data(), static_cast<UINT>(text.size()),
                  dx.data());
      SelectObject(dc, old);
      break;
    }
    }
  }
  HENHMETAFILE metafile = CloseEnhMetaFileWithFILE(dc);
  for (HFONT font : fonts)
    if (font)
      DeleteObject(font);
  // This releases the handle only; the records stay in the file.
  if (metafile)
    DeleteEnhMetaFile(metafile);
}
} // namespace

QString WriteReportEmf(const WReportDocument& document, const QString& path) {
  WReportMeasure measure;
  for (int page = 0; page < document.PageCount(); ++page) {
    Host().PumpMessages();
    const QString name = PageFileName(path, page + 1);
    FILE* file = std::fopen(QFile::encodeName(name).constData(), "wb");
    if (!file)
      throw EReportError("Unable to write the file " + name.toStdString());
    try {
      WritePage(document, page, file, measure);
    } catch (...) {
      std::fclose(file);
      throw;
    }
    // Read before fclose, after which the stream may not be touched; fclose writes out what is
    // still buffered, so its own result counts too.
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed)
      throw EReportError("Unable to write the file " + name.toStdString());
  }
  return path;
}
