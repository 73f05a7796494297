/*
 * Gives the fuzz targets a private scratch folder, a shared expander, and a walk that reads nearly
 * everything a loaded collection offers. FuzzOpenAndWalk chooses a reader for a file, opens it and
 * hands the collection to FuzzWalkCollection, which visits records by number and follows their
 * links to notes, citations, sources and repositories. The text lengths and numbers read are added
 * to one running sum. Failures of the scratch files abort the process, while an EQMError from a
 * reader counts as a normal answer.
 */
#include "tests/fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/date.h"
#include "model/individual.h"
#include "model/islands.h"
#include "model/marriage.h"
#include "model/records.h"
#include "platform/errors.h"
#include "platform/fd_io.h"
#include "readers/reader_chooser.h"
#include "seviewer/expander.h"
#include "tests/support/tmg_writer.h"

namespace {

// Owns a uniquely named folder for the life of the process.
struct Scratch {
  std::string dir;
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qmfuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
    // string and is copied to dir only after the call.
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
  }
  ~Scratch() {
    // The error code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

} // namespace

std::string FuzzScratchPath(const std::string& name) {
  // Created at the first call and removed at normal exit. An abort or crash skips the destructor
  // and leaves the folder behind.
  static Scratch scratch;
  return scratch.dir + "/" + name;
}

void FuzzWriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Truncating matters because targets reuse one path: a short input after a long one would
  // otherwise keep the old tail.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  // An empty input skips the write and leaves an empty file. A failed write aborts, so a target
  // does not go on with a partial file.
  if (size && !WriteAllToFd(fd, data, size)) std::abort();
  ::close(fd);
}

// The same expander serves every call in the process, so anything it keeps from one expansion is
// present at the next.
TExpander& FuzzExpander() {
  static TExpander expander;
  return expander;
}

namespace {

// Every text is read; the sum only keeps the reads from being dropped.
std::size_t sink = 0;
void Use(const std::string& s) { sink += s.size(); }

// Takes ownership and accepts null, so callers can pass a getter's result straight in.
void WalkNote(std::unique_ptr<WABSNote> note) {
  if (note) Use(note->GetNoteText());
}

void WalkSource(WABSCollection& c, std::unique_ptr<WABSSource> s) {
  if (!s) return;
  Use(s->GetSourceTitle());
  Use(s->GetSourceAuthor());
  Use(s->GetSourcePublication());
  Use(s->GetSourceCallNumber());
  Use(s->GetSourceAbbreviation());
  Use(s->GetSourceRecordText());
  Use(s->GetSourceDescription());
  WalkNote(s->GetSourceNote());
  WalkNote(s->GetSourceText());
  // The source holds only a repository number; the collection resolves it, and a null answer skips
  // the block.
  if (auto repo = c.GetRepo(s->GetSourceRepoNumber())) {
    Use(repo->GetRepoName());
    Use(repo->GetRepoRecordText());
    if (auto a = repo->GetRepoAddress()) {
      Use(a->GetAddressText());
      Use(a->GetAddressCity());
      Use(a->GetAddressPhone());
    }
  }
}

// The chain runs from citation to source to notes and stops there, since WalkSource follows no
// citations back.
void WalkCitation(WABSCollection& c, std::unique_ptr<WABSCitation> cit) {
  if (!cit) return;
  Use(cit->GetCitationDetail());
  WalkNote(cit->GetCitationNote());
  WalkSource(c, cit->GetCitationSource());
}

// Borrows the event; callers hold the owning pointer in a local until the walk returns.
void WalkEvent(WABSCollection& c, WABSEvent* e) {
  if (!e) return;
  Use(e->GetEventDateText());
  Use(e->GetEventSecondDateText());
  Use(e->GetEventDescription());
  Use(e->GetEventPlaceText());
  if (auto place = e->GetEventPlace()) {
    Use(place->GetPlaceName());
    for (std::int32_t k = 1; k <= place->GetPlaceCitationCount(); ++k) WalkCitation(c, place->GetPlaceCitation(k));
    WalkNote(place->GetPlaceNote());
  }
  for (std::int32_t k = 1; k <= e->GetEventCitationCount(); ++k) WalkCitation(c, e->GetEventCitation(k));
  WalkNote(e->GetEventNote());
}

void WalkIndividual(WABSCollection& c, std::int32_t i) {
  auto ind = c.GetIndividual(i);
  if (!ind) return;
  Use(ind->GetDisplayName());
  Use(ind->GetIndividualID());
  Use(ind->GetCustomID());
  Use(ind->GetAFN());
  sink += static_cast<unsigned char>(ind->GetSex());
  if (WDate* d = ind->GetChangeDate()) Use(d->GetDateDisplayText());
  if (auto name = ind->GetIndividualName()) {
    Use(name->GetGivenName());
    Use(name->GetSurname());
    Use(name->GetNamePrefix());
    Use(name->GetNameSuffix());
    for (std::int32_t k = 1; k <= name->GetNameCitationCount(); ++k) WalkCitation(c, name->GetNameCitation(k));
    WalkNote(name->GetNameNote());
  }
  // These types can have several events each, so they are counted first; the ordinances below are
  // fetched singly and may be null.
  for (std::int32_t type : {1, 2, 3, 4, 6}) {
    for (std::int32_t k = 1; k <= ind->GetVitalEventCount(type); ++k) {
      auto e = ind->GetVitalEvent(type, k);
      WalkEvent(c, e.get());
    }
  }
  for (std::int32_t ordinance : {7, 8, 9}) {
    auto e = ind->GetLDSEvent(ordinance);
    WalkEvent(c, e.get());
  }
  for (std::int32_t k = 1; k <= ind->GetParentFamilyCount(); ++k) {
    // Filled by the call through references. The values are not summed: making the call for each
    // parent family is the point.
    std::int32_t family = 0, father = 0, mother = 0;
    ind->GetParentFamilyRelations(k, family, father, mother);
  }
  // Takes the individual's number and the position among that individual's spouse families, both
  // from 1.
  for (std::int32_t k = 1; k <= ind->GetSpouseFamilyCount(); ++k) sink += static_cast<std::size_t>(c.GetSpouse(i, k));
  for (std::int32_t k = 1; k <= ind->GetIndividualCitationCount(); ++k) WalkCitation(c, ind->GetIndividualCitation(k));
  WalkNote(ind->GetIndividualNote());
  Use(ind->GetIndividualRecordText());
  Use(c.FamilyGroupText(i));
}

void WalkFamily(WABSCollection& c, std::int32_t f) {
  auto fam = c.GetMarriage(f);
  if (!fam) return;
  sink += static_cast<std::size_t>(fam->GetHusband() + fam->GetWife() + fam->GetSpouseCount());
  // Comes before the loop so that the children are read after the sort has rearranged them.
  fam->SortChildren();
  for (std::int32_t k = 1; k <= fam->GetChildCount(); ++k) sink += static_cast<std::size_t>(fam->GetChild(k));
  Use(fam->GetMarriageDateText());
  Use(fam->GetMarriagePlaceText());
  Use(fam->GetMarriageRecordText());
  for (std::int32_t k = 1; k <= fam->GetSealingCount(); ++k) {
    auto e = fam->GetSealing(k);
    WalkEvent(c, e.get());
  }
  for (std::int32_t k = 1; k <= fam->GetMarriageCitationCount(); ++k) WalkCitation(c, fam->GetMarriageCitation(k));
  WalkNote(fam->GetMarriageNote());
}

} // namespace

