// The highlighting panel in the main window, on the sample file: a
// condition recolours the views, the navigator walks the matches, the
// highlighted list holds exactly them, and opening a file starts afresh.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QApplication>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "model/analysis/highlight_consts.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/settings.h"
#include "tests/ui/qt_app.h"
#include "ui/conditions/condition_editor.h"
#include "ui/conditions/condition_options.h"
#include "ui/conditions/condition_row.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/panels/highlight_text_panel.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/window/viewer_profile.h"
#include "ui/views/individual_view.h"
#include "ui/views/list_view.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");
// The women of the sample (their "1 SEX F" lines), by individual number.
const std::set<int> kWomen = {2, 3, 5, 7, 9, 11, 14, 17, 18, 20, 24, 26, 27, 29, 30};

struct HighlightingWindowTest : ::testing::Test {
  WTestEnvironment env;
  std::unique_ptr<TDiziAppForm> w;
  HighlightingWindowTest() {
    WOptions::SetOptionBool(WOptions::HLText, true);
    w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), QStringList{kSample});
    w->show();
    w->FormShow();
  }
  WHLGuiColMan& editor() { return *w->HighlightingPage()->Editor(); }
  void Choose(int row, int kind) {
    const auto& kinds = editor().OfferedKinds();
    editor().ConditionRowAt(row)->ChooseEntry(
        static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin()));
  }
  // Row 0 asks for women: kind 17 (sex) with "F".
  void HighlightWomen() {
    Choose(0, 17);
    static_cast<WHLOptSex*>(editor().ConditionRowAt(0)->OptionPanel())->List()->setCurrentIndex(1);
    // The list's own choice signal stands for the user's pick.
    emit static_cast<WHLOptSex*>(editor().ConditionRowAt(0)->OptionPanel())->List()->activated(1);
  }
};

TEST_F(HighlightingWindowTest, AConditionRecoloursTheViewsAndTheNavigatorWalksIt) {
  ASSERT_NE(w->OpenCollection, nullptr);
  ASSERT_EQ(w->OpenCollection->GetIndividualCount(), 31);
  EXPECT_EQ(w->LeftPanelContent(3), w->HighlightingPage());
  EXPECT_EQ(editor().GetConditionCount(), 1); // "1" written on open
  EXPECT_EQ(w->HighlightGroup, nullptr);
  EXPECT_FALSE(w->HighlightTextPanel()->isVisible());

  w->MenuTabClick(2); // Individual
  w->IndScroll()->SetActiveIndividual(1);
  for (const IndInfoRec& r : w->IndividualPage()->Rows()) EXPECT_EQ(r.BackColor, 16777215u);

  HighlightWomen();
  EXPECT_EQ(editor().HLStrings(), "+17:F");
  ASSERT_NE(w->HighlightGroup, nullptr);
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(w->HighlightGroup->IsHighlighted(i), kWomen.count(i) == 1) << i;
  EXPECT_TRUE(w->HighlightTextPanel()->isVisible());
  EXPECT_EQ(w->HighlightTextPanel()->Text(), "Highlight Individuals: female");

  // William's page: his wife and daughters in the highlight colour, the men white.
  int coloured = 0;
  for (const IndInfoRec& r : w->IndividualPage()->Rows()) {
    if (r.RecNo == 0) continue;
    EXPECT_EQ(r.BackColor, kWomen.count(r.RecNo) ? 65535u : 16777215u) << r.RecNo;
    coloured += kWomen.count(r.RecNo) ? 1 : 0;
  }
  EXPECT_GT(coloured, 0);

  // Next and previous highlighted walk the women in order.
  std::vector<int> walked;
  for (int k = 0; k < 15; ++k) {
    w->IndScroll()->NextHighlighted();
    walked.push_back(w->IndScroll()->GetActiveIndividual());
  }
  EXPECT_EQ(walked, std::vector<int>(kWomen.begin(), kWomen.end()));
  w->IndScroll()->PrevHighlighted();
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 29);

  // The highlighted list built on the window's group holds exactly them.
  WColHLIterator list(std::string(), w->HighlightGroup.get(), w->OpenCollection.get(), 31);
  std::set<int> listed;
  for (int r = 1; r <= list.Count(); ++r) listed.insert(list.IndividualAt(r));
  EXPECT_EQ(listed, kWomen);

  // Negated: the men. The group object stays the same; it is rebuilt in place.
  WHighlightGroup* before = w->HighlightGroup.get();
  editor().ConditionRowAt(0)->NegateClick();
  EXPECT_EQ(w->HighlightGroup.get(), before);
  for (int i = 1; i <= 31; ++i) EXPECT_EQ(w->HighlightGroup->IsHighlighted(i), kWomen.count(i) == 0) << i;
}

TEST_F(HighlightingWindowTest, ThreeConditionsAndApplyMode) {
  WOptions::SetOptionBool(WOptions::HLManual, true);
  w->OpenGenealogyFile(kSample, 0); // the same file: nothing reopens
  w->HighlightingPage()->SetApplyMode(true);
  HighlightWomen();
  EXPECT_EQ(w->HighlightGroup, nullptr);
  EXPECT_EQ(w->HighlightTextPanel()->Text(), "Highlight Individuals: Please press the Apply button");
  editor().AddConditionRow();
  Choose(1, 29); // surname contains ...
  static_cast<WHLOptString*>(editor().ConditionRowAt(1)->OptionPanel())->Edit()->setText("Tarnwick");
  editor().AddConditionRow();
  Choose(2, 2);
  editor().BoolRowAt(2)->Click();
  EXPECT_EQ(editor().HLStrings(), "+17:F;A;+29:1Tarnwick;O;+2");
  editor().ApplyClick();
  ASSERT_NE(w->HighlightGroup, nullptr);
  EXPECT_FALSE(editor().HasPendingChanges());
  // Women named Tarnwick: Mary (5), Amélie (7), Ann (11), Florence (20) and
  // the later ones of the file with that surname.
  for (int i : {5, 7, 11, 20}) EXPECT_TRUE(w->HighlightGroup->IsHighlighted(i)) << i;
  for (int i : {1, 2, 3, 4, 9}) EXPECT_FALSE(w->HighlightGroup->IsHighlighted(i)) << i;
}

