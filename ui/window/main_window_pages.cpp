// Pages and panels: the notebook of tab views and how pages are
// registered, the tab strip, the refresh of the page shown, raw-data mode
// and the side panel with its pages.
#include "ui/window/main_window.h"
#include "ui/controls/help_key.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/analysis/sorted_lists.h"
#include "ui/services/after_fill.h"
#include "ui/services/application.h"
#include "ui/dialogs/find_dialog.h"
#include "ui/dialogs/list_columns_dialog.h"
#include "ui/dialogs/quick_find_dialog.h"
#include "ui/services/prompt_service.h"
#include "ui/services/view_positions.h"
#include "ui/conditions/condition_editor.h"
#include "ui/controls/grid.h"
#include "ui/services/highlighter.h"
#include "ui/services/idle_moments.h"
#include "ui/window/main_window_internal.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/panels/directory_panel.h"
#include "ui/panels/file_search_panel.h"
#include "ui/panels/highlight_text_panel.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/panels/islands_panel.h"
#include "ui/views/descendants_view.h"
#include "ui/views/family_view.h"
#include "ui/views/general_view.h"
#include "ui/views/list_view.h"
#include "ui/views/individual_view.h"
#include "ui/views/islands_view.h"
#include "ui/views/pedigree_view.h"
#include "ui/views/sources_view.h"
#include "ui/views/internet_view.h"

using namespace mainwindow;

namespace {
// Indexed by page number. The notebook itself holds pages 0 to 12 only: the last name belongs to a
// tab that has no page of its own and is shown on the List page, see TabControlChange.
const char* const kPageNames[14] = {"General", "Individual", "Family",  "Pedigree", "Descendants",
                                    "List",    "Islands",    "Internet", "Notes",   "Sources",
                                    "Objects", "Submitters", "Sender",  "Highlighted"};
} // namespace

// A number outside 0 to 13 gives an empty string, so the table is not read past its end.
QString PageName(int page) {
  return page >= 0 && page < 14 ? QString::fromLatin1(kPageNames[page]) : QString();
}

