/*
 * Builds ancestor charts of fifteen numbered places and draws each one in a fixed band. The father
 * of place p stands at 2p and the mother at 2p + 1, so place 5 has its parents at 10 and 11.
 * BuildCharts resets the state, then lets TakeChart pick a root from the queues and FillChart turn
 * its people into texts. In cascading mode FillChart queues further roots, which keeps that loop
 * going. PrintedPlace and PrintedChart carry over from chart to chart and decide who prints in
 * full and who only as a reference.
 */
#include "output/reports/report_pedigree.h"

#include "model/collection.h"
#include "model/settings.h"

#include <algorithm>

// The LDS option is read while the form is made, so an option changed for a print has to be set
// before that.
TReportPedigreeForm::TReportPedigreeForm() : LDS(WOptions::GetOptionBool(WOptions::UseLDS)) {}
TReportPedigreeForm::~TReportPedigreeForm() = default;

// Both arrays are made anew for the number of individuals at this moment; record numbers are the
// indexes into them.
void TReportPedigreeForm::SetReportCollection(WABSCollection* collection) {
  Collection = collection;
  const std::int32_t count = collection ? collection->GetIndividualCount() : 0;
  PrintedPlace = std::make_unique<WIntArray>(std::string(), count);
  PrintedChart = std::make_unique<WIntArray>(std::string(), count);
}

// Makes BuildCharts repeatable: 0 in the arrays means "not printed yet", and the numbering starts
// over. The two queues are pushed and popped together, which keeps each root paired with its
// family.
void TReportPed4Form::StartCharts() {
  ChartCounter = 0;
  NextChart = 1;
  if (!PrintedPlace)
    SetReportCollection(Collection);
  PrintedPlace->FillInts(0);
  PrintedChart->FillInts(0);
  IndividualQueue.Clear();
  FamilyQueue.Clear();
  IndividualQueue.Push(Individual);
  FamilyQueue.Push(ChosenFamily);
}

bool TReportPed4Form::TakeChart() {
  std::int32_t root = 0, family = 0;
  if (!IndividualQueue.Pop(root))
    return false;
  FamilyQueue.Pop(family);
  ++ChartCounter;
  People.fill(0);
  Families.fill(0);
  // Marks are made in FillChart, so this knows earlier charts only. An ancestor who stands twice
  // on the same chart is caught there instead.
  auto printed = [&](std::int32_t i) { return i > 0 && PrintedPlace->GetInt(i) > 0; };
  People[1] = root;
  Families[1] = family;
  People[2] = Collection->GetFather(root);
  // For someone printed on an earlier chart the parents stay 0: the place will hold a reference
  // and the line beyond it stays blank.
  if (People[2] > 0 && !printed(People[2])) {
    People[4] = Collection->GetFather(People[2]);
    People[5] = Collection->GetMother(People[2]);
    if (!printed(People[4])) {
      People[8] = Collection->GetFather(People[4]);
      People[9] = Collection->GetMother(People[4]);
    }
    if (!printed(People[5])) {
      People[10] = Collection->GetFather(People[5]);
      People[11] = Collection->GetMother(People[5]);
    }
  }
  People[3] = Collection->GetMother(root);
  if (People[3] > 0 && !printed(People[3])) {
    People[6] = Collection->GetFather(People[3]);
    People[7] = Collection->GetMother(People[3]);
    if (!printed(People[6])) {
      People[12] = Collection->GetFather(People[6]);
      People[13] = Collection->GetMother(People[6]);
    }
    if (!printed(People[7])) {
      People[14] = Collection->GetFather(People[7]);
      People[15] = Collection->GetMother(People[7]);
    }
  }
  // Both partners carry the marriage: the couple at 8 and 9 has the same number in Families[8] and
  // Families[9]. Whichever of them heads a later chart brings it along as Families[1].
  for (int p = 2; p <= 14; p += 2) {
    Families[p] = Collection->GetCommonMarriage(People[p], People[p + 1]);
    Families[p + 1] = Families[p];
  }
  return true;
}

