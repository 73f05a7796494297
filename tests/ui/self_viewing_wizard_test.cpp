// The self-viewing wizard: its pages and options, the output name, the
// build over the sample (expanded again to the same bytes, its trailer
// holding the wizard's texts), the overwrite question and the test start.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/collection.h"
#include "model/host.h"
#include "model/settings.h"
#include "readers/gedcom/ged_collection.h"
#include "seviewer/expander.h"
#include "seviewer/file_range.h"
#include "seviewer/trailer_reader.h"
#include "ui/dialogs/self_viewing_wizard.h"
#include "ui/window/navigator.h"

#include "tests/support/cut_at_pump.h"
#include "tests/ui/qt_app.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SelfViewingWizard : public testing::Test {
protected:
  void SetUp() override {
    root_ = fs::path(env_.Path().toStdString());
    // The stub the wizard appends to: the program folder's "qmse".
    fs::create_directories(root_ / "program");
    std::ofstream(root_ / "program" / "qmse", std::ios::binary) << std::string(3000, '\x7F');
    WOptions::SetProgramDir((root_ / "program").string());
    fs::create_directories(root_ / "family");
    source_ = (root_ / "family" / "tarnwick.ged").string();
    fs::copy_file(QM_SOURCE_DIR "/samples/tarnwick.ged", source_);
    collection_ = std::make_unique<WGEDCollection>(source_);
    ASSERT_TRUE(collection_->Open());
  }
  void TearDown() override {
    SetProgramStarter({});
    WOptions::SetProgramDir("");
  }

  std::unique_ptr<TdlgCreateSelfX> Wizard(int individual = 3) {
    WSelfViewingRequest request;
    request.Collection = collection_.get();
    request.Individual = individual;
    request.FileName = QString::fromStdString(source_);
    request.QuickFind = [this](int start) {
      quickFindStart_ = start;
      return 7;
    };
    auto w = std::make_unique<TdlgCreateSelfX>(nullptr, request);
    w->FormShow();
    return w;
  }

  WTestEnvironment env_;
  fs::path root_;
  std::string source_;
  std::unique_ptr<WGEDCollection> collection_;
  int quickFindStart_ = 0;
};

TEST_F(SelfViewingWizard, OutputNameFollowsTheNamingChoice) {
  auto w = Wizard();
  EXPECT_EQ(w->PageIndex(), 0);
  const QString dir = QString::fromStdString((root_ / "family").string()) + "/";
  // Option Dir is empty: the open file's folder.
  EXPECT_EQ(w->DirectoryEdit()->text(), dir);
  EXPECT_EQ(w->NamingGroup()->checkedId(), 0);
  w->NameEdit()->setText("Ann Sender");

  // Every choice gives "QM-" + base name + ".run": never a family file's
  // extension, even when the base name ends in one.
  struct Case {
    int choice;
    QString typed;  // the base name typed for choice 3
    QString base;
  };
  const Case cases[] = {
      {0, {}, "tarnwick.ged"},
      // Individual 3 is "Hélène /Dubois/": the slashes become blanks.
      {1, {}, QString::fromUtf8("H\u00e9l\u00e8ne  Dubois")},
      {2, {}, "Ann Sender"},
      {3, "cousins.ged", "cousins.ged"},
  };
  for (const Case& c : cases) {
    if (c.choice == 3) {
      w->NamingGroup()->button(3)->setChecked(true);
      w->BaseNameEdit()->setText(c.typed);
    }
    w->NamingGroup()->button(c.choice)->click();
    EXPECT_EQ(w->BaseNameEdit()->text(), c.base) << c.choice;
    EXPECT_EQ(w->OutputFileName(), dir + "QM-" + c.base + ".run") << c.choice;
    EXPECT_EQ(w->NewFileNameLabel()->text(), w->OutputFileName()) << c.choice;
  }
  // Sender name, empty: "QM-" and the ending alone.
  w->NameEdit()->clear();
  w->NamingGroup()->button(2)->click();
  EXPECT_EQ(w->OutputFileName(), dir + "QM-.run");

  // Typing a key chooses "Other"; it is not remembered.
  w->NamingGroup()->button(1)->click();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(w->BaseNameEdit(), &press);
  EXPECT_EQ(w->BaseNameEdit()->text(), QString::fromUtf8("H\u00e9l\u00e8ne  Duboisx"));
  EXPECT_EQ(w->NamingGroup()->checkedId(), 3);
  w->reject();
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::BNRadio), 3);
  auto again = Wizard();
  EXPECT_EQ(again->NamingGroup()->checkedId(), 0);
}

