#include "ui/main_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>
#include <string_view>

#include "model/text_measure.h"
#include "platform/temp_files.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "readers/reader_chooser.h"
#include "ui/ansi_text.h"
#include "ui/application.h"
#include "ui/column_specs.h"
#include "ui/controls/grid.h"
#include "ui/controls/selection_button.h"
#include "ui/highlighter.h"
#include "ui/island_view.h"
#include "ui/model_access.h"
#include "ui/navigator.h"
#include "ui/panels/directory_panel.h"
#include "ui/prompt_service.h"
#include "ui/views/individual_view.h"
#include "ui/window_placement.h"

namespace {
const char* const kPageNames[14] = {"General", "Individual", "Family",  "Pedigree", "Descendants",
                                    "List",    "Islands",    "Internet", "Notes",   "Sources",
                                    "Objects", "Submitters", "Sender",  "Highlighted"};
const char* const kFindItemsGedcom = "Find Index:;Find REF:;Find Surname:;Find Given:";
const char* const kFindItemsOther = "Find Index:;Find RIN:;Find Surname:;Find Given:";

// Side panel pages: title and quick-help topic.
struct LeftPage {
  const char* title;
  int topic;
};
const LeftPage kLeftPages[4] = {{"Directory", 16}, {"File Search", 13}, {"Islands", 15},
                                {"Highlighting", 14}};

} // namespace

QString PageName(int page) {
  return page >= 0 && page < 14 ? QString::fromLatin1(kPageNames[page]) : QString();
}

QString FirstFileArgument(const QStringList& arguments) {
  for (const QString& a : arguments)
    if (!a.startsWith(QLatin1Char('-'))) return a;
  return {};
}

TDiziAppForm::TDiziAppForm(const WViewerProfile& profile, const QStringList& arguments,
                           QWidget* parent)
    : QMainWindow(parent), profile_(profile), arguments_(arguments) {
  setObjectName(QStringLiteral("DiziAppForm"));
  BuildActions();
  BuildMenus();
  BuildToolbar();
  BuildCentral();
  BuildStatusBar();
  FormCreate();
  // The idle action: command states and the option flush run whenever the
  // application is about to wait for new events.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
      if (!destroyed_) RunGuarded([this] { IdleUpdate(); });
    });
}

TDiziAppForm::~TDiziAppForm() { FormDestroy(); }

// ---------------------------------------------------------------- building

QAction* TDiziAppForm::Action(const QString& name) const {
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TDiziAppForm::BuildActions() {
  auto make = [this](const QString& name, const QString& text, auto handler) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    return a;
  };
  QAction* open = make(QStringLiteral("ActFileOpen"), QStringLiteral("&Open"), &TDiziAppForm::ActFileOpenExecute);
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  open->setToolTip(QStringLiteral("Open File"));
  open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  QAction* reload = make(QStringLiteral("ActReLoad"), QStringLiteral("&Reload"), &TDiziAppForm::ActReLoadExecute);
  reload->setToolTip(QStringLiteral("Reload the Genealogy File"));
  reload->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  QAction* raw = make(QStringLiteral("ActToolRaw"), QStringLiteral("Show RAW GEDCOM data"), &TDiziAppForm::ActToolRawExecute);
  raw->setCheckable(true);
  raw->setIconText(QStringLiteral("RAW"));
  raw->setToolTip(QStringLiteral("Show RAW GEDCOM data"));
  auto* exit = new QAction(QStringLiteral("E&xit"), this);
  exit->setObjectName(QStringLiteral("ActExit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);

  auto nav = [this](const QString& name, const QString& text, void (WIndScroll::*fn)()) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, fn] { RunGuarded([this, fn] { (navigator_->*fn)(); }); });
    return a;
  };
  QAction* back = nav(QStringLiteral("GoBack"), QStringLiteral("Back"), &WIndScroll::GoBack);
  back->setToolTip(QStringLiteral("Go back to previous individual"));
  back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  QAction* forward = nav(QStringLiteral("GoForward"), QStringLiteral("Forward"), &WIndScroll::GoForward);
  forward->setToolTip(QStringLiteral("Go forward to previous individual"));
  forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  QAction* next = nav(QStringLiteral("ActNextHighlighted"), QStringLiteral("Next Highlighted Individual"),
                      &WIndScroll::NextHighlighted);
  next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
  QAction* prev = nav(QStringLiteral("ActPrevHighlighted"), QStringLiteral("Previous Highlighted Individual"),
                      &WIndScroll::PrevHighlighted);
  prev->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));

  // Indexed by the page's tag: the View menu's caption, the toolbar
  // button's short text (its icon text, which the button keeps when the
  // action changes) and its hint.
  const char* const panelNames[4] = {"ActLeftDir", "actLeftSearch", "ActLeftIsland", "ActLeftHL"};
  const char* const panelMenu[4] = {"Directory Panel", "File Search Panel", "Islands Panel",
                                    "Highlighting Panel"};
  const char* const panelButton[4] = {"Dir", "Search", "Islands", "Highlight"};
  const char* const panelHint[4] = {"File Directory", "File Search Panel", "Islands Panel",
                                    "Highlighting Panel"};
  for (int tag = 0; tag < 4; ++tag) {
    auto* a = new QAction(QString::fromLatin1(panelMenu[tag]), this);
    a->setObjectName(QString::fromLatin1(panelNames[tag]));
    a->setIconText(QString::fromLatin1(panelButton[tag]));
    a->setToolTip(QString::fromLatin1(panelHint[tag]));
    connect(a, &QAction::triggered, this, [this, tag] { RunGuarded([this, tag] { ShowLeftPanelPage(tag, true); }); });
  }

  for (int tag = 1; tag <= 10; ++tag) {
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("MenuTab%1").arg(tag));
    a->setShortcut(QKeySequence(Qt::Key_F1 + tag));
    connect(a, &QAction::triggered, this, [this, tag] { RunGuarded([this, tag] { MenuTabClick(tag); }); });
    tab_actions_.push_back(a);
  }
  for (int n = 1; n <= 10; ++n) {
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("LastFile%1").arg(n));
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, n] { RunGuarded([this, n] { LastFileClick(n); }); });
    recent_[static_cast<size_t>(n - 1)] = a;
  }
}

