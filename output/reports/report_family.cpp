/*
 * Makes a family group sheet in two stages. BuildSheet decides who stands as husband and who as
 * wife, then has ReadPerson copy the texts of the couple and the children out of the collection;
 * PrintBands draws from that sheet alone. The couple's two blocks share one band, while each child
 * gets its own, filled on demand by a callback. A person or family that is not found leaves blank
 * fields and raises no error here.
 */
#include "output/reports/report_family.h"

#include "model/collection.h"
#include "model/settings.h"

#include <memory>

// A spouse gets the names of both parents, and the husband also the marriage of the family
// printed; a child gets its first spouse and that marriage instead. A number of 0 or less, or one
// that finds nobody, returns the defaults.
WFamilyGroupPerson TReportFamilyForm::ReadPerson(std::int32_t individual, bool couple, bool husband) {
  WFamilyGroupPerson p;
  std::unique_ptr<WABSIndividual> person = individual > 0 ? Collection->GetIndividual(individual) : nullptr;
  if (!person)
    return p;
  p.Number = individual;
  p.Name = person->GetFullNameText(true);
  p.Sex = person->GetSex();
  auto vital = [&](std::int32_t type) {
    return WDatePlace{person->GetVitalDateText(type, 1), person->GetVitalPlaceText(type, 1)};
  };
  p.Born = vital(EventBirth);
  p.Christened = vital(EventChristening);
  p.Died = vital(EventDeath);
  p.Buried = vital(EventBurial);
  p.B = {person->GetLDSDateText(LDSBaptism), person->GetLDSTempleText(LDSBaptism, true)};
  p.E = {person->GetLDSDateText(LDSEndowment), person->GetLDSTempleText(LDSEndowment, false)};
  p.SP = {person->GetLDSDateText(LDSSealingToParents),
          person->GetLDSTempleText(LDSSealingToParents, false)};
  if (couple) {
    p.Father = Collection->GetFullNameOf(Collection->GetFather(individual));
    p.Mother = Collection->GetFullNameOf(Collection->GetMother(individual));
    // Only the husband's block has a Married row and an SS line, so the couple's marriage is read
    // for him alone.
    if (husband && Family > 0) {
      if (std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(Family)) {
        p.Married = {family->GetMarriageDateText(), family->GetMarriagePlaceText()};
        // The sealing to spouse of the family printed, whichever of his
        // families comes first.
        if (std::unique_ptr<WABSLDSEvent> sealing = family->GetSealing(1))
          p.SS = {sealing->GetEventDateText(), sealing->GetEventPlaceText()};
      }
    }
  } else {
    p.SS = {Collection->GetSealingDateText(individual, 1, 1),
            Collection->GetSealingTempleText(individual, 1, 1, false)};
    // A child with several marriages shows the first; the others do not appear on the sheet.
    if (person->GetSpouseFamilyCount() > 0) {
      if (std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(person->GetSpouseFamily(1))) {
        p.Spouse = Collection->GetFullNameOf(family->GetOtherSpouse(individual));
        p.Married = {family->GetMarriageDateText(), family->GetMarriagePlaceText()};
      }
    }
  }
  return p;
}

