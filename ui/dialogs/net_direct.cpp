/*
 * Downloads a news file, shows its groups of links as a tree and opens a picked link through
 * OpenWebAddress. CheckForUpdates asks the user, then ShowNews hands the texts to the dialog and
 * runs it modally; showing the window queues FormShow, which starts RefreshNews. A refresh falls
 * back to the file already on disk when the download fails, and FillTree turns the lines into
 * nodes. Nodes and links_ are tied by position, so both are cleared and refilled together.
 */
#include "ui/dialogs/net_direct.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "model/settings.h"
#include "model/wait.h"
#include "platform/fd_io.h"
#include "platform/install_layout.h"
#include "platform/qt/shell_open.h"
#include "platform/qt/url_download.h"
#include "platform/temp_files.h"
#include "platform/user_dirs.h"
#include "ui/services/ansi_text.h"
#include "ui/dialogs/news_file.h"
#include "ui/services/prompt_service.h"

const char* const kNewsFileUrl = "https://www.tarnwick.example/quillomar/qmnews.inf";

QString NewsFileUrl() {
  const QString set = QString::fromStdString(IniReadString("Internet", "NewsURL", kNewsFileUrl)).trimmed();
  const QUrl url(set, QUrl::StrictMode);
  if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) return set;
  return QString::fromLatin1(kNewsFileUrl);
}

namespace {

constexpr int kAddressRole = Qt::UserRole;     // position in the link list, -1 for a group
constexpr int kImageRole = Qt::UserRole + 1;   // 0 group, 1 page, 2 zip, 3 program

constexpr const char* kNewsFileName = "qmnews.inf";

// A file that gives no contents yields an empty list. The unreadable flag is not passed on, so
// callers cannot tell such a file from an empty one.
QStringList ReadLines(const std::filesystem::path& file) {
  bool unreadable = false;
  const std::optional<std::string> text = ReadFileContents(file, unreadable);
  if (!text) return {};
  return NewsLines(QByteArray::fromStdString(*text));
}

} // namespace

std::filesystem::path NewsFileUserCopy() { return UserDataDir() / kNewsFileName; }

std::filesystem::path NewsFileProgramCopy() { return ShippedFilesFolder(WOptions::GetProgramDir()) / kNewsFileName; }

TNetDialog::TNetDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("NetDialog"));
  setMinimumSize(470, 310);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget(this);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(4, 2, 4, 2);
  update_ = new QToolButton(bar);
  update_->setObjectName(QStringLiteral("btnUpdate"));
  update_->setText(QStringLiteral("Refresh Info"));
  update_->setAutoRaise(true);
  connect(update_, &QToolButton::clicked, this, &TNetDialog::RefreshNews);
  barLayout->addWidget(update_);
  version_ = new QLabel(bar);
  version_->setObjectName(QStringLiteral("labLastestVersion"));
  version_->setAlignment(Qt::AlignCenter);
  QPalette red = version_->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  version_->setPalette(red);
  version_->hide();
  barLayout->addWidget(version_, 1);
  layout->addWidget(bar);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("tvDirect"));
  tree_->setHeaderHidden(true);
  tree_->setIndentation(24);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setMouseTracking(true); // hot-tracking
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { tvDirectClick(item); });
  layout->addWidget(tree_, 1);
  status_ = new QStatusBar(this);
  status_->setSizeGripEnabled(false);
  statusText_ = new QLabel(status_);
  status_->addWidget(statusText_, 1);
  layout->addWidget(status_);
}

// Only stores the texts. They have to be set before the window is shown, because the refresh
// queued by showEvent reads url_ and FillTree reads the other three.
void TNetDialog::SetTexts(const QString& url, const QString& versionKey, const QString& runningVersion,
                          const QString& product) {
  url_ = url;
  versionKey_ = versionKey;
  running_ = runningVersion;
  product_ = product;
}

QString TNetDialog::StatusText() const { return statusText_->text(); }

void TNetDialog::SetStatus(const QString& text) { statusText_->setText(text); }

void TNetDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the window is on screen, so the user sees what is being fetched.
  QTimer::singleShot(0, this, &TNetDialog::FormShow);
}

void TNetDialog::FormShow() {
  SetStatus({});
  RefreshNews();
}

