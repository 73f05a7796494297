#include "readers/file_date.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

std::string FileDateText(const std::string& fileName) {
  struct stat st {};
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0 || st.st_mtime <= 0) return {};
  std::tm tm {};
  if (!::localtime_r(&st.st_mtime, &tm)) return {};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d %s %04d, %d:%02d %s", tm.tm_mday, kMonths[tm.tm_mon % 12],
                tm.tm_year + 1900, hour12, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
  return buf;
}
