// The highlighting panel: the strip that says what is highlighted, and the
// panel's road from a condition change to the highlight group.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "model/analysis/highlight_consts.h"
#include "model/settings.h"
#include "model/wait.h"
#include "tests/support/fake_collection.h"
#include "ui/conditions/condition_editor.h"
#include "ui/conditions/condition_row.h"
#include "ui/panels/highlighting_panel.h"

#include "tests/ui/qt_app.h"
#include "ui/panels/highlight_text_panel.h"

// Follows the highlighting strip from its wording, through its height, to the whole road: a choice
// in an editor row makes the panel ask its host for a group, and the strip then shows the host's
// description. FakeWindow plays the host and records each request, and PanelFixture joins it to a
// real panel and strip. Several tests change a condition from inside a running calculation, so the
// order of the recorded strings is what they check. PrintTo stands outside the unnamed namespace
// so that gtest finds it by QString's own namespace and prints failures as readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

TEST(HighlightText, WhatTheStripSays) {
  // The cases show an order of precedence: a disabled strip is empty, then pending changes win
  // even over a description, then a missing group gives nothing. With a group but no description,
  // two rows ask for a condition, while one row or none stays silent.
  const struct {
    bool enabled, pending, group;
    const char* description;
    int rows;
    const char* expected;
  } cases[] = {
      {false, true, true, "Born before 1850", 3, ""},
      {true, true, true, "Born before 1850", 1, "Please press the Apply button"},
      {true, true, false, "", 0, "Please press the Apply button"},
      {true, false, false, "", 2, ""},
      {true, false, true, "Born before 1850", 1, "Born before 1850"},
      {true, false, true, "", 2, "Please select a condition"},
      {true, false, true, "", 1, ""},
      {true, false, true, "", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HighlightDescriptionText(c.enabled, c.pending, c.group, c.description, c.rows), c.expected)
        << c.enabled << c.pending << c.group << " " << c.description << " " << c.rows;
}

TEST(HighlightText, PanelHeightFollowsTheLines) {
  WTestEnvironment env;
  QWidget host;
  THighlightTextPanel panel(&host);
  // A child widget counts as visible only while its parent is shown, so without this the isVisible
  // checks below would fail for any text.
  host.show();
  EXPECT_FALSE(panel.isVisible());
  const struct {
    const char* text;
    // Each line adds 14 to a base of 5: 19 for one line, 33 for two, 47 for three. The pair \r\n
    // counts as one break.
    int lines, height;
  } cases[] = {{"Surname contains SMITH", 1, 19},
               {"Surname contains SMITH\r\nAND sex is female", 2, 33},
               {"a\r\nb\r\nc", 3, 47}};
  for (const auto& c : cases) {
    panel.ShowText(c.text);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.LineCount(), c.lines) << c.text;
    EXPECT_EQ(panel.height(), c.height) << c.text;
  }
  panel.ShowText("Surname contains SMITH");
  EXPECT_EQ(panel.Text(), "Highlight Individuals: Surname contains SMITH");
  panel.ShowText("");
  EXPECT_FALSE(panel.isVisible());
}

// A window that records what the page asks of it.
struct FakeWindow : WHighlightingHost {
  bool open = true;
  bool group = false;
  std::vector<std::string> calculated;
  int changed = 0;
  // -1 means no calculation has run yet, which a real depth of 0 could not tell.
  int waitDepthSeen = -1;
  std::function<void()> duringCalculation;
  bool HighlightFileOpen() override { return open; }
  bool HasHighlightGroup() override { return group; }
  void CalculateHighlightGroup(const std::string& conditions) override {
    // Set even for empty conditions and never cleared, so a group can exist without a description.
    group = true;
    calculated.push_back(conditions);
    waitDepthSeen = WaitDepth();
    if (duringCalculation) {
      // Taken out and cleared before the call, because the callback may lead to another
      // calculation, which must not run it again.
      auto once = std::move(duringCalculation);
      duringCalculation = nullptr;
      once();
    }
  }
  std::string HighlightDescription() override {
    return calculated.empty() || calculated.back().empty() ? std::string() : "cond " + calculated.back();
  }
  void HighlightsChanged() override { ++changed; }
};

struct PanelFixture : ::testing::Test {
  WTestEnvironment env;
  FakeWindow window;
  // Declared after window and so destroyed before it: the page parented here holds a reference to
  // window.
  QWidget host;
  THighlightTextPanel* text = new THighlightTextPanel(&host);
  THighlightingPanel* page = new THighlightingPanel(window, text, &host);
  PanelFixture() {
    // With this option off the strip stays hidden whatever the conditions are.
    WOptions::SetOptionBool(WOptions::HLText, true);
    host.show();
  }
  WHLGuiColMan& editor() { return *page->Editor(); }
  // Chooses the kind in row i as the user does.
  void Choose(int i, int kind) {
    const auto& kinds = editor().OfferedKinds();
    // ChooseEntry wants a position in the offered list, not the kind itself. A kind that is not
    // offered would give the position past the end.
    editor().ConditionRowAt(i)->ChooseEntry(static_cast<int>(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin()));
  }
};

