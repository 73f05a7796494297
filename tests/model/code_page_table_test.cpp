// Every code page the readers convert from, each at a byte where it differs
// from its neighbours: a page read with another page's converter shows
// another letter ("SmÑth" for "Smąth").
#include <gtest/gtest.h>

#include "model/text_utils.h"
#include "tests/support/code_page_samples.h"

namespace {

TEST(CodePageTable, EveryPageConvertsItsOwnLetter) {
  for (const qmtest::CodePageSample& s : qmtest::CodePageSamples()) {
    SCOPED_TRACE(std::to_string(s.CodePage) + ", " + s.What);
    EXPECT_TRUE(IsKnownCodePage(s.CodePage));
    EXPECT_EQ(CodePageToUtf8("Sm" + s.Bytes + "th", s.CodePage), "Sm" + s.Utf8 + "th");
  }
}

TEST(CodePageTable, PagesNotConvertedReadAsWindows1252) {
  // (ISO-8859-16, 28606, is a set ICU's data does not hold.)
  for (int page : {0, 620, 895, 10006, 10007, 10029, 28606, 65001}) {
    SCOPED_TRACE(page);
    EXPECT_FALSE(IsKnownCodePage(page));
    EXPECT_EQ(CodePageToUtf8("Sm\x80th", page), "Sm\xE2\x82\xACth");
  }
}

} // namespace
