// The user manual: a page for every help context the quick-help dialogs
// name, pages that a parser reads with titles and links that resolve, every
// option, column kind and condition kind of the program on its page, and the
// help service finding the manual where it is installed and opening the
// right page from the real link and menu item.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/highlight_consts.h"
#include "model/settings.h"
#include "platform/qt/help_service.h"
#include "platform/user_dirs.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/init_help_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/quick_help.h"
#include "ui/window/viewer_profile.h"

namespace {

// The page tests read the manual in the source tree. BuiltManualTest instead expects the copy
// below the build tree, so a page missing from that copy fails only there.
const QString kSourceManual = QStringLiteral(QM_SOURCE_DIR "/docs/manual");
const QString kBuiltManual = QStringLiteral(QM_BINARY_DIR "/share/quillomar/manual");
const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// One page as a reader sees it: its title, its text, the text of each
// element that has an id, and the addresses it refers to.
struct WPage {
  // Empty when the whole page was parsed. Tests check it before relying on the other fields,
  // because a page with an error holds only what was read up to that point.
  QString Error;
  QString Title;
  QString Text;
  // The text of an element includes that of the elements nested in it. It begins with the blank
  // that ReadPage puts at each start tag, so a test that compares the beginning has to trim it
  // first. If an id occurs twice, the element that closes last wins.
  std::map<QString, QString> TextById;
  QStringList Links; // href and src values
  // Filled from "a" elements only; a second one with the same rel replaces the first.
  std::map<QString, QString> LinkByRel; // "prev" and "next"
  QStringList ListLinks; // the href of each list item's first link, in order
  QStringList ListItems; // the text of each list item, in order
  QString Heading; // the first h1
  bool HasScript = false;
};

// Turns each run of white space into one blank, so "User\n   Manual" becomes "User Manual" and
// source line breaks don't disturb a text search. A blank at either end stays; callers that need
// none trim the result.
QString Squeezed(QString s) { return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")); }

// Makes one pass over the page, collecting text into page.Text and remembering where each
// element's text starts. When an element closes, its text is everything from that offset to the
// end. The offsets count unsqueezed characters, so page.Text may be squeezed only after the loop.
WPage ReadPage(const QString& path) {
  WPage page;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    page.Error = QStringLiteral("cannot be read");
    return page;
  }
  QXmlStreamReader xml(&file);
  // A stack of the elements not yet closed. Elements without an id are pushed too, because each
  // end tag pops one entry and the two must stay in step. An element such as <br/> also reports
  // both a start and an end.
  std::vector<std::pair<QString, qsizetype>> open; // id, where its text starts
  bool inTitle = false;
  // True from the start of a list item until its first link, so later links in the same item stay
  // out of ListLinks.
  bool inItem = false;
  qsizetype headingStart = -1, itemStart = -1; // where their text starts; -1 outside them
  // A parse error also makes atEnd() true, so the loop ends at the first malformed place and keeps
  // what it has read so far.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString name = xml.name().toString().toLower();
      const QXmlStreamAttributes attributes = xml.attributes();
      if (name == QLatin1String("script")) page.HasScript = true;
      if (name == QLatin1String("title")) inTitle = true;
      if (name == QLatin1String("li")) {
        inItem = true;
        // One offset is enough for flat lists. An item nested in another would overwrite it, and
        // the outer item would then not be recorded.
        itemStart = page.Text.size();
      }
      // Once a heading with text has been stored, later h1 elements are passed over.
      if (name == QLatin1String("h1") && page.Heading.isEmpty()) headingStart = page.Text.size();
      if (name == QLatin1String("a") && attributes.hasAttribute(QLatin1String("rel")))
        page.LinkByRel[attributes.value(QLatin1String("rel")).toString()] = attributes.value(QLatin1String("href")).toString();
      if (name == QLatin1String("a") && inItem) {
        page.ListLinks << attributes.value(QLatin1String("href")).toString();
        inItem = false;
      }
      for (const char* a : {"href", "src"})
        if (attributes.hasAttribute(QLatin1String(a))) page.Links << attributes.value(QLatin1String(a)).toString();
      // The offset is taken before the blank is added, which is why stored texts start with that
      // blank. The blank keeps neighbours apart: <td>A</td><td>B</td> gives " A B", not "AB".
      open.emplace_back(attributes.value(QLatin1String("id")).toString(), page.Text.size());
      // Block elements part words as a browser does.
      page.Text += QLatin1Char(' ');
    } else if (xml.isEndElement()) {
      if (xml.name().toString().toLower() == QLatin1String("title")) inTitle = false;
      if (xml.name().toString().toLower() == QLatin1String("li") && itemStart >= 0) {
        inItem = false;
        page.ListItems << Squeezed(page.Text.mid(itemStart)).trimmed();
        itemStart = -1;
      }
      if (xml.name().toString().toLower() == QLatin1String("h1") && headingStart >= 0) {
        page.Heading = Squeezed(page.Text.mid(headingStart)).trimmed();
        headingStart = -1;
      }
      if (!open.empty()) {
        // A copy, not a reference, since the entry is popped before id and start are used.
        const auto [id, start] = open.back();
        open.pop_back();
        if (!id.isEmpty()) page.TextById[id] = Squeezed(page.Text.mid(start));
      }
    } else if (xml.isCharacters()) {
      // Title text goes into page.Text as well, so a search of the whole page also finds words
      // that stand only in its title.
      page.Text += xml.text();
      if (inTitle) page.Title += xml.text();
    }
  }
  if (xml.hasError())
    page.Error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
  page.Text = Squeezed(page.Text);
  page.Title = page.Title.trimmed();
  return page;
}

