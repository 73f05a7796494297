/*
 * Builds the table rows for one individual by walking the collection in a fixed order:
 * identification, name, vital events, ordinances, other events, witnessed events, parents, then
 * spouses with their children. Build first settles a reference date, because the Add methods that
 * handle dated records compute the age text against it. In table order a missing vital event still
 * gets a labelled empty row; in chronological order it is left out, and the rows after the heading
 * are sorted by SortDateText. Each call of BuildIndividualEventTable uses a fresh builder, since
 * Build moves the collected rows out at the end.
 */
#include "ui/views/individual_events.h"

#include <cstdlib>
#include <memory>

#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"

namespace {

// Sets sealings and children under their marriage in table order. Chronological order leaves it
// out, because sorting can part these rows from the marriage.
const std::string kIndent = "     ";

// Serves a single Build. Both options are read once in the constructor, so all rows of a table
// follow the same mode. The collection and the highlighter are not owned and must outlive the
// builder.
class TableBuilder {
public:
  TableBuilder(WABSCollection& c, WHighlightGroup* h, bool withSexRows)
      : c_(c), h_(h), with_sex_rows_(withSexRows), chrono_(WOptions::GetOptionBool(WOptions::Chrono)),
        lds_(WOptions::GetOptionBool(WOptions::UseLDS)) {}

  std::vector<IndInfoRec> Build(int individual);

private:
  // Every row enters the table here, which is what keeps the limit. The callers ignore the result,
  // so once the table is full the walk goes on and its later rows are dropped.
  bool Add(IndInfoRec row) {
    if (static_cast<int>(rows_.size()) >= kMaxIndInfoRows) return false;
    rows_.push_back(std::move(row));
    return true;
  }
  // Such a row keeps RecNo 0 and an empty SortDateText, so a double-click on it goes nowhere and
  // it sorts among the undated rows.
  void AddLabel(const std::string& label) {
    IndInfoRec row;
    row.EventType = label;
    Add(std::move(row));
  }
  void AddEvent(WABSEvent& e, const std::string& label);
  void AddRelative(int r, const std::string& label);
  void AddMarriageRow(WABSMarriage& f, IndInfoRec row);
  void AddVital(WABSIndividual& ind, int type, const std::string& label);
  void AddSpouseFamilies(WABSIndividual& ind, int individual);
  void SortChronologically(size_t first);

