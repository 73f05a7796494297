// The Internet tab's search addresses, as exact strings.
#include <gtest/gtest.h>

#include "ui/views/internet_search.h"

namespace {

// One search and the whole address it must give. The address is compared as one string, so a
// parameter that moves, a lost "+" or a changed encoding fails its row.
struct SearchCase {
  int service;
  const char* given;
  const char* surname;
  bool matchAll;
  const char* expected;
};

// With an empty given name the blank between the two names stays, so "" and "Smith" under matchAll
// give %22+Smith%22+ and not %22Smith%22+.
TEST(BuildSearchUrl, EveryServiceAsTheTemplatesGiveIt) {
  const SearchCase cases[] = {
      // Phrase services put the names in %22 only when all must match; the
      // template's last blank becomes the final "+".
      {SearchGoogle, "John Henry", "Smith", true, "http://www.google.com/search?q=%22John+Henry+Smith%22+"},
      {SearchGoogle, "John Henry", "Smith", false, "http://www.google.com/search?q=John+Henry+Smith+"},
      {SearchGoogle, "", "Smith", true, "http://www.google.com/search?q=%22+Smith%22+"},
      {SearchYahoo, "Ann", "Lee", true, "http://search.yahoo.com/bin/query?p=%22Ann+Lee%22&hc=0&hs=0"},
      {SearchAltaVista, "Ann", "Lee", false,
       "http://www.altavista.com/cgi-bin/query?q=Ann+Lee&kl=XX&pg=q&Translate=on"},
      {SearchNorthernLights, "Ann", "Lee", true, "http://www.northernlight.com/nlquery.fcg?cb=0&qr=%22Ann+Lee%22+"},
      {SearchHotBot, "Ann", "Lee", true,
       "http://www.hotbot.com/?MT=%22Ann+Lee%22&SM=MC&DV=0&LG=any&DC=10&DE=2&AM1=MC"},
      {SearchLycos, "Ann", "Lee", false, "http://www.lycos.com/srch/?lpv=1&loc=searchhp&query=Ann+Lee+"},
      {SearchExcite, "Ann", "Lee", true, "http://www.excite.com/search.gw?search=%22Ann+Lee%22+"},
      {SearchDejanews, "Ann", "Lee", true,
       "http://www.deja.com/dnquery.xp?QRY=%22Ann+Lee%22&ST=MS&svcclass=dnserver&DBS=2&test=PS"},
      // The others never quote.
      {SearchBigFoot, "John Henry", "Smith", true,
       "http://www.bigfoot.com/bigfoot?where=res-query&FirstName=John+Henry&LastName=Smith&City=&State=&Search=Listing"},
      {SearchWorldPages, "Ann", "Lee", true,
       "http://www.worldpages.com/whitepages/results.whtml?getResults=true&searchType=name&newSearchURL=.%2Findex."
       "whtml&firstname=Ann&name=Lee&city=&state=&country=US&Submit=Search"},
      {SearchAncestry, "Ann", "Lee", true,
       "http://www.ancestry.com/cgi-bin/sse.dll?gsfn=Ann&gsln=Lee&gspl=1%2CAny+Locality&submit=Search&gl=allgs&"
       "prox=1&ti=0"},
      {SearchGenSeeker, "Ann", "Lee", true,
       "http://www.genseeker.com/cgi-bin/htsearch?config=&restrict=&exclude=&method=and&format=builtin-long&"
       "sort=score&words=Ann+Lee+"},
      {SearchRootsWeb, "Ann", "Lee", true, "http://www.rootsweb.com/cgi-bin/metasearch?given=Ann&surname=Lee+"},
      // Names are encoded: "&" and "+" can add no parameter, accents are UTF-8.
      {SearchRootsWeb, "Zo\u00eb & Ann", "M\u00fcller+1", false,
       "http://www.rootsweb.com/cgi-bin/metasearch?given=Zo%C3%AB+%26+Ann&surname=M%C3%BCller%2B1+"},
      {SearchGoogle, "Ren\u00e9e", "O'Hara", true, "http://www.google.com/search?q=%22Ren%C3%A9e+O%27Hara%22+"},
  };
  // The names hold UTF-8 bytes and go through fromUtf8; the expected addresses are plain ASCII
  // once encoded, so fromLatin1 is enough. The service number and given name are printed to tell
  // which row failed.
  for (const SearchCase& c : cases)
    EXPECT_EQ(BuildSearchUrl(c.service, QString::fromUtf8(c.given), QString::fromUtf8(c.surname), c.matchAll),
              QString::fromLatin1(c.expected))
        << c.service << " " << c.given;
  // 0 and 14 belong to no service: the answer is an empty address, not a default service.
  EXPECT_TRUE(BuildSearchUrl(0, "a", "b", true).isEmpty());
  EXPECT_TRUE(BuildSearchUrl(14, "a", "b", true).isEmpty());
}

// The family search address is itself the PAGE parameter of a frameset, so its own "?", "&", "="
// and "_" are written %3F, %26, %3D and %5F. This piece stops right after "first_name=", where the
// given name goes.
const char* const kFamilyHead =
    "http://www.familysearch.org/eng/Search/frameset_search.asp?PAGE=AncestorSearchResults.asp%3Ffirst%5Fname%3D";
// The names of father, mother and spouse are sent empty. The piece ends with "from_date=", so the
// text that follows must begin with the year, or with nothing.
const char* const kFamilyMiddle =
    "%26fathers%5Ffirst%5Fname%3D%26fathers%5Flast%5Fname%3D%26mothers%5Ffirst%5Fname%3D%26mothers%5Flast%5Fname"
    "%3D%26spouses%5Ffirst%5Fname%3D%26spouses%5Flast%5Fname%3D%26from%5Fdate%3D";
// Follows the value of date_range directly, which is why it opens with the encoded "&".
const char* const kFamilyTail = "%26standardize%3D%26juris1index%3D%26juris2index%3D%26juris1friendly%3D"
                                "%26juris2friendly%3D%26event%5Findex%3D%26testing%3D%26juris1%3D%26juris2%3D"
                                "%26juris3%3D";

// Puts the pieces together without encoding anything: given and surname must arrive already
// encoded. The dates argument is the year, if there is one, followed by the to_date and date_range
// parameters.
QString Family(const QString& given, const QString& surname, const QString& dates) {
  return QString::fromLatin1(kFamilyHead) + given + QStringLiteral("%26last%5Fname%3D") + surname +
         QString::fromLatin1(kFamilyMiddle) + dates + QString::fromLatin1(kFamilyTail);
}

// A year that is not used takes the range with it, so both values are empty and only the parameter
// names remain, as in noYear.
TEST(BuildFamilySearchUrl, YearAndRangeOnlyWhenTheyCount) {
  const QString noYear = QStringLiteral("%26to%5Fdate%3D%26date%5Frange%3D");
  // The last argument is a position in the range list, not a number of years: 3 gives 5 and 6
  // gives 40.
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", true, "1850", 3),
            Family("John", "Smith", QStringLiteral("1850%26to%5Fdate%3D%26date%5Frange%3D5")));
  // Position 0 leaves the range empty but still sends the year.
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", true, "1850", 0),
            Family("John", "Smith", QStringLiteral("1850%26to%5Fdate%3D%26date%5Frange%3D")));
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", true, "1850", 6),
            Family("John", "Smith", QStringLiteral("1850%26to%5Fdate%3D%26date%5Frange%3D40")));
  // An empty year, one with a letter in it and zero all count as no year, and the range at
  // position 3 is then left out too.
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", true, "", 3), Family("John", "Smith", noYear));
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", true, "18x0", 3), Family("John", "Smith", noYear));
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", true, "0", 3), Family("John", "Smith", noYear));
  // With the flag off, even a good year is ignored.
  EXPECT_EQ(BuildFamilySearchUrl("John", "Smith", false, "1850", 3), Family("John", "Smith", noYear));
}

// Traced for "ë": its UTF-8 bytes C3 AB become %C3%AB, and the second pass turns each "%" into
// %25, giving %25C3%25AB. "&" goes from %26 to %2526 in the same way.
TEST(BuildFamilySearchUrl, NamesAreEncodedForTheInnerQueryAndAgain) {
  // Never in quotation marks; blanks "+"; "&" and accents encoded twice,
  // as the names stand inside an address that is itself a parameter.
  EXPECT_EQ(BuildFamilySearchUrl(QString::fromUtf8("Mary Zo\u00eb"), "Smith & Co", false, "", 0),
            Family("Mary+Zo%25C3%25AB", "Smith+%2526+Co", QStringLiteral("%26to%5Fdate%3D%26date%5Frange%3D")));
}

} // namespace
