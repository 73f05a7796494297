#pragma once
// Three generations in which every value a view or report shows differs
// from every other: each person's birth, christening, death and burial have
// their own date and place, each marriage its own, and the two children of
// the middle family are each adopted or step-children of one parent only.
// A field read from the wrong event, person or parent cannot pass.
//
//   1 Hal /Hill/ (M)  b. 1 JAN 1850 York, chr. 8 JAN 1850 Ripon,
//                     d. 3 MAR 1920 Leeds, bur. 9 MAR 1920 Otley
//   2 Pa /Hill/ (M)   b. 2 FEB 1820 Hull, d. 4 APR 1890 Hornsea
//   3 Ma /Moss/ (F)   b. 5 MAY 1825 Wakefield, d. 6 JUN 1895 Batley
//   4 Ann /Ash/ (F)   b. 7 JUL 1855 Selby, chr. 14 JUL 1855 Tadcaster,
//                     d. 8 AUG 1930 Goole, bur. 15 AUG 1930 Howden
//   5 Kid /Hill/ (M)  b. 10 OCT 1876 Beverley, chr. 17 OCT 1876 Driffield,
//                     d. 11 NOV 1950 Malton, bur. 18 NOV 1950 Pickering
//   6 Lil /Hill/ (F)  b. 12 DEC 1878 Whitby, d. 13 JAN 1960 Scarborough
//   7 Zoe /Zed/ (F)   b. 1 MAR 1880 Filey
//   F1 Pa + Ma: Hal (natural)
//   F2 Hal + Ann, m. 5 JUN 1875 Thirsk: Kid (Hal's adopted son, Ann's
//      natural son: Father-Ado, Mother), then Lil (Hal's natural daughter,
//      Ann's step-daughter: Father, Mother-Ste)
//   F3 Kid + Zoe, m. 20 SEP 1900 Bridlington
// LDS ordinances, each with its own date and temple (Ann's baptism names
// none): Hal B 2 JAN 1900 LOGAN, E 3 FEB 1901 MANTI, SP 4 MAR 1902 SLAKE;
// Ann B 6 MAY 1904, E 7 JUN 1905 OGDEN, SP 8 JUL 1906 PROVO; Kid B 9 AUG
// 1907 IDAHO, E 10 SEP 1908 BOISE, SP 11 OCT 1909 RENO; F2 sealed 5 APR
// 1903 MESA, F3 sealed 12 NOV 1910 DENVR.
#include "tests/support/fake_collection.h"

namespace qmtest {

struct DistinctFamily {
  DistinctFamily();
  FakeCollection c;
  enum : std::int32_t { Hal = 1, Pa, Ma, Ann, Kid, Lil, Zoe };
  enum : std::int32_t { ParentsFamily = 1, Family, KidsFamily };
};

} // namespace qmtest
