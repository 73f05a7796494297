// A report saved over existing files on a disk that fills up: every format,
// the single file and every page file, leaves the old files byte for byte,
// no other file beside them, and an error that gives the system's reason.
// The same save then succeeds once there is room.
#include "output/reports/report_error.h"
#include "output/reports/report_painter.h"
#include "output/reports/report_runner.h"
#include "tests/reports/report_test_app.h"
#include "model/text_utils.h"
#include "tests/support/process_limits.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

class ManyPages : public TABSReportForm {
protected:
  void PrintBands(WBandEngine& engine) override {
    for (int i = 1; i <= 120; ++i) {
      WBand band(20);
      band.AddLabel(0, 2, 400, 14, "Row " + std::to_string(i) + " of the report", Arial(9));
      engine.Print(band);
    }
  }
};

std::map<QString, QByteArray> FolderContents(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile file(QDir(folder).filePath(name));
    files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(folder)");
  }
  return files;
}

class ReportSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReportTestApp();
    ManyPages report;
    report.SetReportTitle("Pages");
    report.SetReportFileName("sample.ged");
    document = report.Prepare();
    ASSERT_EQ(document.PageCount(), 3);
  }
  QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
  // Old files of the names a save of `chosen` writes, small enough to sit
  // below the limit.
  void PlaceOldFiles(const QString& chosen, int pages) {
    for (int page = 1; page <= pages; ++page) {
      QFile file(PageFileName(chosen, page));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("old page " + QByteArray::number(page));
    }
  }
  QTemporaryDir dir;
  WReportDocument document;
};

TEST_F(ReportSaveTest, FullDiskLeavesTheOldFilesAndNothingElse) {
  struct Case {
    int format;
    const char* name;
    int files;
  } cases[] = {{ExportPDF, "r.pdf", 1}, {ExportHTML, "r.htm", 1}, {ExportRTF, "r.rtf", 1},
               {ExportBitmap, "r.bmp", 3}, {ExportJPEG, "r.jpg", 3}, {ExportEMF, "r.emf", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString chosen = Path(c.name);
    PlaceOldFiles(chosen, c.files);
    const auto before = FolderContents(dir.path());
    std::string error;
    {
      // Room for a few hundred bytes a file: every report file is larger.
      qmtest::ScopedFileSizeLimit full(300);
      try {
        ExportReport(document, c.format, chosen);
      } catch (const EReportError& e) {
        error = e.what();
      }
    }
    EXPECT_NE(error.find("Unable to write the file " + chosen.toStdString()), std::string::npos) << error;
    if (c.format != ExportEMF) // the EMF writer's stdio keeps no reason
      EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(FolderContents(dir.path()), before);
    // With room again the same save replaces them all.
    EXPECT_EQ(ExportReport(document, c.format, chosen), chosen);
    for (int page = 1; page <= c.files; ++page) {
      QFile file(PageFileName(chosen, page));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_GT(file.size(), 300) << page;
    }
    EXPECT_EQ(FolderContents(dir.path()).size(), before.size());
  }
}

TEST_F(ReportSaveTest, PrintIntoAFileOnAFullDiskLeavesTheOldFile) {
  const QString chosen = Path("printed.pdf");
  PlaceOldFiles(chosen, 1);
  const auto before = FolderContents(dir.path());
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(chosen);
  {
    qmtest::ScopedFileSizeLimit full(300);
    EXPECT_THROW(PaintReport(document, printer), EReportError);
  }
  EXPECT_EQ(FolderContents(dir.path()), before);
  EXPECT_EQ(printer.outputFileName(), chosen);
  EXPECT_TRUE(PaintReport(document, printer));
  QFile file(chosen);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().trimmed().endsWith("%%EOF"));
  EXPECT_EQ(FolderContents(dir.path()).size(), 1u);
}

// Under a folder whose name is not UTF-8 (Latin-1, from an old disk), every
// format is written into that folder, found there by its bytes, and nothing
// is written anywhere else.
TEST_F(ReportSaveTest, EveryFormatIsSavedUnderAFolderThatIsNotUtf8) {
  namespace fs = std::filesystem;
  const std::string top = dir.path().toStdString();
  const std::string folder = top + "/d\xe9p\xf4t";
  ASSERT_TRUE(fs::create_directory(folder));
  const auto named = [](const std::string& bytes) { return QString::fromStdU16String(FileNameToUtf16(bytes)); };
  const auto namesIn = [](const std::string& path) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.insert(entry.path().filename().string());
    return names;
  };
  struct Case {
    int format; // -1: printed into a PDF file
    std::string name;
    std::set<std::string> files;
  } cases[] = {{ExportPDF, "r.pdf", {"r.pdf"}},
               {ExportHTML, "r.htm", {"r.htm"}},
               {ExportRTF, "r.rtf", {"r.rtf"}},
               {ExportBitmap, "r.bmp", {"r.bmp", "r-2.bmp", "r-3.bmp"}},
               {ExportJPEG, "r.jpg", {"r.jpg", "r-2.jpg", "r-3.jpg"}},
               {ExportEMF, "r.emf", {"r.emf", "r-2.emf", "r-3.emf"}},
               {-1, "r.pdf", {"r.pdf"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " format " + std::to_string(c.format));
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    const QString chosen = named(folder + "/" + c.name);
    if (c.format < 0) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(chosen);
      EXPECT_TRUE(PaintReport(document, printer));
    } else {
      EXPECT_EQ(ExportReport(document, c.format, chosen), chosen);
    }
    EXPECT_EQ(namesIn(folder), c.files);
    for (const std::string& name : c.files)
      if (fs::exists(folder + "/" + name)) EXPECT_GT(fs::file_size(folder + "/" + name), 300u) << name;
    EXPECT_EQ(namesIn(top), std::set<std::string>{"d\xe9p\xf4t"});
  }
  // Qt cannot remove what it cannot name.
  fs::remove_all(folder);
}

} // namespace
