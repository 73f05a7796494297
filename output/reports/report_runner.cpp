/*
 * Turns a request into a form that is ready to print, and a laid-out document into files.
 * CreateReport picks the form by Kind and calls its setters in the order in which they depend on
 * each other. ExportReport lets one writer work on scratch copies and commits them together; a
 * failure to open, write or commit is raised with the user's path in the message.
 * WScopedOptionValue changes an option while the object lives, which has to include the making of
 * the form, since some options are read during setup.
 */
#include "output/reports/report_runner.h"

#include "model/text_utils.h"

#include "model/settings.h"
#include "output/reports/report_emf.h"
#include "output/reports/report_error.h"
#include "output/reports/report_family.h"
#include "output/reports/report_info.h"
#include "output/reports/report_painter.h"
#include "output/reports/report_pedigree.h"
#include "output/reports/report_tables.h"
#include "output/reports/report_text_writers.h"
#include "platform/user_file.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <vector>

std::unique_ptr<TABSReportForm> CreateReport(const WReportRequest& r) {
  if (!r.Collection)
    return nullptr;
  switch (r.Kind) {
  case ReportGeneral: {
    auto form = std::make_unique<TReportInfoForm>();
    form->SetReportTitle("General File Information");
    form->SetReportCollection(r.Collection);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportIndividual: {
    auto form = std::make_unique<TReportIndForm>();
    form->SetReportIndividual(r.Individual);
    form->SetReportTitle("Individual Information");
    form->SetReportCollection(r.Collection);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportFamily: {
    if (r.Individual <= 0)
      return nullptr;
    auto form = std::make_unique<TReportFamilyForm>();
    form->SetReportIndividual(r.Individual);
    if (r.Family > 0) {
      form->SetFamilySpouse(r.Spouse);
      form->SetFamilyNumber(r.Family);
    }
    form->SetReportTitle("Family Group Information");
    form->SetReportCollection(r.Collection);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportPedigree: {
    if (r.Individual <= 0)
      return nullptr;
    auto form = std::make_unique<TReportPed4Form>();
    form->SetReportIndividual(r.Individual);
    form->SetCascading(r.Cascading);
    form->SetReportTitle(std::string());
    form->SetReportCollection(r.Collection);
    // Without a family ChosenFamily stays 0, and the first chart has neither a spouse line nor
    // marriage rows at place 1.
    if (r.Family > 0)
      form->SetPedigreeFamily(r.Family);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportDescendants: {
    auto form = std::make_unique<TReportDesForm>();
    // The options come first: they give the row height, column start and generation limit that the
    // later setters work with. SetReportIndividual comes last, as it builds the list from the
    // collection and writes its own title, "Descendants of" and the name.
    form->SetDesOptions(r.Indent, r.GenerationLimit, r.Repeat, r.ColumnArea, r.PrintColumns, r.DesDividers);
    form->SetReportTitle("Descendants");
    form->SetReportFileName(r.FileName);
    form->SetReportCollection(r.Collection);
    form->SetDesColumns(r.DesColumns);
    form->SetReportIndividual(r.Individual);
    return form;
  }
  case ReportList: {
    auto form = std::make_unique<TReportListForm>();
    // With dividers this assigns the row height outright, and SetListColumns then adds to it for
    // wrapped columns, so the order must stay.
    form->SetListOptions(r.Grey, r.Dividers, r.Star);
    form->SetReportTitle("List");
    form->SetListHighlighter(r.Group, false);
    form->SetReportCollection(r.Collection);
    form->SetListColumns(r.ListColumns, r.Iterator);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportHighlighted: {
    auto form = std::make_unique<TReportListForm>();
    form->SetReportTitle("Highlighted List");
    // With true, a group's description replaces the title set just before.
    form->SetListHighlighter(r.Group, true);
    form->SetReportCollection(r.Collection);
    form->SetListOptions(r.Grey, r.Dividers, false);
    form->SetListColumns(r.ListColumns, r.Iterator);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportIslands: {
    auto form = std::make_unique<TReportIslandForm>();
    form->SetReportTitle("Islands");
    form->SetReportCollection(r.Collection);
    form->SetReportFileName(r.FileName);
    form->SetIslandOptions(r.Grey, r.Dividers);
    return form;
  }
  default:
    return nullptr;
  }
}

std::string ExportFormatWord(int format) {
  // In the order of the export codes: 3 gives "PDF", while -1 or 6 gives an empty string.
  static const char* const words[6] = {"BMP", "JPEG", "HTML", "PDF", "EMF", "RTF"};
  return format >= 0 && format < 6 ? words[format] : "";
}

namespace {
std::filesystem::path NativePath(const QString& path) { return Utf16ToFileName(path.toStdU16String()); }
} // namespace

QString ExportReport(const WReportDocument& document, int format, const QString& path,
                     const WReportCommitCheck& check) {
  // The report goes into a file of the user's choosing, one a page for the
  // formats of one file a page; none of them may be the family file the
  // report is read from. They are written beside their places and put there
  // only when every one is complete, so a full disk leaves the old files.
  const bool pageFiles = format == ExportBitmap || format == ExportJPEG || format == ExportEMF;
  // The first target is the chosen name itself. A JPEG export of three pages adds the names for
  // pages 2 and 3, so all three are replaced together or not at all.
  std::vector<std::filesystem::path> targets{NativePath(path)};
  if (pageFiles)
    for (int page = 2; page <= document.PageCount(); ++page) targets.push_back(NativePath(PageFileName(path, page)));
  WUserFilesSave save(targets, {document.SourceFile}, check);
  if (const std::string refusal = save.Open(); !refusal.empty()) throw EReportError(ReportSaveFailure(path, refusal));
  // Handed to the writers by a name of ASCII only: the folders above the
  // target need not be UTF-8.
  const QString scratch = QString::fromStdString(save.WriterPath(targets[0]));
  // Cleared so that a reason found later does not stem from an earlier call.
  errno = 0;
  std::string reason;
  try {
    switch (format) {
    case ExportBitmap: WriteReportImages(document, scratch, "BMP"); break;
    case ExportJPEG: WriteReportImages(document, scratch, "JPEG"); break;
    case ExportHTML: WriteReportHtml(document, scratch.toStdString()); break;
    case ExportEMF: WriteReportEmf(document, scratch); break;
    case ExportRTF: WriteReportRtf(document, scratch.toStdString()); break;
    case ExportPDF:
    // An unknown code is written as PDF too.
    default:
      WriteReportPdf(document, scratch);
      // Read at once, because IsWholePdf may do file work of its own that changes errno. The
      // handler below keeps this reason unless it is empty.
      reason = LastWriteFailureReason();
      if (!IsWholePdf(save.WritePath(targets[0]))) throw EReportError(reason);
      break;
    }
  } catch (const std::exception&) {
    // The writers' own errors (the EMF library's too) name the scratch copy.
    if (reason.empty()) reason = LastWriteFailureReason();
    save.Abandon();
    throw EReportError(ReportSaveFailure(path, reason));
  }
  // The reason is empty after a declined check as well, which is why Declined is asked separately.
  reason = save.Commit();
  if (!reason.empty()) throw EReportError(ReportSaveFailure(path, reason));
  return save.Declined() ? QString() : path;
}

// Previous is filled in the initializer list, before the body overwrites the option. Guards on one
// option can nest: they end in reverse order, so the oldest value is put back last.
WScopedOptionValue::WScopedOptionValue(int option, const std::string& value)
    : Option(option), Previous(WOptions::GetOption(option)) {
  WOptions::SetOption(option, value);
}

WScopedOptionValue::~WScopedOptionValue() { WOptions::SetOption(Option, Previous); }