WPage SourcePage(const std::string& name) { return ReadPage(kSourceManual + QLatin1Char('/') + QString::fromStdString(name)); }

// Every help context the quick-help dialogs link to.
std::set<int> QuickHelpContexts() {
  // The topics have to be built before QuickHelpTopic is asked for them. The set then drops
  // contexts that several topics share.
  BuildQuickHelpTopics();
  std::set<int> contexts;
  for (int topic = 1; topic <= 16; ++topic)
    for (const WHelpLink& link : ParseHelpLinks(QuickHelpTopic(topic)->Links)) contexts.insert(link.Context);
  return contexts;
}

// XDG_DATA_DIRS set for one test and put back after it.
class WDataDirs {
public:
  explicit WDataDirs(const QString& value) {
    // The old value is copied into a string because the pointer from getenv may no longer be valid
    // after setenv. An empty optional means the variable was not set, which differs from set but
    // empty, and the destructor restores either state.
    if (const char* old = std::getenv("XDG_DATA_DIRS")) old_ = old;
    setenv("XDG_DATA_DIRS", value.toLocal8Bit().constData(), 1);
  }
  ~WDataDirs() {
    if (old_) setenv("XDG_DATA_DIRS", old_->c_str(), 1);
    else unsetenv("XDG_DATA_DIRS");
  }

private:
  std::optional<std::string> old_;
};

// Creates the folders on the way, so a test can lay out an installed manual by file names alone.
// The function must return void for ASSERT_TRUE to compile in it. The file is closed, and its
// content written out, when f goes out of scope.
void WriteFile(const QString& path, const QByteArray& content = "<html/>") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

TEST(UserManualPages, EveryQuickHelpContextAndTheContentsHaveTheirPage) {
  const std::set<int> contexts = QuickHelpContexts();
  // Without this an empty set would let the loop below pass without checking anything.
  ASSERT_FALSE(contexts.empty());
  for (int context : contexts) {
    // A context without a page gives an empty name; the path is then the manual folder itself,
    // which is not a file, so the check fails.
    const std::string name = WHelpService::ContextPage(context);
    EXPECT_TRUE(QFileInfo(kSourceManual + QLatin1Char('/') + QString::fromStdString(name)).isFile()) << name;
  }
  EXPECT_EQ(WHelpService::TopicPage(QStringLiteral("MainTopic")), "index.html");
  EXPECT_TRUE(QFileInfo(kSourceManual + QStringLiteral("/index.html")).isFile());
}

