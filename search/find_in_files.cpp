/*
 * Walks a folder tree with an explicit stack and turns what it finds into result lines, each
 * paired with a stored record. Run lists and sorts one folder at a time; without conditions each
 * matching file becomes a line, otherwise SearchFileForMatches opens the file and lists its
 * highlighted individuals. Control returns to the caller's message loop only through Pump, so the
 * stop flag is tested after pumping. Problems with a single folder or file are logged and the walk
 * goes on.
 */
#include "search/find_in_files.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "model/analysis/highlight_group.h"
#include "model/collection.h"
#include "model/host.h"
#include "model/individual.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "readers/reader_chooser.h"

namespace fs = std::filesystem;

void WFindInFiles::AddFindResult(const std::string& path, std::int32_t individual) {
  records_.emplace_back(path, individual);
}

bool WFindInFiles::GetFindResult(std::int32_t row, std::string& path, std::int32_t& individual) const {
  // Rows count from 1 while the vector counts from 0. On false both output arguments keep their
  // old values.
  if (row < 1 || row > Count()) return false;
  path = records_[static_cast<std::size_t>(row - 1)].first;
  individual = records_[static_cast<std::size_t>(row - 1)].second;
  return true;
}

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Names in a folder in a stable order: without regard to case, then byte
// for byte.
bool NameBefore(const std::string& a, const std::string& b) {
  const auto fa = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                               [](char x, char y) { return Fold(x) < Fold(y); });
  const auto fb = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                               [](char x, char y) { return Fold(x) < Fold(y); });
  // Both results are false only when the names are equal but for case; then the bytes decide, so
  // "Ann.ged" comes before "ann.ged" and the order never depends on how the folder was read.
  if (fa != fb) return fa;
  return a < b;
}

// While the search reads files, what a reader would show the user goes to
// the search's log; the message loop and the clock are the program's own.
class WSearchHost : public WHost {
public:
  // Installs itself as the program's host for its own lifetime, and the destructor puts the outer
  // one back. The outer host must therefore outlive this object.
  WSearchHost(WHost& outer, std::function<void(const std::string&)> log) : outer_(outer), log_(std::move(log)) {
    SetHost(this);
  }
  ~WSearchHost() override { SetHost(&outer_); }
  void PumpMessages() override { outer_.PumpMessages(); }
  WCalendarDay Today() const override { return outer_.Today(); }
  void ShowMessage(const std::string& text) override { log_(text); }
  void ShowWarning(const std::string& text) override { log_(text); }
  int ScreenPixelsPerInch() const override { return outer_.ScreenPixelsPerInch(); }

private:
  WHost& outer_;
  std::function<void(const std::string&)> log_;
};

// Stops at one character so that the root folder "/" survives; "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

} // namespace

bool FileMaskMatches(const std::string& mask, const std::string& name) {
  std::string m = mask, n = name;
  for (char& c : m) c = Fold(c);
  for (char& c : n) c = Fold(c);
  return WildcardMatch(m, n);
}

std::string WFileSearch::CheckFolder(const std::string& folder) {
  // A folder that cannot be listed cannot be searched either.
  std::error_code ec;
  // The iterator is built only for the error it leaves in ec: a folder may exist and still refuse
  // to be listed.
  const bool usable = !folder.empty() && fs::is_directory(folder, ec) && !ec &&
                      (fs::directory_iterator(folder, ec), !ec);
  if (usable) return {};
  return "The directory \r" + folder + "\rdoesn't exist.  Please enter a valid directory.";
}

// With conditions the results also hold a heading record per file, so they cannot serve as the
// count: one file with three matches gives four records but three items.
std::int32_t WFileSearch::ItemCount() const { return conditions_.empty() ? results_.Count() : matches_; }

void WFileSearch::Pump() {
  if (hooks_.Pump) hooks_.Pump();
}

void WFileSearch::Log(const std::string& text) {
  if (hooks_.Log) hooks_.Log(text);
}

void WFileSearch::AddLine(const std::string& path, std::int32_t individual, const std::string& line) {
  // The record goes in before the hook runs, so a listener can already read it as row Count().
  results_.AddFindResult(path, individual);
  if (hooks_.LineAdded) hooks_.LineAdded(line);
}

