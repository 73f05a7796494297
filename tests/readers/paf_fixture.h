#pragma once
// Opening generated PAF files in the reader tests: the bytes go to a scratch
// file that the reader chooser opens and loads; the reader's messages are
// recorded instead of shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/date.h"
#include "model/host.h"
#include "readers/paf/paf_collection.h"
#include "readers/reader_chooser.h"
#include "tests/support/paf_sample.h"
#include "tests/support/scratch_dir.h"

namespace qmtest {

class RecordingMessages : public WHost {
public:
  RecordingMessages() { SetHost(this); }
  ~RecordingMessages() override { SetHost(nullptr); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  std::vector<std::string> Messages;
};

class PafFiles {
public:
  // Null (and a test failure) when the chooser refuses the file.
  std::unique_ptr<WPAFCollection> Open(const Bytes& bytes, const std::string& name = "family.paf") {
    std::string path = dir_.PathOf(name);
    WriteBytes(path, bytes);
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
    EXPECT_TRUE(c) << reason;
    if (!c) return nullptr;
    EXPECT_TRUE(c->Open());
    c->AfterOpen();
    return std::unique_ptr<WPAFCollection>(dynamic_cast<WPAFCollection*>(c.release()));
  }
  std::string Path(const std::string& name) const { return dir_.PathOf(name); }

private:
  ScratchDir dir_{"qmpaf"};
};

// The generated sample of the version under test, opened.
class PafSampleTest : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    c_ = files_.Open(MakePafSample(V()).File);
    ASSERT_TRUE(c_);
  }
  int V() const { return GetParam(); }
  PafFiles files_;
  std::unique_ptr<WPAFCollection> c_;
};

inline std::string NameOf(WABSCollection& c, std::int32_t n) {
  auto ind = c.GetIndividual(n);
  return ind ? ind->GetFullNameText(false) : "<none>";
}

} // namespace qmtest
