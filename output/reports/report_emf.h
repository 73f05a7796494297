#pragma once
// Enhanced metafiles through libEMF: one file per page (the chosen name for
// the first page, then "name-2.emf" ...), text placed with the character
// advances Qt measures, so the pages look as they do in the PDF. Raises
// EReportError when a file cannot be written; answers the first file.
#include "output/reports/report_document.h"

#include <QString>

QString WriteReportEmf(const WReportDocument& document, const QString& path);
