#pragma once
// Drawing a laid-out report with QPainter: on a printer, in the print
// preview, into a PDF file and into one image per page.
#include "output/reports/report_document.h"

#include <QString>
#include <filesystem>
#include <functional>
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
// per page. False when the printer cannot be painted on. A printer that
// prints into a file saves it as every file for the user is saved
// (platform/user_file.h) and raises EReportError, with the reason, when the
// file cannot be written; the old file of that name then stays. Such a
// file is put in place only when `check` (if given) answers true just
// before: false leaves the old file and answers false.
bool PaintReport(const WReportDocument& document, QPrinter& printer, const std::function<bool()>& check = {});

// Whether a PDF file is whole: a PDF writer that runs out of room stops
// without a word, but a whole PDF ends in its end-of-file mark.
bool IsWholePdf(const std::filesystem::path& file);
// The system's reason for the failure of the last write, when errno holds
// one that says why a file could not be written; empty otherwise.
std::string LastWriteFailureReason();
// "Unable to write the file PATH: REASON".
std::string ReportSaveFailure(const QString& path, const std::string& reason);

// The file names of an export that writes one file per page: the chosen
// name for the first page, then "name-2.ext", "name-3.ext" ...
QString PageFileName(const QString& chosen, int page);

// Each writer raises EReportError when the file cannot be written and
// answers the name of the (first) file written.
QString WriteReportPdf(const WReportDocument& document, const QString& path);
// format "BMP" or "JPEG": one image per page at 150 dots per inch.
QString WriteReportImages(const WReportDocument& document, const QString& path, const char* format);