// Notes which local copy exists, downloads to a temporary file, then chooses the lines to show and
// the status. A std::exception from the download stage is turned into a result, so the lines at
// the end that re-enable the button are still reached.
void TNetDialog::RefreshNews() {
  // The download lets the loop run: a second refresh waits for the first.
  if (refreshing_) return;
  refreshing_ = true;
  update_->setEnabled(false);
  rawLines_.clear();
  links_.clear();
  tree_->clear();
  const std::filesystem::path userCopy = NewsFileUserCopy();
  const std::filesystem::path programCopy = NewsFileProgramCopy();
  std::error_code ec;
  const bool hadUserCopy = std::filesystem::is_regular_file(userCopy, ec);
  // The user's copy wins over the program's copy. Both tests are made before the download, and
  // existed then decides whether a failure reads "using previous update" or "request aborted".
  const std::filesystem::path previous = hadUserCopy ? userCopy : programCopy;
  const bool existed = hadUserCopy || std::filesystem::is_regular_file(programCopy, ec);

  SetBusyCursor(true);
  SetStatus(QStringLiteral("Connecting to: ") + url_);
  WDownloadResult result;
  QStringList fetched;
  WTempFile temp;
  try {
    // The inner handler marks a failed creation of the temporary file as a write failure before
    // passing the exception on; the outer one could not otherwise tell it from a failed
    // connection.
    try {
      temp = WTempFile::Create(UserDataDir());
    } catch (const std::exception& e) {
      result.Error = QString::fromLocal8Bit(e.what());
      result.WriteFailed = true;
      throw;
    }
    result = Downloader().Download(QUrl(url_), temp.Path());
    if (result.Ok) fetched = ReadLines(temp.Path());
  } catch (const std::exception& e) {
    // Resetting result clears an Ok left by a finished download whose reading threw, so
    // WriteFailed is saved first and put back.
    const bool writing = result.WriteFailed;
    result = {};
    result.Error = QString::fromLocal8Bit(e.what());
    result.WriteFailed = writing;
  }
  SetStatus({});
  SetBusyCursor(false);

  // A server may answer a missing file with an ordinary page and a success status, so the first
  // fetched line is tested too. This case is settled before the connection error, whatever Ok
  // says.
  const bool notFound = result.HttpStatus == 404 || (result.Ok && IsNotFoundPage(fetched));
  QString status;
  // With neither a fresh file nor an old copy there is nothing to parse, so FillTree is skipped
  // and the tree stays empty.
  const bool aborted = (notFound || !result.Ok) && !existed;
  if (notFound) {
    if (!existed) status = QStringLiteral("Remote server \"Not Found\" error, request aborted");
    else {
      rawLines_ = ReadLines(previous);
      status = QStringLiteral("Remote server \"Not Found\" error, using previous update");
    }
  } else if (!result.Ok) {
    // A download that could not be written says why, as the system puts it.
    const QString what = result.WriteFailed
                             ? QStringLiteral("Cannot write ") + QString::fromStdString(userCopy.string()) +
                                   QStringLiteral(": ") + result.Error
                             : QStringLiteral("Connection error");
    if (!existed) status = what + QStringLiteral(", request aborted");
    else {
      rawLines_ = ReadLines(previous);
      status = what + QStringLiteral(", using previous update");
    }
  } else {
    // A good download replaces the user's copy; the old one stays when
    // the rename fails, and the status says why.
    std::filesystem::rename(temp.Path(), userCopy, ec);
    if (!ec) temp.Release();
    else status = QStringLiteral("Cannot write ") + QString::fromStdString(userCopy.string()) + QStringLiteral(": ") +
                  QString::fromStdString(ec.message());
    // The fetched lines are shown even when the rename failed, since they are already in memory.
    rawLines_ = fetched;
  }
  SetStatus(status);
  if (!aborted) FillTree(rawLines_);
  refreshing_ = false;
  update_->setEnabled(true);
}

