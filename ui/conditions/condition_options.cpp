/*
 * Provides the small panels that edit one parameter of a condition, each translating between its
 * controls and a short text. CreateHLOption picks the panel for an option type; WriteHLString
 * loads a text into the controls and ReadHLString gives it back, so the two must agree on item
 * order and numbering. A part of a text that does not read or is out of range leaves its control
 * as it was. User actions end in FireChange. The two individual panels share a base that holds the
 * chosen number and takes the collection, the picker and the upper limit of its arrows from the
 * find context.
 */
#include "ui/conditions/condition_options.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <cstdint>

#include "model/analysis/highlight_consts.h"
#include "model/analysis/highlight_string.h"
#include "model/collection.h"
#include "model/individual.h"
#include "model/islands.h"
#include "model/records.h"
#include "model/text_measure.h"
#include "ui/services/ansi_text.h"
#include "ui/conditions/find_context.h"
#include "ui/controls/date_buttons.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/date_pick_dialog.h"
#include "ui/services/prompt_service.h"

namespace {

// The small glyphs of the panels' buttons, drawn here rather than loaded.
QPixmap CalendarGlyph() {
  QPixmap pm(15, 15);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(1, 2, 12, 11);
  p.fillRect(2, 3, 11, 3, QColor(0, 0, 128));
  for (int y = 7; y <= 11; y += 2)
    for (int x = 3; x <= 11; x += 2) p.drawPoint(x, y);
  return pm;
}

QPixmap FindGlyph() {
  QPixmap pm(12, 11);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.4));
  p.drawEllipse(QRectF(1, 1, 6, 6));
  p.drawLine(QPointF(6.5, 6.5), QPointF(10.5, 10));
  return pm;
}

QPixmap ArrowGlyph(bool right, int w, int h) {
  QPixmap pm(w, h);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // For a 10 by 11 glyph the centre is (5, 5.5) and s is 4, so the right arrow has its corners at
  // (3, 1.5), (7, 5.5) and (3, 9.5).
  const double cx = w / 2.0, cy = h / 2.0, s = std::min(w, h) / 2.5;
  QPolygonF tri;
  if (right)
    tri << QPointF(cx - s / 2, cy - s) << QPointF(cx + s / 2, cy) << QPointF(cx - s / 2, cy + s);
  else
    tri << QPointF(cx + s / 2, cy - s) << QPointF(cx - s / 2, cy) << QPointF(cx + s / 2, cy + s);
  p.drawPolygon(tri);
  return pm;
}

QToolButton* GlyphButton(QWidget* parent, const QPixmap& glyph, QRect at) {
  auto* b = new QToolButton(parent);
  b->setIcon(QIcon(glyph));
  b->setIconSize(glyph.size());
  b->setAutoRaise(true);
  // Without this a click could take the keyboard focus away from the field being edited.
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(at);
  return b;
}

WSelectionButton* ChoiceButton(QWidget* parent, const QString& items, QRect at) {
  auto* b = new WSelectionButton(parent);
  b->setAutoRaise(true);
  b->SetUpdateCaption(true);
  b->SetItemString(items);
  // Items are numbered from 1. The first is chosen here, before the panels connect ItemChange, so
  // building a panel reports no change.
  b->SetItemSelected(1);
  b->setGeometry(at);
  return b;
}

// The leading digit of a parameter, or -1 when it has none.
int LeadingDigit(const std::string& text) {
  // Just the first character counts, so a list read this way can offer nine items at most. "15"
  // gives 1 and leaves the "5" to the caller.
  return !text.empty() && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : -1;
}

bool ReadNumber(const std::string& text, int& value) {
  std::int32_t n = 0;
  // On failure value is left untouched, so callers must test the result before using it.
  if (!ParseHLInt(text, n)) return false;
  value = n;
  return true;
}

// The highest individual number the arrows reach: the individuals in view.
int HighestOf(const WHLFindContext* context) {
  // A limit of 0 stops both arrows: NextClick finds nothing above it and PrevClick asks for at
  // least 1.
  if (context == nullptr || context->Collection == nullptr) return 0;
  return CollectionAnalysis(*context->Collection).GetViewCount();
}

