/*
 * Builds the options dialog, loads the stored settings into its controls and writes them back. The
 * constructor makes the tabs and ends with LoadOptions; clicks then change only the controls and
 * the pending members hl_back_, hl_text_, font_size_ and grid_height_, and SaveOptions is what
 * stores them. The check boxes go through the kBoxes table in both directions. Colours are kept as
 * stored numbers and resolved to a QColor only for the sample and the colour chooser.
 */
#include "ui/dialogs/options_dialog.h"
#include "ui/controls/help_key.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "model/settings.h"
#include "ui/controls/grid.h"

namespace {

// Font size and grid row height of each "Font Size" item.
constexpr std::pair<int, int> kFontPairs[] = {{8, 14}, {10, 16}, {12, 18}};

// Pairs a check box member with its option number. The member pointer lets LoadOptions and
// SaveOptions walk one table, so a box listed there is both loaded and saved.
struct BoxOption {
  QCheckBox* TOptionsDlg::*Box;
  int Option;
};

// cbFHCOpenDialog and cbLegacyCache, the boxes on the hidden pages, have no row here, so their
// state is neither loaded nor stored.
constexpr BoxOption kBoxes[] = {
    {&TOptionsDlg::cbOpenLastFile, WOptions::OpenLastFile},
    {&TOptionsDlg::cbLoadLastFile, WOptions::LoadLastFile},
    {&TOptionsDlg::cbHLManual, WOptions::HLManual},
    {&TOptionsDlg::cbAutoSearch, WOptions::AutoSearch},
    {&TOptionsDlg::cbCheckForUpdates, WOptions::CheckUpdates},
    {&TOptionsDlg::cbSortFirstColumn, WOptions::SortFirstColumn},
    {&TOptionsDlg::cbCalcIslands, WOptions::CalcIslands},
    {&TOptionsDlg::cbIslandUseWitness, WOptions::IslandWit},
    {&TOptionsDlg::cbUseLDS, WOptions::UseLDS},
    {&TOptionsDlg::cbShowHLText, WOptions::HLText},
    {&TOptionsDlg::cbAgeCalc, WOptions::AgeCalcCB},
    {&TOptionsDlg::cbShowHLPanel, WOptions::ShowHlPanel},
    {&TOptionsDlg::cbPopUps, WOptions::ShowIndHint},
    {&TOptionsDlg::CBNameSlash, WOptions::NameSlash},
    {&TOptionsDlg::CBSurnameUpper, WOptions::NameUpper},
    {&TOptionsDlg::cbDisplayPreSuf, WOptions::PreSuf},
    {&TOptionsDlg::cbChrono, WOptions::Chrono},
    {&TOptionsDlg::cbDisplayRIN, WOptions::FNValueFlag},
    {&TOptionsDlg::cbDisplayTagSentence, WOptions::TMGTagSent},
    {&TOptionsDlg::cbTMGEngagement, WOptions::TMGEngage},
};

// The default is text, and std::stoul throws when that text holds no leading number, so this suits
// numeric options only.
std::uint32_t OptionDefaultValue(int option) {
  return static_cast<std::uint32_t>(std::stoul(WOptions::OptionDefault(option)));
}

// The cast keeps the bits: a stored -1 becomes 0xFFFFFFFF, whose set top byte makes OptionColor
// use the fallback.
std::uint32_t OptionValue(int option) { return static_cast<std::uint32_t>(WOptions::GetOptionInt(option)); }

QCheckBox* Box(QWidget* page, QVBoxLayout* layout, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, page);
  box->setObjectName(QString::fromLatin1(name));
  layout->addWidget(box);
  return box;
}

// Gives the buttons the ids 0, 1, 2 and so on in the order of items. Loading and saving turn these
// ids into option values, so reordering the items changes what is stored.
QGroupBox* RadioGroup(QWidget* page, const char* name, const QString& title, const QStringList& items,
                      QButtonGroup*& group, bool inRow) {
  auto* box = new QGroupBox(title, page);
  box->setObjectName(QString::fromLatin1(name));
  group = new QButtonGroup(box);
  QBoxLayout* layout = inRow ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], box);
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  return box;
}

} // namespace

// Only a value with a zero top byte is used as a colour. With 0xFF000005 and the fallback 0x00FFFF
// the result comes from 0x00FFFF; if the fallback has top bits set as well, 0 is used.
QColor OptionColor(std::uint32_t value, std::uint32_t fallback) {
  if (value & 0xFF000000u) value = fallback & 0xFF000000u ? 0 : fallback;
  return WinColorToQColor(value);
}

// Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF, or 33023. The top byte
// stays 0 and alpha is dropped, so OptionColor accepts the result as it is.
std::uint32_t ColorToOptionValue(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
         static_cast<std::uint32_t>(color.blue()) << 16;
}

