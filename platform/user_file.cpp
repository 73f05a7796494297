#include "platform/user_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fd_io.h"

namespace {

std::string SystemWords(int error) { return std::strerror(error); }

// Why `target` cannot be replaced by a save, empty when it can; `renamed`
// becomes the file to rename over (the file a symbolic link names).
std::string TargetRefusal(const std::filesystem::path& target, const std::vector<std::filesystem::path>& inputs,
                          std::filesystem::path& renamed) {
  std::string refusal = SameFileAsInputRefusal(target, inputs);
  if (!refusal.empty()) return refusal;
  // Only a regular file is replaced: a device or pipe of that name is not
  // the user's file, and renaming over it would remove it.
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return target.string() + ": " + NotARegularFileReason(st.st_mode);
  // A symbolic link stays: the file it names is the one replaced.
  renamed = target;
  std::error_code ec;
  if (std::filesystem::is_symlink(target, ec)) {
    const std::filesystem::path real = std::filesystem::canonical(target, ec);
    if (!ec) renamed = real;
  }
  return {};
}

// The name a target is written under in the scratch folder: its own with
// every byte past ASCII as '_', so that a writer handed the name as a Qt
// string (which holds UTF-8 only) writes exactly where it is looked for. A
// page file's name is made from the first one's in the same way either side.
std::string ScratchName(const std::filesystem::path& target) {
  std::string name = target.filename().string();
  for (char& c : name)
    if (static_cast<unsigned char>(c) >= 0x80) c = '_';
  return name;
}

} // namespace

std::string SameFileAsInputRefusal(const std::filesystem::path& target,
                                   const std::vector<std::filesystem::path>& inputs) {
  struct stat out {};
  if (::stat(target.c_str(), &out) != 0) return {};
  for (const std::filesystem::path& input : inputs) {
    struct stat in {};
    if (input.empty() || ::stat(input.c_str(), &in) != 0) continue;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      return "The file " + target.string() + " is the file being read (" + input.string() +
             "): it cannot be written over.";
  }
  return {};
}

unsigned UserFileMode(bool executable) {
  // The umask can only be read by setting it; it is put straight back.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return executable ? ((0777u & ~mask) | S_IRWXU) : (0666u & ~mask);
}

WUserFileSave::WUserFileSave(std::filesystem::path target, std::vector<std::filesystem::path> inputs,
                             bool executable)
    : target_(std::move(target)), inputs_(std::move(inputs)), executable_(executable) {}

WUserFileSave::~WUserFileSave() { Abandon(); }

std::string WUserFileSave::Open() {
  Abandon();
  error_ = TargetRefusal(target_, inputs_, renamed_);
  if (!error_.empty()) return error_;
  std::string pattern = renamed_.string() + ".XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return error_ = SystemWords(errno);
  fd_ = fd;
  temp_ = pattern;
  if (::fchmod(fd_, UserFileMode(executable_)) != 0) {
    error_ = SystemWords(errno);
    Abandon();
    return error_;
  }
  return {};
}

bool WUserFileSave::Write(const void* data, std::size_t count) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "The file is not open.";
    return false;
  }
  if (!error_.empty()) return false;
  if (!WriteAllToFd(fd_, data, count)) {
    error_ = SystemWords(errno);
    return false;
  }
  return true;
}

std::string WUserFileSave::Commit() {
  if (fd_ < 0) return error_.empty() ? error_ = "The file is not open." : error_;
  if (error_.empty() && ::fsync(fd_) != 0) error_ = SystemWords(errno);
  const int rc = ::close(fd_);
  fd_ = -1;
  if (error_.empty() && rc != 0) error_ = SystemWords(errno);
  if (error_.empty() && ::rename(temp_.c_str(), renamed_.c_str()) != 0) error_ = SystemWords(errno);
  if (!error_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return error_;
  }
  temp_.clear();
  return {};
}

void WUserFileSave::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

WUserFilesSave::WUserFilesSave(std::vector<std::filesystem::path> targets, std::vector<std::filesystem::path> inputs,
                               std::function<bool()> lastCheck)
    : lastCheck_(std::move(lastCheck)), targets_(std::move(targets)), inputs_(std::move(inputs)) {}