// Opens the individual chooser of the context; false when there is none or
// the user cancelled.
bool PickFrom(QWidget* owner, const WHLFindContext* context, int& individual) {
  // The picker is tested too because calling an empty std::function throws. individual goes in as
  // the present choice and comes out as the new one.
  if (context == nullptr || context->Collection == nullptr || !context->PickIndividual) return false;
  return context->PickIndividual(owner, *context, individual);
}

// Text that can never change the structure of a condition string: ";"
// separates the conditions and is refused wherever it is typed or pasted.
class NoSeparatorValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Invalid rather than Intermediate makes the line edit refuse the keystroke or paste outright.
  State validate(QString& input, int&) const override {
    return input.contains(QLatin1Char(';')) ? Invalid : Acceptable;
  }
  void fixup(QString& input) const override { input.remove(QLatin1Char(';')); }
};

} // namespace

// ---------------------------------------------------------------- base

WHLABSOption::WHLABSOption(QWidget* parent) : QWidget(parent) {
  // An explicit hide keeps the panel hidden when its parent is shown; whoever uses the panel has
  // to show it.
  setVisible(false);
  resize(width(), 22);
}

void WHLABSOption::resizeEvent(QResizeEvent* event) {
  // Passes the new width on to the subclass. Qt holds back resize events while a widget is hidden,
  // so the calls of ArrangeControls in the constructors place the controls before the first one
  // arrives.
  QWidget::resizeEvent(event);
  ArrangeControls();
}

WHLABSOption* CreateHLOption(int optionType, QWidget* parent) {
  // The result belongs to the parent given. An option type without a panel gives null, which the
  // caller must test for.
  switch (optionType) {
  case HLOptSex: return new WHLOptSex(parent);
  case HLOptIndGens: return new WHLOptInd(parent);
  // The position in this list is the digit stored in the condition: Contains is 1 and Ends is 4.
  // Reordering the items would change what stored texts mean.
  case HLOptText: return new WHLOptString(parent, QStringLiteral("Contains;Equals;Begins;Ends"));
  case HLOptDate: return new WHLOptDate(parent);
  case HLOptNumber: return new WHLOptInt(parent);
  case HLOptSoundex: return new WHLOptString(parent, QStringLiteral("Text;Code"));
  case HLOptIndividual: return new WHLOptIndNoGen(parent);
  case HLOptAgeLimit: return new WHLOptAgeLimit(parent);
  case HLOptLDSBaptism:
  case HLOptLDSEndowment:
  case HLOptLDSSealParents:
  case HLOptLDSSealSpouse: {
    // Ordinance kinds 7 to 10 follow the option types 9 to 12.
    const int ordinance = optionType - HLOptLDSBaptism + 7;
    // "A Date" takes the first place, so the statuses are numbered from 2.
    return new WHLOptLDSDate(
        parent, QStringLiteral("A Date;") + AnsiToQString(WABSLDSEvent::GetLDSStatusList(ordinance)));
  }
  default: return nullptr;
  }
}

// ---------------------------------------------------------------- sex

WHLOptSex::WHLOptSex(QWidget* parent) : WHLABSOption(parent), list_(new QComboBox(this)) {
  // ReadHLString and WriteHLString rely on this order of the items.
  list_->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Unknown")});
  list_->setCurrentIndex(0);
  list_->move(0, 0);
  // activated comes from the user's choice alone, so setCurrentIndex in WriteHLString reports no
  // change.
  connect(list_, &QComboBox::activated, this, [this] { FireChange(); });
  ArrangeControls();
}

std::string WHLOptSex::ReadHLString() const {
  switch (list_->currentIndex()) {
  case 0: return "M";
  case 1: return "F";
  default: return "U";
  }
}

void WHLOptSex::WriteHLString(const std::string& text) {
  // The match is exact and in capitals; other text keeps the present choice.
  if (text == "M") list_->setCurrentIndex(0);
  else if (text == "F") list_->setCurrentIndex(1);
  else if (text == "U") list_->setCurrentIndex(2);
}

void WHLOptSex::ArrangeControls() { list_->setGeometry(0, 0, width(), 22); }

// ---------------------------------------------------------------- individuals

WHLOptIndividualBase::WHLOptIndividualBase(QWidget* parent) : WHLABSOption(parent) {}