// Runs from BuildCentral once splitter_ exists but before the navigator and the notebook do. The
// handlers connected here may name navigator_ because they run only later; nothing in this method
// may use it directly.
void TDiziAppForm::BuildLeftPanel() {
  left_panel_ = new QWidget(splitter_);
  left_panel_->setObjectName(QStringLiteral("panLeftPanel"));
  // No narrower than its first width: below it the condition rows of the
  // highlighting and search pages cut their option panels' labels.
  left_panel_->setMinimumWidth(150);
  auto* layout = new QVBoxLayout(left_panel_);
  layout->setContentsMargins(0, 0, 0, 0);
  left_notebook_ = new QStackedWidget(left_panel_);
  left_notebook_->setObjectName(QStringLiteral("nbLeftPanel"));
  layout->addWidget(left_notebook_);
  // The four pages are built alike: a title bar with a close button, and below it room for the
  // tool. The tools themselves are put in afterwards by SetLeftPanelContent, through the layouts
  // kept in left_layouts_.
  for (int tag = 0; tag < 4; ++tag) {
    auto* page = new QWidget(left_notebook_);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto* title = new QWidget(page);
    // A plain widget does not paint its palette's window colour unless told to; without this the
    // white title would stand on the panel's ordinary background.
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
    // Closes the whole side panel, not just this page. LeftPanelPage keeps its value, so asking
    // for the same page again with toggle set finds the panel hidden and shows it.
    connect(closeButton, &QToolButton::clicked, left_panel_, &QWidget::hide);
    titleLayout->addWidget(closeButton);
    pageLayout->addWidget(title);
    // The tag is the index for the layouts, the contents, the stacked pages and kLeftPages alike,
    // so the order in which pages are added here has to match that table.
    left_layouts_[static_cast<size_t>(tag)] = pageLayout;
    left_notebook_->addWidget(page);
  }
  // The side-panel tools, by tag.
  directory_panel_ = new TDirectoryPanel;
  directory_panel_->setObjectName(QStringLiteral("panDirectory"));
  connect(directory_panel_, &TDirectoryPanel::FileChosen, this,
          [this](const QString& path) { RunGuarded([this, path] { FileListBoxChange(path); }); });
  SetLeftPanelContent(0, directory_panel_);
  islands_panel_ = new TIslandsPanel(ChosenIslandRow);
  SetLeftPanelContent(2, islands_panel_);
  connect(islands_panel_, &TIslandsPanel::CalculateWanted, this, [this] { Action(QStringLiteral("ActCalculateIslands"))->trigger(); });
  // Another choice of islands can change which individuals the views and the find lists cover.
  // What was built for the old choice is dropped first and the pages are marked stale before the
  // refresh, because the page reads those marks while it fills.
  connect(islands_panel_, &TIslandsPanel::IslandChoiceChanged, this, [this] {
    ResetFindState();
    navigator_->ResetScroller();
    InvalidateViews();
    RefreshActiveView();
  });
  file_search_page_ = new TFileSearchPanel;
  // The search panel reaches the window only through these four callbacks: open a file and tell
  // whether that worked, ask whether a load is running, go to an individual, and write to the
  // first status panel.
  file_search_page_->SetHost({[this](const QString& path) { return RunGuardedOpen(path); },
                              [this] { return Loading; },
                              [this](int n) { RunGuarded([this, n] { navigator_->SetActiveIndividual(n); }); },
                              [this](const QString& text) {
                                StatusPanel(0)->setText(text);
                                // Painted at once rather than at the next turn of the event loop,
                                // so the text shows even while the search keeps the loop from
                                // running.
                                StatusPanel(0)->repaint();
                              }});
  // A close put off because work was running gets another chance when a search ends.
  connect(file_search_page_, &TFileSearchPanel::SearchEnded, this, [this] { CloseWhenIdle(); });
  SetLeftPanelContent(1, file_search_page_);
  // The strip under the tab views is made here, with the page that fills it.
  hl_text_ = new THighlightTextPanel;
  // The strip hl_text_ has no parent yet at this point; BuildCentral moves it under the notebook,
  // so BuildLeftPanel has to run before that step.
  highlighting_page_ = new THighlightingPanel(*this, hl_text_);
  SetLeftPanelContent(3, highlighting_page_);
  // The individual panels' chooser: the Quick Find dialog over the file.
  highlighting_page_->Editor()->SetIndividualPicker([this](QWidget*, const WHLFindContext&, int& individual) {
    // RunQuickFind gives 0 when the dialog is cancelled or no file can be searched. The picker
    // then returns false and leaves the caller's individual as it was.
    const int chosen = RunQuickFind(individual);
    if (chosen <= 0) return false;
    individual = chosen;
    return true;
  });
}

// Puts a tool under the title bar of one side page, replacing the tool already there. A tag
// outside 0 to 3 or a null widget is ignored. The page's layout takes the widget into its parent's
// ownership.
void TDiziAppForm::SetLeftPanelContent(int tag, QWidget* content) {
  if (tag < 0 || tag > 3 || !content) return;
  const auto t = static_cast<size_t>(tag);
  if (left_contents_[t]) {
    left_layouts_[t]->removeWidget(left_contents_[t]);
    // Deleted from the event loop, not here, so a tool can be replaced even from a handler of one
    // of its own signals.
    left_contents_[t]->deleteLater();
  }
  left_contents_[t] = content;
  // The stretch of 1 gives the tool all the height the title bar leaves.
  left_layouts_[t]->addWidget(content, 1);
}

// Null for a tag out of range as well as for a page whose tool has not been set.
QWidget* TDiziAppForm::LeftPanelContent(int tag) const {
  return tag >= 0 && tag <= 3 ? left_contents_[static_cast<size_t>(tag)] : nullptr;
}