void TDiziAppForm::BuildMenus() {
  file_menu_ = menuBar()->addMenu(QStringLiteral("&File"));
  if (profile_.OpenCommand) file_menu_->addAction(Action(QStringLiteral("ActFileOpen")));
  // The print dialog is bound to this item when the reports land.
  auto* print = file_menu_->addAction(QStringLiteral("Print"));
  print->setObjectName(QStringLiteral("ActMenuPrint"));
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  print->setEnabled(false);
  file_menu_->addSeparator();
  if (profile_.RecentFiles) {
    for (QAction* a : recent_) file_menu_->addAction(a);
    file_menu_->addSeparator();
  }
  file_menu_->addAction(Action(QStringLiteral("ActExit")));

  // Copy and the find commands join these items as they land.
  QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
  edit->addAction(Action(QStringLiteral("ActNextHighlighted")));
  edit->addAction(Action(QStringLiteral("ActPrevHighlighted")));

  QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
  for (const char* name : {"ActLeftDir", "actLeftSearch", "ActLeftHL", "ActLeftIsland"}) {
    if (std::string_view(name) == "ActLeftDir" && !profile_.DirectoryPanel) continue;
    if (std::string_view(name) == "actLeftSearch" && !profile_.FileSearch) continue;
    view->addAction(Action(QString::fromLatin1(name)));
  }
  view->addSeparator();
  for (QAction* a : tab_actions_) view->addAction(a);

  // Options, the self-viewing file and the updates check land here.
  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
  tools->addAction(Action(QStringLiteral("ActToolRaw")));
  // The Help menu (manual, quick help, about box) lands with the help service.
  menuBar()->addMenu(QStringLiteral("&Help"));
}

void TDiziAppForm::BuildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Main"));
  bar->setObjectName(QStringLiteral("MainToolBar"));
  bar->setMovable(false);
  bar->setIconSize(QSize(16, 16));
  // Left to right: Open | Back, Forward | the side panels | RAW | quick
  // find | Reload. Print, Copy and the self-viewing file take their places
  // between these groups when they land.
  if (profile_.OpenCommand) bar->addAction(Action(QStringLiteral("ActFileOpen")));
  bar->addSeparator();
  bar->addAction(Action(QStringLiteral("GoBack")));
  bar->addAction(Action(QStringLiteral("GoForward")));
  bar->addSeparator();
  // Directory, File Search, Highlighting, Islands (tags 0, 1, 3, 2).
  const std::pair<const char*, const char*> panels[4] = {{"ActLeftDir", "tbutFile"},
                                                         {"actLeftSearch", "tbutSearch"},
                                                         {"ActLeftHL", "tbutHighLighting"},
                                                         {"ActLeftIsland", "tbutIslands"}};
  for (const auto& [name, button] : panels) {
    if (std::string_view(name) == "ActLeftDir" && !profile_.DirectoryPanel) continue;
    if (std::string_view(name) == "actLeftSearch" && !profile_.FileSearch) continue;
    QAction* a = Action(QString::fromLatin1(name));
    bar->addAction(a);
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
      b->setObjectName(QString::fromLatin1(button));
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
  }
  bar->addSeparator();
  QAction* raw = Action(QStringLiteral("ActToolRaw"));
  bar->addAction(raw);
  if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(raw))) {
    b->setObjectName(QStringLiteral("TButActualGEDData"));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
  bar->addSeparator();
  // The quick-find field and its commands land here; its type button is
  // already part of the window state.
  quick_find_type_ = new WSelectionButton(bar);
  quick_find_type_->setObjectName(QStringLiteral("QuickFindType"));
  quick_find_type_->setFixedHeight(22);
  quick_find_type_->setMinimumWidth(90);
  quick_find_type_->SetUpdateCaption(true);
  quick_find_type_->SetItemString(QString::fromLatin1(kFindItemsOther));
  connect(quick_find_type_, &WSelectionButton::ItemChange, this,
          [this] { SetQuickFindMode(quick_find_type_->ItemSelected()); });
  bar->addWidget(quick_find_type_);
  bar->addSeparator();
  bar->addAction(Action(QStringLiteral("ActReLoad")));
}

