// Quick help: the topic table, each topic shown once, the stop box, the
// reset, the links into the manual, and requests made while a view is
// being filled waiting until the fill has ended.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>

#include "platform/qt/help_service.h"
#include "platform/user_dirs.h"
#include "tests/ui/qt_app.h"
#include "ui/services/after_fill.h"
#include "ui/dialogs/init_help_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/quick_help.h"
#include "ui/window/viewer_profile.h"

namespace {

// The tests run quick help with recording prompts in place of real modal dialogs, then read back
// the titles, messages and option flags it leaves behind. A callback run inside the simulated
// modal call plays the user, so a test can tick a box or look at the window while the dialog is
// still alive. The options, the topic table and the installed prompts and help services are shared
// by the whole process, so the fixture sets a known state first and puts the default table back
// afterwards. The window tests load the file named here.
const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// Records the quick-help dialogs run and lets a test act inside them.
class HelpPrompts : public WRecordingPrompts {
public:
  // One "window title: topic title" entry per help dialog, in the order run, so tests can check
  // both which topics appeared and their sequence.
  QStringList Titles;
  // Runs before RunModal returns, so a change made here, such as ticking the stop box, is in place
  // when the caller looks at the dialog. Empty means the dialog is left as it was built.
  std::function<void(TInitHelpDialog&)> Inside;
  // The title label is found by its object name, so a help dialog must keep a QLabel called
  // "labTitle". Help dialogs still go on to the base class, which decides the result for them as
  // for other dialogs.
  int RunModal(QDialog* dialog) override {
    if (auto* help = qobject_cast<TInitHelpDialog*>(dialog)) {
      Titles << help->windowTitle() + ": " + help->findChild<QLabel*>("labTitle")->text();
      if (Inside) Inside(*help);
    }
    return WRecordingPrompts::RunModal(dialog);
  }
};

// Records the contexts the manual is asked for.
class RecordingHelp : public WHelpService {
public:
  std::vector<int> Contexts;
  // Opened tells the caller that the manual came up, which is why the link test expects no
  // message.
  WHelpResult Answer = WHelpResult::Opened;
  WHelpResult ShowContext(int context) override {
    Contexts.push_back(context);
    return Answer;
  }
};

class QuickHelpTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  HelpPrompts prompts;
  // Makes all sixteen topics due and the main switch on, so what a test shows does not depend on
  // earlier flags.
  void SetUp() override {
    SetPrompts(&prompts);
    ResetQuickHelp();
  }
  // The prompts are a member of the fixture, so the global pointer is dropped before they are
  // destroyed. Rebuilding the table undoes a variant even when a test stopped early.
  void TearDown() override {
    SetPrompts(nullptr);
    BuildQuickHelpTopics();
  }
  static bool Option(int o) { return WOptions::GetOptionBool(o); }
};

TEST_F(QuickHelpTest, TheTableHasSixteenTopicsWithTheirOptionsTitlesAndLinks) {
  const auto& topics = BuildQuickHelpTopics();
  ASSERT_EQ(topics.size(), 16u);
  EXPECT_EQ(QuickHelpTopic(1)->Option, WOptions::IH1);
  EXPECT_EQ(QuickHelpTopic(16)->Option, WOptions::IH16);
  // The two ends pin a run of consecutive option numbers: 110 - 95 + 1 = 16, one per topic. The
  // reset test loops over that range.
  EXPECT_EQ(WOptions::IH1, 95);
  EXPECT_EQ(WOptions::IH16, 110);
  EXPECT_EQ(QuickHelpTopic(1)->Title, "Welcome to Quillomar");
  EXPECT_EQ(QuickHelpTopic(12)->Title, "Self-Viewing GEDCOM Feature");
  EXPECT_EQ(QuickHelpTopic(16)->Title, "Directory Panel");
  // Links are "caption|context" pairs joined by ";", so this topic has four. The dialog takes the
  // same format.
  EXPECT_EQ(QuickHelpTopic(8)->Links, "Tabs Overview|999;Highlighted Tab|1600;Highlighting Panel|2500;Columns|2050");
  EXPECT_TRUE(QuickHelpTopic(1)->Description.startsWith(
      "Quillomar is an incredible tool for analyzing your family information.  Quillomar can read GEDCOM and PAF "
      "files.\r\n\r\n"));
  EXPECT_TRUE(QuickHelpTopic(1)->Description.endsWith(
      "For TMG Users:\r\nQuillomar and TMG can not view the same TMG database at the same time."));
  // Topic numbers start at 1. A number outside 1 to 16 gives a null pointer, not a neighbouring
  // topic.
  EXPECT_EQ(QuickHelpTopic(0), nullptr);
  EXPECT_EQ(QuickHelpTopic(17), nullptr);
}

