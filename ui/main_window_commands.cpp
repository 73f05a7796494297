// Commands: the actions with their handlers and enabling rules, the menus,
// the toolbar and the status bar.
#include "ui/main_window.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <string_view>

#include "readers/reader_chooser.h"
#include "ui/application.h"
#include "ui/controls/selection_button.h"
#include "ui/main_window_internal.h"
#include "ui/model_access.h"
#include "ui/navigator.h"

using namespace mainwindow;

// ---------------------------------------------------------------- building

QAction* TDiziAppForm::Action(const QString& name) const {
  // Looks only among the window's direct children, so an action must have the window itself as
  // parent to be found. Names match by exact case ("actLeftSearch" begins with a small letter),
  // and an unknown name gives nullptr.
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// For commands created outside BuildActions. The handler is moved into the connection and lives as
// long as the action does. Once destroyed_ is set, a trigger does nothing.
QAction* TDiziAppForm::AddCommand(const QString& name, const QString& text, std::function<void()> handler) {
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] {
    if (!destroyed_) RunGuarded(handler);
  });
  return a;
}

// Must run before BuildMenus and BuildToolbar: both fetch these actions by object name, and
// BuildMenus also walks recent_ and tab_actions_, which are filled here. An action is placed in no
// menu or toolbar at this stage.
void TDiziAppForm::BuildActions() {
  // Takes a pointer to a member function, so one lambda serves handlers that differ only in which
  // method they call. The inner lambda is what RunGuarded receives.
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
  // Qt flips a checkable action's mark before it sends triggered, so ActToolRawExecute has to set
  // the mark again from RawDataMode, which holds the real state.
  raw->setCheckable(true);
  raw->setIconText(QStringLiteral("RAW"));
  raw->setToolTip(QStringLiteral("Show RAW GEDCOM data"));
  auto* exit = new QAction(QStringLiteral("E&xit"), this);
  exit->setObjectName(QStringLiteral("ActExit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);

  // navigator_ is read when the action fires, not when it is connected, so the navigator may be
  // created after this method has run.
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
  // The tag is both the index into the four tables and the page number given to ShowLeftPanelPage,
  // so all four must keep the same order: 2 is Islands and 3 is Highlighting. The menu and toolbar
  // order is set separately, by name.
  for (int tag = 0; tag < 4; ++tag) {
    auto* a = new QAction(QString::fromLatin1(panelMenu[tag]), this);
    a->setObjectName(QString::fromLatin1(panelNames[tag]));
    a->setIconText(QString::fromLatin1(panelButton[tag]));
    a->setToolTip(QString::fromLatin1(panelHint[tag]));
    connect(a, &QAction::triggered, this, [this, tag] { RunGuarded([this, tag] { ShowLeftPanelPage(tag, true); }); });
  }

  // The key follows from the tag: MenuTab1 gets F1 + 1 = F2 and MenuTab10 gets F11, which leaves
  // F1 itself unused here. The actions start without a text.
  for (int tag = 1; tag <= 10; ++tag) {
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("MenuTab%1").arg(tag));
    a->setShortcut(QKeySequence(Qt::Key_F1 + tag));
    connect(a, &QAction::triggered, this, [this, tag] { RunGuarded([this, tag] { MenuTabClick(tag); }); });
    tab_actions_.push_back(a);
  }
  // The names count from 1 and the array from 0, so LastFile1 sits in slot 0 and LastFile10 in
  // slot 9. They start hidden, so the File menu shows no blank entries before a slot is given a
  // file.
  for (int n = 1; n <= 10; ++n) {
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("LastFile%1").arg(n));
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, n] { RunGuarded([this, n] { LastFileClick(n); }); });
    recent_[static_cast<size_t>(n - 1)] = a;
  }
}

// Needs the actions from BuildActions and adds ActMenuPrint itself, so that one name cannot be
// found until this method has run. The profile_ flags decide which entries appear; an action left
// out still exists and can still be looked up.
void TDiziAppForm::BuildMenus() {
  file_menu_ = menuBar()->addMenu(QStringLiteral("&File"));
  // Qt serves an action's shortcut only once the action has been added to a widget; being a child
  // of the window is not enough. Leaving Open out here therefore also withholds what this menu
  // would do for Ctrl+O.
  if (profile_.OpenCommand) file_menu_->addAction(Action(QStringLiteral("ActFileOpen")));
  // The print dialog (main_window_print.cpp).
  QAction* print = AddCommand(QStringLiteral("ActMenuPrint"), QStringLiteral("Print"),
                              [this] { ActToolPrintExecute(); });
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  // Disabled until UpdateActions finds an open collection. Qt ignores the shortcut of a disabled
  // action too, so Ctrl+P does nothing before then.
  print->setEnabled(false);
  file_menu_->addAction(print);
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
    // The string_view makes this a comparison of characters; comparing the two char pointers
    // directly would compare addresses.
    if (std::string_view(name) == "ActLeftDir" && !profile_.DirectoryPanel) continue;
    if (std::string_view(name) == "actLeftSearch" && !profile_.FileSearch) continue;
    view->addAction(Action(QString::fromLatin1(name)));
  }
  view->addSeparator();
  // Placing the tab actions in this menu also attaches their function keys to the window.
  for (QAction* a : tab_actions_) view->addAction(a);

  // Options, the self-viewing file and the updates check land here.
  QMenu* tools = menuBar()->addMenu(QStringLiteral("Tools"));
  tools->addAction(Action(QStringLiteral("ActToolRaw")));
  // The Help menu (manual, quick help, about box) lands with the help service.
  menuBar()->addMenu(QStringLiteral("&Help"));
}

