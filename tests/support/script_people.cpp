/*
 * Keeps one fixed table of people and turns it into two forms, entries in a FakeCollection and
 * GEDCOM text. Both walk the table in order, so a row added there reaches both.
 */
#include "tests/support/script_people.h"

namespace qmtest {

const std::vector<ScriptPerson>& ScriptPeople() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<ScriptPerson> people = {
      {"Polish", "Łukasz", "Wiśniewski", "Łódź"},
      {"Czech", "Antonín", "Dvořák", "Třebíč"},
      {"Russian", "Иван", "Петров", "Москва"},
      {"Greek", "Γιώργος", "Παπαδόπουλος", "Αθήνα"},
      {"Hebrew", "דוד", "כהן", "פלונסק"},
      {"Chinese", "泽东", "毛", "韶山"},
      {"Vietnamese", "Minh Khai", "Nguyễn", "Nghệ An"},
      {"Windows-1252", "Šárka", "Œhlenschläger", "Straße"},
  };
  return people;
}

void AddScriptPeople(FakeCollection& collection) {
  for (const ScriptPerson& p : ScriptPeople())
    collection.Person(std::string(p.Given) + " /" + p.Surname + "/", 'U').Born("1900", p.Place);
}

std::string ScriptPeopleGedcom() {
  std::string g = "0 HEAD\n1 CHAR UTF-8\n";
  // Raised before use, so the first row becomes @I1@.
  int n = 0;
  for (const ScriptPerson& p : ScriptPeople())
    g += "0 @I" + std::to_string(++n) + "@ INDI\n1 NAME " + p.Given + " /" + p.Surname + "/\n1 BIRT\n2 DATE 1900\n2 PLAC " +
         p.Place + "\n";
  return g + "0 TRLR\n";
}

} // namespace qmtest
