// The toolbar's quick-find field: each mode's search as the user types,
// Find Next and Find Previous through the run of matches, the field
// following the navigator, the type button, the lists following a chosen
// island, and the Quick Find and Advanced Find commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "tests/support/fake_collection.h"
#include "tests/support/script_people.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/find_dialog.h"
#include "ui/dialogs/quick_find_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/window/viewer_profile.h"

namespace {

// Records 1-7 are the names the searches are about; record 8 is @I12@;
// records 9-25 fill the file up to 25. John, Mary and their daughter Joan
// form the one island of more than one person.
QByteArray FamilyFile() {
  QByteArray g = "0 HEAD\n1 CHAR ASCII\n";
  const char* const names[] = {"John /Smith/", "Mary /Smith/",     "Anna /Brown/",      "Joan /Smith/",
                               "Jack /Smithers/", "Joe /Smith/", "Jonas /Smithers/"};
  for (int i = 0; i < 7; ++i)
    g += "0 @I" + QByteArray::number(i + 1) + "@ INDI\n1 NAME " + names[i] + "\n";
  g += "0 @I12@ INDI\n1 NAME Zed /Young/\n";
  for (int i = 13; i <= 29; ++i) g += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Pat /Zz/\n";
  g += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I4@\n0 TRLR\n";
  return g;
}

// Answers the find dialogs with a chosen individual, or cancels them.
class FindPrompts : public WRecordingPrompts {
public:
  int Choose = 0; // 0: cancel
  QStringList Dialogs;
  int RunModal(QDialog* dialog) override {
    if (auto* quick = qobject_cast<TdlgQuickFind*>(dialog)) {
      Dialogs << "quick";
      if (Choose) quick->SetSelectedIndex(Choose);
    } else if (auto* find = qobject_cast<TWFindDlg*>(dialog)) {
      Dialogs << "find";
      if (Choose) find->SetSelectedIndex(Choose);
    }
    return Choose ? QDialog::Accepted : QDialog::Rejected;
  }
};

class QuickFindFieldTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  FindPrompts prompts;
  std::unique_ptr<TDiziAppForm> w;

  void SetUp() override {
    SetPrompts(&prompts);
    w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), QStringList{});
    w->FormShow();
    ASSERT_TRUE(w->OpenGenealogyFile(env.WriteFile("family.ged", FamilyFile()), 0));
  }
  void TearDown() override {
    w.reset();
    SetPrompts(nullptr);
  }
  void Mode(int item) { w->QuickFindTypeButton()->ChooseItem(item); }
  void Type(const QString& text) { w->FindField()->setText(text); }
  int Active() const { return w->IndScroll()->GetActiveIndividual(); }
  void Run(const char* action) { w->Action(QString::fromLatin1(action))->trigger(); }
  // The individuals Find Next (or Previous) goes to, one press each.
  std::vector<int> Presses(const char* action, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      Run(action);
      out.push_back(Active());
    }
    return out;
  }
};

TEST_F(QuickFindFieldTest, IndexModeGoesToTheNumberAndIgnoresEverythingElse) {
  Mode(1);
  EXPECT_EQ(w->QuickFindTypeButton()->CaptionText(), "Find Index:");
  const struct {
    const char* text;
    int expected; // 3: stays where it was
  } cases[] = {{"25", 25}, {"abc", 3}, {"-", 3}, {"1.5", 3}, {"0", 3}, {"-4", 3}};
  for (const auto& c : cases) {
    w->IndScroll()->SetActiveIndividual(3);
    Type(QString::fromLatin1(c.text));
    EXPECT_EQ(Active(), c.expected) << c.text;
  }
  // Find Next does nothing here, and the field keeps working.
  Type("5");
  Run("ActMenuFindNext");
  Run("ActToolFindPrev");
  EXPECT_EQ(Active(), 5);
  Type("6");
  EXPECT_EQ(Active(), 6);
}

TEST_F(QuickFindFieldTest, RecordIdModeAddsTheGedcomPrefixButNotForPaf) {
  Mode(2);
  EXPECT_EQ(w->QuickFindTypeButton()->CaptionText(), "Find REF:");
  Type("12");
  EXPECT_EQ(Active(), 8); // @I12@ is the eighth record
  Type("");
  Type("I5");
  EXPECT_EQ(Active(), 5);

  // A PAF file's record numbers are looked up as typed.
  w->IndScroll()->AttachCollection(nullptr);
  auto paf = std::make_unique<qmtest::FakeCollection>();
  for (int i = 1; i <= 9; ++i) paf->Person("A /B/");
  paf->PersonData(4)->ID = "12";
  paf->PersonData(7)->ID = "I12";
  paf->Kind() = FileKindPAF;
  w->OpenCollection = std::move(paf);
  w->ResetFindState();
  w->IndScroll()->AttachCollection(w->OpenCollection.get());
  Type("");
  Type("12");
  EXPECT_EQ(Active(), 4);
  w->IndScroll()->AttachCollection(nullptr);
  w->ResetFindState();
  w->OpenCollection.reset();
}

