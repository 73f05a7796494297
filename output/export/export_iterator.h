#pragma once
// Writes one island of the open file as a GEDCOM file of its own: the
// header, the submitter, the island's individuals, their families, and
// every note, source, repository and multimedia record those records point
// to, each as the source file's own bytes with CR LF line ends, then the
// trailer line. The island is the collection's view (SelectIsland).
#include <cstdint>
#include <string>

class WABSCollection;

class WExportIterator {
public:
  // `unused` stands where the original took a parent object; `sourcePath`
  // is the file the collection reads, which the export never writes over.
  WExportIterator(WABSCollection& collection, int unused, std::string outputPath, std::string sourcePath = {});

  // True when the file was written whole; false when it cannot be created,
  // is the source file, or a write fell short (no file is left then, and
  // an existing one of that name is kept as it was).
  bool ExportGEDCOM();
  // Why the last export failed, empty when it did not.
  const std::string& ErrorText() const { return error_; }

  // Counts of the records the last export wrote.
  std::int32_t WrittenIndividuals() const { return individuals_; }
  std::int32_t WrittenFamilies() const { return families_; }
  std::int32_t WrittenNotes() const { return notes_; }
  std::int32_t WrittenSources() const { return sources_; }
  std::int32_t WrittenRepos() const { return repos_; }

private:
  WABSCollection& collection_;
  std::string path_;
  std::string source_;
  std::string error_;
  std::int32_t individuals_ = 0, families_ = 0, notes_ = 0, sources_ = 0, repos_ = 0;
};

// The text with every line ending (CR LF, LF CR, LF or CR) made CR LF and
// a last line without one given one.
std::string WithCrLfLineEnds(const std::string& text);
