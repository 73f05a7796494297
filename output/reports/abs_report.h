#pragma once
// The base of every report: the title, the collection, the individual the
// report is about, the file name of the footer, the shared page header and
// footer, and the preparation that lays the report out with the band
// engine. Subclasses print their bands in PrintBands.
#include "output/reports/band_engine.h"
#include "output/reports/report_document.h"
#include "output/reports/report_measure.h"

#include <QDateTime>
#include <cstdint>
#include <string>

class WABSCollection;

// Fonts of the layouts.
WReportFont Arial(double points, bool bold = false);
WReportFont TimesNewRoman(double points, bool bold = false);
WReportFont CourierNew(double points, bool bold = false);

// "d mmm yyyy hh:mm AM/PM" with English month names ("5 Jan 2026 03:07 PM").
std::string FormatPrintMoment(const QDateTime& moment);

class TABSReportForm {
public:
  TABSReportForm();
  virtual ~TABSReportForm();
  TABSReportForm(const TABSReportForm&) = delete;
  TABSReportForm& operator=(const TABSReportForm&) = delete;

  virtual void SetReportCollection(WABSCollection* collection);
  virtual void SetReportIndividual(std::int32_t individual);
  void SetReportTitle(const std::string& title);
  void SetReportFileName(const std::string& path);
  // The moment the footers show; the current time when never set.
  void SetPrintMoment(const QDateTime& moment) { Moment = moment; }

  const std::string& GetReportTitle() const { return Title; }
  WABSCollection* GetReportCollection() const { return Collection; }
  std::int32_t GetReportIndividual() const { return Individual; }

  // Lays the whole report out, from the state set before printing.
  WReportDocument Prepare();

protected:
  // Runs before the bands (the engine's before-print event).
  virtual void BeforePrint() {}
  virtual void PrintBands(WBandEngine& engine) = 0;
  // Runs after the layout (the engine's after-print event).
  virtual void AfterPrint() {}
  // False for reports whose page header band is off (the pedigree chart).
  virtual bool HasPageHeader() const { return true; }
  // The page header's double rule (the List report hides it).
  virtual bool PageHeaderRule() const { return true; }
  virtual WBand PageHeaderBand(int page);
  WBand PageFooterBand(int page);

  // Section bands shared by the General and Individual reports.
  static WBand SectionHeader(const std::string& caption, const std::string& left = std::string(),
                             const std::string& right = std::string());
  static WBand SectionFooter();

  WReportMeasure& Measure() { return Measurer; }

  WABSCollection* Collection = nullptr;
  std::int32_t Individual = 0;
  std::string Title;
  std::string FileName;

private:
  QDateTime Moment;
  WReportMeasure Measurer;
};