void TDiziAppForm::BuildLeftPanel() {
  left_panel_ = new QWidget(splitter_);
  left_panel_->setObjectName(QStringLiteral("panLeftPanel"));
  left_panel_->setMinimumWidth(80);
  auto* layout = new QVBoxLayout(left_panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  left_notebook_ = new QStackedWidget(left_panel_);
  left_notebook_->setObjectName(QStringLiteral("nbLeftPanel"));
  layout->addWidget(left_notebook_);
  for (int tag = 0; tag < 4; ++tag) {
    auto* page = new QWidget(left_notebook_);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto* title = new QWidget(page);
    title->setAutoFillBackground(true);
    QPalette pal = title->palette();
    pal.setColor(QPalette::Window, QColor(10, 36, 106));
    pal.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(pal);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(4, 1, 3, 1);
    auto* label = new QLabel(QString::fromLatin1(kLeftPages[tag].title), title);
    label->setFont(GridFont(8));
    titleLayout->addWidget(label, 1);
    auto* closeButton = new QToolButton(title);
    closeButton->setObjectName(QStringLiteral("LeftPanelClose%1").arg(tag));
    closeButton->setText(QStringLiteral("x"));
    closeButton->setAutoRaise(true);
    closeButton->setFixedSize(16, 16);
    connect(closeButton, &QToolButton::clicked, left_panel_, &QWidget::hide);
    titleLayout->addWidget(closeButton);
    pageLayout->addWidget(title);
    if (tag == 0) {
      directory_panel_ = new TDirectoryPanel(page);
      directory_panel_->setObjectName(QStringLiteral("panDirectory"));
      connect(directory_panel_, &TDirectoryPanel::FileChosen, this,
              [this](const QString& path) { RunGuarded([this, path] { FileListBoxChange(path); }); });
      pageLayout->addWidget(directory_panel_, 1);
    } else {
      // The file search (1), islands list (2) and highlighting editor (3)
      // land on these pages.
      pageLayout->addStretch(1);
    }
    left_notebook_->addWidget(page);
  }
}

void TDiziAppForm::BuildCentral() {
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("LeftSplitter"));
  splitter_->setChildrenCollapsible(false);
  BuildLeftPanel();
  main_area_ = new QWidget(splitter_);
  main_area_->setObjectName(QStringLiteral("panMainArea"));
  auto* layout = new QVBoxLayout(main_area_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  navigator_ = new WIndScroll(main_area_);
  navigator_->setObjectName(QStringLiteral("IndScroll"));
  connect(navigator_, &WIndScroll::Changed, this, [this] { RunGuarded([this] { IndScrollChange(); }); });
  layout->addWidget(navigator_);
  tabs_ = new QTabBar(main_area_);
  tabs_->setObjectName(QStringLiteral("TabControl"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  connect(tabs_, &QTabBar::currentChanged, this, [this] { RunGuarded([this] { TabControlChange(); }); });
  layout->addWidget(tabs_);
  notebook_ = new QStackedWidget(main_area_);
  notebook_->setObjectName(QStringLiteral("NBMain"));
  notebook_->setFrameShape(QFrame::StyledPanel);
  for (int page = 0; page <= 12; ++page) {
    if (page == PageIndividual) {
      individual_page_ = new TIndividualPage(notebook_);
      connect(individual_page_, &TIndividualPage::IndividualChosen, this,
              [this](int n) { RunGuarded([this, n] { navigator_->SetActiveIndividual(n); }); });
      connect(individual_page_, &TIndividualPage::OptionChanged, this,
              [this] { RunGuarded([this] { RefreshActiveView(); }); });
      notebook_->addWidget(individual_page_);
      continue;
    }
    // The other views fill these pages as they land.
    auto* empty = new QWidget(notebook_);
    empty->setObjectName(QStringLiteral("NBMainPage%1").arg(page));
    notebook_->addWidget(empty);
  }
  layout->addWidget(notebook_, 1);
  splitter_->addWidget(left_panel_);
  splitter_->addWidget(main_area_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
}

void TDiziAppForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(true);
  const int widths[5] = {0, 70, 70, 70, 80};
  for (int n = 0; n < 5; ++n) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(n));
    label->setMinimumWidth(widths[n]);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (n == 0)
      bar->addWidget(label, 1);
    else
      bar->addPermanentWidget(label);
    status_[static_cast<size_t>(n)] = label;
  }
}

QLabel* TDiziAppForm::StatusPanel(int n) const {
  return n >= 0 && n < 5 ? status_[static_cast<size_t>(n)] : nullptr;
}

QAction* TDiziAppForm::RecentFileAction(int n) const {
  return n >= 1 && n <= 10 ? recent_[static_cast<size_t>(n - 1)] : nullptr;
}

// -------------------------------------------------------------- life cycle

void TDiziAppForm::FormCreate() {
  // 1. Hints stay up long; the status bar does not echo them.
  setToolTipDuration(30000);
  BuildQuickHelpTopics();
  CreateNetDirect();
  CreateBrowser();
  // 5. The help file is found by the help service in the program folder.
  // 6. Dates are always formatted with fixed patterns, never the locale's.
  ApplyOptionsToWindow();
  RegisterFileAssociation();
  // 9. Temporary files left by an instance that ended abnormally; a
  //    failure here must not keep the window from opening.
  try {
    DeleteStaleTempFiles();
  } catch (const std::exception&) {
  }
  setWindowTitle(profile_.Caption);
  InitWindowState();
  BuildTabStrip();
  LoadColumnSets();
  ApplyColumnWidths();
  // 14.
  notebook_->setCurrentIndex(PageGeneral);
  RawDataMode = false;
  Action(QStringLiteral("ActToolRaw"))->setChecked(false);
  SwitchNotePages();
  // 15.
  SetupGridHeaders();
  ApplyFontSizes();
  // 16.
  HighlightGroup.reset();
  navigator_->AttachHighlighter(nullptr);
  FirstTabOnBuild = false;
  // 17.
  left_panel_->hide();
  setAcceptDrops(true);
  // 18.
  if (WOptions::GetOptionBool(WOptions::OpenLastFile)) RestoreLayout();
}

void TDiziAppForm::RestoreLayout() {
  // Values from a hand-edited ini are clamped to what the window has.
  const int tabCount = tabs_->count();
  const int tab = std::clamp(WOptions::GetOptionInt(WOptions::LastTab), 0, std::max(0, tabCount - 1));
  {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tab);
  }
  TabControlChange();
  left_panel_->setVisible(WOptions::GetOptionBool(WOptions::LastPanelState));
  restored_panel_width_ = std::clamp(WOptions::GetOptionInt(WOptions::LastPanelWidth), 80, 100000);
  ApplyPanelWidth();
  LeftPanelPage = std::clamp(WOptions::GetOptionInt(WOptions::LastPanel), 0, 3);
  left_notebook_->setCurrentIndex(LeftPanelPage);
  // The process never changes directory: the panel keeps its own folder.
  const std::string lastDir = WOptions::GetOption(WOptions::LastDir);
  if (!lastDir.empty()) directory_panel_->SetDirectory(PathToQString(lastDir));
}