using HighlightingPanelTest = PanelFixture;

TEST_F(HighlightingPanelTest, AChangeComputesTheGroupBehindAWaitWindow) {
  // The null collection does not matter here: whether a file is open is answered by window.open.
  page->BindFile(nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(editor().GetConditionCount(), 1);
  EXPECT_TRUE(window.calculated.empty()); // opening a file computes nothing
  Choose(0, 2);
  ASSERT_EQ(window.calculated, std::vector<std::string>{"+2"});
  // The depth is 1 inside the calculation and 0 after it, so the wait is opened and closed in
  // balance.
  EXPECT_EQ(window.waitDepthSeen, 1);
  EXPECT_EQ(WaitDepth(), 0);
  EXPECT_EQ(window.changed, 1);
  EXPECT_EQ(text->Text(), "Highlight Individuals: cond +2");
  EXPECT_FALSE(editor().IsBusy());

  // A second row without a kind: the group has no description.
  editor().AddConditionRow();
  // The unfinished second row empties the whole condition string, not just its own part; deleting
  // it brings "+2" back.
  EXPECT_EQ(window.calculated.back(), "");
  EXPECT_EQ(text->Text(), "Highlight Individuals: Please select a condition");
  editor().DeleteConditionRow();
  EXPECT_EQ(text->Text(), "Highlight Individuals: cond +2");

  WOptions::SetOptionBool(WOptions::HLText, false);
  // The strip still has a description to show, so it is the option that hides it.
  page->UpdateHighlightText();
  EXPECT_FALSE(text->isVisible());
}

TEST_F(HighlightingPanelTest, NothingHappensWithoutAFile) {
  window.open = false;
  editor().AddConditionRow();
  Choose(0, 2);
  EXPECT_TRUE(window.calculated.empty());
  EXPECT_FALSE(text->isVisible());
}

TEST_F(HighlightingPanelTest, ApplyModeShowsThePendingText) {
  page->SetApplyMode(true);
  page->BindFile(nullptr, nullptr, nullptr, nullptr, nullptr);
  Choose(0, 2);
  EXPECT_TRUE(window.calculated.empty());
  // No group exists yet, but the pending text comes before that check.
  EXPECT_EQ(text->Text(), "Highlight Individuals: Please press the Apply button");
  editor().ApplyClick();
  EXPECT_EQ(window.calculated, std::vector<std::string>{"+2"});
  EXPECT_EQ(text->Text(), "Highlight Individuals: cond +2");
}

TEST_F(HighlightingPanelTest, AChangeDuringTheComputationRunsAfterIt) {
  page->BindFile(nullptr, nullptr, nullptr, nullptr, nullptr);
  // The wait window lets the loop run: the user picks another kind.
  window.duringCalculation = [this] { Choose(0, 3); };
  // The "+2" calculation starts, its callback picks kind 3, and "+3" is computed once the first
  // has ended but before this call returns.
  Choose(0, 2);
  EXPECT_EQ(window.calculated, (std::vector<std::string>{"+2", "+3"}));
  EXPECT_EQ(window.changed, 2);
  EXPECT_EQ(text->Text(), "Highlight Individuals: cond +3");
}

TEST_F(HighlightingPanelTest, ApplyDuringTheComputationOrAListBuildWaits) {
  page->SetApplyMode(true);
  page->BindFile(nullptr, nullptr, nullptr, nullptr, nullptr);
  Choose(0, 2);
  window.duringCalculation = [this] {
    Choose(0, 3);
    editor().ApplyClick(); // Apply pressed while the group is computed
    // Still one entry: the inner Apply is held back, not run inside the outer calculation.
    EXPECT_EQ(window.calculated.size(), 1u);
  };
  editor().ApplyClick();
  EXPECT_EQ(window.calculated, (std::vector<std::string>{"+2", "+3"}));

  // A highlighted list is being built: the change waits for its end.
  page->BeginHighlightRead();
  Choose(0, 4);
  editor().ApplyClick();
  EXPECT_EQ(window.calculated.size(), 2u);
  // Ending the read runs the waiting change itself; no further Apply is needed.
  page->EndHighlightRead();
  EXPECT_EQ(window.calculated.back(), "+4");
  EXPECT_EQ(window.calculated.size(), 3u);
}

TEST_F(HighlightingPanelTest, OpeningAFileStartsFromOneEmptyRow) {
  qmtest::FakeCollection c;
  c.Person("A /B/", 'M');
  page->BindFile(nullptr, nullptr, nullptr, nullptr, nullptr);
  Choose(0, 2);
  editor().AddConditionRow();
  page->BindFile(&c, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(editor().GetConditionCount(), 1);
  // The kind chosen before is dropped along with the second row: the remaining row is back from
  // kind 2 to kind 1.
  EXPECT_EQ(editor().ConditionRowAt(0)->Kind(), 1);
  EXPECT_EQ(editor().FindContext().Collection, &c);
}

} // namespace