  WABSCollection& c_;
  WHighlightGroup* h_;
  bool with_sex_rows_;
  bool chrono_;
  bool lds_;
  std::vector<IndInfoRec> rows_;
  // The reference date belongs to its event, which is kept for the build.
  std::unique_ptr<WABSVitEvent> reference_event_;
  // Null when there is neither birth nor christening, or when the year is 0; FormatEventAge then
  // returns an empty age for each row.
  WDate* reference_ = nullptr;
  bool from_christening_ = false;
};

std::string Age(WDate* ref, WDate* date, bool chr) { return FormatEventAge(ref, date, chr); }

// The text the chronological order parses: the date without a phrase.
std::string SortText(const WDate* date) { return date ? date->GetDateValueText() : std::string(); }

// The second date orders the row, while the age comes from GetEventDate. The comma appears only
// between two non-empty parts: "Boston" and "Twin" give "Boston, Twin", and either one alone
// stands as it is.
void TableBuilder::AddEvent(WABSEvent& e, const std::string& label) {
  IndInfoRec row;
  row.EventType = label;
  row.DateText = e.GetEventDateText();
  row.SortDateText = SortText(e.GetEventSecondDate());
  const std::string place = e.GetEventPlaceText();
  const std::string description = e.GetEventDescription();
  row.InfoText = place;
  if (!place.empty() && !description.empty()) row.InfoText += ", ";
  row.InfoText += description;
  row.AgeText = Age(reference_, e.GetEventDate(), from_christening_);
  row.SourcesText = e.GetEventCitationsText();
  row.NotesText = e.GetEventNoteText();
  Add(std::move(row));
}

// The age here is the individual's age when the relative was born: for someone born in 1900, a
// parent born in 1870 shows "-30" and a child born in 1925 shows "25". If the record is not found,
// the row is still added with its label, number and colors.
void TableBuilder::AddRelative(int r, const std::string& label) {
  IndInfoRec row;
  row.RecNo = r;
  row.EventType = label;
  row.BackColor = RowColorOf(h_, r);
  row.TextColor = TextColorOf(h_, r);
  if (auto rel = c_.GetIndividual(r)) {
    row.DateText = rel->GetVitalDateText(EventBirth, 1);
    row.InfoText = rel->GetNameBirthDeathText();
    if (auto birth = rel->GetVitalEvent(EventBirth, 1)) {
      row.SortDateText = SortText(birth->GetEventDate());
      row.AgeText = Age(reference_, birth->GetEventDate(), from_christening_);
    }
    row.SourcesText = rel->GetIndividualCitationsText();
    row.NotesText = rel->GetIndividualNoteText();
  }
  Add(std::move(row));
}

void TableBuilder::AddMarriageRow(WABSMarriage& f, IndInfoRec row) {
  // A family without a marriage event has nothing to place in time, so chronological order drops
  // the row; table order keeps it, marked in the text. The caller lists the children either way.
  if (f.HasNoMarriageEvent()) {
    if (chrono_) return;
    row.InfoText = "[Created by Quillomar] " + row.InfoText;
  }
  row.SortDateText = SortText(f.GetMarriageSecondDate());
  row.AgeText = Age(reference_, f.GetMarriageDate(), from_christening_);
  Add(std::move(row));
}

// Looks only at the first event of the type. The empty row keeps the standard vital events visible
// in table order even when the file has none.
void TableBuilder::AddVital(WABSIndividual& ind, int type, const std::string& label) {
  if (auto e = ind.GetVitalEvent(type, 1))
    AddEvent(*e, label);
  else if (!chrono_)
    AddLabel(label);
}

void TableBuilder::AddSpouseFamilies(WABSIndividual& ind, int individual) {
  const int families = ind.GetSpouseFamilyCount();
  for (int i = 1; i <= families; ++i) {
    const int number = ind.GetSpouseFamily(i);
    if (number == 0) continue;
    auto f = c_.GetMarriage(number);
    if (!f) continue;
    const int spouse = f->GetOtherSpouse(individual);
    // The number is the family's position in the individual's list, counting families that were
    // skipped: the second family with three children reads "Marriage 2 (3)".
    const std::string numbered =
        "Marriage " + std::to_string(i) + " (" + std::to_string(f->GetChildCount()) + ")";
    IndInfoRec row;
    row.SourcesText = f->GetMarriageCitationsText();
    row.NotesText = f->GetMarriageNoteText();
    row.DateText = f->GetMarriageDateText();
    if (spouse != 0) {
      row.EventType = chrono_ ? "Marriage" : numbered;
      row.RecNo = spouse;
      row.InfoText = c_.GetFullNameOf(spouse) + ", m. " + f->GetMarriageDatePlaceText();
      row.BackColor = RowColorOf(h_, spouse);
      row.TextColor = TextColorOf(h_, spouse);
      AddMarriageRow(*f, std::move(row));
      if (lds_) {
        const int sealings = f->GetSealingCount();
        const std::string label = (chrono_ ? "" : kIndent) + "LDS Sealed to Spouse";
        for (int n = 1; n <= sealings; ++n) {
          if (auto s = c_.GetSpouseFamilySealing(individual, i, n))
            AddEvent(*s, label);
          else if (!chrono_)
            AddLabel(label);
        }
      }
    } else {
      row.EventType = numbered;
      AddMarriageRow(*f, std::move(row));
    }
    const bool isHusband = f->GetHusband() == individual;
    const int children = f->GetChildCount();
    for (int k = 1; k <= children; ++k) {
      const int child = f->GetChild(k);
      // Stays "Child" unless one of the child's own parent families is this one. A child may have
      // several, so the loop below matches on the family number before it takes the relation to
      // the father or the mother, whichever side this individual is on.
      std::string label = (chrono_ ? "" : kIndent) + "Child";
      if (auto ch = c_.GetIndividual(child)) {
        const int parents = ch->GetParentFamilyCount();
        for (int p = 1; p <= parents; ++p) {
          std::int32_t fam = 0, fatherRel = 0, motherRel = 0;
          if (!ch->GetParentFamilyRelations(p, fam, fatherRel, motherRel) || fam != number)
            continue;
          const int rel = isHusband ? fatherRel : motherRel;
          label = (chrono_ ? "" : kIndent) +
                  WABSCollection::RelationTypeName(WABSCollection::ChildRelationType(rel, ch->GetSex()));
          break;
        }
      }
      AddRelative(child, label);
    }
  }
}

// A row's sort date, parsed once for the sort.
struct SortKey {
  std::unique_ptr<WDate> date;
  bool usable = false;
};

// An empty text gives a key without a date. A text that does not parse to a date is unusable too,
// but its row can still be ordered by the text itself.
SortKey MakeKey(const IndInfoRec& row) {
  SortKey key;
  if (row.SortDateText.empty()) return key;
  key.date = std::make_unique<WDate>(row.SortDateText);
  key.usable = key.date->HasDate() && key.date->IsParsed();
  return key;
}

// Rows before first stay at the top. With dates 1900, 1850 and none, the first pass gives 1850,
// 1900, none and then none, 1900, 1850; the second pass swaps the last two, ending with none,
// 1850, 1900.
void TableBuilder::SortChronologically(size_t first) {
  // An exchange sort, as the viewer has always ordered these rows: equal
  // dates keep the order that this walk gives them.
  if (rows_.size() < first + 2) return;
  // Keys are made for the heading rows as well, so that one index serves both vectors.
  std::vector<SortKey> keys;
  keys.reserve(rows_.size());
  for (const IndInfoRec& row : rows_) keys.push_back(MakeKey(row));
  for (size_t i = first; i + 1 < rows_.size(); ++i) {
    for (size_t j = i + 1; j < rows_.size(); ++j) {
      const SortKey& a = keys[i];
      const SortKey& b = keys[j];
      bool swap = false;
      if (a.usable && b.usable) {
        const int cmp = a.date->CompareDate(*b.date);
        swap = cmp > 0 || (cmp == 0 && rows_[i].EventType > rows_[j].EventType);
      } else if (a.usable) {
        swap = true; // rows without a usable date go first
      } else if (!b.usable) {
        // With no usable date on either side, the raw texts are compared, then the event types.
        const int cmp = rows_[i].SortDateText.compare(rows_[j].SortDateText);
        swap = cmp > 0 || (cmp == 0 && rows_[i].EventType > rows_[j].EventType);
      }
      if (swap) {
        std::swap(rows_[i], rows_[j]);
        // The keys must move with their rows, or later comparisons would use another row's date.
        std::swap(keys[i], keys[j]);
      }
    }
  }
}

std::vector<IndInfoRec> TableBuilder::Build(int individual) {
  auto ind = c_.GetIndividual(individual);
  if (!ind) return {};

  // The christening is consulted only when there is no birth event at all. A birth without a year
  // still counts as the reference event, and the ages then stay empty.
  reference_event_ = ind->GetVitalEvent(EventBirth, 1);
  if (!reference_event_) {
    reference_event_ = ind->GetVitalEvent(EventChristening, 1);
    from_christening_ = reference_event_ != nullptr;
  }
  reference_ = reference_event_ ? reference_event_->GetEventDate() : nullptr;
  if (reference_ && reference_->GetYear() == 0) reference_ = nullptr;

  IndInfoRec id;
  id.EventType = std::string(c_.GetFileKind() == 1 ? "REF / AFN /" : "RIN / AFN /") + " Custom";
  id.InfoText = ind->GetIndividualID() + " / " + ind->GetAFN() + " / " + ind->GetCustomID();
  id.SourcesText = ind->GetIndividualCitationsText();
  id.NotesText = ind->GetIndividualNoteText();
  Add(std::move(id));

  IndInfoRec name;
  name.RecNo = individual;
  name.EventType = "Name";
  name.InfoText = ind->GetFullNameText(true);
  if (auto n = ind->GetIndividualName()) {
    name.SourcesText = n->GetNameCitationsText();
    name.NotesText = n->GetNameNoteText();
  }
  name.BackColor = RowColorOf(h_, individual);
  name.TextColor = TextColorOf(h_, individual);
  Add(std::move(name));

  const char sex = ind->GetSex();
  if (with_sex_rows_) {
    IndInfoRec row;
    row.EventType = "Sex";
    row.InfoText = (sex == 'F' || sex == 'f') ? "Female" : (sex == 'M' || sex == 'm') ? "Male" : "Unknown";
    Add(std::move(row));
    IndInfoRec modify;
    modify.EventType = "Modify Date";
    modify.DateText = ind->GetChangeDateText();
    Add(std::move(modify));
  }

  AddVital(*ind, EventBirth, "Birth");
  AddVital(*ind, EventChristening, "Christening");
  AddVital(*ind, EventDeath, "Death");
  AddVital(*ind, EventBurial, "Burial");

  if (lds_) {
    const std::pair<int, const char*> ordinances[] = {{LDSBaptism, "LDS Baptism"},
                                                      {LDSEndowment, "LDS Endowment"},
                                                      {LDSSealingToParents, "LDS Sealed To Parents"}};
    for (const auto& [kind, label] : ordinances) {
      if (auto e = ind->GetLDSEvent(kind))
        AddEvent(*e, label);
      else if (!chrono_)
        AddLabel(label);
    }
  }

  const int others = ind->GetVitalEventCount(EventOther);
  for (int n = 1; n <= others; ++n) {
    // Unlike a missing vital event, an entry that cannot be read keeps a labelled row in both
    // modes.
    if (auto e = ind->GetVitalEvent(EventOther, n))
      AddEvent(*e, e->GetEventName());
    else
      AddLabel("User Event");
  }

  const int witnesses = ind->GetWitnessCount();
  for (int n = 1; n <= witnesses; ++n) {
    auto w = ind->GetWitness(n);
    if (!w) {
      AddLabel("Witness");
      continue;
    }
    IndInfoRec row;
    // A double-click on a witness row goes to the principal of the event, not to the witness, and
    // the row takes that person's colors.
    row.RecNo = w->GetWitnessPrincipal1();
    row.EventType = "Witness";
    row.DateText = w->GetEventDateText();
    row.SortDateText = SortText(w->GetEventSecondDate());
    row.InfoText = w->GetEventDescription();
    row.AgeText = Age(reference_, w->GetEventDate(), from_christening_);
    row.BackColor = RowColorOf(h_, row.RecNo);
    row.TextColor = TextColorOf(h_, row.RecNo);
    Add(std::move(row));
  }

  const int parentFamilies = ind->GetParentFamilyCount();
  for (int i = 1; i <= parentFamilies; ++i) {
    std::int32_t fam = 0, fatherRel = 0, motherRel = 0;
    if (!ind->GetParentFamilyRelations(i, fam, fatherRel, motherRel) || fam <= 0) continue;
    auto f = c_.GetMarriage(fam);
    if (!f) continue;
    // The first parent family is marked only when there are others to tell it from; a single
    // family gets no mark.
    const std::string mark = (parentFamilies > 1 && i == 1) ? " (P)" : "";
    if (f->GetHusband() > 0)
      AddRelative(f->GetHusband(), WABSCollection::RelationTypeName(fatherRel) + mark);
    if (f->GetWife() > 0)
      AddRelative(f->GetWife(), WABSCollection::RelationTypeName(motherRel) + mark);
  }

  AddSpouseFamilies(*ind, individual);

  // Skips the identification and name rows, and also the Sex and Modify Date rows when they are
  // present, so a row added above these must change the numbers.
  if (chrono_) SortChronologically(with_sex_rows_ ? 4 : 2);
  // rows_ is a member, so without the move it would be copied. The builder is left without its
  // table.
  return std::move(rows_);
}

} // namespace

// A comparison above 0 means the date lies before the reference. The equal case returns early and
// so never gets brackets.
std::string FormatEventAge(WDate* reference, WDate* date, bool fromChristening) {
  if (!reference || !date || date->GetYear() == 0) return {};
  const int cmp = reference->CompareDate(*date);
  if (cmp == 0) return "-----";
  WDateDiff diff;
  if (!diff.CalcDateDiff(*reference, *date)) return {};
  std::string text = std::to_string(std::abs(diff.GetDiffYears()));
  // A date less than a year before the reference stays "0" rather than "-0". With a christening in
  // 1900, an event in 1870 becomes "-30" here and "[-30]" below.
  if (text != "0" && cmp > 0) text = "-" + text;
  if (fromChristening) text = "[" + text + "]";
  return text;
}

std::vector<IndInfoRec> BuildIndividualEventTable(WABSCollection& collection,
                                                  WHighlightGroup* highlighter,
                                                  bool withSexRows, int individual) {
  return TableBuilder(collection, highlighter, withSexRows).Build(individual);
}
