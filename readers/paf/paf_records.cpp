/*
 * Reads notes, sources, citations, repositories and the submitter out of the mapped file through
 * the collection. A constructor turns an id into a record offset, where 0 stands for no record,
 * and the getters add the field offset of the PAF 3/4 or PAF 5 layout and convert the text they
 * read. Records lead to each other by stored ids: a citation makes its source, a source its notes,
 * and a repository its address from its own record. Notes are the exception to reading on demand,
 * since their whole chain is read on construction.
 */
#include "readers/paf/paf_records.h"

#include <unordered_set>

#include "model/text_utils.h"
#include "readers/paf/paf_collection.h"

namespace {
// Both 0 and -1 mark an absent link; other negative ids pass.
bool IsLink(std::int32_t id) { return id != 0 && id != -1; }
} // namespace

// Only the blank character counts. With "  Ann " the first non-blank is at 2 and the last at 4, so
// 3 characters are kept; an all-blank text returns early.
std::string PafTrim(const std::string& text) {
  std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// ------------------------------------------------------------------ notes

WPAFNote::WPAFNote(WPAFCollection& c, std::int32_t id) {
  if (!IsLink(id)) return;
  std::string text;
  std::unordered_set<std::int32_t> seen;
  // The text fills the rest of the 256-byte piece in both layouts: 13 + 243 and 12 + 244.
  std::int64_t at = c.IsPaf5() ? 13 : 12, size = c.IsPaf5() ? 243 : 244;
  // A piece met a second time ends the note: a damaged chain never loops.
  for (std::int32_t a = id; IsLink(a) && seen.insert(a).second;) {
    std::int64_t piece = c.NotePieceOffset(a);
    if (!piece) break;
    // Raw bytes are joined before any conversion, so a line or a multi-byte character split
    // between two pieces is whole again when it is converted.
    text += c.ReadField(piece + at, size);
    // The id of the next piece stands in the first four bytes of this one.
    a = c.Read32(piece);
  }
  auto addLine = [&](const std::string& line) {
    AddNoteLine(c.IsPaf5() ? Utf8ToAnsi(ReplaceChar(line, '\n', "")) : AnselToAnsi(line));
  };
  std::size_t start = 0;
  // Empty lines inside the text are kept, but a closing carriage return adds none: "a\r\rb\r"
  // gives "a", "" and "b".
  for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1)
    addLine(text.substr(start, cr - start));
  if (start < text.size()) addLine(text.substr(start));
}

std::unique_ptr<WABSNote> MakePafNote(WPAFCollection& c, std::int32_t id) { return std::make_unique<WPAFNote>(c, id); }

std::unique_ptr<WABSNote> MakePafNoteIfLinked(WPAFCollection& c, std::int32_t id) {
  return IsLink(id) ? MakePafNote(c, id) : nullptr;
}

// ---------------------------------------------------------------- sources

WPAFSource::WPAFSource(WPAFCollection& c, std::int32_t id) : coll_(c) {
  // Stricter than IsLink: every negative id leaves both offsets at 0, so the getters find no
  // record.
  if (id <= 0) return;
  record_ = c.SourceRecordOffset(id);
  textRecord_ = c.SourceTextRecordOffset(id);
}

// Takes both offsets first and then both sizes, unlike the submitter's Field, which pairs each
// offset with its size.
std::string WPAFSource::Field(std::int64_t at34, std::int64_t at5, std::int64_t size34, std::int64_t size5) {
  if (!record_) return {};
  bool v5 = coll_.IsPaf5();
  return coll_.Convert(coll_.ReadField(record_ + (v5 ? at5 : at34), v5 ? size5 : size34));
}

std::int32_t WPAFSource::GetSourceRepoNumber() { return record_ ? coll_.Read32(record_ + (coll_.IsPaf5() ? 480 : 475)) : 0; }
std::string WPAFSource::GetSourceAuthor() { return Field(1, 0, 122, 124); }
std::string WPAFSource::GetSourceTitle() { return Field(123, 124, 122, 124); }
std::string WPAFSource::GetSourcePublication() { return Field(245, 248, 122, 124); }
std::string WPAFSource::GetSourceCallNumber() { return Field(367, 372, 92, 92); }

std::unique_ptr<WABSNote> WPAFSource::GetSourceNote() {
  if (!record_) return nullptr;
  return MakePafNote(coll_, coll_.Read32(record_ + (coll_.IsPaf5() ? 464 : 459)));
}

// The id of the text note lies in the separate text record for PAF 4 and in the source record
// itself for PAF 5; other versions give 0.
std::int32_t WPAFSource::TextNoteId() {
  if (coll_.Version() == 4) return textRecord_ ? coll_.Read32(textRecord_ + 8) : 0;
  if (coll_.IsPaf5()) return record_ ? coll_.Read32(record_ + 488) : 0;
  return 0;
}

// Null means there is no record to hold a text. A record without a linked text still gives a note,
// one with no lines, so SourceHasText is the test for content.
std::unique_ptr<WABSNote> WPAFSource::GetSourceText() {
  if (coll_.Version() == 3) return nullptr;
  if (coll_.Version() == 4 && !textRecord_) return nullptr;
  if (coll_.IsPaf5() && !record_) return nullptr;
  return MakePafNote(coll_, TextNoteId());
}