TEST(UserManualPages, EveryPageIsWellFormedTitledOfflineAndItsLinksAndAnchorsResolve) {
  const QDir dir(kSourceManual);
  const QStringList names = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
  ASSERT_GT(names.size(), 1);
  std::map<QString, WPage> pages;
  // All pages are read before any link is checked, since a link's anchor may be on a page that
  // comes later in the order.
  for (const QString& name : names) pages[name] = ReadPage(dir.filePath(name));
  // The contents page is where a reader enters, so it needs no link leading to it.
  QSet<QString> linkedTo{QStringLiteral("index.html")};
  for (const auto& [name, page] : pages) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(page.Error, QString());
    EXPECT_FALSE(page.Title.isEmpty());
    EXPECT_FALSE(page.HasScript);
    for (const QString& link : page.Links) {
      SCOPED_TRACE(link.toStdString());
      const QUrl url(link);
      // Nothing is fetched: every address is a file of the manual.
      ASSERT_TRUE(url.scheme().isEmpty() && url.host().isEmpty() && !link.startsWith(QLatin1Char('/')));
      // A link within the page, such as "#printed", has an empty path and means the page itself.
      // For "columns.html#kind-2" the path is "columns.html" and the fragment "kind-2".
      const QString file = url.path().isEmpty() ? name : url.path();
      ASSERT_TRUE(QFileInfo(dir.filePath(file)).isFile());
      // Cleaned so that "./columns.html" counts as a link to "columns.html", the form in which the
      // names are compared at the end.
      linkedTo.insert(QDir::cleanPath(file));
      if (url.hasFragment()) {
        // An anchor can be checked only in a page that was read above. The assertion also keeps
        // at() below from throwing.
        ASSERT_TRUE(pages.count(file));
        EXPECT_TRUE(pages.at(file).TextById.count(url.fragment()));
      }
    }
  }
  // No page is out of reach of the links.
  for (const auto& [name, page] : pages) EXPECT_TRUE(linkedTo.contains(name)) << name.toStdString();
}

// Every page of the contents, in their order, with its title; each leads to
// the one before and after it there, and the contents page starts the walk.
TEST(UserManualPages, TitlesNameThePageOnceAndPreviousAndNextFollowTheContents) {
  const WPage contents = SourcePage("index.html");
  ASSERT_EQ(contents.Error, QString());
  // The contents page carries its heading alone as title; the other pages add the manual's name,
  // as checked in the loop.
  EXPECT_EQ(contents.Title, contents.Heading);
  // Builds the reading order from the first link of each list item in the contents, with repeats
  // dropped. The entries are opened as file names below, so a contents link with an anchor would
  // not be found.
  QStringList order{QStringLiteral("index.html")};
  for (const QString& link : contents.ListLinks)
    if (!order.contains(link)) order << link;
  const QStringList all = QDir(kSourceManual).entryList({QStringLiteral("*.html")}, QDir::Files);
  // Catches a page that exists and may be linked from elsewhere but is not listed in the contents.
  for (const QString& name : all) EXPECT_TRUE(order.contains(name)) << name.toStdString() << " is not in the contents";
  for (qsizetype i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i].toStdString());
    const WPage page = ReadPage(kSourceManual + QLatin1Char('/') + order[i]);
    ASSERT_EQ(page.Error, QString());
    if (i > 0) {
      EXPECT_EQ(page.Title, page.Heading + QStringLiteral(" - Quillomar User Manual"));
    }
    // A missing link gives an empty string, which is what the ends of the walk expect. With the
    // order index, a, b: index has only next = a, a has prev = index and next = b, and b has only
    // prev = a.
    const auto rel = [&page](const char* name) {
      const auto it = page.LinkByRel.find(QLatin1String(name));
      return it == page.LinkByRel.end() ? QString() : it->second;
    };
    EXPECT_EQ(rel("prev"), i > 0 ? order[i - 1] : QString());
    EXPECT_EQ(rel("next"), i + 1 < order.size() ? order[i + 1] : QString());
  }
}