// Expects an opened collection on which AfterOpen has run. Record numbers start at 1, so the loops
// include the count itself. Islands and the sort come last, after each record has been read
// singly.
void FuzzWalkCollection(WABSCollection& c) {
  for (const HeaderRec& row : c.GetHeaderInfo()) Use(row.Value);
  Use(c.GetHeaderText());
  if (auto sub = c.GetSubmitter()) {
    Use(sub->GetSubmitterName());
    Use(sub->GetSubmitterAddress3());
    Use(sub->GetSubmitterEmail());
    Use(sub->GetSubmitterRecordText());
  }
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) WalkIndividual(c, i);
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) WalkFamily(c, f);
  for (std::int32_t n = 1; n <= c.GetNoteCount(); ++n) WalkNote(c.GetNote(n));
  for (std::int32_t s = 1; s <= c.GetSourceCount(); ++s) WalkSource(c, c.GetSource(s));

  WCollectionAnalysis& analysis = CollectionAnalysis(c);
  sink += static_cast<std::size_t>(analysis.GetIslandCount());
  // One sort of the whole file, by birth date (a date key over every
  // individual's events).
  if (std::unique_ptr<WAttrib> attribute = CreateAttrib(10, &c)) {
    WColSortIterator list(std::string(), &c, c.GetIndividualCount());
    list.SortByAttribute(attribute.get(), true);
    // The first position exists only when there is an individual, hence the check for an empty
    // file.
    if (c.GetIndividualCount() > 0) sink += static_cast<std::size_t>(list.IndividualAt(1));
  }
}

void FuzzOpenAndWalk(const std::string& path) {
  try {
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
    // No reader or a failed Open ends the input quietly; AfterOpen runs only on a collection that
    // opened.
    if (!c || !c->Open()) return;
    c->AfterOpen();
    FuzzWalkCollection(*c);
  } catch (const EQMError&) {
    // A refusal with a message (an empty file, an index error) is an answer.
  }
}

// Writes a sample project into the folder and returns each file there as a pair of name and bytes.
// Files already in the folder are returned too.
std::vector<std::pair<std::string, std::string>> FuzzTmgProjectFiles(const std::string& folder) {
  std::filesystem::create_directories(folder);
  qmtest::WriteTmgProject(folder, qmtest::TmgSampleProject(12));
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // Binary mode keeps the bytes exact on platforms that translate line ends.
    std::ifstream in(entry.path(), std::ios::binary);
    files.emplace_back(entry.path().filename().string(),
                       std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  // Directory order is unspecified, so sorting by name gives callers the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}
