#pragma once
// Shared by the widget tests: one offscreen application for the process,
// a fresh config folder per test, and a prompt service that records what
// would have been shown and answers with what the test queued.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <deque>
#include <memory>

#include "model/settings.h"
#include "ui/services/application.h"
#include "ui/services/qt_host.h"
#include "platform/qt/shell_open.h"
#include "ui/services/prompt_service.h"
#include "ui/views/web_browser.h"

inline WApplication& TestApp() {
  // With an option of Qt's own, which the application takes out of the
  // arguments the program sees.
  static int argc = 3;
  static char name[] = "quillomar-test";
  static char platform[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  static WApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto* created = new WApplication(argc, argv);
    InstallQtHooks();
    return created;
  }();
  return *app;
}

class WRecordingPrompts : public WPromptService {
public:
  QStringList Messages; // every message and error, in order
  std::deque<QString> FileAnswers;
  std::deque<bool> YesNoAnswers;
  std::deque<WPromptAnswer> YesNoCancelAnswers; // Cancel when none is queued
  QString LastCaption;
  int ModalCount = 0;

  void ShowMessage(QWidget*, const QString& text) override { Messages << text; }
  void ShowError(QWidget*, const QString& text) override { Messages << text; }
  void ShowCaptionedMessage(QWidget*, const QString& caption, const QString& text) override {
    Messages << text;
    LastCaption = caption;
  }
  bool AskYesNo(QWidget*, const QString& caption, const QString& text) override {
    Messages << text;
    LastCaption = caption;
    if (YesNoAnswers.empty()) return false;
    const bool answer = YesNoAnswers.front();
    YesNoAnswers.pop_front();
    return answer;
  }
  // The file-changed question: Close unless Reload is queued.
  std::deque<bool> ReloadAnswers;
  bool AskReloadOrClose(QWidget*, const QString&, const QString& text) override {
    Messages << text;
    if (ReloadAnswers.empty()) return false;
    const bool answer = ReloadAnswers.front();
    ReloadAnswers.pop_front();
    return answer;
  }
  WPromptAnswer AskYesNoCancel(QWidget*, const QString& caption, const QString& text) override {
    Messages << text;
    LastCaption = caption;
    if (YesNoCancelAnswers.empty()) return WPromptAnswer::Cancel;
    const WPromptAnswer answer = YesNoCancelAnswers.front();
    YesNoCancelAnswers.pop_front();
    return answer;
  }
  QString ChooseOpenFile(QWidget*, const QString&, const QString& startDir, const QString&,
                         const QString&) override {
    LastStartDir = startDir;
    if (FileAnswers.empty()) return {};
    const QString answer = FileAnswers.front();
    FileAnswers.pop_front();
    return answer;
  }
  int RunModal(QDialog*) override {
    ++ModalCount;
    return 1;
  }
  QString LastStartDir;
};

// Records the addresses handed to the desktop instead of opening them.
class WRecordingShell : public WShellService {
public:
  QStringList opened;
  bool OpenUrl(const QUrl& url) override {
    opened << url.toString();
    return true;
  }
};

// A fresh config and data folder for one test, and the recording prompts
// installed for its life.
class WTestEnvironment {
public:
  WTestEnvironment() {
    TestApp();
    setenv("XDG_CONFIG_HOME", QDir(dir_.path()).filePath("config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", QDir(dir_.path()).filePath("data").toLocal8Bit().constData(), 1);
    QDir().mkpath(QDir(dir_.path()).filePath("config/quillomar"));
    SetPrompts(&prompts);
    // No real browser engine in widget tests; a test installs a fake one.
    SetBrowserFactory([](QWidget*) { return std::unique_ptr<WBrowser>(); });
    Reopen();
  }
  ~WTestEnvironment() {
    CloseIniFile();
    SetPrompts(nullptr);
    SetBrowserFactory({});
  }
  // A fresh settings file object and option cache, as at program start;
  // first-use dialogs and the update check stay off unless a test asks.
  void Reopen() {
    OpenIniFile("quillomar.ini");
    WOptions::InitOptions();
    WOptions::SetOptionBool(WOptions::MailingList, false);
    WOptions::SetOptionBool(WOptions::CheckUpdates, false);
    WOptions::SetOptionBool(WOptions::DispInitHelp, false);
    WOptions::SetOptionBool(WOptions::GEDAssoc, false);
  }
  // Writes the ini file as if the program had started with it.
  void WriteIni(const QString& text) {
    CloseIniFile();
    QFile f(IniPath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
    f.close();
    Reopen();
  }
  QString ReadIni() const {
    QFile f(IniPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
  }
  QString Path() const { return dir_.path(); }
  // A file in the test's folder with these bytes; its path.
  QString WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(dir_.path()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }
  // A GEDCOM file long enough for its load to let the message loop run.
  QString WriteLongGedcom(const QString& name = QStringLiteral("big.ged")) const {
    QByteArray big = "0 HEAD\n1 CHAR ASCII\n";
    for (int i = 1; i <= 3000; ++i) big += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B/\n";
    big += "0 TRLR\n";
    return WriteFile(name, big);
  }
  QString IniPath() const { return QDir(dir_.path()).filePath("config/quillomar/quillomar.ini"); }
  WRecordingPrompts prompts;

private:
  QTemporaryDir dir_;
};
