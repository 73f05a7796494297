#pragma once
// "Options": the tabbed dialog over the options a user sets by hand. The
// controls are loaded from the options when the dialog is made; the main
// window calls SaveOptions after OK (Cancel changes nothing).
#include <QColor>
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Asks the user for a colour, starting at `initial`; no value when the
// choice was cancelled. The dialog uses Qt's colour dialog unless a test
// installs another chooser.
using WColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

class TOptionsDlg : public QDialog {
  Q_OBJECT
public:
  explicit TOptionsDlg(QWidget* parent = nullptr);

  void LoadOptions();
  void SaveOptions();

  void rgFontSizeClick(int item);
  void cbDisplayRINClick();
  void butHLBackClick();
  void butHLTextClick();
  void SetColorChooser(WColorChooser chooser) { chooser_ = std::move(chooser); }

  // The pending font size and grid row height.
  int PendingFontSize() const { return font_size_; }
  int PendingGridHeight() const { return grid_height_; }
  // The colours as the settings hold them (0x00BBGGRR).
  std::uint32_t HLColValue() const { return hl_back_; }
  std::uint32_t HLTColValue() const { return hl_text_; }

  QTabWidget* PageControl = nullptr;
  // General
  QCheckBox *cbOpenLastFile, *cbLoadLastFile, *cbHLManual, *cbAutoSearch, *cbCheckForUpdates,
      *cbSortFirstColumn, *cbCalcIslands, *cbIslandUseWitness;
  // Display
  QCheckBox *cbUseLDS, *cbShowHLText, *cbAgeCalc, *cbShowHLPanel, *cbPopUps, *CBNameSlash, *CBSurnameUpper,
      *cbDisplayPreSuf, *cbChrono, *cbDisplayRIN;
  QGroupBox* RGNameValue;
  QButtonGroup* nameValueButtons;
  QGroupBox* rgFontSize;
  QButtonGroup* fontSizeButtons;
  // Colors
  QLabel* PanHLColor;
  QPushButton *butHLText, *butHLBack;
  // TMG
  QCheckBox *cbDisplayTagSentence, *cbTMGEngagement;
  // The hidden pages' boxes, never loaded nor saved.
  QCheckBox *cbFHCOpenDialog, *cbLegacyCache;

private:
  void ShowSample();

  int font_size_ = 8;
  int grid_height_ = 14;
  std::uint32_t hl_back_ = 0;
  std::uint32_t hl_text_ = 0;
  WColorChooser chooser_;
};

// The colour a settings value shows: 0x00BBGGRR; a system colour (any bit
// above the low three bytes) shows `fallback`, itself such a value.
QColor OptionColor(std::uint32_t value, std::uint32_t fallback);
// A chosen colour as the settings hold it.
std::uint32_t ColorToOptionValue(const QColor& color);
