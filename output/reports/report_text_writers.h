#pragma once
// Our own HTML and RTF writers: each page of a laid-out report as text at
// its positions (HTML: absolutely placed elements in a page-sized box; RTF:
// one positioned frame per text, drawing objects for lines and boxes, a
// page break between pages). Both raise EReportError when the file cannot
// be written.
#include "output/reports/report_document.h"

#include <string>

std::string ReportToHtml(const WReportDocument& document);
std::string ReportToRtf(const WReportDocument& document);

// Writes the bytes to the file (created or replaced).
void WriteReportFile(const std::string& path, const std::string& bytes);
