#pragma once
// What the self-viewing viewer knows about the file it runs from, shared by
// its window hooks and its Sender page.
#include <QString>

#include "output/compress/self_viewer_trailer.h"

struct WSelfViewerState {
  // The trailer, once read and found sound.
  SelfViewerTrailer Trailer;
  bool HasTrailer = false;
  // The program's own file name, without its folder.
  QString ExeName;
  // The expanded GEDCOM file; empty until it exists and after it is deleted.
  QString EmbeddedGedcomFile;
};