// Puts a view into the notebook in place of whatever holds that page number, a placeholder or an
// earlier view, and connects its requests to the window. Views ask by signal, and the window moves
// the navigator or refreshes. A null view or a number outside 0 to 12 is ignored.
void TDiziAppForm::RegisterPage(int page, TViewPage* view) {
  if (page < 0 || page > 12 || !view) return;
  const auto p = static_cast<size_t>(page);
  // Both must be read before the insertion, which shifts the indexes. For page 4 the new view
  // lands at 4 and the old widget moves to 5; removing the old one brings the later pages back, so
  // index and page number stay equal.
  QWidget* old = notebook_->widget(page);
  const bool current = notebook_->currentIndex() == page;
  notebook_->insertWidget(page, view);
  if (old) {
    notebook_->removeWidget(old);
    old->deleteLater();
  }
  // Removing the old widget makes the notebook choose another current page if the old one was
  // showing, so the choice is put back.
  if (current) notebook_->setCurrentIndex(page);
  pages_[p] = view;
  // The view does not change the individual itself: the navigator does, and its Changed signal
  // comes back through IndScrollChange, which refreshes the page shown.
  connect(view, &TViewPage::IndividualChosen, this,
          [this](int n) { RunGuarded([this, n] { navigator_->SetActiveIndividual(n); }); });
  connect(view, &TViewPage::FatherChosen, this, [this] { RunGuarded([this] { navigator_->GoToFather(); }); });
  connect(view, &TViewPage::MotherChosen, this, [this] { RunGuarded([this] { navigator_->GoToMother(); }); });
  connect(view, &TViewPage::OptionChanged, this, [this] { RunGuarded([this] { RefreshActiveView(); }); });
  connect(view, &TViewPage::LightRefreshWanted, this,
          [this] { RunGuarded([this] { RefreshActiveViewLight(); }); });
  // Only the page the user sees, filled for its file, shows its topic; a
  // page emptied before its file goes, or filled out of sight, does not.
  connect(view, &TViewPage::QuickHelpWanted, this, [this, page](int topic) {
    if (!clearing_pages_ && notebook_->currentIndex() == page) ShowQuickHelp(topic);
  });
  connect(view, &TViewPage::LeftPanelWanted, this, [this](int tag) { ShowLeftPanelPage(tag, false); });
}

// Null also for a page that still holds its placeholder, so callers have to test the result before
// use.
TViewPage* TDiziAppForm::Page(int page) const {
  return page >= 0 && page <= 12 ? pages_[static_cast<size_t>(page)] : nullptr;
}

// Gathers what a page needs for one fill. The collection and highlighter are plain pointers the
// page does not own; TearDownCollection has the pages filled with an empty context before either
// is freed. Stale marks, lists and subject are the window's own objects, shared by pointer, while
// the flags and the active individual are copies taken now.
WViewContext TDiziAppForm::ViewContext() {
  WViewContext c;
  c.Collection = OpenCollection.get();
  c.Highlighter = HighlightGroup.get();
  c.Active = navigator_->GetActiveIndividual();
  c.Loading = Loading;
  c.RawDataMode = RawDataMode;
  c.HighlightedMode = HighlightedMode;
  c.PageStale = &PageStale;
  c.Lists = &Lists;
  c.Subject = &Subject;
  c.StatsFileName = StatsFileName;
  c.StatsImporting = StatsImporting;
  return c;
}

