#include "readers/gedcom/ged_collection.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include <cstring>
#include <ctime>
#include <unordered_set>
#if defined(__x86_64__)
#include <immintrin.h>
#endif


#include "model/date.h"
#include "model/family_links.h"
#include "model/host.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "readers/file_date.h"
#include "readers/gedcom/ged_blocks.h"
#include "readers/gedcom/ged_encoding.h"
#include "readers/gedcom/ged_functions.h"
#include "readers/gedcom/ged_individual.h"
#include "readers/gedcom/ged_records.h"
#include "readers/ind_links.h"

namespace {

using LoadClock = std::chrono::steady_clock;

double SecondsSince(LoadClock::time_point& start) {
  LoadClock::time_point now = LoadClock::now();
  double s = std::chrono::duration<double>(now - start).count();
  start = now;
  return s;
}

// The first place at or after p where the bytes of `tag` (one to four of
// them) stand, or null: sixteen places compared at once.
const char* FindTagBytesPortable(const char* p, const char* end, std::string_view tag) {
  const size_t k = tag.size();
#if defined(__SSE2__)
  if (k >= 1 && k <= 4) {
    __m128i bytes[4];
    for (size_t i = 0; i < k; ++i) bytes[i] = _mm_set1_epi8(tag[i]);
    for (; end - p >= static_cast<std::ptrdiff_t>(16 + k - 1); p += 16) {
      __m128i m = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), bytes[0]);
      for (size_t i = 1; i < k; ++i)
        m = _mm_and_si128(m, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), bytes[i]));
      if (const int found = _mm_movemask_epi8(m)) return p + __builtin_ctz(static_cast<unsigned>(found));
    }
  }
#endif
  const std::string_view rest(p, static_cast<size_t>(end - p));
  const size_t at = rest.find(tag);
  return at == std::string_view::npos ? nullptr : p + at;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QM_TAG_BYTES_AVX2 1
// The same, 64 places a step: only the tag's first and last bytes are
// compared there (two loads a half), the places where both stand checked
// whole; the step's two halves are asked for a place at once.
__attribute__((target("avx2"))) const char* FindTagBytesAvx2(const char* p, const char* end, std::string_view tag) {
  const size_t k = tag.size();
  if (k >= 2 && k <= 4) {
    const __m256i first = _mm256_set1_epi8(tag[0]), last = _mm256_set1_epi8(tag[k - 1]);
    for (; end - p >= static_cast<std::ptrdiff_t>(64 + k - 1); p += 64) {
      const char* q = p + k - 1;
      const __m256i lo = _mm256_and_si256(
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), first),
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), last));
      const __m256i hi = _mm256_and_si256(
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), first),
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32)), last));
      const __m256i any = _mm256_or_si256(lo, hi);
      if (_mm256_testz_si256(any, any)) continue;
      std::uint64_t found = static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
                            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))) << 32;
      for (; found; found &= found - 1) {
        const char* at = p + __builtin_ctzll(found);
        if (std::memcmp(at + 1, tag.data() + 1, k - 2) == 0) return at;
      }
    }
  }
  return FindTagBytesPortable(p, end, tag);
}
#endif

const char* FindTagBytes(const char* p, const char* end, std::string_view tag) {
#if defined(QM_TAG_BYTES_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return FindTagBytesAvx2(p, end, tag);
#endif
  return FindTagBytesPortable(p, end, tag);
}

// Record type of each GetRecordKind result.
constexpr int kTypeOfKind[9] = {GedTypeIndividual, GedTypeFamily,  GedTypeObject, GedTypeNote, GedTypeRepo,
                                GedTypeSource,     GedTypeSubmission, GedTypeOther, 0};

} // namespace

// ------------------------------------------------------------- WGEDIndIndex

WGEDIndIndex::WGEDIndIndex(std::int32_t capacity)
    : WABSArrayIndex(WMMF::WAnonymous{}, static_cast<std::int32_t>(sizeof(WGEDIndEntry)), capacity > 0 ? capacity : 0) {}

WGEDIndEntry& WGEDIndIndex::GetIndividualEntry(std::int32_t n) {
  std::uint8_t* r = RecordAt(n);
  if (!r) throw EIndexError(n);
  return *reinterpret_cast<WGEDIndEntry*>(r);
}

// ----------------------------------------------------------- WGEDCollection

WGEDCollection::WGEDCollection(const std::string& fileName)
    : fileName_(fileName), text_(std::make_unique<WGEDTextMMF>(fileName)) {
  FileKind = FileKindGEDCOM;
}

std::unique_ptr<WGEDCollection> WGEDCollection::FromText(std::string_view text) {
  std::unique_ptr<WGEDCollection> c(new WGEDCollection());
  c->text_ = WGEDTextMMF::FromText(text);
  c->FileKind = FileKindGEDCOM;
  return c;
}

WGEDCollection::~WGEDCollection() = default;

std::string WGEDCollection::GetFileSizeText() {
  return FormatThousands(static_cast<long long>(text_ ? text_->TextSize() : 0));
}

std::string WGEDCollection::GetFileDateText() { return FileDateText(fileName_); }

void WGEDCollection::AfterOpen() {
  EnterLoadPhase("spouse order");
  // The marriage dates' parts come from the family records' lines.
  if (indLinks_ && !LoadStoppedNow()) indLinks_->SortSpouseFamilies(*this, true);
}

bool WGEDCollection::LoadStopped() const { return WaitCancelled() || (text_ && text_->KnownChanged()); }

bool WGEDCollection::LoadStoppedNow() {
  if (text_) (void)text_->CheckChanged();
  return LoadStopped();
}

std::int32_t WGEDCollection::RecordCount(int type) const {
  if (type < 1 || type > 8) return 0;
  const auto& offsets = offsets_[static_cast<size_t>(type) - 1];
  return offsets ? offsets->Count() : 0;
}

const char* WGEDCollection::RecordPosition(int type, std::int32_t n) const {
  if (n < 1 || n > RecordCount(type) || !text_) return nullptr;
  // A file changed on disk: the record is there, with nothing in it.
  if (fileChanged_ || text_->KnownChanged()) return text_->TextEnd();
  return text_->TextStart() + offsets_[static_cast<size_t>(type) - 1]->GetOffset(n);
}

std::unique_ptr<WABSIndividual> WGEDCollection::GetIndividual(std::int32_t n) {
  if (n < 1 || n > GetIndividualCount()) return nullptr;
  return std::make_unique<WGEDIndividual>(*this, indIndex_->GetIndividualEntry(n), RecordPosition(GedTypeIndividual, n), n);
}

std::string WGEDCollection::RecordID(const char* record) const {
  return record ? text_->GetXref(text_->At(record, 2), true) : std::string();
}

std::string WGEDCollection::GetIndividualIDOf(std::int32_t n) {
  // The record the object would be bound to.
  if (n < 1 || n > GetIndividualCount()) return std::string();
  return RecordID(RecordPosition(GedTypeIndividual, n));
}

