// The main window's life cycle: creation, first showing, closing and
// destruction, in the order the rest of the window relies on.
#include "ui/services/open_file_check.h"
#include "ui/controls/help_key.h"
#include "ui/window/main_window.h"
#include "ui/panels/file_search_panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/text_measure.h"
#include "platform/temp_files.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/window/column_specs.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/net_direct.h"
#include "ui/start/file_association_prompt.h"
#include "ui/services/highlighter.h"
#include "ui/services/idle_moments.h"
#include "ui/window/main_window_internal.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/window/quick_help.h"
#include "ui/panels/highlight_text_panel.h"
#include "ui/panels/directory_panel.h"
#include "ui/panels/islands_panel.h"
#include "ui/views/descendants_view.h"
#include "ui/views/individual_view.h"
#include "ui/views/internet_view.h"
#include "ui/window/window_placement.h"

using namespace mainwindow;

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
  InstallHelpKey(this);
  BuildCentral();
  BuildStatusBar();
  FormCreate();
  // The idle action: command states and the option flush run when the
  // application becomes idle after something happened, first once the
  // window is built.
  connect(&WIdleMoments::Instance(), &WIdleMoments::BecameIdle, this, [this] {
    if (!destroyed_) RunGuarded([this] { IdleUpdate(); });
  });
  RequestIdleUpdate();
  SetOpenFileCheck([this] { return FileOnDiskUnchanged(); });
}

TDiziAppForm::~TDiziAppForm() {
  SetOpenFileCheck({});
  FormDestroy();
}

WViewerHooks& TDiziAppForm::Hooks() const {
  static WViewerHooks quillomar;
  return profile_.Hooks ? *profile_.Hooks : quillomar;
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
  // A session that ended during the update question hears no further one.
  if (profile_.AssociationPrompt && !ExitAsked()) RegisterFileAssociation();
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
  // 14. The first tab's page (General; the self-viewing viewer's Sender).
  const int firstPage = profile_.TabPages.empty() ? PageGeneral : profile_.TabPages.front();
  notebook_->setCurrentIndex(firstPage == PageHighlighted ? PageList : firstPage);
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
  setAcceptDrops(Hooks().AcceptsDrops());
  // 18.
  if (!profile_.RestoreLayout)
    restored_panel_width_ = std::clamp(WOptions::GetOptionInt(WOptions::LastPanelWidth), 80, 100000);
  else if (WOptions::GetOptionBool(WOptions::OpenLastFile))
    RestoreLayout();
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

// The topics of this program: the self-viewing viewer's profile retitles the
// welcome and drops the TMG paragraph and the manual links.
void TDiziAppForm::BuildQuickHelpTopics() {
  WQuickHelpVariant help;
  help.WelcomeTitle = profile_.WelcomeHelpTitle;
  help.TMGParagraph = profile_.TMGSupport;
  help.Links = profile_.QuickHelpLinks;
  ::BuildQuickHelpTopics(help);
}

void TDiziAppForm::CreateNetDirect() {
  net_direct_ = new TNetDirect(this);
  if (profile_.UpdateCheck) RunUpdateCheckWhenDue(this, *net_direct_);
}

void TDiziAppForm::CreateBrowser() {
  // Without a browser the Internet page keeps showing why. A tab row
  // without the Internet tab needs none.
  const auto& tabs = profile_.TabPages;
  if (std::find(tabs.begin(), tabs.end(), int(PageInternet)) != tabs.end()) internet_page_->CreateBrowser();
}

void TDiziAppForm::ApplyOptionsToWindow() {
  // Each page applies its own boxes (the Individual view's, the Islands
  // view's "Calculate" button, the Sources view's note caption).
  const int kind = OpenCollection ? OpenCollection->GetFileKind() : 0;
  for (TViewPage* page : pages_)
    if (page) page->ApplyOptions(kind);
  islands_panel_->ApplyOptions();
  hl_text_->SetColors(static_cast<std::uint32_t>(WOptions::GetOptionInt(WOptions::HLCol)),
                      static_cast<std::uint32_t>(WOptions::GetOptionInt(WOptions::HLTCol)));
  highlighting_page_->SetApplyMode(WOptions::GetOptionBool(WOptions::HLManual));
}

void TDiziAppForm::RegisterFileAssociation() { ::RegisterFileAssociation(this); }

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
  internet_page_->LoadSearchSettings();
}

void TDiziAppForm::LoadColumnSets() {
  // A hand-edited column list that cannot be read gives way to the
  // default, so start-up never stops on it.
  auto make = [this](std::unique_ptr<WListColumns>& set, const char* name, const std::string& spec) {
    if (!set) set = std::make_unique<WListColumns>(OpenCollection.get(), name);
    set->SetColumnSpec(spec);
  };
  make(Lists.ListColumns, "List",
       ReadableColumnSpecOr(IniReadString("List", "String", kDefaultListColumns), kDefaultListColumns));
  make(Lists.DesListColumns, "DesList",
       ReadableColumnSpecOr(WOptions::GetOption(WOptions::DesColumns),
                            WOptions::OptionDefault(WOptions::DesColumns)));
  make(Lists.IslandListColumns, "IslandList",
       ReadableColumnSpecOr(WOptions::GetOption(WOptions::IslandColumns),
                            WOptions::OptionDefault(WOptions::IslandColumns)));
}

