/*
 * Presents the fixed event blocks of PAF records as event, place and citation objects. An event
 * keeps the collection and the offset of its block, and its getters read fields when asked, at
 * offsets that depend on the PAF version. Places are made on demand over the same block, so an
 * event and its place can share fields. Dates are read once and kept, while the citation list is
 * loaded before each count or lookup.
 */
#include "readers/paf/paf_events.h"

#include <array>

#include "model/date.h"
#include "model/text_utils.h"
#include "readers/paf/paf_collection.h"
#include "readers/paf/paf_date.h"

namespace {

// Both 0 and -1 stand for an absent record id.
bool IsLink(std::int32_t id) { return id != 0 && id != -1; }

template <std::size_t N>
std::array<std::uint8_t, N> ReadDateBytes(const WPAFCollection& c, std::int64_t at) {
  std::array<std::uint8_t, N> b {};
  for (std::size_t i = 0; i < N; ++i) b[i] = c.Read8(at + static_cast<std::int64_t>(i));
  return b;
}

// Only the first four bytes count, which hold year, month and day. A modifier or year offset alone
// makes no date.
bool DatePresent(const WPAFCollection& c, std::int64_t block) { return c.Read32(block) != 0; }

} // namespace

std::unique_ptr<WDate> MakePafDate(const WPAFCollection& c, std::int64_t at) {
  if (c.IsPaf5()) {
    // A field without text or parts is no date: the event has none, as a
    // PAF 3/4 field of zeros has none.
    auto date = std::make_unique<WPafDate>(ReadDateBytes<12>(c, at), &c);
    // The constructor has already decoded the field, so HasDate tells here whether anything was
    // found in it.
    return date->HasDate() ? std::move(date) : nullptr;
  }
  if (!DatePresent(c, at)) return nullptr;
  return std::make_unique<WPafDate>(ReadDateBytes<6>(c, at));
}

std::string JoinPlaceLevels(WPAFCollection& c, const std::int32_t (&ids)[4]) {
  std::string text;
  for (std::int32_t id : ids) {
    if (!IsLink(id)) continue;
    if (!text.empty()) text += ", ";
    text += c.ReadText(id);
  }
  // The levels are joined as raw ANSEL and converted once at the end. Ids 5, 0, 9, -1 give two
  // names with one comma between them.
  return AnselToAnsi(text);
}

// ------------------------------------------------------------ vital events

WPAFVitEvent::WPAFVitEvent(WPAFCollection& c, std::int64_t block) : coll_(c), block_(block) {}

std::unique_ptr<WPAFVitEvent> WPAFVitEvent::FromEventRecord(WPAFCollection& c, std::int64_t record) {
  bool v5 = c.IsPaf5();
  // The record's own fields come before an ordinary event block, so the date, place and citation
  // code for standard events works on it unchanged.
  auto event = std::make_unique<WPAFVitEvent>(c, record + (v5 ? 20 : 21));
  std::int64_t type = c.EventTypeRecordOffset(c.Read32(record + (v5 ? 16 : 17)));
  // Without a type record the event is still returned, only with EventName left unset.
  if (type) {
    std::int32_t name = c.Read32(type);
    if (IsLink(name)) event->EventName = c.ConvertedText(name);
  }
  std::int32_t description = c.Read32(record + (v5 ? 12 : 13));
  if (IsLink(description)) {
    event->descriptionText_ = c.ConvertedText(description);
    event->hasDescription_ = true;
  }
  return event;
}

void WPAFVitEvent::LoadEventDate() {
  if (dateLoaded_) return;
  // Set before reading, so a missing date is not looked up again.
  dateLoaded_ = true;
  FirstDate = MakePafDate(coll_, block_);
}

std::unique_ptr<WABSPlace> WPAFVitEvent::GetEventPlace() { return std::make_unique<WPAFVitPlace>(coll_, block_); }

void WPAFVitEvent::LoadEventCitations() {
  // The citation link follows the place fields: offset 20 in PAF 5, 26 in PAF 3/4.
  citations_.Load(coll_, coll_.Read32(block_ + (coll_.IsPaf5() ? 20 : 26)));
  CitationCount = citations_.Count();
}

std::int32_t WPAFVitEvent::GetEventCitationCount() {
  LoadEventCitations();
  return CitationCount;
}

std::unique_ptr<WABSCitation> WPAFVitEvent::GetEventCitation(std::int32_t n) {
  LoadEventCitations();
  return citations_.Get(coll_, n);
}

std::unique_ptr<WABSNote> WPAFVitEvent::GetEventNote() {
  // Only FromEventRecord sets a description, so the standard events have no note.
  if (!hasDescription_) return nullptr;
  auto note = std::make_unique<WABSNote>();
  note->AddNoteLine(descriptionText_);
  return note;
}

// -------------------------------------------------------------- LDS events

