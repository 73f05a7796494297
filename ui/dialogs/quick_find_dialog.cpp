/*
 * Lets the user settle on one individual number by typing it, stepping with keys, moving a scroll
 * bar or following family links. The choice lives in quick_index_, where 0 means no one, and
 * ShowQuickSelection copies it out to the field, scroll bar, label, info panel and buttons. While
 * it does so showing_ is true, so its own changes to the widgets are not taken for new choices.
 * Typing, stepping and the spouse menu set quick_index_ and then call it, while Father and Mother
 * get there by moving the scroll bar.
 */
#include "ui/dialogs/quick_find_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/controls/selection_button.h"
#include "ui/services/model_access.h"
#include "ui/services/prompt_service.h"
#include "ui/views/info_panel_fill.h"

// The collection and the group are kept as plain pointers and not deleted here, so both must
// outlive the dialog. It starts with no one selected; a starting number comes later through
// SetSelectedIndex.
TdlgQuickFind::TdlgQuickFind(QWidget* owner, const WFindLists& lists, WHighlightGroup* group,
                             WABSCollection* collection)
    : QDialog(owner), lists_(lists), group_(group), collection_(collection) {
  setObjectName(QStringLiteral("dlgQuickFind"));
  setWindowTitle(QStringLiteral("Quick Find"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Index"), this));
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("edSearch"));
  // Nine digits at most, so the largest entry, 999999999, still fits an int.
  search_->setMaxLength(9);
  // Digits only, typed or pasted: a pasted text with anything else in it
  // is refused whole.
  search_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), search_));
  search_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, [this] {
    // The field also changes when ShowQuickSelection writes to it; without this test that would
    // start a second update inside the first.
    if (!showing_) RunGuarded([this] { SearchChanged(); });
  });
  top->addWidget(search_);
  selected_ = new QLabel(this);
  selected_->setObjectName(QStringLiteral("labSelected"));
  top->addWidget(selected_, 1);
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("labIndCount"));
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top->addWidget(count_);
  layout->addLayout(top);
  scroll_ = new QScrollBar(Qt::Horizontal, this);
  scroll_->setObjectName(QStringLiteral("sbScrollBar"));
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
    if (showing_) return;
    quick_index_ = value;
    ShowQuickSelection();
  });
  layout->addWidget(scroll_);
  layout->addWidget(new QLabel(QStringLiteral("Individual Selected"), this));
  panel_ = new TIndInfoPanel(this);
  panel_->setObjectName(QStringLiteral("iiSelected"));
  panel_->setMinimumWidth(320);
  layout->addWidget(panel_);
  auto* buttons = new QHBoxLayout;
  father_ = new QPushButton(QStringLiteral("Father"), this);
  mother_ = new QPushButton(QStringLiteral("Mother"), this);
  spouses_ = new WSelectionButton(this);
  spouses_->setObjectName(QStringLiteral("selSpouses"));
  spouses_->SetCaptionText(QStringLiteral("Spouse(s)"));
  spouses_->SetUpdateCaption(false);
  advanced_ = new QPushButton(QStringLiteral("Advanced Find"), this);
  connect(father_, &QPushButton::clicked, this, [this] { FatherClick(); });
  connect(mother_, &QPushButton::clicked, this, [this] { MotherClick(); });
  // The menu is filled just before it opens, so it follows whoever is selected at that moment.
  connect(spouses_, &WSelectionButton::BeforeShow, this, [this] { RunGuarded([this] { SpousesBeforeShow(); }); });
  connect(spouses_, &WSelectionButton::ItemChange, this, [this] { SpouseChosen(spouses_->ItemSelected()); });
  connect(advanced_, &QPushButton::clicked, this, [this] { RunGuarded([this] { AdvancedFindClick(); }); });
  for (QWidget* b : {static_cast<QWidget*>(father_), static_cast<QWidget*>(mother_),
                     static_cast<QWidget*>(spouses_), static_cast<QWidget*>(advanced_)})
    buttons->addWidget(b);
  layout->addLayout(buttons);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = box->button(QDialogButtonBox::Ok);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);

  const int count = Count();
  count_->setText(QString::number(count));
  {
    // Setting the range moves the position to 1, which is no choice.
    const QSignalBlocker block(scroll_);
    scroll_->setRange(1, std::max(1, count));
  }
  // The Page Up and Page Down step is a hundredth of the count, but at least 1: 250 individuals
  // give 2, and 99 give 1 instead of 0.
  quick_step_ = std::max(1, count / 100);
  search_->setFocus();
  ShowQuickSelection();
}

