/*
 * Lays out the family group of one subject and fills it from the collection. FillPage lets
 * TakeActiveSubject decide whether there is no file, nothing new or a new subject; FillFamilyGroup
 * then fills the labels and the six panels, and FillChildRows builds the rows of the children
 * grid. The current spouse family is kept in the subject, which may be shared through the context,
 * and "Next Spouse" only advances it and fills again. The grid draws from rows_ alone, while
 * panels, "+" buttons and grid cells all announce a chosen person through the same signal.
 */
#include "ui/views/family_view.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/services/bidi_text.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"
#include "ui/services/prompt_service.h"
#include "ui/views/info_panel_fill.h"

namespace {
const char* const kHeaders[6] = {" ", "Children", "Sex", "Birth", "Death", "Spouse"};
// One option per grid column, in column order; loading and storing the widths both rely on this
// order.
const int kWidthOptions[6] = {WOptions::FamCol1, WOptions::FamCol2, WOptions::FamCol3,
                              WOptions::FamCol4, WOptions::FamCol5, WOptions::FamCol6};

WCellColors ColorsOf(WHighlightGroup* group, int individual) {
  return {RowColorOf(group, individual), TextColorOf(group, individual)};
}
} // namespace

TFamilyPage::TFamilyPage(QWidget* parent) : TViewPage(parent) {
  setObjectName(QStringLiteral("FamilyPage"));
  active_label_ = new QLabel(QStringLiteral("Active Individual:"), this);
  spouse_label_ = new QLabel(QStringLiteral("Spouse:"), this);
  multiple_ = new QLabel(this);
  multiple_->setObjectName(QStringLiteral("labMultipleMarriages"));
  marriage_info_ = new QLabel(this);
  marriage_info_->setObjectName(QStringLiteral("labFGMarriageInfo"));
  next_spouse_ = new QPushButton(QStringLiteral("Next Spouse"), this);
  next_spouse_->setObjectName(QStringLiteral("butFGMarriages"));
  next_spouse_->hide();
  connect(next_spouse_, &QPushButton::clicked, this, [this] { RunGuarded([this] { NextSpouseClick(); }); });
  // The order of the names is the order of people[] in FillFamilyGroup: subject, spouse, then the
  // two pairs of parents. Change both together.
  const char* const names[6] = {"iiSubject", "iiSpouse", "iiFather1", "iiMother1", "iiFather2", "iiMother2"};
  for (size_t k = 0; k < 6; ++k) {
    auto* panel = new TIndInfoPanel(this);
    panel->setObjectName(QString::fromLatin1(names[k]));
    panels_[k] = panel;
    // The subject's own panel is where the view already stands.
    if (k != 0)
      connect(panel, &TIndInfoPanel::DoubleClicked, this, [this](int tag) { PanelDoubleClicked(tag); });
  }
  for (size_t k = 0; k < 4; ++k) {
    auto* plus = new QToolButton(this);
    plus->setObjectName(QStringLiteral("FGPlus%1").arg(k + 1));
    plus->setText(QStringLiteral("+"));
    plus->hide();
    // Button k belongs to parent panel k + 2. The tag is read at the click and not here, because
    // the panel shows another person after each fill.
    TIndInfoPanel* panel = panels_[k + 2];
    connect(plus, &QToolButton::clicked, this, [this, panel] { PanelDoubleClicked(panel->Tag()); });
    plus_[k] = plus;
  }
  for (auto& bevel : bevels_) {
    bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
  }
  grid_ = new WGrid(this);
  grid_->setObjectName(QStringLiteral("FamilyGroupGrid"));
  grid_->SetSource(this);
  connect(grid_, &WGrid::RowActivated, this,
          [this](int row) { ChildGridActivated(row, grid_->currentIndex().column()); });
  // From here on subject_ is never null, even before the first FillPage. SetFontSizes comes last
  // because it ends in ArrangePage, which touches every widget created above.
  subject_ = &own_subject_;
  LoadColumnWidths();
  SetFontSizes(8, 14);
}

void TFamilyPage::ApplyColumnWidths(WViewLists&) { LoadColumnWidths(); }

