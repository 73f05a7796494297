#pragma once
// Our own HTML and RTF writers: each page of a laid-out report as text at
// its positions (HTML: absolutely placed elements in a page-sized box; RTF:
// one positioned frame per text, drawing objects for lines and boxes, a
// page break between pages). Each page goes to the file as soon as it is
// written, so a long report never stands in memory twice. Both create or
// replace the file and raise EReportError when it cannot be written.
#include "output/reports/report_document.h"

#include <string>

void WriteReportHtml(const WReportDocument& document, const std::string& path);
void WriteReportRtf(const WReportDocument& document, const std::string& path);
