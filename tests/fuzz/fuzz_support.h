#pragma once
// Shared by the fuzz harnesses: a scratch folder of this process, where each
// input is written to a file so that it is read exactly as a user's file is,
// the walk through a loaded collection that the readers' harnesses share,
// and the TMG harness's project.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TExpander;
class WABSCollection;

// A file name inside this process's scratch folder (made on first use,
// removed at exit).
std::string FuzzScratchPath(const std::string& name);
// Replaces the file with the bytes.
void FuzzWriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// One archive expander for the whole run: its block buffers are made once.
TExpander& FuzzExpander();
// Asks a loaded collection every question a user's walk through it would:
// header and submitter, every individual and family with their names,
// events, places, citations, notes and links, every note and source, the
// islands and one sort of the whole file by birth date.
void FuzzWalkCollection(WABSCollection& c);
// Opens the file through the reader chooser (its name's extension picks the
// reader), loads it and walks it; a refusal with a message is an answer.
void FuzzOpenAndWalk(const std::string& path);
// Writes the fuzzers' small TMG project (generated, the same every time)
// into the folder and answers its files, project file and every table and
// memo file, as (name, bytes) in the order of their names: a TMG input's
// first byte picks the file that the rest of it replaces.
std::vector<std::pair<std::string, std::string>> FuzzTmgProjectFiles(const std::string& folder);
