// qmreport FILE KIND FORMAT OUT [INDIVIDUAL]
//
// Writes one report of a family file without a window. KIND: general,
// individual, family, pedigree, descendants, list, highlighted, islands;
// FORMAT: pdf, html, rtf, jpeg, bmp, emf; INDIVIDUAL: the subject's number
// (1 by default). The reports use the default options (a scratch settings
// folder, so the user's settings are neither read nor written); the family
// and pedigree reports take the subject's first spouse family, the pedigree
// cascades, and the Highlighted List report highlights with the conditions
// of the environment variable QMREPORT_CONDITIONS (a condition string),
// none when it is unset. Prints the pages and the seconds of laying out and
// of writing; exits non-zero with a message when it fails. A reader's
// message or warning about the file (a damaged PAF file's "Invalid PAF 4
// File") goes to standard error and makes the exit status 1 as well, after
// the report is written.
#include "model/analysis/highlight_group.h"
#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "output/reports/report_runner.h"
#include "platform/errors.h"
#include "readers/reader_chooser.h"
#include "tools/tool_host.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {
int KindOf(const std::string& word) {
  static const char* const kinds[8] = {"general", "individual", "family", "pedigree",
                                       "descendants", "list", "highlighted", "islands"};
  for (int i = 0; i < 8; ++i)
    if (word == kinds[i])
      return i;
  return -1;
}

int FormatOf(const std::string& word) {
  if (word == "bmp") return ExportBitmap;
  if (word == "jpeg" || word == "jpg") return ExportJPEG;
  if (word == "html" || word == "htm") return ExportHTML;
  if (word == "pdf") return ExportPDF;
  if (word == "emf") return ExportEMF;
  if (word == "rtf") return ExportRTF;
  return -1;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "qmreport: %s\n", message.c_str());
  return 1;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

