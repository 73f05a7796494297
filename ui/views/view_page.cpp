/*
 * Keeps what the pages share: the shown subject with its spouse families, and the lists built on
 * the open file. TakeActiveSubject decides at each fill whether the subject is cleared, kept or
 * replaced, and replacing it goes back to the first spouse family. FreeLists detaches the column
 * sets before it frees the iterators, and the destructor runs it too.
 */
#include "ui/views/view_page.h"

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/individual.h"
#include "model/individual_lists.h"

// The range check also covers a subject without families, whose position is still 1.
int WFamilySubject::CurrentFamily() const {
  const int k = CurrentSpouseFamily;
  return k >= 1 && k <= SubjectSpouseFamilyCount() ? SpouseFamilies[static_cast<size_t>(k - 1)] : 0;
}

void WFamilySubject::SetSubject(WABSCollection* collection, int individual) {
  CurrentSubject = individual;
  CurrentSpouseFamily = 1;
  SpouseFamilies.clear();
  if (!collection || individual <= 0) return;
  auto person = collection->GetIndividual(individual);
  if (!person) return;
  // A negative count would turn into a huge size_t in reserve.
  const int count = std::max(0, person->GetSpouseFamilyCount());
  SpouseFamilies.reserve(static_cast<size_t>(count));
  for (int k = 1; k <= count; ++k) SpouseFamilies.push_back(person->GetSpouseFamily(k));
}

void WFamilySubject::NextSpouseFamily() {
  if (SubjectSpouseFamilyCount() <= 0) return;
  CurrentSpouseFamily = CurrentSpouseFamily >= SubjectSpouseFamilyCount() ? 1 : CurrentSpouseFamily + 1;
}

WSubjectFill TakeActiveSubject(const WViewContext& context, WFamilySubject& subject) {
  if (!context.Collection || context.Loading) {
    subject = WFamilySubject{};
    return WSubjectFill::NoFile;
  }
  if (context.Active <= 0 || !context.Collection->GetIndividual(context.Active)) return WSubjectFill::Unchanged;
  subject.SetSubject(context.Collection, context.Active);
  return WSubjectFill::Taken;
}

WViewLists::WViewLists() = default;
WViewLists::~WViewLists() { FreeLists(); }

void WViewLists::FreeLists() {
  // The column sets let go of the iterators before those are freed.
  for (WListColumns* set : {ListColumns.get(), DesListColumns.get(), IslandListColumns.get()})
    if (set) set->SetSortIterator(nullptr);
  // Not owned: it points at one of the two lists freed next.
  ListIterator = nullptr;
  ListHLIterator.reset();
  ListSortIterator.reset();
  DesIterator.reset();
  IslandIterator.reset();
  SourceIterator.reset();
  CustomIDFindList.reset();
  SurnameFindList.reset();
  FullNameFindList.reset();
  IDFindList.reset();
}
