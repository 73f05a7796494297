/*
 * Keeps one current person as the value of a scroll bar and moves it by buttons, a menu, history
 * or the bar itself. The bar counts positions in the view, and CurrentIndividual turns a position
 * into an individual's number. Programmed moves go through GoToIndividual, which sets the bar with
 * silent_ on, puts the history in order and then redraws; the user's own scrolling reaches
 * ShowCurrentIndividual through valueChanged instead. back_, forward_ and last_recorded_ form the
 * history together, so the order in which they change matters. The collection and the highlighter
 * are plain pointers that this code does not delete.
 */
#include "ui/window/navigator.h"

#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "ui/services/ansi_text.h"
#include "ui/services/bidi_text.h"
#include "ui/controls/grid.h"
#include "ui/controls/selection_button.h"
#include "ui/services/highlighter.h"
#include "ui/services/view_positions.h"
#include "ui/services/model_access.h"

namespace {
constexpr int kButton = 16;
constexpr int kBirth = 1;

// The parent owns the button and deletes it. NoFocus keeps a click on the bar from taking the
// keyboard away from the view being read.
QToolButton* MakeButton(QWidget* parent, const QString& text, const QString& hint, int w, int h) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setToolTip(hint);
  b->setFixedSize(w, h);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// The glyphs of the two highlighted buttons: a small arrow to a bar.
QString ArrowText(bool forward) { return forward ? QStringLiteral("\u25B8") : QStringLiteral("\u25C2"); }

// The caption reads left to right whatever script the name is written in: a
// Hebrew or Arabic name would otherwise turn the whole line round, set it at
// the bar's right end and put the individual's number last.
constexpr char16_t kLeftToRightMark = 0x200E;
} // namespace

WIndScroll::WIndScroll(QWidget* parent)
    : QFrame(parent), scroll_(new QScrollBar(Qt::Horizontal, this)),
      prev_hl_(MakeButton(this, ArrowText(false), QStringLiteral("Previous Highlighted Individual"),
                          kButton, kButton)),
      next_hl_(MakeButton(this, ArrowText(true), QStringLiteral("Next Highlighted Individual"),
                          kButton, kButton)),
      father_(MakeButton(this, QStringLiteral("F"), QString(), kButton, 17)),
      mother_(MakeButton(this, QStringLiteral("M"), QString(), kButton, 17)),
      spouse_(new WSelectionButton(this)), caption_(new QLabel(this)) {
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(41);
  prev_hl_->setAutoRaise(true);
  next_hl_->setAutoRaise(true);
  spouse_->setFixedSize(kButton, 17);
  spouse_->SetCaptionText(QStringLiteral("S"));
  scroll_->move(21, 20);
  scroll_->setFixedHeight(kButton);
  prev_hl_->move(3, 20);
  next_hl_->move(0, 20);
  // The positions at 0,0 are provisional: ArrangeNavigator sets the real x of the right-hand
  // buttons from the width on each resize.
  father_->move(0, 0);
  mother_->move(0, 0);
  spouse_->move(0, 0);
  caption_->move(3, 1);
  caption_->setAutoFillBackground(true);
  caption_->setFont(GridFont(8));
  caption_->setFixedHeight(14);
  caption_->setTextFormat(Qt::PlainText);

  // Code that sets the range or value raises silent_ around it, so that this handler does not
  // redraw and emit Changed() before that code has finished its own bookkeeping.
  connect(scroll_, &QScrollBar::valueChanged, this, [this] {
    if (!silent_) ShowCurrentIndividual();
  });
  // Qt emits actionTriggered before the new position reaches value(), so the record made there
  // still reads the person being left. sliderReleased comes after the drag, when value() is
  // already the person reached.
  connect(scroll_, &QScrollBar::actionTriggered, this, &WIndScroll::ScrollBarScroll);
  connect(scroll_, &QScrollBar::sliderReleased, this, [this] { RecordBeforeUserMove(); });
  connect(father_, &QToolButton::clicked, this, &WIndScroll::GoToFather);
  connect(mother_, &QToolButton::clicked, this, &WIndScroll::GoToMother);
  connect(prev_hl_, &QToolButton::clicked, this, [this] { FindHighlighted(false); });
  connect(next_hl_, &QToolButton::clicked, this, [this] { FindHighlighted(true); });
  connect(spouse_, &WSelectionButton::BeforeShow, this, &WIndScroll::BuildSpouseMenu);
  connect(spouse_, &WSelectionButton::ItemChange, this,
          [this] { GoToSpouseMenuItem(spouse_->ItemSelected()); });
  ResetScroller();
  AttachHighlighter(nullptr);
}