// Builds the window's centre: side panel on the left; navigator, tabs, notebook and highlight
// strip on the right. The order matters: the side panel makes the strip placed at the end, the
// notebook needs its placeholders before a view is registered, and the Internet page is given the
// navigator.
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
  SetHelpContext(navigator_, 2070);
  connect(navigator_, &WIndScroll::Changed, this, [this] { RunGuarded([this] { IndScrollChange(); }); });
  layout->addWidget(navigator_);
  tabs_ = new QTabBar(main_area_);
  tabs_->setObjectName(QStringLiteral("TabControl"));
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  // The notebook does not exist yet here. That does no harm because the tab bar is still empty and
  // BuildTabStrip fills it with its signals blocked.
  connect(tabs_, &QTabBar::currentChanged, this, [this] { RunGuarded([this] { TabControlChange(); }); });
  layout->addWidget(tabs_);
  notebook_ = new QStackedWidget(main_area_);
  notebook_->setObjectName(QStringLiteral("NBMain"));
  notebook_->setFrameShape(QFrame::StyledPanel);
  // Every page starts as an empty placeholder; the views replace theirs.
  for (int page = 0; page <= 12; ++page) {
    // With a widget in place for each number from 0 to 12, notebook index and page number agree
    // from the start; RegisterPage relies on that. A page for which no view is registered stays
    // blank.
    auto* empty = new QWidget(notebook_);
    empty->setObjectName(QStringLiteral("NBMainPage%1").arg(page));
    notebook_->addWidget(empty);
  }
  // The tab views, by notebook page. Each is a TViewPage filled from the
  // view context; a new view is created and registered here.
  individual_page_ = new TIndividualPage;
  RegisterPage(PageIndividual, individual_page_);
  RegisterPage(PageGeneral, new TGeneralPage);
  RegisterPage(PageFamily, new TFamilyPage);
  RegisterPage(PagePedigree, new TPedigreePage);
  descendants_page_ = new TDescendantsPage;
  RegisterPage(PageDescendants, descendants_page_);
  connect(descendants_page_, &TDescendantsPage::ColumnsWanted, this,
          [this](WListColumns* set) { RunGuarded([this, set] { EditColumns(set); }); });
  auto* list = new TListPage;
  RegisterPage(PageList, list);
  // The list asks for a search starting at an individual. The dialog's answer moves the list only,
  // not the navigator; 0, a cancelled search, leaves it where it was.
  connect(list, &TListPage::QuickFindWanted, this, [this, list](int start) {
    RunGuarded([this, list, start] {
      const int chosen = RunQuickFind(start);
      if (chosen > 0) list->MoveListToIndividual(chosen, list->ListIndGrid()->RowCount());
    });
  });
  connect(list, &TListPage::ColumnsWanted, this,
          [this](WListColumns* set) { RunGuarded([this, set] { EditColumns(set); }); });
  islands_page_ = new TIslandsPage;
  RegisterPage(PageIslands, islands_page_);
  // The buttons on the islands page and on the side panel both go through this command, so there
  // is one path to the calculation and one enabled state, set in UpdateIslandActions.
  AddCommand(QStringLiteral("ActCalculateIslands"), QStringLiteral("Calculate"), [this] { ActCalculateIslandsExecute(); });
  connect(islands_page_, &TIslandsPage::CalculateWanted, this, [this] { Action(QStringLiteral("ActCalculateIslands"))->trigger(); });
  connect(islands_page_, &TIslandsPage::ExportWanted, this, [this] { Action(QStringLiteral("ActExportIslands"))->trigger(); });
  connect(islands_page_, &TIslandsPage::ColumnsWanted, this,
          [this](WListColumns* set) { RunGuarded([this, set] { EditColumns(set); }); });
  RegisterPage(PageSources, new TSourcesPage);
  internet_page_ = new TInternetPage(navigator_);
  RegisterPage(PageInternet, internet_page_);
  // Comes after the built-in views, so a page registered from here takes the place of a built-in
  // one with the same number.
  Hooks().AddPages(*this);
  layout->addWidget(notebook_, 1);
  hl_text_->setParent(main_area_);
  layout->addWidget(hl_text_);
  // Hidden explicitly, or it would appear together with the window.
  hl_text_->hide();
  splitter_->addWidget(left_panel_);
  splitter_->addWidget(main_area_);
  // When the window is widened the extra width goes to the main area and the side panel keeps its
  // own.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  setCentralWidget(splitter_);
}

// ------------------------------------------------------- tabs and pages