void TFamilyPage::LoadColumnWidths() {
  QList<int> widths;
  // A width of 0 or less in the options becomes 1.
  for (int option : kWidthOptions) widths << std::max(1, WOptions::GetOptionInt(option));
  grid_->SetColumnWidths(widths);
}

void TFamilyPage::StoreColumnWidths(WViewLists&) {
  for (int c = 0; c < 6; ++c) WOptions::SetOptionInt(kWidthOptions[c], grid_->ColumnWidth(c));
}

// Nearly all vertical positions are multiples of the font size, so a new size needs a new layout
// at once. Sizes of 0 or less fall back to 8.
void TFamilyPage::SetFontSizes(int points, int rowHeight) {
  font_size_ = points > 0 ? points : 8;
  grid_->SetGridFont(font_size_);
  grid_->SetRowHeight(rowHeight);
  for (TIndInfoPanel* panel : panels_) panel->SetPanelFontSize(font_size_);
  marriage_info_->setFont(GridFont(font_size_));
  ArrangePage(width(), height());
}

// Places everything by hand: subject and spouse in the left half, the four parents in the right
// half, the grid below. With font size 8 the subject's panel starts at 28, the spouse's at 125 and
// the grid at 199; a page 400 high leaves the grid 400 - 199 - 4 = 197.
void TFamilyPage::ArrangePage(int width, int height) {
  const int v = font_size_;
  const int W = width;
  const int half = W / 2;
  active_label_->setGeometry(5, 3, std::max(1, half - 10), 2 * v);
  panels_[0]->setGeometry(5, 2 * v + 12, std::max(1, half - 10), panels_[0]->height());
  marriage_info_->setGeometry(5, 4 * v + 46, std::max(1, half - 10), 2 * v - 3);
  bevels_[0]->setGeometry(0, 6 * v + 49, std::max(1, W - 3), 2);
  spouse_label_->setGeometry(5, 7 * v + 53, 60, 2 * v);
  multiple_->setGeometry(65, 7 * v + 53, 80, 2 * v);
  // Ends flush with the left panels: at width 800 the button runs from 305 to 395, and so do the
  // panels' right edges. The minimum of 150 keeps it clear of the count label, which ends at 145.
  next_spouse_->setGeometry(std::max(150, half - 10 - 85), 7 * v + 52, 90, 2 * v + 2);
  panels_[1]->setGeometry(5, 7 * v + 69, std::max(1, half - 10), panels_[1]->height());
  const int parentTops[4] = {3, 3 * v + 26, 6 * v + 52, 9 * v + 76};
  for (int k = 0; k < 4; ++k) {
    TIndInfoPanel* panel = panels_[static_cast<size_t>(k + 2)];
    // With font size 8 the four parents stand at 3, 50, 100 and 148.
    panel->setGeometry(half + 9, parentTops[k], std::max(1, half - 20), panel->height());
    QToolButton* plus = plus_[static_cast<size_t>(k)];
    const int size = 9; // between the panel's edge and the page's
    plus->setGeometry(panel->x() + panel->width() + 1, panel->y() + (panel->height() - size) / 2, size, size);
  }
  bevels_[1]->setGeometry(0, 12 * v + 99, std::max(1, W - 3), 2);
  const int top = 12 * v + 103;
  const int gridHeight = height - top - 4;
  const int gridWidth = W - 18;
  grid_->setGeometry(5, top, std::max(1, gridWidth), std::max(1, gridHeight));
  // On a page too small for it the grid is hidden; the clamping to 1 above only keeps its geometry
  // valid.
  grid_->setVisible(gridHeight > 0 && gridWidth > 0);
}

void TFamilyPage::resizeEvent(QResizeEvent*) { ArrangePage(width(), height()); }

void TFamilyPage::ForgetSelections() {
  rows_.clear();
  grid_->Refresh();
}