WPedigreeChart TReportPed4Form::FillChart() {
  WPedigreeChart chart;
  const std::int32_t root = People[1];
  if (Cascading) {
    chart.ChartLabel = "Chart No.";
    chart.ChartNumber = std::to_string(ChartCounter);
    // This has to come before the loop below, which overwrites the root's marks with place 1 of
    // this chart. Someone printed at place 8 of chart 1 who now heads chart 2 is referred to no. 8
    // on chart no. 1.
    if (ChartCounter > 1)
      chart.Reference = "No. 1 on this chart in the same as no. " +
                        std::to_string(PrintedPlace->GetInt(root)) + " on chart no. " +
                        std::to_string(PrintedChart->GetInt(root));
  }
  if (std::unique_ptr<WABSMarriage> family = Families[1] > 0 ? Collection->GetMarriage(Families[1]) : nullptr)
    chart.SpouseLine = Collection->GetFullNameOf(family->GetOtherSpouse(root));

  for (int p = 1; p <= 15; ++p) {
    const std::int32_t i = People[p];
    WPedigreePlace& place = chart.Places[static_cast<std::size_t>(p)];
    std::unique_ptr<WABSIndividual> person = i > 0 ? Collection->GetIndividual(i) : nullptr;
    if (!person)
      continue;
    place.Individual = i;
    // Place 1 is exempt: the root of a continuation chart was marked on an earlier chart and would
    // otherwise print as a mere reference.
    if (p != 1 && PrintedPlace->GetInt(i) > 0) {
      place.AlreadyPrinted = true;
      place.Name = Collection->GetFullNameOf(i);
      place.Rows[0] = "    Already printed.";
      place.Rows[1] = "    See #" + std::to_string(PrintedPlace->GetInt(i)) + "on Page " +
                      std::to_string(PrintedChart->GetInt(i));
      continue;
    }
    PrintedPlace->SetInt(i, p);
    PrintedChart->SetInt(i, ChartCounter);
    place.Name = person->GetFullNameText(true);
    place.Rows[0] = person->GetVitalDateText(EventBirth, 1);
    place.Rows[1] = person->GetVitalPlaceText(EventBirth, 1);
    // A couple's marriage prints at the father's place. Place 1 has the rows whatever the sex, as
    // its spouse has no place of their own.
    const bool marriageRows = p == 1 || p % 2 == 0;
    if (marriageRows && Families[p] > 0)
      if (std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(Families[p])) {
        place.Rows[2] = family->GetMarriageDateText();
        place.Rows[3] = family->GetMarriagePlaceText();
      }
    place.Rows[4] = person->GetVitalDateText(EventDeath, 1);
    place.Rows[5] = person->GetVitalPlaceText(EventDeath, 1);
    // Outside place 1 an individual gets past the check above only once, so nobody is queued twice
    // and cascading ends even if the family links form a loop. NextChart counts the pushes: the
    // first continuation is chart 2, the second chart 3. That agrees with ChartCounter because
    // roots are taken in the order they were queued.
    if (Cascading && p >= 8 && Collection->CountParents(i) > 0) {
      IndividualQueue.Push(i);
      FamilyQueue.Push(Families[p]);
      ++NextChart;
      place.Continuation = std::to_string(NextChart);
    }
    // Blanks hold the place of missing letters, so each letter keeps its column in the fixed-width
    // font of DrawPlace.
    if (LDS) {
      place.LDSCode = std::string(person->HasLDSEvent(LDSBaptism) ? "B" : " ") +
                      (person->HasLDSEvent(LDSEndowment) ? "E" : " ") +
                      (person->HasLDSEvent(LDSSealingToParents) ? "P" : " ") +
                      (Collection->HasLDSSealing(i, 0) ? "S" : " ");
    }
  }
  return chart;
}

std::vector<WPedigreeChart> TReportPed4Form::BuildCharts() {
  std::vector<WPedigreeChart> charts;
  if (!Collection || Individual <= 0)
    return charts;
  StartCharts();
  while (TakeChart()) {
    charts.push_back(FillChart());
    if (!Cascading)
      break;
  }
  return charts;
}

