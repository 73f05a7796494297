/*
 * Builds the eight-tab report dialog and turns its controls, plus the collection, iterators and
 * columns handed in by the setters, into a WReportRequest for the report layer. Tab indices double
 * as report kinds, so the tab order, the family lists, the default file names and MakeRequest have
 * to agree. Print and Preview go straight to RunReport, while Save asks for a file first; each
 * then lays the report out through PrepareActiveReport under RunBusy. Some options are written the
 * moment a control changes, others when the dialog is destroyed. Pointers passed in are not owned
 * and must stay valid while the dialog uses them.
 */
#include "ui/dialogs/print_dialog.h"

#include "ui/services/open_file_check.h"

#include "model/analysis/highlight_group_interface.h"
#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/settings.h"
#include "model/wait.h"
#include "output/reports/report_painter.h"
#include "output/reports/report_runner.h"
#include "platform/qt/file_viewer.h"
#include "ui/services/ansi_text.h"
#include "ui/window/navigator.h"
#include "ui/services/prompt_service.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <utility>

namespace {
// The desktop opener's exit status tells whether a viewer was found; the
// desktop service only says whether the opener started.
void OpenWithViewer(const QUrl& url, std::function<void()> noViewer) {
  OpenInDefaultViewer(url.toLocalFile(), std::move(noViewer));
}

// One opener for the whole process, held in a function-local static that is set up on first use.
// It comes back by reference so that SetFileOpener can assign to it.
TPrintDlg::FileOpener& Opener() {
  static TPrintDlg::FileOpener opener = OpenWithViewer;
  return opener;
}

// The small page sketch beside the column-area track bar: a white page,
// the title and header rules, and the column area in silver.
class TColumnSketch : public QWidget {
public:
  // Keeps a plain pointer to the slider and reads its value at paint time, so a moved slider shows
  // only after update() is called, which ColumnAreaChange does.
  explicit TColumnSketch(QSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider) {
    setObjectName(QStringLiteral("ColumnSketch"));
    setFixedSize(60, 78);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawLine(w / 4, 5, w * 3 / 4, 5);
    p.drawLine(0, 9, w - 1, 9);
    // The slider counts in 72nds of the page width. With w = 60, position 18 starts the silver
    // area at x = 15 and position 54 at x = 45, so a larger position means a narrower area.
    const int left = slider_->value() * w / 72;
    p.fillRect(QRect(left, 10, w - left - 1, h - 11), QColor(192, 192, 192));
    // The frame last, each side a filled strip of the widget's own edge: at
    // a fractional scale a drawn line may round outside the widget, and the
    // column area may round over it.
    for (const QRectF& side : {QRectF(0, 0, w, 1), QRectF(0, h - 1, w, 1), QRectF(0, 0, 1, h), QRectF(w - 1, 0, 1, h)})
      p.fillRect(side, Qt::black);
  }

private:
  QSlider* slider_;
};

// The object name is the key by which TPrintDlg::Check finds the box later, so it must be unique
// within the dialog.
QCheckBox* NamedCheck(const QString& text, const QString& name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

// A new tab whose rows stand in one column from the top.
QVBoxLayout* AddTabPage(QTabWidget* tabs, const QString& caption) {
  // Made without a parent because addTab hands the page to the tab widget, which owns it from then
  // on.
  auto* page = new QWidget;
  tabs->addTab(page, caption);
  return new QVBoxLayout(page);
}

// A check box row of a tab; the name is the option it shows.
QCheckBox* AddCheckRow(QVBoxLayout* rows, const QString& text, const QString& name) {
  // The layout was installed on the tab's page, so its parentWidget() is that page and the box
  // becomes the page's child.
  QCheckBox* box = NamedCheck(text, name, rows->parentWidget());
  rows->addWidget(box);
  return box;
}

const char* const ListNote =
    "The column widths in this report are based on the column widths displayed in the "
    "List/Highlighted tabs.  Therefore, if you increase the width of a column on the screen, "
    "that column will be printed with the large width size.";

QLabel* NoteLabel(QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(ListNote), parent);
  label->setWordWrap(true);
  return label;
}
} // namespace

