#pragma once
// The self-viewing viewer's main routine.
#include <filesystem>

// True when the file ends with the GEDCOM mark; otherwise shows the
// two-line error with the stub's caption and answers false.
bool HasEmbeddedGedcom(const std::filesystem::path& self);

// Everything after the application object exists: the stub's own settings
// file, the mark check (nothing else runs without it: no window, no
// settings written), the splash, the window and its loop, the settings
// written back. Returns the process exit status.
int RunSelfViewer();

// qmse's main routine: only "--help" and "--version" are answered (and any
// other option refused); no other argument is looked at.
int RunQmse(int argc, char** argv);

// The environment variable by which the launcher in front of a carried
// viewer names the self-viewing file it was started as.
inline constexpr const char* kCarrierVariable = "QMSE_SELF_VIEWING_FILE";

// Takes the self-viewing file's path from kCarrierVariable when set (and
// removes the variable, so nothing the viewer starts sees it).
void AdoptCarrierFile();

// Registers the fonts of folder (the carried Liberation Sans faces) and makes
// "Liberation Sans" the stand-in for "Arial" where the system has no Arial.
void AddCarriedFonts(const std::filesystem::path& folder);
