#pragma once
// The name of a built self-viewing file. A self-viewing file is a Linux
// program sent to people who may have no genealogy program at all, so its
// name must never end in an extension that a viewer (this one included)
// claims as a family file: it always ends in ".run", the ending of
// self-running Linux archives, where the Windows original used ".exe".
#include <string>

inline constexpr const char* SelfViewerEnding = ".run";

// directory (a "/" added when it does not end with one) + "QM-" + base name
// + ".run". The base name is used as given.
std::string SelfViewerFileName(const std::string& directory, const std::string& baseName);

// The name built from a GEDCOM file's own name (the wizard's first naming
// choice): in the file's folder, "QM-" + its name with its extension +
// ".run", so "family.ged" gives "QM-family.ged.run".
std::string DefaultSelfViewerFileName(const std::string& gedcomPath);
