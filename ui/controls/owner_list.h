#pragma once
// The one owner-drawn list of the viewer (the pedigree's sibling and child
// lists, the find dialog's marriages): a list view over a source that is
// asked for the items on screen, drawn in the grids' look (fill in the
// item's colours, text 3 pixels in at the top, the selected item framed in
// black).
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <vector>

#include "ui/controls/grid.h"

// A piece of an item drawn at its own x offset from the item's left edge.
struct WListPart {
  int X = 0;
  QString Text;
};

class WListSource {
public:
  virtual ~WListSource() = default;
  virtual int ListCount() const = 0;
  virtual QString ListItemText(int index) const = 0; // index from 0
  virtual WCellColors ListItemColors(int index) const {
    (void)index;
    return {};
  }
  // An item drawn in pieces (true), given the item's width; false: the
  // text is drawn whole at 3 pixels.
  virtual bool ListItemParts(int index, int width, std::vector<WListPart>& parts) const {
    (void)index;
    (void)width;
    (void)parts;
    return false;
  }
  // False: every item is drawn plain white (nothing to show yet).
  virtual bool ListHasData() const { return true; }
};

class WListModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;
  void SetSource(const WListSource* source);
  const WListSource* Source() const { return source_; }
  void Reload();
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  const WListSource* source_ = nullptr;
  int rows_ = 0;
};

class WListDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void SetItemHeight(int pixels) { item_height_ = pixels; }
  int ItemHeight() const { return item_height_; }

private:
  int item_height_ = 13;
};

class WOwnerList : public QListView {
  Q_OBJECT
public:
  explicit WOwnerList(QWidget* parent = nullptr);
  void SetSource(const WListSource* source);
  // Asks the source again and repaints.
  void Refresh();
  void SetListFont(int pointSize);
  void SetItemHeight(int pixels);
  int ItemHeight() const { return delegate_.ItemHeight(); }
  int Count() const { return model_.rowCount(); }
  // The selected item from 0; -1 when none.
  int SelectedIndex() const;
  void SelectIndex(int index);
  // The items do not all fit the list's height.
  bool Overflows() const;

signals:
  void ItemActivated(int index); // double-click or Enter

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  WListModel model_;
  WListDelegate delegate_;
};
