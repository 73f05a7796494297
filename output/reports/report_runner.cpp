#include "output/reports/report_runner.h"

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
    if (r.Family > 0)
      form->SetPedigreeFamily(r.Family);
    form->SetReportFileName(r.FileName);
    return form;
  }
  case ReportDescendants: {
    auto form = std::make_unique<TReportDesForm>();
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
  static const char* const words[6] = {"BMP", "JPEG", "HTML", "PDF", "EMF", "RTF"};
  return format >= 0 && format < 6 ? words[format] : "";
}

QString ExportReport(const WReportDocument& document, int format, const QString& path) {
  // The report goes into a file of the user's choosing; that must not be
  // the family file the report is read from (for the formats of one file
  // a page, neither may any page's file).
  std::vector<QString> targets{path};
  if (format == ExportBitmap || format == ExportJPEG)
    for (int page = 1; page <= document.PageCount(); ++page) targets.push_back(PageFileName(path, page));
  for (const QString& target : targets) {
    const std::string refusal =
        SameFileAsInputRefusal(QFile::encodeName(target).toStdString(), {document.SourceFile});
    if (!refusal.empty()) throw EReportError(refusal);
  }
  switch (format) {
  case ExportBitmap:
    return WriteReportImages(document, path, "BMP");
  case ExportJPEG:
    return WriteReportImages(document, path, "JPEG");
  case ExportHTML:
    WriteReportHtml(document, path.toStdString());
    return path;
  case ExportEMF:
    return WriteReportEmf(document, path);
  case ExportRTF:
    WriteReportRtf(document, path.toStdString());
    return path;
  case ExportPDF:
  default:
    return WriteReportPdf(document, path);
  }
}

WScopedOptionValue::WScopedOptionValue(int option, const std::string& value)
    : Option(option), Previous(WOptions::GetOption(option)) {
  WOptions::SetOption(option, value);
}

WScopedOptionValue::~WScopedOptionValue() { WOptions::SetOption(Option, Previous); }
