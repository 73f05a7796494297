/*
 * Shows one person's ancestry and near family, and turns clicks on people into signals. FillPage
 * settles the subject and collection, then FillPedigree reads people into the two lists, the 31
 * panels and the spouse panel. Geometry runs apart from that: a canvas resize or a font change
 * calls LayoutPedigree, which stores layout_, moves the child widgets and asks for a repaint that
 * draws brackets from the same layout_. The lists keep person numbers and look up names and
 * colours through the page when asked.
 */
#include "ui/views/pedigree_view.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/text_measure.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"
#include "ui/views/info_panel_fill.h"

// ------------------------------------------------------------ the lists

QString WPedigreeList::ListItemText(int index) const {
  // An index out of range becomes person 0, meaning nobody. That, a missing file or a failed
  // lookup gives an empty string; the placeholder is for people who exist without a given name.
  const int person = index >= 0 && index < ListCount() ? People[static_cast<size_t>(index)] : 0;
  WABSCollection* c = Page ? Page->Collection() : nullptr;
  if (!c || person == 0) return {};
  auto p = c->GetIndividual(person);
  if (!p) return {};
  const std::string given = p->GetGivenNameText();
  return given.empty() ? QStringLiteral("<No Given Name>") : AnsiToQString(given);
}

WCellColors WPedigreeList::ListItemColors(int index) const {
  const int person = index >= 0 && index < ListCount() ? People[static_cast<size_t>(index)] : 0;
  WHighlightGroup* g = Page ? Page->Highlighter() : nullptr;
  return {RowColorOf(g, person), TextColorOf(g, person)};
}

bool WPedigreeList::ListHasData() const {
  // isVisible is also false while a parent is hidden, so a list has data only after the first
  // FillPedigree and while its column is shown.
  return Page && Page->Collection() && Page->PedigreeFilled() && Page->LeftColumn()->isVisible();
}

// Splits a row into texts with their x offsets and returns true on every path; an unknown person
// adds no parts. At font size 8 the name starts at 2 * 8 + 31 = 47, or at 51 with large fonts.
bool WPedigreeList::ListItemParts(int index, int width, std::vector<WListPart>& parts) const {
  const int person = index >= 0 && index < ListCount() ? People[static_cast<size_t>(index)] : 0;
  WABSCollection* c = Page ? Page->Collection() : nullptr;
  if (!c || person == 0) return true;
  auto p = c->GetIndividual(person);
  if (!p) return true;
  const bool large = IsLargeFonts();
  const int v = Page->FontSize();
  int L = v - 1;
  int o = 5;
  if (large) {
    o = 6;
    L = static_cast<int>(std::lround(L * 1.25));
  }
  if (c->HasChildren(person)) parts.push_back({2, QStringLiteral("+")});
  const std::string letter = p->GetVitalQualifierLetter(1, 1);
  if (!letter.empty()) parts.push_back({10, AnsiToQString(letter)});
  const int year = p->GetVitalYear(1, 1);
  if (year != 0) parts.push_back({17, QString::number(year)});
  parts.push_back({2 * v + 31 + (large ? v / 2 : 0), ListItemText(index)});
  if (WOptions::GetOptionBool(WOptions::UseLDS)) {
    // Four steps and two margins make 38 pixels at size 8, and 18 more when the list overflows. In
    // a row 145 wide without overflow the strip starts at 107 and the marks stand at 112, 119, 126
    // and 133.
    const int strip = 4 * L + 2 * o + (List && List->Overflows() ? 18 : 0);
    const int left = width - strip;
    const bool marks[4] = {p->HasLDSEvent(7), p->HasLDSEvent(8), p->HasLDSEvent(9),
                           c->HasLDSSealing(person, 0)};
    const char* const names[4] = {"B", "E", "P", "S"};
    // The strip is cleared under the name before the letters go in.
    parts.push_back({left, QString()});
    for (int k = 0; k < 4; ++k)
      parts.push_back({left + o + k * L, QString::fromLatin1(marks[k] ? names[k] : "-")});
  }
  return true;
}

