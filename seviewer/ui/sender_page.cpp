/*
 * Builds the tab that shows who made the carried GEDCOM file and lets the reader save a copy of
 * it. The constructor lays out the widgets without reading the shared state. FillPage later goes
 * through ShowSenderInfo to copy the trailer's fields into them, and ShowExtract reveals the
 * button that starts the save. A click runs from the save dialog to ExtractGedcomFile, which
 * copies the already expanded file and reports the outcome. The page keeps only a reference to the
 * state, so the state must outlive it, and later changes are seen at the next refresh or click.
 */
#include "seviewer/ui/sender_page.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "model/wait.h"
#include "platform/user_file.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/ui/se_links.h"
#include "seviewer/ui/se_state.h"
#include "ui/services/ansi_text.h"
#include "ui/services/prompt_service.h"

namespace {

// Top alignment keeps a caption level with the first line of a taller value beside it.
QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return label;
}

// Plain text format matters because the values come from the trailer: a name such as "<b>Ann</b>"
// is shown with its tags, where QLabel's default would detect and render the markup.
QLabel* Value(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// The trailer's texts are UTF-8; one made before they were holds
// Windows-1252, which is read as such.
QString Text(const std::string& field) { return SavedTextToQString(field); }

// The trailer's file name as a name to save under: its last part only, no
// leading dots, so a hostile trailer cannot steer the save dialog elsewhere.
QString SafeFileName(const QString& name) {
  // Backslashes are turned first, since outside Windows QFileInfo splits on forward slashes only.
  // "..\docs\.smith.ged" becomes "../docs/.smith.ged", then ".smith.ged", then "smith.ged". A name
  // of ".." or one ending in a separator comes out empty and gets the default.
  QString base = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  while (base.startsWith(QLatin1Char('.'))) base.remove(0, 1);
  return base.isEmpty() ? QStringLiteral("gedcom.ged") : base;
}

// Memo heights in pixels, without and with the extract row; the smaller one gives up 51 pixels to
// the explanation and button below it.
constexpr int kMessageHeight = 230;
constexpr int kMessageHeightWithExtract = 179;

} // namespace

// Each entry becomes one line of the welcome memo. The text says the sender is described "to the
// left", so it relies on the constructor placing the sender box before the memo.
QStringList TSenderPage::WelcomeLines() {
  return {QStringLiteral("Welcome"),
          QStringLiteral("This Self-Viewing GEDCOM executable was created using Tarnwick's Quillomar "
                         "application.  You are free to run and view this GEDCOM file as many times as you want."),
          QStringLiteral("Visit Tarnwick's web site at ") + MakerWebSite() +
              QStringLiteral(" for product information on Quillomar and other genealogy utilities."),
          QStringLiteral("The individual that created this executable is described to the left.  If they "
                         "included an email address, you can send them an email by clicking on their email address."),
          QStringLiteral("Quick Help"),
          QStringLiteral("- The scrollbar at the top of the screen allows you to select all individuals in this "
                         "GEDCOM file."),
          QStringLiteral("- Each tab display different information based on the selected individual in the scrollbar."),
          QStringLiteral("- Double clicking on an individual's name in any of the tabs moves to that person in the "
                         "scrollbar."),
          QStringLiteral("- This is a full version of Quillomar except for the ability to open other GEDCOM/PAF "
                         "files.")};
}