void TFamilyPage::FillPage(const WViewContext& context) {
  subject_ = context.Subject ? context.Subject : &own_subject_;
  highlighter_ = context.Highlighter;
  switch (TakeActiveSubject(context, *subject_)) {
  case WSubjectFill::NoFile:
    // With the collection gone, FillFamilyGroup takes its empty branch and clears every panel,
    // label and row.
    collection_ = nullptr;
    ready_ = false;
    FillFamilyGroup();
    return;
  // The same subject as before: the page, including the spouse family stepped to, is left as it
  // stands.
  case WSubjectFill::Unchanged:
    return;
  case WSubjectFill::Taken:
    break;
  }
  collection_ = context.Collection;
  // FillFamilyGroup hides this button when there is no subject but never shows it, so it has to be
  // shown here.
  next_spouse_->setVisible(subject_->SubjectSpouseFamilyCount() > 1);
  FillFamilyGroup();
  emit QuickHelpWanted(4);
}

void TFamilyPage::FillFamilyGroup() {
  WABSCollection* c = collection_;
  const int subject = subject_->CurrentSubject;
  if (subject == 0 || !c) {
    for (TIndInfoPanel* panel : panels_) FillInfoPanel(*panel, nullptr, nullptr, 0, WInfoPanelStyle::View);
    FillChildRows(0);
    marriage_info_->clear();
    multiple_->clear();
    next_spouse_->hide();
    for (QToolButton* plus : plus_) plus->hide();
    return;
  }
  // Stays 0 without a family, a marriage record or a second partner; the spouse's panel and those
  // of the spouse's parents are then filled with person 0.
  int spouse = 0;
  const int count = subject_->SubjectSpouseFamilyCount();
  if (count == 0) {
    FillChildRows(0);
    marriage_info_->clear();
  } else {
    const int family = subject_->CurrentFamily();
    if (auto marriage = c->GetMarriage(family)) {
      spouse = marriage->GetOtherSpouse(subject);
      marriage_info_->setText(FieldOrderedLine(AnsiToQString(marriage->GetMarriageDatePlaceText())));
      // The record is let go before FillChildRows fetches the same family again for itself.
      marriage.reset();
      FillChildRows(family);
    }
  }
  // Someone in the second of three families gets "(2 of 3)"; with a single family the label stays
  // empty.
  multiple_->setText(count < 2 ? QString()
                               : QStringLiteral("(%1 of %2)").arg(subject_->CurrentSpouseFamily).arg(count));
  const int people[6] = {subject, spouse, c->GetFather(subject), c->GetMother(subject),
                         spouse ? c->GetFather(spouse) : 0, spouse ? c->GetMother(spouse) : 0};
  for (size_t k = 0; k < 6; ++k)
    FillInfoPanel(*panels_[k], c, highlighter_, people[k], WInfoPanelStyle::View);
  for (size_t k = 0; k < 4; ++k) {
    const int person = people[k + 2];
    // The "+" tells that the tree goes on: it appears only when the parent shown has a father or
    // mother in the file.
    plus_[k]->setVisible(person != 0 && (c->GetFather(person) != 0 || c->GetMother(person) != 0));
  }
}

// Collects everything the grid shows for one child, so drawing never has to go back to the
// collection. A child that can't be found gives an empty row with ChildNo 0, which still counts as
// a row but can't be chosen.
WChildRow TFamilyPage::MakeChildRow(int child, QString& error) const {
  WChildRow row;
  if (child == 0 || !collection_) return row;
  auto person = collection_->GetIndividual(child);
  if (!person) return row;
  row.ChildNo = child;
  row.Name = AnsiToQString(person->GetDisplayName());
  row.ChildColors = ColorsOf(highlighter_, child);
  const char sex = person->GetSex();
  // A sex of 0 becomes an empty text, not a string holding a null character.
  row.SexText = sex ? QString(QLatin1Char(sex)) : QString();
  row.BirthText = AnsiToQString(person->GetVitalDateText(1, 1));
  row.DeathText = AnsiToQString(person->GetVitalDateText(2, 1));
  const int families = person->GetSpouseFamilyCount();
  if (families > 0) {
    // Families count from 1, and only the first is looked at. A child with two families is shown
    // with the first spouse and later marked "(1 of 2)".
    const int first = person->GetSpouseFamily(1);
    auto marriage = collection_->GetMarriage(first);
    if (!marriage) {
      // Only the first such fault is reported; the row keeps its child.
      if (error.isEmpty()) error = QStringLiteral("Error getting pointer to Marriage %1").arg(first);
      return row;
    }
    const int spouse = marriage->GetOtherSpouse(child);
    if (spouse != 0) {
      row.ChildSpouse = spouse;
      row.ChildSpouseFamilyCount = families;
      row.ChildHasChildren = marriage->GetChildCount() > 0;
      row.SpouseName = AnsiToQString(collection_->GetDisplayNameOf(spouse));
      row.SpouseColors = ColorsOf(highlighter_, spouse);
    }
  }
  return row;
}