bool WPAFSource::SourceHasNote() { return record_ && IsLink(coll_.Read32(record_ + (coll_.IsPaf5() ? 464 : 459))); }
bool WPAFSource::SourceHasText() { return IsLink(TextNoteId()); }
bool WPAFSource::SourceHasRepo() { return record_ && IsLink(GetSourceRepoNumber()); }

// -------------------------------------------------------------- citations

WPAFCitation::WPAFCitation(WPAFCollection& c, std::int32_t id) : coll_(c) { record_ = c.CitationRecordOffset(id); }

std::string WPAFCitation::GetCitationDetail() {
  if (!record_) return {};
  return coll_.Convert(coll_.ReadField(record_ + (coll_.IsPaf5() ? 4 : 5), 92));
}

std::unique_ptr<WABSNote> WPAFCitation::GetCitationNote() {
  if (!record_) return nullptr;
  return MakePafNote(coll_, coll_.Read32(record_ + (coll_.IsPaf5() ? 108 : 103)));
}

std::unique_ptr<WABSSource> WPAFCitation::GetCitationSource() {
  if (!record_) return nullptr;
  return std::make_unique<WPAFSource>(coll_, coll_.Read32(record_ + (coll_.IsPaf5() ? 116 : 111)));
}

// Only the first call reads the chain; a later call with another first id changes nothing. An
// owner moving to another record must put a new list in place, as WPAFMarriage::SetMarriageRecord
// does.
void WPAFCitationList::Load(WPAFCollection& c, std::int32_t first) {
  if (loaded_) return;
  loaded_ = true;
  ids_ = c.ReadCitationChain(first);
}

// Counts from 1, so n = 1 takes ids_[0]. Before Load the count is 0 and every n gives null.
std::unique_ptr<WABSCitation> WPAFCitationList::Get(WPAFCollection& c, std::int32_t n) const {
  if (n < 1 || n > Count()) return nullptr;
  return std::make_unique<WPAFCitation>(c, ids_[static_cast<std::size_t>(n - 1)]);
}

// ---------------------------------------------------- repositories, address

WPAFAddress::WPAFAddress(WPAFCollection& c, std::int64_t record) : coll_(c), record_(record) {}

std::string WPAFAddress::Field(std::int64_t at34, std::int64_t at5, std::int64_t size34, std::int64_t size5) {
  if (!record_) return {};
  bool v5 = coll_.IsPaf5();
  return coll_.Convert(coll_.ReadField(record_ + (v5 ? at5 : at34), v5 ? size5 : size34));
}

std::string WPAFAddress::GetAddressText() { return Field(93, 84, 42, 84); }
std::string WPAFAddress::GetAddressLine1() { return Field(135, 168, 42, 84); }
std::string WPAFAddress::GetAddressLine2() { return Field(177, 252, 42, 84); }

std::string WPAFAddress::GetAddressPhone() {
  if (!record_) return {};
  bool v5 = coll_.IsPaf5();
  std::string phone = coll_.ReadField(record_ + (v5 ? 420 : 261), v5 ? 52 : 26);
  return coll_.Convert(phone);
}

WPAFRepo::WPAFRepo(WPAFCollection& c, std::int32_t id) : coll_(c) { record_ = c.RepositoryRecordOffset(id); }

std::string WPAFRepo::GetRepoName() {
  if (!record_) return {};
  bool v5 = coll_.IsPaf5();
  return coll_.Convert(coll_.ReadField(record_ + (v5 ? 0 : 1), v5 ? 84 : 92));
}

// The address fields lie in the repository record, right behind the name in both layouts (1 + 92 =
// 93, 0 + 84 = 84), so the same offset is passed on.
std::unique_ptr<WABSAddress> WPAFRepo::GetRepoAddress() {
  return record_ ? std::make_unique<WPAFAddress>(coll_, record_) : nullptr;
}

// -------------------------------------------------------------- submitter

std::string WPAFSubmitter::Field(std::int64_t at34, std::int64_t size34, std::int64_t at5, std::int64_t size5) {
  // Offsets here count from the start of the file, with no record offset added.
  if (coll_.IsPaf5()) return coll_.Convert(coll_.ReadField(at5, size5));
  // A zero offset marks a field that the version does not have.
  return at34 ? coll_.Convert(coll_.ReadField(at34, size34)) : std::string();
}

std::string WPAFSubmitter::GetSubmitterName() {
  if (coll_.IsPaf5()) return PafTrim(Field(0, 0, 734, 84));
  // PAF 3/4 keep the name in two fields. Trimming the joined text removes the joining blank when
  // either one is empty.
  return PafTrim(coll_.Convert(coll_.ReadField(416, 61)) + " " + coll_.Convert(coll_.ReadField(477, 61)));
}
std::string WPAFSubmitter::GetSubmitterAddress1() { return Field(538, 61, 818, 84); }
std::string WPAFSubmitter::GetSubmitterAddress2() { return Field(599, 61, 902, 84); }
std::string WPAFSubmitter::GetSubmitterAddress3() { return Field(660, 61, 986, 84); }
std::string WPAFSubmitter::GetSubmitterCountry() { return Field(782, 61, 1154, 84); }
std::string WPAFSubmitter::GetSubmitterPhone() { return Field(843, 26, 1238, 52); }
// PAF 3 passes offset 0 and so gets an empty text.
std::string WPAFSubmitter::GetSubmitterEmail() { return Field(coll_.Version() == 4 ? 1600 : 0, 61, 1318, 84); }
