// PAF sources, repositories with their addresses, and notes read through
// the collection, over generated files of each version.
#include <gtest/gtest.h>

#include "tests/readers/paf_fixture.h"

namespace {

using namespace qmtest;

class PafRecordsTest : public PafSampleTest {};

TEST_P(PafRecordsTest, Sources) {
  auto s = c_->GetSource(1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->GetSourceAuthor(), "Müller");
  EXPECT_EQ(s->GetSourceTitle(), "Title 1");
  EXPECT_EQ(s->GetSourcePublication(), "Publisher");
  EXPECT_EQ(s->GetSourceCallNumber(), "Call 1");
  EXPECT_EQ(s->GetSourceAbbreviation(), "");
  EXPECT_EQ(s->GetSourceRepoNumber(), 1);
  EXPECT_TRUE(s->SourceHasRepo());
  EXPECT_TRUE(s->SourceHasNote());
  EXPECT_EQ(s->GetSourceNote()->GetNoteText(), "Source note");
  // PAF 3 sources have no text; PAF 4 keeps it in a record of its own.
  EXPECT_EQ(s->SourceHasText(), V() != 3);
  auto text = s->GetSourceText();
  if (V() == 3) {
    EXPECT_FALSE(text);
  } else {
    EXPECT_EQ(text ? text->GetNoteText() : "<none>", "Source text");
  }
  EXPECT_EQ(s->GetSourceDescription(), "Müller, Title 1, Publisher, Call 1");

  auto noRepo = c_->GetSource(2);
  EXPECT_EQ(noRepo->GetSourceRepoNumber(), 0);
  EXPECT_FALSE(noRepo->SourceHasRepo());
  EXPECT_FALSE(noRepo->SourceHasNote());
  EXPECT_FALSE(noRepo->SourceHasText());
  EXPECT_EQ(c_->GetSource(40)->GetSourceTitle(), "Title 40");
}

// A PAF 4 source without its source-text record has no text.
TEST(PafRecords, Paf4SourceWithoutTextRecord) {
  PafFiles files;
  PafSample s = MakePafSample(4);
  // No pages of source-text records in map 0.
  Put16(s.File, static_cast<std::size_t>(s.Writer.CountsPage()) * 8192 + 4096 + 2 * (19 - 1), 0);
  auto c = files.Open(s.File);
  ASSERT_TRUE(c);
  auto source = c->GetSource(1);
  EXPECT_FALSE(source->GetSourceText());
  EXPECT_FALSE(source->SourceHasText());
  EXPECT_TRUE(source->SourceHasNote());
}

TEST_P(PafRecordsTest, RepositoriesAndAddresses) {
  auto r = c_->GetRepo(1);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetRepoName(), "Bibliothèque");
  EXPECT_FALSE(r->GetRepoNote());
  auto a = r->GetRepoAddress();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetAddressText(), "Rue 1");
  EXPECT_EQ(a->GetAddressLine1(), "Qué" "bec");
  EXPECT_EQ(a->GetAddressLine2(), "Line 2");
  EXPECT_EQ(a->GetAddressPhone(), "555-0199");
  for (std::string s : {a->GetAddressCity(), a->GetAddressState(), a->GetAddressPostalCode(), a->GetAddressCountry()})
    EXPECT_EQ(s, "");
  EXPECT_EQ(c_->GetRepo(30)->GetRepoName(), "Repository 30");
  EXPECT_FALSE(c_->GetRepo(0));
  EXPECT_FALSE(c_->GetRepo(-1));
  EXPECT_FALSE(c_->GetRepo(28 * 27)); // past every repository page
}

TEST_P(PafRecordsTest, NotesByNumber) {
  // Note pieces are numbered in the order the generator wrote them: the
  // first source's note and text come first.
  EXPECT_EQ(c_->GetNote(1)->GetNoteText(), "Source note");
  EXPECT_EQ(c_->GetNote(2)->GetNoteText(), "Source text");
  auto last = c_->GetNote(c_->GetNoteCount());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->GetNoteText(), "Note of family 159");
}

INSTANTIATE_TEST_SUITE_P(Versions, PafRecordsTest, ::testing::Values(3, 4, 5));

} // namespace