TEST_F(SelfViewingWizard, SenderTextsInEveryScriptAndThoseSavedAsWindows1252) {
  // Saved by an earlier version: Windows-1252 bytes, which are not UTF-8.
  WOptions::SetOption(WOptions::Name, "Ren\xE9 \x8A");
  WOptions::SetOption(WOptions::Title, "Łódź");
  auto w = Wizard();
  EXPECT_EQ(w->NameEdit()->text(), QString::fromUtf8("René Š"));
  EXPECT_EQ(w->TitleEdit()->text(), QString::fromUtf8("Łódź"));
  // The title's field holds 31 bytes of UTF-8: typing stops at the first
  // letter that would not fit (two bytes each here), so nothing typed is
  // lost in the file.
  w->TitleEdit()->clear();
  for (QChar c : QString::fromUtf8("Ивана Петрова семья")) w->TitleEdit()->insert(QString(c));
  EXPECT_EQ(w->TitleEdit()->text(), QString::fromUtf8("Ивана Петрова се"));
  w->ActNextExecute();
  EXPECT_EQ(WOptions::GetOption(WOptions::Title), "Ивана Петрова се");
  EXPECT_EQ(WOptions::GetOption(WOptions::Name), "René Š"); // saved again as UTF-8
}

TEST_F(SelfViewingWizard, PagesStoreTheirOptions) {
  WOptions::SetOption(WOptions::Dir, (root_ / "out").string());
  auto w = Wizard();
  EXPECT_EQ(w->DirectoryEdit()->text(), QString::fromStdString((root_ / "out").string()));
  EXPECT_FALSE(w->BackButton()->isEnabled());
  w->TitleEdit()->setText("Our Family");
  w->NameEdit()->setText("Ann");
  w->EmailEdit()->setText("ann@example.com");
  w->PhoneEdit()->setText("555");
  w->MessageMemo()->setPlainText("Hello\nthere");
  w->ActNextExecute();
  EXPECT_EQ(w->PageIndex(), 1);
  EXPECT_EQ(WOptions::GetOption(WOptions::Title), "Our Family");
  EXPECT_EQ(WOptions::GetOption(WOptions::Email), "ann@example.com");
  // The message file lives in the user's data folder.
  EXPECT_EQ(ReadAll((root_ / "data" / "quillomar" / "sendmsg.txt").string()).substr(0, 5), "Hello");
  w->ExtractBox()->setChecked(true);
  w->QuickFindClick();
  EXPECT_EQ(quickFindStart_, 3);
  EXPECT_EQ(w->Navigator()->GetActiveIndividual(), 7);
  w->ActNextExecute();
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::AllowExtract));
  w->DirectoryEdit()->setText("/somewhere");
  w->ActNextExecute();
  EXPECT_EQ(w->PageIndex(), 3);
  EXPECT_FALSE(w->NextButton()->isEnabled());
  EXPECT_EQ(WOptions::GetOption(WOptions::Dir), "/somewhere");
  // A new wizard reads it all back.
  auto again = Wizard();
  EXPECT_EQ(again->TitleEdit()->text(), "Our Family");
  EXPECT_EQ(again->MessageMemo()->toPlainText(), "Hello\nthere");
  EXPECT_TRUE(again->ExtractBox()->isChecked());
}