void TPrintDlg::SetFileOpener(FileOpener opener) {
  // An empty opener brings back the desktop viewer, so Opener() never holds an empty function that
  // SaveToFile would then call.
  Opener() = opener ? std::move(opener) : OpenWithViewer;
}

// Creates the controls, loads them from the options, and only then connects the signals. The order
// matters: FormCreate and LoadPrintOptions read and set controls that must already exist, and
// their changes must not run the handlers.
TPrintDlg::TPrintDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Print Dialog"));
  auto* layout = new QVBoxLayout(this);
  navigator_ = new WIndScroll(this);
  layout->addWidget(navigator_);
  tabs_ = new QTabWidget(this);
  // All eight tabs stay in sight: the dialog is as wide as its tab strip.
  tabs_->setUsesScrollButtons(false);
  layout->addWidget(tabs_, 1);

  // 0 General
  QVBoxLayout* general = AddTabPage(tabs_, QStringLiteral("General"));
  general->addWidget(new QLabel(QStringLiteral("No options to select")));
  general->addStretch();
  // 1 Individual
  QVBoxLayout* individual = AddTabPage(tabs_, QStringLiteral("Individual"));
  ind_notes_ = AddCheckRow(individual, QStringLiteral("Print Notes in the Report"), "IndNotes");
  individual->addStretch();
  // 2 Family, 3 Pedigree
  const QString marriages = QStringLiteral(
      "Marriages of Active Individual.  Please select which Spouse to be used in the report");
  // Both tabs share the label and list; only the Pedigree tab adds the sheet choice. The two radio
  // buttons end up with the same page as parent, which is what makes Qt treat them as exclusive.
  for (int tab : {2, 3}) {
    QVBoxLayout* page = AddTabPage(tabs_, tab == 2 ? QStringLiteral("Family") : QStringLiteral("Pedigree"));
    auto* label = new QLabel(marriages);
    label->setWordWrap(true);
    page->addWidget(label);
    auto* list = new QListWidget;
    page->addWidget(list, 1);
    if (tab == 2) {
      family_families_ = list;
    } else {
      pedigree_families_ = list;
      single_ = new QRadioButton(QStringLiteral("Single Sheet"));
      cascading_ = new QRadioButton(QStringLiteral("Cascading Sheets"));
      auto* row = new QHBoxLayout;
      row->addWidget(single_);
      row->addWidget(cascading_);
      row->addStretch();
      page->addLayout(row);
    }
  }
  // 4 Descendants
  QVBoxLayout* desLayout = AddTabPage(tabs_, QStringLiteral("Descendants"));
  QWidget* des = desLayout->parentWidget();
  des_dividers_ = AddCheckRow(desLayout, QStringLiteral("Draw divider lines between individuals"), "DesDLines");
  des_repeat_ = AddCheckRow(desLayout, QStringLiteral("Repeat individuals"), "DesRepDups");
  auto* spins = new QHBoxLayout;
  indent_ = new QSpinBox(des);
  // The ranges are set before FormCreate loads the values, so a stored number outside them is
  // clamped by the spin box: a generation limit of 0 shows as 1.
  indent_->setRange(0, 99);
  generations_ = new QSpinBox(des);
  generations_->setRange(1, 255);
  spins->addWidget(new QLabel(QStringLiteral("Indent amount:")));
  spins->addWidget(indent_);
  spins->addWidget(new QLabel(QStringLiteral("Generations to show:")));
  spins->addWidget(generations_);
  spins->addStretch();
  desLayout->addLayout(spins);
  print_columns_ = AddCheckRow(desLayout, QStringLiteral("Print Columns"), "DesPC");
  auto* group = new QGroupBox(QStringLiteral("Width of area used for columns"), des);
  column_group_ = group;
  auto* groupLayout = new QHBoxLayout(group);
  column_area_ = new QSlider(Qt::Horizontal, group);
  // The same bounds as the clamp in FormCreate; change both together.
  column_area_->setRange(18, 54);
  sketch_ = new TColumnSketch(column_area_, group);
  width_caption_ = new QLabel(QStringLiteral("Width:"), group);
  width_value_ = new QLabel(group);
  groupLayout->addWidget(column_area_, 1);
  groupLayout->addWidget(sketch_);
  groupLayout->addWidget(width_caption_);
  groupLayout->addWidget(width_value_);
  desLayout->addWidget(group);
  desLayout->addStretch();
  // 5 List
  QVBoxLayout* list = AddTabPage(tabs_, QStringLiteral("List"));
  list_grey_ = AddCheckRow(list, QStringLiteral("Grey alternating lines"), "List_Grey");
  list_divider_ = AddCheckRow(list, QStringLiteral("Draw divider lines between individuals"), "List_Divider");
  list_hl_ = AddCheckRow(list, QStringLiteral("Indicate highlighted individuals with \"*\""), "List_HL");
  list->addWidget(NoteLabel(list->parentWidget()));
  list->addStretch();
  // 6 Highlighted
  QVBoxLayout* hl = AddTabPage(tabs_, QStringLiteral("Highlighted"));
  hl_grey_ = AddCheckRow(hl, QStringLiteral("Grey alternating lines"), "HL_Grey");
  hl_divider_ = AddCheckRow(hl, QStringLiteral("Draw divider lines between individuals"), "HL_Divider");
  hl->addWidget(NoteLabel(hl->parentWidget()));
  hl->addStretch();
  // 7 Islands
  QVBoxLayout* islands = AddTabPage(tabs_, QStringLiteral("Islands"));
  island_grey_ = AddCheckRow(islands, QStringLiteral("Grey alternating lines"), "Island_Grey");
  island_divider_ = AddCheckRow(islands, QStringLiteral("Draw divider lines between rows"), "Island_Divider");
  islands->addStretch();

  // The buttons.
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QStringLiteral("Print"), this);
  auto* preview = new QPushButton(QStringLiteral("Preview"), this);
  auto* save = new QPushButton(QStringLiteral("Save to File"), this);
  view_saved_ = NamedCheck(QStringLiteral("View file after saved"), "ViewSaved", this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  print->setObjectName("butPrint");
  preview->setObjectName("butPreview");
  save->setObjectName("butSave");
  cancel->setObjectName("butCancel");
  for (QWidget* w : {static_cast<QWidget*>(print), static_cast<QWidget*>(preview),
                     static_cast<QWidget*>(save), static_cast<QWidget*>(view_saved_)})
    buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  // Views without a report of their own open the dialog here.
  tabs_->setCurrentIndex(1);
  // Runs while nothing is connected yet, so setting the slider or the tab calls no handler. That
  // is why FormCreate calls ColumnAreaChange and PrintColumnsClick itself.
  FormCreate();
  LoadPrintOptions();

  connect(print, &QPushButton::clicked, this, [this] { butPrintClick(); });
  connect(preview, &QPushButton::clicked, this, [this] { butPreviewClick(); });
  connect(save, &QPushButton::clicked, this, [this] { butSaveClick(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(navigator_, &WIndScroll::Changed, this, [this] { IndScrollChange(); });
  // RefreshFamilyLists fills only the visible tab's list, so each tab change has to fill it anew.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { RefreshFamilyLists(); });
  connect(column_area_, &QSlider::valueChanged, this, [this](int p) { ColumnAreaChange(p); });
  // The check boxes use clicked, not toggled, so that a setChecked from code does not write an
  // option. This option must be stored at once because MakeRequest reads DesPC from the options,
  // not from the box.
  connect(print_columns_, &QCheckBox::clicked, this, [this] {
    WOptions::SetOptionBool(WOptions::DesPC, print_columns_->isChecked());
    PrintColumnsClick();
  });
  connect(des_dividers_, &QCheckBox::clicked, this,
          [this] { WOptions::SetOptionBool(WOptions::DesDLines, des_dividers_->isChecked()); });
  connect(ind_notes_, &QCheckBox::clicked, this,
          [this] { WOptions::SetOptionBool(WOptions::IndNotes, ind_notes_->isChecked()); });
  connect(view_saved_, &QCheckBox::clicked, this,
          [this] { WOptions::SetOptionBool(WOptions::ViewSaved, view_saved_->isChecked()); });
  resize(560, 440);
}

// Runs however the dialog was closed, Cancel included. The child controls still exist here, since
// Qt deletes them only in the base class destructor, so their states can be read.
TPrintDlg::~TPrintDlg() { SavePrintOptions(); }

void TPrintDlg::FormCreate() {
  single_->setChecked(true);
  generations_->setValue(WOptions::GetOptionInt(WOptions::DesGenLimit));
  des_repeat_->setChecked(WOptions::GetOptionBool(WOptions::DesRepDups));
  indent_->setValue(WOptions::GetOptionInt(WOptions::DesIndent));
  // A stored position outside the slider's range is pulled to the nearest end, for example 60
  // becomes 54. ColumnAreaChange below then writes the clamped value back, so MakeRequest sees the
  // position the slider shows.
  const int area = std::clamp(WOptions::GetOptionInt(WOptions::DesColW), 18, 54);
  column_area_->setValue(area);
  ColumnAreaChange(area);
  view_saved_->setChecked(WOptions::GetOptionBool(WOptions::ViewSaved));
  print_columns_->setChecked(WOptions::GetOptionBool(WOptions::DesPC));
  PrintColumnsClick();
  des_dividers_->setChecked(WOptions::GetOptionBool(WOptions::DesDLines));
  ind_notes_->setChecked(WOptions::GetOptionBool(WOptions::IndNotes));
}

// Loads the options that SavePrintOptions writes back. It runs after FormCreate, so the stored
// sheet choice replaces the Single Sheet default set there.
void TPrintDlg::LoadPrintOptions() {
  if (WOptions::GetOptionBool(WOptions::Ped_Single))
    single_->setChecked(true);
  else
    cascading_->setChecked(true);
  list_grey_->setChecked(WOptions::GetOptionBool(WOptions::List_Grey));
  list_divider_->setChecked(WOptions::GetOptionBool(WOptions::List_Divider));
  list_hl_->setChecked(WOptions::GetOptionBool(WOptions::List_HL));
  hl_grey_->setChecked(WOptions::GetOptionBool(WOptions::HL_Grey));
  hl_divider_->setChecked(WOptions::GetOptionBool(WOptions::HL_Divider));
  island_grey_->setChecked(WOptions::GetOptionBool(WOptions::Island_Grey));
  island_divider_->setChecked(WOptions::GetOptionBool(WOptions::Island_Divider));
}

// Covers just the options that no click handler stores. A box added to LoadPrintOptions needs a
// line here too, or its change is lost when the dialog goes.
void TPrintDlg::SavePrintOptions() {
  WOptions::SetOptionBool(WOptions::Ped_Single, single_->isChecked());
  WOptions::SetOptionBool(WOptions::List_Grey, list_grey_->isChecked());
  WOptions::SetOptionBool(WOptions::List_Divider, list_divider_->isChecked());
  WOptions::SetOptionBool(WOptions::List_HL, list_hl_->isChecked());
  WOptions::SetOptionBool(WOptions::HL_Grey, hl_grey_->isChecked());
  WOptions::SetOptionBool(WOptions::HL_Divider, hl_divider_->isChecked());
  WOptions::SetOptionBool(WOptions::Island_Grey, island_grey_->isChecked());
  WOptions::SetOptionBool(WOptions::Island_Divider, island_divider_->isChecked());
}

// Searches all descendants by object name; null when no check box has that name.
QCheckBox* TPrintDlg::Check(const QString& name) const { return findChild<QCheckBox*>(name); }

QString TPrintDlg::ColumnAreaWidthText(int position) {
  // Position 24 gives (720 - 240) / 96 = 5.00 inches and position 48 gives 2.50. Dividing by 96.0
  // keeps the fraction that an integer division would drop.
  return QString::asprintf("%.2f", (720 - 10 * position) / 96.0) + QLatin1Char('"');
}

void TPrintDlg::ColumnAreaChange(int position) {
  // Stored on every move because MakeRequest takes the column area from the option, not from the
  // slider.
  WOptions::SetOptionInt(WOptions::DesColW, position);
  width_value_->setText(ColumnAreaWidthText(position));
  sketch_->update();
}

// Shows or hides the contents of the column group to match the box. The group box itself stays in
// the layout, so its title is emptied as well; otherwise a caption would stand over nothing.
void TPrintDlg::PrintColumnsClick() {
  const bool on = print_columns_->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(column_area_), sketch_, static_cast<QWidget*>(width_caption_),
                     static_cast<QWidget*>(width_value_)})
    w->setVisible(on);
  static_cast<QGroupBox*>(column_group_)->setTitle(on ? QStringLiteral("Width of area used for columns")
                                                      : QString());
}

// An index without a tab is ignored and the current tab stays.
void TPrintDlg::SetPrintPage(int index) {
  if (index >= 0 && index < tabs_->count())
    tabs_->setCurrentIndex(index);
}

void TPrintDlg::SetPrintSubject(WABSCollection* collection, std::int32_t individual, std::int32_t family) {
  // Set before the navigator is touched: a Changed signal during the next calls would run
  // IndScrollChange, which reads the collection through RefreshFamilyLists.
  collection_ = collection;
  navigator_->AttachCollection(collection);
  navigator_->SetActiveIndividual(individual);
  // The navigator's choice wins when it has one; when it reports 0 or less, the individual passed
  // in is used as it stands.
  current_ = navigator_->GetActiveIndividual() > 0 ? navigator_->GetActiveIndividual() : individual;
  preselected_family_ = family;
  // Needed even if the navigator has already caused a refresh, because the preselected family was
  // set only just now.
  RefreshFamilyLists();
}

// Replaces both iterators and frees those the dialog made for itself. A null argument is allowed
// and makes MakeRequest build its own iterator when the List or Highlighted report is first run.
void TPrintDlg::SetPrintIterators(WColHLIterator* highlighted, WColSortIterator* list) {
  own_hl_.reset();
  own_list_.reset();
  hl_iterator_ = highlighted;
  list_iterator_ = list;
}

void TPrintDlg::SetPrintFileName(const QString& path) { file_name_ = path; }

void TPrintDlg::SetPrintColumns(WListColumns* list, WListColumns* descendants) {
  list_columns_ = list;
  des_columns_ = descendants;
}

void TPrintDlg::SetPrintHighlighter(WHighlightGroup* group) {
  group_ = group;
  // An iterator made here was built over the former group, so it is dropped and the raw pointer
  // cleared with it, which would dangle otherwise. MakeRequest then builds one for the new group.
  // An iterator supplied by the caller is kept.
  if (own_hl_) {
    own_hl_.reset();
    hl_iterator_ = nullptr;
  }
}

void TPrintDlg::IndScrollChange() {
  current_ = navigator_->GetActiveIndividual();
  RefreshFamilyLists();
}

// Refills the visible tab's spouse list along with spouse_families_, whose entry i belongs to row
// i. Both tabs share that one vector, so it is valid only for the list filled last. On other tabs
// nothing is touched.
void TPrintDlg::RefreshFamilyLists() {
  const int tab = tabs_->currentIndex();
  if (tab != 2 && tab != 3)
    return;
  // Cleared before the person is looked up, so a missing collection or individual leaves both the
  // list and the vector empty.
  spouse_families_.clear();
  QListWidget* list = FamilyList(tab);
  list->clear();
  std::unique_ptr<WABSIndividual> person = collection_ ? collection_->GetIndividual(current_) : nullptr;
  if (!person)
    return;
  // Every spouse family is offered (the table grows as needed).
  const std::int32_t count = person->GetSpouseFamilyCount();
  // Spouse families are numbered from 1 in the collection, while list rows and vector entries
  // count from 0.
  for (std::int32_t n = 1; n <= count; ++n) {
    spouse_families_.push_back(person->GetSpouseFamily(n));
    list->addItem(QString::number(n) + QStringLiteral(": ") +
                  AnsiToQString(collection_->GetDisplayNameAndBirth(collection_->GetSpouse(current_, n))));
  }
  if (count == 0)
    return;
  // The preselected family is a 1-based place among the spouse families, not a record number: 2
  // selects row 1. A number beyond the count selects nothing, and 0 or less selects the first row.
  if (preselected_family_ >= 1) {
    if (preselected_family_ <= count)
      list->setCurrentRow(preselected_family_ - 1);
  } else {
    list->setCurrentRow(0);
  }
}

// Gathers the state of all controls into one request. It may also create the list or highlighted
// iterator, which is why it is not const.
WReportRequest TPrintDlg::MakeRequest() {
  WReportRequest r;
  r.Kind = tabs_->currentIndex();
  r.Collection = collection_;
  r.FileName = QStringToPath(file_name_);
  r.Individual = current_;
  if (r.Kind == ReportFamily || r.Kind == ReportPedigree) {
    // currentRow() is -1 when no row is chosen; Family and Spouse then keep the request's
    // defaults. Row 1 gives spouse_families_[1] and the spouse numbered 2.
    const int line = FamilyList(r.Kind)->currentRow();
    if (line >= 0 && line < static_cast<int>(spouse_families_.size())) {
      r.Family = spouse_families_[static_cast<std::size_t>(line)];
      r.Spouse = collection_->GetSpouse(current_, line + 1);
    }
  }
  r.Cascading = cascading_->isChecked();
  r.Indent = indent_->value();
  r.GenerationLimit = generations_->value();
  r.Repeat = des_repeat_->isChecked();
  r.ColumnArea = WOptions::GetOptionInt(WOptions::DesColW);
  r.PrintColumns = WOptions::GetOptionBool(WOptions::DesPC);
  r.DesDividers = des_dividers_->isChecked();
  r.DesColumns = des_columns_;
  r.ListColumns = list_columns_;
  r.Group = group_;
  if (r.Kind == ReportList) {
    // Built only when the caller gave none, and kept in own_list_ because the request carries just
    // a raw pointer. Later runs reuse it until SetPrintIterators replaces it.
    if (!list_iterator_ && collection_) {
      own_list_ = std::make_unique<WColSortIterator>(std::string(), collection_,
                                                     collection_->GetIndividualCount());
      list_iterator_ = own_list_.get();
    }
    r.Iterator = list_iterator_;
    r.Grey = list_grey_->isChecked();
    r.Dividers = list_divider_->isChecked();
    r.Star = list_hl_->isChecked();
  } else if (r.Kind == ReportHighlighted) {
    // Without a group there is nothing to build from, and the request goes out with a null
    // iterator.
    if (!hl_iterator_ && collection_ && group_) {
      own_hl_ = std::make_unique<WColHLIterator>(std::string(), group_, collection_,
                                                 collection_->GetIndividualCount());
      hl_iterator_ = own_hl_.get();
    }
    r.Iterator = hl_iterator_;
    r.Grey = hl_grey_->isChecked();
    r.Dividers = hl_divider_->isChecked();
  } else if (r.Kind == ReportIslands) {
    r.Grey = island_grey_->isChecked();
    r.Dividers = island_divider_->isChecked();
  }
  return r;
}

// Leaves the document unchanged when it returns false, either for want of a collection or because
// CreateReport made no report for the request.
bool TPrintDlg::PrepareActiveReport(WReportDocument& document) {
  if (!collection_)
    return false;
  std::unique_ptr<TABSReportForm> report = CreateReport(MakeRequest());
  if (!report)
    return false;
  document = report->Prepare();
  return true;
}

void TPrintDlg::butPrintClick() { RunReport(0); }
void TPrintDlg::butPreviewClick() { RunReport(1); }
void TPrintDlg::butSaveClick() { SaveToFile(); }

// The guard object restores the dialog in its destructor, so an exception thrown by the work still
// leaves it enabled. Calls must not nest: the inner one's end would clear busy_ while the outer
// work goes on.
void TPrintDlg::RunBusy(const std::string& message, const std::function<void()>& work) {
  struct Done {
    TPrintDlg* Dialog;
    ~Done() {
      Dialog->setEnabled(true);
      Dialog->busy_ = false;
    }
  } done{this};
  busy_ = true;
  setEnabled(false);
  // Declared after the guard and therefore destroyed before it: the wait scope ends first, then
  // the dialog is enabled again.
  WWaitScope wait(message, false, static_cast<QWidget*>(this));
  work();
}

void TPrintDlg::reject() {
  if (!busy_)
    QDialog::reject();
}

bool TPrintDlg::OpenFileStillUnchanged() {
  if (OpenFileUnchanged())
    return true;
  // The main window asks what to do about the file once the dialog is gone.
  file_changed_ = true;
  // Calls done() directly because this can run in the middle of a report, when the dialog's own
  // reject() would refuse to close.
  QDialog::done(QDialog::Rejected);
  return false;
}

// Modes 0 and 2 do all their work inside RunBusy. Mode 1 only lays the pages out there and opens
// the preview afterwards, once the dialog is enabled and the wait scope has ended.
void TPrintDlg::RunReport(int mode) {
  if (busy_ || !OpenFileStillUnchanged())
    return;
  // Printing and previewing lay the pages out first, as long as a save.
  const std::string message = mode == 2 ? "Saving to File.  Please Wait..." : "Calculating.  Please Wait...";
  WReportDocument document;
  bool prepared = false;
  // Handed to the painter and the exporter so they can ask again about the open file while they
  // work. A false answer has already closed the dialog.
  const auto unchanged = [this] { return OpenFileStillUnchanged(); };
  RunBusy(message, [&] {
    // What was laid out from a file that changed meanwhile is not its report.
    prepared = PrepareActiveReport(document) && OpenFileStillUnchanged();
    // Leaves only the lambda; the same conditions are tested again after RunBusy to decide whether
    // a preview follows.
    if (!prepared || mode == 1)
      return;
    if (mode == 0) {
      QPrinter printer(QPrinter::HighResolution);
      SetReportPageLayout(printer);
      // No error is shown when the file changed on disk, since the dialog has then closed and
      // file_changed_ tells why the printing stopped.
      if (!PaintReport(document, printer, unchanged) && !file_changed_)
        Prompts().ShowError(this, QStringLiteral("The report could not be printed."));
    } else {
      // SaveToFile reads this result afterwards: an empty name means there is no file to view.
      last_written_ = ExportReport(document, export_format_, chosen_file_, unchanged);
    }
  });
  if (!prepared || mode != 1)
    return;
  // The preview paints the laid-out pages when it opens (and again after a
  // change of its page set-up), each time behind the wait window, never
  // while the user reads it.
  QPrinter printer(QPrinter::HighResolution);
  SetReportPageLayout(printer);
  QPrintPreviewDialog preview(&printer, this);
  // The pedigree chart carries its title on its page only.
  preview.setWindowTitle(document.Title.empty() ? QStringLiteral("Pedigree Chart") : AnsiToQString(document.Title));
  // The document is captured by reference and lives on this method's stack, as do the printer and
  // the preview, so the preview must be finished before the method returns.
  connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this, &document, message](QPrinter* target) {
    RunBusy(message, [&] { PaintReport(document, *target); });
  });
  FitPreviewToScreen(preview, screen());
  Prompts().RunModal(&preview);
}