int TdlgQuickFind::Count() const { return collection_ ? collection_->GetIndividualCount() : 0; }

// An empty field fails to convert and gives 0, the same value as no selection. The upper bound
// keeps the cast within int.
int TdlgQuickFind::FieldValue() const {
  bool ok = false;
  const long long n = search_->text().toLongLong(&ok);
  return ok && n > 0 ? static_cast<int>(std::min<long long>(n, 999999999)) : 0;
}

void TdlgQuickFind::SetSelectedIndex(int individual) {
  quick_index_ = individual;
  ShowQuickSelection();
}

// The search field is left out on purpose of the disabled widgets, since typing there is the way
// back to a valid selection. Switching on also empties the panel and enables Father, Mother and
// Spouse(s) without looking at the person, so ShowQuickSelection has to fill and narrow them
// afterwards.
void TdlgQuickFind::EnableControls(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(father_), static_cast<QWidget*>(mother_),
                     static_cast<QWidget*>(spouses_), static_cast<QWidget*>(scroll_),
                     static_cast<QWidget*>(advanced_), static_cast<QWidget*>(ok_)})
    w->setEnabled(on);
  selected_->setVisible(on);
  if (on) FillInfoPanel(*panel_, nullptr, nullptr, 0, WInfoPanelStyle::Dialog);
}

void TdlgQuickFind::ShowQuickSelection() {
  EnableControls(quick_index_ != 0);
  if (quick_index_ == 0) return;
  // From here to the end the scroll bar and the field emit change signals that their handlers must
  // ignore.
  showing_ = true;
  selected_->setText(QString::number(quick_index_));
  scroll_->setValue(quick_index_);
  // Rewriting the field also normalises it: "05" is shown as "5".
  search_->setText(QString::number(quick_index_));
  FillInfoPanel(*panel_, collection_, group_, quick_index_, WInfoPanelStyle::Dialog);
  WABSCollection* c = collection_;
  father_->setEnabled(c && c->GetFather(quick_index_) != 0);
  mother_->setEnabled(c && c->GetMother(quick_index_) != 0);
  auto person = c ? c->GetIndividual(quick_index_) : nullptr;
  // Children alone are enough to open the menu, even when the spouse family count is 0.
  spouses_->setEnabled(person && (c->HasChildren(quick_index_) || person->GetSpouseFamilyCount() > 0));
  showing_ = false;
}

// A number past the count disables the controls, OK included, but leaves quick_index_ at its
// earlier value. An empty field or a zero passes the test and clears the selection: switching on
// first empties the panel, then ShowQuickSelection sees 0 and switches everything off again.
void TdlgQuickFind::SearchChanged() {
  const int n = FieldValue();
  if (n > Count()) {
    EnableControls(false);
    return;
  }
  quick_index_ = n;
  EnableControls(true);
  ShowQuickSelection();
}

bool TdlgQuickFind::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      SearchKey(key);
      // The key is used up here, so neither the field nor the dialog handles it as well.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TdlgQuickFind::SearchKey(int key) {
  switch (key) {
  case Qt::Key_Up: Forward(1); break;
  case Qt::Key_PageUp: Forward(quick_step_); break;
  case Qt::Key_Down: Back(1); break;
  case Qt::Key_PageDown: Back(quick_step_); break;
  default: break;
  }
}

// Up means a higher number. An empty field starts at 1 whatever the step; otherwise the result
// stops at the count: with 250 individuals, 249 plus a step of 2 gives 250.
void TdlgQuickFind::Forward(int step) {
  if (search_->text().isEmpty()) {
    quick_index_ = 1;
    EnableControls(true);
    ShowQuickSelection();
    return;
  }
  quick_index_ = std::min(FieldValue() + step, Count());
  ShowQuickSelection();
  search_->setFocus();
}