void TDiziAppForm::BuildTabStrip() {
  // Each tab added or removed could otherwise report a new current tab and run TabControlChange,
  // refreshing half-built pages and overwriting the remembered tab. The price is that the notebook
  // does not follow the tab chosen below until TabControlChange is run.
  const QSignalBlocker block(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (int page : profile_.TabPages) tabs_->addTab(PageName(page));
  // There is a fixed set of menu actions and a varying number of tabs. With five tabs, actions 0
  // to 4 take the tabs' names and the rest are hidden, and disabled too so that a shortcut cannot
  // trigger them.
  for (size_t i = 0; i < tab_actions_.size(); ++i) {
    const bool used = i < profile_.TabPages.size();
    tab_actions_[i]->setVisible(used);
    tab_actions_[i]->setEnabled(used);
    if (used) tab_actions_[i]->setText(PageName(profile_.TabPages[i]) + QStringLiteral(" Tab"));
  }
  // The condition covers both tests: the first tab is taken if asked for or if there is no second
  // one, otherwise the second.
  tabs_->setCurrentIndex(FirstTabOnBuild || tabs_->count() < 2 ? 0 : 1);
  // A tab bar that is not shown yet does not tell its layout that its
  // height changed; without this it stays squeezed to nothing.
  tabs_->updateGeometry();
}

// Turns the tab index into a page number through the profile's list, as tabs may leave pages out
// or order them differently. An index of -1, which an empty tab bar has, is ignored.
void TDiziAppForm::TabControlChange() {
  const int index = tabs_->currentIndex();
  if (index < 0 || index >= static_cast<int>(profile_.TabPages.size())) return;
  int page = profile_.TabPages[static_cast<size_t>(index)];
  // The highlighted list is the List page filled in another mode. The flag has to be set before
  // the refresh, since ViewContext passes it to the page and RefreshActiveView uses it to decide
  // on the busy timer.
  HighlightedMode = page == PageHighlighted;
  if (HighlightedMode) page = PageList;
  notebook_->setCurrentIndex(page);
  RefreshActiveView();
  TabControlResize();
  // The tab's position is stored, not the page number, so the value only has meaning with the same
  // list of tabs.
  WOptions::SetOptionInt(WOptions::LastTab, index);
}

// The tag counts from 1: tag 1 is tab index 0. Tags beyond the tabs in use are ignored.
void TDiziAppForm::MenuTabClick(int tag) {
  if (tag < 1 || tag > tabs_->count()) return;
  {
    // The tab bar reports only a real change of tab. Blocking it and calling TabControlChange by
    // hand makes the switch run exactly once, also when the chosen tab is already the current one.
    const QSignalBlocker block(tabs_);
    tabs_->setCurrentIndex(tag - 1);
  }
  TabControlChange();
}

// The one place the window follows a change of individual, whether it came from a view, a search
// or the navigator itself.
void TDiziAppForm::IndScrollChange() {
  RefreshActiveView();
  SyncQuickFindText();
  // Back and Forward follow the navigator's history.
  RequestIdleUpdate();
}

namespace {
// The pages whose fill may calculate for long (the highlighted list, the
// islands) run the busy timer meanwhile.
class WBusyTimerScope {
public:
  // With on false no window is kept and the destructor does nothing, so the caller can declare the
  // scope without a condition of its own.
  WBusyTimerScope(TDiziAppForm& window, bool on) : window_(on ? &window : nullptr) {
    if (window_) window_->StartBusyTimer();
  }
  // Being in the destructor, the stop also happens when the fill ends with an exception.
  ~WBusyTimerScope() {
    if (window_) window_->StopBusyTimer();
  }
  // A copy would stop the timer a second time.
  WBusyTimerScope(const WBusyTimerScope&) = delete;
  WBusyTimerScope& operator=(const WBusyTimerScope&) = delete;

private:
  TDiziAppForm* window_;
};
} // namespace

void TDiziAppForm::RefreshActiveView() {
  // A file changed on disk is not read again: the views keep what they show.
  if (!FileOnDiskUnchanged()) return;
  // A page that fills while the loop runs (the highlighted list) holds the
  // conditions until it is done.
  const int shown = notebook_->currentIndex();
  // The three scopes end in reverse order: the busy timer stops, the hold on the conditions is
  // released, and the fill scope goes last, so what waits for the end of the fill comes after the
  // rest.
  if (TViewPage* page = Page(shown)) {
    // Its quick help and messages wait until the page is filled.
    const WFillScope filling;
    const WHighlightReadScope reading(*highlighting_page_);
    const WBusyTimerScope busy(*this, (shown == PageList && HighlightedMode) || shown == PageIslands);
    page->FillPage(ViewContext());
  }
  // The island counts are brought up to date only while their page is on show; ShowLeftPanelPage
  // does it when the page is opened later.
  if (!left_panel_->isHidden() && LeftPanelPage == 2) RefreshIslandPanel();
  // Must stay outside the block above: Busy() counts a page reading the highlighting as work, so a
  // pending close would be put off again if the scopes were still alive.
  CloseWhenIdle();
}

// The smaller refresh, used when the highlighting has changed but the individual and the file have
// not. It asks the page for FillPageLight instead of a whole fill.
void TDiziAppForm::RefreshActiveViewLight() {
  if (Loading || !FileOnDiskUnchanged()) return;
  // Only the highlighted list depends on the highlighting for its contents here, so it alone is
  // marked; the marks of the other pages stay as they are.
  PageStale[PageHighlighted] = true;
  const int shown = notebook_->currentIndex();
  if (TViewPage* page = Page(shown)) {
    const WFillScope filling;
    const WHighlightReadScope reading(*highlighting_page_);
    const WBusyTimerScope busy(*this, (shown == PageList && HighlightedMode) || shown == PageIslands);
    page->FillPageLight(ViewContext());
  }
  if (!left_panel_->isHidden() && LeftPanelPage == 2) islands_panel_->ShowIslandCounts();
  CloseWhenIdle();
}

// Only sets the marks. Nothing is redrawn until a refresh, so callers that want to see the change
// call RefreshActiveView after it.
void TDiziAppForm::InvalidateViews() { PageStale.fill(true); }

void TDiziAppForm::TabControlResize() {
  // The area inside the notebook's frame is what a page really gets; laid
  // out to the frame's outside, the right-hand controls ran under the frame.
  if (TViewPage* page = Page(notebook_->currentIndex()))
    page->ArrangePage(notebook_->contentsRect().width(), notebook_->contentsRect().height());
}

void TDiziAppForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  TabControlResize();
  UpdateHighlightText();
}

