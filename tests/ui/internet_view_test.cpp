// The Internet tab over a fake browser: the page filled from the current
// individual, Use Year, the searches it loads, the gauge and Stop, the
// browser buttons, Start Browser, and the page without a browser.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/window/navigator.h"
#include "ui/views/internet_search.h"
#include "ui/views/internet_view.h"
#include "ui/views/web_browser.h"

namespace {

// Records what the page asks of its browser and loads nothing. It emits a signal only when a test
// calls Complete or States, so a load stays under way for as long as the test wants.
class FakeBrowser : public WBrowser {
public:
  // The label is a child of the given parent, which deletes it; widget_ only points to it.
  explicit FakeBrowser(QWidget* parent) : widget_(new QLabel(QStringLiteral("page"), parent)) {}
  QWidget* Widget() const override { return widget_; }
  // The address counts as current at once, before any DocumentComplete. It is kept fully encoded
  // so that tests can compare exact text.
  void Navigate(const QUrl& url) override {
    loaded << url.toString(QUrl::FullyEncoded);
    url_ = url;
  }
  void GoBack() override { ++backs; }
  void GoForward() override { ++forwards; }
  void Stop() override { ++stops; }
  // Answers from a flag the test sets. States does not change the flag, so what the signals said
  // and what the browser answers can differ.
  bool CanGoBack() const override { return canBack; }
  bool CanGoForward() const override { return canForward; }
  QUrl CurrentUrl() const override { return url_; }
  void Complete() { emit DocumentComplete(); }
  // Command 2 stands for Back and 1 for Forward.
  void States(bool back, bool forward) {
    emit CommandStateChange(2, back);
    emit CommandStateChange(1, forward);
  }

  QStringList loaded;
  int backs = 0, forwards = 0, stops = 0;
  bool canBack = false, canForward = false;
  // Open to the tests, which can put the browser on an address without adding to loaded.
  QUrl url_;

private:
  QLabel* widget_;
};

// Builds a page over three people, a recording shell and a FakeBrowser. The page is declared after
// the navigator it points to, and TearDown destroys it before the members it uses.
class InternetPageTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  WRecordingShell shell;
  qmtest::FakeCollection people;
  WIndScroll navigator;
  // Borrowed: the factory hands the browser itself to its caller, so this pointer must not be used
  // once the page is gone.
  FakeBrowser* browser = nullptr;
  std::unique_ptr<TInternetPage> page;
  std::vector<int> helpTopics;

  void SetUp() override {
    people.Person("John Henry /Smith/", 'M').Born("12 MAR 1850").Died("1901");
    people.Person("Ann /Lee/", 'F').Died("4 JAN 1871");
    people.Person("Zoë /Müller & Co/", 'F');
    SetShell(&shell);
    // Must be set before CreateBrowser, which gets its browser from here. The plain pointer is
    // taken before ownership passes on.
    SetBrowserFactory([this](QWidget* parent) {
      auto b = std::make_unique<FakeBrowser>(parent);
      browser = b.get();
      return b;
    });
    page = std::make_unique<TInternetPage>(&navigator);
    ASSERT_TRUE(page->CreateBrowser());
    page->LoadSearchSettings();
    // Connected last, so helpTopics holds only what is emitted after the set-up.
    QObject::connect(page.get(), &TInternetPage::QuickHelpWanted, [this](int t) { helpTopics.push_back(t); });
  }
  // The page goes first, while the shell and the factory are still in place. The factory captures
  // this fixture and the shell is one of its members, so both must be unset before the fixture
  // dies or a later test could reach them.
  void TearDown() override {
    page.reset();
    SetBrowserFactory({});
    SetShell(nullptr);
  }
  // Moves only the navigator; the tests call FillInternetPage and UpdateActions themselves to
  // bring the page up to date.
  void Open(int individual) {
    navigator.AttachCollection(&people);
    navigator.SetActiveIndividual(individual);
  }
  void Press(const char* action) { page->Action(QString::fromLatin1(action))->trigger(); }
  static bool Bold(QToolButton* b) { return b->font().bold(); }
  // Passes the expected address through QUrl just as FakeBrowser::Navigate does, so both sides are
  // normalised alike.
  static QString Loaded(const QString& address) { return QUrl(address).toString(QUrl::FullyEncoded); }
};

