/*
 * Builds web addresses for name searches as plain strings, without any network access or stored
 * state. The ordinary services share one path: a template is picked by number, split at its two
 * '@' marks, and joined again around the encoded names. The Family Search query has its own
 * builder, because its names sit inside an address that is itself a parameter and need a second
 * round of encoding. Both builders turn the blanks that remain into "+" as their last step.
 */
#include "ui/views/internet_search.h"

#include <QStringList>
#include <QUrl>
#include <array>

namespace {

// Service n stands at index n - 1, so the order must follow WSearchService. Each template holds
// exactly two '@', the first for the given names and the second for the surname. A blank at the
// end of a template comes out as a trailing "+".
const std::array<WSearchServiceTemplate, 13> kTemplates = {{
    {"Google", "www.google.com", "/search?q=@+@ ", true},
    {"Yahoo", "search.yahoo.com", "/bin/query?p=@+@&hc=0&hs=0", true},
    {"AltaVista", "www.altavista.com", "/cgi-bin/query?q=@+@&kl=XX&pg=q&Translate=on", true},
    {"Northern Lights", "www.northernlight.com", "/nlquery.fcg?cb=0&qr=@+@ ", true},
    {"HotBot", "www.hotbot.com", "/?MT=@+@&SM=MC&DV=0&LG=any&DC=10&DE=2&AM1=MC", true},
    {"Lycos", "www.lycos.com", "/srch/?lpv=1&loc=searchhp&query=@+@ ", true},
    {"Big Foot", "www.bigfoot.com",
     "/bigfoot?where=res-query&FirstName=@&LastName=@&City=&State=&Search=Listing", false},
    {"World Pages", "www.worldpages.com",
     "/whitepages/results.whtml?getResults=true&searchType=name&newSearchURL=.%2Findex.whtml&firstname=@&name=@"
     "&city=&state=&country=US&Submit=Search",
     false},
    {"Excite", "www.excite.com", "/search.gw?search=@+@ ", true},
    {"Dejanews", "www.deja.com", "/dnquery.xp?QRY=@+@&ST=MS&svcclass=dnserver&DBS=2&test=PS", true},
    {"Ancestry", "www.ancestry.com",
     "/cgi-bin/sse.dll?gsfn=@&gsln=@&gspl=1%2CAny+Locality&submit=Search&gl=allgs&prox=1&ti=0", false},
    {"GenSeeker", "www.genseeker.com",
     "/cgi-bin/htsearch?config=&restrict=&exclude=&method=and&format=builtin-long&sort=score&words=@+@ ", false},
    {"RootsWeb", "www.rootsweb.com", "/cgi-bin/metasearch?given=@&surname=@ ", false},
}};

const char* const kFamilySearchHost = "www.familysearch.org";

} // namespace

const WSearchServiceTemplate* SearchServiceTemplate(int n) {
  // The upper bound repeats the array's size, so a new template needs both changed.
  return n >= 1 && n <= 13 ? &kTemplates[static_cast<size_t>(n - 1)] : nullptr;
}

// The encoded result is pure ASCII, so reading it as Latin-1 loses nothing. "Mary Ann" gives
// "Mary+Ann" and "A&B" gives "A%26B".
QString EncodeSearchName(const QString& name) {
  // Everything but the unreserved characters is encoded, "+" and "&"
  // included, so a name can never add a parameter or change one; the
  // blank is kept and becomes "+" with the template's own blanks.
  return QString::fromLatin1(QUrl::toPercentEncoding(name, " ")).replace(QLatin1Char(' '), QLatin1Char('+'));
}

QString BuildSearchUrl(int n, const QString& given, const QString& surname, bool matchAll) {
  const WSearchServiceTemplate* t = SearchServiceTemplate(n);
  if (t == nullptr) return {};
  // Splitting comes before the names go in, so only the template's own '@' marks count. For Google
  // with John, Smith and matchAll, the parts "/search?q=", "+" and " " end up as
  // "/search?q=%22John+Smith%22+".
  const QStringList parts = QString::fromLatin1(t->Template).split(QLatin1Char('@'));
  if (parts.size() != 3) return {};
  const QString q = t->Phrase && matchAll ? QStringLiteral("%22") : QString();
  QString address = QStringLiteral("http://") + QLatin1String(t->Host) + parts[0] + q + EncodeSearchName(given) +
                    parts[1] + EncodeSearchName(surname) + q + parts[2];
  return address.replace(QLatin1Char(' '), QLatin1Char('+'));
}

int YearRangeYears(int rangeIndex) {
  // Item 4 gives 10. Item 0 and an index outside the list both give 0, which the Family Search
  // query writes as an empty range.
  static const int years[7] = {0, 1, 2, 5, 10, 20, 40};
  return rangeIndex >= 0 && rangeIndex < 7 ? years[rangeIndex] : 0;
}

QString BuildFamilySearchUrl(const QString& given, const QString& surname, bool useYear, const QString& yearText,
                             int rangeIndex) {
  // The names stand inside the PAGE parameter, an address encoded once
  // already: they are encoded for that inner query and then once more for
  // the outer one ("&" becomes %2526), blanks as "+".
  auto inner = [](const QString& name) {
    // The first pass turns an apostrophe into "%27" and the second makes that "%2527". Blanks pass
    // through both and are replaced only when the whole address is finished.
    return QString::fromLatin1(QUrl::toPercentEncoding(name, " ")).replace(QLatin1Char('%'), QStringLiteral("%25"));
  };
  QString address = QStringLiteral("http://") + QLatin1String(kFamilySearchHost) +
                    QStringLiteral("/eng/Search/frameset_search.asp?PAGE=AncestorSearchResults.asp%3Ffirst%5Fname%3D") +
                    inner(given) + QStringLiteral("%26last%5Fname%3D") + inner(surname) +
                    QStringLiteral("%26fathers%5Ffirst%5Fname%3D") +
                    QStringLiteral("%26fathers%5Flast%5Fname%3D%26mothers%5Ffirst%5Fname%3D%26mothers%5Flast%5Fname%3D"
                                   "%26spouses%5Ffirst%5Fname%3D%26spouses%5Flast%5Fname%3D%26") +
                    QStringLiteral("from%5Fdate%3D");
  bool numeric = false;
  // Text such as "abt 1850" fails the conversion and leaves the year out, while blanks around
  // "1850" do no harm. Year 1850 with item 3 writes 1850 as the from date and 5 as the range.
  const int year = yearText.trimmed().toInt(&numeric, 10);
  if (useYear && numeric && year != 0) {
    address += QString::number(year) + QStringLiteral("%26to%5Fdate%3D%26date%5Frange%3D");
    if (const int range = YearRangeYears(rangeIndex); range != 0) address += QString::number(range);
  } else {
    address += QStringLiteral("%26to%5Fdate%3D%26date%5Frange%3D");
  }
  address += QStringLiteral("%26standardize%3D%26juris1index%3D%26juris2index%3D%26juris1friendly%3D%26juris2friendly"
                            "%3D%26event%5Findex%3D%26testing%3D%26juris1%3D%26juris2%3D%26juris3%3D");
  return address.replace(QLatin1Char(' '), QLatin1Char('+'));
}