WUserFilesSave::~WUserFilesSave() { Abandon(); }

std::string WUserFilesSave::Open() {
  Abandon();
  if (targets_.empty()) return "No file to write.";
  renamed_.assign(targets_.size(), {});
  for (std::size_t i = 0; i < targets_.size(); ++i)
    if (std::string refusal = TargetRefusal(targets_[i], inputs_, renamed_[i]); !refusal.empty()) return refusal;
  // Beside the file renamed over, so that the rename stays on its disk.
  std::filesystem::path folder = renamed_[0].parent_path();
  if (folder.empty()) folder = ".";
  std::string pattern = (folder / ("." + ScratchName(renamed_[0]) + ".XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return SystemWords(errno);
  scratch_ = pattern;
  scratchFd_ = ::open(pattern.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  return {};
}

std::filesystem::path WUserFilesSave::WritePath(const std::filesystem::path& target) const {
  return scratch_ / ScratchName(target);
}

std::string WUserFilesSave::WriterPath(const std::filesystem::path& target) const {
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(scratchFd_);
  struct stat folder {}, seen {};
  // Only where the descriptor's name leads to the scratch folder itself.
  if (scratchFd_ >= 0 && ::stat(byDescriptor.c_str(), &seen) == 0 && ::fstat(scratchFd_, &folder) == 0 &&
      seen.st_dev == folder.st_dev && seen.st_ino == folder.st_ino)
    return byDescriptor + "/" + ScratchName(target);
  return WritePath(target).string();
}

std::string WUserFilesSave::Commit() {
  declined_ = false;
  if (scratch_.empty()) return "The file is not open.";
  const unsigned mode = UserFileMode(false);
  std::string reason;
  for (std::size_t i = 0; i < targets_.size() && reason.empty(); ++i) {
    const std::filesystem::path written = WritePath(targets_[i]);
    // The writer's own report aside, a file that is missing or empty is
    // one it could not write.
    const int fd = ::open(written.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0) {
      reason = targets_[i].string() + ": " + SystemWords(errno);
      break;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
      reason = targets_[i].string() + ": the file was not written.";
    else if (::fsync(fd) != 0 || ::fchmod(fd, mode) != 0)
      reason = targets_[i].string() + ": " + SystemWords(errno);
    ::close(fd);
  }
  if (reason.empty() && lastCheck_ && !lastCheck_()) {
    declined_ = true;
    Abandon();
    return {};
  }
  for (std::size_t i = 0; i < targets_.size() && reason.empty(); ++i)
    if (::rename(WritePath(targets_[i]).c_str(), renamed_[i].c_str()) != 0)
      reason = targets_[i].string() + ": " + SystemWords(errno);
  Abandon();
  return reason;
}

void WUserFilesSave::Abandon() {
  if (scratchFd_ >= 0) ::close(scratchFd_);
  scratchFd_ = -1;
  if (scratch_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(scratch_, ec);
  scratch_.clear();
}

std::string SaveUserFile(const std::filesystem::path& target, std::string_view text,
                         const std::vector<std::filesystem::path>& inputs) {
  WUserFileSave save(target, inputs);
  std::string reason = save.Open();
  if (!reason.empty()) return reason;
  save.Write(text);
  return save.Commit();
}

std::string CopyToUserFile(const std::filesystem::path& source, const std::filesystem::path& target,
                           const std::vector<std::filesystem::path>& inputs) {
  std::vector<std::filesystem::path> all = inputs;
  all.push_back(source);
  WUserFileSave save(target, all);
  std::string reason;
  const int in = OpenRegularFileForReading(source, &reason);
  if (in < 0) return reason;
  reason = save.Open();
  char buffer[65536];
  while (reason.empty()) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) reason = SystemWords(errno);
    if (got <= 0) break;
    if (!save.Write(buffer, static_cast<std::size_t>(got))) reason = save.Error();
  }
  ::close(in);
  if (!reason.empty()) return reason;
  return save.Commit();
}