namespace {
struct PlacePosition {
  float X, Y;
};
const PlacePosition Positions[16] = {
    {0, 0},     {17, 430},  {57, 199},  {57, 656},  {280, 89},  {280, 328},
    {280, 545}, {280, 785}, {504, 41},  {504, 168}, {504, 265}, {504, 393},
    {504, 496}, {504, 625}, {504, 722}, {504, 848}};

// The last column ends at 504 + 190 = 694, which leaves room up to 720 for the continuation
// number.
float PlaceWidth(int p) { return p >= 8 ? 190 : p >= 2 ? 200 : 230; }

void DrawPlace(WBand& band, int p, const WPedigreePlace& place) {
  const PlacePosition at = Positions[p];
  const WReportFont bold = TimesNewRoman(9, true);
  const WReportFont plain = TimesNewRoman(9);
  const float width = PlaceWidth(p);
  band.AddLabel(at.X - 16, at.Y, 15, 13, std::to_string(p), bold, WTextAlign::Right);
  band.AddLabel(at.X, at.Y, width, 13, place.Name, bold);
  band.AddLine(at.X, at.Y + 13, at.X + width, at.Y + 13);
  const bool father = p == 1 || p % 2 == 0;
  static const char* const captions[6] = {"B:", "P:", "M:", "P:", "D:", "P:"};
  float y = at.Y + 15;
  for (int r = 0; r < 6; ++r) {
    // Skipped without moving y, so a mother's "D:" row stands at at.Y + 39, where a father's
    // stands at at.Y + 63.
    if (!father && (r == 2 || r == 3))
      continue;
    if (place.AlreadyPrinted && r > 1)
      break;
    if (!place.AlreadyPrinted)
      band.AddLabel(at.X, y, 17, 12, captions[r], bold);
    band.AddLabel(at.X + 17, y, width - 17 - (r == 0 ? 30 : 0), 12, place.Rows[static_cast<std::size_t>(r)], plain);
    if (r == 0 && !place.LDSCode.empty())
      band.AddLabel(at.X + width - 30, y, 30, 12, place.LDSCode, CourierNew(8, true));
    y += 12;
  }
  if (!place.Continuation.empty())
    band.AddLabel(at.X + width + 2, at.Y, 24, 13, place.Continuation, bold);
}

// The bracket joining place p to its parents 2p and 2p + 1.
void DrawBracket(WBand& band, int p) {
  const PlacePosition child = Positions[p];
  const PlacePosition father = Positions[2 * p];
  const PlacePosition mother = Positions[2 * p + 1];
  const float x = father.X - 20;
  if (p == 1) {
    // The first column stands under the bracket: it goes round place 1.
    band.AddLine(x, father.Y + 13, x, child.Y - 4);
    // The 128 units clear place 1 and the spouse lines that PrintBands draws below it, which end
    // at 125.
    band.AddLine(x, child.Y + 128, x, mother.Y + 13);
  } else {
    const float right = child.X + PlaceWidth(p);
    const float mid = child.Y + 13;
    band.AddLine(std::min(right, x), mid, x, mid);
    band.AddLine(x, father.Y + 13, x, mother.Y + 13);
  }
  band.AddLine(x, father.Y + 13, father.X - 16, father.Y + 13);
  band.AddLine(x, mother.Y + 13, mother.X - 16, mother.Y + 13);
}
} // namespace

void TReportPed4Form::PrintBands(WBandEngine& engine) {
  const std::vector<WPedigreeChart> charts = BuildCharts();
  for (const WPedigreeChart& chart : charts) {
    // The height covers the lowest place: no. 15 starts at 848 and its four rows end at 911.
    WBand band(945);
    band.AddLabel(0, 0, 300, 20, "Pedigree Chart", Arial(12, true));
    if (!chart.ChartLabel.empty()) {
      band.AddLabel(560, 0, 90, 16, chart.ChartLabel, TimesNewRoman(10, true), WTextAlign::Right);
      WReportFont underlined = TimesNewRoman(10, true);
      underlined.Underline = true;
      band.AddLabel(654, 0, 60, 16, chart.ChartNumber, underlined);
    }
    band.AddLabel(0, 20, 480, 10, chart.Reference, Arial(6));
    if (LDS) {
      const WReportFont legend = TimesNewRoman(8);
      band.AddLabel(0, 40, 160, 12, "Completed Ordinances:", TimesNewRoman(8, true));
      static const char* const letters[4] = {"B", "E", "P", "S"};
      static const char* const words[4] = {"Baptized", "Endowment", "Sealed to Parents", "Sealed to Spouse"};
      for (int n = 0; n < 4; ++n) {
        band.AddLabel(8, 53 + 12.0f * n, 12, 12, letters[n], CourierNew(8, true));
        band.AddLabel(22, 53 + 12.0f * n, 140, 12, words[n], legend);
      }
    }
    for (int p = 1; p <= 7; ++p)
      DrawBracket(band, p);
    for (int p = 1; p <= 15; ++p)
      DrawPlace(band, p, chart.Places[static_cast<std::size_t>(p)]);
    const PlacePosition first = Positions[1];
    band.AddLabel(first.X, first.Y + 100, 230, 13, chart.SpouseLine, TimesNewRoman(9, true));
    band.AddLine(first.X, first.Y + 113, first.X + 230, first.Y + 113);
    band.AddLabel(first.X, first.Y + 115, 230, 10, "(Spouse of #1)", Arial(6));
    engine.PrintFixed(band);
  }
}