TEST(UserManualPages, TheIndexOfTermsIsAlphabeticalAndEveryTermLinks) {
  const WPage terms = SourcePage("terms.html");
  ASSERT_EQ(terms.Error, QString());
  ASSERT_GT(terms.ListItems.size(), 20);
  // An item adds at most one link, so equal sizes mean that no item is without one.
  EXPECT_EQ(terms.ListLinks.size(), terms.ListItems.size());
  // The comparison is strict and ignores case, so a term listed twice fails as well as one out of
  // place.
  for (qsizetype i = 1; i < terms.ListItems.size(); ++i)
    EXPECT_LT(QString::compare(terms.ListItems[i - 1], terms.ListItems[i], Qt::CaseInsensitive), 0)
        << terms.ListItems[i - 1].toStdString() << " before " << terms.ListItems[i].toStdString();
}

// The tabs the overview calls printable are the print dialog's reports, and
// those it says cannot be printed have none.
TEST(UserManualPages, ThePrintableTabsAreThePrintDialogsReports) {
  WTestEnvironment env;
  const WPage page = SourcePage("tabs-overview.html");
  ASSERT_EQ(page.Error, QString());
  // at() throws when the page has no element with the id "printed", and the test then fails. The
  // trim removes the leading blank, which startsWith below would trip over.
  const QString printed = page.TextById.at(QStringLiteral("printed")).trimmed();
  TPrintDlg dialog;
  // The number is also written out as "Eight" in the manual's sentence checked next, so a new
  // report tab means changing both checks and the page.
  ASSERT_EQ(dialog.Tabs()->count(), 8);
  EXPECT_TRUE(printed.startsWith(QStringLiteral("Eight tabs have a report"))) << printed.toStdString();
  QStringList reports;
  for (int tab = 0; tab < dialog.Tabs()->count(); ++tab) {
    // The ampersand marks the keyboard shortcut in a tab's text and does not appear in the manual.
    reports << dialog.Tabs()->tabText(tab).remove(QLatin1Char('&'));
    EXPECT_TRUE(printed.contains(reports.back())) << reports.back().toStdString();
  }
  for (const char* tab : {"Sources", "Internet"}) {
    EXPECT_FALSE(reports.contains(QLatin1String(tab))) << tab;
    EXPECT_FALSE(printed.contains(QLatin1String(tab))) << tab;
  }
}

TEST(UserManualPages, EveryColumnKindHasItsRowWithBothCaptions) {
  const WPage page = SourcePage("columns.html");
  ASSERT_EQ(page.Error, QString());
  for (int kind = 1; kind <= ColumnKindCount; ++kind) {
    // Rows are found by their ids, "kind-1" onwards, so the order of the rows on the page is free
    // but the ids must follow the kind numbers.
    const auto row = page.TextById.find(QStringLiteral("kind-%1").arg(kind));
    ASSERT_NE(row, page.TextById.end()) << kind;
    for (bool longCaption : {false, true})
      EXPECT_TRUE(row->second.contains(QString::fromStdString(ColumnKindCaption(kind, longCaption))))
          << kind << " " << ColumnKindCaption(kind, longCaption);
  }
  // GEDCOM files call the record number column REF.
  EXPECT_TRUE(page.TextById.at(QStringLiteral("kind-2")).contains(QStringLiteral("REF")));
}

TEST(UserManualPages, EveryConditionKindHasItsRowWithBothCaptionsAndItsParameter) {
  const WPage page = SourcePage("conditions.html");
  ASSERT_EQ(page.Error, QString());
  // Rows are required from kind 2 on; kind 1 gets no row check here.
  for (int kind = 2; kind <= HLKindCount; ++kind) {
    const auto row = page.TextById.find(QStringLiteral("kind-%1").arg(kind));
    ASSERT_NE(row, page.TextById.end()) << kind;
    for (bool negated : {false, true})
      EXPECT_TRUE(row->second.contains(QString::fromStdString(GetHLCaption(kind, negated))))
          << kind << " " << GetHLCaption(kind, negated);
    // A kind without a parameter says so; one with a parameter names its type.
    EXPECT_EQ(row->second.contains(QStringLiteral("(none)")), GetHLOptionCount(kind) == 0) << kind;
  }
  EXPECT_TRUE(page.Text.contains(QStringLiteral("Select a Condition")));
}