TEST_F(InternetPageTest, FillsTheNamesAndTheYear) {
  Open(1);
  page->FillInternetPage();
  EXPECT_EQ(page->GivenEdit()->text(), "John Henry");
  EXPECT_EQ(page->SurnameEdit()->text(), "Smith");
  EXPECT_EQ(page->YearEdit()->text(), "1850");
  // One fill asks for help topic 11 exactly once.
  EXPECT_EQ(helpTopics, std::vector<int>{11});
  navigator.SetActiveIndividual(2); // no birth: the death year
  page->FillInternetPage();
  EXPECT_EQ(page->YearEdit()->text(), "1871");
  // With neither birth nor death date the year is emptied; 1871 from the person before must not
  // stay.
  navigator.SetActiveIndividual(3);
  page->FillInternetPage();
  EXPECT_EQ(page->YearEdit()->text(), "");
  EXPECT_EQ(page->GivenEdit()->text(), QString::fromUtf8("Zo\u00eb"));

  // Clearing Use Year empties and disables the year and the range.
  navigator.SetActiveIndividual(1);
  page->UseYearBox()->click();
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::UseYear));
  EXPECT_EQ(page->YearEdit()->text(), "");
  EXPECT_FALSE(page->YearEdit()->isEnabled());
  EXPECT_FALSE(page->YearRangeBox()->isEnabled());
  page->UpdateActions();
  Press("actFamilySearch");
  ASSERT_EQ(browser->loaded.size(), 1);
  // The browser gets the address as an URL (which writes %5F as "_").
  EXPECT_EQ(browser->loaded[0], Loaded(BuildFamilySearchUrl("John Henry", "Smith", false, "", 0)));
  // Ticking the box again brings back the individual's year without another FillInternetPage.
  page->UseYearBox()->click();
  EXPECT_EQ(page->YearEdit()->text(), "1850");
}

TEST_F(InternetPageTest, SearchesLoadInTheBrowserAndMarkTheirButton) {
  page->UpdateActions();
  EXPECT_FALSE(page->Action("ActGoogle")->isEnabled()); // no file
  Open(1);
  page->FillInternetPage();
  page->UpdateActions();
  ASSERT_TRUE(page->Action("ActGoogle")->isEnabled());
  // The click stores the option at once and the next search reads it: the first Google address has
  // no %22, the second has.
  page->MatchAnyButton()->click();
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::MatchAll));
  Press("ActGoogle");
  page->MatchAllButton()->click();
  Press("ActGoogle");
  page->YearRangeBox()->setCurrentIndex(3);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the test
  // emits it to have the new range stored.
  emit page->YearRangeBox()->activated(3);
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::YearRange), 3);
  Press("actFamilySearch");
  ASSERT_EQ(browser->loaded.size(), 3);
  EXPECT_EQ(browser->loaded[0], "http://www.google.com/search?q=John+Henry+Smith+");
  EXPECT_EQ(browser->loaded[1], "http://www.google.com/search?q=%22John+Henry+Smith%22+");
  EXPECT_EQ(browser->loaded[2], Loaded(BuildFamilySearchUrl("John Henry", "Smith", true, "1850", 3)));
  // Bold marks the latest search only: Google loses it when the family search starts.
  EXPECT_TRUE(Bold(page->ServiceButton("sbFamilySearch")));
  EXPECT_FALSE(Bold(page->ServiceButton("sbGoogle")));
  // The two buttons that are never shown.
  EXPECT_TRUE(page->ServiceButton("sbBigfoot")->isHidden());
  EXPECT_TRUE(page->ServiceButton("sbWorldPages")->isHidden());
  EXPECT_FALSE(page->ServiceButton("sbDejaNews")->isHidden());
}