const std::vector<std::int32_t>* WGEDCollection::IndividualsHoldingTag(int which) {
  return RecordsHoldingTag(GedTypeIndividual, which ? "REFN" : "AFN", tagHolders_[static_cast<size_t>(which)]);
}

const std::vector<std::int32_t>* WGEDCollection::RecordsHoldingTag(int type, std::string_view tag,
                                                                  std::optional<std::vector<std::int32_t>>& holders) {
  if (!text_ || fileChanged_ || text_->KnownChanged()) return nullptr;
  if (holders) return &*holders;
  holders.emplace();
  const std::int32_t count = type == GedTypeIndividual ? GetIndividualCount() : GetMarriageCount();
  if (count < 1) return &*holders;
  const WOffsetIndex& offsets = *offsets_[static_cast<size_t>(type) - 1];
  // A record's lines lie between its level-0 line and the next record's
  // (the scan found the records in file order): a line of the tag in
  // record n has its bytes after n's start and before n + 1's. Nor does it
  // lie past the start of a record of the other type (families for
  // individuals, and the other way) that comes after n: the bytes from
  // there to the next record of this type, where they are many, are not
  // searched (a few would be read from memory all the same).
  constexpr std::int64_t kWorthSkipping = 16384;
  const char* data = text_->TextStart();
  const std::int64_t size = text_->TextEnd() - data;
  const WOffsetIndex* others =
      offsets_[static_cast<size_t>(type == GedTypeIndividual ? GedTypeFamily : GedTypeIndividual) - 1].get();
  const std::int32_t otherCount = others ? others->Count() : 0;
  std::int32_t other = 1; // the first record of the other type not yet passed
  // The start of the first record of the other type after `offset`, or the end.
  const auto otherAfter = [&](std::int64_t offset) {
    while (other <= otherCount && others->GetOffset(other) <= offset) ++other;
    return other <= otherCount ? static_cast<std::int64_t>(others->GetOffset(other)) : size;
  };
  // The first record of this type from `from` on that starts after `offset`.
  const auto firstAfter = [&](std::int32_t from, std::int64_t offset) {
    std::int32_t lo = from, hi = count + 1;
    while (lo < hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      if (offsets.GetOffset(mid) <= offset) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  };
  std::int32_t at = 1; // the last record whose start is at or before the bytes found
  for (std::int32_t first = 1; first <= count;) {
    const std::int64_t start = offsets.GetOffset(first);
    std::int64_t stop = otherAfter(start);
    std::int32_t next = firstAfter(first + 1, stop);
    while (next <= count && offsets.GetOffset(next) - stop < kWorthSkipping) {
      stop = otherAfter(offsets.GetOffset(next));
      next = firstAfter(next + 1, stop);
    }
    for (const char* found = FindTagBytes(data + start, data + stop, tag); found;
         found = FindTagBytes(found + 1, data + stop, tag)) {
      const std::int64_t offset = found - data;
      std::int32_t lo = at, hi = count;
      while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo + 1) / 2;
        if (offsets.GetOffset(mid) <= offset) lo = mid;
        else hi = mid - 1;
      }
      at = lo;
      if (holders->empty() || holders->back() != at) holders->push_back(at);
    }
    first = next;
  }
  return &*holders;
}

std::string WGEDCollection::GetIndividualTextOf(std::int32_t n, IndividualText which) {
  if (n < 1 || n > GetIndividualCount() || !indIndex_) return std::string();
  const bool tagged = which == IndividualText::AFN || which == IndividualText::CustomID;
  // The AFN and the custom ID are empty where the record holds no line of
  // their tag: most records, told by one pass over the text once it was
  // made, else by the record's first visit, else by that pass made now.
  // The pass's answer comes first: a column of them over records not yet
  // visited then reads neither their entries (whose pages a read would map
  // only for the first visit's writes to fault them again) nor their text.
  const int tag = which == IndividualText::CustomID;
  if (tagged && tagHolders_[static_cast<size_t>(tag)] && !fileChanged_ && !text_->KnownChanged()) {
    const std::vector<std::int32_t>& holders = *tagHolders_[static_cast<size_t>(tag)];
    if (!std::binary_search(holders.begin(), holders.end(), n)) return std::string();
  }
  const char* record = RecordPosition(GedTypeIndividual, n);
  const auto readFromEntry = [record](const WGEDIndEntry& e) {
    return record && (e.Flags & GedEntryFilled) && !(e.Flags & GedEntryFarLines);
  };
  if (tagged && !readFromEntry(indIndex_->GetIndividualEntry(n))) {
    const std::vector<std::int32_t>* holders = IndividualsHoldingTag(tag);
    if (holders && !std::binary_search(holders->begin(), holders->end(), n)) return std::string();
  }
  WGEDIndEntry& entry = VisitedEntry(n, record);
  // The object, made where it is needed and nowhere else, as GetIndividual
  // makes it: for a record whose lines lie too far for the entry it finds
  // them; and it reads a REFN line.
  const bool fromEntry = readFromEntry(entry);
  if (!fromEntry || (which == IndividualText::CustomID && (entry.Flags & GedEntryCustomID))) {
    WGEDIndividual person(*this, entry, record, n);
    return IndividualTextOf(person, which);
  }
  const auto line = [record](std::uint16_t distance) { return distance ? record + distance : nullptr; };
  switch (which) {
  case IndividualText::AFN: return text_->GetLineValue(line(entry.AFN));
  case IndividualText::CustomID: return std::string();
  default: break;
  }
  const char* nameLine = line(entry.Name);
  if (!nameLine) return which == IndividualText::LastFirst ? std::string(", ") : std::string();
  // A plain NAME line gives its surname in place; FormatSurname's option
  // then applies as it does to the name object's.
  if (std::string surname; which == IndividualText::Surname && WGEDName::PlainSurname(*text_, nameLine, surname))
    return WOptions::GetOptionBool(WOptions::NameUpper) ? UpperCaseByTable(surname) : surname;
  WGEDName name(*this, nameLine);
  switch (which) {
  case IndividualText::FullName: return name.FormatFullName(true);
  case IndividualText::Surname: return name.FormatSurname();
  case IndividualText::GivenName: return name.GetGivenName();
  default: {
    std::string text = name.FormatSurname();
    text += ", ";
    text += name.GetGivenName();
    return text;
  }
  }
}

void WGEDCollection::AppendIndividualTextOf(std::int32_t n, IndividualText which, std::string& text) {
  const bool name = which == IndividualText::FullName || which == IndividualText::LastFirst;
  if (name && n >= 1 && n <= GetIndividualCount() && indIndex_) {
    const char* record = RecordPosition(GedTypeIndividual, n);
    if (record) {
      const WGEDIndEntry& entry = VisitedEntry(n, record);
      if ((entry.Flags & GedEntryFilled) && !(entry.Flags & GedEntryFarLines)) {
        if (!entry.Name) {
          if (which == IndividualText::LastFirst) text += ", ";
          return;
        }
        if (AppendPlainGedName(*text_, record + entry.Name, which == IndividualText::LastFirst, text)) return;
      }
    }
  }
  text += GetIndividualTextOf(n, which);
}

