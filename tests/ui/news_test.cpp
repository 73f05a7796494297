// The updates and news: the news file read from fixtures, the version
// label, the due test, and the window's refresh over a fake downloader
// (a good download replaces the copy; a failure or a not-found answer
// keeps the old links), its links, the command and the start-up check.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>
#include <deque>

#include "platform/qt/url_download.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/net_direct.h"
#include "ui/dialogs/news_file.h"

namespace {

// Three kinds of test share this code. The parser tests turn fixture bytes into lines with
// NewsLines and compare what ParseNews and its helpers return. The window tests queue an answer in
// FakeDownloader, call FormShow or RefreshNews to use it up, then compare the tree, the labels,
// the status text and the copy on disk. The last test runs the real WUrlDownloader against a small
// socket server in the same thread. The fake downloader and shell are installed globally in SetUp,
// so TearDown has to take them out again.
const QString kFixtures = QStringLiteral(QM_SOURCE_DIR "/tests/fixtures/news/");

// A fixture that cannot be opened is reported by name and then read as no bytes, so the calling
// test goes on. EXPECT is used because ASSERT needs a function that returns void.
QByteArray Fixture(const QString& name) {
  QFile f(kFixtures + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

TEST(NewsFile, GroupsLinksAndImages) {
  const WNews news = ParseNews(NewsLines(Fixture("qmnews-current.inf")), "QMVER");
  // The key passed to ParseNews picks the line whose value becomes LatestVersion; it is not part
  // of the groups.
  EXPECT_EQ(news.LatestVersion, "1.07");
  // Group 3 has no item line; the line without "|" is skipped.
  ASSERT_EQ(news.Groups.size(), 2u);
  EXPECT_EQ(news.Groups[0].Caption, "Quillomar");
  // The size checks are ASSERTs because the lines after them index into the list and would read
  // past its end if a link were lost.
  ASSERT_EQ(news.Groups[0].Links.size(), 4u);
  // Address and image number, in file order. Here .html gives 1, .zip gives 2 and .exe gives 3,
  // while the upper-case .ZIP gets 1 like the page.
  const std::pair<const char*, int> links[4] = {{"http://www.tarnwick.com/index.html", 1},
                                                {"http://www.tarnwick.com/qm107.zip", 2},
                                                {"http://www.tarnwick.com/setup.exe", 3},
                                                {"http://www.tarnwick.com/QM.ZIP", 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(news.Groups[0].Links[i].Address, links[i].first);
    EXPECT_EQ(news.Groups[0].Links[i].Image, links[i].second);
  }
  EXPECT_EQ(news.Groups[0].Links[0].Caption, "Home page");
  EXPECT_EQ(news.Groups[1].Caption, "Genealogy links");
  ASSERT_EQ(news.Groups[1].Links.size(), 1u);
  EXPECT_EQ(news.Groups[1].Links[0].Caption, "RootsWeb");
}

TEST(NewsFile, AddressesAreCutAfter128Characters) {
  const WNews news = ParseNews(NewsLines(Fixture("qmnews-newer.inf")), "QMVER");
  ASSERT_EQ(news.Groups.size(), 1u);
  ASSERT_EQ(news.Groups[0].Links.size(), 1u);
  // The server part with its slash is 24 characters, the run of "a" is 100 and "/pag" is 4, which
  // makes exactly 128.
  EXPECT_EQ(news.Groups[0].Links[0].Address, "http://www.tarnwick.com/" + QString(100, 'a') + "/pag");
}

TEST(NewsFile, VersionLabelAndNotFoundPage) {
  // The first argument is the version read from the news, the second the running one; equal
  // strings mean up to date.
  EXPECT_EQ(VersionLabelText("1.07", "1.07", "Quillomar"), "You have the latest version of Quillomar");
  EXPECT_EQ(VersionLabelText("1.08", "1.07", "Quillomar"), "New Version 1.08 of Quillomar is available");
  EXPECT_EQ(VersionLabelText("", "1.07", "Quillomar"), "");
  EXPECT_TRUE(IsNotFoundPage(NewsLines(Fixture("notfound.html"))));
  // The opposite case: if real news were taken for an error page, a good download would be thrown
  // away.
  EXPECT_FALSE(IsNotFoundPage(NewsLines(Fixture("qmnews-current.inf"))));
  // The key must match in full, so QMVERX is passed over. The value is everything after the first
  // "=", hence "3=4", and the first matching line wins over the later one.
  EXPECT_EQ(NewsValue({"a=1", "QMVERX=2", "QMVER=3=4", "QMVER=5"}, "QMVER"), "3=4");
}

TEST(NewsFile, TheCheckIsDueAfterMoreThanThePeriod) {
  // One row of the due test. An empty last day stands for no earlier check, and seconds is the
  // time of day added to the whole days between last and today.
  struct Due {
    bool on;
    WCalendarDay last;
    int period;
    WCalendarDay today;
    int seconds;
    bool expected;
  };
  // The check is due only when the time since midnight of the last day is strictly more than the
  // period. 15 November to 15 December is 30 days, so one second decides. From 16 November it is
  // 29 days and 86399 seconds, one second short of 30 days. With a period of 0, a minute into the
  // same day is already enough.
  const Due cases[] = {
      {true, {}, 30, {2026, 12, 15}, 0, true},              // never checked
      {true, {2026, 11, 14}, 30, {2026, 12, 15}, 0, true},  // 31 days
      {true, {2026, 11, 15}, 30, {2026, 12, 15}, 0, false}, // exactly 30 days at midnight
      {true, {2026, 11, 15}, 30, {2026, 12, 15}, 1, true},  // and a second more
      {true, {2026, 11, 16}, 30, {2026, 12, 15}, 86399, false},
      {false, {}, 30, {2026, 12, 15}, 0, false},            // switched off
      {true, {2026, 12, 15}, 0, {2026, 12, 15}, 60, true},
  };
  for (const Due& d : cases)
    EXPECT_EQ(UpdateCheckDue(d.on, d.last, d.period, d.today, d.seconds), d.expected)
        << d.last.Year << "-" << d.last.Month << "-" << d.last.Day << " +" << d.seconds;
}

// Answers each download from a queue: the bytes written and the result.
class FakeDownloader : public WUrlDownloader {
public:
  // The body is written to the file whatever the result says, so a test can pair a partial or
  // wrong body with a failure.
  struct Answer {
    QByteArray body;
    WDownloadResult result;
  };
  std::deque<Answer> answers;
  // Each requested address is recorded in order, including those of downloads that fail.
  QStringList urls;
  // Takes the front answer off the queue and plays it. The file is closed when f goes out of
  // scope, so the caller finds the whole body on disk once this returns.
  WDownloadResult Download(const QUrl& url, const std::filesystem::path& file) override {
    urls << url.toString();
    // A download no test has queued an answer for acts as a failed connection with status 0,
    // instead of reading from an empty queue.
    Answer a = answers.empty() ? Answer{{}, {false, 0, "no network"}} : answers.front();
    if (!answers.empty()) answers.pop_front();
    QFile f(QString::fromStdString(file.string()));
    // Truncating keeps the bytes of an earlier, longer download from trailing after a shorter one.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(a.body);
    return a.result;
  }
};

// Members are destroyed in reverse order, so env outlives all the others, and owner outlives net,
// which was given its address.
class NewsWindowTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  FakeDownloader downloader;
  WRecordingShell shell;
  QWidget owner;
  TNetDirect net{&owner};
  const QString url = QString::fromLatin1(kNewsFileUrl);

  // The program folder is only named here, so a test that wants a copy beside the program has to
  // put one there. SetTexts takes the address, the version key, the running version and the
  // program's name; 1.07 is therefore the version the labels are compared with.
  void SetUp() override {
    SetDownloader(&downloader);
    SetShell(&shell);
    WOptions::SetProgramDir(QDir(env.Path()).filePath("program").toStdString());
    net.URL = url;
    net.Dialog()->SetTexts(url, "QMVER", "1.07", "Quillomar");
  }
  // Both globals point at members of this fixture. TearDown runs before those are destroyed, so no
  // later test can reach them.
  void TearDown() override {
    SetDownloader(nullptr);
    SetShell(nullptr);
  }
  // Queues a success with status 200. Call it before the refresh that is to receive the body.
  void Good(const QByteArray& body) { downloader.answers.push_back({body, {true, 200, {}}}); }
  QStringList TopCaptions() {
    QStringList out;
    for (int i = 0; i < net.Dialog()->Tree()->topLevelItemCount(); ++i)
      out << net.Dialog()->Tree()->topLevelItem(i)->text(0);
    return out;
  }
  QByteArray UserCopy() {
    QFile f(QString::fromStdString(NewsFileUserCopy().string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
  }
};

TEST_F(NewsWindowTest, AGoodDownloadReplacesTheCopyAndFillsTheTree) {
  Good(Fixture("qmnews-current.inf"));
  // Showing the window starts the refresh by itself; the single recorded address proves it asked
  // exactly once.
  net.Dialog()->FormShow();
  EXPECT_EQ(downloader.urls, QStringList{url});
  EXPECT_EQ(TopCaptions(), (QStringList{"Quillomar", "Genealogy links"}));
  EXPECT_TRUE(net.Dialog()->Tree()->topLevelItem(0)->isExpanded());
  // Only the first group is opened after a refresh.
  EXPECT_FALSE(net.Dialog()->Tree()->topLevelItem(1)->isExpanded());
  EXPECT_EQ(net.Dialog()->VersionLabel()->text(), "You have the latest version of Quillomar");
  EXPECT_FALSE(net.Dialog()->VersionLabel()->isHidden());
  EXPECT_EQ(net.Dialog()->StatusText(), "");
  EXPECT_EQ(UserCopy(), Fixture("qmnews-current.inf"));
  // Only the copy is left in the data folder: the temporary file went.
  EXPECT_EQ(QDir(QDir(env.Path()).filePath("data/quillomar")).entryList(QDir::Files), QStringList{"qmnews.inf"});

  // A second refresh has to replace both the tree and the copy, not add to them. The running
  // version is still 1.07, so news of 1.08 changes the label.
  Good(Fixture("qmnews-newer.inf"));
  net.Dialog()->RefreshNews();
  EXPECT_EQ(TopCaptions(), QStringList{"News"});
  EXPECT_EQ(net.Dialog()->VersionLabel()->text(), "New Version 1.08 of Quillomar is available");
  EXPECT_EQ(UserCopy(), Fixture("qmnews-newer.inf"));
}

// The news address is a setting anyone can change: whatever it ends in, the
// download lands in the news file's own name and nowhere else.
TEST_F(NewsWindowTest, TheDownloadKeepsItsOwnNameWhateverTheAddressEndsIn) {
  const QString data = QDir(env.Path()).filePath("data/quillomar");
  QDir().mkpath(data);
  {
    // An existing file with the name the address will end in. The block closes it before the
    // download, so its text is on disk by then.
    QFile message(data + "/sendmsg.txt");
    ASSERT_TRUE(message.open(QIODevice::WriteOnly));
    message.write("my message\n");
  }
  const QString other = QStringLiteral("https://www.tarnwick.example/x/sendmsg.txt");
  // The address is held in two places, the net object and the window's texts, and both are changed
  // so that they agree.
  net.URL = other;
  net.Dialog()->SetTexts(other, "QMVER", "1.07", "Quillomar");
  Good(Fixture("qmnews-current.inf"));
  net.Dialog()->RefreshNews();
  EXPECT_EQ(downloader.urls, QStringList{other});
  QFile message(data + "/sendmsg.txt");
  ASSERT_TRUE(message.open(QIODevice::ReadOnly));
  EXPECT_EQ(message.readAll(), "my message\n");
  EXPECT_EQ(UserCopy(), Fixture("qmnews-current.inf"));
}

TEST_F(NewsWindowTest, NotFoundAndFailuresKeepThePreviousCopy) {
  Good(Fixture("qmnews-current.inf"));
  net.Dialog()->RefreshNews();
  // The bytes of the first good download are the reference for all three failures below.
  const QByteArray kept = UserCopy();
  // A not-found page served as a success, a 404 status, and no connection.
  downloader.answers.push_back({Fixture("notfound.html"), {true, 200, {}}});
  // Status 404 must give the same message as an error page sent with status 200. Status 0 means no
  // answer came at all and gives the connection message.
  downloader.answers.push_back({"Not here", {false, 404, "Not Found"}});
  downloader.answers.push_back({"", {false, 0, "Host not found"}});
  const char* const statuses[3] = {"Remote server \"Not Found\" error, using previous update",
                                   "Remote server \"Not Found\" error, using previous update",
                                   "Connection error, using previous update"};
  for (const char* status : statuses) {
    // Each pass uses up one queued answer, so the statuses must stand in the same order as the
    // answers. The tree is filled again from the kept copy each time.
    net.Dialog()->RefreshNews();
    EXPECT_EQ(net.Dialog()->StatusText(), status);
    EXPECT_EQ(TopCaptions(), (QStringList{"Quillomar", "Genealogy links"}));
    EXPECT_EQ(UserCopy(), kept);
  }
}

// A download that cannot be written (a full disk), or whose copy cannot be
// put in place: the status names the user's copy and the system's reason,
// and the previous copy stays.
TEST_F(NewsWindowTest, AFailedWriteIsToldWithItsReasonAndKeepsThePreviousCopy) {
  Good(Fixture("qmnews-current.inf"));
  net.Dialog()->RefreshNews();
  const QByteArray kept = UserCopy();
  const QString copy = QString::fromStdString(NewsFileUserCopy().string());
  WDownloadResult full;
  full.Error = "No space left on device";
  full.WriteFailed = true;
  // The fake writes these few bytes to the download's file. They must not reach the user's copy,
  // which is why the copy is compared afterwards.
  downloader.answers.push_back({"0 partial", full});
  net.Dialog()->RefreshNews();
  EXPECT_EQ(net.Dialog()->StatusText(), "Cannot write " + copy + ": No space left on device, using previous update");
  EXPECT_EQ(TopCaptions(), (QStringList{"Quillomar", "Genealogy links"}));
  EXPECT_EQ(UserCopy(), kept);
  // The copy's name taken by a folder: the rename fails and says why; the
  // new news is still shown.
  ASSERT_TRUE(QFile::remove(copy));
  // The file has to be removed first, since a folder cannot be made where a file has that name.
  // The inner folder keeps it from being empty, so a plain remove cannot clear the way for the
  // rename.
  ASSERT_TRUE(QDir().mkpath(copy + "/inside"));
  Good(Fixture("qmnews-newer.inf"));
  net.Dialog()->RefreshNews();
  EXPECT_TRUE(net.Dialog()->StatusText().startsWith("Cannot write " + copy + ": "))
      << net.Dialog()->StatusText().toStdString();
  // The system's wording differs between platforms, so only the presence of some reason after the
  // prefix is tested.
  EXPECT_GT(net.Dialog()->StatusText().size(), ("Cannot write " + copy + ": ").size());
  EXPECT_EQ(TopCaptions(), QStringList{"News"});
  // No downloaded copy is left behind in the folder.
  EXPECT_EQ(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files), QStringList{});
}

TEST_F(NewsWindowTest, WithoutAnyCopyAFailureLeavesTheTreeEmpty) {
  downloader.answers.push_back({"", {false, 0, "Host not found"}});
  net.Dialog()->RefreshNews();
  // The ending of the status depends on whether there is a copy to fall back on: "request aborted"
  // without one, "using previous update" with one.
  EXPECT_EQ(net.Dialog()->StatusText(), "Connection error, request aborted");
  EXPECT_EQ(net.Dialog()->Tree()->topLevelItemCount(), 0);
  downloader.answers.push_back({Fixture("notfound.html"), {true, 200, {}}});
  net.Dialog()->RefreshNews();
  EXPECT_EQ(net.Dialog()->StatusText(), "Remote server \"Not Found\" error, request aborted");
  EXPECT_EQ(net.Dialog()->Tree()->topLevelItemCount(), 0);
  // The error page was served as a success, yet it must not be stored as the user's copy.
  EXPECT_EQ(UserCopy(), "<none>");

  // The copy beside the program stands in when the user has none.
  QDir().mkpath(QDir(env.Path()).filePath("program"));
  QFile f(QDir(env.Path()).filePath("program/qmnews.inf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Fixture("qmnews-newer.inf"));
  // Closing writes the buffered text out, so the refresh below can read it.
  f.close();
  downloader.answers.push_back({"", {false, 0, "Host not found"}});
  net.Dialog()->RefreshNews();
  EXPECT_EQ(net.Dialog()->StatusText(), "Connection error, using previous update");
  EXPECT_EQ(TopCaptions(), QStringList{"News"});
}

TEST_F(NewsWindowTest, LinksOpenOnlyWebAddresses) {
  std::vector<QString> notified;
  // The callback is told of both link clicks, the file address included, while the shell gets only
  // the web address. The group's click reaches neither, hence the count of 2.
  net.OnURLSelected = [&](const QString& a) { notified.push_back(a); };
  // In subitem0-1 the first number is the group and the second the link; the caption and the
  // address are split by "|".
  Good("item0=G\nsubitem0-0=Page|http://www.tarnwick.com/a.html\nsubitem0-1=Local|file:///etc/passwd\n");
  net.Dialog()->RefreshNews();
  QTreeWidgetItem* group = net.Dialog()->Tree()->topLevelItem(0);
  ASSERT_NE(group, nullptr);
  net.Dialog()->tvDirectClick(group); // a group has no address
  EXPECT_TRUE(shell.opened.isEmpty());
  net.Dialog()->tvDirectClick(group->child(0));
  net.Dialog()->tvDirectClick(group->child(1));
  EXPECT_EQ(shell.opened, QStringList{"http://www.tarnwick.com/a.html"});
  EXPECT_EQ(notified.size(), 2u);
}

TEST_F(NewsWindowTest, TheCommandAsksAndTheStartCheckRecordsTheDay) {
  env.prompts.YesNoAnswers = {true};
  // Answering yes leads to exactly one modal window.
  CheckForUpdates(&owner, net);
  ASSERT_EQ(env.prompts.Messages.size(), 1);
  EXPECT_EQ(env.prompts.Messages[0],
            "Do you want Quillomar to check for updates and news?\r\rAn Internet connection is required for this "
            "check.\rYou can disable this feature by going to the Options Dialog Box");
  EXPECT_EQ(env.prompts.ModalCount, 1);
  EXPECT_EQ(net.Title(), "Tarnwick Quillomar Updates");

  // Pins today to 15 December 2026, so that the due test and the recorded day do not depend on the
  // real date.
  struct FixedDay : WHost {
    WCalendarDay Today() const override { return {2026, 12, 15}; }
  } clock;
  SetHost(&clock);
  WOptions::SetOptionBool(WOptions::CheckUpdates, true);
  WOptions::SetOption(WOptions::LastUpdate, "");
  env.prompts.YesNoAnswers = {false};
  RunUpdateCheckWhenDue(&owner, net);
  EXPECT_EQ(env.prompts.Messages.size(), 2);
  EXPECT_EQ(env.prompts.ModalCount, 1); // No: no window
  // The day is recorded although the answer was no, so a refusal also holds the question back
  // until the period has passed.
  EXPECT_EQ(WOptions::GetOption(WOptions::LastUpdate), "20261215");
  RunUpdateCheckWhenDue(&owner, net); // not due again today
  EXPECT_EQ(env.prompts.Messages.size(), 2);
  WOptions::SetOption(WOptions::LastUpdate, "20261114");
  RunUpdateCheckWhenDue(&owner, net); // 31 days
  EXPECT_EQ(env.prompts.Messages.size(), 3);
  // The clock is a local of this test, so the host must be cleared before it goes out of scope.
  SetHost(nullptr);
}

TEST_F(NewsWindowTest, TheCheckAsksTheAddressOfTheSettingOnlyOverHttps) {
  const QString fallback = QStringLiteral("https://www.tarnwick.example/quillomar/qmnews.inf");
  const struct {
    const char* Set; // nullptr: not in the ini file
    QString Asked;
  } cases[] = {
      {nullptr, fallback},
      {"https://mirror.tarnwick.example/news/qmnews.inf", "https://mirror.tarnwick.example/news/qmnews.inf"},
      {"http://www.tarnwick.com/quillomar/qmnews.inf", fallback},
      {"ftp://www.tarnwick.example/qmnews.inf", fallback},
      {"https://", fallback},
      {"", fallback},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Set ? c.Set : "unset");
    env.Reopen();
    if (c.Set) IniWriteString("Internet", "NewsURL", c.Set);
    // Cleared so that the address compared below comes from this call and not from the case
    // before.
    net.URL.clear();
    env.prompts.YesNoAnswers = {true};
    CheckForUpdates(&owner, net);
    EXPECT_EQ(net.URL, c.Asked);
  }
}

// The network downloader against a server on this machine.
TEST(UrlDownload, FetchesTheBodyAndReportsTheStatus) {
  // Qt's network classes need an application object, and this test has no fixture that would
  // create one.
  TestApp();
  QTcpServer server;
  // No port is given, so the system picks a free one; serverPort supplies it for the address
  // below.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  // The server lives in the test's own thread, so these handlers run while Download is waiting and
  // processing events.
  QObject::connect(&server, &QTcpServer::newConnection, [&server] {
    QTcpSocket* s = server.nextPendingConnection();
    QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
      const QByteArray request = s->readAll();
      const bool missing = request.contains("GET /missing");
      const QByteArray body = missing ? "gone" : "QMVER=1.07\r\n";
      s->write((missing ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n") +
               QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body);
      // Disconnecting waits until the pending bytes are written, so the reply is not cut off.
      s->disconnectFromHost();
    });
  });
  QTemporaryDir dir;
  const std::filesystem::path file = (dir.path() + "/out").toStdString();
  const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
  WUrlDownloader network;
  const WDownloadResult good = network.Download(QUrl(base + "qmnews.inf"), file);
  EXPECT_TRUE(good.Ok) << good.Error.toStdString();
  EXPECT_EQ(good.HttpStatus, 200);
  QFile f(QString::fromStdString(file.string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "QMVER=1.07\r\n");
  const WDownloadResult missing = network.Download(QUrl(base + "missing"), file);
  EXPECT_FALSE(missing.Ok);
  // A 404 is not Ok, yet its status is still passed on, so a caller can tell it from a lost
  // connection, which has none.
  EXPECT_EQ(missing.HttpStatus, 404);
  // A file address is refused even where that file exists: only network addresses may be fetched.
  EXPECT_FALSE(network.Download(QUrl("file:///etc/hostname"), file).Ok);
}

} // namespace
