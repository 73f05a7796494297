#pragma once
// Find in files: walks a folder (and, when asked, its subfolders) for
// genealogy files and either lists each file found or opens each one and
// lists the individuals that meet a condition string. Runs on the one
// thread: it lets the message loop run through a hook, and Stop (pressed
// meanwhile) ends it at the next chance.
//
// Every path is kept whole. Symbolic links are never followed, so a link
// back up the tree cannot loop. A file a reader refuses is skipped; an
// error while one file is read ends that file only. Whatever a reader
// would tell the user goes to the log hook, never to a message box.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The search results: one record per listed line, in the order of the
// lines; individual -1 for a line that names a file.
class WFindInFiles {
public:
  void AddFindResult(const std::string& path, std::int32_t individual);
  // Record row (1-based); false when there is none.
  bool GetFindResult(std::int32_t row, std::string& path, std::int32_t& individual) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }

private:
  std::vector<std::pair<std::string, std::int32_t>> records_;
};

// A file mask of "*" and "?" matched against a file name without regard to
// case (ASCII letters).
bool FileMaskMatches(const std::string& mask, const std::string& name);

struct WFileSearchHooks {
  // The search entered a folder (its full path) / found a file (its full
  // path): for the status bar.
  std::function<void(const std::string& folder)> FolderEntered;
  std::function<void(const std::string& path)> FileFound;
  // A line for the result list; the results hold its record already.
  std::function<void(const std::string& line)> LineAdded;
  // A reader's warning or error, or a folder that cannot be read.
  std::function<void(const std::string& text)> Log;
  // Lets the message loop run.
  std::function<void()> Pump;
};

class WFileSearch {
public:
  static inline const std::vector<std::string> DefaultMasks = {"*.ged", "*.paf", "*.tmg"};

  // "The directory " CR folder CR "doesn't exist.  Please enter a valid
  // directory." when the folder is missing or cannot be read; empty when it
  // can be searched.
  static std::string CheckFolder(const std::string& folder);

  // Runs the whole search and returns when it has ended or was stopped.
  // Without conditions every file found is a line; with them only files
  // with matches are, each followed by one line per matching individual.
  void Run(const std::string& folder, bool subfolders, const std::string& conditions,
           const std::vector<std::string>& masks, const WFileSearchHooks& hooks);
  void Stop() { stopped_ = true; }
  bool IsStopped() const { return stopped_; }
  bool IsRunning() const { return running_; }

  const WFindInFiles& Results() const { return results_; }
  // Files listed (without conditions) or individuals matched (with them).
  std::int32_t ItemCount() const;

private:
  void SearchFileForMatches(const std::string& path, const std::string& display);
  void AddLine(const std::string& path, std::int32_t individual, const std::string& line);
  void Pump();
  void Log(const std::string& text);

  WFindInFiles results_;
  WFileSearchHooks hooks_;
  std::string conditions_;
  std::int32_t matches_ = 0;
  bool stopped_ = false;
  bool running_ = false;
};
