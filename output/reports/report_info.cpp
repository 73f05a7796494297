/*
 * Turns the open collection into sections of label and value rows and prints them as bands. In
 * both forms PrintBands calls BuildSections and walks the sections in order, while a fill callback
 * makes one band per row and shares a row counter with the loop body. The first row of a headed
 * section is filled early so that the heading can be kept together with it. The individual report
 * chooses its band layout by the section's caption, which ties PrintBands to the texts set in
 * BuildSections.
 */
#include "output/reports/report_info.h"

#include "model/collection.h"
#include "model/settings.h"
#include "model/text_utils.h"

#include <memory>

namespace {
std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return std::string();
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}
} // namespace

// ---- General File Information -------------------------------------------

std::vector<WReportSection> TReportInfoForm::BuildSections() {
  // The captions are set before the collection is looked at, so without one the report still
  // prints its three headings, each with no rows.
  std::vector<WReportSection> sections(3);
  sections[0].Caption = "Header Information";
  sections[0].LeftCaption = "Information";
  sections[0].RightCaption = "Description";
  sections[1].Caption = "Submitter";
  sections[1].LeftCaption = "Information";
  sections[1].RightCaption = "Description";
  sections[2].Caption = "File Information";
  sections[2].LeftCaption = "Stats";
  sections[2].RightCaption = "Description";
  if (!Collection)
    return sections;
  std::vector<HeaderRec> header = Collection->GetHeaderInfo();
  if (header.size() > WABSCollection::MaxHeaderRows)
    header.resize(WABSCollection::MaxHeaderRows);
  for (const HeaderRec& row : header)
    sections[0].Rows.push_back({row.Label, row.Value});

  std::unique_ptr<WABSSubmitter> submitter = Collection->GetSubmitter();
  // Takes a getter as a member pointer and calls it only when there is a submitter. Without one,
  // all seven rows below keep their labels with empty values.
  auto value = [&](std::string (WABSSubmitter::*get)()) {
    return submitter ? ((*submitter).*get)() : std::string();
  };
  sections[1].Rows = {{"Name", value(&WABSSubmitter::GetSubmitterName)},
                      {"Address 1", value(&WABSSubmitter::GetSubmitterAddress1)},
                      {"Address 2", value(&WABSSubmitter::GetSubmitterAddress2)},
                      {"Address 3", value(&WABSSubmitter::GetSubmitterAddress3)},
                      {"Country", value(&WABSSubmitter::GetSubmitterCountry)},
                      {"Phone", value(&WABSSubmitter::GetSubmitterPhone)},
                      {"Email", value(&WABSSubmitter::GetSubmitterEmail)}};

  sections[2].Rows = {{"File Name", FileName},
                      {"File Size", Collection->GetFileSizeText() + " bytes"},
                      {"File Date", Collection->GetFileDateText()},
                      {"# Individuals", FormatThousands(Collection->GetIndividualCount())},
                      {"# Families", FormatThousands(Collection->GetMarriageCount())},
                      {"# Notes", FormatThousands(Collection->GetNoteCount())},
                      {"# Sources", FormatThousands(Collection->GetSourceCount())}};
  return sections;
}

void TReportInfoForm::PrintBands(WBandEngine& engine) {
  for (const WReportSection& section : BuildSections()) {
    const WBand header = SectionHeader(section.Caption, section.LeftCaption, section.RightCaption);
    std::size_t row = 0;
    WBand detail;
    // Builds the band for the next row and moves row on; once the rows are used up it returns
    // false and leaves the band as it was.
    auto fill = [&](WBand& band) {
      if (row >= section.Rows.size())
        return false;
      band = WBand(16);
      band.AddLabel(8, 1, 177, 14, section.Rows[row].Label, Arial(9));
      band.AddMemo(192, 1, 521, 14, section.Rows[row].Value, Arial(9, true));
      ++row;
      return true;
    };
    // The first row is filled before anything prints, because PrintKeepWithNext needs it beside
    // the header. A section without rows gets its header alone.
    if (fill(detail))
      engine.PrintKeepWithNext(header, detail);
    else
      engine.Print(header);
    // row is above 0 exactly when that first fill succeeded. It then stands at 1, so the next call
    // of fill gives the second row.
    if (row > 0)
      engine.PrintDetail(detail, fill);
    engine.Print(SectionFooter());
  }
}

// ---- Individual Information ----------------------------------------------