void TDiziAppForm::ApplyPanelWidth() {
  if (restored_panel_width_ <= 0) return;
  // Never more than half the window, so a hand-edited width cannot squeeze
  // the views out of sight.
  const int width = std::min(restored_panel_width_, std::max(80, this->width() / 2));
  splitter_->setSizes({width, std::max(1, this->width() - width)});
}

void TDiziAppForm::BuildQuickHelpTopics() {
  // The quick-help table lands with the quick-help dialogs.
}

void TDiziAppForm::CreateNetDirect() {
  // The updates-and-news component and its check at start land here.
}

void TDiziAppForm::CreateBrowser() {
  // The Internet page's browser is created here when it lands.
}

void TDiziAppForm::ApplyOptionsToWindow() {
  // The options that show and hide parts of the window land with the
  // commands; the Individual view's own boxes are applied now.
  individual_page_->ApplyOptions(OpenCollection ? OpenCollection->GetFileKind() : 0);
}

void TDiziAppForm::RegisterFileAssociation() {
  // The offer to become the GEDCOM viewer lands here.
}

void TDiziAppForm::InitWindowState() {
  OpenCollection.reset();
  quick_find_type_->SetItemSelected(std::clamp(WOptions::GetOptionInt(WOptions::QFind), 1, 4));
  QuickFindMode = 1;
  QuickFindBusy = false;
  HighlightedMode = false;
  FirstTabOnBuild = true;
  Loading = false;
  ResetFindState();
  ViewMode = 1;
  ChosenIslandRow = -1;
}