// Relies on the actions from BuildActions. Panel buttons follow the same two profile_ flags as the
// View menu, so a panel switched off is missing from both places; a change to one set of
// conditions belongs in the other as well.
void TDiziAppForm::BuildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Main"));
  // Qt recognises toolbars by object name when it saves and restores a main window's layout, so
  // the name should stay stable.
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
    // The toolbar creates the button while adding the action, so it can be fetched only after
    // addAction. Text only makes it show the action's icon text, for example "Dir" instead of
    // "Directory Panel".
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
  // Connected after the items are set, so no change signalled during that setup reaches
  // SetQuickFindMode.
  connect(quick_find_type_, &WSelectionButton::ItemChange, this,
          [this] { SetQuickFindMode(quick_find_type_->ItemSelected()); });
  bar->addWidget(quick_find_type_);
  bar->addSeparator();
  bar->addAction(Action(QStringLiteral("ActReLoad")));
}

void TDiziAppForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(true);
  // Minimum widths in pixels. Panel 0 needs none because it is added with a stretch of 1 and takes
  // the space the other four leave.
  const int widths[5] = {0, 70, 70, 70, 80};
  for (int n = 0; n < 5; ++n) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(n));
    label->setMinimumWidth(widths[n]);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Permanent widgets sit at the right end and stay visible while Qt shows a temporary message;
    // panel 0 is an ordinary widget and may be covered by one.
    if (n == 0)
      bar->addWidget(label, 1);
    else
      bar->addPermanentWidget(label);
    status_[static_cast<size_t>(n)] = label;
  }
}

// Panels count from 0 to 4; any other number gives nullptr, which the caller must check for.
QLabel* TDiziAppForm::StatusPanel(int n) const {
  return n >= 0 && n < 5 ? status_[static_cast<size_t>(n)] : nullptr;
}

// Counts from 1 like the LastFile names, so 1 reads slot 0 and 10 reads slot 9. Anything outside 1
// to 10 gives nullptr.
QAction* TDiziAppForm::RecentFileAction(int n) const {
  return n >= 1 && n <= 10 ? recent_[static_cast<size_t>(n - 1)] : nullptr;
}

// Brings enabled and checked states in line with the window's state, so it has to be called again
// after that state changes. BuildActions must have run and navigator_ must exist, since neither is
// tested here.
void TDiziAppForm::UpdateActions() {
  // A collection that is still loading counts as not open, which keeps Reload, Print, RAW and two
  // of the panels disabled until loading ends.
  const bool open = OpenCollection != nullptr && !Loading;
  Action(QStringLiteral("ActReLoad"))->setEnabled(open);
  // Tested for null because this action comes from BuildMenus, unlike the others, which come from
  // BuildActions.
  if (QAction* print = Action(QStringLiteral("ActMenuPrint")))
    print->setEnabled(open);
  QAction* raw = Action(QStringLiteral("ActToolRaw"));
  // The test of open comes first and keeps GetFileKind from being called through a null
  // OpenCollection. With a collection of another kind open, Reload is enabled and RAW is not.
  raw->setEnabled(open && OpenCollection->GetFileKind() == FileKindGEDCOM);
  raw->setChecked(RawDataMode);
  Action(QStringLiteral("GoBack"))->setEnabled(navigator_->CanGoBack());
  Action(QStringLiteral("GoForward"))->setEnabled(navigator_->CanGoForward());
  // The two highlighted moves stay enabled: without a highlighting the
  // navigator itself ignores them.
  Action(QStringLiteral("ActLeftIsland"))->setEnabled(open);
  Action(QStringLiteral("ActLeftHL"))->setEnabled(open);
}

// Switches between raw and normal display. RawDataMode is the truth and the action's mark only
// follows it; setChecked does not send triggered, so setting the mark cannot start this handler
// again.
void TDiziAppForm::ActToolRawExecute() {
  if (!OpenCollection || OpenCollection->GetFileKind() != FileKindGEDCOM) {
    // The click has already flipped the mark, so a refused switch must put it back.
    Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
    return;
  }
  RawDataMode = !RawDataMode;
  Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
  // Both calls come after the flip, so whatever they read from RawDataMode is the new mode.
  SwitchNotePages();
  RefreshActiveViewLight();
}

