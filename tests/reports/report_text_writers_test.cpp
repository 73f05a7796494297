// The HTML file holds well-formed UTF-8 whatever a text's bytes were.
// The RTF file holds only 7-bit text: each letter beyond ASCII becomes \uN
// (N its UTF-16 unit as a signed 16-bit number) and a \'hh fallback, the
// marks that keep a line's fields in order become {\uc0\uN}, and RTF's own
// characters are escaped. The expected bytes are worked out by hand from
// the code points.
#include "output/reports/abs_report.h"
#include "tests/reports/report_test_app.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  const char* what;
  const char* text;     // as the report holds it
  const char* expected; // the text in the file
};

// A report of one line for each case's text.
template <std::size_t N>
class CasesReport : public TABSReportForm {
public:
  explicit CasesReport(const TextCase (&cases)[N]) : cases_(cases) {}

protected:
  void PrintBands(WBandEngine& engine) override {
    for (const TextCase& c : cases_) {
      WBand band(20);
      band.AddLabel(0, 2, 700, 14, c.text, Arial(9));
      engine.Print(band);
    }
  }

private:
  const TextCase (&cases_)[N];
};

const TextCase kCases[] = {
    {"Latin-1 letters fall back to themselves", "Zo\u00EB & Andr\u00E9", "Zo\\u235\\'eb & Andr\\u233\\'e9"},
    {"the ends of Latin-1 and the letter after", "\u00A0\u00FF\u0100", "\\u160\\'a0\\u255\\'ff\\u256\\'3f"},
    {"a C1 control has no Latin-1 letter", "x\u0085y", "x\\u133\\'3fy"},
    {"RTF's own characters are escaped", "\u20AC {b} \\", "\\u8364\\'3f \\{b\\} \\\\"},
    {"Cyrillic", "\u0418\u0432\u0430\u043D", "\\u1048\\'3f\\u1074\\'3f\\u1072\\'3f\\u1085\\'3f"},
    {"Chinese", "\u6CFD\u4E1C", "\\u27901\\'3f\\u19996\\'3f"},
    {"a unit above 0x7FFF is negative", "\uAC00", "\\u-21504\\'3f"},
    {"beyond the first plane: two surrogates", "\U0001D504!", "\\u-10187\\'3f\\u-8956\\'3f!"},
    {"a control character is a blank", "a\x01" "b", "a b"},
    // Bytes that are not UTF-8 (a file name's): a U+FFFD for each byte of
    // an ill-formed sequence, the character after it kept, U+FFFD itself
    // written as any other letter.
    {"a sequence cut short", "a\xE2\x82(", "a\\u-3\\'3f\\u-3\\'3f("},
    {"a stray continuation and an overlong form", "\x80\xC0\xAF", "\\u-3\\'3f\\u-3\\'3f\\u-3\\'3f"},
    {"the end of the text inside a sequence", "z\xF0\x9F\x98", "z\\u-3\\'3f\\u-3\\'3f\\u-3\\'3f"},
    {"U+FFFD itself", "\xEF\xBF\xBD", "\\u-3\\'3f"},
    // A right-to-left field of a line built from fields is isolated, after
    // the mark that starts the line left to right; the marks have no
    // fallback.
    {"a right-to-left field", "\u05D3\u05D5\u05D3 [3]",
     "{\\uc0\\u8206}{\\uc0\\u8296}\\u1491\\'3f\\u1493\\'3f\\u1491\\'3f{\\uc0\\u8297} [3]"},
    // A line whose fields were isolated where it was built keeps its marks
    // as they are.
    {"marks already in the line", "\u2068\u05D3\u2069 x", "{\\uc0\\u8296}\\u1491\\'3f{\\uc0\\u8297} x"},
};

TEST(ReportRtfText, EveryLetterIsWrittenAsItsUnitsWithAFallback) {
  ReportTestApp();
  CasesReport report(kCases);
  report.SetReportTitle("\u0396\u03C9\u03AE");
  const std::string rtf = ExportedRtf(report.Prepare());
  ASSERT_FALSE(rtf.empty());
  for (const TextCase& c : kCases)
    EXPECT_NE(rtf.find(std::string(" ") + c.expected + "\\par}\n"), std::string::npos) << c.what << "\n" << rtf;
  EXPECT_NE(rtf.find("{\\info{\\title \\u918\\'3f\\u969\\'3f\\u942\\'3f}}"), std::string::npos) << rtf;
  for (unsigned char byte : rtf) ASSERT_LT(byte, 0x80) << "RTF is 7-bit";
}

// A byte of an ill-formed sequence is one U+FFFD (EF BF BD), as on the
// painted pages; HTML's own characters are escaped.
const TextCase kHtmlCases[] = {
    {"a Latin-1 file name", "File: /home/caf\xE9.ged", "File: /home/caf\xEF\xBF\xBD.ged"},
    {"a sequence cut short", "a\xE2\x82(", "a\xEF\xBF\xBD\xEF\xBF\xBD("},
    {"a stray continuation and an overlong form", "<\x80\xC0\xAF>",
     "&lt;\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD&gt;"},
    {"well-formed letters are kept", "Zo\u00EB & \u6CFD \U0001D504 \uFFFD", "Zo\u00EB &amp; \u6CFD \U0001D504 \uFFFD"},
    {"a control character is a blank", "a\x01\"b", "a &quot;b"},
};

bool WellFormedUtf8(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                          : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (n == 0 || at + n > bytes.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(bytes[at + k]) & 0xC0) != 0x80) return false;
    at += n;
  }
  return true;
}

TEST(ReportHtmlText, EveryTextIsWrittenAsWellFormedUtf8) {
  ReportTestApp();
  CasesReport report(kHtmlCases);
  report.SetReportFileName("/home/caf\xE9.ged");
  const std::string html = ExportedFile(report.Prepare(), ExportHTML, "report.htm");
  ASSERT_FALSE(html.empty());
  for (const TextCase& c : kHtmlCases)
    EXPECT_NE(html.find(std::string("\">") + c.expected + "</div>"), std::string::npos) << c.what << "\n" << html;
  EXPECT_TRUE(WellFormedUtf8(html)) << html;
}

} // namespace
