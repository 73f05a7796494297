#pragma once
// The collection of a TMG project. Loading opens the project's tables and
// memo files and rebuilds what TMG does not store, families: one per
// marriage event, the children whose father and mother links both name the
// couple of such a family joined to it, and the remaining links gathered
// into one-parent families. Individuals are the rows of the people table,
// families the rows of the family link table built here, sources the rows
// of the master sources table.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "readers/tmg/tmg_tables.h"

class WFamLinks;
class WIndLinks;

class WTMGCollection : public WABSCollection {
public:
  // Keeps the path and works out directory and prefix; opens nothing.
  explicit WTMGCollection(const std::string& path);
  ~WTMGCollection() override;

  // The prefix of a project file's name: the first 7 characters of the base
  // name with every '_' among them left out.
  static std::string ProjectPrefix(const std::string& path);

  std::string GetFileSizeText() override { return "N/A"; }
  bool CheckFileChanged() override;
  std::string GetFileDateText() override;
  void AfterOpen() override;
  std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) override;
  std::unique_ptr<WABSMarriage> GetMarriage(std::int32_t n) override;
  std::unique_ptr<WABSSubmitter> GetSubmitter() override;
  std::unique_ptr<WABSNote> GetNote(std::int32_t) override { return nullptr; }
  std::unique_ptr<WABSSource> GetSource(std::int32_t n) override;
  std::unique_ptr<WABSRepo> GetRepo(std::int32_t) override { return nullptr; }
  std::int32_t GetIndividualCount() override { return people_ ? people_->RowCount() : 0; }
  std::int32_t GetMarriageCount() override;
  std::int32_t GetNoteCount() override { return 0; }
  std::int32_t GetSourceCount() override { return sources_ ? sources_->RowCount() : 0; }
  std::vector<HeaderRec> GetHeaderInfo() override;
  std::string GetHeaderText() override { return {}; }
  std::string GetPlaceholderText() override { return "N/A"; }
  // True when loaded, false when cancelled; open errors of the tables pass on.
  bool Open() override;
  // Whether the load is to end now: Cancel was pressed, or a read went past
  // the new end of one of the tables the load walks (no system call).
  bool LoadStopped() const;
  std::int32_t FindIndividualByID(const std::string&) override { return 0; }
  // Straight from the link tables, as the records read them.
  bool AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                             std::vector<std::int32_t>& spouseFamilies) override;
  bool AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                           std::vector<std::int32_t>& children) override;
  bool ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) override;

  const std::string& GetPath() const { return path_; }
  const std::string& GetDirectory() const { return directory_; }
  const std::string& GetPrefix() const { return prefix_; }

  // What the records and sentences read; null until loaded.
  const WTMGTab_* People() const { return people_.get(); }
  const WTMGTabN* Names() const { return names_.get(); }
  const WTMGTabF* Relationships() const { return relationships_.get(); }
  const WTMGTabG* Events() const { return events_.get(); }
  const WTMGTabS* Citations() const { return citations_.get(); }
  const WTMGTabM* Sources() const { return sources_.get(); }
  const WTMGTabP* Places() const { return places_.get(); }
  const WTMGTabE* Witnesses() const { return witnesses_.get(); }
  const WTMGTabT* TagTypes() const { return tagTypes_.get(); }
  const WTMGTabA* SourceTypes() const { return sourceTypes_.get(); }
  const WTMGTabU* Elements() const { return elements_.get(); }
  // The memo text of a block in the memo file of a table letter ('N', 'G',
  // 'S', 'E', 'M', 'P', 'T', 'A'); empty when that file is not open.
  std::string Memo(char letter, std::int32_t block) const;
  WIndLinks* GetIndividualLinks() { return indLinks_.get(); }
  WFamLinks* GetFamilyLinks() { return famLinks_.get(); }
  WTMGPrimeEventArray* PrimeEvents() { return primeEvents_.get(); }
  // The name row chosen for an individual and the number of its other
  // names, kept once chosen (Row -1 until then); null outside 1..count.
  // Each record object of a person would choose the same, and the
  // sentence of every name event makes one to ask for the person's name:
  // without this, a person of many names cost the square of their number.
  struct ChosenName {
    std::int32_t Row = -1;
    std::int32_t OtherNames = 0;
  };
  ChosenName* ChosenNameOf(std::int32_t individual);

  // The individual of a person identifier, 0 when none.
  std::int32_t PersonToIndividual(std::int32_t person) const;
  // The joined text of a place identifier: parts of its PLACE memo, trimmed,
  // empty ones skipped, a leading '^' and the character after it dropped,
  // joined with ", ".
  std::string PlaceText(std::int32_t placeNumber) const;
  // Whether a tag type makes a family (option TMGEngage adds engagements).
  static bool IsMarriageTag(std::int32_t type);

private:
  void ReconstructFamilies();

  std::string path_;
  std::string directory_;
  std::string prefix_;
  std::unique_ptr<WTMGTab_> people_;
  std::unique_ptr<WTMGTabN> names_;
  std::unique_ptr<WTMGTabF> relationships_;
  std::unique_ptr<WTMGTabG> events_;
  std::unique_ptr<WTMGTabS> citations_;
  std::unique_ptr<WTMGTabM> sources_;
  std::unique_ptr<WTMGTabP> places_;
  std::unique_ptr<WTMGTabE> witnesses_;
  std::unique_ptr<WTMGTabT> tagTypes_;
  std::unique_ptr<WTMGTabA> sourceTypes_;
  std::unique_ptr<WTMGTabU> elements_;
  std::unique_ptr<WTMGDBF> tableR_;
  std::unique_ptr<WTMGDBF> tableW_;
  // Memo files by letter: N G F S E M R P T A.
  std::vector<std::pair<char, std::unique_ptr<WTMGFPT>>> memos_;
  std::unique_ptr<WIndLinks> indLinks_;
  std::unique_ptr<WFamLinks> famLinks_;
  std::unique_ptr<WTMGPrimeEventArray> primeEvents_;
  std::vector<ChosenName> chosenNames_; // by individual number; made on first use
};
