#pragma once
// A small button that pops up a menu of items given as one text ("a;b;-;c",
// "-" a separator line), remembers the item chosen and can show it as its
// caption.
#include <QString>
#include <QToolButton>
#include <vector>

class QAction;
class QMenu;

class WSelectionButton : public QToolButton {
  Q_OBJECT
public:
  explicit WSelectionButton(QWidget* parent = nullptr);
  ~WSelectionButton() override;

  int ItemSelected() const { return item_selected_; }
  // Stores n; when the caption follows the choice, it becomes item n's text
  // (n counts the selectable items, as choosing does; out of range leaves
  // the caption as it is).
  void SetItemSelected(int n);
  bool UpdateCaption() const { return update_caption_; }
  void SetUpdateCaption(bool on) { update_caption_ = on; }
  const QString& ItemString() const { return item_string_; }
  // Rebuilds the menu from the text; the table grows with the items.
  void SetItemString(const QString& items);

  // Rebuilds the menu from a list with one item per entry; no item is a
  // separator and no text is split, whatever characters it holds.
  void SetItems(const QStringList& items);

  // The menu's entries in order, separators included.
  QMenu* Menu() const { return menu_; }
  int SelectableCount() const { return static_cast<int>(selectable_.size()); }
  // The caption of selectable item n (1-based); empty out of range.
  QString ItemText(int n) const;
  // Chooses selectable item n as if picked from the menu.
  void ChooseItem(int n);
  // The caption text as shown (without the escaping of "&").
  QString CaptionText() const { return caption_; }
  void SetCaptionText(const QString& caption);

signals:
  void ItemChange();
  void BeforeShow();

private:
  void PopUp();
  void Clear();
  void AddItem(const QString& caption);

  QMenu* menu_;
  QString item_string_;
  QString caption_;
  std::vector<QAction*> selectable_;
  int item_selected_ = 0;
  bool update_caption_ = false;
};

// Splits at ";" as the system's list texts are split: empty pieces between
// two separators are kept, an empty last piece is dropped.
QStringList SplitItemText(const QString& text);
