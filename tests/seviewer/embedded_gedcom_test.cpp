// Taking the carried GEDCOM file out of a self-viewing file: the mark check
// of the stub's own file, the expansion into a held temporary file, damaged
// payloads refused with a message and without a temporary file left, and
// the creation date as the sender page shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/selfview/qm_make_se.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/trailer_reader.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using qmtest::Bytes;

const std::string kSample = QM_SOURCE_DIR "/samples/tarnwick.ged";

class EmbeddedGedcomTest : public ::testing::Test {
protected:
  qmtest::ScratchDir Scratch{"qmembed"};
  qmtest::ScopedTempFolder Tmp{Scratch.Path() / "tmp"};
  // A self-viewing file of the sample behind a small stand-in stub.
  std::string Build() {
    const std::string stub = Scratch.PathOf("stub");
    qmtest::WriteBytes(stub, Bytes{'#', '!', 's', 't', 'u', 'b', '\n'});
    const std::string out = Scratch.PathOf("QM-tarnwick");
    WQMMakeSE make;
    make.SetSenderInfo("tarnwick.ged", "Tarnwick", "Ann Lee", "ann@example.org", "", "", "", "", "Hello");
    make.SetViewOptions(3, true);
    make.SetSourceFile(kSample);
    make.SetOutputFile(out);
    make.SetStubFile(stub);
    EXPECT_TRUE(make.BuildSelfViewer({}));
    return out;
  }
  std::vector<fs::path> TempFiles() const { return Tmp.Files(); }
};

TEST_F(EmbeddedGedcomTest, ExpandsToTheSameBytesAndDeletesTheArchiveCopy) {
  const std::string file = Build();
  EXPECT_TRUE(EndsWithGedcomMark(file));
  SelfViewerTrailer trailer;
  ASSERT_TRUE(ReadSelfViewerTrailer(file, trailer));
  {
    WTempFile gedcom = ExpandEmbeddedGedcom(file, trailer);
    EXPECT_EQ(qmtest::ReadBytes(gedcom.Path().string()), qmtest::ReadBytes(kSample));
    // Only the expanded file is there while it is held; a sweep keeps it.
    EXPECT_EQ(TempFiles(), std::vector<fs::path>{gedcom.Path()});
    EXPECT_EQ(DeleteStaleTempFiles(), 0);
  }
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(EmbeddedGedcomTest, MarkCheckRefusesFilesWithoutTheMark) {
  const std::string file = Build();
  Bytes bytes = qmtest::ReadBytes(file);
  const std::string plain = Scratch.PathOf("plain");
  qmtest::WriteBytes(plain, Bytes{'#', '!', 's', 't', 'u', 'b', '\n'});
  const std::string cut = Scratch.PathOf("cut");
  qmtest::WriteBytes(cut, Bytes(bytes.begin(), bytes.end() - 1));
  const std::string tiny = Scratch.PathOf("tiny");
  qmtest::WriteBytes(tiny, Bytes{0xEF, 0xBE, 0xAD});
  for (const std::string& p : {plain, cut, tiny, Scratch.PathOf("missing")}) EXPECT_FALSE(EndsWithGedcomMark(p)) << p;
  // Just the mark is enough for the check at start; the trailer is checked
  // on its own before it is used.
  const std::string mark = Scratch.PathOf("mark");
  qmtest::WriteBytes(mark, Bytes{'x', 0xEF, 0xBE, 0xAD, 0xDE});
  EXPECT_TRUE(EndsWithGedcomMark(mark));
  SelfViewerTrailer t;
  EXPECT_FALSE(ReadSelfViewerTrailer(mark, t));
}

TEST_F(EmbeddedGedcomTest, DamagedPayloadsFailWithAMessageAndLeaveNoTemporaryFile) {
  const std::string file = Build();
  const Bytes good = qmtest::ReadBytes(file);
  SelfViewerTrailer trailer;
  ASSERT_TRUE(ReadSelfViewerTrailer(file, trailer));
  const std::size_t archive = trailer.ArchiveOffset;
  const std::size_t trailerAt = good.size() - SelfViewerTrailer::Size;
  ASSERT_GT(trailerAt - archive, 200u);
  struct Case {
    const char* what;
    std::function<Bytes()> make;
  } cases[] = {
      {"a bit flipped in the coded data", [&] {
         Bytes b = good;
         b[archive + (trailerAt - archive) / 2] ^= 0x10;
         return b;
       }},
      {"a bit flipped in the block header", [&] {
         Bytes b = good;
         b[archive + 8] ^= 0x01;
         return b;
       }},
      {"coded data cut out, trailer kept", [&] {
         Bytes b = good;
         b.erase(b.begin() + static_cast<long>(archive + 60), b.begin() + static_cast<long>(trailerAt - 20));
         return b;
       }},
  };
  for (const Case& c : cases) {
    const std::string damaged = Scratch.PathOf("damaged");
    qmtest::WriteBytes(damaged, c.make());
    SelfViewerTrailer t;
    // The trailer still points at a sound archive start: the damage is
    // found by the expansion.
    ASSERT_TRUE(ReadSelfViewerTrailer(damaged, t)) << c.what;
    try {
      WTempFile gedcom = ExpandEmbeddedGedcom(damaged, t);
      ADD_FAILURE() << c.what << ": expanded without an error";
    } catch (const EEmbeddedGedcomError& e) {
      EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << c.what << ": " << e.what();
    }
    EXPECT_TRUE(TempFiles().empty()) << c.what;
  }
}

TEST_F(EmbeddedGedcomTest, AnOffsetThatMissesTheArchiveIsASignatureError) {
  const std::string file = Build();
  SelfViewerTrailer trailer;
  ASSERT_TRUE(ReadSelfViewerTrailer(file, trailer));
  trailer.ArchiveOffset -= 1;
  try {
    WTempFile gedcom = ExpandEmbeddedGedcom(file, trailer);
    ADD_FAILURE() << "expanded from the wrong offset";
  } catch (const EEmbeddedGedcomError& e) {
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(TempFiles().empty());
}

TEST(TrailerDate, FormatsLikeTheSenderPage) {
  // 28 September 2001 is day 37162 after 30 December 1899 (a Friday).
  const double friday1307 = 37162 + (13 * 60 + 7) / 1440.0;
  EXPECT_EQ(FormatTrailerDate(friday1307, false), "Friday, Sep 28, 2001, 01:07 PM");
  EXPECT_EQ(FormatTrailerDate(friday1307, true), "Fri, Sep 28, 2001, 01:07 PM");
  struct {
    double days;
    const char* text;
  } cases[] = {
      {0.0, "Sat, Dec 30, 1899, 12:00 AM"},
      {36526 + 0.5, "Sat, Jan 1, 2000, 12:00 PM"},           // noon
      {36526 + 59 + 23.0 / 24 + 59.0 / 1440, "Tue, Feb 29, 2000, 11:59 PM"}, // leap day
      {45292.75, "Mon, Jan 1, 2024, 06:00 PM"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTrailerDate(c.days, true), c.text) << c.days;
}

} // namespace