TEST_F(HighlightingWindowTest, TheOptionHidesTheStripAndANewFileStartsAfresh) {
  HighlightWomen();
  ASSERT_TRUE(w->HighlightTextPanel()->isVisible());
  WOptions::SetOptionBool(WOptions::HLText, false);
  w->HighlightingPage()->UpdateHighlightText();
  EXPECT_FALSE(w->HighlightTextPanel()->isVisible());
  WOptions::SetOptionBool(WOptions::HLText, true);

  const QString copy = QDir(env.Path()).filePath("copy.ged");
  QFile::copy(kSample, copy);
  ASSERT_TRUE(w->OpenGenealogyFile(copy, 0));
  EXPECT_EQ(w->HighlightGroup, nullptr);
  EXPECT_EQ(editor().GetConditionCount(), 1);
  EXPECT_EQ(editor().ConditionRowAt(0)->Kind(), 1);
  EXPECT_EQ(editor().FindContext().Collection, w->OpenCollection.get());
  EXPECT_FALSE(w->HighlightTextPanel()->isVisible());
}

// The List view's rows by individual, with their background colours.
std::map<int, QColor> ListRows(TListPage& page) {
  std::map<int, QColor> rows;
  for (int r = 0; r < page.ListIndGrid()->RowCount(); ++r)
    rows[page.Source().IndividualAt(r + 1)] =
        page.ListIndGrid()->Model().index(r, 0).data(Qt::BackgroundRole).value<QColor>();
  return rows;
}

TEST_F(HighlightingWindowTest, TheListViewRecoloursAndTheHighlightedTabListsTheMatches) {
  // The individual panels see the window's find lists and open its chooser.
  for (WColSortIterator* list : editor().FindContext().Lists) EXPECT_NE(list, nullptr);
  EXPECT_TRUE(static_cast<bool>(editor().FindContext().PickIndividual));

  auto* list = dynamic_cast<TListPage*>(w->Page(PageList));
  ASSERT_NE(list, nullptr);
  w->MenuTabClick(6); // List
  std::map<int, QColor> before = ListRows(*list);
  ASSERT_EQ(before.size(), 31u);
  for (const auto& [i, colour] : before) EXPECT_EQ(colour, QColor(Qt::white)) << i;

  HighlightWomen(); // the List view is showing: it recolours at once
  const std::map<int, QColor> after = ListRows(*list);
  ASSERT_EQ(after.size(), 31u);
  const QColor match = after.at(*kWomen.begin());
  EXPECT_NE(match, QColor(Qt::white));
  for (const auto& [i, colour] : after) EXPECT_EQ(colour, kWomen.count(i) ? match : QColor(Qt::white)) << i;

  w->MenuTabClick(7); // Highlighted: the same page, holding the women only
  std::set<int> listed;
  for (const auto& [i, colour] : ListRows(*list)) listed.insert(i);
  EXPECT_EQ(listed, kWomen);
  EXPECT_EQ(list->ListCountLab()->text(), "15 Individuals");

  // Negated in place: the Highlighted tab now lists the men.
  editor().ConditionRowAt(0)->NegateClick();
  listed.clear();
  for (const auto& [i, colour] : ListRows(*list)) listed.insert(i);
  EXPECT_EQ(listed.size(), 16u);
  for (int i : listed) EXPECT_EQ(kWomen.count(i), 0u) << i;
}

// A page whose fill lets the loop run, as the highlighted list's does; the
// test decides what the user does meanwhile.
class PumpingPage : public TViewPage {
public:
  std::function<void()> meanwhile;
  std::vector<bool> groupSeen; // the group existed at each fill
  void FillPage(const WViewContext& c) override {
    groupSeen.push_back(c.Highlighter != nullptr);
    if (meanwhile) {
      auto once = std::move(meanwhile);
      meanwhile = nullptr;
      once();
    }
  }
};

TEST_F(HighlightingWindowTest, ChangesAndClosingWaitForAPageThatReadsTheGroup) {
  auto* page = new PumpingPage;
  w->RegisterPage(PageList, page);
  HighlightWomen();
  w->MenuTabClick(6); // List
  ASSERT_FALSE(page->groupSeen.empty());
  EXPECT_TRUE(page->groupSeen.back());

  // A condition change while the page fills waits for the fill's end.
  page->meanwhile = [this] {
    editor().ConditionRowAt(0)->NegateClick();
    EXPECT_TRUE(w->HighlightGroup->IsHighlighted(2)); // still the women
  };
  w->RefreshActiveView();
  EXPECT_FALSE(w->HighlightGroup->IsHighlighted(2));
  EXPECT_TRUE(w->HighlightGroup->IsHighlighted(1));

  // Closing during the fill is deferred, then done.
  page->meanwhile = [this] {
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
  };
  w->RefreshActiveView();
  EXPECT_TRUE(w->isVisible());
  QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
}

} // namespace
