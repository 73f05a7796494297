#pragma once
// The General File Information and Individual Information reports: their
// row models (sections of label and value rows) and their bands.
#include "output/reports/abs_report.h"

#include <string>
#include <vector>

struct WReportRow {
  std::string Label;
  std::string Value;
  // The marriage rows' second line ("LDS S to S" with an empty value).
  bool LDSLine = false;
};

struct WReportSection {
  std::string Caption; // empty: a section without heading
  std::string LeftCaption, RightCaption;
  std::vector<WReportRow> Rows;
};

class TReportInfoForm : public TABSReportForm {
public:
  // The three sections: header information, submitter, file information.
  std::vector<WReportSection> BuildSections();

protected:
  void PrintBands(WBandEngine& engine) override;
};

class TReportIndForm : public TABSReportForm {
public:
  // The sections in print order; hidden sections are left out. The Notes
  // section's rows are the note lines.
  std::vector<WReportSection> BuildSections();

  // "date, place" of an event, with its note when notes are printed.
  static std::string EventText(const std::string& date, const std::string& place, bool withNote,
                               const std::string& note);

protected:
  void PrintBands(WBandEngine& engine) override;
};
