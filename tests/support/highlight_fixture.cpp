/*
 * Builds the family that the highlighting tests run against, and turns a condition string into the
 * list of individuals it highlights. A collection is filled first; a group is then made over it,
 * given its conditions and calculated, and finally asked about one individual after another.
 * Record numbers follow from the order of the declarations, so expected results can be written as
 * plain lists of numbers.
 */
#include "tests/support/highlight_fixture.h"

#include "model/analysis/highlight_group.h"

namespace qmtest {

// Host and Names are declared before Collection, so both are in place when the collection is made
// and both outlive it on destruction.
HighlightCollection::HighlightCollection() : Collection(std::make_unique<FakeCollection>()) {}

// A person inserted anywhere but at the end shifts the numbers of all later ones, and with them
// the results that tests expect.
void BuildHighlightFamily(FakeCollection& c) {
  auto& john = c.Person("John /Smith/", 'M');
  john.Born("1 JAN 1850", "London, England").LastEvent().Cite("birth register").WithNote({"born at home"});
  john.Christened("5 JAN 1850", "St Paul, London").LastEvent().Cite("parish book");
  john.Died("3 MAR 1920", "Leeds");
  john.Buried("1920", "Leeds Cemetery").LastEvent().Cite("stone");
  john.Other("Residence", std::nullopt, "Paris");
  john.WithNote({"Was a blacksmith"});
  john.AFN = "AFN1";
  john.Custom("C1");
  john.NameRecord().Citations.push_back(FakeCitationData{"name page", std::nullopt, 0});
  john.NameRecord().Note = Lines{"called Jack"};
  john.Ordinance(LDSBaptism, "1 FEB 1900", "SLAKE");
  john.Ordinance(LDSEndowment, "COMPLETED");

  auto& mary = c.Person("Mary /Jones/", 'F');
  mary.Born("ABT 1855", "York");
  mary.Died("1930").LastEvent().Cite("death register").WithNote({"of fever"});

  const std::int32_t william = c.Person("William /Smith/", 'M').Born("1876", "London").Number;
  c.PersonData(william)->Ordinance(LDSSealingToParents, "1 JAN 1950", "LOGAN");
  const std::int32_t ann1 = c.Person("Ann /Smith/", 'F').Born("1878").Number;
  const std::int32_t ann2 = c.Person("Ann /Smith/", 'F').Born("1880").Number;
  c.Family(john.Number, mary.Number)
      .Married("1875", "London")
      .Cite("marriage register")
      .WithNote({"a June wedding"})
      .Sealed("1 JAN 1901", "SLAKE")
      .Child(william)
      .Child(ann1)
      .Child(ann2);

  const std::int32_t sarah = c.Person("Sarah /Smith/", 'F').Born("1877", "Bristol").Number;
  const std::int32_t tom = c.Person("Tom /Smith/", 'M').Born("1900").Number;
  c.Family(william, sarah).Married("1899").Child(tom);

  c.Person("", 'U'); // 8

  const std::int32_t peter = c.Person("Peter /Brown/", 'M').Number;            // 9
  const std::int32_t jim = c.Person("Jim /Green/", 'M').Born("1910").Number;  // 10
  const std::int32_t kate = c.Person("Kate /White/", 'F').Number;             // 11
  const std::int32_t lone = c.Person("Lone /Widow/", 'F').Number;             // 12
  const std::int32_t henry = c.Person("Henry /Eight/", 'M').Number;           // 13
  const std::int32_t anne1 = c.Person("Anne /Boleyn/", 'F').Number;           // 14
  const std::int32_t anne2 = c.Person("Anne /Boleyn/", 'F').Number;           // 15
  const std::int32_t lucy = c.Person("Lucy /White/", 'F').Number;             // 16
  c.Family(peter, kate).Child(jim).Child(lucy);
  // Husband 0 means none, so this family has a wife only.
  c.Family(0, lone);
  c.Family(henry, anne1);
  c.Family(henry, anne2).Married("1533", "Westminster");
}

// The group works from the collection's address, so the collection has to stay alive as long as
// the group is used.
std::unique_ptr<WHLGroup> PreparedGroup(WABSCollection& collection, const std::string& conditions) {
  auto group = std::make_unique<WHLGroup>(&collection);
  group->SetConditionString(conditions);
  group->CalculateHighlights();
  return group;
}

// Individuals count from 1, so the loop includes Count() itself; a group without individuals gives
// an empty list.
std::vector<std::int32_t> HighlightedIndividuals(WHLGroup& group) {
  std::vector<std::int32_t> result;
  for (std::int32_t i = 1; i <= group.Count(); ++i)
    if (group.IsHighlighted(i))
      result.push_back(i);
  return result;
}

// The group is freed on return; only the numbers leave.
std::vector<std::int32_t> Highlighted(WABSCollection& collection, const std::string& conditions) {
  std::unique_ptr<WHLGroup> group = PreparedGroup(collection, conditions);
  return HighlightedIndividuals(*group);
}

} // namespace qmtest
