#pragma once
// The Pedigree tab: the active individual and four generations of
// ancestors as 31 info panels joined by brackets, the spouse of one spouse
// family below, and a left column with the siblings and the children of
// that family. "+" buttons beside the fifth generation walk one generation
// up.
#include <array>
#include <vector>

#include "ui/controls/owner_list.h"
#include "ui/views/pedigree_layout.h"
#include "ui/views/view_page.h"

class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;
class TIndInfoPanel;
class TPedigreePage;

// The sibling or child list of the left column.
class WPedigreeList : public WListSource {
public:
  std::vector<int> People;
  const TPedigreePage* Page = nullptr;
  const WOwnerList* List = nullptr;
  int ListCount() const override { return static_cast<int>(People.size()); }
  QString ListItemText(int index) const override;
  WCellColors ListItemColors(int index) const override;
  bool ListItemParts(int index, int width, std::vector<WListPart>& parts) const override;
  bool ListHasData() const override;
};

// The chart area: draws the brackets and places the panels.
class WPedigreeCanvas : public QWidget {
  Q_OBJECT
public:
  explicit WPedigreeCanvas(TPedigreePage* page);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  TPedigreePage* page_;
};

class TPedigreePage : public TViewPage {
  Q_OBJECT
public:
  explicit TPedigreePage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  // Only the chart, for the subject already shown.
  void FillPageLight(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void ForgetSelections() override;

  void LayoutPedigree();
  void SpouseButtonClick();
  void ToggleLeftColumn();

  // Parts, for the text copy and the tests.
  TIndInfoPanel* Panel(int k) const { return panels_[static_cast<size_t>(k)]; } // 1..31
  TIndInfoPanel* SpousePanel() const { return spouse_; }
  QToolButton* PlusButton(int j) const { return plus_[static_cast<size_t>(j)]; } // 1..16
  // The mark beside the spouse whose parents are known (no action).
  QLabel* SpousePlus() const { return spouse_plus_; }
  QPushButton* SpouseButton() const { return spouse_button_; }
  QLabel* SiblingsLabel() const { return siblings_label_; }
  QLabel* ChildrenLabel() const { return children_label_; }
  WOwnerList* SiblingsList() const { return siblings_list_; }
  WOwnerList* ChildrenList() const { return children_list_; }
  QWidget* LeftColumn() const { return left_; }
  QWidget* Canvas() const { return canvas_; }
  const WPedigreeLayout& Layout() const { return layout_; }
  const std::vector<int>& Siblings() const { return siblings_.People; }
  const std::vector<int>& PedChildren() const { return children_.People; }
  bool PedigreeFilled() const { return filled_; }

  WABSCollection* Collection() const { return collection_; }
  WHighlightGroup* Highlighter() const { return highlighter_; }
  int FontSize() const { return font_size_; }

private:
  void FillPedigree();
  void FillSiblings();
  void FillPedChildren();
  void FillPedSpouse();

  WABSCollection* collection_ = nullptr;
  WHighlightGroup* highlighter_ = nullptr;
  WFamilySubject* subject_ = nullptr;
  WFamilySubject own_subject_;
  bool filled_ = false;
  int font_size_ = 8;
  WPedigreeLayout layout_;

  QSplitter* splitter_;
  QWidget* left_;
  QLabel* siblings_label_;
  QLabel* children_label_;
  WOwnerList* siblings_list_;
  WOwnerList* children_list_;
  WPedigreeList siblings_, children_;
  WPedigreeCanvas* canvas_;
  std::array<TIndInfoPanel*, 32> panels_{};
  TIndInfoPanel* spouse_;
  QPushButton* spouse_button_;
  QToolButton* left_expand_;
  QToolButton* right_expand_;
  std::array<QToolButton*, 17> plus_{};
  QLabel* spouse_plus_;

  friend class WPedigreeCanvas;
};
