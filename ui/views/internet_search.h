#pragma once
// The web search addresses of the Internet tab: one template per service,
// with '@' where the given names and the surname go, and the Family Search
// query with its year range. Names are percent-encoded (UTF-8), with
// blanks as "+".
#include <QString>

// Services 1-13 in template order.
enum WSearchService : int {
  SearchGoogle = 1,
  SearchYahoo = 2,
  SearchAltaVista = 3,
  SearchNorthernLights = 4,
  SearchHotBot = 5,
  SearchLycos = 6,
  SearchBigFoot = 7,
  SearchWorldPages = 8,
  SearchExcite = 9,
  SearchDejanews = 10,
  SearchAncestry = 11,
  SearchGenSeeker = 12,
  SearchRootsWeb = 13,
};

struct WSearchServiceTemplate {
  const char* Name;
  const char* Host;
  // Path and query after the host, '@' for the names.
  const char* Template;
  // The names go in quotation marks when all names must match.
  bool Phrase;
};

// Template n (1-13); null outside.
const WSearchServiceTemplate* SearchServiceTemplate(int n);

// A name as it goes into a query: percent-encoded UTF-8, blanks as "+".
QString EncodeSearchName(const QString& name);

// The address of service n for the names; empty when n has no template of
// three parts.
QString BuildSearchUrl(int n, const QString& given, const QString& surname, bool matchAll);

// The Family Search query. The year counts when useYear is set and the text
// reads as a decimal number other than 0; rangeIndex is the year-range
// list's item (0 exact, 1, 2, 5, 10, 20, 40 years).
QString BuildFamilySearchUrl(const QString& given, const QString& surname, bool useYear, const QString& yearText,
                             int rangeIndex);

// The range in years of a year-range item (0 for an unknown item).
int YearRangeYears(int rangeIndex);
