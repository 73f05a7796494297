/*
 * Finds one person in a collection by number, identifier or name, and shows that person with
 * parents and marriages beside a grid of everyone. Each search mode selects a list that maps grid
 * rows, counted from 1, to individual numbers; SetFindMode switches lists, sorts and refreshes the
 * grid. selected_ holds the individual, not the row, so the choice survives a change of mode.
 * Typed text is turned into a row by Search, and a selected row is turned back into text by
 * ShowSearchText; the searching_ flag keeps the two from driving each other. FormShow has to run
 * before list_ is used, since it restores the saved mode and with it picks the list.
 */
#include "ui/dialogs/find_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/analysis/sorted_lists.h"
#include "model/text_measure.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"
#include "ui/services/view_positions.h"
#include "ui/views/info_panel_fill.h"

namespace {
// Option FindDlg's values by mode, and back.
constexpr int kOptionOfMode[5] = {1, 2, 5, 3, 4};
// The inverse of kOptionOfMode: custom mode is stored as 5, and 5 leads back to it. A value
// outside 2 to 5 falls back to the index mode.
int ModeOfOption(int option) {
  switch (option) {
  case 2: return FindModeRIN;
  case 3: return FindModeSurname;
  case 4: return FindModeGiven;
  case 5: return FindModeCustom;
  default: return FindModeIndex;
  }
}
// The sort kind SetFindMode passes to SortByKind, indexed by mode. The first entry is a
// placeholder, as the index list is not sorted there.
constexpr int kKindOfMode[5] = {0, 2, 48, 7, 6};
} // namespace