// The bar's value is a position in the view, which differs from the individual's number when only
// an island is in view. With no collection the bare position is returned, 0 after a reset.
int WIndScroll::CurrentIndividual() const {
  const int position = scroll_->value();
  return collection_ ? ViewToIndividualOf(collection_, position) : position;
}

void WIndScroll::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ArrangeNavigator();
}

// For a width of 300 the scroll bar is 258 wide and ends at 279, just before the next button at
// 281. The upper row puts father at 249, mother at 265 and spouse at 281, and the caption gets
// 243. The std::max calls keep widths at 1 or more when the window is very narrow.
void WIndScroll::ArrangeNavigator() {
  const int w = width();
  const bool room = w >= 9;
  scroll_->setFixedWidth(room ? std::max(1, w - 2 * kButton - 10) : 1);
  scroll_->setVisible(room);
  next_hl_->move(w - kButton - 3, 20);
  prev_hl_->setVisible(room);
  next_hl_->setVisible(room);
  father_->move(w - 3 * kButton - 3, 0);
  mother_->move(w - 2 * kButton - 3, 0);
  spouse_->move(w - kButton - 3, 0);
  caption_->setFixedWidth(std::max(1, father_->x() - caption_->x() - 3));
}

void WIndScroll::EnableAll(bool on) {
  scroll_enabled_ = on;
  scroll_->setEnabled(on);
  father_->setEnabled(on);
  mother_->setEnabled(on);
  spouse_->setEnabled(on);
  // These two also need a highlighter, so enabling the bar alone does not turn them on.
  prev_hl_->setEnabled(on && highlighter_);
  next_hl_->setEnabled(on && highlighter_);
}

void WIndScroll::AttachCollection(WABSCollection* collection) {
  // Attaching the same pointer again keeps the position and the history. If the content behind
  // that pointer has changed, ResetScroller has to be called directly.
  if (collection == collection_) return;
  collection_ = collection;
  ResetScroller();
}

void WIndScroll::ResetScroller() {
  spouse_entries_.clear();
  // The history is of the file shown: without one there is nothing to go
  // back or forward to, and Back and Forward are off.
  back_.clear();
  forward_.clear();
  if (!collection_) {
    caption_->clear();
    caption_->setToolTip(QString());
    silent_ = true;
    scroll_->setRange(0, 0);
    silent_ = false;
    EnableAll(false);
    return;
  }
  last_recorded_ = 1;
  EnableAll(true);
  const int count = ViewCountOf(collection_);
  // setRange may move the value by itself, and setValue may move it again; silent_ holds both back
  // so that the single call at the end does the drawing.
  silent_ = true;
  if (count < 1) {
    scroll_->setRange(0, 0);
    scroll_enabled_ = false;
    scroll_->setEnabled(false);
  } else {
    scroll_->setRange(1, count);
    scroll_->setValue(1);
    scroll_->setSingleStep(1);
    // A page is a hundredth of the view: 2500 people give steps of 25, and fewer than 200 give
    // steps of 1.
    scroll_->setPageStep(std::max(1, count / 100));
  }
  silent_ = false;
  ShowCurrentIndividual();
}

void WIndScroll::AttachHighlighter(WHighlightGroup* highlighter) {
  highlighter_ = highlighter;
  prev_hl_->setEnabled(highlighter_ != nullptr);
  next_hl_->setEnabled(highlighter_ != nullptr);
  ShowCurrentIndividual();
}

// Needs a collection, which the callers check. The number is put in by arg() before the name is
// appended, so a "%1" inside a name is left as it is.
void WIndScroll::SetCaptionOf(int n) {
  auto ind = collection_->GetIndividual(n);
  if (!ind) return;
  // Each field its own run, so that a date after a right-to-left name
  // stays after it, its day with its month.
  caption_->setText(QChar(kLeftToRightMark) + QStringLiteral(" %1 - ").arg(n) + IsolatedDisplayName(*ind) +
                    QStringLiteral(", ") + IsolatedRun(AnsiToQString(ind->GetVitalDateText(kBirth, 1))) +
                    QStringLiteral(", ") + IsolatedRun(AnsiToQString(ind->GetVitalPlaceText(kBirth, 1))));
}