TEST_F(InternetPageTest, TheGaugeRunsUntilTheDocumentCompletesOrStop) {
  Open(1);
  page->FillInternetPage();
  Press("ActRootsweb");
  EXPECT_FALSE(page->Gauge()->isHidden());
  EXPECT_TRUE(page->ProgressTimer()->isActive());
  // The Stop action and its red, bold button are checked after UpdateActions, both here and once
  // the wait is over.
  page->UpdateActions();
  EXPECT_TRUE(page->Action("ActInternetStop")->isEnabled());
  EXPECT_TRUE(Bold(page->ServiceButton("sbInternetStop")));
  EXPECT_EQ(page->ServiceButton("sbInternetStop")->palette().color(QPalette::ButtonText), QColor(Qt::red));
  // The timer's slot is called directly, so no real time has to pass. Twenty ticks fill the gauge
  // from 0 to 100, 5 a tick, and the next one starts it again at 0.
  for (int i = 0; i < 20; ++i) page->ProgressTimerTimer();
  EXPECT_EQ(page->Gauge()->value(), 100);
  page->ProgressTimerTimer();
  EXPECT_EQ(page->Gauge()->value(), 0);
  Press("ActInternetStop");
  EXPECT_EQ(browser->stops, 1);
  EXPECT_TRUE(page->Gauge()->isHidden());
  page->UpdateActions();
  EXPECT_FALSE(page->Action("ActInternetStop")->isEnabled());
  EXPECT_FALSE(Bold(page->ServiceButton("sbInternetStop")));
  // The other way a wait ends: the browser reports the document complete, without Stop.
  Press("ActGoogle");
  browser->Complete();
  EXPECT_FALSE(page->ProgressTimer()->isActive());
}

TEST_F(InternetPageTest, BackForwardFollowTheBrowserAndStartOpensOnlyWebPages) {
  EXPECT_FALSE(page->Action("ActInternetBack")->isEnabled());
  EXPECT_FALSE(page->Action("ActInternetForward")->isEnabled());
  // The browser's signal alone switches the Back action; no UpdateActions is needed.
  browser->States(true, false);
  EXPECT_TRUE(page->Action("ActInternetBack")->isEnabled());
  EXPECT_FALSE(page->Action("ActInternetForward")->isEnabled());
  // Pressing Back asks the browser itself whether it can go back, so the flag is needed besides
  // the signal.
  browser->canBack = true;
  Press("ActInternetBack");
  EXPECT_EQ(browser->backs, 1);
  EXPECT_TRUE(page->ProgressTimer()->isActive());
  // Nothing to go back to: the wait ends at once.
  browser->canBack = false;
  Press("ActInternetBack");
  EXPECT_EQ(browser->backs, 1);
  EXPECT_FALSE(page->ProgressTimer()->isActive());

  Open(1);
  page->UpdateActions();
  EXPECT_FALSE(page->Action("ActInternetStart")->isEnabled()); // no page yet
  Press("ActGoogle");
  page->UpdateActions();
  ASSERT_TRUE(page->Action("ActInternetStart")->isEnabled());
  Press("ActInternetStart");
  EXPECT_EQ(shell.opened.size(), 1);
  // A file address never reaches the shell: the count of opened pages stays at 1 and the user gets
  // a message instead.
  browser->url_ = QUrl("file:///etc/passwd");
  Press("ActInternetStart");
  EXPECT_EQ(shell.opened.size(), 1);
  EXPECT_EQ(env.prompts.Messages,
            QStringList{"There is an error tring to start your default Internet Browser on your computer."});
}

// Stands outside the fixture, whose SetUp insists on a working browser. Here the factory returns
// null, CreateBrowser reports false and the label gives the reason.
TEST(InternetPageWithoutBrowser, ShowsWhyAndLoadsNothing) {
  WTestEnvironment env;
  SetBrowserFactory([](QWidget*) { return std::unique_ptr<WBrowser>(); });
  qmtest::FakeCollection people;
  people.Person("Ann /Lee/", 'F');
  WIndScroll navigator;
  navigator.AttachCollection(&people);
  navigator.SetActiveIndividual(1);
  TInternetPage page(&navigator);
  EXPECT_FALSE(page.CreateBrowser());
  EXPECT_EQ(page.NoBrowserLabel()->text(),
            "There is an error creating the Internet Browser on this computer.  You need to have Internet "
            "Explorer 4.01 or greater installed.");
  // Filling, updating and triggering a search must all work with no browser behind the page, and
  // no wait may start, as nothing would end it.
  page.FillInternetPage();
  page.UpdateActions();
  page.Action("ActGoogle")->trigger();
  EXPECT_FALSE(page.ProgressTimer()->isActive());
  EXPECT_FALSE(page.Action("ActInternetStart")->isEnabled());
  // The factory outlives the test, so it is cleared for those that follow.
  SetBrowserFactory({});
}

} // namespace