void WHLOptIndividualBase::SetIndividual(int n) {
  // The number is kept even when no collection is open, so a loaded condition reads back unchanged
  // although the display cannot show the person. Nothing is checked against highest_, and no
  // change is reported: the callers do that.
  individual_ = n;
  if (n == 0) ShowNone();
  else if (context_ != nullptr && context_->Collection != nullptr) ShowIndividual(n);
}

void WHLOptIndividualBase::SetFindContext(const WHLFindContext* context) {
  // The base call comes first because SetIndividual uses context_. The choice goes back to
  // individual 1, so a condition text must be written after binding, not before. highest_ is read
  // just here, and a later change of the view needs a new call.
  WHLABSOption::SetFindContext(context);
  highest_ = HighestOf(context);
  SetIndividual(1);
}

void WHLOptIndividualBase::IndividualClick() {
  int chosen = individual_;
  // Cancelling leaves the choice alone and reports nothing; picking the same individual again
  // still reports a change.
  if (!PickFrom(this, context_, chosen)) return;
  SetIndividual(chosen);
  FireChange();
}

void WHLOptIndividualBase::NextClick() {
  // From 0, none selected, the first step leads to individual 1.
  if (individual_ + 1 > highest_) return;
  SetIndividual(individual_ + 1);
  FireChange();
}

void WHLOptIndividualBase::PrevClick() {
  // Steps within the individuals in view: from beyond them to the last.
  if (individual_ < 2 || highest_ < 1) return;
  // With 20 in view, 50 gives min(49, 20) = 20 and 20 gives 19. Individual 1 is the lowest
  // reached; the arrows do not return to none.
  SetIndividual(std::min(individual_ - 1, highest_));
  FireChange();
}

WHLOptInd::WHLOptInd(QWidget* parent)
    : WHLOptIndividualBase(parent), button_(new QToolButton(this)),
      next_(GlyphButton(this, ArrowGlyph(true, 10, 11), QRect(51, 0, 10, 11))),
      prev_(GlyphButton(this, ArrowGlyph(false, 10, 11), QRect(51, 11, 10, 11))), gens_(new QSpinBox(this)),
      label_(new QLabel(QStringLiteral("Gens"), this)) {
  button_->setFocusPolicy(Qt::NoFocus);
  // Range and value are set before valueChanged is connected, so they report no change.
  gens_->setRange(0, 999);
  gens_->setValue(0);
  ArrangeControls();
  connect(button_, &QToolButton::clicked, this, &WHLOptInd::IndividualClick);
  connect(next_, &QToolButton::clicked, this, &WHLOptInd::NextClick);
  connect(prev_, &QToolButton::clicked, this, &WHLOptInd::PrevClick);
  connect(gens_, &QSpinBox::valueChanged, this, [this] { FireChange(); });
  // Done here and not in the base constructor, where the virtual ShowNone would not yet reach this
  // class.
  SetIndividual(0);
}

namespace {
// The individual button, its arrows and the spin edit at their full widths,
// and the least each of the button and the edit may shrink to.
constexpr int kIndButton = 50, kIndButtonLeast = 26, kGensEdit = 40, kGensEditLeast = 34;
constexpr int kArrowsWidth = 14; // the arrows' 10 pixels and the gaps either side
} // namespace

void WHLOptInd::ArrangeControls() {
  // The "Gens" label keeps its whole text: in a panel narrower than the
  // controls' full widths, the spin edit and then the button give way.
  const int labelWidth = label_->fontMetrics().horizontalAdvance(label_->text());
  // The pixels missing. With a label of 30 in a panel of 120, 136 - 120 = 16 are missing: the edit
  // gives 6 and becomes 34, the button gives the other 10 and becomes 40. A negative value means
  // room to spare, which clamp turns into no shrinking.
  int over = kIndButton + kArrowsWidth + kGensEdit + 2 + labelWidth - width();
  const int editWidth = kGensEdit - std::clamp(over, 0, kGensEdit - kGensEditLeast);
  // Only what the edit could not give is asked of the button. Beyond 6 + 24 = 30 missing pixels
  // both are at their least and the label runs past the panel's edge.
  over -= kGensEdit - editWidth;
  const int buttonWidth = kIndButton - std::clamp(over, 0, kIndButton - kIndButtonLeast);
  button_->setGeometry(0, 0, buttonWidth, 22);
  next_->move(buttonWidth + 1, 0);
  prev_->move(buttonWidth + 1, 11);
  gens_->setGeometry(buttonWidth + kArrowsWidth, 0, editWidth, 22);
  // right() is the last pixel inside the edit, so adding 3 leaves the gap of 2 counted in the sum
  // above. In the example the edit covers 54 to 87 and the label starts at 90.
  label_->setGeometry(gens_->geometry().right() + 3, 3, labelWidth, 16);
}

