/*
 * Holds the state common to reports and lays them out through the band engine. Prepare hooks the
 * page header and footer into an engine, then runs BeforePrint, the subclass's PrintBands and
 * AfterPrint in that order. The bands read the members when they are built, so the setters must
 * run before Prepare.
 */
#include "output/reports/abs_report.h"

#include <cstdio>

WReportFont Arial(double points, bool bold) {
  WReportFont font;
  font.Family = "Arial";
  font.Points = points;
  font.Bold = bold;
  return font;
}

WReportFont TimesNewRoman(double points, bool bold) {
  WReportFont font = Arial(points, bold);
  font.Family = "Times New Roman";
  return font;
}

WReportFont CourierNew(double points, bool bold) {
  WReportFont font = Arial(points, bold);
  font.Family = "Courier New";
  return font;
}

std::string FormatPrintMoment(const QDateTime& moment) {
  static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate date = moment.date();
  const QTime time = moment.time();
  // Hour 0 gives 12 AM, 12 gives 12 PM and 15 gives 03 PM.
  int hour = time.hour() % 12;
  if (hour == 0)
    hour = 12;
  char buffer[64];
  // Month 1 gives index 12 % 12 = 0 and month 12 gives 23 % 12 = 11; an invalid date has month 0,
  // which also lands on 11, inside the table.
  std::snprintf(buffer, sizeof buffer, "%d %s %04d %02d:%02d %s", date.day(),
                months[(date.month() + 11) % 12], date.year(), hour, time.minute(),
                time.hour() < 12 ? "AM" : "PM");
  return buffer;
}

TABSReportForm::TABSReportForm() = default;
TABSReportForm::~TABSReportForm() = default;

// Only the pointer is kept, so the collection must outlive its use by the report.
void TABSReportForm::SetReportCollection(WABSCollection* collection) { Collection = collection; }
void TABSReportForm::SetReportIndividual(std::int32_t individual) { Individual = individual; }
void TABSReportForm::SetReportTitle(const std::string& title) { Title = title; }
void TABSReportForm::SetReportFileName(const std::string& path) { FileName = path; }

WBand TABSReportForm::PageHeaderBand(int) {
  WBand band(45);
  band.AddLabel(0, 8, 720, 20, Title, Arial(12, true), WTextAlign::Center);
  if (PageHeaderRule())
    band.AddDoubleRule(40);
  return band;
}

// The engine builds this band twice for a page, first to reserve its height and later to draw it,
// so the height must be the same both times.
WBand TABSReportForm::PageFooterBand(int page) {
  WBand band(35);
  band.AddRule(0);
  const WReportFont small = Arial(6);
  band.AddLabel(0, 6, 300, 10, "Printed by Quillomar", small);
  band.AddLabel(0, 17, 500, 10, "File: " + FileName, small);
  band.AddLabel(260, 6, 200, 14, "Page " + std::to_string(page), Arial(8), WTextAlign::Center);
  band.AddLabel(520, 6, 200, 10, FormatPrintMoment(Moment.isValid() ? Moment : QDateTime::currentDateTime()),
                small, WTextAlign::Right);
  return band;
}

WBand TABSReportForm::SectionHeader(const std::string& caption, const std::string& left,
                                    const std::string& right) {
  // Without column captions the band is 22 high with its rule at 21; with either caption it is 36
  // high with the rule at 35.
  const bool columns = !left.empty() || !right.empty();
  WBand band(columns ? 36 : 22);
  band.AddLabel(0, 3, 720, 16, caption, Arial(10, true), WTextAlign::Center);
  if (columns) {
    band.AddLabel(8, 20, 177, 14, left, Arial(9));
    band.AddLabel(192, 20, 521, 14, right, Arial(9));
  }
  band.AddRule(band.Height - 1);
  return band;
}

WBand TABSReportForm::SectionFooter() {
  WBand band(10);
  band.AddRule(4);
  return band;
}

WReportDocument TABSReportForm::Prepare() {
  WReportDocument document;
  document.Title = Title;
  document.SourceFile = FileName;
  WBandEngine engine(document, Measurer);
  if (HasPageHeader())
    engine.SetPageHeader([this](int page) { return PageHeaderBand(page); });
  engine.SetPageFooter([this](int page) { return PageFooterBand(page); });
  // The destructor runs AfterPrint even when BeforePrint or PrintBands throws. AfterPrint must not
  // let an exception out, since leaving a destructor that way ends the program.
  struct AfterGuard {
    TABSReportForm* Form;
    ~AfterGuard() { Form->AfterPrint(); }
  } guard{this};
  BeforePrint();
  PrintBands(engine);
  engine.Finish();
  return document;
}
