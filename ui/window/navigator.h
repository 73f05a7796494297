#pragma once
// The navigator bar above the tab views. It holds the current individual of
// the whole main window: a scroll bar over every individual in view, a
// caption naming the current one, buttons to the father, the mother, a
// spouse or child and to the next or previous highlighted individual, and
// back and forward history. Every change raises Changed() once.
#include <QFrame>
#include <cstddef>
#include <vector>

class QLabel;
class QScrollBar;
class QToolButton;
class WABSCollection;
class WHighlightGroup;
class WSelectionButton;

class WIndScroll : public QFrame {
  Q_OBJECT
public:
  explicit WIndScroll(QWidget* parent = nullptr);

  void AttachCollection(WABSCollection* collection);
  WABSCollection* Collection() const { return collection_; }
  void ResetScroller();
  void AttachHighlighter(WHighlightGroup* highlighter);
  void SetActiveIndividual(int individual) { GoToIndividual(individual); }
  int GetActiveIndividual() const { return CurrentIndividual(); }
  void GoToIndividual(int individual);
  void GoToFather();
  void GoToMother();
  void NextHighlighted() { FindHighlighted(true); }
  void PrevHighlighted() { FindHighlighted(false); }
  void GoBack();
  void GoForward();
  bool CanGoBack() const { return !back_.empty(); }
  bool CanGoForward() const { return !forward_.empty(); }
  void SetCaptionFontSize(int points);
  void RefreshCaption();

  // The spouse button's menu: spouses and their children, one entry each,
  // at most this many.
  static constexpr std::size_t kMaxSpouseMenuEntries = 500;
  void BuildSpouseMenu();
  void GoToSpouseMenuItem(int item);
  const std::vector<int>& SpouseMenuEntries() const { return spouse_entries_; }

  // Parts, for the main window and the tests.
  QString CaptionText() const;
  QString CaptionHint() const;
  QScrollBar* ScrollBar() const { return scroll_; }
  QToolButton* FatherButton() const { return father_; }
  QToolButton* MotherButton() const { return mother_; }
  WSelectionButton* SpouseButton() const { return spouse_; }
  QToolButton* PrevHighlightedButton() const { return prev_hl_; }
  QToolButton* NextHighlightedButton() const { return next_hl_; }
  bool ScrollerEnabled() const { return scroll_enabled_; }
  // Simulates the user scrolling one step (as the scroll bar's arrows do).
  void UserScroll(int action);

signals:
  void Changed();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  int CurrentIndividual() const;
  void ArrangeNavigator();
  void ShowCurrentIndividual();
  void SetCaptionOf(int individual);
  void FindHighlighted(bool forward);
  void ScrollBarScroll(int action);
  void RecordBeforeUserMove();
  int PeekBack() const { return back_.empty() ? 0 : back_.back(); }
  void EnableAll(bool on);

  WABSCollection* collection_ = nullptr;
  WHighlightGroup* highlighter_ = nullptr;
  std::vector<int> back_;
  std::vector<int> forward_;
  int last_recorded_ = 0;
  std::vector<int> spouse_entries_;
  bool scroll_enabled_ = false;
  bool silent_ = false;

  QScrollBar* scroll_;
  QToolButton* prev_hl_;
  QToolButton* next_hl_;
  QToolButton* father_;
  QToolButton* mother_;
  WSelectionButton* spouse_;
  QLabel* caption_;
};