void WFileSearch::Run(const std::string& folder, bool subfolders, const std::string& conditions,
                      const std::vector<std::string>& masks, const WFileSearchHooks& hooks) {
  // Clears the running flag on every way out, also when a hook throws.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running(running_);
  hooks_ = hooks;
  conditions_ = conditions;
  results_ = WFindInFiles();
  matches_ = 0;
  // Each run starts afresh, so a Stop made before Run has no effect on it.
  stopped_ = false;

  const std::string root = WithoutTrailingSlash(folder);
  // Folders still to visit, as paths relative to the root ("" is the root);
  // the next one is at the back, so each folder's subfolders are searched
  // in name order before the folder's next sibling.
  std::vector<std::string> todo = {std::string()};
  while (!todo.empty() && !stopped_) {
    const std::string relative = todo.back();
    todo.pop_back();
    const std::string here = relative.empty() ? root : root + "/" + relative;
    if (hooks_.FolderEntered) hooks_.FolderEntered(here);
    Pump();
    if (stopped_) break;

    std::vector<std::string> files, folders;
    std::error_code ec;
    fs::directory_iterator it(here, ec), end;
    // An unreadable folder costs only itself; the folders still on the stack are visited.
    if (ec) {
      Log(here + ": " + ec.message());
      continue;
    }
    for (; it != end; it.increment(ec)) {
      if (ec) {
        Log(here + ": " + ec.message());
        break;
      }
      std::error_code sec;
      // Asks about the entry itself, not a link's target, which is how links are recognised and
      // left out. An entry whose status cannot be read is passed over too.
      const fs::file_status st = it->symlink_status(sec);
      if (sec || fs::is_symlink(st)) continue;
      const std::string name = it->path().filename().string();
      // Masks apply to files, not folders, so subfolders are entered whatever their names. A file
      // that fits several masks is still listed once, and an empty mask list matches nothing.
      if (fs::is_directory(st)) folders.push_back(name);
      else if (fs::is_regular_file(st) &&
               std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return FileMaskMatches(m, name); }))
        files.push_back(name);
    }
    std::sort(files.begin(), files.end(), NameBefore);
    std::sort(folders.begin(), folders.end(), NameBefore);

    for (const std::string& name : files) {
      if (stopped_) break;
      // For root "/data", folder "smith" and file "a.ged", display is "smith/a.ged" and path is
      // "/data/smith/a.ged".
      const std::string display = relative.empty() ? name : relative + "/" + name;
      const std::string path = root == "/" ? "/" + display : root + "/" + display;
      if (hooks_.FileFound) hooks_.FileFound(path);
      if (conditions_.empty()) {
        AddLine(path, -1, display);
        Pump();
      } else {
        SearchFileForMatches(path, display);
      }
    }
    // Pushed in reverse because the back is taken first: with subfolders a and b, b goes on before
    // a, so a and everything below it come before b.
    if (subfolders)
      for (auto f = folders.rbegin(); f != folders.rend(); ++f) todo.push_back(relative.empty() ? *f : relative + "/" + *f);
  }
}

void WFileSearch::SearchFileForMatches(const std::string& path, const std::string& display) {
  // Declared outside the try block, so the log host is still in place while the collection is
  // destroyed and while an exception is handled.
  WSearchHost host(Host(), [this, &display](const std::string& text) { Log(display + ": " + text); });
  try {
    std::string reason;
    std::unique_ptr<WABSCollection> collection = OpenCollectionForFile(path, reason, FileKindUnknown);
    if (!collection) return; // not a file any reader takes
    // A Cancel pressed in an earlier file's wait window is not this file's.
    ClearWaitCancelled();
    collection->Open(); // a partial load is searched as far as it was read
    bool headingPending = true;
    {
      WHLGroup group(collection.get());
      group.SetConditionString(conditions_);
      group.CalculateHighlights();
      for (std::int32_t i = 1, n = collection->GetIndividualCount(); i <= n; ++i) {
        // Pumping at every hundredth individual keeps the program responsive without a call per
        // person. A stop seen here leaves the lines already added in the results.
        if (i % 100 == 0) {
          Pump();
          if (stopped_) break;
        }
        if (!group.IsHighlighted(i)) continue;
        // The file's own line waits for the first match, so a file without matches adds nothing to
        // the list.
        if (headingPending) {
          headingPending = false;
          AddLine(path, -1, display);
        }
        ++matches_;
        std::string line = "   ";
        if (std::unique_ptr<WABSIndividual> ind = collection->GetIndividual(i))
          line += ind->GetSurnameText() + ", " + ind->GetGivenNameText() + ", " + ind->GetVitalDatePlaceText(1, 1);
        else
          line += ", , ";
        AddLine(path, i, line);
      }
    }
  } catch (const std::exception& e) {
    // Ends this file only; matches listed before the error stay, and Run goes on to the next file.
    Log(display + ": " + e.what());
  }
}