bool WGEDCollection::MayHaveNoteOrSource(std::int32_t i, bool notes) {
  if (i < 1 || i > GetIndividualCount() || !indIndex_) return true;
  WGEDIndEntry& entry = indIndex_->GetIndividualEntry(i);
  // The individual's first visit fills its entry.
  if (!(entry.Flags & GedEntryFilled)) GetIndividual(i);
  if (!(entry.Flags & GedEntryFilled) || (entry.Flags & (notes ? GedEntryAnyNote : GedEntryAnySource))) return true;
  // The record holds no such line, so none of its parts has one; a family
  // object finds its note and citations where its scan found them.
  const WIndLinks* links = indLinks_.get();
  for (std::int32_t k = 1, c = links ? links->SpouseFamilyCount(i) : 0; k <= c; ++k) {
    const WGEDFamScan* scan = FamilyScan(links->SpouseFamilyAt(i, k));
    if (scan && (notes ? scan->Note != 0 : scan->CitationCount > 0)) return true;
  }
  return false;
}

bool WGEDCollection::SurelyHasNote(std::int32_t i) {
  if (i < 1 || i > GetIndividualCount() || !indIndex_) return false;
  const WGEDIndEntry& entry = indIndex_->GetIndividualEntry(i);
  if (!(entry.Flags & GedEntryFilled)) GetIndividual(i);
  return (entry.Flags & GedEntryFilled) && (entry.Flags & GedEntrySureNote);
}

WGEDIndEntry& WGEDCollection::VisitedEntry(std::int32_t i, const char* record) {
  WGEDIndEntry& entry = indIndex_->GetIndividualEntry(i);
  // The object's first visit fills the entry, as GetIndividual's would.
  if (!(entry.Flags & GedEntryFilled) && !FillGedEntry(*text_, record, entry)) WGEDIndividual visit(*this, entry, record, i);
  return entry;
}

const WGEDIndEntry* WGEDCollection::FilledEntry(std::int32_t i) {
  if (i < 1 || i > GetIndividualCount() || !indIndex_) return nullptr;
  const WGEDIndEntry& entry = VisitedEntry(i);
  return (entry.Flags & GedEntryFilled) && !(entry.Flags & GedEntryFarLines) ? &entry : nullptr;
}

bool WGEDCollection::MayHavePart(std::int32_t i, Part part) {
  if (part == Part::CreateDate) return false;
  // The object reads these lines from the entry's distances.
  const WGEDIndEntry* entry = FilledEntry(i);
  if (!entry) return true;
  switch (part) {
  case Part::Note: return entry->Note != 0;
  case Part::Baptism: return entry->Bapl != 0;
  case Part::Endowment: return entry->Endl != 0;
  case Part::SealingToParents: return entry->Slgc != 0;
  case Part::Christening: return entry->Chr != 0;
  case Part::Burial: return entry->Buri != 0;
  default: return entry->Chan != 0;
  }
}

bool WGEDCollection::MayHaveSealing(std::int32_t f) {
  // Most files hold no sealing to a spouse: a family whose record's bytes
  // hold no "SLGS" has none, known without its scan.
  const std::vector<std::int32_t>* holders = FamiliesHoldingSealing();
  if (holders && !std::binary_search(holders->begin(), holders->end(), f)) return false;
  const WGEDFamScan* scan = FamilyScan(f);
  return !scan || scan->Slgs != 0;
}

bool WGEDCollection::MayHaveSealings() {
  const std::vector<std::int32_t>* holders = FamiliesHoldingSealing();
  return !holders || !holders->empty();
}

const std::vector<std::int32_t>* WGEDCollection::FamiliesHoldingSealing() {
  if (!text_ || fileChanged_ || text_->KnownChanged()) return nullptr;
  std::optional<std::vector<std::int32_t>>& holders = tagHolders_[2];
  if (holders) return &*holders;
  holders.emplace();
  // A family's record ends where the next record of any type starts (the
  // scan found each type's records in file order): only the families'
  // own bytes are searched.
  const WOffsetIndex& families = *offsets_[GedTypeFamily - 1];
  const char* data = text_->TextStart();
  const std::int32_t size = static_cast<std::int32_t>(text_->TextEnd() - data);
  // Of each type, the records that start at or before the family, and the
  // next one's start (the text's end after the last).
  std::array<std::int32_t, 8> before{}, next{};
  auto nextStart = [&](size_t t) {
    const WOffsetIndex* type = offsets_[t].get();
    return type && before[t] < type->Count() ? type->GetOffset(before[t] + 1) : size;
  };
  for (size_t t = 0; t < next.size(); ++t) next[t] = nextStart(t);
  for (std::int32_t f = 1, count = GetMarriageCount(); f <= count; ++f) {
    const std::int32_t start = families.GetOffset(f);
    std::int32_t stop = size;
    for (size_t t = 0; t < next.size(); ++t) {
      while (next[t] <= start && next[t] < size) {
        ++before[t];
        next[t] = nextStart(t);
      }
      stop = std::min(stop, next[t]);
    }
    if (FindTagBytes(data + start, data + stop, "SLGS")) holders->push_back(f);
  }
  return &*holders;
}

std::unique_ptr<WABSMarriage> WGEDCollection::GetMarriage(std::int32_t n) {
  if (n < 1 || n > GetMarriageCount()) return nullptr;
  return std::make_unique<WGEDMarriage>(*this, n, RecordPosition(GedTypeFamily, n));
}

bool WGEDCollection::AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                                           std::vector<std::int32_t>& spouseFamilies) {
  if (i < 1 || i > GetIndividualCount()) return false;
  // No links yet: none, as an individual then answers.
  AppendLinksOf(indLinks_.get(), i, parentFamilies, spouseFamilies);
  return true;
}

bool WGEDCollection::ReadLinkedFamily(std::int32_t i, std::int32_t spouseFamily, std::int32_t& family) {
  family = -1;
  if (i < 1 || i > GetIndividualCount()) return false;
  const WIndLinks* links = indLinks_.get();
  if (!links || spouseFamily < 0) return true;
  if (spouseFamily == 0) {
    if (links->ParentFamilyCount(i) >= 1) family = links->ParentFamilyAt(i, 1);
  } else if (spouseFamily <= links->SpouseFamilyCount(i)) {
    family = links->SpouseFamilyAt(i, spouseFamily);
  }
  return true;
}

bool WGEDCollection::AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                                         std::vector<std::int32_t>& children) {
  // Where no family object can be made, the caller asks for one and meets
  // the same refusal.
  if (!RecordPosition(GedTypeFamily, f)) return false;
  AppendMembersOf(famLinks_.get(), f, husband, wife, children);
  return true;
}

bool WGEDCollection::ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) {
  if (!RecordPosition(GedTypeFamily, f)) return false;
  WFamLinks* links = famLinks_.get();
  husband = links ? links->GetFamHusband(f) : 0;
  wife = links ? links->GetFamWife(f) : 0;
  return true;
}