void FitPreviewToScreen(QWidget& preview, const QScreen* screen) {
  QSize size(900, 1000);
  if (!screen) {
    preview.resize(size);
    return;
  }
  // The whole window, its frame and title bar too, within the screen's
  // free area (what panels and docks leave).
  const QRect area = screen->availableGeometry();
  const QSize frame(16, 48);
  // For a free area of 1920 by 1040, taking off the frame leaves 1904 by 992, so the preview
  // becomes 900 by 992. The 200 by 200 floor comes last and wins on a tiny screen.
  size = size.boundedTo(area.size() - frame).expandedTo(QSize(200, 200));
  preview.resize(size);
  // Centred across with the frame counted in: (1920 - 900 - 16) / 2 puts it 502 from the left. The
  // max keeps the left edge on the screen when the window is wider than the area.
  preview.move(area.left() + std::max(0, (area.width() - size.width() - frame.width()) / 2), area.top());
}

QString TPrintDlg::DefaultFileName() const {
  // Names without prefix, suffix or slashes, whatever the options say.
  WScopedOptionValue preSuf(WOptions::PreSuf, "F");
  WScopedOptionValue slash(WOptions::NameSlash, "F");
  const QString file = QFileInfo(file_name_).fileName();
  QString name;
  std::unique_ptr<WABSIndividual> person = collection_ ? collection_->GetIndividual(current_) : nullptr;
  const QString full = person ? AnsiToQString(person->GetFullNameText(true)) : QString();
  // The cases follow the tab order. The file-wide reports are named after the open file, the
  // others after the current individual; with no individual the name is just the suffix, such as "
  // - Family".
  switch (tabs_->currentIndex()) {
  case 0: name = file + QStringLiteral(" - General Info"); break;
  case 1: name = full + QStringLiteral(" - Individual"); break;
  case 2: name = full + QStringLiteral(" - Family"); break;
  case 3: name = full + QStringLiteral(" - Pedigree"); break;
  case 4: name = full + QStringLiteral(" - Descendants"); break;
  case 5: name = file + QStringLiteral(" - List"); break;
  case 6: name = file + QStringLiteral(" - Highlight List"); break;
  default: name = file + QStringLiteral(" - Islands"); break;
  }
  // A slash left in a name would make the name a path.
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  return name;
}