TEST_F(SelfViewingWizard, BuildsAFileThatExpandsToTheSample) {
  auto w = Wizard(5);
  w->TitleEdit()->setText("Tarnwicks");
  w->NameEdit()->setText("Ann Sender");
  w->WebSiteEdit()->setText("https://example.org");
  w->MessageMemo()->setPlainText("line one\nline two");
  w->ExtractBox()->setChecked(true);
  for (int i = 0; i < 3; ++i) w->ActNextExecute();
  const std::string output = w->OutputFileName().toStdString();
  EXPECT_EQ(output, (root_ / "family" / "QM-tarnwick.ged.run").string());
  w->butMakeSEClick();
  ASSERT_TRUE(w->TestButton()->isVisibleTo(w.get())) << env_.prompts.Messages.join("|").toStdString();
  EXPECT_GT(w->Results()->count(), 0);
  EXPECT_NE(fs::status(output).permissions() & fs::perms::owner_exec, fs::perms::none);
  // The text to send says how the recipient starts this file, and its
  // button puts it on the clipboard.
  ASSERT_TRUE(w->SendText()->isVisibleTo(w.get()));
  const QString send = w->SendText()->toPlainText();
  for (const char* part : {"chmod +x QM-tarnwick.ged.run", "\"Executable as Program\"", "\"Is executable\"",
                           "installs nothing"})
    EXPECT_TRUE(send.contains(QString::fromUtf8(part))) << part;
  QGuiApplication::clipboard()->clear();
  w->CopySendTextButton()->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), send);

  SelfViewerTrailer trailer;
  ASSERT_TRUE(ReadSelfViewerTrailer(output, trailer));
  EXPECT_EQ(trailer.FileName, "tarnwick.ged");
  EXPECT_EQ(trailer.Title, "Tarnwicks");
  EXPECT_EQ(trailer.SenderName, "Ann Sender");
  EXPECT_EQ(trailer.WebSite, "https://example.org");
  EXPECT_EQ(trailer.Message, "line one\r\nline two");
  EXPECT_EQ(trailer.FirstIndividual, 5);
  EXPECT_EQ(trailer.AllowExtract, 1);
  EXPECT_EQ(trailer.ArchiveOffset, 3000u);
  EXPECT_EQ(ReadAll(output).substr(0, 3000), std::string(3000, '\x7F'));

  const int fd = ::open(output.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const std::string archive = (root_ / "payload.qz").string();
  ASSERT_TRUE(CopyFileRange(fd, trailer.ArchiveOffset, archive,
                            fs::file_size(output) - trailer.ArchiveOffset - SelfViewerTrailer::Size));
  ::close(fd);
  TExpander().ExpandFile(archive, (root_ / "payload.ged").string(), trailer.BlockCount);
  EXPECT_TRUE(ReadAll((root_ / "payload.ged").string()) == ReadAll(source_));

  // "Test" starts the built file itself, with no shell between.
  QString started;
  SetProgramStarter([&](const QString& p) {
    started = p;
    return false;
  });
  w->butTestSEClick();
  EXPECT_EQ(started, QString::fromStdString(output));
  EXPECT_EQ(env_.prompts.Messages.back(), "Error: starting program " + QString::fromStdString(output));

  // Back hides the test button and the text to send, and empties the results.
  w->ActBackExecute();
  EXPECT_FALSE(w->TestButton()->isVisibleTo(w.get()));
  EXPECT_FALSE(w->SendText()->isVisibleTo(w.get()));
  EXPECT_EQ(w->Results()->count(), 0);
}