TEST(UserManualPages, EveryOptionOfTheOptionsDialogHasItsCaptionAndSettingOnItsPage) {
  WTestEnvironment env;
  const WPage page = SourcePage("options.html");
  ASSERT_EQ(page.Error, QString());
  TOptionsDlg dialog;
  // Gives a fixed answer in place of asking the user for a colour, so the loop can click every
  // button without waiting for anyone.
  dialog.SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(QColor(1, 2, 3)); });
  // Options are numbered from 1, so option n is kept at index n - 1, as the comparison below
  // expects.
  const auto snapshot = [] {
    std::vector<std::string> values;
    for (int n = 1; n <= WOptions::OptionCount; ++n) values.push_back(WOptions::GetOption(n));
    return values;
  };
  // The setting a control changes: the options that differ after it is
  // used and the dialog saved.
  const auto changedBy = [&](QAbstractButton* control) {
    // Taken afresh for each control, because changes made by earlier controls stay saved. Only
    // what this click alters is then reported.
    const std::vector<std::string> before = snapshot();
    control->click();
    dialog.SaveOptions();
    const std::vector<std::string> after = snapshot();
    QStringList keys;
    for (int n = 1; n <= WOptions::OptionCount; ++n)
      if (before[n - 1] != after[n - 1]) keys << QString::fromStdString(WOptions::OptionKey(n));
    return keys;
  };
  int controls = 0;
  QSet<QString> keys;
  for (int tab = 0; tab < dialog.PageControl->count(); ++tab) {
    // A tab the user can't see needs no text in the manual.
    if (!dialog.PageControl->isTabVisible(tab)) continue;
    EXPECT_TRUE(page.Text.contains(dialog.PageControl->tabText(tab))) << dialog.PageControl->tabText(tab).toStdString();
    // The search goes through all levels of the tab, so buttons inside group boxes are included.
    for (QAbstractButton* control : dialog.PageControl->widget(tab)->findChildren<QAbstractButton*>()) {
      const QString caption = control->text().remove(QLatin1Char('&'));
      SCOPED_TRACE(caption.toStdString());
      ++controls;
      EXPECT_TRUE(page.Text.contains(caption));
      // A choice already made changes nothing; the others name their setting.
      for (const QString& key : changedBy(control)) keys.insert(key);
      if (qobject_cast<QRadioButton*>(control)) {
        dialog.LoadOptions();
        control->setChecked(false);
      }
    }
  }
  // These two checks keep the test from passing emptily, with no control found or no click
  // changing a setting.
  EXPECT_GT(controls, 0);
  EXPECT_FALSE(keys.isEmpty());
  for (const QString& key : keys) EXPECT_TRUE(page.Text.contains(key)) << key.toStdString();
}

// Installs a shell that records the addresses it is asked to open, so tests compare addresses and
// no browser starts. The shell and the program's folder are set outside the fixture, and TearDown
// resets both while the recording shell still exists.
class HelpServiceTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  WRecordingShell shell;
  void SetUp() override { SetShell(&shell); }
  void TearDown() override {
    SetShell(nullptr);
    SetExecutableDir({});
  }
  QString At(const QString& relative) const { return QDir(env.Path()).filePath(relative); }
};