void WIndScroll::ShowCurrentIndividual() {
  // Cleared before the early return, so that a hint about the former person does not linger when
  // nobody can be shown.
  caption_->setToolTip(QString());
  if (!collection_ || !scroll_enabled_) return;
  const int n = CurrentIndividual();
  if (auto ind = collection_->GetIndividual(n)) {
    SetCaptionOf(n);
    QPalette pal = caption_->palette();
    if (highlighter_ && highlighter_->IsHighlighted(n)) {
      pal.setColor(QPalette::Window, WinColorToQColor(highlighter_->HighlightBackColor()));
      pal.setColor(QPalette::WindowText, WinColorToQColor(highlighter_->HighlightTextColor()));
    } else {
      pal.setColor(QPalette::Window, QColor(192, 192, 192));
      pal.setColor(QPalette::WindowText, Qt::black);
    }
    caption_->setPalette(pal);
    // repaint() draws at once instead of waiting for the event loop, so the caption keeps pace
    // with scrolling.
    caption_->repaint();
    // The entries belong to the person just left. BuildSpouseMenu fills them again when the button
    // is about to open its menu.
    spouse_entries_.clear();
    spouse_->setEnabled(collection_->HasChildren(n) || ind->GetSpouseFamilyCount() > 0);
    QString hint = AnsiToQString(collection_->FamilyGroupText(n));
    hint.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    caption_->setToolTip(hint);
  }
  // 0 means no parent is known: the button goes off and its hint is emptied.
  const int f = collection_->GetFather(n);
  father_->setEnabled(f != 0);
  father_->setToolTip(f ? AnsiToQString(collection_->GetDisplayNameOf(f)) : QString());
  const int m = collection_->GetMother(n);
  mother_->setEnabled(m != 0);
  mother_->setToolTip(m ? AnsiToQString(collection_->GetDisplayNameOf(m)) : QString());
  emit Changed();
}

void WIndScroll::GoToIndividual(int n) {
  if (!collection_ || n <= 0) return;
  const int count = ViewCountOf(collection_);
  // Brought into the bar's range: an individual outside the chosen island
  // (position 0) leads to position 1, a number past the end to the last.
  const int position = std::clamp(IndividualToViewOf(collection_, n), 1, std::max(1, count));
  // Tells which branch below raises Changed(): ShowCurrentIndividual emits it itself, so emitting
  // in both cases would notify listeners twice.
  bool moved = false;
  if (scroll_enabled_ && scroll_->value() != position) {
    silent_ = true;
    scroll_->setValue(position);
    silent_ = false;
    moved = scroll_->value() == position;
  }
  // Going from 1 to 5 puts 1 in back_ and makes 5 the last recorded. forward_ is left alone here
  // because GoBack fills it just before calling this method.
  if (PeekBack() != last_recorded_) back_.push_back(last_recorded_);
  last_recorded_ = CurrentIndividual();
  // Shown once the history is in order, so that a handler of Changed()
  // already sees the move's back entry.
  if (moved)
    ShowCurrentIndividual();
  else
    emit Changed();
}

void WIndScroll::GoToFather() {
  if (!collection_) return;
  const int f = collection_->GetFather(CurrentIndividual());
  if (f != 0) GoToIndividual(f);
}

void WIndScroll::GoToMother() {
  if (!collection_) return;
  const int m = collection_->GetMother(CurrentIndividual());
  if (m != 0) GoToIndividual(m);
}

void WIndScroll::FindHighlighted(bool forward) {
  if (!collection_ || !highlighter_) {
    prev_hl_->setEnabled(false);
    next_hl_->setEnabled(false);
    return;
  }
  const int count = ViewCountOf(collection_);
  const int step = forward ? 1 : -1;
  // Walks positions, not numbers, so only people in view are found, and starts one step away so
  // that the current person does not count. If nobody is found before the end, nothing moves and
  // there is no wrap to the other end.
  for (int p = scroll_->value() + step; p >= 1 && p <= count; p += step) {
    const int individual = ViewToIndividualOf(collection_, p);
    if (highlighter_->IsHighlighted(individual)) {
      GoToIndividual(individual);
      return;
    }
  }
}

// Unlike GoToIndividual this clears forward_: once the user scrolls elsewhere, the people gone
// back from are no longer ahead.
void WIndScroll::RecordBeforeUserMove() {
  if (PeekBack() != last_recorded_) back_.push_back(last_recorded_);
  last_recorded_ = CurrentIndividual();
  forward_.clear();
}

void WIndScroll::ScrollBarScroll(int action) {
  // Dragging the thumb is recorded once, when it is released.
  if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
  RecordBeforeUserMove();
}

// Takes the same route as a click on the bar, so the move is recorded and shown in the same way.
void WIndScroll::UserScroll(int action) { scroll_->triggerAction(static_cast<QAbstractSlider::SliderAction>(action)); }