std::unique_ptr<WABSNote> WGEDCollection::GetNote(std::int32_t n) {
  const char* p = RecordPosition(GedTypeNote, n);
  return p ? std::make_unique<WGEDNote>(*this, p) : nullptr;
}

std::unique_ptr<WABSSource> WGEDCollection::GetSource(std::int32_t n) {
  const char* p = RecordPosition(GedTypeSource, n);
  return p ? WGEDSource::FromRecord(*this, p) : nullptr;
}

std::unique_ptr<WABSRepo> WGEDCollection::GetRepo(std::int32_t n) {
  const char* p = RecordPosition(GedTypeRepo, n);
  return p ? std::make_unique<WGEDRepo>(*this, p) : nullptr;
}

namespace {

// The family's marriage event among the lines of its record, at any level.
// As for vital events: an empty MARR never hides a dated or placed one.
struct WMarrChoice {
  const char* Line = nullptr;
  bool Detail = false;
  void Offer(const WGEDTextMMF& t, const char* l) {
    const bool detail = t.HasDateOrPlace(l);
    if (!Line || detail || !Detail) {
      Line = l;
      Detail = detail;
    }
  }
};

} // namespace

const WGEDFamScan* WGEDCollection::FamilyScan(std::int32_t n) {
  const char* record = RecordPosition(GedTypeFamily, n);
  if (!record) return nullptr;
  if (famScanAt_.size() != static_cast<size_t>(GetMarriageCount())) famScanAt_.assign(static_cast<size_t>(GetMarriageCount()), 0);
  std::int32_t& at = famScanAt_[static_cast<size_t>(n) - 1];
  if (at) return &famScans_[static_cast<size_t>(at) - 1];
  famScans_.emplace_back();
  at = static_cast<std::int32_t>(famScans_.size());
  WGEDFamScan& scan = famScans_.back();
  scan.Scanned = true;
  scan.FirstCitation = static_cast<std::int32_t>(famCitations_.size());
  const WGEDTextMMF& t = *text_;
  auto offset = [&t](const char* l) { return static_cast<std::int32_t>(l - t.TextStart()); };
  WMarrChoice marr;
  // Every line of the record, at any level: SOUR and NOTE under the MARR
  // event count as the family's own.
  t.ForEachRecordLine(record, [&](const char* l) {
    if (t.TagIs(l, "SLGS")) {
      scan.Slgs = offset(l);
    } else if (t.TagIs(l, "MARR")) {
      marr.Offer(t, l);
      scan.Marr = offset(marr.Line);
    } else if (t.TagIs(l, "SOUR")) {
      if (static_cast<size_t>(scan.CitationCount) < GedMaxCitations) {
        famCitations_.push_back(offset(l));
        ++scan.CitationCount;
      }
    } else if (t.IsNoteLine(l)) {
      if (!scan.Note) scan.Note = offset(l);
    }
  });
  return &scan;
}

const WGEDCollection::WGEDFarLines* WGEDCollection::FarLines(std::int32_t individual) const {
  auto it = farLines_.find(individual);
  return it == farLines_.end() ? nullptr : &it->second;
}

const char* WGEDCollection::MarriageDateLine(const char* marr) const {
  const char* date = nullptr;
  if (marr) text_->ForEachSubLine(marr, [&](const char* l) {
    if (!date && text_->TagIs(l, "DATE")) date = l;
  });
  return date;
}

void WGEDCollection::PrefetchMarriageDate(std::int32_t f) const {
  // The record's first lines: the MARR line and its DATE mostly follow the
  // HUSB and WIFE lines within a cache line or two.
  if (const char* record = RecordPosition(GedTypeFamily, f)) {
    for (int at = 0; at < 256; at += 64) __builtin_prefetch(record + at);
  }
}

const char* WGEDCollection::MarriageLineOf(std::int32_t f) {
  const char* record = RecordPosition(GedTypeFamily, f);
  if (!record) return nullptr;
  // A family already visited keeps its event line; any other is walked for
  // that line alone, leaving its notes and citations to its first visit.
  const char* marr = nullptr;
  const size_t at = famScanAt_.size() == static_cast<size_t>(GetMarriageCount()) ? famScanAt_[static_cast<size_t>(f) - 1] : 0;
  if (at) {
    marr = AtOffset(famScans_[at - 1].Marr);
  } else {
    const WGEDTextMMF& t = *text_;
    WMarrChoice choice;
    t.ForEachRecordLine(record, [&](const char* l) {
      if (t.TagIs(l, "MARR")) choice.Offer(t, l);
    });
    marr = choice.Line;
  }
  return marr;
}

std::string WGEDCollection::GetMarriagePlaceTextOf(std::int32_t f) {
  if (f < 1 || f > GetMarriageCount()) return std::string();
  const char* marr = MarriageLineOf(f);
  return marr ? ConvertText(text_->GetPlaceValue(marr)) : std::string();
}

bool WGEDCollection::ReadMarriageDate(std::int32_t f, WDate& date) {
  const char* line = MarriageDateLineOf(f);
  if (!line) return false;
  SetGedDateOfLine(*this, line, date);
  return date.HasDate();
}

bool WGEDCollection::ReadMarriageDateParts(std::int32_t f, WDateParts& parts) {
  parts = WDateParts();
  const char* line = MarriageDateLineOf(f);
  if (!line) return false;
  if (ReadGedDateLineParts(*this, line, parts)) return true;
  WDate date;
  SetGedDateOfLine(*this, line, date);
  parts = date.GetParts();
  return date.HasDate();
}

int WGEDCollection::VitalEventLine(std::int32_t i, std::int32_t type, const char*& line) {
  line = nullptr;
  if (i < 1 || i > GetIndividualCount() || !indIndex_) return -1;
  const WGEDIndEntry& entry = indIndex_->GetIndividualEntry(i);
  // Before the first visit, or for a record too long for distances, the
  // object's first visit fills the entry.
  if (!(entry.Flags & GedEntryFilled) || (entry.Flags & GedEntryFarLines)) return 0;
  std::uint16_t distance = 0;
  switch (type) {
  case EventBirth: distance = entry.Birt; break;
  case EventChristening: distance = entry.Chr; break;
  case EventDeath: distance = entry.Deat; break;
  case EventBurial: distance = entry.Buri; break;
  default: return 0;
  }
  const char* record = RecordPosition(GedTypeIndividual, i);
  if (!record || !distance) return -1;
  line = record + distance;
  return 1;
}

std::string WGEDCollection::GetVitalPlaceTextOf(std::int32_t i, std::int32_t type) {
  if (i < 1 || i > GetIndividualCount() || !indIndex_) return std::string();
  VisitedEntry(i);
  const char* line = nullptr;
  switch (VitalEventLine(i, type, line)) {
  case 0: return WABSCollection::GetVitalPlaceTextOf(i, type);
  case 1: return ReadGedEventPlaceText(*this, line);
  default: return std::string();
  }
}