// ------------------------------------------------------------ the chart

WPedigreeCanvas::WPedigreeCanvas(TPedigreePage* page) : QWidget(page), page_(page) {
  setObjectName(QStringLiteral("panPedMain"));
  setAutoFillBackground(true);
}

void WPedigreeCanvas::resizeEvent(QResizeEvent*) { page_->LayoutPedigree(); }

void WPedigreeCanvas::paintEvent(QPaintEvent*) {
  const WPedigreeLayout& l = page_->layout_;
  if (!l.Valid) return;
  QPainter p(this);
  p.setPen(Qt::black);
  const int x = l.Spouse.left() + 1;
  p.drawLine(x, l.Panels[1].top(), x, l.Spouse.top());
  std::array<WPedLine, 4> lines;
  int count = 0;
  // Even k is a father and k + 1 the mother, which makes 15 brackets. Up to k = 14 the vertical
  // line passes behind the child's panel and needs no connector; the eight pairs from 16 on stand
  // clear of their children.
  for (int k = 2; k <= 30; k += 2) {
    PedigreeBracket(l, k, k + 1, k >= 16, lines, count);
    for (int i = 0; i < count; ++i) p.drawLine(lines[static_cast<size_t>(i)].From, lines[static_cast<size_t>(i)].To);
  }
}

// ------------------------------------------------------------- the page