std::string TReportIndForm::EventText(const std::string& date, const std::string& place,
                                      bool withNote, const std::string& note) {
  // With both parts empty the text is ", ", which trims to "," and is cleared. One part is enough
  // to keep it: no date and the place "Ohio" give ", Ohio". Only the test is trimmed, not the
  // result.
  std::string text = date + ", " + place;
  if (TrimBlanks(text) == ",")
    text.clear();
  // The note follows after a carriage return, which WReportMeasure::WrapText treats as a line end;
  // with neither date nor place the note stands alone, without an empty line before it.
  if (withNote && !note.empty())
    text = text.empty() ? note : text + "\r" + note;
  return text;
}

std::vector<WReportSection> TReportIndForm::BuildSections() {
  std::vector<WReportSection> sections;
  if (!Collection)
    return sections;
  std::unique_ptr<WABSIndividual> person = Collection->GetIndividual(Individual);
  if (!person)
    return sections;
  const bool lds = WOptions::GetOptionBool(WOptions::UseLDS);
  const bool notes = WOptions::GetOptionBool(WOptions::IndNotes);

  auto eventText = [&](std::int32_t type, std::int32_t n) {
    std::unique_ptr<WABSVitEvent> event = person->GetVitalEvent(type, n);
    if (!event)
      return std::string();
    const std::string note = notes && event->EventHasNote() ? event->GetEventNoteText() : std::string();
    return EventText(event->GetEventDateText(), event->GetEventPlaceText(), notes, note);
  };

  // This section and the next have no caption, which makes PrintBands leave out their header and
  // footer.
  WReportSection identity;
  const std::string idCaption =
      Collection->GetFileKind() == FileKindGEDCOM ? "REF/AFN/Cust ID" : "RIN/AFN/Cust ID";
  identity.Rows = {
      {idCaption, person->GetIndividualID() + " / " + person->GetAFN() + " / " + person->GetCustomID()},
      {"Name", person->GetFullNameText(true)},
      {"Sex", std::string(1, person->GetSex())}};
  sections.push_back(identity);

  WReportSection vital;
  vital.Rows = {{"Birth", eventText(EventBirth, 1)},
                {"Chr", eventText(EventChristening, 1)},
                {"Death", eventText(EventDeath, 1)},
                {"Burial", eventText(EventBurial, 1)}};
  sections.push_back(vital);

  const std::int32_t otherCount = person->GetVitalEventCount(EventOther);
  if (otherCount > 0) {
    WReportSection user;
    user.Caption = "User Events";
    for (std::int32_t n = 1; n <= otherCount; ++n) {
      std::unique_ptr<WABSVitEvent> event = person->GetVitalEvent(EventOther, n);
      user.Rows.push_back({event ? event->GetEventName() : std::string(), eventText(EventOther, n)});
    }
    sections.push_back(user);
  }

  if (lds) {
    WReportSection ordinances;
    ordinances.Caption = "LDS Events";
    const std::pair<const char*, std::int32_t> rows[] = {
        {"Baptism", LDSBaptism}, {"Endowment", LDSEndowment}, {"Sealed to Par.", LDSSealingToParents}};
    for (const auto& [label, kind] : rows) {
      std::string value;
      if (std::unique_ptr<WABSLDSEvent> event = person->GetLDSEvent(kind))
        value = event->GetEventDateText() + ", " + event->GetEventPlaceText();
      // Two empty parts leave just ", ", two characters long. A single character of date or place
      // makes three, and the value is kept.
      if (value.size() < 3)
        value.clear();
      ordinances.Rows.push_back({label, value});
    }
    sections.push_back(ordinances);
  }

  WReportSection parents;
  parents.Caption = "Parents";
  // Counting at least one family gives a Father and a Mother row even for a person with no
  // recorded parents.
  const std::int32_t parentFamilies = std::max<std::int32_t>(1, person->GetParentFamilyCount());
  const bool several = person->GetParentFamilyCount() > 1;
  // Odd j is the father, even j the mother, and (j + 1) / 2 is the family: with two families, j =
  // 1 to 4 reads families 1, 1, 2, 2. When there are several, the first pair is marked (P).
  for (std::int32_t j = 1; j <= 2 * parentFamilies; ++j) {
    const bool father = j % 2 == 1;
    std::string label = father ? "Father" : "Mother";
    if (several && j <= 2)
      label += " (P)";
    std::string value;
    if (std::unique_ptr<WABSMarriage> family =
            Collection->GetMarriage(person->GetParentFamily((j + 1) / 2))) {
      const std::int32_t parent = father ? family->GetHusband() : family->GetWife();
      if (std::unique_ptr<WABSIndividual> p = parent > 0 ? Collection->GetIndividual(parent) : nullptr)
        value = p->GetNameBirthDeathText();
    }
    parents.Rows.push_back({label, value});
  }
  sections.push_back(parents);

  WReportSection marriages;
  marriages.Caption = "Marriages";
  // k is the position in the spouse family list, not a count of printed rows. If the second of
  // three families is skipped, the labels read Marriage 1 and Marriage 3.
  for (std::int32_t k = 1, count = person->GetSpouseFamilyCount(); k <= count; ++k) {
    const std::int32_t familyNumber = person->GetSpouseFamily(k);
    if (familyNumber <= 0)
      continue;
    std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(familyNumber);
    if (!family)
      continue;
    std::string value;
    const std::int32_t spouse = family->GetOtherSpouse(Individual);
    if (spouse > 0 && Collection->GetIndividual(spouse))
      value = Collection->GetFullNameOf(spouse) + ", m. " + family->GetMarriageDatePlaceText();
    marriages.Rows.push_back({"Marriage " + std::to_string(k), value, lds});
    // Sorting has to come before the loop, since GetChild(n) reads by position.
    family->SortChildren();
    const bool husband = family->GetHusband() == Individual;
    for (std::int32_t n = 1; n <= family->GetChildCount(); ++n) {
      const std::int32_t childNumber = family->GetChild(n);
      if (childNumber <= 0)
        continue;
      std::unique_ptr<WABSIndividual> child = Collection->GetIndividual(childNumber);
      std::string label;
      if (child) {
        // Searches the child's parent families for this marriage and labels the row with the
        // relation from the first match, on the side of the parent being reported. With no match
        // the label stays empty, but the row still prints with the child's name.
        for (std::int32_t p = 1; p <= child->GetParentFamilyCount(); ++p) {
          std::int32_t parentFamily = 0, fatherRelation = 0, motherRelation = 0;
          if (!child->GetParentFamilyRelations(p, parentFamily, fatherRelation, motherRelation) ||
              parentFamily != familyNumber)
            continue;
          label = "   " + WABSCollection::RelationTypeName(WABSCollection::ChildRelationType(
                              husband ? fatherRelation : motherRelation, child->GetSex()));
          break;
        }
      }
      marriages.Rows.push_back({label, child ? child->GetNameBirthDeathText() : std::string(), lds});
    }
  }
  sections.push_back(marriages);

  // With notes switched on the section is added even if the person has none, so the heading prints
  // with nothing under it.
  if (notes) {
    WReportSection noteSection;
    noteSection.Caption = "Notes";
    if (std::unique_ptr<WABSNote> note = person->GetIndividualNote())
      if (note->GetNoteLineCount() > 0)
        for (const std::string& line : note->CopyNoteLines())
          noteSection.Rows.push_back({std::string(), line});
    sections.push_back(noteSection);
  }
  return sections;
}

