#include "output/export/export_iterator.h"

#include <memory>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "model/individual.h"
#include "model/islands.h"
#include "platform/user_file.h"

std::string WithCrLfLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A pair of different line-break characters is one line end.
      const char other = c == '\r' ? '\n' : '\r';
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      out += "\r\n";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0)) out += "\r\n";
  return out;
}

namespace {

// Flags for the records of one kind, and the order they were first flagged
// in does not matter: they are written in record order.
class WRecordFlags {
public:
  explicit WRecordFlags(std::int32_t count) : flags_(static_cast<std::size_t>(count > 0 ? count : 0) + 1, 0) {}
  // True when the record was not flagged before.
  bool Flag(std::int32_t n) {
    if (n < 1 || static_cast<std::size_t>(n) >= flags_.size() || flags_[static_cast<std::size_t>(n)]) return false;
    flags_[static_cast<std::size_t>(n)] = 1;
    return true;
  }
  bool IsFlagged(std::int32_t n) const {
    return n >= 1 && static_cast<std::size_t>(n) < flags_.size() && flags_[static_cast<std::size_t>(n)];
  }
  std::int32_t Size() const { return static_cast<std::int32_t>(flags_.size()) - 1; }

private:
  std::vector<std::uint8_t> flags_;
};

} // namespace

WExportIterator::WExportIterator(WABSCollection& collection, int, std::string outputPath, std::string sourcePath)
    : collection_(collection), path_(std::move(outputPath)), source_(std::move(sourcePath)) {}

bool WExportIterator::ExportGEDCOM() {
  individuals_ = families_ = notes_ = sources_ = repos_ = 0;
  error_.clear();
  // The island file is written as every file for the user, and never over
  // the file it is read from, which is still mapped while it is written.
  WUserFileSave file(path_, {source_});
  error_ = file.Open();
  if (!error_.empty()) return false;

  WCollectionAnalysis& view = CollectionAnalysis(collection_);
  WRecordFlags families(collection_.GetMarriageCount());
  WRecordFlags notes(collection_.GetNoteCount());
  WRecordFlags sources(collection_.GetSourceCount());
  WRecordFlags repos(collection_.GetRepoCount());
  WRecordFlags objects(collection_.GetObjectCount());
  // Records flagged but whose own references are not followed yet: a note
  // may cite a source, a source name a note and a repository.
  std::vector<std::pair<WRecordKind, std::int32_t>> pending;
  auto follow = [&](WRecordKind kind, std::int32_t n) {
    const WRecordRefs refs = collection_.GetRecordRefs(kind, n);
    for (std::int32_t x : refs.Notes)
      if (notes.Flag(x)) pending.emplace_back(WRecordKind::Note, x);
    for (std::int32_t x : refs.Sources)
      if (sources.Flag(x)) pending.emplace_back(WRecordKind::Source, x);
    for (std::int32_t x : refs.Repos)
      if (repos.Flag(x)) pending.emplace_back(WRecordKind::Repo, x);
    for (std::int32_t x : refs.Objects)
      if (objects.Flag(x)) pending.emplace_back(WRecordKind::Object, x);
  };

  bool whole = true;
  auto write = [&](WRecordKind kind, std::int32_t n) {
    if (!whole) return false;
    const std::string bytes = collection_.GetRecordBytes(kind, n);
    if (bytes.empty()) return false;
    whole = file.Write(WithCrLfLineEnds(bytes));
    return whole;
  };

  write(WRecordKind::Header, 0);
  if (write(WRecordKind::Submitter, 0)) follow(WRecordKind::Submitter, 0);

  for (std::int32_t v = 1, count = view.GetViewCount(); v <= count && whole; ++v) {
    const std::int32_t i = view.ViewToIndividual(v);
    std::unique_ptr<WABSIndividual> ind = collection_.GetIndividual(i);
    if (!ind) continue;
    if (!write(WRecordKind::Individual, i)) continue;
    ++individuals_;
    for (std::int32_t k = 1, c = ind->GetParentFamilyCount(); k <= c; ++k) families.Flag(ind->GetParentFamily(k));
    for (std::int32_t k = 1, c = ind->GetSpouseFamilyCount(); k <= c; ++k) families.Flag(ind->GetSpouseFamily(k));
    follow(WRecordKind::Individual, i);
  }
  for (std::int32_t f = 1; f <= families.Size() && whole; ++f) {
    if (!families.IsFlagged(f)) continue;
    follow(WRecordKind::Marriage, f);
    if (write(WRecordKind::Marriage, f)) ++families_;
  }
  // Notes, sources and repositories may point further; follow until
  // nothing new turns up (each record is flagged once, so this ends).
  while (!pending.empty()) {
    const auto [kind, n] = pending.back();
    pending.pop_back();
    follow(kind, n);
  }
  for (std::int32_t n = 1; n <= notes.Size() && whole; ++n)
    if (notes.IsFlagged(n) && write(WRecordKind::Note, n)) ++notes_;
  for (std::int32_t n = 1; n <= sources.Size() && whole; ++n)
    if (sources.IsFlagged(n) && write(WRecordKind::Source, n)) ++sources_;
  for (std::int32_t n = 1; n <= repos.Size() && whole; ++n)
    if (repos.IsFlagged(n) && write(WRecordKind::Repo, n)) ++repos_;
  for (std::int32_t n = 1; n <= objects.Size() && whole; ++n)
    if (objects.IsFlagged(n)) write(WRecordKind::Object, n);

  // A file that cannot be written whole is not left behind in part.
  if (whole) file.Write("0 TRLR\r\n");
  error_ = file.Commit();
  return error_.empty();
}