TPedigreePage::TPedigreePage(QWidget* parent) : TViewPage(parent) {
  setObjectName(QStringLiteral("PedigreePage"));
  // subject_ is never null from here on: it points to the page's own subject whenever a context
  // supplies none.
  subject_ = &own_subject_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  layout->addWidget(splitter_);

  left_ = new QWidget(splitter_);
  left_->setObjectName(QStringLiteral("panPedLeft"));
  auto* leftLayout = new QVBoxLayout(left_);
  leftLayout->setContentsMargins(2, 2, 2, 2);
  siblings_label_ = new QLabel(QStringLiteral("Siblings"), left_);
  siblings_list_ = new WOwnerList(left_);
  siblings_list_->setObjectName(QStringLiteral("LBPedSiblings"));
  children_label_ = new QLabel(QStringLiteral("Children (0)"), left_);
  children_list_ = new WOwnerList(left_);
  children_list_->setObjectName(QStringLiteral("LBPedChildren"));
  leftLayout->addWidget(siblings_label_);
  leftLayout->addWidget(siblings_list_, 1);
  leftLayout->addWidget(children_label_);
  leftLayout->addWidget(children_list_, 1);
  siblings_.Page = this;
  siblings_.List = siblings_list_;
  children_.Page = this;
  children_.List = children_list_;
  siblings_list_->SetSource(&siblings_);
  children_list_->SetSource(&children_);
  connect(siblings_list_, &WOwnerList::ItemActivated, this, [this](int i) {
    if (i >= 0 && i < static_cast<int>(siblings_.People.size())) emit IndividualChosen(siblings_.People[static_cast<size_t>(i)]);
  });
  connect(children_list_, &WOwnerList::ItemActivated, this, [this](int i) {
    if (i >= 0 && i < static_cast<int>(children_.People.size())) emit IndividualChosen(children_.People[static_cast<size_t>(i)]);
  });

  // The canvas takes the page as its constructor argument but lives in the splitter, hence the
  // change of parent. The addWidget calls fix the order, column at 0 and canvas at 1, that the
  // stretch factors rely on.
  canvas_ = new WPedigreeCanvas(this);
  canvas_->setParent(splitter_);
  QPalette pal = canvas_->palette();
  pal.setColor(QPalette::Window, Qt::white);
  canvas_->setPalette(pal);
  splitter_->addWidget(left_);
  splitter_->addWidget(canvas_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({153, 800});

  for (int k = 1; k <= 31; ++k) {
    auto* panel = new TIndInfoPanel(canvas_);
    panel->setObjectName(QStringLiteral("iiPed%1").arg(k));
    panel->SetLinesToShow(k <= 3 ? 3 : 1);
    connect(panel, &TIndInfoPanel::DoubleClicked, this, [this](int tag) {
      if (tag != 0) emit IndividualChosen(tag);
    });
    panels_[static_cast<size_t>(k)] = panel;
  }
  spouse_ = new TIndInfoPanel(canvas_);
  spouse_->setObjectName(QStringLiteral("iiPedSpouse"));
  spouse_->SetLinesToShow(1);
  connect(spouse_, &TIndInfoPanel::DoubleClicked, this, [this](int tag) {
    if (tag != 0) emit IndividualChosen(tag);
  });
  spouse_button_ = new QPushButton(QStringLiteral("Next Spouse"), canvas_);
  spouse_button_->setObjectName(QStringLiteral("butPedSpouse"));
  spouse_button_->hide();
  connect(spouse_button_, &QPushButton::clicked, this, [this] { RunGuarded([this] { SpouseButtonClick(); }); });
  left_expand_ = new QToolButton(canvas_);
  left_expand_->setObjectName(QStringLiteral("sbPedLeftExpand"));
  left_expand_->setArrowType(Qt::LeftArrow);
  right_expand_ = new QToolButton(canvas_);
  right_expand_->setObjectName(QStringLiteral("sbPedRightExpand"));
  right_expand_->setArrowType(Qt::RightArrow);
  right_expand_->hide();
  for (QToolButton* b : {left_expand_, right_expand_}) {
    b->setGeometry(0, 0, 14, 14);
    connect(b, &QToolButton::clicked, this, [this] { ToggleLeftColumn(); });
  }
  for (int j = 1; j <= 16; ++j) {
    auto* plus = new QToolButton(canvas_);
    plus->setObjectName(QStringLiteral("labPedPlus%1").arg(j));
    plus->setText(QStringLiteral("+"));
    plus->hide();
    // The first eight stand beside the father's ancestors, the rest
    // beside the mother's: each walks one generation up that side.
    if (j <= 8)
      connect(plus, &QToolButton::clicked, this, [this] { emit FatherChosen(); });
    else
      connect(plus, &QToolButton::clicked, this, [this] { emit MotherChosen(); });
    plus_[static_cast<size_t>(j)] = plus;
  }
  spouse_plus_ = new QLabel(QStringLiteral("+"), canvas_);
  spouse_plus_->setObjectName(QStringLiteral("labPedPlus17"));
  spouse_plus_->setAlignment(Qt::AlignCenter);
  spouse_plus_->setFrameShape(QFrame::Box);
  spouse_plus_->hide();
  // Comes last because it touches all panels and both lists and then lays out the chart.
  SetFontSizes(8, 14);
}

void TPedigreePage::ToggleLeftColumn() {
  // isHidden tells whether the column itself was hidden; isVisible would also be false while the
  // whole page is out of sight and turn the toggle the wrong way.
  const bool show = left_->isHidden();
  left_->setVisible(show);
  left_expand_->setVisible(show);
  right_expand_->setVisible(!show);
  siblings_list_->Refresh();
  children_list_->Refresh();
}

void TPedigreePage::SetFontSizes(int points, int rowHeight) {
  (void)rowHeight;
  // Zero or negative sizes fall back to 8. The row height follows from the font, not from
  // rowHeight: 8 gives 13, and 13 * 1.25 = 16.25 rounds to 16 with large fonts.
  font_size_ = points > 0 ? points : 8;
  int itemHeight = 2 * font_size_ - 3;
  int panelFont = font_size_;
  if (IsLargeFonts()) itemHeight = static_cast<int>(std::lround(itemHeight * 1.25));
  for (int k = 1; k <= 31; ++k) panels_[static_cast<size_t>(k)]->SetPanelFontSize(panelFont);
  spouse_->SetPanelFontSize(panelFont);
  for (WOwnerList* list : {siblings_list_, children_list_}) {
    list->SetListFont(font_size_);
    list->SetItemHeight(itemHeight);
  }
  LayoutPedigree();
}

void TPedigreePage::LayoutPedigree() {
  const int plusSize = std::max(9, font_size_ + 4);
  // The line heights are read from panels 16 and 1 and written back unchanged below, so repeated
  // layouts don't drift.
  layout_ = ComputePedigreeLayout(canvas_->width(), canvas_->height(), panels_[16]->height(),
                                  panels_[1]->height(), spouse_button_->sizeHint().height());
  if (!layout_.Valid) return;
  for (int k = 1; k <= 31; ++k) panels_[static_cast<size_t>(k)]->setGeometry(layout_.Panels[static_cast<size_t>(k)]);
  spouse_->setGeometry(layout_.Spouse);
  spouse_button_->move(layout_.SpouseButton);
  spouse_button_->resize(spouse_button_->sizeHint());
  for (int j = 1; j <= 16; ++j)
    plus_[static_cast<size_t>(j)]->setGeometry(QRect(layout_.Plus[static_cast<size_t>(j)], QSize(plusSize, plusSize)));
  spouse_plus_->setGeometry(QRect(layout_.Plus[17], QSize(plusSize, plusSize)));
  left_expand_->raise();
  right_expand_->raise();
  canvas_->update();
}

void TPedigreePage::ForgetSelections() {
  siblings_.People.clear();
  children_.People.clear();
  siblings_list_->Refresh();
  children_list_->Refresh();
}

void TPedigreePage::FillPage(const WViewContext& context) {
  subject_ = context.Subject ? context.Subject : &own_subject_;
  highlighter_ = context.Highlighter;
  // TakeActiveSubject decides how far the fill goes. Without a file the page is still filled, with
  // a null collection and person 0 in every panel; an unchanged subject ends the call before
  // anything is filled.
  switch (TakeActiveSubject(context, *subject_)) {
  case WSubjectFill::NoFile:
    collection_ = nullptr;
    spouse_button_->hide();
    FillPedigree();
    return;
  case WSubjectFill::Unchanged:
    return;
  case WSubjectFill::Taken:
    break;
  }
  collection_ = context.Collection;
  spouse_button_->setVisible(subject_->SubjectSpouseFamilyCount() > 1);
  FillPedigree();
  emit QuickHelpWanted(5);
}

void TPedigreePage::FillPageLight(const WViewContext& context) {
  highlighter_ = context.Highlighter;
  // The short way holds only while the file is ready and is the one already shown. It keeps the
  // subject as it stands, without TakeActiveSubject, and leaves the spouse button's visibility
  // alone.
  if (!context.Collection || context.Loading || context.Collection != collection_) {
    FillPage(context);
    return;
  }
  subject_ = context.Subject ? context.Subject : &own_subject_;
  FillPedigree();
}

void TPedigreePage::FillPedigree() {
  // Set before the lists are filled, since they are refreshed inside the calls below and
  // ListHasData tests it.
  filled_ = true;
  FillSiblings();
  FillPedChildren();
  FillPedSpouse();
  WABSCollection* c = collection_;
  std::array<int, 32> ancestors{};
  ancestors[1] = c ? subject_->CurrentSubject : 0;
  // Fills slots 2 to 31 from the subject outwards: k = 5 sets 10 and 11, and k = 15 sets the last
  // two. An unknown person is 0 and passes 0 on to the whole branch.
  for (int k = 1; k <= 15; ++k) {
    const int person = ancestors[static_cast<size_t>(k)];
    ancestors[static_cast<size_t>(2 * k)] = person && c ? c->GetFather(person) : 0;
    ancestors[static_cast<size_t>(2 * k + 1)] = person && c ? c->GetMother(person) : 0;
  }
  for (int k = 1; k <= 31; ++k)
    FillInfoPanel(*panels_[static_cast<size_t>(k)], c, highlighter_, ancestors[static_cast<size_t>(k)],
                  WInfoPanelStyle::View);
  for (int j = 1; j <= 16; ++j) {
    // Button j belongs to panel 15 + j, so 1 goes with 16. It shows when the person there has a
    // known parent, who lies beyond the chart.
    const int person = ancestors[static_cast<size_t>(15 + j)];
    plus_[static_cast<size_t>(j)]->setVisible(c && person != 0 && (c->GetFather(person) || c->GetMother(person)));
  }
}

void TPedigreePage::FillSiblings() {
  siblings_.People.clear();
  const int subject = subject_->CurrentSubject;
  WABSCollection* c = collection_;
  std::unique_ptr<WABSIndividual> person = c && subject ? c->GetIndividual(subject) : nullptr;
  if (!person) {
    siblings_list_->Refresh();
    siblings_label_->setText(QStringLiteral("Siblings"));
    return;
  }
  // Families count from 1 and only the first parent family is used. A person without one gets
  // "Siblings (0)", while no person at all gets the bare caption.
  const int family = person->GetParentFamilyCount() > 0 ? person->GetParentFamily(1) : 0;
  if (family > 0) {
    if (auto marriage = c->GetMarriage(family)) {
      marriage->SortChildren();
      for (int i = 1; i <= marriage->GetChildCount(); ++i) {
        const int child = marriage->GetChild(i);
        if (child != subject) siblings_.People.push_back(child);
      }
    }
  }
  siblings_list_->Refresh();
  siblings_label_->setText(QStringLiteral("Siblings (%1)").arg(siblings_.People.size()));
}

void TPedigreePage::FillPedChildren() {
  children_.People.clear();
  const int subject = subject_->CurrentSubject;
  // CurrentFamily is asked for only once a spouse family is known to exist. The list holds the
  // children of that one family, not of all the subject's families.
  if (collection_ && subject && subject_->SubjectSpouseFamilyCount() > 0) {
    if (auto marriage = collection_->GetMarriage(subject_->CurrentFamily())) {
      marriage->SortChildren();
      for (int i = 1; i <= marriage->GetChildCount(); ++i) {
        const int child = marriage->GetChild(i);
        if (child != 0 && child != subject) children_.People.push_back(child);
      }
    }
  }
  children_list_->Refresh();
  children_label_->setText(QStringLiteral("Children (%1)").arg(children_.People.size()));
}

void TPedigreePage::FillPedSpouse() {
  int spouse = 0;
  bool found = false;
  if (collection_ && subject_->SubjectSpouseFamilyCount() > 0) {
    if (auto marriage = collection_->GetMarriage(subject_->CurrentFamily())) {
      spouse = marriage->GetOtherSpouse(subject_->CurrentSubject);
      found = true;
    }
  }
  // Runs in every case, with person 0 when there is no family or spouse, so the panel is never
  // skipped.
  FillInfoPanel(*spouse_, collection_, highlighter_, found ? spouse : 0, WInfoPanelStyle::View);
  // found implies a collection, which makes the two parent lookups valid.
  spouse_plus_->setVisible(found && spouse != 0 &&
                           (collection_->GetFather(spouse) || collection_->GetMother(spouse)));
}

void TPedigreePage::SpouseButtonClick() {
  if (!collection_ || subject_->SubjectSpouseFamilyCount() <= 0) return;
  // Steps the subject object itself, which the context may have supplied, so the choice is not
  // private to this page. The refill then reads children and spouse from the new current family.
  subject_->NextSpouseFamily();
  FillPedigree();
}