bool WGEDCollection::ReadVitalDate(std::int32_t i, std::int32_t type, WDate& date) {
  const char* line = nullptr;
  switch (VitalEventLine(i, type, line)) {
  case 0: return WABSCollection::ReadVitalDate(i, type, date);
  case 1: return ReadGedEventDate(*this, line, date);
  default: return false;
  }
}

bool WGEDCollection::ReadVitalDateParts(std::int32_t i, std::int32_t type, WDateParts& parts) {
  const char* line = nullptr;
  switch (VitalEventLine(i, type, line)) {
  case 0: return WABSCollection::ReadVitalDateParts(i, type, parts);
  case 1: return ReadGedEventDateParts(*this, line, parts);
  default: parts = WDateParts(); return false;
  }
}

const char* WGEDCollection::FamilyCitation(const WGEDFamScan& scan, std::int32_t k) const {
  if (k < 0 || k >= scan.CitationCount) return nullptr;
  return AtOffset(famCitations_[static_cast<size_t>(scan.FirstCitation + k)]);
}

std::int32_t WGEDCollection::Find(int type, const std::string& id) const {
  const auto& table = labels_[static_cast<size_t>(type) - 1];
  return id.empty() || !table || ged_text::IsVoidLabel(id) ? 0 : table->Find(id);
}

std::string WGEDCollection::ConvertText(const std::string& text) const {
  switch (CharSet) {
  case CharSetANSEL: return AnselToAnsi(text);
  case CharSetUTF8: return Utf8ToAnsi(text);
  case CharSetIBMPC: return CodePageToUtf8(text, 437);
  default: return CodePageToUtf8(text, ansiCodePage_);
  }
}

bool WGEDCollection::Open() {
  if (!text_ || !text_->TextStart()) return false;
  size_t size = text_->TextSize();
  auto cap = [size](size_t per) {
    size_t c = size / per;
    return static_cast<std::int32_t>(c < 1024 ? 1024 : (c > 50000000 ? 50000000 : c));
  };
  indLinks_.reset();
  famLinks_.reset();
  famScanAt_.clear();
  famScans_.clear();
  famCitations_.clear();
  tagHolders_ = {};
  farLines_.clear();
  indIndex_ = std::make_unique<WGEDIndIndex>(cap(150));
  for (size_t i = 0; i < 8; ++i) {
    std::int32_t c = i == 0 ? cap(150) : (i == 1 ? cap(400) : 0);
    offsets_[i] = std::make_unique<WOffsetIndex>(c);
    labels_[i] = std::make_unique<WGEDLabelTable>(text_->TextStart(), text_->TextSize(), *offsets_[i]);
  }
  // Room for the label hashes the scan gathers (more than most files need:
  // room never written takes no memory).
  labels_[GedTypeIndividual - 1]->Reserve(size / 64);
  labels_[GedTypeFamily - 1]->Reserve(size / 128);
  // And for the link lines (at least one in 64 bytes in the files seen).
  indLinkLines_.Clear();
  famLinkLines_.Clear();
  indLinkLines_.Reserve(size / 32);
  famLinkLines_.Reserve(size / 32);
  header_ = nullptr;
  phases_ = WGEDLoadPhases();
  // A file cut under the load reads as zeros from the cut on: each phase
  // ends there, and the caller's check of the file then tells the change.
  EnterLoadPhase("scan");
  if (!LoadStoppedNow()) Scan();
  // One entry for every individual the scan found, even a cancelled one.
  indIndex_->ExtendTo(RecordCount(GedTypeIndividual));
  EnterLoadPhase("individual links");
  if (!LoadStoppedNow()) BuildLinks();
  CharSet = CharSetFromHeader();
  ansiCodePage_ = CharSet == CharSetANSI ? GedAnsiCodePage(*text_, header_) : 1252;
  return !WaitCancelled();
}

namespace {

// The end of a level-0 line and its label (the first pair of '@' from the
// line's third byte on, before its end), from 32 bytes read at once where
// the line ends within them; false where it goes on further (or the text
// ends first), for the caller to find both the long way.
inline bool ReadShortLevel0Line(const char* l, const char* textEnd, const char*& lineEnd, std::string_view& label) {
#if defined(__SSE2__)
  if (textEnd - l < 32) return false;
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(l + 16));
  const __m128i at = _mm_set1_epi8('@'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const auto bits = [](__m128i low, __m128i high) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(low))) |
           static_cast<std::uint32_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(high))) << 16;
  };
  const std::uint32_t breaks = bits(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)),
                                    _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)));
  if (!breaks) return false;
  const int length = __builtin_ctz(breaks);
  lineEnd = l + length;
  // The '@' bytes from the third on and before the break.
  const std::uint32_t ats = bits(_mm_cmpeq_epi8(a, at), _mm_cmpeq_epi8(b, at)) & ((std::uint32_t(1) << length) - 1) & ~3u;
  const std::uint32_t second = ats & (ats - 1);
  if (!second) {
    label = {};
  } else {
    const int open = __builtin_ctz(ats), close = __builtin_ctz(second);
    label = std::string_view(l + open + 1, static_cast<size_t>(close - open - 1));
  }
  return true;
#else
  (void)l, (void)textEnd, (void)lineEnd, (void)label;
  return false;
#endif
}

// How far ahead of the scan the text's pages are mapped at a time.
constexpr size_t kScanPagesAhead = size_t(16) << 20;

// A byte after blanks or tabs starts a line when a line break comes before
// them: the record walks skip indents.
bool StartsIndentedLine(const char* q, const char* data) {
  for (const char* b = q - 1; b >= data; --b) {
    if (ged_text::IsBreak(*b)) return true;
    if (*b != ' ' && *b != '\t') return false;
  }
  return false;
}

} // namespace