// Builds the controls and their connections, and leaves the mode, the list and the saved options
// to FormShow.
TWFindDlg::TWFindDlg(QWidget* owner, const WFindLists& lists, WHighlightGroup* group,
                     WABSCollection* collection)
    : QDialog(owner), lists_(lists), group_(group), collection_(collection) {
  setObjectName(QStringLiteral("WFindDlg"));
  setWindowTitle(QStringLiteral("Find Individual"));
  const bool large = IsLargeFonts();
  name_offset_ = large ? 52 : 42;
  // The one list the dialog makes for itself; those for the other four modes come from the caller
  // in lists_.
  index_list_ = std::make_unique<WColSortIterator>(std::string(), collection_, ViewCount());
  index_list_->PrepareList();

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* modesRow = new QHBoxLayout;
  const char* const captions[5] = {"Index", "RIN", "Custom", "Surname, Name", "Name Surname"};
  const char* const names[5] = {"rbIndex", "rbRIN", "rbCustom", "rbSurname", "rbGiven"};
  // m is the mode number, so captions, names and modes_ must keep the same order as the list table
  // in SetFindMode. The signal is clicked, which setChecked does not emit, so SetFindMode can tick
  // a button without calling itself again.
  for (int m = 0; m < 5; ++m) {
    auto* button = new QRadioButton(QString::fromLatin1(captions[m]), this);
    button->setObjectName(QString::fromLatin1(names[m]));
    connect(button, &QRadioButton::clicked, this, [this, m] { RunGuarded([this, m] { SetFindMode(m); }); });
    modesRow->addWidget(button);
    modes_[static_cast<size_t>(m)] = button;
  }
  // Provisional: FormShow ticks the button of the saved mode.
  modes_[FindModeGiven]->setChecked(true);
  modesRow->addStretch(1);
  left->addLayout(modesRow);
  auto* searchRow = new QHBoxLayout;
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("edSearch"));
  search_->installEventFilter(this);
  // Without automatic search, a change only enables the button and turns it red. That enabled
  // state is also the record of a text not searched yet, which OKClick reads.
  connect(search_, &QLineEdit::textChanged, this, [this] {
    if (searching_) return;
    if (auto_search_) {
      RunGuarded([this] { Search(); });
    } else {
      search_button_->setEnabled(true);
      search_button_->setStyleSheet(QStringLiteral("color: red"));
    }
  });
  searchRow->addWidget(search_, 1);
  search_button_ = new QPushButton(QStringLiteral("Search"), this);
  search_button_->setObjectName(QStringLiteral("butSearch"));
  search_button_->setToolTip(QStringLiteral("Click here to find closest individual (See Options to remove this button)"));
  search_button_->hide();
  search_button_->setEnabled(false);
  // The pending mark is cleared before the search, so an OK that follows closes the dialog.
  connect(search_button_, &QPushButton::clicked, this, [this] {
    search_button_->setEnabled(false);
    search_button_->setStyleSheet(QString());
    RunGuarded([this] { Search(); });
  });
  searchRow->addWidget(search_button_);
  left->addLayout(searchRow);
  grid_ = new WGrid(this);
  grid_->setObjectName(QStringLiteral("IndGrid"));
  grid_->SetSource(this);
  // For large fonts 45 becomes 56 (56.25 rounded) and 75 becomes 94 (93.75 rounded). The four
  // columns then add up to 450, the same as scaling their sum of 360 below.
  auto scaled = [large](int w) { return large ? static_cast<int>(std::lround(w * 1.25)) : w; };
  grid_->SetColumnWidths({scaled(45), scaled(60), scaled(180), scaled(75)});
  grid_->setMinimumSize(scaled(45 + 60 + 180 + 75) + 24, 300);
  connect(grid_, &WGrid::RowSelected, this, [this](int row) { RunGuarded([this, row] { RowSelected(row); }); });
  // An activated row is final: its person is taken and the dialog closes, without the check for a
  // pending search that OKClick makes.
  connect(grid_, &WGrid::RowActivated, this, [this](int row) {
    if (list_) selected_ = list_->IndividualAt(row);
    accept();
  });
  left->addWidget(grid_, 1);
  count_ = new QLabel(QStringLiteral("%1 Individuals").arg(ViewCount()), this);
  count_->setObjectName(QStringLiteral("labIndiviudals"));
  left->addWidget(count_);
  layout->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  const char* const panelLabels[3] = {"Individual Selected", "Father", "Mother"};
  for (size_t k = 0; k < 3; ++k) {
    right->addWidget(new QLabel(QString::fromLatin1(panelLabels[k]), this));
    auto* panel = new TIndInfoPanel(this);
    panel->setMinimumWidth(260);
    // The first panel shows the selected person already, so a double click moves the selection
    // only from the father's and mother's panels.
    if (k > 0)
      connect(panel, &TIndInfoPanel::DoubleClicked, this, [this](int tag) { MoveToIndividual(tag); });
    right->addWidget(panel);
    panels_[k] = panel;
  }
  marriages_label_ = new QLabel(QStringLiteral("Marriages"), this);
  marriages_label_->setObjectName(QStringLiteral("labMarriages"));
  right->addWidget(marriages_label_);
  marriages_ = new WOwnerList(this);
  marriages_->setObjectName(QStringLiteral("lbMarriages"));
  marriages_->SetItemHeight(large ? 17 : 14);
  marriages_->SetSource(this);
  // Positions here count from 0 and index lines_ directly, unlike grid rows. A line for a spouse
  // not entered holds 0, which MoveToIndividual ignores.
  connect(marriages_, &WOwnerList::ItemActivated, this, [this](int i) {
    if (i >= 0 && i < ListCount()) MoveToIndividual(lines_[static_cast<size_t>(i)].Individual);
  });
  right->addWidget(marriages_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Goes through OKClick and not straight to accept, since a pending search has to run first.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { RunGuarded([this] { OKClick(); }); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(buttons);
  layout->addLayout(right);
  resize(820, 520);
}

TWFindDlg::~TWFindDlg() = default;

int TWFindDlg::ViewCount() const { return ViewCountOf(collection_); }

void TWFindDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Runs its setup once; showing the dialog again keeps the mode and the selection.
void TWFindDlg::FormShow() {
  if (shown_) return;
  shown_ = true;
  // The added 0.5 comes on top of the rounding: an option value of 16 gives 20.5, which rounds to
  // 21.
  if (IsLargeFonts())
    grid_->SetRowHeight(static_cast<int>(std::lround(WOptions::GetOptionInt(WOptions::GridHeight) * 1.25 + 0.5)));
  // Read before SetFindMode is called below. The text that call puts in the field is set with
  // signals blocked, so the search button stays disabled.
  auto_search_ = WOptions::GetOptionBool(WOptions::AutoSearch);
  if (!auto_search_) {
    search_->setFixedWidth(329);
    search_button_->show();
    search_button_->setEnabled(false);
  }
  const bool gedcom = collection_ && collection_->GetFileKind() == FileKindGEDCOM;
  modes_[FindModeRIN]->setText(gedcom ? QStringLiteral("REF") : QStringLiteral("RIN"));
  const int mode = ModeOfOption(WOptions::GetOptionInt(WOptions::FindDlg));
  modes_[static_cast<size_t>(mode)]->setChecked(true);
  SetFindMode(mode);
}

// Switches the list and carries the selection over to it. The grid is refreshed before a row is
// selected, because the same person usually stands at another row in the new list and the old rows
// no longer apply.
void TWFindDlg::SetFindMode(int mode) {
  if (mode < 0 || mode > 4) return;
  mode_ = mode;
  // Indexed by mode. An entry from lists_ may be null, in which case the sort and the selection
  // are skipped.
  WColSortIterator* const lists[5] = {index_list_.get(), lists_.ID, lists_.CustomID, lists_.Surname, lists_.FullName};
  list_ = lists[mode];
  // The wait message and busy cursor last until the end of this block, so they cover the sort
  // alone.
  if (list_ && mode != FindModeIndex) {
    WWaitScope wait("Sorting.  Please Wait...", false, static_cast<QWidget*>(this));
    WBusyCursorScope busy;
    list_->SortByKind(kKindOfMode[mode]);
  }
  modes_[static_cast<size_t>(mode)]->setChecked(true);
  grid_->Refresh();
  if (list_ && selected_ > 0) {
    const int row = list_->RowOfIndividual(selected_);
    // Zero or less means the person is not in this list; selected_ is kept all the same and the
    // panels still show that person.
    if (row > 0) {
      searching_ = true; // the row's own selection must not move the text
      grid_->SelectRow(row);
      // The grid counts rows from 1 and its model from 0, hence row - 1.
      grid_->scrollTo(grid_->Model().index(row - 1, 0));
      searching_ = false;
    }
  }
  ShowSelectedIndividual();
  ShowSearchText();
  search_->setFocus();
  // Stored at each switch, not on OK, so a cancelled dialog also keeps the last mode used.
  WOptions::SetOptionInt(WOptions::FindDlg, kOptionOfMode[mode]);
}

// Each mode works out a row, and 0 stands for nothing found: the grid and the selected person then
// stay as they were. An empty text does not search at all.
void TWFindDlg::Search() {
  const std::string text = QStringToAnsi(search_->text());
  if (text.empty() || !list_ || !collection_) return;
  WBusyCursorScope busy;
  // While set, ShowSearchText returns at once, so the field keeps what is being typed and is not
  // replaced by the found person's full text.
  searching_ = true;
  int row = 0;
  switch (mode_) {
  // The number is used as the row itself and held to the number of people: with 500 of them,
  // "9999" goes to row 500. Text that is no number, or a negative one, gives 0 and moves nothing.
  case FindModeIndex: {
    bool ok = false;
    long long n = search_->text().trimmed().toLongLong(&ok);
    if (!ok || n < 0) n = 0;
    row = static_cast<int>(std::min<long long>(n, ViewCount()));
    break;
  }
  case FindModeRIN: {
    // GEDCOM identifiers are "I" + number; a typed "I57" already is one.
    std::string id = text;
    // In a GEDCOM file "57" is looked up as "I57". Reading id[0] is valid because an empty text
    // has returned above.
    if (collection_->GetFileKind() == FileKindGEDCOM && !(id[0] == 'I' || id[0] == 'i')) id = "I" + id;
    const int individual = collection_->FindIndividualByID(id);
    if (individual > 0) row = list_->RowOfIndividual(individual);
    break;
  }
  case FindModeCustom:
    row = list_->FindByCustomID(text);
    break;
  // Takes the "Surname, Given" form that ShowSearchText writes in this mode, with the two parts
  // passed on separately.
  case FindModeSurname: {
    const WCommaSplit split = SplitAtComma(text);
    row = list_->FindByName(split.First, split.Second);
    break;
  }
  case FindModeGiven:
    row = list_->FindByFullName(text);
    break;
  default:
    break;
  }
  if (row > 0) {
    grid_->SelectRow(row);
    grid_->scrollTo(grid_->Model().index(row - 1, 0));
    // Updates selected_ and the panels. If the grid's own signal has done so already, this call
    // ends at the test for the same person.
    RowSelected(row);
  }
  searching_ = false;
}

void TWFindDlg::OKClick() {
  if (!auto_search_ && search_button_->isEnabled()) {
    // A typed text not searched yet: search first, close on the next OK.
    search_button_->setEnabled(false);
    search_button_->setStyleSheet(QString());
    Search();
    return;
  }
  // With no row selected, selected_ keeps its value, so a person who is not in the current list
  // can still be the result.
  if (list_ && grid_->SelectedRow() > 0) selected_ = list_->IndividualAt(grid_->SelectedRow());
  accept();
}

// The arrow keys have no use in a one-line field, so Up and Down are taken from it to move through
// the grid, and go no further.
bool TWFindDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      SearchKey(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The focus moves to the grid, so later arrow keys go there directly. The ends do not wrap: Up on
// row 1 and Down on the last row change nothing, while Down from row 0, no selection, goes to row
// 1.
void TWFindDlg::SearchKey(int key) {
  grid_->setFocus();
  const int row = grid_->SelectedRow();
  if (key == Qt::Key_Up && row > 1) grid_->SelectRow(row - 1);
  if (key == Qt::Key_Down && row < grid_->RowCount()) grid_->SelectRow(row + 1);
}

// Moves the grid only; selected_, the panels and the search text follow through the RowSelected
// signal. A person who is not in the current list is ignored.
void TWFindDlg::MoveToIndividual(int individual) {
  if (individual == 0 || !list_) return;
  const int row = list_->RowOfIndividual(individual);
  if (row <= 0) return;
  grid_->SelectRow(row);
  grid_->scrollTo(grid_->Model().index(row - 1, 0));
}

// Stops when the person is the one already shown, which keeps repeated signals from refilling the
// panels. selected_ is set first because both calls after it read it.
void TWFindDlg::RowSelected(int row) {
  if (row <= 0 || !list_) return;
  const int individual = list_->IndividualAt(row);
  if (individual == selected_) return;
  selected_ = individual;
  ShowSelectedIndividual();
  ShowSearchText();
}

// Writes the selected person in the form Search reads in the same mode, such as "Smith, John" for
// surnames and "John Smith" for given names. Both -1 and 0 mean that nobody is selected.
void TWFindDlg::ShowSearchText() {
  if (searching_ || selected_ == -1 || selected_ == 0 || !collection_) return;
  auto person = collection_->GetIndividual(selected_);
  if (!person) return;
  QString text;
  switch (mode_) {
  // The row and not the individual number, since Search takes the typed number as a row in this
  // mode.
  case FindModeIndex: text = QString::number(grid_->SelectedRow()); break;
  case FindModeRIN: text = AnsiToQString(person->GetIndividualID()); break;
  case FindModeCustom: text = AnsiToQString(person->GetCustomID()); break;
  case FindModeSurname: text = AnsiToQString(person->GetSurnameText() + ", " + person->GetGivenNameText()); break;
  case FindModeGiven: text = AnsiToQString(person->GetGivenNameText() + " " + person->GetSurnameText()); break;
  default: return;
  }
  // Without this, setting the text would set off a search, or mark the search button as pending.
  const QSignalBlocker block(search_);
  search_->setText(text);
}

// Brings -1 down to 0, the value for nobody, which is also passed for the parents when there is no
// person or collection.
void TWFindDlg::ShowSelectedIndividual() {
  const int i = selected_ > 0 ? selected_ : 0;
  FillInfoPanel(*panels_[0], collection_, group_, i, WInfoPanelStyle::Dialog);
  FillInfoPanel(*panels_[1], collection_, group_, i && collection_ ? collection_->GetFather(i) : 0, WInfoPanelStyle::Dialog);
  FillInfoPanel(*panels_[2], collection_, group_, i && collection_ ? collection_->GetMother(i) : 0, WInfoPanelStyle::Dialog);
  FillMarriages(i);
}

// Flattens the marriages into lines_, each spouse followed by the children: two marriages, the
// first with two children, give spouse, child, child, spouse. The refresh comes last, when the
// lines the list will ask for are complete.
void TWFindDlg::FillMarriages(int individual) {
  lines_.clear();
  auto person = collection_ && individual > 0 ? collection_->GetIndividual(individual) : nullptr;
  if (person) {
    const int count = person->GetSpouseFamilyCount();
    marriages_label_->setText(QStringLiteral("Marriages (%1)").arg(count));
    for (int k = 1; k <= count; ++k) {
      auto marriage = collection_->GetMarriage(person->GetSpouseFamily(k));
      if (!marriage) continue;
      marriage->SortChildren();
      // Added even when the other spouse is 0, so that the children below still have a heading;
      // ListItemText shows it as not entered. A child of 0 is skipped instead.
      lines_.push_back({true, marriage->GetOtherSpouse(individual)});
      for (int c = 1; c <= marriage->GetChildCount(); ++c) {
        const int child = marriage->GetChild(c);
        if (child > 0) lines_.push_back({false, child});
      }
    }
  }
  marriages_->Refresh();
}

// ------------------------------------------------------------ the grid

int TWFindDlg::GridRowCount() const { return list_ ? std::max(0, list_->Count()) : ViewCount(); }

// The identifier column changes its heading with the mode and the file kind, in step with what
// GridCellText puts there.
QString TWFindDlg::GridHeaderText(int column) const {
  switch (column) {
  case 0: return QStringLiteral("Index");
  case 1:
    if (mode_ == FindModeCustom) return QStringLiteral("Custom ID");
    return collection_ && collection_->GetFileKind() == FileKindGEDCOM ? QStringLiteral("REF") : QStringLiteral("RIN");
  case 2: return QStringLiteral("Name");
  case 3: return QStringLiteral("Birth/[Chr]");
  default: return {};
  }
}

QString TWFindDlg::GridCellText(int row, int column) const {
  if (!list_ || !collection_) return {};
  const int i = list_->IndividualAt(row);
  if (i <= 0) return {};
  // The individual's number, not the row: in a list sorted by name, person 12 may stand in row 1
  // and still shows 12.
  if (column == 0) return QString::number(i);
  auto person = collection_->GetIndividual(i);
  if (!person) return {};
  switch (column) {
  case 1: return AnsiToQString(mode_ == FindModeCustom ? person->GetCustomID() : person->GetIndividualID());
  case 2: {
    const std::string given = person->GetGivenNameText();
    const std::string surname = person->GetSurnameText();
    if (mode_ == FindModeSurname) return AnsiToQString(surname + ", " + given);
    // Without a given name the surname stands alone, which avoids a leading space.
    return AnsiToQString(given.empty() ? surname : given + " " + surname);
  }
  // A birth date wins; failing that, a christening date is shown in square brackets, as the column
  // heading announces.
  case 3: {
    const std::string birth = person->GetVitalDateText(1, 1);
    if (!birth.empty()) return AnsiToQString(birth);
    const std::string christening = person->GetVitalDateText(3, 1);
    return christening.empty() ? QString() : AnsiToQString("[" + christening + "]");
  }
  default: return {};
  }
}

// A row with nobody behind it asks for the colours of individual 0.
WCellColors TWFindDlg::GridCellColors(int row, int) const {
  const int i = list_ ? list_->IndividualAt(row) : 0;
  return {RowColorOf(group_, i), TextColorOf(group_, i)};
}

// ------------------------------------------------------ the marriages

QString TWFindDlg::ListItemText(int index) const {
  // An index can be out of range if the list asks while lines_ is being changed, so it is checked
  // here and in the two methods below.
  if (index < 0 || index >= ListCount()) return {};
  const WMarriageLine& line = lines_[static_cast<size_t>(index)];
  auto person = collection_ && line.Individual ? collection_->GetIndividual(line.Individual) : nullptr;
  if (!person) return QStringLiteral("Spouse: <Not Entered>");
  std::string name = person->GetFullNameText(true);
  const QString shown = name.empty() ? QStringLiteral("<No Given Name>") : AnsiToQString(name);
  return line.IsSpouseLine ? QStringLiteral("Spouse: ") + shown : shown;
}

// A line without a person gets default colours and does not consult the highlight group.
WCellColors TWFindDlg::ListItemColors(int index) const {
  if (index < 0 || index >= ListCount()) return {};
  const int i = lines_[static_cast<size_t>(index)].Individual;
  auto person = collection_ && i ? collection_->GetIndividual(i) : nullptr;
  if (!person) return {};
  return {RowColorOf(group_, i), TextColorOf(group_, i)};
}

// Spouse lines are one piece at offset 0. A child's line is set in columns: "+" at 17 if there are
// children, the birth year at 25 if known, and the name at 57, or 67 with large fonts.
bool TWFindDlg::ListItemParts(int index, int, std::vector<WListPart>& parts) const {
  if (index < 0 || index >= ListCount()) return false;
  const WMarriageLine& line = lines_[static_cast<size_t>(index)];
  auto person = collection_ && line.Individual ? collection_->GetIndividual(line.Individual) : nullptr;
  if (!person || line.IsSpouseLine) {
    parts.push_back({0, ListItemText(index)});
    return true;
  }
  constexpr int indent = 15;
  if (collection_->HasChildren(line.Individual)) parts.push_back({indent + 2, QStringLiteral("+")});
  const int year = person->GetVitalYear(1, 1);
  // A year of 0 means none is known; the piece is left out and the name keeps its place, because
  // the offsets are fixed.
  if (year != 0) parts.push_back({indent + 10, QString::number(year)});
  parts.push_back({indent + name_offset_, ListItemText(index)});
  return true;
}
