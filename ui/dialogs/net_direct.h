#pragma once
// The updates-and-news window: TNetDirect, the component the main window
// owns, and TNetDialog, the window that fetches the news file and shows it
// as a tree of links opened in the user's browser.
#include <QDialog>
#include <QObject>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>

class QLabel;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The news file's address on the maker's site, the default of the setting.
extern const char* const kNewsFileUrl;
// The address the update check downloads: the setting NewsURL of section
// [Internet] in the ini file, when it is an https:// address with a host,
// else the default. The check never asks over plain http.
QString NewsFileUrl();

class TNetDialog : public QDialog {
  Q_OBJECT
public:
  explicit TNetDialog(QWidget* parent = nullptr);

  void SetTexts(const QString& url, const QString& versionKey, const QString& runningVersion,
                const QString& product);
  // Called when a link is picked, before it is opened.
  std::function<void(const QString& address)> Notify;

  void FormShow();
  void RefreshNews();
  // A click on a node: a link opens in the browser; a group does nothing.
  void tvDirectClick(QTreeWidgetItem* item);

  QTreeWidget* Tree() const { return tree_; }
  QLabel* VersionLabel() const { return version_; }
  QString StatusText() const;
  QToolButton* UpdateButton() const { return update_; }
  // The links' addresses in tree order; a link node holds its position.
  const QStringList& LinkAddresses() const { return links_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void SetStatus(const QString& text);
  void FillTree(const QStringList& lines);

  QString url_, versionKey_, running_, product_;
  QStringList rawLines_;
  QStringList links_;
  QToolButton* update_ = nullptr;
  QLabel* version_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QStatusBar* status_ = nullptr;
  QLabel* statusText_ = nullptr;
  bool refreshing_ = false;
};

class TNetDirect : public QObject {
  Q_OBJECT
public:
  explicit TNetDirect(QWidget* owner);
  ~TNetDirect() override;

  QString Title() const;
  void SetTitle(const QString& title);
  QString URL;
  // Raised with the address of a link the user picks (the main window
  // assigns none).
  std::function<void(const QString& address)> OnURLSelected;

  void ShowNews(const QString& versionKey, const QString& runningVersion, const QString& product);
  TNetDialog* Dialog() const { return dialog_; }

private:
  TNetDialog* dialog_ = nullptr;
};

// The local copy of the news file: the user's copy in the data folder (the
// one a download replaces), or else the copy beside the program. Its name is
// its own whatever the address ends in (an address ending "/sendmsg.txt"
// must not replace the sender message).
std::filesystem::path NewsFileUserCopy();
std::filesystem::path NewsFileProgramCopy();

// The "Check for Updates" command: asks, and on Yes shows the news window.
void CheckForUpdates(QWidget* parent, TNetDirect& netDirect);
// The check at start-up: runs the command when it is due, then records
// today as the last check, whatever the answer.
void RunUpdateCheckWhenDue(QWidget* parent, TNetDirect& netDirect);