void TDiziAppForm::LoadColumnSets() {
  // The column sets themselves land with the list views; their
  // specifications are kept now so that they survive a run unchanged.
  ListColumnSpec =
      ReadableColumnSpecOr(IniReadString("List", "String", kDefaultListColumns), kDefaultListColumns);
  DesColumnSpec = ReadableColumnSpecOr(WOptions::GetOption(WOptions::DesColumns),
                                       WOptions::OptionDefault(WOptions::DesColumns));
  IslandColumnSpec = ReadableColumnSpecOr(WOptions::GetOption(WOptions::IslandColumns),
                                          WOptions::OptionDefault(WOptions::IslandColumns));
}

void TDiziAppForm::ApplyColumnWidths() {
  // The list grids' column widths land with the list views.
}

void TDiziAppForm::StoreColumnWidths() {
  // The list grids' column widths are stored here when they land.
}

void TDiziAppForm::SetupGridHeaders() {
  // The Individual grid's headers and widths are its page's; the other
  // views' grids are set up here as they land.
}

void TDiziAppForm::ApplyFontSizes() {
  const int s = WOptions::GetOptionInt(WOptions::FontSize);
  int h = WOptions::GetOptionInt(WOptions::GridHeight);
  if (IsLargeFonts()) h = static_cast<int>(std::lround(h * 1.25));
  individual_page_->SetFontSizes(s > 0 ? s : 8, h > 0 ? h : 14);
  navigator_->SetCaptionFontSize(s > 0 ? s : 8);
  TabControlResize();
}

void TDiziAppForm::ShowQuickHelp(int topic) {
  (void)topic; // The first-use quick-help dialogs land here.
}

void TDiziAppForm::SetDescendantsControls() {
  // The Descendants view's controls are set from the options here.
}

void TDiziAppForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  // Opening a file pumps events: run FormShow from the loop, not from
  // inside the show.
  QTimer::singleShot(0, this, [this] { RunGuarded([this] { FormShow(); }); });
}

void TDiziAppForm::FormShow() {
  if (shown_) return;
  shown_ = true;
  directory_panel_->SetFileMask(profile_.FileMask);
  ShowQuickHelp(1);
  SetDescendantsControls();
  LoadWindowPlacement(this, false);
  ApplyPanelWidth(); // the stored width, now against the window's own
  RebuildRecentMenu();
  const QString file = FirstFileArgument(arguments_);
  if (!file.isEmpty()) {
    OpenGenealogyFile(file, 0);
  } else if (WOptions::GetOptionBool(WOptions::LoadLastFile) &&
             !WOptions::GetOption(WOptions::File1).empty()) {
    const std::string last = WOptions::GetOption(WOptions::File1);
    if (!OpenGenealogyFile(PathToQString(last), 0)) {
      WOptions::RemoveRecentFile(last);
      RebuildRecentMenu();
    }
    RefreshActiveViewLight();
    navigator_->SetActiveIndividual(WOptions::GetOptionInt(WOptions::LastID));
  }
  ShowQuickHelp(16);
}

