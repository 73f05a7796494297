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

// The whole content of a file; none when it does not exist, and none with
// `unreadable` set when it exists but cannot be read (so that a caller never
// replaces what it could not read).
std::optional<std::string> ReadFileContents(const std::filesystem::path& file, bool& unreadable);

// Replaces the whole file with `text`: writes a new copy beside it and
// renames it over the old one, so a failure never leaves half a file (the
// copy is removed then). The folder is created when missing. Answers the
// system's reason on failure, empty on success.
std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view text, unsigned mode = 0600);