void TDiziAppForm::ApplyColumnWidths() {
  for (TViewPage* page : pages_)
    if (page) page->ApplyColumnWidths(Lists);
}

void TDiziAppForm::StoreColumnWidths() {
  for (TViewPage* page : pages_)
    if (page) page->StoreColumnWidths(Lists);
}

void TDiziAppForm::SetupGridHeaders() {
  // The Individual grid's headers and widths are its page's; the other
  // views' grids are set up here as they land.
}

void TDiziAppForm::ApplyFontSizes() {
  const int s = WOptions::GetOptionInt(WOptions::FontSize);
  int h = WOptions::GetOptionInt(WOptions::GridHeight);
  if (IsLargeFonts()) h = static_cast<int>(std::lround(h * 1.25));
  for (TViewPage* page : pages_)
    if (page) page->SetFontSizes(s > 0 ? s : 8, h > 0 ? h : 14);
  navigator_->SetCaptionFontSize(s > 0 ? s : 8);
  TabControlResize();
}

void TDiziAppForm::ShowQuickHelp(int topic) { ::ShowQuickHelp(topic, this); }

void TDiziAppForm::SetDescendantsControls() { descendants_page_->SetDescendantsControls(); }

void TDiziAppForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_) return;
  // Opening a file pumps events: run FormShow from the loop, not from
  // inside the show.
  QTimer::singleShot(0, this, [this] { RunGuarded([this] { FormShow(); }); });
}

void TDiziAppForm::ShowWhenReady() {
  QTimer::singleShot(0, this, [this] {
    // The first showing's help topics wait until the window is on the screen.
    WQuickHelpHold untilShown;
    RunGuarded([this] { FormShow(); });
    if (!destroyed_) show();
  });
}

void TDiziAppForm::FormShow() {
  if (shown_) return;
  shown_ = true;
  directory_panel_->SetFileMask(profile_.FileMask);
  // The welcome, and the page's own topic that the first fill asks for,
  // wait until the window has its real size and place and its file (or
  // the self-viewing file's payload) is read.
  WQuickHelpHold firstShow;
  ShowQuickHelp(1);
  SetDescendantsControls();
  if (Hooks().FirstShow(*this)) {
    // The self-viewing viewer has opened what it carries.
    LoadWindowPlacement(this, false);
    ApplyPanelWidth();
    CloseWhenIdle();
    return;
  }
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
  if (file_search_page_ && file_search_page_->IsSearching()) {
    // The search runs below this event: it stops, and the window closes
    // once it has returned.
    file_search_page_->butStopFindClick();
    close_pending_ = true;
    event->ignore();
    return;
  }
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
  import_timer_->stop();
  clear_status_timer_->stop();
  busy_timer_->stop();
  SaveWindowPlacement(this);
  StoreColumnWidths();
  // Each set is written, then freed (it stores its column widths then).
  if (Lists.ListColumns) IniWriteString("List", "String", Lists.ListColumns->GetColumnSpec());
  if (Lists.DesListColumns) WOptions::SetOption(WOptions::DesColumns, Lists.DesListColumns->GetColumnSpec());
  if (Lists.IslandListColumns)
    WOptions::SetOption(WOptions::IslandColumns, Lists.IslandListColumns->GetColumnSpec());
  // Everything built on the collection goes first, the highlighting before
  // the collection it was computed on. The navigator lets go before the
  // lists are freed: its repaint also paints a List view that reads them.
  navigator_->AttachHighlighter(nullptr);
  navigator_->AttachCollection(nullptr);
  Lists.FreeLists();
  Lists.ListColumns.reset();
  Lists.DesListColumns.reset();
  Lists.IslandListColumns.reset();
  ResetFindState();
  ClearPages();
  HighlightGroup.reset();
  OpenCollection.reset();
  Hooks().CollectionFreed();
  WOptions::WriteOptionsToIni();
}

void TDiziAppForm::IdleUpdate() {
  if (destroyed_) return;
  UpdateActions();
  FlushOptionsWhenDue();
}

void TDiziAppForm::FlushOptionsWhenDue() {
  // The settings file is written at most once a second of activity: a
  // change made within the second waits for one single-shot timer.
  if (!WOptions::WriteOptionsToIniWhenDue() || ini_flush_armed_) return;
  ini_flush_armed_ = true;
  QTimer::singleShot(WOptions::IniWriteInterval, this, [this] {
    ini_flush_armed_ = false;
    if (!destroyed_) FlushOptionsWhenDue();
  });
}