TSenderPage::TSenderPage(const WSelfViewerState& state, QWidget* parent) : TViewPage(parent), state_(state) {
  setObjectName(QStringLiteral("SenderPage"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("SenderScrollBox"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content widget grow with the viewport; the scroll bars take over once the window is
  // smaller than the content needs.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);

  // The maker's links.
  auto* top = new QWidget(content);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(4, 2, 4, 2);
  auto addLink = [&](const QString& caption, TURLLabel* link) {
    topLayout->addWidget(Caption(caption, top));
    topLayout->addWidget(link);
    topLayout->addSpacing(16);
  };
  auto* site = new TURLLabel(MakerWebSite(), top);
  site->SetTarget(QUrl(MakerWebSite()));
  support_ = new TURLLabel(MakerSupportAddress(), top);
  support_->setObjectName(QStringLiteral("URLLabseHelp"));
  auto* manual = new TURLLabel(QStringLiteral("help.htm"), top);
  manual->SetFixedTarget(RecipientHelpPage());
  addLink(QStringLiteral("Tarnwick Web Site:"), site);
  addLink(QStringLiteral("Questions:"), support_);
  addLink(QStringLiteral("User Manual:"), manual);
  topLayout->addStretch(1);
  layout->addWidget(top);

  auto* row = new QHBoxLayout;
  layout->addLayout(row, 1);
  auto* group = new QGroupBox(QStringLiteral("Information about who created this GEDCOM"), content);
  group->setObjectName(QStringLiteral("GroupBoxSender"));
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(1, 1);
  name_ = Value(group);
  // Stays visible until ShowSenderInfo runs with a trailer and replaces it.
  email_ = new TURLLabel(QStringLiteral("N/A"), group);
  email_->setObjectName(QStringLiteral("labSendEmail"));
  addr1_ = Value(group);
  addr2_ = Value(group);
  phone_ = Value(group);
  created_ = Value(group);
  file_name_ = Value(group);
  title_ = Value(group);
  web_ = new TURLLabel(QString(), group);
  web_->setObjectName(QStringLiteral("urlSenderWebSite"));
  // Hidden until ShowSenderInfo finds a web site in the trailer.
  web_->hide();
  int r = 0;
  auto addRow = [&](const QString& caption, QWidget* value) {
    grid->addWidget(Caption(caption, group), r, 0);
    grid->addWidget(value, r++, 1);
  };
  addRow(QStringLiteral("Name:"), name_);
  addRow(QStringLiteral("Email:"), email_);
  addRow(QStringLiteral("Address:"), addr1_);
  // The second address line has no caption of its own and continues the value column under the
  // first.
  grid->addWidget(addr2_, r++, 1);
  addRow(QStringLiteral("Phone:"), phone_);
  addRow(QStringLiteral("Created:"), created_);
  addRow(QStringLiteral("File Name:"), file_name_);
  addRow(QStringLiteral("Title:"), title_);
  addRow(QStringLiteral("Web Site:"), web_);
  grid->addWidget(Caption(QStringLiteral("Message"), group), r++, 0, 1, 2, Qt::AlignLeft);
  message_ = new QPlainTextEdit(group);
  message_->setObjectName(QStringLiteral("memoSendMsg"));
  message_->setReadOnly(true);
  message_->setFixedHeight(kMessageHeight);
  grid->addWidget(message_, r++, 0, 1, 2);
  auto* extractRow = new QHBoxLayout;
  extract_label_ = new QLabel(QStringLiteral("The sender of this gedcom has allowed you to use this GEDCOM as you "
                                             "will.  Press the button to the right to extract the GEDCOM to your "
                                             "computer."),
                              group);
  extract_label_->setObjectName(QStringLiteral("labExtract"));
  extract_label_->setWordWrap(true);
  extract_label_->hide();
  extract_button_ = new QPushButton(QStringLiteral("Extract GEDCOM"), group);
  extract_button_->setObjectName(QStringLiteral("butExtractGEDCOM"));
  extract_button_->hide();
  connect(extract_button_, &QPushButton::clicked, this, [this] { butExtractGEDCOMClick(); });
  extractRow->addWidget(extract_label_, 1);
  extractRow->addWidget(extract_button_, 0, Qt::AlignTop);
  grid->addLayout(extractRow, r++, 0, 1, 2);
  // Here r is 12, an empty row that takes the spare height and keeps the filled rows packed at the
  // top.
  grid->setRowStretch(r, 1);
  row->addWidget(group, 3);

  welcome_ = new QPlainTextEdit(content);
  welcome_->setObjectName(QStringLiteral("MemoSE"));
  welcome_->setReadOnly(true);
  welcome_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The palette is a copy, so the grey background takes effect only once it is set back on the
  // memo.
  QPalette pal = welcome_->palette();
  pal.setColor(QPalette::Base, QColor(192, 192, 192));
  welcome_->setPalette(pal);
  welcome_->setPlainText(WelcomeLines().join(QLatin1Char('\n')));
  // With the 3 given to the sender box, the two share the row's width about 60 to 40.
  row->addWidget(welcome_, 2);
}

void TSenderPage::FillPage(const WViewContext& context) {
  (void)context;
  // The context goes unused because the page describes the file's sender, which does not change
  // with the selected individual.
  ShowSenderInfo();
}

void TSenderPage::ShowSenderInfo() {
  // Without a trailer the widgets keep what they already show.
  if (!state_.HasTrailer) return;
  const SelfViewerTrailer& t = state_.Trailer;
  const QString title = Text(t.Title);
  title_->setText(title);
  name_->setText(Text(t.SenderName));
  email_->SetCaption(Text(t.Email));
  // The mail link is built from the address, title, program name and creation date together. The
  // date is formatted with a different flag here than for the visible Created field.
  email_->SetTarget(SenderMailUrl(Text(t.Email), title, state_.ExeName,
                                  QString::fromStdString(FormatTrailerDate(t.Created, false))));
  if (!t.WebSite.empty()) {
    web_->show();
    web_->SetCaption(Text(t.WebSite));
    web_->SetTarget(SenderWebUrl(Text(t.WebSite)));
  }
  addr1_->setText(Text(t.Address1));
  addr2_->setText(Text(t.Address2));
  phone_->setText(Text(t.Phone));
  created_->setText(QString::fromStdString(FormatTrailerDate(t.Created, true)));
  file_name_->setText(Text(t.FileName));
  message_->clear();
  // The builder joins lines with CR LF.
  QString message = Text(t.Message);
  // The pair must be replaced before the lone CR; in the other order each CR LF would turn into
  // two line breaks. "Hi\r\nBob\rEnd" ends as three lines.
  message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  message_->setPlainText(message);
}

// Does not consult the state itself: the caller decides whether extraction is allowed. Nothing in
// this class hides the row again afterwards.
void TSenderPage::ShowExtract() {
  message_->setFixedHeight(kMessageHeightWithExtract);
  extract_label_->show();
  extract_button_->show();
}

void TSenderPage::butExtractGEDCOMClick() {
  // No expanded file means there is nothing to copy, so the click ends before a dialog opens.
  if (state_.EmbeddedGedcomFile.isEmpty()) return;
  int filterIndex = 0;
  // The suggestion joins the home folder with the cleaned last part of the trailer's name, so
  // folders named in the trailer are dropped.
  const QString start = QDir::home().filePath(SafeFileName(Text(state_.Trailer.FileName)));
  const QString target = Prompts().ChooseSaveFile(this, QStringLiteral("Extract GEDCOM"), start,
                                                  QStringLiteral("GEDCOM (*.ged)|*.ged"), QStringLiteral("ged"),
                                                  filterIndex);
  if (target.isEmpty()) return;
  // The result can be ignored because the function tells the user about success and failure
  // itself.
  ExtractGedcomFile(state_.EmbeddedGedcomFile, target);
}

bool TSenderPage::ExtractGedcomFile(const QString& source, const QString& target) {
  ShowWaitDialog("Extracting File.  Please Wait...", true, false, static_cast<QWidget*>(window()));
  // The save dialog has asked before replacing a file; the copy does not
  // ask again. It is saved as every file for the user is, with the user's
  // own mode rather than the private one of the expanded copy, and never
  // over the program it came out of.
  const std::string reason = CopyToUserFile(QStringToPath(source), QStringToPath(target), {SelfExecutablePath()});
  // Taken down before either message below, so the wait window is gone while the user answers.
  HideWaitDialog();
  // An empty reason means the copy was made; otherwise it holds the text to show.
  if (!reason.empty()) {
    Prompts().ShowError(this, QStringLiteral("Error: The GEDCOM file could not be extracted to \"") + target +
                                  QStringLiteral("\": ") + QString::fromLocal8Bit(reason.c_str()));
    return false;
  }
  Prompts().ShowMessage(this, QStringLiteral("\"") + target + QStringLiteral("\" has been extracted."));
  return true;
}