// Goes to all registered pages, not just the one shown, so a page opened later is already in the
// right mode.
void TDiziAppForm::SwitchNotePages() {
  for (TViewPage* page : pages_)
    if (page) page->SetRawDataMode(RawDataMode);
}

// Shows a side page. With toggle set, asking for the page already chosen hides the panel or brings
// it back; asking for another page always shows it. With page 2 open, toggling 2 hides the panel
// while toggling 3 switches to page 3.
void TDiziAppForm::ShowLeftPanelPage(int tag, bool toggle) {
  if (tag < 0 || tag > 3) return;
  if (toggle && LeftPanelPage == tag)
    left_panel_->setVisible(left_panel_->isHidden());
  else
    left_panel_->show();
  // Set after the test above, which compares with the page chosen before.
  LeftPanelPage = tag;
  left_notebook_->setCurrentIndex(tag);
  ShowQuickHelp(kLeftPages[tag].topic);
  if (tag == 2) RefreshIslandPanel();
}

// ------------------------------------------------------------- islands

void TDiziAppForm::RefreshIslandPanel() {
  ::UpdateIslandCounts(OpenCollection.get(), Loading, false, this);
  islands_panel_->SetCollection(OpenCollection.get(), Loading);
}

// Brings the counts up to date and then shows them in both places, the islands page and the side
// panel. The counting comes first because both displays read its result.
void TDiziAppForm::UpdateIslandCounts(bool force) {
  ::UpdateIslandCounts(OpenCollection.get(), Loading, force, this);
  islands_page_->ShowIslandCounts();
  islands_panel_->SetCollection(OpenCollection.get(), Loading);
  // "Calculate", "Use Islands" and "Export Islands" follow the islands.
  RequestIdleUpdate();
}

