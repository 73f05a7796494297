#pragma once
// Copies a part of an open file into a new file: the self-viewing viewer
// takes its archive out of its own executable this way.
#include <cstdint>
#include <string>

// Copies length bytes from offset of the open file source into targetPath
// (created, or emptied when it exists). False when there is no source,
// the target cannot be created, or fewer than length bytes could be read
// or written; `writeError`, when given, is then the system's error number
// of the target that could not be created or written (a full disk), 0 when
// the source was at fault.
bool CopyFileRange(int source, std::uint64_t offset, const std::string& targetPath,
                   std::uint64_t length, int* writeError = nullptr);
