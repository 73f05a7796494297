#pragma once
// Temporary files of the program: "twk" + a unique part + ".tmp" in the
// temporary folder ($TMPDIR when it names a folder, else /tmp).
//
// A file is created exclusively (mode 0600) and locked with flock from the
// moment its name exists, and stays locked while its WTempFile holds it. That
// lock is what tells a live file of a running instance from one left behind
// by an instance that ended abnormally: DeleteStaleTempFiles removes only the
// files whose lock it can take.
#include <filesystem>
#include <string>

#include "platform/errors.h"

// A temporary file could not be created (the message names the folder).
class ETempFileError : public EQMError {
public:
  using EQMError::EQMError;
};

// The folder temporary files go to: $TMPDIR when it is set and names an
// existing folder, else /tmp.
std::filesystem::path TempFolder();

// How a held temporary file is locked. Either lock keeps it from being
// swept as stale. An exclusive lock also makes this program's own mapped
// stores refuse to open the file a second time; a shared one lets the
// program open it again (say, to read an archive it has just written) while
// it is held.
enum class WTempLock { Exclusive, Shared };

// One held temporary file: its path and an open read-write descriptor that
// carries the lock. Move-only. Destroying a held file closes and deletes it,
// unless Release() handed it over first.
class WTempFile {
public:
  WTempFile() = default;
  ~WTempFile();
  WTempFile(WTempFile&& other) noexcept;
  WTempFile& operator=(WTempFile&& other) noexcept;
  WTempFile(const WTempFile&) = delete;
  WTempFile& operator=(const WTempFile&) = delete;

  // Creates a new empty, locked file in `folder` (TempFolder() when empty).
  // Raises ETempFileError when no file can be made there.
  static WTempFile Create(const std::filesystem::path& folder = {}, WTempLock lock = WTempLock::Exclusive);

  // True while a file is held.
  bool IsHeld() const { return fd_ >= 0; }
  // The file's full path (empty when none is held).
  const std::filesystem::path& Path() const { return path_; }
  // The open read-write descriptor holding the lock; -1 when none is held.
  // It stays owned by this object: never close it yourself.
  int Fd() const { return fd_; }

  // Closes the descriptor (dropping the lock) and deletes the file.
  void Remove();
  // Keeps the file: closes the descriptor (dropping the lock) and returns the
  // path, which the caller now owns. Until the caller deletes it, the file
  // counts as stale to DeleteStaleTempFiles.
  std::filesystem::path Release();

private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// Deletes every regular file "twk*.tmp" in `folder` (TempFolder() when empty)
// whose lock can be taken, that is, one no running instance holds. Answers
// how many files it deleted; never raises.
int DeleteStaleTempFiles(const std::filesystem::path& folder = {});
