#pragma once
// Setting up one of the eight reports as the print dialog and the headless
// tool both do, exporting a laid-out report in one of the six file formats,
// and the guard that restores options changed for a print.
#include "output/reports/abs_report.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class WABSCollection;
class WListColumns;
class WCollectionIterator;
class WHighlightGroup;

// Report numbers: the print dialog's page order.
enum : int {
  ReportGeneral = 0,
  ReportIndividual = 1,
  ReportFamily = 2,
  ReportPedigree = 3,
  ReportDescendants = 4,
  ReportList = 5,
  ReportHighlighted = 6,
  ReportIslands = 7,
};

struct WReportRequest {
  int Kind = ReportGeneral;
  WABSCollection* Collection = nullptr;
  std::string FileName; // for the footers
  std::int32_t Individual = 0;
  // Family and pedigree: the chosen family (0 none) and its spouse.
  std::int32_t Family = 0;
  std::int32_t Spouse = 0;
  bool Cascading = false;
  // Descendants.
  std::int32_t Indent = 8;
  std::int32_t GenerationLimit = 32;
  bool Repeat = false;
  std::int32_t ColumnArea = 36;
  bool PrintColumns = true;
  bool DesDividers = false;
  WListColumns* DesColumns = nullptr;
  // List, Highlighted List, Islands.
  bool Grey = false;
  bool Dividers = false;
  bool Star = false;
  WListColumns* ListColumns = nullptr;
  WCollectionIterator* Iterator = nullptr; // the sorted or highlighted list
  WHighlightGroup* Group = nullptr;
};

// The report form set up in the order the print dialog uses; null for an
// unknown kind, without a collection, or for the family and pedigree
// reports without an individual.
std::unique_ptr<TABSReportForm> CreateReport(const WReportRequest& request);

// Export format codes.
enum : int {
  ExportBitmap = 0,
  ExportJPEG = 1,
  ExportHTML = 2,
  ExportPDF = 3,
  ExportEMF = 4,
  ExportRTF = 5,
};

// "BMP", "JPEG", "HTML", "PDF", "EMF", "RTF" by code; empty otherwise.
std::string ExportFormatWord(int format);
// Asked once a report's file is written and just before it is put in
// place: false abandons the save, leaving the target as it was (the family
// file changed on disk while the report was made, say).
using WReportCommitCheck = std::function<bool()>;

// Writes the report in the format; answers the name of the file written
// (the first page's file for the one-file-per-page formats), empty when
// `check` abandoned it. Raises EReportError when it cannot.
QString ExportReport(const WReportDocument& document, int format, const QString& path,
                     const WReportCommitCheck& check = {});

// Sets an option for a print and puts the old value back on every way out.
class WScopedOptionValue {
public:
  WScopedOptionValue(int option, const std::string& value);
  ~WScopedOptionValue();
  WScopedOptionValue(const WScopedOptionValue&) = delete;
  WScopedOptionValue& operator=(const WScopedOptionValue&) = delete;

private:
  int Option;
  std::string Previous;
};