TOptionsDlg::TOptionsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionsDlg"));
  setWindowTitle(QStringLiteral("Options"));
  InstallHelpKey(this, 2040);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl1"));
  // Sets the caller's layout pointer to the new page's layout, so the Box calls that follow land
  // on that page.
  const auto page = [this](const QString& title, QVBoxLayout*& layout) {
    auto* widget = new QWidget(PageControl);
    layout = new QVBoxLayout(widget);
    PageControl->addTab(widget, title);
    return widget;
  };

  QVBoxLayout* l = nullptr;
  QWidget* general = page(QStringLiteral("General"), l);
  cbOpenLastFile = Box(general, l, "cbOpenLastFile", QStringLiteral("Restore settings at startup"));
  cbLoadLastFile = Box(general, l, "cbLoadLastFile", QStringLiteral("Reload last file viewed"));
  cbHLManual = Box(general, l, "cbHLManual", QStringLiteral("Use \"Apply\" button for highlighting"));
  cbAutoSearch = Box(general, l, "cbAutoSearch", QStringLiteral("Automatic Search in Find Dialog Box"));
  cbCheckForUpdates = Box(general, l, "cbCheckForUpdates", QStringLiteral("Check for updates (every 30 days)"));
  cbSortFirstColumn = Box(general, l, "cbSortFirstColumn", QStringLiteral("Automatically sort first column in the List Tab"));
  cbCalcIslands = Box(general, l, "cbCalcIslands", QStringLiteral("Automatically calculate Islands"));
  cbIslandUseWitness = Box(general, l, "cbIslandUseWitness",
                           QStringLiteral("When calculation islands, use witness events (re-load file when changed)"));
  l->addStretch();

  QWidget* display = page(QStringLiteral("Display"), l);
  cbUseLDS = Box(display, l, "cbUseLDS", QStringLiteral("Use LDS information"));
  cbShowHLText = Box(display, l, "cbShowHLText", QStringLiteral("Show highlighting description"));
  cbAgeCalc = Box(display, l, "cbAgeCalc", QStringLiteral("Use Christening/Burial dates for age calculations"));
  cbShowHLPanel = Box(display, l, "cbShowHLPanel", QStringLiteral("Display Highlighting Panel when in Highlighted Tab"));
  cbPopUps = Box(display, l, "cbPopUps", QStringLiteral("Display Individual Popups in the Family and Pedigree Tabs"));
  CBNameSlash = Box(display, l, "CBNameSlash", QStringLiteral("Display \"/\" around Surnames"));
  CBSurnameUpper = Box(display, l, "CBSurnameUpper", QStringLiteral("Display Surnames in UPPERCASE"));
  cbDisplayPreSuf = Box(display, l, "cbDisplayPreSuf", QStringLiteral("Display Prefix and Suffix"));
  cbChrono = Box(display, l, "cbChrono", QStringLiteral("Display events in chronological order in Individual Tab"));
  cbDisplayRIN = Box(display, l, "cbDisplayRIN", QStringLiteral("After an Individual's name, display to following value:"));
  RGNameValue = RadioGroup(display, "RGNameValue", QString(),
                           {QStringLiteral("[RIN]"), QStringLiteral("(ID)"), QStringLiteral("{Custom ID}")},
                           nameValueButtons, true);
  l->addWidget(RGNameValue);
  // The order matches kFontPairs and the item numbers in LoadOptions; all three have to change
  // together.
  rgFontSize = RadioGroup(display, "rgFontSize", QStringLiteral("Font Size"),
                          {QStringLiteral("Small (8)"), QStringLiteral("Medium (10)"), QStringLiteral("Large (12)")},
                          fontSizeButtons, false);
  l->addWidget(rgFontSize);
  l->addStretch();

  QWidget* colors = page(QStringLiteral("Colors"), l);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Highlighting:"), colors));
  PanHLColor = new QLabel(QStringLiteral("Sample"), colors);
  PanHLColor->setObjectName(QStringLiteral("PanHLColor"));
  PanHLColor->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint the Window colour that ShowSample puts in its palette.
  PanHLColor->setAutoFillBackground(true);
  PanHLColor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanHLColor->setFixedSize(120, 28);
  row->addWidget(PanHLColor);
  butHLText = new QPushButton(QStringLiteral("Text"), colors);
  butHLBack = new QPushButton(QStringLiteral("Background"), colors);
  row->addWidget(butHLText);
  row->addWidget(butHLBack);
  row->addStretch();
  l->addLayout(row);
  l->addStretch();

  QWidget* fhc = page(QStringLiteral("FHC"), l);
  cbFHCOpenDialog = Box(fhc, l, "cbFHCOpenDialog", QStringLiteral("Start with Open Dialog Box"));
  l->addStretch();
  QWidget* legacy = page(QStringLiteral("Legacy"), l);
  cbLegacyCache = Box(legacy, l, "cbLegacyCache", QStringLiteral("Cache Names of Individuals for faster displaying"));
  auto* explanation = new QLabel(QStringLiteral("Keeps the names of individuals in memory, so that lists of a large "
                                                "file are shown faster at the cost of more memory."), legacy);
  explanation->setWordWrap(true);
  l->addWidget(explanation);
  l->addStretch();

  QWidget* tmg = page(QStringLiteral("TMG"), l);
  cbDisplayTagSentence = Box(tmg, l, "cbDisplayTagSentence",
                             QStringLiteral("Display Tag Sentence Construction Rules in Individual Tab"));
  cbTMGEngagement = Box(tmg, l, "cbTMGEngagement", QStringLiteral("When contructing marriages, include the Engagement Tag"));
  l->addWidget(new QLabel(QStringLiteral("(The TMG database must be re-loaded when changed)"), tmg));
  l->addStretch();
  // FormCreate: the two pages of other programs' files stay hidden.
  PageControl->setTabVisible(3, false);
  PageControl->setTabVisible(4, false);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("butOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("butCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // idClicked comes from user clicks and not from setChecked, which is why LoadOptions calls
  // rgFontSizeClick itself.
  connect(fontSizeButtons, &QButtonGroup::idClicked, this, &TOptionsDlg::rgFontSizeClick);
  connect(cbDisplayRIN, &QCheckBox::toggled, this, &TOptionsDlg::cbDisplayRINClick);
  connect(butHLBack, &QPushButton::clicked, this, &TOptionsDlg::butHLBackClick);
  connect(butHLText, &QPushButton::clicked, this, &TOptionsDlg::butHLTextClick);

  // QColorDialog returns an invalid colour on Cancel; it becomes an empty optional, which the
  // click handlers take as no change.
  chooser_ = [](QWidget* owner, const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, owner);
    if (!chosen.isValid()) return std::nullopt;
    return chosen;
  };
  // Has to come last, since it reaches into the boxes, both button groups and the sample label.
  LoadOptions();
}

