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
  // `unused` stands where the original took a parent object.
  WExportIterator(WABSCollection& collection, int unused, std::string outputPath);

  // True when the file was written whole; false when it cannot be created
  // or a write fell short (the trailer is still written and the file
  // closed then).
  bool ExportGEDCOM();

  // Counts of the records the last export wrote.
  std::int32_t WrittenIndividuals() const { return individuals_; }
  std::int32_t WrittenFamilies() const { return families_; }
  std::int32_t WrittenNotes() const { return notes_; }
  std::int32_t WrittenSources() const { return sources_; }
  std::int32_t WrittenRepos() const { return repos_; }

private:
  WABSCollection& collection_;
  std::string path_;
  std::int32_t individuals_ = 0, families_ = 0, notes_ = 0, sources_ = 0, repos_ = 0;
};

// The text with every line ending (CR LF, LF CR, LF or CR) made CR LF and
// a last line without one given one.
std::string WithCrLfLineEnds(const std::string& text);