void TReportIndForm::PrintBands(WBandEngine& engine) {
  for (const WReportSection& section : BuildSections()) {
    // These texts must match the captions set in BuildSections exactly. If one side is changed
    // alone, the rows fall back to the plain layout below, and marriage rows lose their second
    // line.
    const bool notes = section.Caption == "Notes";
    const bool marriages = section.Caption == "Marriages";
    std::size_t row = 0;
    WBand detail;
    auto fill = [&](WBand& band) {
      if (row >= section.Rows.size())
        return false;
      const WReportRow& r = section.Rows[row++];
      if (notes) {
        band = WBand(15);
        band.AddMemo(8, 1, 705, 14, r.Value, Arial(9));
      } else if (marriages) {
        // The taller band makes room for the second label, which starts at 19 and is 14 high,
        // ending at 33 of 36. A row without it ends at 16 of 21.
        band = WBand(r.LDSLine ? 36 : 21);
        band.AddLabel(8, 2, 100, 14, r.Label, Arial(9, true));
        band.AddMemo(112, 2, 601, 14, r.Value, Arial(9));
        if (r.LDSLine)
          band.AddLabel(16, 19, 92, 14, "LDS S to S", Arial(9, true));
      } else {
        band = WBand(17);
        band.AddLabel(8, 1, 100, 14, r.Label, Arial(9, true));
        band.AddMemo(112, 1, 601, 14, r.Value, Arial(9));
      }
      return true;
    };
    if (section.Caption.empty()) {
      engine.PrintDetail(detail, fill);
      continue;
    }
    const WBand header = SectionHeader(section.Caption);
    if (fill(detail)) {
      engine.PrintKeepWithNext(header, detail);
      engine.PrintDetail(detail, fill);
    } else {
      engine.Print(header);
    }
    engine.Print(SectionFooter());
  }
}