void TDiziAppForm::ActCalculateIslandsExecute() {
  // Busy() includes a calculation of this collection's islands, so the command cannot start a
  // second one while the first lets the event loop run.
  if (!OpenCollection || Busy()) return;
  UpdateIslandCounts(true);
  RefreshActiveView();
}

// The side panel decides whether the islands can be calculated, and the command and the islands
// page copy its answer. The panel therefore has to be given the current collection and loading
// state before its button is read.
void TDiziAppForm::UpdateIslandActions() {
  islands_panel_->FollowCollection(OpenCollection.get(), Loading);
  islands_panel_->UpdateActions();
  const bool enabled = islands_panel_->CalculateButton()->isEnabled();
  Action(QStringLiteral("ActCalculateIslands"))->setEnabled(enabled);
  ShowCalculateState(islands_page_->CalculateButton(), enabled);
  // After the open, the command's rule governs "Export Islands".
  islands_page_->ExportButton()->setEnabled(Action(QStringLiteral("ActExportIslands"))->isEnabled());
}

// Makes the four find lists when first needed and hands out plain pointers to them. The lists stay
// in Lists and are freed by TearDownCollection, so a result must not be kept past the open file.
// With no file, the result is empty.
WFindLists TDiziAppForm::FindLists() {
  WABSCollection* c = OpenCollection.get();
  if (!c) return {};
  const int count = ViewCountOf(c);
  for (auto* list : {&Lists.CustomIDFindList, &Lists.SurnameFindList, &Lists.FullNameFindList, &Lists.IDFindList})
    if (!*list) *list = std::make_unique<WColSortIterator>(std::string(), c, count);
  return {Lists.CustomIDFindList.get(), Lists.SurnameFindList.get(), Lists.FullNameFindList.get(),
          Lists.IDFindList.get()};
}

// Returns the chosen individual, or 0 when there is no file, a load is running or the dialog was
// cancelled; callers test for a result above 0.
int TDiziAppForm::RunQuickFind(int start) {
  if (!OpenCollection || Loading) return 0;
  // The dialog works on the open collection and its lists. The question about a file changed on
  // disk waits until a modal dialog has gone, so a reload from there does not free them under it.
  TdlgQuickFind dialog(this, FindLists(), HighlightGroup.get(), OpenCollection.get());
  dialog.SetSelectedIndex(start);
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return 0;
  return dialog.GetSelectedIndex();
}

// Follows the same rules as RunQuickFind for its start and its result; only the dialog differs.
int TDiziAppForm::RunAdvancedFind(int start) {
  if (!OpenCollection || Loading) return 0;
  TWFindDlg dialog(this, FindLists(), HighlightGroup.get(), OpenCollection.get());
  dialog.SetSelectedIndex(start);
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return 0;
  return dialog.GetSelectedIndex();
}

void TDiziAppForm::EditColumns(WListColumns* set) {
  if (!set || Busy()) return;
  // The present widths are stored before the columns change, while the grids still show the old
  // set.
  StoreColumnWidths();
  TdlgListColumns dialog(this, *set);
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return;
  // Reached only when the dialog was accepted; a cancelled one leaves the set's columns untouched.
  set->SetColumnSpec(dialog.GetColumnList());
  set->SetReferenceIndividual(navigator_->GetActiveIndividual());
  // The grid takes the new columns first, then their widths.
  RefreshActiveView();
  ApplyColumnWidths();
}
