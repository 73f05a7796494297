#pragma once
// One letter of each code page a family file's table may be written in, at
// a byte where that page differs from the pages nearest it (the DOS pages
// among themselves, the Windows pages among themselves), with the letter as
// the page's published chart gives it.
#include <string>
#include <vector>

namespace qmtest {

struct CodePageSample {
  int CodePage;
  std::string Bytes; // the letter in the code page
  std::string Utf8;  // the same letter in UTF-8
  const char* What;
};

const std::vector<CodePageSample>& CodePageSamples();
// The sample of a code page; nullptr for a page without one.
const CodePageSample* CodePageSampleOf(int codePage);

} // namespace qmtest