TEST_F(QuickFindFieldTest, SurnameModeFindsTheFirstMatchAndStepsThroughTheRun) {
  Mode(3);
  Type("smi, jo");
  // Surname order: Brown Anna, Smith Joan, Smith Joe, Smith John, Smith Mary, ...
  EXPECT_EQ(Active(), 4);
  EXPECT_EQ(w->FindAnchorRow, 2);
  EXPECT_TRUE(w->Action("ActToolFindNext")->isEnabled());
  EXPECT_EQ(Presses("ActToolFindNext", 3), (std::vector<int>{6, 1, 4})); // back to the first after the last
  // Previous at the first match goes to the last of the run, then back.
  EXPECT_EQ(Presses("ActMenuFindPrev", 3), (std::vector<int>{1, 6, 4}));
  // A text no one has stops at the place it would sort.
  Type("smithe");
  EXPECT_EQ(Active(), 5);
  EXPECT_EQ(Presses("ActToolFindNext", 2), (std::vector<int>{7, 5}));
}

TEST_F(QuickFindFieldTest, GivenNameModeAndTheFieldFollowingTheNavigator) {
  Mode(4);
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::QFind), 4);
  Type("jo");
  // Full-name order: ..., Jack Smithers, Joan Smith, Joe Smith, John Smith, Jonas Smithers, Mary Smith, ...
  EXPECT_EQ(Active(), 4);
  EXPECT_EQ(Presses("ActToolFindNext", 4), (std::vector<int>{6, 1, 7, 4}));
  EXPECT_EQ(Presses("ActToolFindPrev", 1), (std::vector<int>{7}));

  // Moving the navigator puts the new individual's given name in the field
  // and starts the stepping afresh from it.
  w->IndScroll()->SetActiveIndividual(2);
  EXPECT_EQ(w->FindField()->text(), "Mary");
  EXPECT_EQ(w->FindAnchorRow, 0);
  w->IdleUpdate();
  EXPECT_TRUE(w->Action("ActToolFindNext")->isEnabled());
  Run("ActToolFindNext"); // Mary is the only Mary: it stays with her
  EXPECT_EQ(Active(), 2);
  EXPECT_NE(w->FindAnchorRow, 0);

  // The other modes fill the field from the navigator as well.
  Mode(3);
  EXPECT_EQ(w->FindField()->text(), "Smith");
  Mode(2);
  EXPECT_EQ(w->FindField()->text(), "2"); // the reader's ID, typed back as it stands
  Mode(1);
  EXPECT_EQ(w->FindField()->text(), "2");
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::QFind), 1);
}

TEST_F(QuickFindFieldTest, NamesOfEveryScriptAreFoundWhateverTheCaseTyped) {
  ASSERT_TRUE(w->OpenGenealogyFile(env.WriteFile("scripts.ged", QByteArray::fromStdString(qmtest::ScriptPeopleGedcom())), 0));
  const struct {
    int mode;
    const char* typed; // UTF-8
    int expected;
  } cases[] = {
      {4, "łuk", 1},         {4, "ŁUK", 1},          {4, "Łuk", 1},      {4, "antonín", 2},
      {4, "ИВАН", 3},        {4, "γιώργος", 4},      {4, "דוד", 5},       {4, "泽", 6},
      {4, "minh", 7},        {4, "šár", 8},          {4, "ŠÁRKA", 8},    {3, "wiś", 1},
      {3, "WIŚNIEWSKI", 1},  {3, "dvořák, ant", 2},  {3, "петров", 3},   {3, "ΠΑΠΑΔΌΠΟΥΛΟΣ", 4},
      {3, "כהן", 5},         {3, "毛", 6},           {3, "NGUYỄN", 7},   {3, "œhlen", 8},
  };
  for (const auto& c : cases) {
    Mode(c.mode);
    Type("");
    w->IndScroll()->SetActiveIndividual(c.expected == 1 ? 2 : 1);
    Type(QString::fromUtf8(c.typed));
    EXPECT_EQ(Active(), c.expected) << c.typed;
  }
}

TEST_F(QuickFindFieldTest, TheListsFollowAChosenIsland) {
  CollectionAnalysis(*w->OpenCollection).CalcIslands();
  CollectionAnalysis(*w->OpenCollection).SelectIsland(1); // John, Mary and Joan
  w->ResetFindState();
  Mode(3);
  Type("smi, jo");
  EXPECT_EQ(Active(), 4);
  // Joe is not in the island: Next goes from Joan to John, then back.
  EXPECT_EQ(Presses("ActToolFindNext", 2), (std::vector<int>{1, 4}));
  EXPECT_EQ(w->FindList->Count(), 3);
}

TEST_F(QuickFindFieldTest, TheFindDialogsMoveToTheChosenIndividual) {
  Mode(3);
  Type("smi, jo");
  Run("ActToolFindNext"); // Joe
  prompts.Choose = 0;
  Run("ActMenuQuickFind"); // cancelled: nothing moves
  EXPECT_EQ(Active(), 6);
  // Stepping goes on in the field's own list after a dialog.
  Run("ActToolFindPrev");
  EXPECT_EQ(Active(), 4);
  prompts.Choose = 7;
  Run("ActToolQuickFind");
  EXPECT_EQ(Active(), 7);
  prompts.Choose = 3;
  Run("ActMenuFind");
  EXPECT_EQ(Active(), 3);
  prompts.Choose = 5;
  Run("ActToolFind");
  EXPECT_EQ(Active(), 5);
  EXPECT_EQ(prompts.Dialogs, (QStringList{"quick", "quick", "find", "find"}));
}

} // namespace