void TFamilyPage::FillChildRows(int family) {
  // Every row is built before any is shown, so a fault part way never
  // leaves the grid half old, half new.
  std::vector<WChildRow> rows;
  QString error;
  if (family != 0 && collection_) {
    if (auto marriage = collection_->GetMarriage(family)) {
      // Sorting has to come before the loop, since GetChild(i) is read by position.
      marriage->SortChildren();
      const int count = std::max(0, marriage->GetChildCount());
      rows.reserve(static_cast<size_t>(count));
      for (int i = 1; i <= count; ++i) rows.push_back(MakeChildRow(marriage->GetChild(i), error));
    }
  }
  rows_ = std::move(rows);
  ready_ = true;
  grid_->Refresh();
  // Reported last, when rows_ and the grid already agree.
  if (!error.isEmpty()) Prompts().ShowError(this, error);
}

void TFamilyPage::NextSpouseClick() {
  if (!collection_ || subject_->SubjectSpouseFamilyCount() <= 0) return;
  // Moves the subject's own position, so the fill that follows reads the new family through
  // CurrentFamily.
  subject_->NextSpouseFamily();
  FillFamilyGroup();
}

void TFamilyPage::PanelDoubleClicked(int tag) {
  if (tag != 0) emit IndividualChosen(tag);
}

void TFamilyPage::ChildGridActivated(int row, int column) {
  if (row < 1 || row > ChildRowCount()) return;
  // The reference points into rows_, which a refill replaces. A column can't be both 1 and 5, so
  // the row is not read again after a signal has been sent.
  const WChildRow& r = rows_[static_cast<size_t>(row - 1)];
  if (column == 1 && r.ChildNo != 0) emit IndividualChosen(r.ChildNo);
  if (column == 5 && r.ChildSpouse != 0) emit IndividualChosen(r.ChildSpouse);
}

QString TFamilyPage::GridHeaderText(int column) const {
  // The child count replaces the plain "Children" caption and includes rows whose child could not
  // be found.
  if (column == 1) return QStringLiteral("Children (%1)").arg(ChildRowCount());
  return column >= 0 && column < 6 ? QString::fromLatin1(kHeaders[column]) : QString();
}

QString TFamilyPage::GridCellText(int row, int column) const {
  if (!collection_ || row < 1 || row > ChildRowCount()) return {};
  const WChildRow& r = rows_[static_cast<size_t>(row - 1)];
  switch (column) {
  case 0:
    return r.ChildHasChildren ? QStringLiteral("+") : QString();
  case 1:
    return r.Name;
  case 2:
    return r.SexText;
  case 3:
    return r.BirthText;
  case 4:
    return r.DeathText;
  case 5:
    if (r.ChildSpouse == 0) return {};
    return (r.ChildSpouseFamilyCount >= 2 ? QStringLiteral("(1 of %1) ").arg(r.ChildSpouseFamilyCount)
                                          : QString()) +
           r.SpouseName;
  default:
    return {};
  }
}

// Only the two name columns carry highlight colours, each those of its own person; all other cells
// stay plain.
WCellColors TFamilyPage::GridCellColors(int row, int column) const {
  if (row < 1 || row > ChildRowCount()) return {};
  const WChildRow& r = rows_[static_cast<size_t>(row - 1)];
  if (column == 1 && r.ChildNo) return r.ChildColors;
  if (column == 5 && r.ChildSpouse) return r.SpouseColors;
  return {};
}