void WGEDCollection::Scan() {
  LoadClock::time_point clock = LoadClock::now();
  const WGEDTextMMF& t = *text_;
  const char* data = t.TextStart();
  const char* end = t.TextEnd();
  const char* first = static_cast<const char*>(std::memchr(data, '0', t.TextSize()));
  if (!first) {
    WGEDUtf8Check bytes(data, true);
    bytes.Upto(end);
    scannedCharSet_ = GedCharSetOf(GedCharClaim(t, nullptr), bytes, WGEDAnselCheck(data, false));
    return;
  }
  // One pass over the text visits the level-0 lines and the level-1 lines
  // that can be links, and keeps where each link line of an individual or a
  // family starts, so that the link passes read no record again. A record's
  // lines, as its record objects walk them, are the lines up to the next
  // line that starts with '0' after its indent; only a '0' directly after a
  // line break starts a record.
  enum { kNone, kIndividual, kFamily } owner = kNone;
  std::int32_t labelled = 0;
  // The records' offsets go into their indexes a batch at a time, and
  // always before the message loop runs (the status bar counts them).
  std::array<std::vector<std::int32_t>, 8> found;
  auto keepFound = [&] {
    for (size_t k = 0; k < found.size(); ++k) {
      offsets_[k]->AddOffsets(found[k].data(), static_cast<std::int32_t>(found[k].size()));
      found[k].clear();
    }
  };
  // A level-0 line: false ends the scan (the trailer, or Cancel).
  auto level0 = [&](const char* l) {
    owner = kNone;
    if (LoadStopped()) return false;
    if (end - l >= 4 && (l[1] == ' ' || l[1] == '\t') && l[2] == 'T' && l[3] == 'R') return false;
    // The label: the first pair of '@' from the line's third byte on.
    const char* lineEnd = nullptr;
    std::string_view label;
    if (!ReadShortLevel0Line(l, end, lineEnd, label)) {
      lineEnd = t.LineEnd(l);
      label = RecordLabel(l, lineEnd);
    }
    if (label.empty()) return true;
    const char* close = label.data() + label.size();
    // The kind looks from the line's start: only an '@' right after the
    // level can make it see another pair.
    int kind = l[1] == '@' ? t.GetRecordKind(l) : WGEDTextMMF::RecordKindAfterLabel(close, lineEnd);
    int type = kTypeOfKind[kind];
    if (type == 0) return true;
    found[static_cast<size_t>(type) - 1].push_back(static_cast<std::int32_t>(l - data));
    labels_[static_cast<size_t>(type) - 1]->AddRecord(label, end);
    owner = type == GedTypeIndividual ? kIndividual : (type == GedTypeFamily ? kFamily : kNone);
    // Let the wait window redraw and its Cancel button work, and notice a
    // file rewritten in place.
    if (labelled++ % 500 == 0) {
      keepFound();
      Host().PumpMessages();
      if (LoadStoppedNow()) return false;
    }
    return true;
  };
  auto linkLine = [&](const char* l) {
    if (end - l < 6) return; // too short for a tag and a label
    const char* tag = l + 2;
    if (owner == kIndividual) {
      if (std::memcmp(tag, "FAMC", 4) == 0 || std::memcmp(tag, "FAMS", 4) == 0)
        indLinkLines_.Add(static_cast<std::uint32_t>(l - data));
    } else if (std::memcmp(tag, "HUSB", 4) == 0 || std::memcmp(tag, "WIFE", 4) == 0 ||
               std::memcmp(tag, "CHIL", 4) == 0) {
      famLinkLines_.Add(static_cast<std::uint32_t>(l - data));
    }
  };
  // The first record is the header, unless it carries a label: a file that
  // starts without HEAD keeps its first record.
  bool going = true;
  if (t.GetRecordKind(first) == GED_KIND_UNLABELLED) header_ = first;
  else going = level0(first);
  // Where the header does not say reliably which character set the texts
  // are in, their bytes are checked as the pass goes: each run of blocks
  // just before it is classified, the bytes after a trailer at the end.
  const WGEDCharClaim claim = GedCharClaim(t, header_);
  WGEDUtf8Check bytes(data, GedClaimNeedsCheck(claim));
  // (A byte-order mark before the header is no text of the file's.)
  const bool bom = end - data >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
  WGEDAnselCheck ansel(bom ? data + 3 : data, claim == WGEDCharClaim::Ansel);
  // Whether the byte before the block is a break, and the two bytes before
  // it white.
  std::uint64_t breakBefore = 0, whiteBefore = 0, whiteTwoBefore = 0;
  static const WGEDClassifyRun classifyRun = GedFastestClassifier();
  std::array<WGEDBlockMasks, GedBlocksPerRun> run;
  size_t runNext = 0, runSize = 0; // run[runNext] is the block at p
  // The pass reads every page of the text: they are mapped a few megabytes
  // ahead of it in one call each, which costs less than a fault per page,
  // and no more at a time, so that Cancel answers while a file not yet
  // cached is read from disk.
  const char* pagesTo = first;
  for (const char* p = first + 1; going && p < end; p += 64) {
    if (runNext == runSize) {
      const size_t left = static_cast<size_t>(end - p);
      if (p + 64 * GedBlocksPerRun + GedBlockReach > pagesTo) {
        const size_t ahead = std::min(kScanPagesAhead, static_cast<size_t>(end - pagesTo));
        TakePagesForReading(pagesTo, ahead);
        pagesTo += ahead;
      }
      if (left >= GedBlockReach) {
        runSize = std::min(GedBlocksPerRun, (left - GedBlockReach) / 64 + 1);
        classifyRun(p, runSize, run.data());
        if (bytes.Active()) bytes.Upto(p + 64 * runSize);
        if (ansel.Active()) ansel.Upto(p + 64 * runSize);
      } else {
        // The last bytes, padded with a byte that is neither white, a digit
        // nor a tag's first letter.
        char tail[GedBlockReach];
        std::memset(tail, 'x', sizeof tail);
        std::memcpy(tail, p, left);
        GedPortableClassifier()(tail, 1, run.data());
        runSize = 1;
        bytes.Upto(end);
        ansel.Upto(end);
      }
      runNext = 0;
    }
    const WGEDBlockMasks& m = run[runNext++];
    const std::uint64_t afterBreak = m.Breaks << 1 | breakBefore;
    const std::uint64_t afterWhite = m.White << 1 | whiteBefore;
    const std::uint64_t afterTwoWhite = m.White << 2 | whiteBefore << 1 | whiteTwoBefore;
    breakBefore = m.Breaks >> 63;
    whiteBefore = m.White >> 63;
    whiteTwoBefore = (m.White >> 62) & 1;
    // A digit directly after a break starts a line; one after two white
    // bytes may (an indent, checked back to its break); one after a single
    // blank stands in a value.
    std::uint64_t candidates = (m.Zeros | m.LinkOnes) & (afterBreak | (afterWhite & afterTwoWhite));
    while (candidates) {
      const int i = __builtin_ctzll(candidates);
      candidates &= candidates - 1;
      const char* q = p + i;
      const bool direct = (afterBreak >> i) & 1;
      if (*q == '0') {
        if (direct) {
          if (!(going = level0(q))) break;
        } else if (owner != kNone && StartsIndentedLine(q, data)) {
          owner = kNone; // an indented '0' line ends the record's walk
        }
      } else if (owner != kNone && (direct || StartsIndentedLine(q, data))) {
        linkLine(q);
      }
    }
  }
  keepFound();
  // Bytes after the trailer count too, but not those of a load cancelled or
  // of a file cut: the load ends at once.
  if (!LoadStopped()) {
    bytes.Upto(end);
    ansel.Upto(end);
  }
  scannedCharSet_ = GedCharSetOf(claim, bytes, ansel);
  phases_.Scan = SecondsSince(clock);
  EnterLoadPhase("labels");
  if (LoadStoppedNow()) return;
  // A record's label is found again on its level-0 line when needed: the
  // tables keep nothing of it but where it lies.
  for (int type = 1; type <= 8; ++type) {
    labels_[static_cast<size_t>(type) - 1]->Build([&](std::int32_t n) {
      const char* l = RecordPosition(type, n);
      return RecordLabel(l, t.LineEnd(l));
    });
  }
  phases_.Labels = SecondsSince(clock);
}