void WIndScroll::GoBack() {
  if (back_.empty()) return;
  // The top entry can be the person already shown. Go from 1 to 5, back, then forward: GoForward
  // pushes 1 and GoToIndividual pushes 5, so 5 has to go before Back can reach 1.
  if (back_.back() == CurrentIndividual()) back_.pop_back();
  if (back_.empty()) return;
  forward_.push_back(last_recorded_);
  const int b = back_.back();
  back_.pop_back();
  // Set before the call so that GoToIndividual does not push the person being left onto back_. It
  // pushes b instead, and the pop after the call removes that: with 1 and 5 in back_ and 9 shown,
  // Back goes to 5 and leaves only 1.
  last_recorded_ = b;
  GoToIndividual(b);
  if (!back_.empty()) back_.pop_back();
}

void WIndScroll::GoForward() {
  if (forward_.empty()) return;
  if (forward_.back() == CurrentIndividual()) forward_.pop_back();
  if (forward_.empty()) return;
  back_.push_back(last_recorded_);
  const int b = forward_.back();
  forward_.pop_back();
  last_recorded_ = b;
  GoToIndividual(b);
}

// The height is the point size plus 6, which for 8 points gives the 14 set in the constructor.
void WIndScroll::SetCaptionFontSize(int points) {
  QFont font = caption_->font();
  font.setPointSize(std::max(1, points));
  caption_->setFont(font);
  caption_->setFixedHeight(points + 6);
}

// Rewrites the text only: colours, hint and buttons stay, and Changed() is not raised.
void WIndScroll::RefreshCaption() {
  if (collection_ && scroll_enabled_) SetCaptionOf(CurrentIndividual());
}

QString WIndScroll::CaptionText() const { return WithoutDirectionMarks(caption_->text()); }
QString WIndScroll::CaptionHint() const { return caption_->toolTip(); }

namespace {
// A child's line starts with "< " if that child has children, otherwise with spaces, so a parent
// born in 1850 reads "< 1850 " and then the name. A year of 0 counts as unknown and is replaced by
// spaces.
std::string SpouseMenuItemText(WABSCollection* c, int individual, bool childLine) {
  if (individual == 0) return "<No Given Name>";
  auto ind = c->GetIndividual(individual);
  if (!ind) return "<No Given Name>";
  if (!childLine) return ind->GetDisplayName();
  std::string text = c->HasChildren(individual) ? "< " : "   ";
  const int year = ind->GetVitalYear(kBirth, 1);
  text += year != 0 ? std::to_string(year) + " " : std::string(8, ' ');
  return text + ind->GetDisplayName();
}
} // namespace

void WIndScroll::BuildSpouseMenu() {
  if (!collection_) return;
  const int n = CurrentIndividual();
  if (n == 0) return;
  auto ind = collection_->GetIndividual(n);
  if (!ind) return;
  spouse_entries_.clear();
  // One entry per person, in menu order; the texts never pass through a
  // joined list, so a ";" or "&" in a name stays part of that name.
  // The menu holds at most kMaxSpouseMenuEntries people; those beyond are
  // reached through their families' pages.
  QStringList items;
  // Tested before each entry is added, in both loops, so the limit holds even in the middle of a
  // family's children.
  const auto full = [this] { return spouse_entries_.size() >= kMaxSpouseMenuEntries; };
  const int families = ind->GetSpouseFamilyCount();
  for (int k = 1; k <= families && !full(); ++k) {
    auto family = collection_->GetMarriage(ind->GetSpouseFamily(k));
    if (!family) continue;
    const int s = family->GetOtherSpouse(n);
    // Added even when the spouse is 0, to keep the entries in step with the menu lines;
    // GoToIndividual ignores a choice of 0.
    spouse_entries_.push_back(s);
    items << QStringLiteral("Spouse: ") + AnsiToQString(SpouseMenuItemText(collection_, s, false));
    family->SortChildren();
    for (int i = 1; i <= family->GetChildCount() && !full(); ++i) {
      const int c = family->GetChild(i);
      if (c <= 0) continue;
      spouse_entries_.push_back(c);
      items << QStringLiteral("   ") + AnsiToQString(SpouseMenuItemText(collection_, c, true));
    }
  }
  spouse_->SetItems(items);
}

// Items count from 1, so item 3 is entry 2. A number outside the list does nothing.
void WIndScroll::GoToSpouseMenuItem(int item) {
  if (item >= 1 && item <= static_cast<int>(spouse_entries_.size()))
    GoToIndividual(spouse_entries_[static_cast<size_t>(item - 1)]);
}
