#pragma once
// Shared by the fuzz harnesses: a scratch folder of this process, where each
// input is written to a file so that it is read exactly as a user's file is.
#include <cstddef>
#include <cstdint>
#include <string>

class TExpander;

// A file name inside this process's scratch folder (made on first use,
// removed at exit).
std::string FuzzScratchPath(const std::string& name);
// Replaces the file with the bytes.
void FuzzWriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// One archive expander for the whole run: its block buffers are made once.
TExpander& FuzzExpander();