TEST_F(QuickHelpTest, ATopicShowsOnceThenTheStopBoxEndsAllUntilTheReset) {
  ShowQuickHelp(3, nullptr);
  EXPECT_EQ(prompts.Titles, QStringList{"Quick Help: Individual Tab"});
  EXPECT_FALSE(Option(WOptions::IH3));
  EXPECT_TRUE(Option(WOptions::DispInitHelp)); // the box was left unchecked
  ShowQuickHelp(3, nullptr);                    // shown once, never again
  EXPECT_EQ(prompts.Titles.size(), 1);

  prompts.Inside = [](TInitHelpDialog& d) { d.StopBox()->setChecked(true); };
  ShowQuickHelp(4, nullptr);
  ASSERT_EQ(prompts.Titles.size(), 2);
  // Ticking the box turns off the main switch, stored as the text "F", while the topic's own flag
  // is cleared just by its being shown.
  EXPECT_EQ(WOptions::GetOption(WOptions::DispInitHelp), "F");
  EXPECT_EQ(WOptions::GetOption(WOptions::IH4), "F");
  prompts.Inside = {};
  ShowQuickHelp(5, nullptr); // still due itself, but quick help is off
  EXPECT_EQ(prompts.Titles.size(), 2);
  // A topic held back by the main switch keeps its own flag, so it is not used up without having
  // been seen.
  EXPECT_TRUE(Option(WOptions::IH5));

  ResetQuickHelp();
  for (int o = WOptions::IH1; o <= WOptions::IH16; ++o) EXPECT_TRUE(Option(o)) << o;
  EXPECT_TRUE(Option(WOptions::DispInitHelp));
  ShowQuickHelp(3, nullptr);
  EXPECT_EQ(prompts.Titles.back(), "Quick Help: Individual Tab");
}

TEST_F(QuickHelpTest, TheDialogShowsTheTitleNoticeAndAtMostTenLinks) {
  TInitHelpDialog two(nullptr, "a|100;b|120", "One.\r\n\r\nTwo.", "List Tab");
  ASSERT_EQ(two.LinkLabels().size(), 2u);
  EXPECT_EQ(two.LinkLabels()[0]->property("HelpContext").toInt(), 100);
  EXPECT_EQ(two.LinkLabels()[1]->property("HelpContext").toInt(), 120);
  EXPECT_EQ(two.LinkLabels()[1]->geometry(), QRect(1, 15, 485, 17));
  EXPECT_EQ(two.Notice(), "This help dialog box for \"List Tab\" is only displayed once.");
  EXPECT_EQ(two.findChild<QLabel*>("labNotice")->geometry(), QRect(9, 366, 505, 16));
  // Topic texts hold "\r\n" line ends, and the label gets plain "\n".
  EXPECT_EQ(two.findChild<QLabel*>("labDescription")->text(), "One.\n\nTwo.");
  EXPECT_EQ(two.size(), QSize(523, 413));
  EXPECT_FALSE(two.StopRequested());
  two.StopBox()->setChecked(true);
  EXPECT_TRUE(two.StopRequested());
  two.StopBox()->setChecked(false);
  EXPECT_FALSE(two.StopRequested());

  QStringList eleven;
  // Link i has context i * 10, so the tenth must carry 100. A value of 110 would mean that an
  // earlier link was dropped instead of the eleventh.
  for (int i = 1; i <= 11; ++i) eleven << QStringLiteral("L%1|%2").arg(i).arg(i * 10);
  TInitHelpDialog ten(nullptr, eleven.join(';'), "", "T");
  ASSERT_EQ(ten.LinkLabels().size(), 10u);
  EXPECT_EQ(ten.LinkLabels()[9]->property("HelpContext").toInt(), 100);
}

TEST_F(QuickHelpTest, TheSelfViewingVariantRetitlesTheWelcomeAndShowsNoLinks) {
  WQuickHelpVariant stub;
  stub.WelcomeTitle = QStringLiteral("Welcome to Quillomar Self-Viewing GEDCOM");
  stub.TMGParagraph = false;
  stub.Links = false;
  BuildQuickHelpTopics(stub);
  EXPECT_EQ(QuickHelpTopic(1)->Title, "Welcome to Quillomar Self-Viewing GEDCOM");
  EXPECT_TRUE(QuickHelpTopic(1)->Description.endsWith("Quillomar only reads your files: nothing in them is ever changed."));
  EXPECT_FALSE(QuickHelpTopic(1)->Description.contains("TMG"));
  EXPECT_EQ(QuickHelpTopic(2)->Title, "General Tab");
  // Without this flag the checks inside the callback would pass unnoticed if the dialog never ran.
  bool checked = false;
  prompts.Inside = [&](TInitHelpDialog& d) {
    checked = true;
    EXPECT_TRUE(d.LinkLabels().empty());
    // The heading is picked out by its text. isHidden() tells that the label itself was hidden,
    // whereas isVisible() would also be false whenever the dialog is not on screen.
    for (QLabel* label : d.findChildren<QLabel*>())
      if (label->text() == "User Manual Links") EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(d.findChild<QWidget*>("sbLinks")->isHidden());
    EXPECT_EQ(d.Notice(), "This help dialog box for \"Welcome to Quillomar Self-Viewing GEDCOM\" is only displayed once.");
    // The long notice wraps upwards and still ends above the stop box.
    QLabel* notice = d.findChild<QLabel*>("labNotice");
    EXPECT_GT(notice->height(), 16);
    // QRect::bottom() is top + height - 1, hence the + 1. The edge at 382 is the one the
    // single-line notice has: top 366 plus height 16.
    EXPECT_EQ(notice->geometry().bottom() + 1, 382);
  };
  ShowQuickHelp(1, nullptr);
  EXPECT_TRUE(checked);

  // The viewer's own table comes back whole.
  BuildQuickHelpTopics();
  EXPECT_EQ(QuickHelpTopic(1)->Title, "Welcome to Quillomar");
  EXPECT_TRUE(QuickHelpTopic(1)->Description.endsWith("TMG database at the same time."));
  EXPECT_FALSE(QuickHelpTopic(1)->Links.isEmpty());
}