void TdlgQuickFind::Back(int step) {
  if (search_->text().isEmpty()) return;
  // Never beyond the count, even from a number typed past it.
  const int n = std::min(FieldValue() - step, Count());
  // A step that would reach 0 or less is dropped, not shortened to 1: from 2 with a step of 2 the
  // selection stays at 2.
  if (n <= 0) return;
  quick_index_ = n;
  ShowQuickSelection();
  search_->setFocus();
}

void TdlgQuickFind::FatherClick() {
  const int father = collection_ ? collection_->GetFather(quick_index_) : 0;
  // Moving the scroll bar is what selects the father: its handler sets quick_index_ and calls
  // ShowQuickSelection.
  if (father != 0) scroll_->setValue(father);
}

void TdlgQuickFind::MotherClick() {
  const int mother = collection_ ? collection_->GetMother(quick_index_) : 0;
  if (mother != 0) scroll_->setValue(mother);
}

// Fills spouse_entries_ and the menu items in step, so that item n of the menu stands for entry n
// - 1. A spouse 12 with children 30 and 31, then an unknown spouse with child 40, give the entries
// 12, 30, 31, 0, 40.
void TdlgQuickFind::SpousesBeforeShow() {
  if (!collection_ || quick_index_ == 0) return;
  auto person = collection_->GetIndividual(quick_index_);
  if (!person) return;
  // One entry per person: the menu is built from this list, so no
  // character of a name can shift the entries.
  spouse_entries_.clear();
  QStringList items;
  const int families = person->GetSpouseFamilyCount();
  for (int k = 1; k <= families; ++k) {
    auto marriage = collection_->GetMarriage(person->GetSpouseFamily(k));
    // Skipped families and children add to neither list, which keeps the two aligned.
    if (!marriage) continue;
    const int spouse = marriage->GetOtherSpouse(quick_index_);
    // An unknown spouse still takes an entry, as 0, because a line is shown for it; SpouseChosen
    // ignores that entry.
    spouse_entries_.push_back(spouse);
    items << QStringLiteral("Spouse: ") +
                 (spouse == 0 ? QStringLiteral("<No Given Name>")
                              : AnsiToQString(collection_->GetDisplayNameOf(spouse)));
    for (int c = 1; c <= marriage->GetChildCount(); ++c) {
      const int child = marriage->GetChild(c);
      if (child <= 0) continue;
      auto kid = collection_->GetIndividual(child);
      const int year = kid ? kid->GetVitalYear(1, 1) : 0;
      QString label = QStringLiteral("   ");
      // The "< " marks a child who has children too. Blanks stand in for a missing mark or year.
      label += collection_->HasChildren(child) ? QStringLiteral("< ") : QStringLiteral("   ");
      label += year != 0 ? QString::number(year) + QLatin1Char(' ') : QStringLiteral("        ");
      label += AnsiToQString(collection_->GetDisplayNameOf(child));
      spouse_entries_.push_back(child);
      items << label;
    }
  }
  spouses_->SetItems(items);
}

// Items count from 1. In the example above item 5 selects 40, while item 4 is the unknown spouse
// and changes nothing.
void TdlgQuickFind::SpouseChosen(int item) {
  if (item < 1 || item > static_cast<int>(spouse_entries_.size())) return;
  const int individual = spouse_entries_[static_cast<size_t>(item - 1)];
  if (individual == 0) return;
  quick_index_ = individual;
  ShowQuickSelection();
}

void TdlgQuickFind::AdvancedFindClick() {
  TWFindDlg find(this, lists_, group_, collection_);
  find.SetSelectedIndex(quick_index_);
  if (Prompts().RunModal(&find) != QDialog::Accepted) return;
  // The widgets are not refreshed with the new number, because the dialog closes at once and only
  // quick_index_ is read afterwards.
  quick_index_ = find.GetSelectedIndex();
  accept();
}