// Asks for the target, remembers folder and format, runs the report in mode 2, then opens the
// result if wanted. An empty answer from the file chooser ends it with nothing changed.
void TPrintDlg::SaveToFile() {
  if (busy_ || !OpenFileStillUnchanged())
    return;
  QString folder = PathToQString(WOptions::GetOption(WOptions::SaveToFileDir));
  if (folder.isEmpty())
    folder = QDir::homePath();
  const QString filter = QStringLiteral(
      "PDF (*.pdf)|*.pdf|HTML (*.htm)|*.htm|Rich Text Format (*.rtf)|*.rtf|JPEG (*.jpg)|*.jpg|"
      "Bitmap (*.bmp)|*.bmp|Enhanced Meta File (*.emf)|*.emf");
  int filterIndex = 0;
  const QString chosen = Prompts().ChooseSaveFile(this, QStringLiteral("Save to File"),
                                                  QDir(folder).filePath(DefaultFileName()), filter,
                                                  QStringLiteral("pdf"), filterIndex);
  if (chosen.isEmpty())
    return;
  // In the order of the filter string above, because filterIndex picks from both: index 2 is RTF
  // in each. An index out of range falls back to PDF.
  static const int codes[6] = {ExportPDF, ExportHTML, ExportRTF, ExportJPEG, ExportBitmap, ExportEMF};
  export_format_ = filterIndex >= 0 && filterIndex < 6 ? codes[filterIndex] : ExportPDF;
  chosen_file_ = chosen;
  // Cleared so that a run that stops before writing cannot leave the previous save's name behind
  // and have that file opened.
  last_written_.clear();
  // Stored before the report runs, so the folder is remembered even if the writing fails.
  WOptions::SetOption(WOptions::SaveToFileDir,
                      QStringToPath(QFileInfo(chosen).absolutePath() + QLatin1Char('/')));
  // Catches what layout or export throws. By then RunBusy's guard has enabled the dialog again, so
  // the message can be shown over it.
  try {
    RunReport(2);
  } catch (const std::exception& error) {
    Prompts().ShowError(this, QString::fromStdString(error.what()));
    return;
  }
  view_saved_->setChecked(WOptions::GetOptionBool(WOptions::ViewSaved));
  if (WOptions::GetOptionBool(WOptions::ViewSaved) && !last_written_.isEmpty()) {
    // The opener may take seconds to say it found no viewer; the window
    // stays usable meanwhile, and the message comes when it does, over the
    // dialog while it is still open.
    const QString message = QStringLiteral("Error: There is currently no default viewer set up for the file type ") +
                            QLatin1Char('"') + QString::fromStdString(ExportFormatWord(export_format_)) +
                            QLatin1Char('"') + QStringLiteral(" your computer.");
    // The callback may run after the dialog is destroyed. QPointer then turns null, and the
    // message is shown without an owner; for the same reason the lambda captures no this and holds
    // its own copy of the text.
    QPointer<QWidget> owner(this);
    Opener()(QUrl::fromLocalFile(last_written_), [owner, message] { Prompts().ShowMessage(owner.data(), message); });
  }
}
