#pragma once
// Where the programs find each other and their data. In a build tree every
// program is in one folder (bin/ of the build tree). Installed, the viewer
// and dislink are in <prefix>/bin, the self-viewing stub qmse, which only
// ever runs as the head of a self-viewing file, in
// <prefix>/libexec/quillomar, and what the programs read in
// <prefix>/share/quillomar; the folders are the ones the build was
// configured with, taken relative to the program's folder, so an installed
// tree works from any prefix it was copied to.
#include <filesystem>

// The self-viewing stub a copy is made of: qmse beside the program (a build
// tree), else the installed stub. The installed path is answered when
// neither exists, so that a message can name it.
std::filesystem::path StubProgramPath(const std::filesystem::path& programFolder);

// The installed data folder of the tree the program folder belongs to
// (<prefix>/share/quillomar); it may not exist.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// Where the copies of files the program ships are read when the user has
// none (the sender message, the news file): the installed data folder, or
// the program folder itself in a build tree.
std::filesystem::path ShippedFilesFolder(const std::filesystem::path& programFolder);

// True when the program folder is the bin/ folder of an installed tree:
// its data folder exists and the stub is not beside the programs, where a
// build tree keeps it.
bool IsInstalledProgramFolder(const std::filesystem::path& programFolder);

// The viewer's scalable icon: the installed one in the hicolor theme of the
// tree, or the source tree's for a build tree (whose desktop entry names it
// by its path).
std::filesystem::path ProgramIconPath(const std::filesystem::path& programFolder);
