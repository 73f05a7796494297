#pragma once
// Saving a file for the user: a report, a list, an exported island, an
// extracted GEDCOM file, a self-viewing program. Every such save
// - is refused when the target is one of the files being read (compared by
//   device and inode, so another name for the same file is caught too):
//   writing it would destroy the input while it is still read;
// - is written beside the target under a temporary name and renamed over it
//   only once complete, so a failure leaves the old file, or none, never
//   half a file;
// - gets the mode the user gives a new file: 0666 less the umask (0777 less
//   the umask for a program, which its owner can always run);
// - replaces only a regular file (a device or pipe of the name is refused),
//   and through a symbolic link replaces the file it names.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// "The file T is the file being read (I): it cannot be written over."
// when `target` is the same file as one of `inputs`; empty otherwise (also
// when the target does not exist yet).
std::string SameFileAsInputRefusal(const std::filesystem::path& target,
                                   const std::vector<std::filesystem::path>& inputs);

// The mode of a new file for the user, from the process's umask.
unsigned UserFileMode(bool executable = false);

class WUserFileSave {
public:
  WUserFileSave(std::filesystem::path target, std::vector<std::filesystem::path> inputs = {},
                bool executable = false);
  // An unfinished save removes its copy; the target stays as it was.
  ~WUserFileSave();
  WUserFileSave(const WUserFileSave&) = delete;
  WUserFileSave& operator=(const WUserFileSave&) = delete;

  // Refuses an input as the target, then makes the copy beside it. Answers
  // why it cannot (the refusal or the system's words), empty on success.
  std::string Open();
  // The copy's descriptor while it is open, else -1.
  int Fd() const { return fd_; }
  // Appends bytes to the copy; false (with the reason kept) when it fails.
  bool Write(const void* data, std::size_t count);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Flushes, closes and renames the copy over the target. Answers why it
  // could not (the copy is removed then), empty on success; a failed Write
  // before it is answered here too.
  std::string Commit();
  // Gives up: the copy is removed, the target left as it was.
  void Abandon();
  // Why the last step failed (empty when none did).
  const std::string& Error() const { return error_; }

private:
  std::filesystem::path target_;
  std::vector<std::filesystem::path> inputs_;
  bool executable_ = false;
  std::filesystem::path renamed_; // the target, or the file its link names
  std::filesystem::path temp_;
  int fd_ = -1;
  std::string error_;
};

// A save of files made by a writer that opens them by name (a PDF, the page
// files of an image report): each target is written under its own name into
// a scratch folder made beside the first target, and all are renamed into
// place only once every one is there, not empty and flushed to the disk. A
// failure removes the scratch folder and leaves every target as it was. The
// targets are refused, and symbolic links followed, as above.
class WUserFilesSave {
public:
  // `lastCheck`, when given, is asked once every file is written and on the
  // disk, just before the first is put in place: false abandons the save
  // (the input changed while it was written, say), leaving every target as
  // it was.
  WUserFilesSave(std::vector<std::filesystem::path> targets, std::vector<std::filesystem::path> inputs = {},
                 std::function<bool()> lastCheck = {});
  ~WUserFilesSave();
  WUserFilesSave(const WUserFilesSave&) = delete;
  WUserFilesSave& operator=(const WUserFilesSave&) = delete;

  // Refuses the targets, then makes the scratch folder. Answers why it
  // cannot, empty on success.
  std::string Open();
  // Where the writer writes a target: its file name in the scratch folder
  // (bytes past ASCII as '_').
  std::filesystem::path WritePath(const std::filesystem::path& target) const;
  // The same file as a name of ASCII only, for a writer that is handed its
  // name as a Qt string (UTF-8 only), whatever bytes the folders above it
  // have: it goes through the scratch folder's own descriptor
  // ("/proc/self/fd/N/name"). WritePath where the system has no such names.
  std::string WriterPath(const std::filesystem::path& target) const;
  // Checks, flushes and renames every file into place. Answers why it could
  // not, empty on success (and when the last check abandoned it: Declined()
  // tells); nothing is left behind either way.
  std::string Commit();
  void Abandon();
  // Whether the last Commit was abandoned by the last check.
  bool Declined() const { return declined_; }

private:
  std::function<bool()> lastCheck_;
  bool declined_ = false;
  std::vector<std::filesystem::path> targets_;
  std::vector<std::filesystem::path> inputs_;
  std::vector<std::filesystem::path> renamed_;
  std::filesystem::path scratch_;
  int scratchFd_ = -1; // the scratch folder, held open for WriterPath
};

// Saves `text` as the user's file `target` (as above). Answers why it
// could not, empty on success.
std::string SaveUserFile(const std::filesystem::path& target, std::string_view text,
                         const std::vector<std::filesystem::path>& inputs = {});
// Saves a copy of the regular file `source` as the user's file `target`;
// the source counts as an input. Answers why it could not, empty on success.
std::string CopyToUserFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           const std::vector<std::filesystem::path>& inputs = {});