void TOptionsDlg::LoadOptions() {
  for (const BoxOption& b : kBoxes) (this->*b.Box)->setChecked(WOptions::GetOptionBool(b.Option));
  const int value = WOptions::GetOptionInt(WOptions::FNValue);
  // Stored values 1 to 3 are the ids 0 to 2. Any other value finds no button and leaves the group
  // unchecked.
  if (QAbstractButton* radio = nameValueButtons->button(value - 1)) radio->setChecked(true);
  // Called directly because toggled is not sent when setChecked leaves the box as it was, and the
  // group would then keep its enabled state.
  cbDisplayRINClick();
  // The raw numbers are kept, so a value that OptionColor replaces for display is still saved
  // unchanged if the user picks no colour.
  hl_back_ = OptionValue(WOptions::HLCol);
  hl_text_ = OptionValue(WOptions::HLTCol);
  ShowSample();
  const int size = WOptions::GetOptionInt(WOptions::FontSize);
  // Any size other than 10 or 12 selects item 0: a stored 11 shows as Small, and SaveOptions then
  // writes 8 and 14.
  const int item = size == 10 ? 1 : size == 12 ? 2 : 0;
  fontSizeButtons->button(item)->setChecked(true);
  rgFontSizeClick(item);
}

// No connection made in the constructor leads here; the settings stay as they were until it is
// called.
void TOptionsDlg::SaveOptions() {
  for (const BoxOption& b : kBoxes) WOptions::SetOptionBool(b.Option, (this->*b.Box)->isChecked());
  // No value chosen keeps the stored one.
  if (nameValueButtons->checkedId() >= 0) WOptions::SetOptionInt(WOptions::FNValue, nameValueButtons->checkedId() + 1);
  WOptions::SetOptionInt(WOptions::HLCol, static_cast<int>(hl_back_));
  WOptions::SetOptionInt(WOptions::HLTCol, static_cast<int>(hl_text_));
  WOptions::SetOptionInt(WOptions::FontSize, font_size_);
  WOptions::SetOptionInt(WOptions::GridHeight, grid_height_);
}

// Updates the pending pair only. An item outside 0 to 2 is ignored, which keeps the array access
// in range.
void TOptionsDlg::rgFontSizeClick(int item) {
  if (item < 0 || item > 2) return;
  font_size_ = kFontPairs[item].first;
  grid_height_ = kFontPairs[item].second;
}

// Disabling the group leaves its radio button checked, so the choice is still saved while the box
// is off.
void TOptionsDlg::cbDisplayRINClick() { RGNameValue->setEnabled(cbDisplayRIN->isChecked()); }

// The chooser opens on the colour now shown, fallback included. A choice changes the pending value
// and the sample; the setting itself waits for SaveOptions.
void TOptionsDlg::butHLBackClick() {
  if (auto color = chooser_(this, OptionColor(hl_back_, OptionDefaultValue(WOptions::HLCol)))) {
    hl_back_ = ColorToOptionValue(*color);
    ShowSample();
  }
}

void TOptionsDlg::butHLTextClick() {
  if (auto color = chooser_(this, OptionColor(hl_text_, OptionDefaultValue(WOptions::HLTCol)))) {
    hl_text_ = ColorToOptionValue(*color);
    ShowSample();
  }
}

// Edits a copy of the palette and sets it back, as changing the copy alone has no effect on the
// label.
void TOptionsDlg::ShowSample() {
  QPalette palette = PanHLColor->palette();
  palette.setColor(QPalette::Window, OptionColor(hl_back_, OptionDefaultValue(WOptions::HLCol)));
  palette.setColor(QPalette::WindowText, OptionColor(hl_text_, OptionDefaultValue(WOptions::HLTCol)));
  PanHLColor->setPalette(palette);
}
