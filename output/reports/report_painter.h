#pragma once
// Drawing a laid-out report with QPainter: on a printer, in the print
// preview, into a PDF file and into one image per page.
#include "output/reports/report_document.h"

#include <QString>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

// Draws page `page` (0-based); `scale` is device pixels per report unit
// (the device's dots per inch / 96). The painter's origin is the paper's
// top left corner.
void PaintReportPage(QPainter& painter, const WReportDocument& document, int page, double scale);

// Sets the device to US Letter portrait without margins.
void SetReportPageLayout(QPagedPaintDevice& device);

// Draws every page on the printer (or the preview's printer), one sheet
// per page. False when the printer cannot be painted on.
bool PaintReport(const WReportDocument& document, QPrinter& printer);

// The file names of an export that writes one file per page: the chosen
// name for the first page, then "name-2.ext", "name-3.ext" ...
QString PageFileName(const QString& chosen, int page);

// Each writer raises EReportError when the file cannot be written and
// answers the name of the (first) file written.
QString WriteReportPdf(const WReportDocument& document, const QString& path);
// format "BMP" or "JPEG": one image per page at 150 dots per inch.
QString WriteReportImages(const WReportDocument& document, const QString& path, const char* format);
