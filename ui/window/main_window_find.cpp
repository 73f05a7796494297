// Finding individuals: the toolbar's quick-find field with its type button,
// Find Next and Find Previous over the sorted find lists, and the Quick
// Find and Advanced Find dialogs.
#include "ui/window/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cstdlib>

#include "model/analysis/sorted_lists.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "ui/services/ansi_text.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/find_dialog.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/services/view_positions.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/conditions/condition_editor.h"

namespace {

// The column kind each find list is sorted by (modes 2-5).
int SortKindOfMode(int mode) {
  switch (mode) {
  case 2: return 2;  // RIN
  case 3: return 7;  // Surname, Given
  case 4: return 6;  // Full Name
  case 5: return 48; // Custom ID
  default: return 0;
  }
}

// Case-insensitive comparison of the start of `a` with the first `length`
// bytes of `b`, as the system's own comparisons fold letters: 0 when equal.
// Both are folded before they are cut, since a UTF-8 letter and its
// capital need not take the same number of bytes.
int CompareStart(const std::string& a, const std::string& b, std::size_t length) {
  const std::string y = UpperCaseByTable(b.substr(0, length));
  const std::string x = UpperCaseByTable(a).substr(0, y.size());
  return CompareBytes(x, y);
}

// A whole number of the text (blanks around it allowed); false for
// anything else ("abc", "-", "1.5", a number too large).
bool WholeNumber(const QString& text, int& value) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
  if (i == t.size()) return false;
  for (qsizetype k = i; k < t.size(); ++k)
    if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9')) return false;
  bool ok = false;
  value = t.toInt(&ok);
  return ok;
}

// QuickFindBusy for one search, cleared on every way out.
class WFlagScope {
public:
  explicit WFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~WFlagScope() { flag_ = false; }
  WFlagScope(const WFlagScope&) = delete;
  WFlagScope& operator=(const WFlagScope&) = delete;

private:
  bool& flag_;
};

} // namespace

// ------------------------------------------------------------ find lists

void TDiziAppForm::PrepareFindList(int mode, bool sort) {
  if (!OpenCollection) return;
  const WBusyCursorScope busy;
  if (mode == 1) {
    // In index order already: it is never sorted.
    if (!index_find_list_)
      index_find_list_ = std::make_unique<WColSortIterator>(std::string(), OpenCollection.get(),
                                                            ViewCountOf(OpenCollection.get()));
    FindList = index_find_list_.get();
    return;
  }
  const WFindLists lists = FindLists();
  WColSortIterator* list = mode == 2 ? lists.ID : mode == 3 ? lists.Surname : mode == 4 ? lists.FullName
                                                                                         : lists.CustomID;
  if (mode < 2 || mode > 5 || !list) return;
  FindList = list;
  if (sort) list->SortByKind(SortKindOfMode(mode));
}

void TDiziAppForm::PrepareFindLists() {
  for (int mode = 2; mode <= 5; ++mode) PrepareFindList(mode, false);
}

void TDiziAppForm::ResetFindState() {
  FindList = nullptr;
  FindAnchorRow = FindCurrentRow = 0;
  // Rebuilt on demand, so a later search sees the view of that time (a
  // chosen island, the whole file again).
  index_find_list_.reset();
  Lists.CustomIDFindList.reset();
  Lists.SurnameFindList.reset();
  Lists.FullNameFindList.reset();
  Lists.IDFindList.reset();
  // The condition editor's individual panels search the same lists: with
  // a file still open they get the new ones (at an open they are bound
  // when the file has loaded).
  if (OpenCollection && !Loading && highlighting_page_) {
    const WFindLists lists = FindLists();
    highlighting_page_->Editor()->SetCollection(OpenCollection.get(), lists.ID, lists.CustomID, lists.Surname,
                                                lists.FullName);
  }
}

// ------------------------------------------------------- the quick field

void TDiziAppForm::SetQuickFindMode(int mode) {
  QuickFindMode = mode >= 1 && mode <= 4 ? mode : 1;
  ed_find_->clear(); // which runs the field's change
}