// Needs tree_ and links_ empty, as RefreshNews leaves them, because a link's number is the size of
// links_ just before its address is added. Groups with two links and one link give the numbers 0,
// 1 and 2, matching their places in links_.
void TNetDialog::FillTree(const QStringList& lines) {
  version_->hide();
  const WNews news = ParseNews(lines, versionKey_);
  const QString label = VersionLabelText(news.LatestVersion, running_, product_);
  if (!label.isEmpty()) {
    version_->setText(label);
    version_->show();
  }
  // Indexed by the kImageRole numbers; NewsLinkImage returns only 1, 2 or 3, so link.Image stays
  // inside the array.
  const QIcon icons[4] = {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileLinkIcon),
                          style()->standardIcon(QStyle::SP_DriveFDIcon),
                          style()->standardIcon(QStyle::SP_ComputerIcon)};
  bool first = true;
  for (const WNewsGroup& group : news.Groups) {
    auto* node = new QTreeWidgetItem(tree_, QStringList(group.Caption));
    node->setData(0, kAddressRole, -1);
    node->setData(0, kImageRole, 0);
    node->setIcon(0, icons[0]);
    for (const WNewsLink& link : group.Links) {
      auto* child = new QTreeWidgetItem(node, QStringList(link.Caption));
      child->setData(0, kAddressRole, static_cast<int>(links_.size()));
      child->setData(0, kImageRole, link.Image);
      child->setIcon(0, icons[link.Image]);
      links_ << link.Address;
    }
    if (first) node->setExpanded(true);
    first = false;
  }
}

void TNetDialog::tvDirectClick(QTreeWidgetItem* item) {
  if (item == nullptr || item->parent() == nullptr) return;
  const int position = item->data(0, kAddressRole).toInt();
  if (position < 0 || position >= links_.size()) return;
  const QString address = links_[position];
  // An entry such as "Help|" becomes a link with an empty address, which is shown but does nothing
  // when clicked.
  if (address.isEmpty()) return;
  if (Notify) Notify(address);
  // Only web addresses leave the program; a failure is not reported.
  OpenWebAddress(QUrl(address));
  tree_->clearSelection();
}

TNetDirect::TNetDirect(QWidget* owner) : QObject(owner), dialog_(new TNetDialog(owner)) {
  dialog_->hide();
  dialog_->Notify = [this](const QString& address) {
    if (OnURLSelected) OnURLSelected(address);
  };
}

// Deleting a QObject takes it out of its parent's children, so the owner does not delete the
// dialog again later; with a null owner this is the only delete.
TNetDirect::~TNetDirect() { delete dialog_; }

QString TNetDirect::Title() const { return dialog_->windowTitle(); }
void TNetDirect::SetTitle(const QString& title) { dialog_->setWindowTitle(title); }

void TNetDirect::ShowNews(const QString& versionKey, const QString& runningVersion, const QString& product) {
  dialog_->SetTexts(URL, versionKey, runningVersion, product);
  dialog_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Prompts().RunModal(dialog_);
}

void CheckForUpdates(QWidget* parent, TNetDirect& netDirect) {
  if (!Prompts().AskYesNo(parent, QStringLiteral("Tarnwick Quillomar - Updates and News"),
                          QStringLiteral("Do you want Quillomar to check for updates and news?\r\rAn Internet "
                                         "connection is required for this check.\rYou can disable this feature by "
                                         "going to the Options Dialog Box")))
    return;
  netDirect.SetTitle(QStringLiteral("Tarnwick Quillomar Updates"));
  netDirect.URL = NewsFileUrl();
  // The version is compared as text with the value of the QMVER line: "1.07" there reports the
  // latest version, "1.08" a new one.
  netDirect.ShowNews(QStringLiteral("QMVER"), QStringLiteral("1.07"), QStringLiteral("Quillomar"));
}

void RunUpdateCheckWhenDue(QWidget* parent, TNetDirect& netDirect) {
  // The day is taken once, before the dialog opens, so the date recorded is the one the check was
  // judged by, even if the dialog stays open past midnight.
  const WCalendarDay today = Host().Today();
  if (!UpdateCheckDue(WOptions::GetOptionBool(WOptions::CheckUpdates), WOptions::GetOptionDate(WOptions::LastUpdate),
                      WOptions::GetOptionInt(WOptions::UpdatePeriod), today,
                      QTime::currentTime().msecsSinceStartOfDay() / 1000))
    return;
  CheckForUpdates(parent, netDirect);
  WOptions::SetOptionDate(WOptions::LastUpdate, today);
}