int main(int argc, char** argv) {
  static const char* const usage = "usage: qmreport FILE KIND FORMAT OUT [INDIVIDUAL]\n"
                                   "  KIND: general individual family pedigree descendants list highlighted islands\n"
                                   "  FORMAT: pdf html rtf jpeg bmp emf\n";
  // A question is answered, on standard output.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return std::fputs(usage, stdout) < 0;
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return std::puts("qmreport 1.07") < 0;
  if (argc < 5 || argc > 6) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::string file = argv[1];
  const int kind = KindOf(argv[2]);
  const int format = FormatOf(argv[3]);
  const std::string out = argv[4];
  long subject = 1;
  if (argc == 6) {
    char* end = nullptr;
    subject = std::strtol(argv[5], &end, 10);
    if (*argv[5] == '\0' || *end != '\0' || subject < 1 || subject > 2147483647L)
      return Fail(std::string("not an individual number: ") + argv[5]);
  }
  if (kind < 0)
    return Fail(std::string("unknown report kind: ") + argv[2]);
  if (format < 0)
    return Fail(std::string("unknown format: ") + argv[3]);

  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir settingsDir;
  if (!settingsDir.isValid())
    return Fail("cannot make a scratch settings folder");
  setenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", settingsDir.path().toLocal8Bit().constData(), 1);
  // Without a runtime folder Qt makes one of its own in the temporary
  // folder and leaves it there; the scratch folder (mode 0700) serves.
  if (!std::getenv("XDG_RUNTIME_DIR"))
    setenv("XDG_RUNTIME_DIR", settingsDir.path().toLocal8Bit().constData(), 1);
  // The settings are written when they are closed, and writing makes the
  // folder again: they are closed before the scratch folder is removed,
  // on every way out, so that nothing of the run outlives it.
  struct CloseSettingsFirst {
    ~CloseSettingsFirst() { CloseIniFile(); }
  } closeSettingsFirst;
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  WToolHost host("qmreport");
  host.SetSubject(file);

  try {
    OpenIniFile();
    WOptions::InitOptions();
    std::string reason;
    std::unique_ptr<WABSCollection> collection = OpenCollectionForFile(file, reason);
    if (!collection)
      return Fail(file + ": " + (reason.empty() ? "cannot be opened" : reason));
    if (!collection->Open())
      return Fail(file + ": loading was cancelled");
    // A file cut or rewritten while it is read gives no report of it.
    if (collection->CheckFileChanged()) return Fail(FileChangedText(file));
    const std::int32_t count = collection->GetIndividualCount();
    const bool needsSubject = kind == ReportIndividual || kind == ReportFamily ||
                              kind == ReportPedigree || kind == ReportDescendants;
    if (needsSubject && subject > count)
      return Fail(file + " has no individual " + std::to_string(subject));

    WListColumns listColumns(collection.get(), "List");
    listColumns.SetColumnSpec("1,2,7,65,67,19,18");
    WListColumns desColumns(collection.get(), "DesList");
    desColumns.SetColumnSpec(WOptions::GetOption(WOptions::DesColumns));
    WHLGroup group(collection.get());
    // Without conditions there is no group, as in the window.
    const char* conditions = std::getenv("QMREPORT_CONDITIONS");
    if (conditions)
      group.SetConditionString(conditions);
    group.CalculateHighlights();
    std::unique_ptr<WColSortIterator> list;
    if (kind == ReportHighlighted)
      list = std::make_unique<WColHLIterator>(std::string(), &group, collection.get(), count);
    else
      list = std::make_unique<WColSortIterator>(std::string(), collection.get(), count);
    list->EnsureFilled();

    WReportRequest request;
    request.Kind = kind;
    request.Collection = collection.get();
    request.FileName = file;
    request.Individual = static_cast<std::int32_t>(subject);
    if (std::unique_ptr<WABSIndividual> person = collection->GetIndividual(request.Individual))
      if (person->GetSpouseFamilyCount() > 0) {
        request.Family = person->GetSpouseFamily(1);
        request.Spouse = collection->GetSpouse(request.Individual, 1);
      }
    request.Cascading = true;
    request.Indent = WOptions::GetOptionInt(WOptions::DesIndent);
    request.GenerationLimit = WOptions::GetOptionInt(WOptions::DesGenLimit);
    request.Repeat = WOptions::GetOptionBool(WOptions::DesRepDups);
    request.ColumnArea = WOptions::GetOptionInt(WOptions::DesColW);
    request.PrintColumns = WOptions::GetOptionBool(WOptions::DesPC);
    request.DesDividers = WOptions::GetOptionBool(WOptions::DesDLines);
    request.DesColumns = &desColumns;
    request.ListColumns = &listColumns;
    request.Iterator = list.get();
    request.Group = conditions ? &group : nullptr;
    request.Star = true;

    // The file names of the defaults carry no prefix, suffix or slashes,
    // as the print dialog makes them; the reports print names as the
    // options say.
    std::unique_ptr<TABSReportForm> report = CreateReport(request);
    if (!report)
      return Fail("the report cannot be made for this file");
    const auto start = std::chrono::steady_clock::now();
    const WReportDocument document = report->Prepare();
    const double layout = Seconds(start);
    if (collection->CheckFileChanged()) return Fail(FileChangedText(file));
    const auto writeStart = std::chrono::steady_clock::now();
    // Checked again before the written file is put in place.
    const QString written = ExportReport(document, format, QString::fromStdU16String(FileNameToUtf16(out)),
                                         [&collection] { return !collection->CheckFileChanged(); });
    if (written.isEmpty()) return Fail(FileChangedText(file));
    const double writing = Seconds(writeStart);
    std::printf("%s: %d pages, layout %.3f s (%.2f ms per page), writing %.3f s\n",
                written.toLocal8Bit().constData(), document.PageCount(), layout,
                document.PageCount() > 0 ? layout * 1000.0 / document.PageCount() : 0.0, writing);
    return host.Shown() == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
