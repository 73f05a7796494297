#pragma once
// The "File Search" page of the side panel: a folder, optionally with its
// subfolders, searched for genealogy files that are listed, or opened and
// searched for individuals meeting the conditions of its own condition
// editor. Clicking a line opens its file and, for a person, goes to them.
// The search runs on the one thread and lets the loop run; "Stop" (or the
// window closing) ends it.
#include <QWidget>
#include <functional>

#include "search/find_in_files.h"

class QCheckBox;
class QComboBox;
class QLabel;
class WElidedLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class WHLGuiSearchMan;

// What the page needs of the window around it.
struct WFileSearchHost {
  // Opens a file as the window's file; false when it was not opened.
  std::function<bool(const QString& path)> OpenFile;
  // The window is still reading a file.
  std::function<bool()> IsLoading;
  // Moves the navigator to an individual of the open file.
  std::function<void(int individual)> ShowIndividual;
  // The status bar's search text; empty clears it.
  std::function<void(const QString& text)> StatusText;
};

class TFileSearchPanel : public QWidget {
  Q_OBJECT
public:
  explicit TFileSearchPanel(QWidget* parent = nullptr);
  ~TFileSearchPanel() override;

  void SetHost(WFileSearchHost host) { host_ = std::move(host); }

  // "Find": checks the folder, then runs the whole search.
  void ActFileSearchButtonExecute();
  // Find is enabled when idle and the editor shows no row or a whole
  // condition string.
  bool FindEnabled() const;
  void UpdateButtons();
  // "Stop" (also when the window closes).
  void butStopFindClick();
  void lbFindinFilesClick(int row);
  void sbDirectoryDialogClick();
  bool IsSearching() const { return search_.IsRunning(); }

  QPushButton* FindButton() const { return find_; }
  QPushButton* StopButton() const { return stop_; }
  QComboBox* PathBox() const { return path_; }
  QCheckBox* SubfoldersBox() const { return subfolders_; }
  WElidedLabel* CountLabel() const { return count_; }
  QProgressBar* Gauge() const { return gauge_; }
  QListWidget* ResultList() const { return results_; }
  QPlainTextEdit* Log() const { return log_; }
  WHLGuiSearchMan* Editor() const { return editor_; }
  const WFindInFiles& Results() const { return search_.Results(); }

signals:
  // The search has ended (run through or stopped).
  void SearchEnded();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void FitSubfoldersBox(int room);

private:
  void FindInFileComplete();
  void SetCountText(int n);

  WFileSearchHost host_;
  WFileSearch search_;
  QString last_file_;
  QPushButton* find_;
  QPushButton* stop_;
  QComboBox* path_;
  QToolButton* browse_;
  WElidedLabel* count_;
  QProgressBar* gauge_;
  QCheckBox* subfolders_;
  WHLGuiSearchMan* editor_;
  QListWidget* results_;
  QPlainTextEdit* log_;
  QTimer* progress_timer_;
  QWidget* options_;
};
