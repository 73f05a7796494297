// Texts drawn left, centred and right keep their alignment in the RTF
// file: each paragraph carries its own alignment word.
#include "output/reports/abs_report.h"
#include "output/reports/report_runner.h"
#include "tests/reports/report_test_app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// Prints three words side by side in one band, one per alignment, and the test then looks each up
// in the exported RTF. The labels are 200 wide at 0, 200 and 400, so they do not overlap.
class AlignedReport : public TABSReportForm {
protected:
  void PrintBands(WBandEngine& engine) override {
    WBand band(20);
    band.AddLabel(0, 2, 200, 14, "LeftWord", Arial(9), WTextAlign::Left);
    band.AddLabel(200, 2, 200, 14, "CentreWord", Arial(9), WTextAlign::Center);
    band.AddLabel(400, 2, 200, 14, "RightWord", Arial(9), WTextAlign::Right);
    engine.Print(band);
  }
};

// The paragraph group of the RTF that holds the word.
std::string ParagraphOf(const std::string& rtf, const std::string& word) {
  const std::size_t at = rtf.find(word);
  if (at == std::string::npos) return {};
  const std::size_t start = rtf.rfind("{\\pard", at);
  // Returns just what stands between the nearest paragraph start before the word and the word
  // itself, so an alignment written for a later text cannot be counted. Empty if either is not
  // found.
  return start == std::string::npos ? std::string() : rtf.substr(start, at - start);
}

TEST(ReportTextAlignment, EachRtfParagraphHasItsTextsAlignment) {
  ReportTestApp();
  AlignedReport report;
  report.SetReportTitle("Aligned");
  const std::string rtf = ExportedRtf(report.Prepare());
  ASSERT_FALSE(rtf.empty());
  const struct {
    const char* word;
    const char* align;
  } cases[] = {{"LeftWord", "\\ql"}, {"CentreWord", "\\qc"}, {"RightWord", "\\qr"}};
  for (const auto& c : cases) {
    const std::string paragraph = ParagraphOf(rtf, c.word);
    ASSERT_FALSE(paragraph.empty()) << c.word;
    // All three are tried, so a second alignment in the paragraph fails as well as a missing one.
    for (const char* other : {"\\ql", "\\qc", "\\qr"})
      EXPECT_EQ(paragraph.find(other) != std::string::npos, std::string(other) == c.align) << c.word << " " << other;
  }
}

} // namespace