namespace {

// The label of a link line (LinkLabelView), from sixteen bytes read at once
// where the line is short enough to hold it there: the first two '@' of the
// value from the line's seventh byte on, before its break.
std::string_view LinkLabel(const WGEDTextMMF& t, const char* line) {
#if defined(__SSE2__)
  // The tag's letters and the level hold no break: only the second byte may.
  if (t.TextEnd() - line >= 22 && !ged_text::IsBreak(line[1])) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + 6));
    const unsigned at = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('@'))));
    // A NUL ends the line's label as a break does.
    const unsigned breaks = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                     _mm_cmpeq_epi8(v, _mm_setzero_si128()))));
    // The bytes before the line's break (all sixteen when none is there).
    const unsigned line16 = breaks ? (1u << __builtin_ctz(breaks)) - 1 : 0xFFFFu;
    const unsigned ats = at & line16;
    const unsigned second = ats & (ats - 1);
    if (second) {
      const int open = __builtin_ctz(ats), close = __builtin_ctz(second);
      if (close == open + 1) return {};
      return std::string_view(line + 6 + open + 1, static_cast<size_t>(close - open - 1));
    }
    if (breaks) return {}; // the line ends before a pair
  }
#endif
  return t.LinkLabelView(line);
}

// A link line whose label waits to be looked up: the lookups of a batch are
// prefetched together, then made; the rows they change are prefetched, and
// the links applied in the order of the lines.
struct PendingLink {
  std::int32_t From; // the record the line belongs to
  int Which;         // what the line links
  std::string_view Label;
  WGEDLabelTable::Key Key;
  std::int32_t To = 0; // the record found
};
constexpr size_t kLinkBatch = 128;
// The link passes let the wait window redraw and its Cancel button work
// once in this many lines.
constexpr std::uint32_t kLinkPumpLines = 32768;
// And look at the file (one fstat) once in this many.
constexpr std::uint32_t kLinkCheckLines = 4096;

template <typename Touch, typename Apply>
void ResolveLinks(const WGEDLabelTable& table, std::vector<PendingLink>& batch, Touch&& touch, Apply&& apply) {
  for (const PendingLink& p : batch) table.PrefetchRecord(p.Key);
  for (const PendingLink& p : batch) table.PrefetchLabel(p.Key);
  for (PendingLink& p : batch)
    if ((p.To = table.FindDelimited(p.Label, p.Key))) touch(p.To);
  for (const PendingLink& p : batch)
    if (p.To) apply(p, p.To);
  batch.clear();
}

} // namespace

void WGEDCollection::BuildLinks() {
  LoadClock::time_point clock = LoadClock::now();
  const WGEDTextMMF& t = *text_;
  const char* data = t.TextStart();
  std::int32_t people = GetIndividualCount();
  std::int32_t families = GetMarriageCount();
  indLinks_ = std::make_unique<WIndLinks>(people);
  famLinks_ = std::make_unique<WFamLinks>(families);
  // Where there are families, nearly everyone is a child or a spouse in one.
  if (families > 0) {
    indLinks_->TakeRowsNow();
    famLinks_->TakeRowsNow();
  }
  const WGEDLabelTable& familyLabels = *labels_[GedTypeFamily - 1];
  const WGEDLabelTable& individualLabels = *labels_[GedTypeIndividual - 1];
  std::vector<PendingLink> batch;
  batch.reserve(kLinkBatch);
  auto queue = [&](const WGEDLabelTable& table, std::int32_t from, int which, const char* line) {
    std::string_view label = LinkLabel(t, line);
    if (label.empty() || ged_text::IsVoidLabel(label)) return;
    const WGEDLabelTable::Key key = table.KeyOf(label, t.TextEnd());
    table.PrefetchSlot(key);
    batch.push_back({from, which, label, key});
  };
  // The link lines of each type are in file order, as are its records: the
  // record a line belongs to is the last one that starts before it. Each
  // pass stops at the first record after Cancel.
  auto forEachLine = [&](int type, const WGEDLineList& lines, auto&& visit) {
    const std::int32_t count = RecordCount(type);
    const WOffsetIndex* offsets = offsets_[static_cast<size_t>(type) - 1].get();
    const std::uint8_t* starts = count > 0 ? offsets->RecordAt(1) : nullptr;
    auto start = [starts](std::int32_t k) {
      std::int32_t o;
      std::memcpy(&o, starts + 4 * static_cast<size_t>(k), sizeof o);
      return static_cast<std::uint32_t>(o);
    };
    std::int32_t from = 0;
    std::uint32_t visited = 0;
    lines.ForEach([&](std::uint32_t offset) {
      std::int32_t next = from;
      while (next < count && start(next) < offset) ++next;
      if (next != from) {
        from = next;
        if (WaitCancelled()) return false;
      }
      // A file cut or rewritten holds no more links of ours: the pass ends
      // at once (a cut is known at its first read, a rewrite in place at
      // the next look at the file).
      if (visited % kLinkCheckLines == 0 ? LoadStoppedNow() : t.KnownChanged()) return false;
      if (++visited % kLinkPumpLines == 0) Host().PumpMessages();
      visit(from, data + offset);
      return true;
    });
    phases_.LinkLinesRead += visited;
  };
  enum { kFamc = 1, kFams, kHusb, kWife, kChil };
  // A child is listed in a family exactly when the family is among the
  // child's parent families (both sides are linked together), so the
  // parent families' duplicate test answers for both.
  auto touchFamily = [this](std::int32_t f) { famLinks_->Prefetch(f); };
  auto touchIndividual = [this](std::int32_t i) { indLinks_->Prefetch(i); };
  auto linkFamily = [this](const PendingLink& p, std::int32_t f) {
    if (p.Which == kFamc) {
      if (indLinks_->LinkParentFamily(p.From, false, f, 1, 7)) famLinks_->AppendFamChild(f, p.From);
    } else {
      indLinks_->LinkSpouseFamily(p.From, f);
    }
  };
  forEachLine(GedTypeIndividual, indLinkLines_, [&](std::int32_t i, const char* l) {
    if (batch.size() >= kLinkBatch) ResolveLinks(familyLabels, batch, touchFamily, linkFamily);
    queue(familyLabels, i, l[5] == 'C' ? kFamc : kFams, l);
  });
  if (!LoadStopped()) ResolveLinks(familyLabels, batch, touchFamily, linkFamily);
  batch.clear();
  indLinkLines_.Clear();
  phases_.IndividualLinks = SecondsSince(clock);
  EnterLoadPhase("family links");
  auto linkIndividual = [this](const PendingLink& p, std::int32_t i) {
    if (p.Which == kHusb) {
      famLinks_->SetFamHusband(p.From, i);
      indLinks_->LinkSpouseFamily(i, p.From);
    } else if (p.Which == kWife) {
      famLinks_->SetFamWife(p.From, i);
      indLinks_->LinkSpouseFamily(i, p.From);
    } else {
      if (indLinks_->LinkParentFamily(i, false, p.From, 1, 7)) famLinks_->AppendFamChild(p.From, i);
    }
  };
  forEachLine(GedTypeFamily, famLinkLines_, [&](std::int32_t f, const char* l) {
    if (batch.size() >= kLinkBatch) ResolveLinks(individualLabels, batch, touchIndividual, linkIndividual);
    queue(individualLabels, f, l[2] == 'H' ? kHusb : (l[2] == 'W' ? kWife : kChil), l);
  });
  if (!LoadStopped()) ResolveLinks(individualLabels, batch, touchIndividual, linkIndividual);
  batch.clear();
  famLinkLines_.Clear();
  phases_.FamilyLinks = SecondsSince(clock);
}

