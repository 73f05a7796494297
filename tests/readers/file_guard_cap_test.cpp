// The guard that keeps a cut family file from ending the process holds a
// fixed number of views at once. The largest project a user opens, a TMG
// project of 13 tables and 10 memo files, is guarded whole with room to
// spare; with every slot taken a file still opens and reads, unguarded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/individual.h"
#include "platform/mapped_file_guard.h"
#include "readers/reader_chooser.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

namespace fs = std::filesystem;

// Takes every free slot; the destructor gives them back.
struct TakenSlots {
  std::vector<int> Slots;
  TakenSlots() {
    static char area[64];
    for (int s; (s = GuardMappedView(area, sizeof area)) >= 0 && Slots.size() < 1000000;) Slots.push_back(s);
  }
  ~TakenSlots() {
    for (int s : Slots) UnguardMappedView(s);
  }
  std::size_t Count() const { return Slots.size(); }
};

std::size_t FreeSlots() { return TakenSlots().Count(); }

std::size_t MappedFilesIn(const fs::path& folder) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".dbf" || ext == ".fpt") ++n;
  }
  return n;
}

std::string NamesOf(WABSCollection& c) {
  std::string all;
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i)
    if (auto ind = c.GetIndividual(i)) all += ind->GetDisplayName() + "\n";
  return all;
}

TEST(FileGuardCap, EveryFileOfATmgProjectIsGuardedWithRoomToSpare) {
  qmtest::ScratchDir dir("qmguardcap");
  const std::string project = qmtest::WriteTmgProject(dir.Path().string(), qmtest::TmgSampleProject(200));
  ASSERT_EQ(MappedFilesIn(dir.Path()), 23u);
  const std::size_t before = FreeSlots();
  {
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(project, reason);
    ASSERT_TRUE(c) << reason;
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    const std::size_t open = FreeSlots();
    EXPECT_EQ(before - open, 23u) << "each table and memo file holds one slot";
    // Room for a second project (the file search opens one while the
    // viewer shows another).
    EXPECT_GE(open, 23u);
  }
  EXPECT_EQ(FreeSlots(), before) << "closing gives every slot back";
}

TEST(FileGuardCap, WithEverySlotTakenAProjectStillOpensAndReads) {
  qmtest::ScratchDir dir("qmguardcap");
  const std::string project = qmtest::WriteTmgProject(dir.Path().string(), qmtest::TmgSampleProject(200));
  std::string expected;
  {
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(project, reason);
    ASSERT_TRUE(c && c->Open()) << reason;
    c->AfterOpen();
    expected = NamesOf(*c);
  }
  ASSERT_GT(expected.size(), 200u);
  TakenSlots all;
  ASSERT_GT(all.Count(), 0u);
  ASSERT_LT(GuardMappedView(&all, 1), 0) << "the cap is reached";
  std::string reason;
  std::unique_ptr<WABSCollection> c = OpenCollectionForFile(project, reason);
  ASSERT_TRUE(c && c->Open()) << reason;
  c->AfterOpen();
  EXPECT_EQ(NamesOf(*c), expected);
  EXPECT_FALSE(c->CheckFileChanged());
}

} // namespace