void WHLOptInd::ShowNone() {
  button_->setText(QStringLiteral("?"));
  button_->setToolTip(QStringLiteral("None Selected"));
}

void WHLOptInd::ShowIndividual(int n) {
  button_->setText(QStringLiteral("#%1").arg(n));
  // context_ and its collection are not tested here; SetIndividual calls this only after testing
  // both.
  button_->setToolTip(AnsiToQString(context_->Collection->GetDisplayNameAndBirth(n)));
}

std::string WHLOptInd::ReadHLString() const {
  // Individual 12 with 3 generations gives "12^3"; a fresh panel gives "0^0".
  return std::to_string(Individual()) + "^" + std::to_string(gens_->value());
}

void WHLOptInd::WriteHLString(const std::string& text) {
  const std::vector<std::string> pieces = SplitHLText(text, '^');
  int n = 0;
  // The two pieces are taken separately: "12" sets the individual and leaves the spin edit alone,
  // and "12^1000" does the same because 1000 is out of range.
  if (!pieces.empty() && ReadNumber(pieces[0], n) && n >= 0) SetIndividual(n);
  int gens = 0;
  if (pieces.size() > 1 && ReadNumber(pieces[1], gens) && gens >= 0 && gens <= 999) {
    // valueChanged also fires for values set by the program, and loading a text would then count
    // as a user's change.
    const QSignalBlocker quiet(gens_);
    gens_->setValue(gens);
  }
}

// ---------------------------------------------------------------- text

WHLOptString::WHLOptString(QWidget* parent, const QString& modeList)
    : WHLABSOption(parent), mode_list_(modeList),
      mode_(ChoiceButton(this, modeList, QRect(0, 0, IsLargeFonts() ? 60 : 50, 22))), edit_(new QLineEdit(this)) {
  // The left edge is set once here; ArrangeControls reads it back from the edit and changes just
  // the width.
  edit_->move(IsLargeFonts() ? 61 : 51, 0);
  edit_->setValidator(new NoSeparatorValidator(edit_));
  connect(mode_, &WSelectionButton::ItemChange, this, [this] { FireChange(); });
  // textEdited, unlike textChanged, stays silent when WriteHLString calls setText.
  connect(edit_, &QLineEdit::textEdited, this, [this] { FireChange(); });
  ArrangeControls();
}

void WHLOptString::ArrangeControls() { edit_->setGeometry(edit_->x(), 0, std::max(0, width() - edit_->x()), 22); }

std::string WHLOptString::ReadHLString() const {
  // The mode is one digit, so no separator is needed: "21900" is mode 2 with the text "1900".
  // Spaces at either end of the text are dropped.
  return std::to_string(mode_->ItemSelected()) + QStringToAnsi(edit_->text().trimmed());
}

void WHLOptString::WriteHLString(const std::string& text) {
  const int mode = LeadingDigit(text);
  // Checked before anything changes, so a bad mode digit leaves both the mode and the text.
  // Passing it also means the text has a first character, which substr(1) relies on.
  if (mode < 1 || mode > mode_->SelectableCount()) return;
  mode_->SetItemSelected(mode);
  QString shown = AnsiToQString(text.substr(1));
  // The validator checks what is typed or pasted, not what setText puts in, so the separator is
  // taken out here.
  shown.remove(QLatin1Char(';'));
  edit_->setText(shown);
}

// ---------------------------------------------------------------- date