TEST_F(HelpServiceTest, TheManualIsFoundBesideTheProgramThenInTheDataFolders) {
  // The middle entry is relative and must be skipped: the expected list goes straight from sys1 to
  // sys2.
  const WDataDirs dirs(At("sys1") + QStringLiteral(":relative/share:") + At("sys2"));
  SetExecutableDir(At("prefix/bin").toStdString());
  WHelpService service;
  const std::vector<std::filesystem::path> folders = WHelpService::ManualFolders();
  // The search order: beside the program (prefix/bin leads to prefix/share), then the user's data
  // folder, then the entries of XDG_DATA_DIRS as they stand.
  const std::vector<std::filesystem::path> expected = {
      At("prefix/share/quillomar/manual").toStdString(), At("data/quillomar/manual").toStdString(),
      At("sys1/quillomar/manual").toStdString(), At("sys2/quillomar/manual").toStdString()};
  ASSERT_EQ(folders.size(), expected.size());
  // Normalised because a folder may be built with a ".." step, such as bin/../share, and would
  // otherwise differ from the plain path.
  for (size_t i = 0; i < folders.size(); ++i) EXPECT_EQ(folders[i].lexically_normal(), expected[i]) << i;

  // None installed: said plainly, nothing opened.
  EXPECT_EQ(service.ShowContext(1700), WHelpResult::NoManual);
  EXPECT_EQ(HelpResultMessage(WHelpResult::NoManual), "The Quillomar user manual is not installed on this computer.");
  // A folder without its contents page is no manual.
  WriteFile(At("sys2/quillomar/manual/islands-tab.html"));
  EXPECT_EQ(service.ShowContext(1700), WHelpResult::NoManual);
  WriteFile(At("sys2/quillomar/manual/index.html"));
  // The same service object now succeeds where it failed before, so a manual that appears while
  // the program runs must be found. The steps go from the last folder in the search order to the
  // first, each new manual taking over from the one before.
  EXPECT_EQ(service.ShowContext(1700), WHelpResult::Opened);
  WriteFile(At("data/quillomar/manual/index.html"));
  WriteFile(At("data/quillomar/manual/islands-tab.html"));
  EXPECT_EQ(service.ShowTopic(QStringLiteral("MainTopic")), WHelpResult::Opened);
  // The manual installed with the program wins over the others.
  WriteFile(At("prefix/share/quillomar/manual/index.html"));
  WriteFile(At("prefix/share/quillomar/manual/islands-tab.html"));
  EXPECT_EQ(service.ShowContext(1700), WHelpResult::Opened);
  // Three addresses for five calls: the two that ended in NoManual must not have reached the
  // shell.
  EXPECT_EQ(shell.opened, (QStringList{QUrl::fromLocalFile(At("sys2/quillomar/manual/islands-tab.html")).toString(),
                                       QUrl::fromLocalFile(At("data/quillomar/manual/index.html")).toString(),
                                       QUrl::fromLocalFile(At("prefix/share/quillomar/manual/islands-tab.html")).toString()}));
}

TEST_F(HelpServiceTest, AMissingPageIsNamedAndOddTopicNamesOpenTheContents) {
  const WDataDirs dirs(At("none"));
  SetExecutableDir(At("bin").toStdString());
  // Only the contents page is there, so the folder counts as a manual but the page for context
  // 1700 is missing.
  WriteFile(At("share/quillomar/manual/index.html"));
  WHelpService service;
  EXPECT_EQ(service.ShowContext(1700), WHelpResult::NoPage);
  EXPECT_TRUE(shell.opened.isEmpty());
  const QString missing = QDir::cleanPath(At("bin/../share/quillomar/manual/islands-tab.html"));
  const QString message = HelpResultMessage(WHelpResult::NoPage, WHelpService::ContextPage(1700));
  // Takes the path out of the message: what follows the first ": ", less the ending " is
  // missing.". Both sides are cleaned, so it doesn't matter whether the message spells the path
  // with bin/.. in it.
  EXPECT_EQ(QDir::cleanPath(message.section(QStringLiteral(": "), 1).chopped(QStringLiteral(" is missing.").size())),
            missing)
      << message.toStdString();
  EXPECT_TRUE(message.startsWith("The Quillomar user manual has no page for this topic: "));
  // The link of a quick-help dialog tells the user the same.
  TInitHelpDialog dialog(nullptr, QStringLiteral("Islands Tab|1700"), QString(), QStringLiteral("Islands Tab"));
  dialog.HelpLinkClick(1700);
  ASSERT_FALSE(env.prompts.Messages.isEmpty());
  EXPECT_EQ(env.prompts.Messages.back(), message);
  // A topic name that could name a path is never used as one.
  for (const char* topic : {"../secret", "a/b", "", "MainTopic"})
    EXPECT_EQ(WHelpService::TopicPage(QString::fromLatin1(topic)), "index.html") << topic;
  // Context 0 leads to the contents, whereas an unknown number such as 4242 gives an empty name
  // and so NoPage.
  EXPECT_EQ(WHelpService::ContextPage(0), "index.html");
  // A context the manual has no page for opens nothing and says so.
  EXPECT_EQ(WHelpService::ContextPage(4242), "");
  EXPECT_EQ(service.ShowContext(4242), WHelpResult::NoPage);
  EXPECT_EQ(HelpResultMessage(WHelpResult::NoPage, WHelpService::ContextPage(4242)),
            "The Quillomar user manual has no page for this topic.");
  // The odd name is turned into index.html, which exists here, so the contents open instead of an
  // error being shown.
  EXPECT_EQ(service.ShowTopic(QStringLiteral("../index")), WHelpResult::Opened);
}