void TDiziAppForm::QuickSelectionButtonItemChange() {
  SetQuickFindMode(quick_find_type_->ItemSelected());
  WOptions::SetOptionInt(WOptions::QFind, QuickFindMode);
  SyncQuickFindText();
}

void TDiziAppForm::edFindChange() {
  if (!OpenCollection || Loading) return;
  const QString text = ed_find_->text();
  if (text.isEmpty()) {
    FindAnchorRow = FindCurrentRow = 0;
    return;
  }
  if (QuickFindBusy) return;
  const WFlagScope busy(QuickFindBusy);
  switch (QuickFindMode) {
  case 1: {
    PrepareFindList(1, true);
    int n = 0;
    // The navigator ignores numbers below 1.
    if (WholeNumber(text, n) && n != 0) navigator_->SetActiveIndividual(n);
    break;
  }
  case 2: {
    PrepareFindList(2, true);
    std::string key = QStringToAnsi(text);
    // GEDCOM identifiers are "I" + number; a typed "I12" is one already.
    if (OpenCollection->GetFileKind() == FileKindGEDCOM && !(key[0] == 'I' || key[0] == 'i')) key = "I" + key;
    if (const int n = OpenCollection->FindIndividualByID(key); n != 0) navigator_->SetActiveIndividual(n);
    break;
  }
  case 3:
    PrepareFindList(3, true);
    QuickFindBySurname(QStringToAnsi(text));
    break;
  case 4:
    PrepareFindList(4, true);
    QuickFindByGiven(QStringToAnsi(text));
    break;
  default: break;
  }
}

void TDiziAppForm::GoToFindRow(int row) {
  if (!FindList) return;
  if (const int n = FindList->IndividualAt(row); n > 0) navigator_->SetActiveIndividual(n);
}

int TDiziAppForm::FindSurnameRow(const std::string& text) {
  if (!FindList) return 1;
  const WCommaSplit parts = SplitAtComma(text);
  return FindList->FindByName(parts.First, parts.Second);
}

void TDiziAppForm::QuickFindBySurname(const std::string& text) {
  if (!FindList) return;
  const int r = FindSurnameRow(text);
  FindAnchorRow = FindCurrentRow = r != 0 ? r : 1;
  GoToFindRow(FindAnchorRow);
}

void TDiziAppForm::QuickFindByGiven(const std::string& text) {
  if (!FindList) return;
  const int n = FindList->FindByFullName(text);
  if (n == 0) return;
  const int length = static_cast<int>(text.size());
  // Back to the first row of the run of matches that ends at n.
  int first = 1;
  for (int r = n - 1; r >= 1; --r) {
    const int person = FindList->IndividualAt(r);
    if (person != 0 && OpenCollection->GetIndividual(person) && CompareQuickFindName(person, text, length) != 0) {
      first = r + 1;
      break;
    }
  }
  FindAnchorRow = FindCurrentRow = first;
  GoToFindRow(first);
}

int TDiziAppForm::CompareQuickFindName(int individual, const std::string& text, int length) {
  if (QuickFindMode != 3 && QuickFindMode != 4) return 0;
  std::unique_ptr<WABSIndividual> person = OpenCollection ? OpenCollection->GetIndividual(individual) : nullptr;
  if (!person) return -1;
  if (QuickFindMode == 4)
    return CompareStart(person->GetGivenNameText(), text, static_cast<std::size_t>(std::max(0, length)));
  const WCommaSplit parts = SplitAtComma(text);
  if (parts.First.empty()) return -1;
  const int surname = CompareStart(person->GetSurnameText(), parts.First, parts.First.size());
  if (parts.Second.empty()) return surname;
  return std::abs(surname) + std::abs(CompareStart(person->GetGivenNameText(), parts.Second, parts.Second.size()));
}