WHLOptDate::WHLOptDate(QWidget* parent)
    : WHLABSOption(parent), calendar_(GlyphButton(this, CalendarGlyph(), QRect(0, 1, 19, 19))),
      qualifier_(ChoiceButton(this, QStringLiteral("=;BEF;ABT;AFT"), QRect(19, 0, 25, 22))),
      date_(new WDateButtons(this)) {
  date_->move(44, 0);
  calendar_->setToolTip(QStringLiteral("Pick the date from a calendar"));
  connect(calendar_, &QToolButton::clicked, this, &WHLOptDate::CalendarClick);
  connect(qualifier_, &WSelectionButton::ItemChange, this, [this] { FireChange(); });
  connect(date_, &WDateButtons::Changed, this, [this] { FireChange(); });
}

void WHLOptDate::CalendarClick() {
  TdlgDatePick picker(this);
  picker.SetDate(date_->GetYear(), date_->GetMonth(), date_->GetDay());
  if (Prompts().RunModal(&picker) != QDialog::Accepted) return;
  // The argument order differs between the two: the picker takes year, month, day, and the buttons
  // take day, month, year.
  date_->SetDate(picker.GetDay(), picker.GetMonth(), picker.GetYear());
  FireChange();
}

std::string WHLOptDate::ReadHLString() const {
  // Indexed by the item number, which starts at 1: slot 0 is a filler and slot 1, "=", writes no
  // prefix.
  static const char* const prefixes[] = {"", "", "BEF ", "ABT ", "AFT "};
  const int q = qualifier_->ItemSelected();
  return std::string(q >= 0 && q <= 4 ? prefixes[q] : "") + date_->GetDisplayText();
}

void WHLOptDate::WriteHLString(const std::string& text) {
  static const char* const prefixes[] = {"BEF ", "ABT ", "AFT "};
  std::string date = text;
  int qualifier = 1;
  for (int i = 0; i < 3; ++i) {
    if (text.rfind(prefixes[i], 0) == 0) {
      // BEF, ABT and AFT are items 2 to 4, and each prefix is four characters long. "ABT 1900"
      // matches at i = 1 and gives qualifier 3 and the date "1900"; without a prefix the qualifier
      // stays 1, "=".
      qualifier = i + 2;
      date = text.substr(4);
    }
  }
  const WDate parsed(date);
  // Tested before either control is touched, so a date that does not parse cannot leave a new
  // qualifier beside the old date.
  if (!parsed.HasDate() || !parsed.IsParsed()) return;
  qualifier_->SetItemSelected(qualifier);
  date_->SetDateText(date);
}

// ---------------------------------------------------------------- number

WHLOptInt::WHLOptInt(QWidget* parent)
    : WHLABSOption(parent), operator_(ChoiceButton(this, QStringLiteral("=;<;<=;>;>="), QRect(0, 0, 15, 22))),
      number_(new QSpinBox(this)) {
  number_->move(20, 0);
  number_->setRange(0, 65535);
  number_->setValue(0);
  connect(operator_, &WSelectionButton::ItemChange, this, [this] { FireChange(); });
  connect(number_, &QSpinBox::valueChanged, this, [this] { FireChange(); });
  ArrangeControls();
}

// The edit starts 5 pixels after the operator button, which is 15 wide.
void WHLOptInt::ArrangeControls() { number_->setGeometry(20, 0, std::max(0, width() - 20), 22); }

std::string WHLOptInt::ReadHLString() const {
  // The operator digit comes first: "4100" is item 4, ">", with the number 100.
  return std::to_string(operator_->ItemSelected()) + std::to_string(number_->value());
}

void WHLOptInt::WriteHLString(const std::string& text) {
  const int op = LeadingDigit(text);
  int value = 0;
  // The order of the tests matters: op is at least 1 only when the text has a first character, and
  // substr(1) on an empty text would throw. Numbers outside the range are refused here because the
  // spin edit would quietly clamp them.
  if (op < 1 || op > operator_->SelectableCount() || !ReadNumber(text.substr(1), value) || value < 0 ||
      value > 65535)
    return;
  operator_->SetItemSelected(op);
  const QSignalBlocker quiet(number_);
  number_->setValue(value);
}

// ---------------------------------------------------------------- individual

