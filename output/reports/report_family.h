#pragma once
// The Family Group report: a family group sheet of the couple (their vital
// events, marriage, parents and LDS ordinances) and every child of the
// family with its events, first spouse and marriage.
#include "output/reports/abs_report.h"

#include <cstdint>
#include <string>
#include <vector>

struct WDatePlace {
  std::string Date;
  std::string Place;
};

struct WFamilyGroupPerson {
  std::int32_t Number = 0; // 0: the block is empty
  std::string Name;
  char Sex = ' ';
  WDatePlace Born, Christened, Died, Buried, Married;
  std::string Father, Mother; // the couple
  std::string Spouse;         // children
  // LDS: baptism, endowment, sealing to parents, sealing to spouse.
  WDatePlace B, E, SP, SS;
};

struct WFamilyGroupSheet {
  WFamilyGroupPerson Husband, Wife;
  std::vector<WFamilyGroupPerson> Children;
  bool LDS = false;
};

class TReportFamilyForm : public TABSReportForm {
public:
  void SetFamilySpouse(std::int32_t spouse) { Spouse = spouse; }
  void SetFamilyNumber(std::int32_t family) { Family = family; }

  // Husband and wife decided, the child table filled, every field read.
  WFamilyGroupSheet BuildSheet();

protected:
  void PrintBands(WBandEngine& engine) override;

private:
  WFamilyGroupPerson ReadPerson(std::int32_t individual, bool couple, bool husband);

  std::int32_t Spouse = 0;
  std::int32_t Family = 0;
};
