// Every export format writes files that a standard reader of the format
// opens: pdfinfo, Qt's image loaders, python3's HTML parser, unrtf, and an
// EMF record walk. Unwritable paths raise; options changed for a print
// come back on every path.
#include "output/reports/report_error.h"
#include "output/reports/report_painter.h"
#include "output/reports/report_runner.h"
#include "output/reports/report_tables.h"
#include "output/reports/report_info.h"
#include "output/reports/report_measure.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/script_people.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// A report of three pages with texts, lines, boxes and band colours.
class SampleReport : public TABSReportForm {
protected:
  void PrintBands(WBandEngine& engine) override {
    for (int i = 1; i <= 120; ++i) {
      WBand band(20);
      if (i % 2)
        band.Color = ColorLightGrey;
      band.AddLabel(0, 2, 200, 14, "Row " + std::to_string(i) + " Zoë & <André>", Arial(9));
      band.AddLabel(200, 2, 200, 14, "€ {brace} \\", TimesNewRoman(9, true), WTextAlign::Right);
      band.AddBox(420, 2, 100, 14, ColorBlack);
      band.AddLine(0, 19, 720, 19, ColorGray, WPenStyle::Dotted);
      engine.Print(band);
    }
  }
};

class ReportExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReportTestApp();
    SampleReport report;
    report.SetReportTitle("Sample");
    report.SetReportFileName("sample.ged");
    document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 3);
  }
  QString Path(const char* name) const { return QDir(dir.path()).filePath(name); }
  static QByteArray Run(const QString& program, const QStringList& arguments, int& code,
                        const QByteArray& input = QByteArray()) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
      code = -1;
      return {};
    }
    if (!input.isEmpty())
      process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    return process.readAllStandardOutput() + process.readAllStandardError();
  }

  // The number of pages, a line break, then every text of the file
  // between '|', as python3's HTML parser reads them; its exit code in
  // `code` (not 0 when an element is left open or closed twice).
  static QByteArray HtmlPagesAndText(const QString& path, int& code) {
    const char* script =
        "import sys, html.parser\n"
        "class P(html.parser.HTMLParser):\n"
        "    def __init__(s):\n"
        "        super().__init__(); s.stack=[]; s.pages=0; s.text=[]\n"
        "    def handle_starttag(s, tag, attrs):\n"
        "        s.stack.append(tag)\n"
        "        if tag == 'div' and ('class', 'page') in attrs: s.pages += 1\n"
        "    def handle_endtag(s, tag):\n"
        "        if tag in ('meta',): return\n"
        "        if not s.stack or s.stack[-1] != tag: raise SystemExit('unbalanced ' + tag)\n"
        "        s.stack.pop()\n"
        "    def handle_startendtag(s, tag, attrs): pass\n"
        "    def handle_data(s, d): s.text.append(d)\n"
        "p = P()\n"
        "doc = open(sys.argv[1], encoding='utf-8').read().replace('<meta charset=\"utf-8\">', '')\n"
        "doc = doc.replace('<bdi>', '').replace('</bdi>', '')\n"
        "p.feed(doc); p.close()\n"
        "if p.stack: raise SystemExit('unclosed ' + ' '.join(p.stack))\n"
        "print(p.pages); print('|'.join(p.text))\n";
    return Run("python3", {"-c", script, path}, code);
  }

  QTemporaryDir dir;
  WReportDocument document;
};

TEST_F(ReportExportTest, PdfOpensInPdfinfoWithEveryPage) {
  const QString written = ExportReport(document, ExportPDF, Path("r.pdf"));
  EXPECT_EQ(written, Path("r.pdf"));
  int code = 0;
  const QByteArray info = Run("pdfinfo", {written}, code);
  ASSERT_EQ(code, 0) << info.constData();
  EXPECT_TRUE(info.contains("Pages:           3")) << info.constData();
  EXPECT_TRUE(info.contains("612 x 792 pts (letter)")) << info.constData();
  const QByteArray text = Run("pdftotext", {written, "-"}, code);
  ASSERT_EQ(code, 0);
  EXPECT_TRUE(text.contains("Row 1 Zo\xC3\xAB & <Andr\xC3\xA9>")) << text.left(400).constData();
  EXPECT_TRUE(text.contains("Page 3"));
}

TEST_F(ReportExportTest, ImagesOnePerPageOpenInTheImageLoaders) {
  for (int format : {ExportBitmap, ExportJPEG}) {
    const QString chosen = Path(format == ExportBitmap ? "r.bmp" : "r.jpg");
    EXPECT_EQ(ExportReport(document, format, chosen), chosen);
    for (int page = 1; page <= 3; ++page) {
      const QString name = PageFileName(chosen, page);
      QImage image;
      ASSERT_TRUE(image.load(name, format == ExportBitmap ? "BMP" : "JPEG")) << name.toStdString();
      EXPECT_EQ(image.width(), 1275);
      EXPECT_EQ(image.height(), 1650);
      // Something is drawn: not every pixel is white.
      bool ink = false;
      for (int y = 100; y < 400 && !ink; ++y)
        for (int x = 75; x < 600 && !ink; ++x)
          ink = qGray(image.pixel(x, y)) < 128;
      EXPECT_TRUE(ink) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(PageFileName(chosen, 4)));
  }
  EXPECT_EQ(PageFileName("/a/b.c/r.bmp", 2), "/a/b.c/r-2.bmp");
  EXPECT_EQ(PageFileName("/a/b.c/r", 3), "/a/b.c/r-3");
}