void TDiziAppForm::closeEvent(QCloseEvent* event) {
  if (Busy()) {
    // Never close on half-built state: close once the work has ended.
    close_pending_ = true;
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TDiziAppForm::FormClose() {
  WOptions::SetOptionInt(WOptions::LastID, navigator_->GetActiveIndividual());
  WOptions::SetOptionBool(WOptions::LastPanelState, !left_panel_->isHidden());
  WOptions::SetOptionInt(WOptions::LastPanel, LeftPanelPage);
  if (!left_panel_->isHidden()) WOptions::SetOptionInt(WOptions::LastPanelWidth, left_panel_->width());
  // The Sources and Family grids store their column widths here when they land.
  WOptions::SetOption(WOptions::LastDrive, QStringToPath(directory_panel_->Drive()));
  WOptions::SetOption(WOptions::LastDir, QStringToPath(directory_panel_->Directory()));
  // A running file search is stopped here when it lands.
}

void TDiziAppForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  SaveWindowPlacement(this);
  StoreColumnWidths();
  IniWriteString("List", "String", ListColumnSpec);
  WOptions::SetOption(WOptions::DesColumns, DesColumnSpec);
  WOptions::SetOption(WOptions::IslandColumns, IslandColumnSpec);
  ResetFindState();
  // Everything built on the collection goes first, the highlighting before
  // the collection it was computed on.
  navigator_->AttachHighlighter(nullptr);
  HighlightGroup.reset();
  navigator_->AttachCollection(nullptr);
  individual_page_->FillIndividualPage(nullptr, nullptr, 0, false);
  OpenCollection.reset();
  WOptions::WriteOptionsToIni();
}

void TDiziAppForm::IdleUpdate() {
  if (destroyed_) return;
  UpdateActions();
  WOptions::WriteOptionsToIni();
}

void TDiziAppForm::UpdateActions() {
  const bool open = OpenCollection != nullptr && !Loading;
  Action(QStringLiteral("ActReLoad"))->setEnabled(open);
  QAction* raw = Action(QStringLiteral("ActToolRaw"));
  raw->setEnabled(open && OpenCollection->GetFileKind() == FILE_KIND_GEDCOM);
  raw->setChecked(RawDataMode);
  Action(QStringLiteral("GoBack"))->setEnabled(navigator_->CanGoBack());
  Action(QStringLiteral("GoForward"))->setEnabled(navigator_->CanGoForward());
  // The two highlighted moves stay enabled: without a highlighting the
  // navigator itself ignores them.
  Action(QStringLiteral("ActLeftIsland"))->setEnabled(open);
  Action(QStringLiteral("ActLeftHL"))->setEnabled(open);
}

// ----------------------------------------------------------------- opening

bool TDiziAppForm::Busy() const {
  return Loading || (OpenCollection && IsCalculatingIslandsOf(OpenCollection.get()));
}

void TDiziAppForm::ResetFindState() {
  // The quick-find lists and positions are cleared here when they land.
}

void TDiziAppForm::PrepareFindLists() {
  // The four sortable find lists are built here when the quick find lands.
}

void TDiziAppForm::UpdateHighlightText() {
  // The highlight description under the tabs lands with the highlighting panel.
}

void TDiziAppForm::ImportTimerTimer() {
  // The import status in the status bar lands with the status timers.
}

void TDiziAppForm::SetQuickFindMode(int mode) { QuickFindMode = mode >= 1 && mode <= 4 ? mode : 1; }

void TDiziAppForm::SyncQuickFindText() {
  // The quick-find field follows the navigator here when it lands.
}

void TDiziAppForm::ForgetViewSelections() {
  // The Family, list, descendants and island views forget their selections
  // here as they land.
}

void TDiziAppForm::TearDownCollection(bool forgetSelections) {
  // Nothing may be left pointing at the collection once it is freed: the
  // navigator, the views' rows and the find lists let go first, and the
  // highlighting goes before the collection it was computed on.
  QuickFindBusy = false;
  ResetFindState();
  navigator_->AttachHighlighter(nullptr);
  navigator_->AttachCollection(nullptr);
  individual_page_->FillIndividualPage(nullptr, nullptr, 0, false);
  HighlightGroup.reset();
  if (OpenCollection) {
    OpenCollection.reset();
    if (forgetSelections) ForgetViewSelections();
  }
  UpdateHighlightText();
}

void TDiziAppForm::EndLoad() {
  ImportTimerTimer();
  main_area_->setEnabled(true);
  Loading = false;
  HideWaitDialog();
  if (close_pending_) {
    close_pending_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

bool TDiziAppForm::OpenGenealogyFile(const QString& path, int kind) {
  if (Busy() || path.isEmpty() || path == OpenFileName) return true;
  if (!QFileInfo(path).isFile()) {
    Prompts().ShowMessage(this, QStringLiteral("The file: ") + path +
                                    QStringLiteral("\rdoes not exist.  Please select another file."));
    return false;
  }
  // 3-10: tear down everything built on the previous file.
  QuickFindBusy = false;
  Loading = true;
  individual_page_->SetSelectedRow(1);
  StatsFileName.clear();
  StatsImporting.clear();
  navigator_->setEnabled(false);
  OpenFileName = path;
  setWindowTitle(profile_.Caption + QStringLiteral(" - ") + path);
  SetBusyCursor(true);
  bool busyCursor = true;
  auto busyOff = [&busyCursor] {
    if (busyCursor) SetBusyCursor(false);
    busyCursor = false;
  };
  ChosenIslandRow = -1;
  navigator_->setEnabled(true);
  TearDownCollection(true);
  main_area_->setEnabled(false);

  auto failed = [this] {
    OpenCollection.reset();
    navigator_->AttachCollection(nullptr);
    setWindowTitle(profile_.Caption);
    OpenFileName.clear();
    for (int n = 1; n <= 4; ++n) status_[static_cast<size_t>(n)]->clear();
  };

  QElapsedTimer elapsed;
  elapsed.start();
  ShowWaitDialog("Reading.  Please Wait...", false, true, static_cast<QWidget*>(this));
  try {
    std::string reason;
    auto collection = profile_.Chooser ? profile_.Chooser(QStringToPath(path), reason, static_cast<std::uint8_t>(kind))
                                       : OpenCollectionForFile(QStringToPath(path), reason, static_cast<std::uint8_t>(kind));
    if (!collection) {
      busyOff();
      failed();
      EndLoad();
      Prompts().ShowMessage(this, AnsiToQString(reason));
      RefreshActiveView();
      return false;
    }
    OpenCollection = std::move(collection);
    if (!OpenCollection->Open()) {
      busyOff();
      failed();
      EndLoad();
      RefreshActiveView();
      return false;
    }
    OpenCollection->AfterOpen();
  } catch (...) {
    // A reader's error: nothing half-loaded is kept.
    busyOff();
    failed();
    EndLoad();
    RefreshActiveView();
    ReportCurrentException();
    return false;
  }
  EndLoad();
  // 16-17: statistics and status counts.
  StatsFileName = QFileInfo(path).fileName();
  StatsImporting = QString::asprintf("%.3f seconds", static_cast<double>(elapsed.elapsed()) / 1000.0);
  WABSCollection& c = *OpenCollection;
  const bool tmg = c.GetFileKind() == FILE_KIND_TMG;
  status_[1]->setText(QString::fromStdString("I: " + FormatThousands(c.GetIndividualCount())));
  status_[2]->setText(QString::fromStdString("F: " + FormatThousands(c.GetMarriageCount())));
  status_[3]->setText(tmg ? QStringLiteral("N: N/A")
                          : QString::fromStdString("N: " + FormatThousands(c.GetNoteCount())));
  status_[4]->setText(QString::fromStdString("S: " + FormatThousands(c.GetSourceCount())));
  // 18. The Sources view's note caption is set here when it lands.
  ApplyOptionsToWindow();
  // The column sets are bound to the collection here when they land.
  InvalidateViews();
  navigator_->AttachCollection(OpenCollection.get());
  PrepareFindLists();
  // The highlighting editor is bound to the collection here when it lands.
  busyOff();
  if (profile_.RecentFiles) {
    WOptions::AddRecentFile(QStringToPath(path));
    RebuildRecentMenu();
  }
  const int selected = quick_find_type_->ItemSelected();
  quick_find_type_->SetItemString(
      QString::fromLatin1(c.GetFileKind() == FILE_KIND_GEDCOM ? kFindItemsGedcom : kFindItemsOther));
  quick_find_type_->SetItemSelected(selected);
  SetQuickFindMode(selected);
  SyncQuickFindText();
  return true;
}

void TDiziAppForm::RebuildRecentMenu() {
  for (int n = 1; n <= 10; ++n) {
    QAction* a = recent_[static_cast<size_t>(n - 1)];
    const QString path = PathToQString(WOptions::GetOption(WOptions::File1 + n - 1));
    a->setVisible(profile_.RecentFiles && !path.isEmpty());
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    a->setText(caption);
    a->setData(path);
  }
}

void TDiziAppForm::ActFileOpenExecute() {
  const QString file = Prompts().ChooseOpenFile(
      this, QStringLiteral("Open"), PathToQString(WOptions::GetOption(WOptions::OpenDir)),
      profile_.OpenFilter, QStringLiteral("ged"));
  if (file.isEmpty()) return;
  QString folder = QFileInfo(file).absolutePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  WOptions::SetOption(WOptions::OpenDir, QStringToPath(folder));
  OpenGenealogyFile(file, 0);
}

void TDiziAppForm::LastFileClick(int n) {
  QAction* a = RecentFileAction(n);
  if (!a) return;
  const QString path = a->data().toString();
  if (!path.isEmpty() && !OpenGenealogyFile(path, 0)) {
    WOptions::RemoveRecentFile(QStringToPath(path));
    RebuildRecentMenu();
  }
}

void TDiziAppForm::FileListBoxChange(const QString& path) {
  if (!Loading) OpenGenealogyFile(path, 0);
}

void TDiziAppForm::DropFiles(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    OpenGenealogyFile(url.toLocalFile(), 0);
    return; // further dropped files are ignored
  }
}

void TDiziAppForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TDiziAppForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  event->acceptProposedAction();
  // Opened after the drop has finished, so the source is not kept waiting
  // while the file loads.
  QTimer::singleShot(0, this, [this, urls] { RunGuarded([this, urls] { DropFiles(urls); }); });
}

void TDiziAppForm::ActReLoadExecute() {
  if (!OpenCollection || Busy()) return;
  const QString path = OpenFileName;
  const int active = navigator_->GetActiveIndividual();
  OpenFileName.clear();
  TearDownCollection(false);
  if (OpenGenealogyFile(path, 0)) {
    navigator_->SetActiveIndividual(active);
    return;
  }
  // The old file is gone and nothing replaced it: the window shows no file.
  setWindowTitle(profile_.Caption);
  for (int n = 1; n <= 4; ++n) status_[static_cast<size_t>(n)]->clear();
  RefreshActiveView();
}

// ------------------------------------------------------- tabs and pages

void TDiziAppForm::BuildTabStrip() {
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (int page : profile_.TabPages) tabs_->addTab(PageName(page));
  for (size_t i = 0; i < tab_actions_.size(); ++i) {
    const bool used = i < profile_.TabPages.size();
    tab_actions_[i]->setVisible(used);
    tab_actions_[i]->setEnabled(used);
    if (used) tab_actions_[i]->setText(PageName(profile_.TabPages[i]) + QStringLiteral(" Tab"));
  }
  tabs_->setCurrentIndex(FirstTabOnBuild || tabs_->count() < 2 ? 0 : 1);
  // A tab bar that is not shown yet does not tell its layout that its
  // height changed; without this it stays squeezed to nothing.
  tabs_->updateGeometry();
}

void TDiziAppForm::TabControlChange() {
  const int index = tabs_->currentIndex();
  if (index < 0 || index >= static_cast<int>(profile_.TabPages.size())) return;
  int page = profile_.TabPages[static_cast<size_t>(index)];
  HighlightedMode = page == PageHighlighted;
  if (HighlightedMode) page = PageList;
  notebook_->setCurrentIndex(page);
  RefreshActiveView();
  TabControlResize();
  WOptions::SetOptionInt(WOptions::LastTab, index);
}

void TDiziAppForm::MenuTabClick(int tag) {
  if (tag < 1 || tag > tabs_->count()) return;
  {
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tag - 1);
  }
  TabControlChange();
}

