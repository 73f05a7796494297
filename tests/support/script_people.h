#pragma once
// Names and places in eight scripts, as the readers hand them out (UTF-8,
// composed): Polish, Czech, Russian, Greek, Hebrew, Chinese, Vietnamese,
// and the letters of Windows-1252's 0x80-0x9F. One table for every test of
// a way text leaves the program, so that each shows the same people.
#include <string>
#include <vector>

#include "tests/support/fake_collection.h"

namespace qmtest {

struct ScriptPerson {
  const char* Script;
  const char* Given;
  const char* Surname;
  const char* Place;
};

const std::vector<ScriptPerson>& ScriptPeople();

// Each person of the table, in its order (numbers 1 to 8), born in 1900 at
// the table's place.
void AddScriptPeople(FakeCollection& collection);

// The same people as a UTF-8 GEDCOM file (@I1@ to @I8@).
std::string ScriptPeopleGedcom();

} // namespace qmtest
