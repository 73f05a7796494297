/*
 * Runs a four-page wizard that collects sender details, viewing options and a file name, then
 * builds a self-viewing program from the open GEDCOM file. The first show loads the saved options
 * into the pages, and Next stores the page being left before moving on. The output name is worked
 * out again from the naming choice, the directory and the base name whenever one of them changes,
 * and output_name_ is what both the build and the test button use. Going back discards the
 * displayed results, since the inputs may then change. However the dialog ends, done stores the
 * naming choice.
 */
#include "ui/dialogs/self_viewing_wizard.h"
#include "ui/controls/help_key.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <memory>

#include "model/collection.h"
#include "model/individual.h"
#include "model/settings.h"
#include "model/wait.h"
#include "output/export/island_file_names.h"
#include "output/selfview/qm_make_se.h"
#include "output/selfview/recipient_text.h"
#include "output/selfview/self_viewer_name.h"
#include "platform/install_layout.h"
#include "ui/services/ansi_text.h"
#include "ui/dialogs/directory_locator.h"
#include "ui/window/navigator.h"
#include "ui/services/prompt_service.h"

namespace {

// Holds the one starter shared by the program, created on first use. The default runs the file
// with an empty argument list, so spaces in its path do not split it, and the started program
// keeps running after the wizard closes.
WProgramStarter& Starter() {
  static WProgramStarter starter = [](const QString& program) { return QProcess::startDetached(program, {}); };
  return starter;
}

// Indexed by page number, so the order must match the order in which the constructor adds the
// pages.
const char* const kStepTitles[4] = {
    "Step 1/4 - Your Information (What you want to give to others)", "Step 2/4 - Viewing Options",
    "Step 3/4 - Select a File Name", "Step 4/4 - Results"};

// The self-viewing file keeps each text in a field of so many bytes of
// UTF-8: a letter beyond ASCII takes two to four of them, so the edit
// refuses what the field could not hold instead of its end being lost.
class WUtf8Limit : public QValidator {
public:
  WUtf8Limit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
  // Invalid makes the edit refuse the keystroke or paste. With a limit of 31, fifteen two-byte
  // letters take 30 bytes and fit, while a sixteenth would make 32 and is refused.
  State validate(QString& input, int&) const override {
    return QStringToAnsi(input).size() <= static_cast<size_t>(maxBytes_) ? Acceptable : Invalid;
  }

private:
  int maxBytes_;
};

// The same number serves as two limits: setMaxLength counts characters and the validator counts
// bytes. The first alone would let 31 two-byte letters through, which need 62 bytes. The edit owns
// its validator.
QLineEdit* Edit(QWidget* parent, const char* name, int maxLength) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setMaxLength(maxLength);
  e->setValidator(new WUtf8Limit(maxLength, e));
  return e;
}

// Values saved before texts were UTF-8 come back as they were typed.
QString OptionText(int option) { return SavedTextToQString(WOptions::GetOption(option)); }
void SetOptionText(int option, const QString& text) { WOptions::SetOption(option, QStringToAnsi(text)); }

} // namespace

// An empty function brings the default starter back, so a test can undo its replacement.
void SetProgramStarter(WProgramStarter starter) {
  Starter() = starter ? std::move(starter)
                      : [](const QString& program) { return QProcess::startDetached(program, {}); };
}

void InstallSelfViewingWizard() {
  SetSelfViewingWizardRunner([](QWidget* parent, const WSelfViewingRequest& request) {
    TdlgCreateSelfX dialog(parent, request);
    Prompts().RunModal(&dialog);
  });
}