// The manual of this build tree, as the built program finds it.
class BuiltManualTest : public HelpServiceTest {
protected:
  void SetUp() override {
    // The base step comes first to install the recording shell; the inherited TearDown undoes both
    // settings.
    HelpServiceTest::SetUp();
    SetExecutableDir(QStringLiteral(QM_BINARY_DIR "/bin").toStdString());
  }
  static QString Page(const std::string& name) {
    // Cleaned and turned into a file URL so that it can be compared as text with what the shell
    // recorded.
    return QUrl::fromLocalFile(QDir::cleanPath(kBuiltManual + QLatin1Char('/') + QString::fromStdString(name)))
        .toString();
  }
};

TEST_F(BuiltManualTest, EveryContextAndTheContentsOpenTheirOwnPage) {
  // Points the system data folders at a place with no manual, so one installed on the machine
  // can't stand in for the built one.
  const WDataDirs dirs(At("none"));
  for (int context : QuickHelpContexts()) {
    // Asserted, not just expected, because back() on the next line needs at least one recorded
    // address.
    ASSERT_EQ(Help().ShowContext(context), WHelpResult::Opened) << context;
    EXPECT_EQ(shell.opened.back(), Page(WHelpService::ContextPage(context))) << context;
  }
  ASSERT_EQ(Help().ShowTopic(QStringLiteral("MainTopic")), WHelpResult::Opened);
  EXPECT_EQ(shell.opened.back(), Page("index.html"));
}

TEST_F(BuiltManualTest, AQuickHelpLinkAndHelpUserManualOpenTheirPages) {
  const WDataDirs dirs(At("none"));
  BuildQuickHelpTopics();
  const WQuickHelpTopic* islands = QuickHelpTopic(9);
  TInitHelpDialog dialog(nullptr, islands->Links, islands->Description, islands->Title);
  dialog.show();
  // The click below goes to a real label, so the window has to be on screen and laid out first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QLabel* link = nullptr;
  for (QLabel* label : dialog.LinkLabels())
    if (label->text().contains(QLatin1String("What are Islands"))) link = label;
  ASSERT_NE(link, nullptr);
  // Near the left edge and at half height, so that the click lands on the link's text and not on
  // empty space beside it.
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
  ASSERT_EQ(shell.opened.size(), 1);
  EXPECT_EQ(shell.opened.back(), Page("what-are-islands.html"));
  dialog.hide();

  TDiziAppForm w(WViewerProfile::Quillomar(), QStringList{});
  QAction* manual = nullptr;
  for (QAction* menu : w.menuBar()->actions())
    if (menu->menu() && menu->text() == QLatin1String("&Help"))
      for (QAction* item : menu->menu()->actions())
        if (item->text() == QLatin1String("User Manual")) manual = item;
  ASSERT_NE(manual, nullptr);
  // Runs the action as choosing the item would, without opening the menu.
  manual->trigger();
  ASSERT_EQ(shell.opened.size(), 2);
  EXPECT_EQ(shell.opened.back(), Page("index.html"));
  // A failed help request is reported through a message, so an empty list confirms that neither
  // route failed.
  EXPECT_TRUE(env.prompts.Messages.isEmpty());
}

} // namespace
