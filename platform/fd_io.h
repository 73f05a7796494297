#pragma once
// Writing a whole buffer to a file descriptor: write(2) may take less than
// it was given, or be interrupted by a signal, so every caller that writes
// raw descriptors needs the same loop.
#include <cstddef>

// Writes all `count` bytes, retrying short and interrupted writes. False
// when the system refuses (disk full, closed descriptor); how much was
// written then is unknown.
bool WriteAllToFd(int fd, const void* data, std::size_t count);

#include <filesystem>
#include <string>
#include <string_view>

#include <optional>

// Why a path that exists holds no file to read, by its type (st_mode):
// "This is a folder, not a file.", "This is a named pipe, not a file.",
// "This is a device, not a file.", "This is a socket, not a file."; empty
// for a regular file.
std::string NotARegularFileReason(unsigned mode);

// Why a file cannot be opened for reading, in words for the user: from the
// error number of the failed open (0 when the open itself worked) and what
// the path names now. "The file does not exist.", "You have no permission
// to read this file.", the type's reason above, "The file is empty." or the
// system's own words for any other error.
std::string ReadOpenFailureReason(const std::filesystem::path& file, int openError);

// Opens a file for reading only when it is a regular file: a path that names
// anything else is refused by its type before it is opened, and the open
// itself never waits (an ordinary open of a named pipe waits for a writer,
// for ever when none comes). Answers a blocking, close-on-exec descriptor,
// or -1 with errno set (EISDIR for a folder, EINVAL for the other types)
// and `reason`, when given, set to the words above.
int OpenRegularFileForReading(const std::filesystem::path& file, std::string* reason = nullptr);

// The whole content of a file; none when it does not exist, and none with
// `unreadable` set when it exists but cannot be read (so that a caller never
// replaces what it could not read).
std::optional<std::string> ReadFileContents(const std::filesystem::path& file, bool& unreadable);

// The file a path names once its symbolic links are followed (the path
// itself when it is none); a dangling link gives the place it points to.
std::filesystem::path FileALinkNames(const std::filesystem::path& file);

// Replaces the whole file with `text`: writes a new copy of its own beside it
// (created exclusively, so never through a link or into another save's copy)
// and renames it over the old one, so a failure never leaves half a file (the
// copy is removed then). A link is kept and the file it names replaced; an
// existing file keeps its mode, a new one gets `mode`. The folder is created
// when missing. Answers the system's reason on failure, empty on success.
std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view text, unsigned mode = 0600);