WPAFLDSEvent::WPAFLDSEvent(WPAFCollection& c, std::int64_t block, std::int64_t extension)
    : coll_(c), block_(block), extension_(c.Version() == 4 ? extension : 0) {
  // PAF 5 marks a temple with a byte of its own, while earlier versions imply it by a linked
  // temple text. The extension is kept for version 4 alone, so GetPlaceName can test it without
  // asking for the version.
  TempleFlag = c.IsPaf5() ? c.Read8(block + 20) == 1 : IsLink(c.Read32(block + 6));
}

void WPAFLDSEvent::LoadEventDate() {
  if (dateLoaded_) return;
  dateLoaded_ = true;
  // A first word of 1 cannot be a dated year, since its year bits (1 >> 3) are 0. It marks the
  // next four bytes as a text id.
  if (!coll_.IsPaf5() && DatePresent(coll_, block_) && (coll_.Read16(block_) & 0xFFFF) == 1) {
    // The date is kept as text in a text record.
    std::int32_t id = coll_.Read32(block_ + 2);
    if (IsLink(id)) FirstDate = std::make_unique<WDate>(coll_.Convert(coll_.ReadText(id)));
    // Return even without a usable id: MakePafDate would read the id's bytes as month, day and
    // modifier.
    return;
  }
  FirstDate = MakePafDate(coll_, block_);
}

std::unique_ptr<WABSPlace> WPAFLDSEvent::GetEventPlace() {
  return std::make_unique<WPAFLDSPlace>(coll_, block_, extension_);
}

std::int32_t WPAFLDSEvent::GetEventCitationCount() {
  citations_.Load(coll_, coll_.Read32(block_ + (coll_.IsPaf5() ? 16 : 10)));
  CitationCount = citations_.Count();
  return CitationCount;
}

std::unique_ptr<WABSCitation> WPAFLDSEvent::GetEventCitation(std::int32_t n) {
  // Called for its loading, as Get works on the list that Load filled.
  GetEventCitationCount();
  return citations_.Get(coll_, n);
}

// Giving 0 for PAF 5 makes EventHasNote false there, in step with GetEventNote returning none.
std::int32_t WPAFLDSEvent::NoteId() const { return coll_.IsPaf5() ? 0 : coll_.Read32(block_ + 14); }

bool WPAFLDSEvent::EventHasNote() { return IsLink(NoteId()); }

std::unique_ptr<WABSNote> WPAFLDSEvent::GetEventNote() {
  if (coll_.IsPaf5()) return nullptr;
  return MakePafNote(coll_, NoteId());
}

// ------------------------------------------------------------------ places

WPAFVitPlace::WPAFVitPlace(WPAFCollection& c, std::int64_t block) : coll_(c), block_(block) {}

std::string WPAFVitPlace::GetPlaceName() {
  if (coll_.IsPaf5()) return coll_.ConvertedText(coll_.Read32(block_ + 12));
  std::int32_t ids[4];
  // The four level ids lie right after the 6-byte date, at offsets 6, 10, 14 and 18.
  for (int k = 0; k < 4; ++k) ids[k] = coll_.Read32(block_ + 6 + 4 * k);
  return JoinPlaceLevels(coll_, ids);
}

void WPAFVitPlace::LoadPlaceCitations() {
  // This is the same field LoadEventCitations reads, so a place reports the citations of its
  // event.
  citations_.Load(coll_, coll_.Read32(block_ + (coll_.IsPaf5() ? 20 : 26)));
  CitationCount = citations_.Count();
}

std::int32_t WPAFVitPlace::GetPlaceCitationCount() {
  LoadPlaceCitations();
  return CitationCount;
}

std::unique_ptr<WABSCitation> WPAFVitPlace::GetPlaceCitation(std::int32_t n) {
  LoadPlaceCitations();
  return citations_.Get(coll_, n);
}

WPAFLDSPlace::WPAFLDSPlace(WPAFCollection& c, std::int64_t block, std::int64_t extension)
    : coll_(c), block_(block), extension_(extension) {}

std::string WPAFLDSPlace::GetPlaceName() {
  if (coll_.IsPaf5()) return coll_.ConvertedText(coll_.Read32(block_ + 12));
  std::int32_t temple = coll_.Read32(block_ + 6);
  // A temple wins over the place levels. The extension's levels, at offsets 52 to 64, are used
  // only when no temple is linked.
  if (!IsLink(temple) && extension_) {
    std::int32_t ids[4];
    for (int k = 0; k < 4; ++k) ids[k] = coll_.Read32(extension_ + 52 + 4 * k);
    return JoinPlaceLevels(coll_, ids);
  }
  return coll_.Convert(coll_.ReadText(temple));
}

std::unique_ptr<WABSNote> WPAFLDSPlace::GetPlaceNote() {
  if (coll_.IsPaf5()) return nullptr;
  // The same field as the event's NoteId, so event and place lead to the same note.
  return MakePafNoteIfLinked(coll_, coll_.Read32(block_ + 14));
}