WFamilyGroupSheet TReportFamilyForm::BuildSheet() {
  WFamilyGroupSheet sheet;
  sheet.LDS = WOptions::GetOptionBool(WOptions::UseLDS);
  if (!Collection)
    return sheet;
  std::int32_t husband = 0, wife = 0;
  std::unique_ptr<WABSIndividual> person = Collection->GetIndividual(Individual);
  // A person who is not found is treated like one of unknown sex.
  const char sex = person ? person->GetSex() : 'U';
  // Stays 0 when there is no spouse or none is found, which matches neither 'F' nor 'U' below.
  char spouseSex = 0;
  if (std::unique_ptr<WABSIndividual> spouse = Spouse > 0 ? Collection->GetIndividual(Spouse) : nullptr)
    spouseSex = spouse->GetSex();
  // 'M' is the husband whatever the spouse's sex. 'U' is the husband only beside a spouse who is
  // 'F' or 'U'; with an 'M' spouse, or with none, 'U' goes to the wife's block, as 'F' does.
  if (sex == 'M' || (sex == 'U' && Spouse > 0 && (spouseSex == 'F' || spouseSex == 'U'))) {
    husband = Individual;
    wife = Spouse;
  } else {
    wife = Individual;
    husband = Spouse;
  }
  sheet.Husband = ReadPerson(husband, true, true);
  sheet.Wife = ReadPerson(wife, true, false);
  if (Family > 0) {
    if (std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(Family)) {
      // Sorted before the loop, since the children are then taken by position, counted from 1.
      family->SortChildren();
      for (std::int32_t n = 1; n <= family->GetChildCount(); ++n)
        sheet.Children.push_back(ReadPerson(family->GetChild(n), false, false));
    }
  }
  // ReadPerson fills the ordinances regardless of the option, so they are emptied here, and no
  // user of the sheet sees them when it is off.
  if (!sheet.LDS) {
    for (WFamilyGroupPerson* p : {&sheet.Husband, &sheet.Wife})
      p->B = p->E = p->SP = p->SS = {};
    for (auto& child : sheet.Children)
      child.B = child.E = child.SP = child.SS = {};
  }
  return sheet;
}

namespace {
const WReportFont Caption6 = Arial(6);
const WReportFont CaptionBold6 = Arial(6, true);

// One event row of a block: the box of the caption and date, the place box.
// The date ends at 157; it may reach left to the caption's end, so that a
// long date is not cut.
void EventRow(WBand& band, float y, const char* caption, const WDatePlace& value, bool lds,
              float dateLeft = 58) {
  // With the ordinance columns the place ends at 192 + 353 = 545, just short of their line at 546;
  // without them it runs on to 713.
  const float placeWidth = lds ? 353 : 521;
  band.AddBox(24, y, 137, 20, ColorBlack);
  band.AddBox(160, y, 560, 20, ColorBlack);
  band.AddLabel(27, y + 2, 60, 10, caption, Caption6);
  band.AddLabel(dateLeft, y + 4, 157 - dateLeft, 14, value.Date, Arial(10), WTextAlign::Right);
  band.AddLabel(163, y + 2, 28, 10, "Place", Caption6);
  band.AddLabel(192, y + 4, placeWidth, 14, value.Place, Arial(10));
}

void NameRow(WBand& band, float y, const char* caption, const std::string& name) {
  band.AddBox(24, y, 696, 20, ColorBlack);
  band.AddLabel(27, y + 2, 36, 10, caption, Caption6);
  band.AddLabel(64, y + 4, 649, 14, name, Arial(10));
}

void LDSRow(WBand& band, float y, const char* caption, const WDatePlace& value) {
  // The caption has the 11 pixels up to the date's box: in 10, "SP" and
  // "SS" were cut to "S" and could not be told apart.
  band.AddLabel(549, y + 2, 11, 10, caption, Caption6);
  band.AddLabel(560, y + 5, 88, 13, value.Date, Arial(9), WTextAlign::Right);
  band.AddLabel(653, y + 5, 64, 13, value.Place, Arial(9), WTextAlign::Center);
}

// A couple block; `top` is where its framed name line starts.
float CoupleBlock(WBand& band, float top, const WFamilyGroupPerson& p, bool husband, bool lds) {
  // Rows are 20 high and y moves down with each. The husband's name line and seven rows end at top
  // + 160, and that returned y tells the caller where the wife's block can start.
  band.AddBox(0, top, 720, 20, ColorBlack);
  band.AddLabel(3, top + 5, 60, 10, husband ? "Husband" : "Wife", CaptionBold6);
  band.AddLabel(64, top + 3, 649, 16, p.Name, Arial(10, true));
  float y = top + 20;
  const float first = y;
  EventRow(band, y, "Born", p.Born, lds), y += 20;
  EventRow(band, y, "Christened", p.Christened, lds), y += 20;
  EventRow(band, y, "Died", p.Died, lds), y += 20;
  EventRow(band, y, "Buried", p.Buried, lds), y += 20;
  if (husband)
    EventRow(band, y, "Married", p.Married, lds), y += 20;
  NameRow(band, y, "Father", p.Father), y += 20;
  NameRow(band, y, "Mother", p.Mother), y += 20;
  // The strip left of the rows is drawn last, when y tells how far down they reach.
  band.AddBox(0, first, 24, y - first, ColorBlack);
  if (lds) {
    // The lines stop where the Father row begins, because names run across the full width: five
    // event rows make 100 for the husband, four make 80 for the wife.
    band.AddLine(546, first, 546, first + (husband ? 100 : 80));
    band.AddLine(650, first, 650, first + (husband ? 100 : 80));
    band.AddLabel(549, first + 1, 100, 8, "LDS Ordinance Dates", Caption6);
    band.AddLabel(653, first + 1, 62, 8, "Temple", Caption6);
    // The column titles take up the Born row, so B stands beside Christened and, for the husband,
    // SS beside Married.
    LDSRow(band, first + 20, "B", p.B);
    LDSRow(band, first + 40, "E", p.E);
    LDSRow(band, first + 60, "SP", p.SP);
    if (husband)
      LDSRow(band, first + 80, "SS", p.SS);
  }
  return y;
}
} // namespace

