#pragma once
// The print dialog, TPrintDlg: the one place from which the eight reports
// are printed, previewed or saved to a file. One tab per report with its
// options, a navigator for the individual the reports are about, and the
// Print, Preview and Save to File buttons, which run the active tab's
// report. The reports and their writers are the report layer's
// (output/reports/); this dialog only sets them up.
#include <QDialog>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScreen;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;
class WABSCollection;
class WColHLIterator;
class WColSortIterator;
class WHighlightGroup;
class WIndScroll;
class WListColumns;
class WReportDocument;
struct WReportRequest;

// Sizes a report preview (900 by 1000 where there is room) and places it so
// that the whole window stays within the screen's free area.
void FitPreviewToScreen(QWidget& preview, const QScreen* screen);

class TPrintDlg : public QDialog {
  Q_OBJECT
public:
  // Opens a saved report in the desktop's viewer and returns at once; runs
  // the second argument, whenever that is, when there is no viewer for it.
  // Tests replace it.
  using FileOpener = std::function<void(const QUrl&, std::function<void()>)>;
  static void SetFileOpener(FileOpener opener);

  explicit TPrintDlg(QWidget* parent = nullptr);
  // Writes options 5-12 back and frees the dialog's own lists.
  ~TPrintDlg() override;

  // Set-up, called in this order before the dialog is shown.
  void SetPrintPage(int index);
  void SetPrintSubject(WABSCollection* collection, std::int32_t individual, std::int32_t family);
  void SetPrintIterators(WColHLIterator* highlighted, WColSortIterator* list);
  void SetPrintFileName(const QString& path);
  void SetPrintColumns(WListColumns* list, WListColumns* descendants);
  void SetPrintHighlighter(WHighlightGroup* group);

  // The three buttons: mode 0 print, 1 preview, 2 save to file.
  void butPrintClick();
  void butPreviewClick();
  void butSaveClick();
  // The active tab's report, laid out as a run in the mode would print it;
  // false when the report cannot be made (no collection or individual).
  bool PrepareActiveReport(WReportDocument& document);
  // The save dialog's default name for the active tab.
  QString DefaultFileName() const;
  // "Width:"'s value for a track bar position: the width the columns
  // really get, (720 - 10 x position) / 96 inches, with two decimals.
  static QString ColumnAreaWidthText(int position);

  // Parts, for the main window and the tests.
  int CurrentIndividual() const { return current_; }
  QTabWidget* Tabs() const { return tabs_; }
  WIndScroll* Navigator() const { return navigator_; }
  QListWidget* FamilyList(int tab) const { return tab == 3 ? pedigree_families_ : family_families_; }
  const std::vector<std::int32_t>& SpouseFamilies() const { return spouse_families_; }
  QCheckBox* Check(const QString& name) const;
  QRadioButton* SingleSheet() const { return single_; }
  QRadioButton* CascadingSheets() const { return cascading_; }
  QSlider* ColumnArea() const { return column_area_; }
  QLabel* ColumnAreaWidth() const { return width_value_; }
  QSpinBox* IndentSpin() const { return indent_; }
  QSpinBox* GenerationsSpin() const { return generations_; }
  QString LastWrittenFile() const { return last_written_; }

private:
  void FormCreate();
  void LoadPrintOptions();
  void SavePrintOptions();
  void RefreshFamilyLists();
  void IndScrollChange();
  void PrintColumnsClick();
  void ColumnAreaChange(int position);
  WReportRequest MakeRequest();
  // Runs the active tab's report in a mode.
  void RunReport(int mode);
  // False, and the dialog closed, when the open file changed on disk since
  // it was opened: nothing is printed, previewed or saved from it then.
  bool OpenFileStillUnchanged();
  void SaveToFile();
  // Runs long work (laying a report out, writing or printing its pages)
  // behind the wait window with the dialog disabled; the pages pump the
  // message loop, so the window shows after its delay and stays painted.
  void RunBusy(const std::string& message, const std::function<void()>& work);
  // Refused while a report runs: the pumping lets a close through.
  void reject() override;

  WABSCollection* collection_ = nullptr;
  QString file_name_;
  std::int32_t current_ = 0;
  std::int32_t preselected_family_ = 0;
  WListColumns* list_columns_ = nullptr;
  WListColumns* des_columns_ = nullptr;
  WHighlightGroup* group_ = nullptr;
  WColHLIterator* hl_iterator_ = nullptr;
  WColSortIterator* list_iterator_ = nullptr;
  std::unique_ptr<WColHLIterator> own_hl_;
  std::unique_ptr<WColSortIterator> own_list_;
  std::vector<std::int32_t> spouse_families_;
  int export_format_ = 3;
  QString chosen_file_;
  QString last_written_;
  bool busy_ = false; // a report is being laid out, printed or written
  bool file_changed_ = false; // the open file changed on disk: the dialog closed

  WIndScroll* navigator_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QCheckBox* ind_notes_ = nullptr;
  QListWidget* family_families_ = nullptr;
  QListWidget* pedigree_families_ = nullptr;
  QRadioButton* single_ = nullptr;
  QRadioButton* cascading_ = nullptr;
  QCheckBox* des_dividers_ = nullptr;
  QCheckBox* des_repeat_ = nullptr;
  QSpinBox* indent_ = nullptr;
  QSpinBox* generations_ = nullptr;
  QCheckBox* print_columns_ = nullptr;
  QWidget* column_group_ = nullptr;
  QSlider* column_area_ = nullptr;
  QWidget* sketch_ = nullptr;
  QLabel* width_caption_ = nullptr;
  QLabel* width_value_ = nullptr;
  QCheckBox* list_grey_ = nullptr;
  QCheckBox* list_divider_ = nullptr;
  QCheckBox* list_hl_ = nullptr;
  QCheckBox* hl_grey_ = nullptr;
  QCheckBox* hl_divider_ = nullptr;
  QCheckBox* island_grey_ = nullptr;
  QCheckBox* island_divider_ = nullptr;
  QCheckBox* view_saved_ = nullptr;
};
