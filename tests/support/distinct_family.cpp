#include "tests/support/distinct_family.h"

namespace qmtest {

DistinctFamily::DistinctFamily() {
  c.Person("Hal /Hill/", 'M')
      .Born("1 JAN 1850", "York")
      .Christened("8 JAN 1850", "Ripon")
      .Died("3 MAR 1920", "Leeds")
      .Buried("9 MAR 1920", "Otley")
      .Ordinance(LDSBaptism, "2 JAN 1900", "LOGAN")
      .Ordinance(LDSEndowment, "3 FEB 1901", "MANTI")
      .Ordinance(LDSSealingToParents, "4 MAR 1902", "SLAKE");
  c.Person("Pa /Hill/", 'M').Born("2 FEB 1820", "Hull").Died("4 APR 1890", "Hornsea");
  c.Person("Ma /Moss/", 'F').Born("5 MAY 1825", "Wakefield").Died("6 JUN 1895", "Batley");
  c.Person("Ann /Ash/", 'F')
      .Born("7 JUL 1855", "Selby")
      .Christened("14 JUL 1855", "Tadcaster")
      .Died("8 AUG 1930", "Goole")
      .Buried("15 AUG 1930", "Howden")
      .Ordinance(LDSBaptism, "6 MAY 1904")
      .Ordinance(LDSEndowment, "7 JUN 1905", "OGDEN")
      .Ordinance(LDSSealingToParents, "8 JUL 1906", "PROVO");
  c.Person("Kid /Hill/", 'M')
      .Born("10 OCT 1876", "Beverley")
      .Christened("17 OCT 1876", "Driffield")
      .Died("11 NOV 1950", "Malton")
      .Buried("18 NOV 1950", "Pickering")
      .Ordinance(LDSBaptism, "9 AUG 1907", "IDAHO")
      .Ordinance(LDSEndowment, "10 SEP 1908", "BOISE")
      .Ordinance(LDSSealingToParents, "11 OCT 1909", "RENO");
  c.Person("Lil /Hill/", 'F').Born("12 DEC 1878", "Whitby").Died("13 JAN 1960", "Scarborough");
  c.Person("Zoe /Zed/", 'F').Born("1 MAR 1880", "Filey");
  c.Family(Pa, Ma).Child(Hal);
  c.Family(Hal, Ann).Married("5 JUN 1875", "Thirsk").Sealed("5 APR 1903", "MESA").Child(Kid, 2, 7).Child(Lil, 1, 9);
  c.Family(Kid, Zoe).Married("20 SEP 1900", "Bridlington").Sealed("12 NOV 1910", "DENVR");
}

} // namespace qmtest