WHLOptIndNoGen::WHLOptIndNoGen(QWidget* parent)
    : WHLOptIndividualBase(parent), find_(GlyphButton(this, FindGlyph(), QRect(0, 0, 22, 13))),
      prev_(GlyphButton(this, ArrowGlyph(false, 11, 9), QRect(0, 13, 11, 9))),
      next_(GlyphButton(this, ArrowGlyph(true, 11, 9), QRect(11, 13, 11, 9))),
      label_(new QLabel(QStringLiteral("?"), this)) {
  label_->move(24, 3);
  connect(find_, &QToolButton::clicked, this, &WHLOptIndNoGen::IndividualClick);
  connect(next_, &QToolButton::clicked, this, &WHLOptIndNoGen::NextClick);
  connect(prev_, &QToolButton::clicked, this, &WHLOptIndNoGen::PrevClick);
  // As in WHLOptInd, ShowNone can be reached only once this class's own constructor runs.
  SetIndividual(0);
}

void WHLOptIndNoGen::ShowNone() {
  label_->setText(QStringLiteral("None Selected"));
  // No layout manages the label, so it must be fitted to each new text or a longer one would be
  // cut off.
  label_->adjustSize();
}

void WHLOptIndNoGen::ShowIndividual(int n) {
  // An individual the file cannot give leaves the label as it is.
  if (std::unique_ptr<WABSIndividual> person = context_->Collection->GetIndividual(n)) {
    label_->setText(QString::number(n) + QStringLiteral(" - ") + AnsiToQString(person->GetDisplayName()));
    label_->adjustSize();
  }
}

std::string WHLOptIndNoGen::ReadHLString() const { return std::to_string(Individual()); }

void WHLOptIndNoGen::WriteHLString(const std::string& text) {
  int n = 0;
  // 0 is accepted and shows "None Selected"; a negative number keeps the present individual.
  if (ReadNumber(text, n) && n >= 0) SetIndividual(n);
}

// ---------------------------------------------------------------- age limit

WHLOptAgeLimit::WHLOptAgeLimit(QWidget* parent) : WHLABSOption(parent), limit_(new QSpinBox(this)) {
  auto* label = new QLabel(QStringLiteral("Age Limit"), this);
  label->move(0, 4);
  label->adjustSize();
  // Never over the label, whatever the font makes of its width.
  limit_->move(std::max(IsLargeFonts() ? 65 : 55, label->width() + 3), 0);
  // The range must come before the value: a spin box starts with 0 to 99 and would cut 110 down to
  // 99.
  limit_->setRange(1, 150);
  limit_->setValue(110);
  connect(limit_, &QSpinBox::valueChanged, this, [this] { FireChange(); });
  ArrangeControls();
}

// Keeps the left edge the constructor worked out from the label and gives the rest of the width to
// the edit.
void WHLOptAgeLimit::ArrangeControls() { limit_->setGeometry(limit_->x(), 0, std::max(0, width() - limit_->x()), 22); }

std::string WHLOptAgeLimit::ReadHLString() const { return std::to_string(limit_->value()); }

void WHLOptAgeLimit::WriteHLString(const std::string& text) {
  int value = 0;
  // The same limits as the spin edit's range; change both together.
  if (!ReadNumber(text, value) || value < 1 || value > 150) return;
  const QSignalBlocker quiet(limit_);
  limit_->setValue(value);
}

// ---------------------------------------------------------------- LDS status

WHLOptLDSDate::WHLOptLDSDate(QWidget* parent, const QString& itemList)
    : WHLABSOption(parent), item_list_(itemList), list_(new QComboBox(this)) {
  list_->addItems(SplitItemText(itemList));
  list_->setCurrentIndex(0);
  connect(list_, &QComboBox::activated, this, [this] { FireChange(); });
  ArrangeControls();
}

void WHLOptLDSDate::ArrangeControls() { list_->setGeometry(0, 0, width(), 22); }

// Numbered from 1, so the first entry reads as "1". A list without a current entry has index -1
// and gives "0", which WriteHLString refuses.
std::string WHLOptLDSDate::ReadHLString() const { return std::to_string(list_->currentIndex() + 1); }

void WHLOptLDSDate::WriteHLString(const std::string& text) {
  int n = 0;
  // "3" selects index 2, and a number equal to the count selects the last entry.
  if (ReadNumber(text, n) && n >= 1 && n <= list_->count()) list_->setCurrentIndex(n - 1);
}
