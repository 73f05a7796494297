#pragma once
// The pedigree chart report: four-generation ancestor charts of one
// individual. In cascading mode every great-grandparent with parents goes
// on to a chart of its own, charts numbered in the order they print
// (breadth first), and an ancestor met again refers to where it printed.
#include "model/record_arrays.h"
#include "output/reports/abs_report.h"
#include "output/reports/int_fifo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct WPedigreePlace {
  std::int32_t Individual = 0;
  std::string Name;
  // "B:", "P:", "M:", "P:", "D:", "P:" values (the marriage rows stay
  // empty for mothers); for someone printed before, the first two hold
  // "    Already printed." and the "    See #" reference.
  std::array<std::string, 6> Rows;
  std::string LDSCode;      // four characters, or empty with LDS off
  std::string Continuation; // the chart this line continues on
  bool AlreadyPrinted = false;
};

struct WPedigreeChart {
  std::string ChartLabel;  // "Chart No." in cascading mode
  std::string ChartNumber;
  std::string Reference;   // "No. 1 on this chart in the same as no. ..."
  std::string SpouseLine;
  std::array<WPedigreePlace, 16> Places; // 1..15
};

// The state of the charts (arrays of where each individual printed, the
// queues of charts still to print).
class TReportPedigreeForm : public TABSReportForm {
public:
  TReportPedigreeForm();
  ~TReportPedigreeForm() override;

  void SetCascading(bool cascading) { Cascading = cascading; }
  void SetPedigreeFamily(std::int32_t family) { ChosenFamily = family; }
  void SetReportCollection(WABSCollection* collection) override;

protected:
  bool Cascading = false;
  bool LDS = false;
  std::int32_t ChosenFamily = 0;
  std::unique_ptr<WIntArray> PrintedPlace;
  std::unique_ptr<WIntArray> PrintedChart;
  WIntFIFO IndividualQueue;
  WIntFIFO FamilyQueue;
  std::int32_t ChartCounter = 0;
  std::int32_t NextChart = 1;
};

class TReportPed4Form : public TReportPedigreeForm {
public:
  // Every chart in print order, from the state set before printing.
  std::vector<WPedigreeChart> BuildCharts();

protected:
  bool HasPageHeader() const override { return false; }
  void PrintBands(WBandEngine& engine) override;

private:
  void StartCharts();
  bool TakeChart();
  WPedigreeChart FillChart();

  std::array<std::int32_t, 16> People{};
  std::array<std::int32_t, 16> Families{};
};