TEST_F(ReportExportTest, HtmlParsesWithEveryPageAndText) {
  const QString path = Path("r.htm");
  ExportReport(document, ExportHTML, path);
  int code = 0;
  const QByteArray out = HtmlPagesAndText(path, code);
  ASSERT_EQ(code, 0) << out.constData();
  EXPECT_TRUE(out.startsWith("3\n")) << out.left(200).constData();
  EXPECT_TRUE(out.contains("Row 1 Zo\xC3\xAB & <Andr\xC3\xA9>")) << out.left(400).constData();
  EXPECT_TRUE(out.contains("\xE2\x82\xAC {brace} \\"));
}

TEST_F(ReportExportTest, RtfConvertsWithUnrtf) {
  const QString path = Path("r.rtf");
  ExportReport(document, ExportRTF, path);
  int code = 0;
  const QByteArray out = Run("unrtf", {"--text", path}, code);
  ASSERT_EQ(code, 0) << out.constData();
  EXPECT_TRUE(out.contains("Row 120")) << out.right(400).constData();
  EXPECT_TRUE(out.contains("{brace} \\")) << out.left(600).constData();
  EXPECT_TRUE(out.contains("Page 3"));
}

// The Individual report of a person of each script: names and places come
// back whole from the HTML, the RTF (through unrtf) and the PDF (through
// pdftotext).
TEST_F(ReportExportTest, IndividualReportOfEveryScriptReadsBack) {
  qmtest::DefaultNameOptions names;
  qmtest::FakeCollection c;
  qmtest::AddScriptPeople(c);
  int n = 0;
  for (const qmtest::ScriptPerson& p : qmtest::ScriptPeople()) {
    TReportIndForm form;
    form.SetReportCollection(&c);
    form.SetReportIndividual(++n);
    form.SetReportTitle("Individual");
    form.SetReportFileName("scripts.ged");
    const WReportDocument report = form.Prepare();
    // The Name and Birth rows, as the report shows them.
    const QByteArray name = QByteArray(p.Given) + " /" + p.Surname + "/";
    const QByteArray birth = QByteArray("1900, ") + p.Place;
    const QString base = Path(p.Script);
    int code = 0;
    ExportReport(report, ExportHTML, base + ".htm");
    const QByteArray html = HtmlPagesAndText(base + ".htm", code);
    ASSERT_EQ(code, 0) << html.constData();
    EXPECT_TRUE(html.contains(name) && html.contains(birth)) << p.Script << ": " << html.constData();

    // unrtf's text output knows only Latin-1; its HTML keeps every \uN.
    ExportReport(report, ExportRTF, base + ".rtf");
    const QByteArray converted = Run("unrtf", {"--html", base + ".rtf"}, code);
    ASSERT_EQ(code, 0) << converted.constData();
    QTextDocument rtfText;
    rtfText.setHtml(QString::fromUtf8(converted));
    // The marks that keep a line's fields in order come back too; the
    // letters between them are looked for.
    const QByteArray rtf = rtfText.toPlainText().remove(QRegularExpression("[\\x{200E}\\x{2068}\\x{2069}]")).toUtf8();
    EXPECT_TRUE(rtf.contains(name) && rtf.contains(birth)) << p.Script << ": " << rtf.constData();

    ExportReport(report, ExportPDF, base + ".pdf");
    // pdftotext gives the order of the page, where a right-to-left word
    // stands after the slash it follows in the text: each word is looked
    // for on its own.
    const QString pdf = QString::fromUtf8(Run("pdftotext", {base + ".pdf", "-"}, code));
    ASSERT_EQ(code, 0) << pdf.toStdString();
    for (const QString& word : QString::fromUtf8(name + " " + birth).split(QRegularExpression("[ /,]+"), Qt::SkipEmptyParts))
      EXPECT_TRUE(pdf.contains(word)) << p.Script << ": " << word.toStdString() << " in " << pdf.toStdString();
  }
}