TEST_F(QuickHelpTest, ALinkOpensTheManualAtItsContextOrSaysNoneIsInstalled) {
  RecordingHelp help;
  SetHelp(&help);
  TInitHelpDialog d(nullptr, "Islands Tab|1700", "", "Islands Tab");
  emit d.LinkLabels()[0]->linkActivated(QStringLiteral("1700"));
  EXPECT_EQ(help.Contexts, std::vector<int>{1700});
  EXPECT_TRUE(prompts.Messages.isEmpty());
  SetHelp(nullptr);
  // The real service with no manual installed anywhere it looks.
  const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
  // Both places are pointed into the test's own folder, so a manual installed on the machine
  // running the test cannot be found and opened.
  qputenv("XDG_DATA_DIRS", QDir(env.Path()).filePath("none").toLocal8Bit());
  SetExecutableDir(QDir(env.Path()).filePath("bin").toStdString());
  d.HelpLinkClick(1700);
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_EQ(prompts.Messages[0], "The Quillomar user manual is not installed on this computer.");
  SetExecutableDir({});
  // qgetenv gives a null array for an unset variable, so unset and set-but-empty are each put back
  // as they were.
  if (dataDirs.isNull()) qunsetenv("XDG_DATA_DIRS");
  else qputenv("XDG_DATA_DIRS", dataDirs);
}

TEST_F(QuickHelpTest, RequestsDuringAFillWaitUntilItEndsAndKeepTheirOrder) {
  {
    const WFillScope fill;
    ShowQuickHelp(7, nullptr);
    Prompts().ShowMessage(nullptr, QStringLiteral("after the list"));
    {
      // Ending the inner scope must not release the queue: the checks after its block still find
      // nothing shown, because the outer scope is open.
      const WFillScope inner; // a fill inside the fill
      ShowQuickHelp(2, nullptr);
    }
    EXPECT_TRUE(prompts.Titles.isEmpty());
    EXPECT_TRUE(prompts.Messages.isEmpty());
    ShowQuickHelp(7, nullptr); // asked twice, shown once
  }
  // The requests were 7, 2 and 7 again. Topic 7 keeps its first place and the repeat adds nothing.
  EXPECT_EQ(prompts.Titles, (QStringList{"Quick Help: List Tab", "Quick Help: General Tab"}));
  EXPECT_EQ(prompts.Messages, QStringList{"after the list"});
  EXPECT_EQ(WaitingAfterFill(), 0);
}

TEST_F(QuickHelpTest, TheWindowShowsWelcomeThenThePageThenTheDirectoryPanel) {
  TDiziAppForm w(WViewerProfile::Quillomar(), QStringList{kSample});
  w.FormShow();
  EXPECT_EQ(prompts.Titles, (QStringList{"Quick Help: Welcome to Quillomar", "Quick Help: General Tab",
                                         "Quick Help: Directory Panel"}));
  // The reset shows the current tab's topic again at once.
  w.Action("ResetQuickHelpDialogBoxes1")->trigger();
  // The list keeps growing over the test, so only its last entry tells what the action just
  // showed.
  EXPECT_EQ(prompts.Titles.back(), "Quick Help: General Tab");
  // A side panel page shows its own topic when chosen.
  w.Action("ActMenuHL")->trigger();
  EXPECT_EQ(prompts.Titles.back(), "Quick Help: Highlighting Panel");
}

// The welcome stands over the window in its real size and place, once its
// file has been read, and before the topics the load asked for.
TEST_F(QuickHelpTest, TheWelcomeComesOverThePlacedWindowAfterItsFile) {
  TDiziAppForm w(WViewerProfile::Quillomar(), QStringList{kSample});
  w.show();
  bool fileRead = false;
  QRect atWelcome;
  prompts.Inside = [&](TInitHelpDialog& help) {
    // Later topics return here, so they cannot overwrite what was captured at the welcome.
    if (!help.findChild<QLabel*>("labTitle")->text().startsWith("Welcome")) return;
    fileRead = w.OpenCollection != nullptr;
    atWelcome = w.geometry();
  };
  w.FormShow();
  ASSERT_FALSE(prompts.Titles.isEmpty());
  EXPECT_EQ(prompts.Titles.front(), "Quick Help: Welcome to Quillomar");
  EXPECT_TRUE(fileRead);
  // Equal geometry means that the window already had its final size and place when the welcome
  // ran.
  EXPECT_EQ(atWelcome, w.geometry());
  w.hide();
}

} // namespace