void TDiziAppForm::IndScrollChange() {
  RefreshActiveView();
  SyncQuickFindText();
}

void TDiziAppForm::RefreshActiveView() {
  switch (notebook_->currentIndex()) {
  case PageIndividual:
    individual_page_->FillIndividualPage(OpenCollection.get(), HighlightGroup.get(),
                                         navigator_->GetActiveIndividual(), Loading);
    break;
  default:
    // General, Family, Pedigree, Descendants, List, Islands, Internet and
    // Sources fill themselves here as they land.
    break;
  }
  // The Islands side panel refreshes its counts here when it lands.
}

void TDiziAppForm::RefreshActiveViewLight() {
  if (Loading) return;
  PageStale[PageHighlighted] = true;
  if (notebook_->currentIndex() == PageIndividual) RefreshActiveView();
}

void TDiziAppForm::InvalidateViews() { PageStale.fill(true); }

void TDiziAppForm::TabControlResize() {
  // The General, Family and List pages arrange themselves here as they land.
}

void TDiziAppForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  TabControlResize();
}

void TDiziAppForm::ActToolRawExecute() {
  if (!OpenCollection || OpenCollection->GetFileKind() != FILE_KIND_GEDCOM) {
    Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
    return;
  }
  RawDataMode = !RawDataMode;
  Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
  SwitchNotePages();
  RefreshActiveViewLight();
}

void TDiziAppForm::SwitchNotePages() {
  individual_page_->SetRawDataMode(RawDataMode);
  // The General, Submitter and Sources pages switch to record text here as
  // they land.
}

void TDiziAppForm::ShowLeftPanelPage(int tag, bool toggle) {
  if (tag < 0 || tag > 3) return;
  if (toggle && LeftPanelPage == tag)
    left_panel_->setVisible(left_panel_->isHidden());
  else
    left_panel_->show();
  LeftPanelPage = tag;
  left_notebook_->setCurrentIndex(tag);
  ShowQuickHelp(kLeftPages[tag].topic);
  // The islands page refreshes its counts here when it lands (tag 2).
}