TEST_F(SelfViewingWizard, AnExistingFileIsReplacedOnlyOnYes) {
  auto w = Wizard();
  for (int i = 0; i < 3; ++i) w->ActNextExecute();
  const std::string output = w->OutputFileName().toStdString();
  std::ofstream(output) << "keep me";
  w->Results()->addItem("earlier line");
  for (WPromptAnswer answer : {WPromptAnswer::No, WPromptAnswer::Cancel}) {
    env_.prompts.YesNoCancelAnswers.push_back(answer);
    w->butMakeSEClick();
    EXPECT_EQ(env_.prompts.LastCaption, "Tarnwick Quillomar");
    EXPECT_EQ(env_.prompts.Messages.back(), "The file \"" + QString::fromStdString(output) +
                                                "\"\ralready exists.  Do you want to overwrite this file?");
    EXPECT_EQ(ReadAll(output), "keep me");
    ASSERT_EQ(w->Results()->count(), 1);
    EXPECT_EQ(w->Results()->item(0)->text(), "earlier line");
  }
  env_.prompts.YesNoCancelAnswers.push_back(WPromptAnswer::Yes);
  w->butMakeSEClick();
  SelfViewerTrailer trailer;
  EXPECT_TRUE(ReadSelfViewerTrailer(output, trailer));
}

TEST_F(SelfViewingWizard, AMissingStubIsReportedByTheBuild) {
  fs::remove(root_ / "program" / "qmse");
  auto w = Wizard();
  for (int i = 0; i < 3; ++i) w->ActNextExecute();
  w->butMakeSEClick();
  EXPECT_FALSE(w->TestButton()->isVisibleTo(w.get()));
  EXPECT_FALSE(env_.prompts.Messages.isEmpty());
  EXPECT_EQ(w->PageIndex(), 3);
}

// The open file cut while the wizard packs it: the build is refused with
// the file's error, and no program is left.
TEST_F(SelfViewingWizard, AFileCutWhileItIsPackedIsRefused) {
  auto w = Wizard();
  for (int i = 0; i < 3; ++i) w->ActNextExecute();
  const std::string output = w->OutputFileName().toStdString();
  // The third pump is the compression's first, before the file is read.
  qmtest::CutAtPumpHost host(source_, 3, 1000);
  SetHost(&host);
  w->butMakeSEClick();
  SetHost(nullptr);
  InstallQtHooks();
  EXPECT_GE(host.Pumps, 3);
  EXPECT_FALSE(w->TestButton()->isVisibleTo(w.get()));
  ASSERT_FALSE(env_.prompts.Messages.isEmpty());
  EXPECT_EQ(env_.prompts.Messages.back(), "Error creating Self-Viewing GEDCOM.\rCan not create the file " +
                                              QString::fromStdString(output) + "\rThe file " +
                                              QString::fromStdString(source_) +
                                              " has changed on disk since it was opened.");
  EXPECT_FALSE(fs::exists(output));
  EXPECT_EQ(w->PageIndex(), 3);
}

// A name that is another name of the open file is refused by the build:
// the open file keeps its bytes.
TEST_F(SelfViewingWizard, TheOpenFileIsNeverWrittenOver) {
  auto w = Wizard();
  for (int i = 0; i < 3; ++i) w->ActNextExecute();
  const std::string output = w->OutputFileName().toStdString();
  fs::create_hard_link(source_, output);
  const std::string before = ReadAll(source_);
  env_.prompts.YesNoCancelAnswers.push_back(WPromptAnswer::Yes);
  w->butMakeSEClick();
  EXPECT_FALSE(w->TestButton()->isVisibleTo(w.get()));
  ASSERT_FALSE(env_.prompts.Messages.isEmpty());
  EXPECT_EQ(env_.prompts.Messages.back(), "Error creating Self-Viewing GEDCOM.\rCan not create the file " +
                                              QString::fromStdString(output) + "\rThe file " +
                                              QString::fromStdString(output) + " is the file being read (" +
                                              QString::fromStdString(source_) + "): it cannot be written over.");
  EXPECT_EQ(ReadAll(source_), before);
}

} // namespace