int TDiziAppForm::FindRowState(int row) {
  if (!FindList || !OpenCollection || row < 1 || row > FindList->Count()) return 0;
  const int person = FindList->IndividualAt(row);
  if (person == 0 || !OpenCollection->GetIndividual(person)) return 0;
  const std::string text = QStringToAnsi(ed_find_->text());
  return CompareQuickFindName(person, text, static_cast<int>(text.size())) == 0 ? 1 : 2;
}

void TDiziAppForm::ActToolFindNextExecute() {
  if (!FindList || !OpenCollection || Loading || QuickFindBusy) return;
  const WFlagScope busy(QuickFindBusy);
  const std::string text = QStringToAnsi(ed_find_->text());
  PrepareFindList(QuickFindMode, true);
  if (QuickFindMode == 3 && (FindAnchorRow == 0 || FindCurrentRow == 0)) {
    const int r = FindSurnameRow(text);
    FindAnchorRow = FindCurrentRow = r > 0 ? r : 1;
  } else if (QuickFindMode == 4 && (FindAnchorRow == 0 || FindCurrentRow == 0)) {
    const int r = FindList ? FindList->FindByFullName(text) : 0;
    FindAnchorRow = FindCurrentRow = r > 0 ? r : 1;
  }
  if (FindAnchorRow == 0 || FindCurrentRow == 0) return;
  ++FindCurrentRow;
  if (FindRowState(FindCurrentRow) == 1) {
    GoToFindRow(FindCurrentRow);
    return;
  }
  // Past the last match: back to the first.
  FindCurrentRow = FindAnchorRow;
  GoToFindRow(FindAnchorRow);
}

void TDiziAppForm::ActToolFindPrevExecute() {
  if (!FindList || !OpenCollection || Loading || QuickFindBusy) return;
  if (FindAnchorRow == 0 || FindCurrentRow == 0) return;
  const WFlagScope busy(QuickFindBusy);
  --FindCurrentRow;
  if (FindCurrentRow >= FindAnchorRow && FindRowState(FindCurrentRow) == 1) {
    GoToFindRow(FindCurrentRow);
    return;
  }
  // Before the first match: to the last match of the run.
  const int count = FindList->Count();
  FindCurrentRow = count;
  for (int d = FindAnchorRow + 1; d <= count; ++d)
    if (FindRowState(d) == 2) {
      FindCurrentRow = d - 1;
      break;
    }
  GoToFindRow(FindCurrentRow);
}

void TDiziAppForm::SyncQuickFindText() {
  if (!OpenCollection || Loading || QuickFindBusy) return;
  const int active = navigator_->GetActiveIndividual();
  if (active == 0) return;
  {
    const QSignalBlocker detached(ed_find_);
    QString text;
    if (QuickFindMode == 1) {
      text = QString::number(active);
    } else if (std::unique_ptr<WABSIndividual> person = OpenCollection->GetIndividual(active)) {
      if (QuickFindMode == 2) text = AnsiToQString(person->GetIndividualID());
      else if (QuickFindMode == 3) text = AnsiToQString(person->GetSurnameText());
      else if (QuickFindMode == 4) text = AnsiToQString(person->GetGivenNameText());
    }
    ed_find_->setText(text.left(ed_find_->maxLength()));
    if (QuickFindMode == 3 || QuickFindMode == 4 || ed_find_->text().isEmpty()) FindAnchorRow = FindCurrentRow = 0;
  }
  ed_find_->update();
}

// ------------------------------------------------------ the find dialogs

void TDiziAppForm::ActToolQuickFindExecute() { RunFindCommand(false); }

void TDiziAppForm::ActTooBarFindExecute() { RunFindCommand(true); }

void TDiziAppForm::RunFindCommand(bool advanced) {
  if (!OpenCollection || Busy()) return;
  // The dialogs' lists must not become the field's own list to step in.
  WColSortIterator* const stepping = FindList;
  PrepareFindLists();
  FindList = stepping;
  const int start = navigator_->GetActiveIndividual();
  const int chosen = advanced ? RunAdvancedFind(start) : RunQuickFind(start);
  if (chosen > 0) navigator_->SetActiveIndividual(chosen);
}