void TReportFamilyForm::PrintBands(WBandEngine& engine) {
  const WFamilyGroupSheet sheet = BuildSheet();
  const bool lds = sheet.LDS;
  WBand couple(306);
  float y = CoupleBlock(couple, 0, sheet.Husband, true, lds);
  CoupleBlock(couple, y + 8, sheet.Wife, false, lds);
  engine.Print(couple);
  if (sheet.Children.empty())
    return;
  WBand heading(22);
  heading.AddLabel(0, 4, 200, 16, "Children", Arial(10, true));
  if (lds) {
    heading.AddLabel(549, 10, 100, 8, "LDS Ordinance Dates", Caption6);
    heading.AddLabel(653, 10, 62, 8, "Temple", Caption6);
    heading.AddLine(546, 8, 546, 22);
    heading.AddLine(650, 8, 650, 22);
  }
  std::size_t row = 0;
  WBand child;
  // Each call fills a fresh band with the next child and moves `row` on; false tells that the
  // children are used up.
  auto fill = [&](WBand& band) {
    if (row >= sheet.Children.size())
      return false;
    const WFamilyGroupPerson& c = sheet.Children[row++];
    // The name line and six rows take 140; the other 4 leave a gap before the next child.
    band = WBand(144);
    band.AddBox(0, 0, 720, 20, ColorBlack);
    // A child that was not found has Number 0 and gets no sex letter.
    band.AddLabel(7, 3, 20, 16, c.Number > 0 ? std::string(1, c.Sex) : std::string(), Arial(10, true));
    band.AddLabel(32, 3, 680, 16, c.Name, Arial(10, true));
    float y = 20;
    EventRow(band, y, "Born", c.Born, lds), y += 20;
    EventRow(band, y, "Christened", c.Christened, lds), y += 20;
    EventRow(band, y, "Died", c.Died, lds), y += 20;
    EventRow(band, y, "Buried", c.Buried, lds), y += 20;
    NameRow(band, y, "Spouse", c.Spouse), y += 20;
    EventRow(band, y, "Married", c.Married, lds), y += 20;
    band.AddBox(0, 20, 24, y - 20, ColorBlack);
    if (lds) {
      // The lines break between 100 and 120, where the Spouse row's name runs across the columns.
      band.AddLine(546, 20, 546, 100);
      band.AddLine(546, 120, 546, 140);
      band.AddLine(650, 20, 650, 100);
      band.AddLine(650, 120, 650, 140);
      // The column titles are in the heading band, so B can start beside Born here; SS skips the
      // Spouse row to stand beside Married.
      LDSRow(band, 20, "B", c.B);
      LDSRow(band, 40, "E", c.E);
      LDSRow(band, 60, "SP", c.SP);
      LDSRow(band, 120, "SS", c.SS);
    }
    return true;
  };
  // The first child is filled before anything of this part is printed, because the heading is
  // handed over together with it. PrintDetail then takes the same filled band, and `fill` goes on
  // from the second child; another call in between would lose the first.
  if (fill(child)) {
    engine.PrintKeepWithNext(heading, child);
    engine.PrintDetail(child, fill);
  }
}
