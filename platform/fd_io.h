#pragma once
// Writing a whole buffer to a file descriptor: write(2) may take less than
// it was given, or be interrupted by a signal, so every caller that writes
// raw descriptors needs the same loop.
#include <cstddef>

// Writes all `count` bytes, retrying short and interrupted writes. False
// when the system refuses (disk full, closed descriptor); how much was
// written then is unknown.
bool WriteAllToFd(int fd, const void* data, std::size_t count);