// Chinese letters come back from the PDF as the letters, not as the Kangxi
// radicals that many Chinese fonts draw with the same glyphs (毛 as U+2F51,
// 山 as U+2F2D): the reports draw them in a font whose glyphs map back.
TEST_F(ReportExportTest, ChineseLettersReadBackFromThePdfAsThemselves) {
  ASSERT_FALSE(HanReportFamily().isEmpty()) << "no Chinese font whose glyphs read back (fonts-droid-fallback)";
  qmtest::DefaultNameOptions names;
  qmtest::FakeCollection c;
  c.Person("\u6CFD\u4E1C /\u6BDB/", 'M').Born("1893", "\u97F6\u5C71");
  c.Person("\u4EBA /\u65E5\u6C34/", 'F').Born("1900", "\u5973\u5C71");
  for (int n = 1; n <= 2; ++n) {
    TReportIndForm form;
    form.SetReportCollection(&c);
    form.SetReportIndividual(n);
    form.SetReportTitle("Individual");
    form.SetReportFileName("han.ged");
    const QString path = Path(n == 1 ? "han1.pdf" : "han2.pdf");
    ExportReport(form.Prepare(), ExportPDF, path);
    int code = 0;
    const QString pdf = QString::fromUtf8(Run("pdftotext", {path, "-"}, code));
    ASSERT_EQ(code, 0);
    for (char32_t radical = 0x2E80; radical <= 0x2FDF; ++radical)
      ASSERT_FALSE(pdf.contains(QString::fromUcs4(&radical, 1))) << pdf.toStdString();
    const QString name = n == 1 ? QString::fromUtf8("\u6CFD\u4E1C") : QString::fromUtf8("\u65E5\u6C34");
    const QString place = n == 1 ? QString::fromUtf8("\u97F6\u5C71") : QString::fromUtf8("\u5973\u5C71");
    EXPECT_TRUE(pdf.contains(name) && pdf.contains(place)) << pdf.toStdString();
  }
}

// The records of an enhanced metafile: the header (type 1) with " EMF" and
// the file's size, records of sizes that are multiples of 4 ending exactly
// at the end, the last one EMR_EOF (14).
struct EmfSummary {
  bool Valid = false;
  int Records = 0;
  int TextRecords = 0; // EMR_EXTTEXTOUTW
  int Lines = 0;       // EMR_LINETO
  std::string Error;
};

EmfSummary WalkEmf(const QByteArray& bytes) {
  EmfSummary s;
  auto u32 = [&](qsizetype at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
  };
  if (bytes.size() < 88 || u32(0) != 1 || std::memcmp(bytes.constData() + 40, " EMF", 4) != 0) {
    s.Error = "no header";
    return s;
  }
  if (u32(48) != static_cast<std::uint32_t>(bytes.size())) {
    s.Error = "size field " + std::to_string(u32(48)) + " for " + std::to_string(bytes.size());
    return s;
  }
  qsizetype at = 0;
  std::uint32_t last = 0;
  while (at < bytes.size()) {
    if (at + 8 > bytes.size()) {
      s.Error = "cut record";
      return s;
    }
    const std::uint32_t type = u32(at), size = u32(at + 4);
    if (size < 8 || size % 4 != 0 || at + size > bytes.size()) {
      s.Error = "bad record size";
      return s;
    }
    ++s.Records;
    s.TextRecords += type == 84;
    s.Lines += type == 54;
    last = type;
    at += size;
  }
  if (static_cast<int>(u32(52)) != s.Records) {
    s.Error = "record count";
    return s;
  }
  s.Valid = last == 14;
  if (!s.Valid)
    s.Error = "no end record";
  return s;
}

TEST_F(ReportExportTest, EmfPagesAreWholeMetafiles) {
  const QString chosen = Path("r.emf");
  EXPECT_EQ(ExportReport(document, ExportEMF, chosen), chosen);
  for (int page = 1; page <= 3; ++page) {
    QFile file(PageFileName(chosen, page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    const EmfSummary s = WalkEmf(file.readAll());
    EXPECT_TRUE(s.Valid) << s.Error;
    // Two texts and a line per row, 32 rows or more on every page.
    EXPECT_GE(s.TextRecords, 2 * 32) << page;
    EXPECT_GE(s.Lines, 32) << page;
  }
}

TEST_F(ReportExportTest, UnwritablePathsRaise) {
  const QString missing = Path("no/such/folder/r");
  for (int format : {ExportBitmap, ExportJPEG, ExportHTML, ExportPDF, ExportEMF, ExportRTF})
    EXPECT_THROW(ExportReport(document, format, missing + "." + QString::number(format)), EReportError)
        << format;
}

TEST(ReportRunnerTest, FormatWordsAndOptionsRestoredOnEveryPath) {
  ReportTestApp();
  EXPECT_EQ(ExportFormatWord(ExportBitmap), "BMP");
  EXPECT_EQ(ExportFormatWord(ExportJPEG), "JPEG");
  EXPECT_EQ(ExportFormatWord(ExportHTML), "HTML");
  EXPECT_EQ(ExportFormatWord(ExportPDF), "PDF");
  EXPECT_EQ(ExportFormatWord(ExportEMF), "EMF");
  EXPECT_EQ(ExportFormatWord(ExportRTF), "RTF");
  EXPECT_EQ(ExportFormatWord(6), "");
  WOptions::SetOption(WOptions::PreSuf, "T");
  try {
    WScopedOptionValue guard(WOptions::PreSuf, "F");
    EXPECT_EQ(WOptions::GetOption(WOptions::PreSuf), "F");
    throw EReportError("export failed");
  } catch (const EReportError&) {
  }
  EXPECT_EQ(WOptions::GetOption(WOptions::PreSuf), "T");
}

TEST(ReportRunnerTest, ReportsThatNeedWhatIsMissingAreNotMade) {
  ReportTestApp();
  WReportRequest request;
  EXPECT_EQ(CreateReport(request), nullptr); // no collection
}
} // namespace
