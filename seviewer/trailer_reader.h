#pragma once
// Reads the trailer at the end of a self-viewing file, checking it before
// anything relies on it: a damaged or foreign file is refused, never
// followed to wrong offsets.
#include <string>

#include "output/compress/self_viewer_trailer.h"

// True, with the trailer, when the file ends with a sound trailer: the file
// holds a trailer and an archive, ends with the GEDCOM mark, the archive
// offset lies inside the file before the trailer and points at "KZAR", and
// the block count fits the archive's space.
bool ReadSelfViewerTrailer(const std::string& path, SelfViewerTrailer& trailer);