// Builds the pages and connects them but reads no saved options; that waits for FormShow. The
// request is copied, yet the collection and the highlighter in it still belong to the caller.
TdlgCreateSelfX::TdlgCreateSelfX(QWidget* owner, const WSelfViewingRequest& request)
    : QDialog(owner), request_(request) {
  setObjectName(QStringLiteral("dlgCreateSelfX"));
  setWindowTitle(QStringLiteral("Create a Self-Viewing GEDCOM Executable"));
  InstallHelpKey(this, 2000);
  auto* layout = new QVBoxLayout(this);
  step_ = new QLabel(this);
  QFont bold = step_->font();
  bold.setBold(true);
  step_->setFont(bold);
  layout->addWidget(step_);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("NBMain"));
  layout->addWidget(pages_, 1);

  // Page 0: the sender.
  auto* p0 = new QWidget(pages_);
  auto* f0 = new QFormLayout(p0);
  title_ = Edit(p0, "editTitle", 31);
  name_ = Edit(p0, "editName", 63);
  email_ = Edit(p0, "editEmail", 63);
  addr1_ = Edit(p0, "editAddr1", 63);
  addr2_ = Edit(p0, "editAddr2", 63);
  web_ = Edit(p0, "editWebSite", 63);
  phone_ = Edit(p0, "editPhone", 31);
  f0->addRow(QStringLiteral("Title:"), title_);
  f0->addRow(QStringLiteral("Name:"), name_);
  f0->addRow(QStringLiteral("E-mail:"), email_);
  f0->addRow(QStringLiteral("Address 1:"), addr1_);
  f0->addRow(QStringLiteral("Address 2:"), addr2_);
  f0->addRow(QStringLiteral("Web Site:"), web_);
  f0->addRow(QStringLiteral("Phone:"), phone_);
  // Unlike the single-line edits, the message has no length or byte limit.
  message_ = new QPlainTextEdit(p0);
  message_->setObjectName(QStringLiteral("memoMessage"));
  f0->addRow(QStringLiteral("Message:"), message_);
  pages_->addWidget(p0);

  // Page 1: viewing options.
  auto* p1 = new QWidget(pages_);
  auto* l1 = new QVBoxLayout(p1);
  auto* first = new QGroupBox(QStringLiteral("Individual to Display First"), p1);
  auto* firstRow = new QHBoxLayout(first);
  navigator_ = new WIndScroll(first);
  navigator_->setObjectName(QStringLiteral("IndScroll"));
  firstRow->addWidget(navigator_, 1);
  quick_find_ = new QPushButton(QStringLiteral("Quick Find"), first);
  quick_find_->setObjectName(QStringLiteral("butQuickFind"));
  firstRow->addWidget(quick_find_);
  l1->addWidget(first);
  extract_ = new QCheckBox(QStringLiteral("Allow viewer to extract the GEDCOM file"), p1);
  extract_->setObjectName(QStringLiteral("cbExtract"));
  l1->addWidget(extract_);
  l1->addStretch(1);
  pages_->addWidget(p1);

  // Page 2: the file name.
  auto* p2 = new QWidget(pages_);
  auto* l2 = new QVBoxLayout(p2);
  auto* group = new QGroupBox(QStringLiteral("The new file name will be based on:"), p2);
  group->setObjectName(QStringLiteral("RGMain"));
  auto* gl = new QVBoxLayout(group);
  naming_ = new QButtonGroup(this);
  const char* const items[4] = {"GEDCOM File Name", "Selected Individual", "Sender Name",
                                "Other (Enter what you want)"};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(items[i]), group);
    // The button ids 0 to 3 are the cases of RGMainClick and the values stored under BNRadio, so
    // reordering the items changes what a saved choice means.
    naming_->addButton(radio, i);
    gl->addWidget(radio);
  }
  l2->addWidget(group);
  auto* f2 = new QFormLayout;
  auto* dirRow = new QHBoxLayout;
  directory_ = new QLineEdit(p2);
  directory_->setObjectName(QStringLiteral("EditDirectory"));
  dirRow->addWidget(directory_, 1);
  auto* browse = new QToolButton(p2);
  browse->setText(QStringLiteral("..."));
  dirRow->addWidget(browse);
  f2->addRow(QStringLiteral("Directory:"), dirRow);
  base_ = new QLineEdit(p2);
  base_->setObjectName(QStringLiteral("editBaseFileName"));
  // The filter lets typing in this field switch the naming choice to "Other".
  base_->installEventFilter(this);
  f2->addRow(QStringLiteral("Base file name:"), base_);
  l2->addLayout(f2);
  l2->addWidget(new QLabel(QStringLiteral("File to be created:"), p2));
  new_file_ = new QLabel(p2);
  new_file_->setObjectName(QStringLiteral("labNewFileName"));
  new_file_->setWordWrap(true);
  l2->addWidget(new_file_);
  l2->addStretch(1);
  pages_->addWidget(p2);

  // Page 3: the build.
  auto* p3 = new QWidget(pages_);
  auto* l3 = new QVBoxLayout(p3);
  make_ = new QPushButton(QStringLiteral("Make Self-Viewing GEDCOM"), p3);
  make_->setObjectName(QStringLiteral("butMakeSE"));
  l3->addWidget(make_, 0, Qt::AlignLeft);
  results_ = new QListWidget(p3);
  results_->setObjectName(QStringLiteral("lbResults"));
  l3->addWidget(results_, 1);
  test_ = new QPushButton(QStringLiteral("Test Self-Viewing Executable"), p3);
  test_->setObjectName(QStringLiteral("butTestSE"));
  l3->addWidget(test_, 0, Qt::AlignLeft);
  // What to send with the file: how the recipient saves and starts it.
  send_caption_ = new QLabel(QStringLiteral("Text to send with the file:"), p3);
  send_text_ = new QPlainTextEdit(p3);
  send_text_->setObjectName(QStringLiteral("memSendText"));
  send_text_->setReadOnly(true);
  copy_send_text_ = new QPushButton(QStringLiteral("Copy Text to Clipboard"), p3);
  copy_send_text_->setObjectName(QStringLiteral("butCopySendText"));
  // Must come after the four widgets it hides have been created, as it uses each of their
  // pointers.
  ShowBuiltControls(false);
  l3->addWidget(send_caption_);
  l3->addWidget(send_text_, 1);
  l3->addWidget(copy_send_text_, 0, Qt::AlignLeft);
  pages_->addWidget(p3);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  back_ = new QPushButton(QStringLiteral("< Back"), this);
  back_->setObjectName(QStringLiteral("ActBack"));
  next_ = new QPushButton(QStringLiteral("Next >"), this);
  next_->setObjectName(QStringLiteral("ActNext"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  buttons->addWidget(back_);
  buttons->addWidget(next_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);

  // The collection is attached before an individual is chosen from it. A request without an
  // individual leaves the navigator where it starts.
  navigator_->AttachCollection(request_.Collection);
  navigator_->AttachHighlighter(request_.Highlighter);
  if (request_.Individual > 0) navigator_->SetActiveIndividual(request_.Individual);
  quick_find_->setEnabled(request_.Collection != nullptr);

  connect(back_, &QPushButton::clicked, this, [this] { ActBackExecute(); });
  connect(next_, &QPushButton::clicked, this, [this] { ActNextExecute(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // idClicked reports clicks but not setChecked. FormShow therefore calls RGMainClick itself, and
  // the event filter can check "Other" without the typed text being replaced.
  connect(naming_, &QButtonGroup::idClicked, this, [this] { RGMainClick(); });
  // textChanged also fires when code sets the text, so the output name follows both typing and the
  // naming choice.
  connect(base_, &QLineEdit::textChanged, this, [this] { UpdateOutputName(); });
  connect(directory_, &QLineEdit::textChanged, this, [this] { UpdateOutputName(); });
  connect(browse, &QToolButton::clicked, this, [this] {
    QString chosen = directory_->text();
    if (RunDirectoryLocator(this, chosen)) directory_->setText(chosen);
    UpdateOutputName();
  });
  connect(quick_find_, &QPushButton::clicked, this, [this] { QuickFindClick(); });
  connect(make_, &QPushButton::clicked, this, [this] { butMakeSEClick(); });
  connect(test_, &QPushButton::clicked, this, [this] { butTestSEClick(); });
  connect(copy_send_text_, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(send_text_->toPlainText()); });
  resize(560, 460);
}

// The navigator is a child widget, deleted only after this body has run and the members are gone.
// It is detached here so that it no longer refers to the caller's collection and highlighter while
// it is torn down.
TdlgCreateSelfX::~TdlgCreateSelfX() {
  navigator_->AttachHighlighter(nullptr);
  navigator_->AttachCollection(nullptr);
}

void TdlgCreateSelfX::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can be shown more than once, for instance after being minimised. Loading again would
  // overwrite what the user has typed.
  if (!shown_) FormShow();
}

void TdlgCreateSelfX::FormShow() {
  shown_ = true;
  ShowPage(0);
  // Without a saved directory the new file goes next to the GEDCOM file: /data/trees/main.ged
  // gives /data/trees/.
  const QString dir = OptionText(WOptions::Dir);
  directory_->setText(!dir.isEmpty() ? PathToQString(WOptions::GetOption(WOptions::Dir))
                                     : QFileInfo(request_.FileName).absolutePath() + QLatin1Char('/'));
  title_->setText(OptionText(WOptions::Title));
  name_->setText(OptionText(WOptions::Name));
  email_->setText(OptionText(WOptions::Email));
  web_->setText(OptionText(WOptions::Web));
  addr1_->setText(OptionText(WOptions::Addr1));
  addr2_->setText(OptionText(WOptions::Addr2));
  phone_->setText(OptionText(WOptions::Phone));
  try {
    std::optional<std::string> text = WOptions::ReadOptionTextFile(WOptions::sendmsg);
    QString message = text ? SavedTextToQString(*text) : QString();
    // The edit works with plain newlines, and one final line end is dropped so that it does not
    // show as an extra empty line: "a\r\nb\r\n" becomes "a\nb". Further blank lines at the end are
    // kept. A missing file gives an empty message, and a read error is shown while the rest of the
    // page still loads.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (message.endsWith(QLatin1Char('\n'))) message.chop(1);
    message_->setPlainText(message);
  } catch (const std::exception& e) {
    Prompts().ShowError(this, AnsiToQString(e.what()));
  }
  extract_->setChecked(WOptions::GetOptionBool(WOptions::AllowExtract));
  int choice = WOptions::GetOptionInt(WOptions::BNRadio);
  if (choice < 0 || choice > 2) choice = 0; // "Other" is never remembered
  naming_->button(choice)->setChecked(true);
  RGMainClick();
}

int TdlgCreateSelfX::PageIndex() const { return pages_->currentIndex(); }

// The page must be 0 to 3, as it indexes the titles unchecked; the Next and Back handlers test
// their range before calling.
void TdlgCreateSelfX::ShowPage(int page) {
  pages_->setCurrentIndex(page);
  step_->setText(QString::fromLatin1(kStepTitles[page]));
  UpdateButtons();
}

void TdlgCreateSelfX::UpdateButtons() {
  back_->setEnabled(PageIndex() >= 1);
  next_->setEnabled(PageIndex() <= 2);
}

// Called by Next alone, so edits on a page left by Back or Cancel are not saved at that point. The
// last page has nothing to store.
void TdlgCreateSelfX::StorePage(int page) {
  switch (page) {
  case 0: {
    SetOptionText(WOptions::Title, title_->text());
    SetOptionText(WOptions::Name, name_->text());
    SetOptionText(WOptions::Email, email_->text());
    SetOptionText(WOptions::Web, web_->text());
    SetOptionText(WOptions::Addr1, addr1_->text());
    SetOptionText(WOptions::Addr2, addr2_->text());
    std::vector<std::string> lines;
    // The message is written line by line, without line ends in the strings. A write error is
    // reported, and the phone number below is still stored.
    for (const QString& line : message_->toPlainText().split(QLatin1Char('\n'))) lines.push_back(QStringToAnsi(line));
    try {
      WOptions::WriteOptionTextFile(WOptions::sendmsg, lines);
    } catch (const std::exception& e) {
      Prompts().ShowError(this, AnsiToQString(e.what()));
    }
    SetOptionText(WOptions::Phone, phone_->text());
    break;
  }
  case 1: WOptions::SetOptionBool(WOptions::AllowExtract, extract_->isChecked()); break;
  // Stored with the path conversion, not SetOptionText, to match how FormShow reads it back. The
  // base name itself is not saved.
  case 2: WOptions::SetOption(WOptions::Dir, QStringToPath(directory_->text())); break;
  default: break;
  }
}

void TdlgCreateSelfX::ActNextExecute() {
  const int page = PageIndex();
  if (page > 2) return;
  StorePage(page);
  ShowPage(page + 1);
  // The sender name or the individual may have changed on the page just left, and the base name
  // can depend on either.
  RGMainClick();
}

// Stores nothing. The results and the test button are cleared away because a change on an earlier
// page can give output_name_ another value, and the test would then start a different file from
// the one built.
void TdlgCreateSelfX::ActBackExecute() {
  const int page = PageIndex();
  if (page < 1) return;
  ShowPage(page - 1);
  RGMainClick();
  ShowBuiltControls(false);
  results_->clear();
}

// Fills the base name from the chosen source. For "Other", or when nothing is checked, the text
// stays as the user left it.
void TdlgCreateSelfX::RGMainClick() {
  switch (naming_->checkedId()) {
  case 0: base_->setText(QFileInfo(request_.FileName).fileName()); break;
  case 1: {
    // A name from the file becomes part of a file name: made safe first.
    std::unique_ptr<WABSIndividual> ind =
        request_.Collection ? request_.Collection->GetIndividual(navigator_->GetActiveIndividual()) : nullptr;
    // An individual that cannot be fetched leaves the base name empty.
    base_->setText(ind ? AnsiToQString(SafeFileNamePart(ind->GetFullNameText(true))) : QString());
    break;
  }
  case 2: base_->setText(name_->text()); break;
  default: break;
  }
  // Needed even though the edit reports changes: setting the same text again emits no signal.
  UpdateOutputName();
}

bool TdlgCreateSelfX::eventFilter(QObject* watched, QEvent* event) {
  // Typing in the base name makes it the user's own choice.
  if (watched == base_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys that carry no text, such as the arrows, leave the choice alone. The event is passed on,
    // so the edit still receives the key.
    if (!key->text().isEmpty() && naming_->button(3)) naming_->button(3)->setChecked(true);
  }
  return QDialog::eventFilter(watched, event);
}

void TdlgCreateSelfX::UpdateOutputName() {
  output_name_ = PathToQString(SelfViewerFileName(QStringToPath(directory_->text()), QStringToPath(base_->text())));
  new_file_->setText(output_name_);
}

void TdlgCreateSelfX::QuickFindClick() {
  if (!request_.Collection || !request_.QuickFind) return;
  const int chosen = request_.QuickFind(navigator_->GetActiveIndividual());
  // A result of 0 or less keeps the current individual. A base name taken from the individual
  // catches up when Next or Back runs RGMainClick.
  if (chosen > 0) navigator_->SetActiveIndividual(chosen);
}

// Rebuilds the name first, so the overwrite question concerns the very path that is written. Any
// answer but Yes returns before the pages are disabled or earlier results are touched.
void TdlgCreateSelfX::butMakeSEClick() {
  UpdateOutputName();
  if (QFileInfo::exists(output_name_)) {
    const WPromptAnswer answer = Prompts().AskYesNoCancel(
        this, QStringLiteral("Tarnwick Quillomar"),
        QStringLiteral("The file \"") + output_name_ +
            QStringLiteral("\"\ralready exists.  Do you want to overwrite this file?"));
    if (answer != WPromptAnswer::Yes) return;
  }
  pages_->setEnabled(false);
  SetBusyCursor(true);
  // Undoes the busy cursor and the disabled pages on the way out, even if the build throws an
  // exception.
  struct Restore {
    TdlgCreateSelfX* d;
    ~Restore() {
      SetBusyCursor(false);
      d->pages_->setEnabled(true);
    }
  } restore{this};
  WQMMakeSE builder;
  QStringList lines = message_->toPlainText().split(QLatin1Char('\n'));
  builder.SetSenderInfo(QStringToAnsi(QFileInfo(request_.FileName).fileName()), QStringToAnsi(title_->text()),
                        QStringToAnsi(name_->text()), QStringToAnsi(email_->text()), QStringToAnsi(addr1_->text()),
                        QStringToAnsi(addr2_->text()), QStringToAnsi(web_->text()), QStringToAnsi(phone_->text()),
                        QStringToAnsi(lines.join(QStringLiteral("\r\n"))));
  builder.SetViewOptions(navigator_->GetActiveIndividual(), extract_->isChecked());
  builder.SetSourceFile(QStringToPath(request_.FileName));
  builder.SetOutputFile(QStringToPath(output_name_));
  builder.SetStubFile(StubProgramPath(WOptions::GetProgramDir()).string());
  // Cleared before the build, because the report adds its lines to this list while the build runs.
  results_->clear();
  WSelfViewerReport report;
  report.AddLine = [this](const std::string& line) { results_->addItem(PathToQString(line)); };
  report.ShowErrorBox = [this](const std::string& text) { Prompts().ShowError(this, PathToQString(text)); };
  const bool built = builder.BuildSelfViewer(report);
  // The text for the recipient names the file without its folder, which exists only on the
  // sender's side. A failed build empties the text and hides the controls, even when an earlier
  // build had succeeded.
  send_text_->setPlainText(
      built ? QString::fromStdString(RecipientInstructions(QFileInfo(output_name_).fileName().toStdString()))
            : QString());
  ShowBuiltControls(built);
}

void TdlgCreateSelfX::ShowBuiltControls(bool built) {
  for (QWidget* w : {static_cast<QWidget*>(test_), static_cast<QWidget*>(send_caption_),
                     static_cast<QWidget*>(send_text_), static_cast<QWidget*>(copy_send_text_)})
    w->setVisible(built);
}

// The button is visible only after a successful build, and Back hides it, so output_name_ is still
// the file that was built.
void TdlgCreateSelfX::butTestSEClick() {
  if (!Starter()(output_name_))
    Prompts().ShowError(this, QStringLiteral("Error: starting program ") + output_name_);
}

// Runs its work once, even if called directly and again through done. With nothing checked, as
// when the dialog was never shown, it stores 0. "Other" is stored as 3, which FormShow turns into
// 0 on the next run.
void TdlgCreateSelfX::FormClose() {
  if (closed_) return;
  closed_ = true;
  WOptions::SetOptionInt(WOptions::BNRadio, naming_->checkedId() < 0 ? 0 : naming_->checkedId());
}

// Accepting, cancelling and closing the window all pass through here, so the naming choice is kept
// even after Cancel.
void TdlgCreateSelfX::done(int result) {
  FormClose();
  QDialog::done(result);
}
