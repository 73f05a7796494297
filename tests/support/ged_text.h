// A GEDCOM file given as text, read as the viewer reads a file it opens.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "readers/gedcom/ged_collection.h"

namespace qmtest {

inline std::unique_ptr<WGEDCollection> OpenGedText(const std::string& text) {
  auto c = WGEDCollection::FromText(text);
  EXPECT_TRUE(c->Open());
  c->AfterOpen();
  return c;
}

} // namespace qmtest