std::string_view WGEDCollection::RecordLabel(const char* line, const char* lineEnd) {
  // The first pair of '@' from the line's third byte on.
  const char* from = lineEnd - line > 2 ? line + 2 : lineEnd;
  const char* open = static_cast<const char*>(std::memchr(from, '@', static_cast<size_t>(lineEnd - from)));
  if (!open) return {};
  const char* close = static_cast<const char*>(std::memchr(open + 1, '@', static_cast<size_t>(lineEnd - open - 1)));
  if (!close) return {};
  return std::string_view(open + 1, static_cast<size_t>(close - open - 1));
}

std::vector<HeaderRec> WGEDCollection::GetHeaderInfo() {
  std::vector<HeaderRec> rows;
  if (!header_) return rows;
  const WGEDTextMMF& t = *text_;
  auto add = [&](const char* label, const char* line) {
    if (rows.size() < MaxHeaderRows) rows.push_back({label, ConvertText(t.GetValueAt(line, 7)), {}});
  };
  for (const char* l = t.FirstSubLine(header_); l && rows.size() < MaxHeaderRows; l = t.NextRecordLine(l)) {
    if (*l != '1') continue;
    if (t.TagIs(l, "GEDC")) {
      for (const char* s = t.NextRecordLine(l); s && *s == '2'; s = t.NextRecordLine(s)) {
        if (t.TagIs(s, "VERS")) add("GEDC Version", s);
        else if (t.TagIs(s, "FORM")) add("GEDC Form", s);
      }
    } else if (t.TagIs(l, "FILE")) {
      add("File name", l);
    } else if (t.TagIs(l, "DATE")) {
      add("Date", l);
      const char* next = t.NextLine(l, true);
      if (next && t.TagIs(next, "TIME") && !rows.empty() && rows.back().Label == "Date") {
        rows.back().Value += ' ';
        rows.back().Value += ConvertText(t.GetValueAt(next, 7));
      }
    } else if (t.TagIs(l, "CHAR")) {
      add("Char Set", l);
    } else if (t.TagIs(l, "SOUR")) {
      add("Source", l);
      // Its sub-lines, up to the next level-1 line (or the end of the header).
      for (const char* s = t.NextRecordLine(l); s && *s != '1'; s = t.NextRecordLine(s)) {
        if (t.TagIs(s, "NAME")) add("Source Name", s);
        else if (t.TagIs(s, "VERS")) add("Source Version", s);
        else if (t.TagIs(s, "CORP")) add("Source Corp.", s);
        else if (t.TagIs(s, "ADDR")) add("Source Address", s);
      }
    } else if (t.TagIs(l, "DEST")) {
      add("Destination", l);
    }
  }
  return rows;
}

std::string WGEDCollection::GetHeaderText() {
  if (!header_) return {};
  std::string s = ConvertText(text_->GetRecordText(header_));
  return text_->UsesLineFeeds() ? GedLineFeedsToCrLf(s) : s;
}

const char* WGEDCollection::SubmitterPosition() const {
  if (!header_) return nullptr;
  const WGEDTextMMF& t = *text_;
  for (const char* l = t.FirstSubLine(header_); l; l = t.NextRecordLine(l)) {
    if (*l != '1' || !t.TagIs(l, "SUBM")) continue;
    std::string label = t.GetLinkLabel(l);
    if (label.empty()) continue;
    return RecordPosition(GedTypeOther, Find(GedTypeOther, label));
  }
  return nullptr;
}

std::unique_ptr<WABSSubmitter> WGEDCollection::GetSubmitter() {
  const char* p = SubmitterPosition();
  return p ? std::make_unique<WGEDSubmitter>(*this, p) : nullptr;
}

const char* WGEDCollection::RecordOfKind(WRecordKind kind, std::int32_t n) const {
  switch (kind) {
  case WRecordKind::Header: return header_;
  case WRecordKind::Submitter: return SubmitterPosition();
  case WRecordKind::Individual: return RecordPosition(GedTypeIndividual, n);
  case WRecordKind::Marriage: return RecordPosition(GedTypeFamily, n);
  case WRecordKind::Note: return RecordPosition(GedTypeNote, n);
  case WRecordKind::Source: return RecordPosition(GedTypeSource, n);
  case WRecordKind::Repo: return RecordPosition(GedTypeRepo, n);
  case WRecordKind::Object: return RecordPosition(GedTypeObject, n);
  }
  return nullptr;
}

std::string WGEDCollection::GetRecordBytes(WRecordKind kind, std::int32_t n) {
  return text_ ? text_->GetRecordText(RecordOfKind(kind, n)) : std::string();
}

WRecordRefs WGEDCollection::GetRecordRefs(WRecordKind kind, std::int32_t n) {
  WRecordRefs refs;
  const char* record = text_ ? RecordOfKind(kind, n) : nullptr;
  if (!record) return refs;
  const WGEDTextMMF& t = *text_;
  // A record may name the same note thousands of times: each once, in
  // linear time.
  std::unordered_set<std::int64_t> seen;
  auto add = [&seen](int kindTag, std::vector<std::int32_t>& list, std::int32_t number) {
    if (number > 0 && seen.insert(std::int64_t(kindTag) << 32 | std::uint32_t(number)).second) list.push_back(number);
  };
  t.ForEachRecordLine(record, [&](const char* l) {
    if (t.IsNoteLine(l)) {
      const std::string label = t.GetNotePointer(l);
      if (!label.empty()) add(1, refs.Notes, Find(GedTypeNote, label));
    } else if (t.TagIs(l, "SOUR")) {
      const std::string label = t.GetPointer(l, 6);
      if (!label.empty()) add(2, refs.Sources, Find(GedTypeSource, label));
    } else if (t.TagIs(l, "REPO")) {
      const std::string label = t.GetLinkLabel(l);
      if (!label.empty()) add(3, refs.Repos, Find(GedTypeRepo, label));
    } else if (t.TagIs(l, "OBJE")) {
      const std::string label = t.GetLinkLabel(l);
      if (!label.empty()) add(4, refs.Objects, Find(GedTypeObject, label));
    }
  });
  return refs;
}
