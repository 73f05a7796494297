// Commands: the actions with their handlers and enabling rules, the menus,
// the toolbar and the status bar.
#include "ui/window/main_window.h"
#include "ui/controls/help_key.h"
#include "platform/install_layout.h"
#include "ui/dialogs/export_islands_dialog.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "readers/reader_chooser.h"
#include "ui/services/application.h"
#include "model/islands.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "platform/qt/help_service.h"
#include "ui/commands/command_table.h"
#include "ui/services/ansi_text.h"
#include "ui/commands/copy_view_command.h"
#include "ui/commands/self_viewing_command.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/net_direct.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/suggest_dialog.h"
#include "ui/services/prompt_service.h"
#include "ui/window/quick_help.h"
#include "ui/views/internet_view.h"
#include "ui/controls/flash_message.h"
#include "ui/controls/selection_button.h"
#include "ui/window/main_window_internal.h"
#include "model/analysis/sorted_lists.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/panels/highlighting_panel.h"

using namespace mainwindow;

namespace {
// Who takes the copy shortcut from a widget with the focus: a text field
// with a selection of its own copies that selection; one without leaves the
// shortcut to the window's copy command; other widgets are left to Qt.
enum class CopyTaker { Qt, Window, Field };

// The first cast that fits decides, and a null widget fits none, so it yields Qt. An editable
// combo box is judged by its inner line edit; one that isn't editable has none, which counts as no
// selection and gives Window.
CopyTaker CopyTakerOf(QWidget* widget) {
  const auto by = [](bool selected) { return selected ? CopyTaker::Field : CopyTaker::Window; };
  const auto selected = [](const QLineEdit* edit) { return edit && edit->hasSelectedText(); };
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return by(selected(edit));
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return by(selected(combo->lineEdit()));
  // QAbstractSpinBox keeps its lineEdit() protected, so the editor is looked up as a child widget
  // instead.
  if (qobject_cast<QAbstractSpinBox*>(widget)) return by(selected(widget->findChild<QLineEdit*>()));
  if (auto* text = qobject_cast<QTextEdit*>(widget)) return by(text->textCursor().hasSelection());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return by(plain->textCursor().hasSelection());
  if (auto* label = qobject_cast<QLabel*>(widget)) return by(label->hasSelectedText());
  return CopyTaker::Qt;
}

// The Print button's glyph, a printer with a sheet going in and one coming
// out, drawn in its own colours; the disabled one is all pale grey, so a
// window without a file plainly cannot print.
QPixmap PrinterGlyph(int size, bool enabled) {
  // The glyph is laid out on a 24 by 24 grid and scaled to the wanted size. At size 16 the factor
  // is 16 / 24, about 0.67, so the 1.2 pen comes out about 0.8 pixels wide. The painting order
  // matters: the body covers the lower end of the sheet going in, and the printed sheet then lies
  // over the body.
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 24.0, size / 24.0);
  const QColor line = enabled ? QColor(30, 30, 30) : QColor(190, 190, 190);
  const QColor body = enabled ? QColor(90, 100, 115) : QColor(225, 225, 225);
  const QColor paper = enabled ? Qt::white : QColor(245, 245, 245);
  p.setPen(QPen(line, 1.2));
  p.setBrush(paper);
  p.drawRect(QRectF(6.5, 1.5, 11, 8)); // the sheet going in
  p.setBrush(body);
  p.drawRoundedRect(QRectF(1.5, 7.5, 21, 10), 2, 2);
  p.setBrush(paper);
  p.drawRect(QRectF(5.5, 13.5, 13, 9)); // the printed sheet
  p.drawLine(QPointF(8, 17), QPointF(16, 17));
  p.drawLine(QPointF(8, 20), QPointF(14, 20));
  // The green lamp on the body is drawn for the enabled glyph alone, which keeps the disabled one
  // free of colour.
  if (enabled) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QPointF(18.5, 10.5), 1.3, 1.3);
  }
  return pm;
}

QIcon PrinterIcon() {
  QIcon icon;
  // Each size gets its own drawing for both modes, so Qt neither scales one pixmap to the others
  // nor greys the normal one by its own method.
  for (int size : {16, 24, 32}) {
    icon.addPixmap(PrinterGlyph(size, true), QIcon::Normal);
    icon.addPixmap(PrinterGlyph(size, false), QIcon::Disabled);
  }
  return icon;
}

// Text fields claim Ctrl+C even with nothing selected, so while one had the
// focus (the quick-find field has it from the start) the window's copy
// command never ran. This lets the command's shortcut through to the
// window unless the field has a selection of its own to copy.
class WCopyShortcutFilter : public QObject {
public:
  // The window is the filter's parent and deletes it, so both stored pointers stay valid as long
  // as the action also lives as long as the window, which it does as the window's child.
  WCopyShortcutFilter(QWidget* window, QAction* copy) : QObject(window), window_(window), copy_(copy) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Qt sends ShortcutOverride to the focus widget before it looks for a matching shortcut.
    // Accepting it turns the key into an ordinary key press for that widget; leaving it unaccepted
    // lets the shortcut run.
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sits on the application and sees the events of every window, so fields in dialogs
    // must be let through untouched here.
    if (!widget || widget->window() != window_) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The shortcut is read from the action each time, so a changed key is followed without
    // reinstalling the filter. With no shortcut set there is nothing to hand over.
    if (copy_->shortcut().isEmpty() ||
        copy_->shortcut().matches(QKeySequence(key->keyCombination())) != QKeySequence::ExactMatch)
      return false;
    switch (CopyTakerOf(widget)) {
    case CopyTaker::Window: return true; // consumed, not accepted: the shortcut map goes on to the action
    case CopyTaker::Field:
      // A read-only box does not claim the shortcut itself, so the window's
      // command would copy the whole view; accepted, the key goes to the box.
      event->accept();
      return true;
    case CopyTaker::Qt: break;
    }
    return false;
  }

private:
  QWidget* window_;
  QAction* copy_;
};
} // namespace

// ---------------------------------------------------------------- building

QAction* TDiziAppForm::Action(const QString& name) const {
  // Finds an action by the object name AddCommand gave it, among the window's direct children. The
  // result is null for an unknown name, and many callers use it unchecked, so the names they pass
  // must be in the command table.
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// The new action is a direct child of the window, which is what lets Action find it later. The
// handler moves into the connection and runs through RunGuarded, unless destroyed_ is already set
// by the time the action is triggered.
QAction* TDiziAppForm::AddCommand(const QString& name, const QString& text, std::function<void()> handler) {
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [this, handler = std::move(handler)] {
    if (!destroyed_) RunGuarded(handler);
  });
  return a;
}

// Has to run before BuildMenus and BuildToolbar: both fetch the actions by name, the menus also
// take the recent-file actions, and the toolbar looks at the icons to choose a button style.
void TDiziAppForm::BuildActions() {
  // Every command of the table becomes an action with its text, shortcut
  // and hint; toolbar and menu actions of one command share its handler.
  const auto navigate = [this](void (WIndScroll::*fn)()) { return [this, fn] { (navigator_->*fn)(); }; };
  const auto panel = [this](int tag) { return [this, tag] { ShowLeftPanelPage(tag, true); }; };
  // The keys must match the names in the command table exactly. A misspelt key raises no error
  // here: its command falls through to the empty handler below and does nothing when chosen.
  const std::map<std::string, std::function<void()>> handlers = {
      {"ActFileOpen", [this] { ActFileOpenExecute(); }},
      {"ActMenuFileOpen", [this] { ActFileOpenExecute(); }},
      {"ActReLoad", [this] { ActReLoadExecute(); }},
      {"ActToolPrint", [this] { ActToolPrintExecute(); }},
      {"ActMenuPrint", [this] { ActToolPrintExecute(); }},
      {"FileExit1", [this] { FileExit1Execute(); }},
      {"ActToolClipBoard", [this] { ActToolClipBoardExecute(); }},
      {"ActMenuClipboard", [this] { ActToolClipBoardExecute(); }},
      {"ActNextHighlighted", navigate(&WIndScroll::NextHighlighted)},
      {"ActPrevHighlighted", navigate(&WIndScroll::PrevHighlighted)},
      {"GoBack", navigate(&WIndScroll::GoBack)},
      {"GoForward", navigate(&WIndScroll::GoForward)},
      {"ActLeftDir", panel(0)},
      {"ActMenuLeftDir", panel(0)},
      {"actLeftSearch", panel(1)},
      {"ActMenuLeftSearch", panel(1)},
      {"ActLeftIsland", panel(2)},
      {"ActMenuIsland", panel(2)},
      {"ActLeftHL", panel(3)},
      {"ActMenuHL", panel(3)},
      {"ActToolRaw", [this] { ActToolRawExecute(); }},
      {"Options1", [this] { OptionsClick(); }},
      {"ActToolCompress", [this] { ActMenuSelfXExecute(); }},
      {"ActMenuSelfX", [this] { ActMenuSelfXExecute(); }},
      {"ActMenuCheckUpdates", [this] { ActMenuCheckUpdatesExecute(); }},
      {"ActExportIslands", [this] { ActExportIslandsExecute(); }},
      {"MenuUserManual", [this] { MenuUserManualClick(); }},
      {"ResetQuickHelpDialogBoxes1", [this] { ResetQuickHelpDialogBoxes1Click(); }},
      {"MakeaSuggestion1", [this] { MakeaSuggestion1Click(); }},
      {"HelpAbout1", [this] { HelpAbout1Execute(); }},
      {"ActToolFindNext", [this] { ActToolFindNextExecute(); }},
      {"ActMenuFindNext", [this] { ActToolFindNextExecute(); }},
      {"ActToolFindPrev", [this] { ActToolFindPrevExecute(); }},
      {"ActMenuFindPrev", [this] { ActToolFindPrevExecute(); }},
      {"ActToolQuickFind", [this] { ActToolQuickFindExecute(); }},
      {"ActMenuQuickFind", [this] { ActToolQuickFindExecute(); }},
      {"ActToolFind", [this] { ActTooBarFindExecute(); }},
      {"ActMenuFind", [this] { ActTooBarFindExecute(); }},
  };
  // A command's handler comes from the map if its name is there, then from the MenuTab prefix, and
  // otherwise it is the empty one.
  for (const WCommandSpec& c : CommandTable()) {
    const std::string name = c.Name;
    std::function<void()> handler;
    if (auto it = handlers.find(name); it != handlers.end()) handler = it->second;
    else if (name.rfind("MenuTab", 0) == 0) {
      // The digits after the seven letters of the prefix are the tag, so MenuTab3 would call
      // MenuTabClick(3). std::stoi throws when no number follows, so a name with this prefix must
      // carry one.
      const int tag = std::stoi(name.substr(7));
      handler = [this, tag] { MenuTabClick(tag); };
    } else {
      // The quick-find type button's own action: its menu does the work.
      handler = [] {};
    }
    QAction* a = AddCommand(QString::fromLatin1(c.Name), QString::fromLatin1(c.Text), std::move(handler));
    const bool disabled = std::find(profile_.DisabledCommands.begin(), profile_.DisabledCommands.end(), name) !=
                          profile_.DisabledCommands.end();
    // The address of the table entry is kept and UpdateActions reads its rule through it, so the
    // table must stay in place for as long as the window exists. The profile's verdict is stored
    // too, to save searching the list at each update.
    commands_.push_back({a, &c, disabled});
    // An empty string means no shortcut. The first character is read straight away, so the table
    // must hold an empty string and not a null pointer; the same goes for Hint on the next line.
    if (*c.Shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(c.Shortcut)));
    // Without a hint the menu text serves as the tooltip, with its mnemonic mark taken out:
    // "&Open" would show as "Open".
    a->setToolTip(QString::fromLatin1(*c.Hint ? c.Hint : c.Text).remove(QLatin1Char('&')));
    if (name.rfind("MenuTab", 0) == 0) tab_actions_.push_back(a);
  }
  const std::pair<const char*, QStyle::StandardPixmap> icons[] = {
      {"ActFileOpen", QStyle::SP_DialogOpenButton}, {"ActReLoad", QStyle::SP_BrowserReload},
      {"GoBack", QStyle::SP_ArrowBack},             {"GoForward", QStyle::SP_ArrowForward},
  };
  for (const auto& [name, icon] : icons) Action(QString::fromLatin1(name))->setIcon(style()->standardIcon(icon));
  Action(QStringLiteral("ActToolPrint"))->setIcon(PrinterIcon());
  // Short texts for the buttons without an icon.
  const std::pair<const char*, const char*> buttonTexts[] = {
      {"ActToolClipBoard", "Copy"}, {"ActToolRaw", "RAW"},     {"ActToolQuickFind", "Quick"},
      {"ActToolFind", "Find"},      {"ActToolFindPrev", "<"},  {"ActToolFindNext", ">"},
      {"ActToolCompress", "SV"}};
  // The icon text is what a tool button shows, while the action's full text stays as it is for
  // menus. BuildToolbar switches buttons without an icon to text only, which brings these words
  // up.
  for (const auto& [name, text] : buttonTexts) Action(QString::fromLatin1(name))->setIconText(QString::fromLatin1(text));
  // Qt flips the check mark of a checkable action before triggered is sent, so ActToolRawExecute
  // finds the mark already changed and has to set it to the real mode itself.
  Action(QStringLiteral("ActToolRaw"))->setCheckable(true);

  // The names and the handler count from 1 and the array from 0, so LastFile1 sits in recent_[0]
  // and LastFile10 in recent_[9]. They start hidden and without text, and they are not put in
  // commands_, so the enabling loop of UpdateActions leaves them alone.
  for (int n = 1; n <= 10; ++n) {
    QAction* a = AddCommand(QStringLiteral("LastFile%1").arg(n), QString(), [this, n] { LastFileClick(n); });
    a->setVisible(false);
    recent_[static_cast<size_t>(n - 1)] = a;
  }
  if (QAction* copy = Action(QStringLiteral("ActMenuClipboard")))
    qApp->installEventFilter(new WCopyShortcutFilter(this, copy));
  // Disabled from the start, not only from the first idle moment.
  for (const WCommandAction& c : commands_)
    if (c.ProfileDisabled) c.Action->setEnabled(false);
}

// Decides what is left out of the menus and toolbar altogether. Commands listed in
// DisabledCommands still get their place there and are merely greyed.
bool TDiziAppForm::CommandInProfile(const std::string& name) const {
  if (name == "LastFiles") return profile_.RecentFiles;
  return true;
}

// A separator is only noted when met and added just before the next real item, so none can lead,
// trail or double up. With recent files off, the items A, "-", LastFiles, "-", B give A, one
// separator, B, because the skipped entry leaves the note standing.
void TDiziAppForm::BuildMenus() {
  for (const WMenuSpec& spec : MainMenuLayout()) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(spec.Title));
    // The File menu is recognised by its exact title, mnemonic mark included; if the title in the
    // layout changes, this test must change with it.
    if (std::string_view(spec.Title) == "&File") file_menu_ = menu;
    bool separatorDue = false;
    for (const char* item : spec.Items) {
      const std::string name = item;
      if (name == "-") {
        separatorDue = !menu->isEmpty();
        continue;
      }
      if (!CommandInProfile(name)) continue;
      if (separatorDue) menu->addSeparator();
      separatorDue = false;
      if (name == "LastFiles") {
        // All ten actions go in at once, and those still hidden take no room. A file can then
        // appear in the menu later by changing its action, without rebuilding the menu.
        for (QAction* a : recent_) menu->addAction(a);
        continue;
      }
      menu->addAction(Action(QString::fromLatin1(item)));
    }
  }
}

// Follows the same delayed-separator rule as BuildMenus. Two layout names, QuickFindType and
// QuickFindField, stand for widgets made here; the rest must be names of commands.
void TDiziAppForm::BuildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Main"));
  bar->setObjectName(QStringLiteral("MainToolBar"));
  SetHelpContext(bar, 2060);
  bar->setMovable(false);
  bar->setIconSize(QSize(16, 16));
  // The side-panel buttons keep the names the window's parts know them by.
  const std::map<std::string, const char*> buttonNames = {{"ActLeftDir", "tbutFile"},
                                                          {"actLeftSearch", "tbutSearch"},
                                                          {"ActLeftHL", "tbutHighLighting"},
                                                          {"ActLeftIsland", "tbutIslands"},
                                                          {"ActToolRaw", "TButActualGEDData"},
                                                          {"ActToolFindNext", "butFindNext"},
                                                          {"ActToolFindPrev", "butFindPrevious"}};
  bool separatorDue = false;
  for (const char* item : ToolbarLayout()) {
    const std::string name = item;
    if (name == "-") {
      separatorDue = !bar->actions().isEmpty();
      continue;
    }
    if (!CommandInProfile(name)) continue;
    if (separatorDue) bar->addSeparator();
    separatorDue = false;
    if (name == "QuickFindType") {
      quick_find_type_ = new WSelectionButton(bar);
      quick_find_type_->setObjectName(QStringLiteral("QuickFindType"));
      quick_find_type_->setFixedHeight(22);
      quick_find_type_->setMinimumWidth(90);
      quick_find_type_->SetUpdateCaption(true);
      quick_find_type_->SetItemString(QString::fromLatin1(kFindItemsOther));
      quick_find_type_->setToolTip(QStringLiteral("Select type of item to search"));
      connect(quick_find_type_, &WSelectionButton::ItemChange, this,
              [this] { RunGuarded([this] { QuickSelectionButtonItemChange(); }); });
      bar->addWidget(quick_find_type_);
      continue;
    }
    if (name == "QuickFindField") {
      ed_find_ = new QLineEdit(bar);
      ed_find_->setObjectName(QStringLiteral("edFind"));
      ed_find_->setMaxLength(40);
      ed_find_->setFixedWidth(130);
      // textChanged also fires when the program sets the text, so clearing the field in
      // SetQuickFindMode resets the search position through edFindChange. SyncQuickFindText blocks
      // the signal to avoid starting a search.
      connect(ed_find_, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { edFindChange(); }); });
      bar->addWidget(ed_find_);
      continue;
    }
    QAction* a = Action(QString::fromLatin1(item));
    bar->addAction(a);
    // addAction makes the button itself, so it has to be fetched back from the toolbar before it
    // can be named or styled.
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) {
      if (auto it = buttonNames.find(name); it != buttonNames.end()) b->setObjectName(QString::fromLatin1(it->second));
      if (a->icon().isNull()) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
  }
  // A toolbar without the field still has one for the window's state.
  if (!ed_find_) {
    // Other methods use ed_find_ without a null check, for example to read the search text, so a
    // hidden field takes its place. It has no connection to edFindChange, so setting its text
    // starts no search.
    ed_find_ = new QLineEdit(this);
    ed_find_->setMaxLength(40);
    ed_find_->hide();
  }
}

namespace {
// The widths of status panels 1-4 (panel 0 takes the rest).
constexpr int kCountPanelWidths[5] = {0, 70, 70, 70, 80};
} // namespace

// Creates the five panels and the four timers. No timer is started here; they are only connected
// and, at the end, given their intervals.
void TDiziAppForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setSizeGripEnabled(true);
  // Every panel is permanent, so no hint or temporary message ever covers
  // panel 0; it takes what panels 1-4 leave of the bar's width.
  for (int n = 0; n < 5; ++n) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(n));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    if (n == 0) {
      // With the Ignored policy and a minimum of 1, the length of a message has no say in the
      // layout, so a long status text cannot force the window wider. The stretch of 1 then hands
      // this panel the spare width.
      label->setMinimumWidth(1);
      label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      bar->addPermanentWidget(label, 1);
    } else {
      label->setFixedWidth(kCountPanelWidths[n]);
      bar->addPermanentWidget(label);
    }
    status_[static_cast<size_t>(n)] = label;
  }
  import_timer_ = new QTimer(this);
  import_timer_->setObjectName(QStringLiteral("ImportTimer"));
  connect(import_timer_, &QTimer::timeout, this, [this] { RunGuarded([this] { ImportTimerTimer(); }); });
  clear_status_timer_ = new QTimer(this);
  clear_status_timer_->setObjectName(QStringLiteral("ClearStatusTimer"));
  connect(clear_status_timer_, &QTimer::timeout, this, [this] { RunGuarded([this] { ClearStatusTimerTimer(); }); });
  paint_hold_timer_ = new QTimer(this);
  paint_hold_timer_->setObjectName(QStringLiteral("PaintHoldTimer"));
  paint_hold_timer_->setSingleShot(true);
  connect(paint_hold_timer_, &QTimer::timeout, this, [this] { EndPaintHold(); });
  busy_timer_ = new QTimer(this);
  busy_timer_->setObjectName(QStringLiteral("BusyTimer"));
  connect(busy_timer_, &QTimer::timeout, this, [this] { RunGuarded([this] { BusyTimerTimer(); }); });
  // Must come after the timers are created, since it sets intervals on three of them through their
  // pointers. The paint-hold timer is not among them.
  SetStatusTimings(timings_);
}

// Can be called again later with other timings; a timer that is already running goes on with its
// new interval.
void TDiziAppForm::SetStatusTimings(const WStatusTimings& timings) {
  timings_ = timings;
  import_timer_->setInterval(timings_.Import);
  clear_status_timer_->setInterval(timings_.ClearStatus);
  busy_timer_->setInterval(timings_.Busy);
}

void TDiziAppForm::ImportTimerTimer() {
  if (!OpenCollection) return;
  // Puts the regular interval back at each tick, so if the timer was started with a different one,
  // that holds for the first tick alone.
  import_timer_->setInterval(timings_.Import);
  // When no load is running, a tick empties panel 0, whatever message stood there.
  status_[0]->setText(Loading ? QStringLiteral("(Analyzing - Please Wait...)") : QString());
  // During a load these are the counts read so far.
  WABSCollection& c = *OpenCollection;
  const auto count = [](const char* prefix, std::int64_t n) {
    return QString::fromLatin1(prefix) + QString::fromStdString(FormatThousands(n));
  };
  SetCountPanel(1, count("I: ", c.GetIndividualCount()));
  SetCountPanel(2, count("F: ", c.GetMarriageCount()));
  // A TMG collection shows a fixed N/A, and its note count is not asked for.
  SetCountPanel(3, c.GetFileKind() == FileKindTMG ? QStringLiteral("N: N/A") : count("N: ", c.GetNoteCount()));
  SetCountPanel(4, count("S: ", c.GetSourceCount()));
}

// Meant for panels 1 to 4. Panel 0 has a base width of 0 in the table and would lose its
// stretching if it were given a fixed width here.
void TDiziAppForm::SetCountPanel(int n, const QString& text) {
  QLabel* panel = status_[static_cast<size_t>(n)];
  panel->setText(text);
  // A count too long for its panel (a million people) widens it rather
  // than losing its last digits, which would read as another number.
  const int needed = panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth() + 2 * panel->margin() + 4;
  // The base width is a lower limit. A text 80 pixels wide with a frame of 1 and no margin needs
  // 80 + 2 + 0 + 4 = 86, so a panel of base 70 becomes 86 wide; once the text is short again it
  // returns to 70.
  const int width = std::max(kCountPanelWidths[n], needed);
  // setFixedWidth sets both the minimum and the maximum, so both are compared. Skipping an
  // unchanged width spares the status bar a new layout at each tick.
  if (panel->minimumWidth() != width || panel->maximumWidth() != width) panel->setFixedWidth(width);
}

void TDiziAppForm::ClearStatusTimerTimer() {
  status_[0]->clear();
  // The timer is a repeating one, so it is stopped by hand. Otherwise it would go on wiping later
  // messages.
  clear_status_timer_->stop();
}

void TDiziAppForm::BusyTimerTimer() {
  if (!OpenCollection) return;
  status_[0]->setText(QString::number(GetProgressCount()));
  // Tells StopBusyTimer that panel 0 holds a progress number to be cleared. Work that ends before
  // the first tick leaves the flag unset, and an earlier message is then kept.
  busy_wrote_status_ = true;
  // Stops the ticking but leaves busy_depth_ alone, so the matching StopBusyTimer call is still
  // needed to balance the count and have the number cleared.
  if (GetProgressDone()) busy_timer_->stop();
}

// Calls may be nested, each paired with a StopBusyTimer. For two starts and two stops the depth
// goes 0, 1, 2, 1, 0: the first start sets the timer going and the last stop ends it.
void TDiziAppForm::StartBusyTimer() {
  if (busy_depth_++ == 0) {
    busy_wrote_status_ = false;
    busy_timer_->start(timings_.Busy);
  }
}

void TDiziAppForm::StopBusyTimer() {
  // A stop without a start is ignored, so the depth cannot drop below zero and upset the next
  // pair.
  if (busy_depth_ == 0 || --busy_depth_ > 0) return;
  busy_timer_->stop();
  // The progress number it left behind goes the way every status message
  // goes, a little later.
  if (busy_wrote_status_) clear_status_timer_->start(timings_.ClearStatus);
  busy_wrote_status_ = false;
}

QLabel* TDiziAppForm::StatusPanel(int n) const {
  return n >= 0 && n < 5 ? status_[static_cast<size_t>(n)] : nullptr;
}

// Counts from 1 like the action names: 1 gives recent_[0], 10 gives recent_[9], and anything
// outside that range gives null.
QAction* TDiziAppForm::RecentFileAction(int n) const {
  return n >= 1 && n <= 10 ? recent_[static_cast<size_t>(n - 1)] : nullptr;
}

// Gathers the window's state once and lets the rule in each command's table entry decide from it,
// so a change in when a command is enabled belongs in the table or in CommandEnabled. While a file
// is loading, the state says that none is open.
void TDiziAppForm::UpdateActions() {
  WCommandState state;
  state.FileOpen = OpenCollection != nullptr && !Loading;
  state.FileKind = state.FileOpen ? OpenCollection->GetFileKind() : 0;
  // The test of FileOpen comes first because OpenCollection may be null, and during a load the
  // analysis must not be asked.
  state.IslandsCalculated = state.FileOpen && CollectionAnalysis(*OpenCollection).IslandsCalculated();
  state.CanGoBack = navigator_->CanGoBack();
  state.CanGoForward = navigator_->CanGoForward();
  // Each action is set once, to its final state, and only when that
  // differs: an idle moment with nothing new changes nothing.
  for (const WCommandAction& c : commands_) {
    // Commands with the Feature rule keep whatever state they have, as it is not decided in this
    // loop. One that the profile disables does not take this exit and is still forced off below.
    if (!c.ProfileDisabled && c.Spec->Rule == WCommandRule::Feature) continue;
    const bool enabled = !c.ProfileDisabled && CommandEnabled(c.Spec->Rule, state);
    if (c.Action->isEnabled() != enabled) c.Action->setEnabled(enabled);
  }
  // The type button and the field are widgets, not actions of the list, so they borrow the rule of
  // this table entry.
  if (const WCommandSpec* type = FindCommand("ActToolFindIndex")) {
    const bool finding = CommandEnabled(type->Rule, state);
    quick_find_type_->setEnabled(finding);
    // With nothing to find in, the field takes no typing either.
    if (ed_find_->isEnabled() != finding) ed_find_->setEnabled(finding);
  }
  // setChecked does not send triggered, so bringing the button into line here cannot run the
  // command and switch the mode.
  Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
  if (internet_page_) internet_page_->UpdateActions();
  UpdateIslandActions();
}

void TDiziAppForm::ActToolRawExecute() {
  if (!OpenCollection || OpenCollection->GetFileKind() != FileKindGEDCOM) {
    // The click has already flipped the check mark. With RawDataMode false the button now looks
    // pressed, and this releases it again as the command is refused.
    Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
    return;
  }
  RawDataMode = !RawDataMode;
  Action(QStringLiteral("ActToolRaw"))->setChecked(RawDataMode);
  // Runs after the mode has been switched, and the view is refreshed last, so that both work from
  // the new value of RawDataMode.
  SwitchNotePages();
  RefreshActiveViewLight();
}


// ------------------------------------------------------ command handlers

namespace {

// A command whose feature this build does not have yet says so, rather
// than doing nothing without a word.
void NotInThisBuild(QWidget* parent, const QString& feature) {
  Prompts().ShowMessage(parent, feature + QStringLiteral(" is not available in this version of Quillomar."));
}

} // namespace

void TDiziAppForm::ActMenuSelfXExecute() {
  if (!OpenCollection || OpenCollection->GetFileKind() != FileKindGEDCOM || Busy()) return;
  ShowQuickHelp(12);
  std::error_code ec;
  const std::filesystem::path stub = StubProgramPath(WOptions::GetProgramDir());
  // The overload with an error code returns false when the path cannot be examined, where the
  // other one would throw. A missing and an unreadable program thus lead to the same message.
  if (!std::filesystem::is_regular_file(stub, ec)) {
    Prompts().ShowError(nullptr, QStringLiteral("ERROR: Not all components found for creating a Self-Viewing "
                                                "GEDCOM file.\n\rPlease re-install Quillomar on your computer."));
    return;
  }
  PrepareFindLists();
  WSelfViewingRequest request;
  // The request borrows its pointers and the window stays the owner, so the collection and the
  // highlighter must remain in place until the wizard returns.
  request.Collection = OpenCollection.get();
  request.Individual = navigator_->GetActiveIndividual();
  request.FileName = OpenFileName;
  request.Highlighter = HighlightGroup.get();
  request.QuickFind = [this](int start) { return RunQuickFind(start); };
  // A false return is taken to mean that there is no wizard to run, and the user is told so.
  if (!RunSelfViewingWizard(this, request)) NotInThisBuild(this, QStringLiteral("The Self-Viewing GEDCOM wizard"));
}

void TDiziAppForm::ActExportIslandsExecute() {
  if (!OpenCollection || OpenCollection->GetFileKind() != FileKindGEDCOM || Busy()) return;
  TExportIslandDialog dialog(this, OpenFileName, OpenCollection.get());
  Prompts().RunModal(&dialog);
  // The view is refreshed whether the dialog was accepted or cancelled.
  RefreshActiveViewLight();
}

void TDiziAppForm::ActToolClipBoardExecute() {
  if (!OpenCollection || Busy()) return;
  const int page = notebook_->currentIndex();
  // Collects what the copy needs to know about the current view. The pointers are borrowed, and
  // the two callbacks let the copying code ask for column widths to be stored or islands to be
  // counted at the moment it needs that.
  WCopyRequest request;
  request.Collection = OpenCollection.get();
  request.Page = page;
  request.Raw = RawDataMode;
  request.FileName = QStringToPath(OpenFileName);
  request.Active = navigator_->GetActiveIndividual();
  request.Subject = Subject.CurrentSubject;
  request.SubjectFamily = Subject.CurrentFamily();
  request.ListColumns = Lists.ListColumns.get();
  request.ListIterator = Lists.ListIterator;
  request.DesRows = Lists.DesIterator.get();
  request.StoreColumnWidths = [this] { StoreColumnWidths(); };
  request.PrepareIslands = [this] { UpdateIslandCounts(true); };
  {
    // The copy lets the message loop run: the window counts as busy, so
    // nothing opens, closes or recomputes meanwhile.
    const WHighlightReadScope reading(*highlighting_page_);
    CopyViewToClipboard(this, request, [this](const QString& text) { ShowFlashMessage(this, text); });
  }
  // Stands outside the block above on purpose: the reading scope has ended by now, so the refresh
  // does not run while the window still counts as busy because of it.
  RefreshActiveView();
}

void TDiziAppForm::ActMenuCheckUpdatesExecute() { CheckForUpdates(this, *net_direct_); }

void TDiziAppForm::MenuUserManualClick() {
  const QString topic = QStringLiteral("MainTopic");
  const WHelpResult result = Help().ShowTopic(topic);
  if (result != WHelpResult::Opened)
    Prompts().ShowMessage(this, HelpResultMessage(result, WHelpService::TopicPage(topic)));
}

void TDiziAppForm::ResetQuickHelpDialogBoxes1Click() {
  ResetQuickHelp();
  RefreshActiveView();
}

void TDiziAppForm::OptionsClick() {
  if (Busy()) return;
  // The dialog is built afresh each time and lives on the stack, so its choices must be taken from
  // it before this method returns.
  TOptionsDlg dialog(this);
  // The self-viewing viewer reads GEDCOM only: no TMG page.
  if (!profile_.TMGSupport)
    for (int i = 0; i < dialog.PageControl->count(); ++i)
      if (dialog.PageControl->tabText(i) == QLatin1String("TMG")) dialog.PageControl->setTabVisible(i, false);
  // Cancelling leaves here, before anything is saved or redrawn.
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return;
  // The choices must be taken over before the options are written out, or the file would get the
  // previous values. The refreshes below come last because they show the new settings.
  dialog.SaveOptions();
  WOptions::WriteOptionsToIni();
  // The display options change what the conditions compare and show.
  if (HighlightGroup) highlighting_page_->HLGuiManChange();
  RefreshActiveViewLight();
  navigator_->RefreshCaption();
  ApplyOptionsToWindow();
  UpdateHighlightText();
  ApplyFontSizes();
}

void TDiziAppForm::HelpAbout1Execute() {
  // A true result means the hook has shown a box of its own, and the standard one is skipped.
  if (Hooks().ShowAbout(this)) return;
  TAboutBox box(this);
  Prompts().RunModal(&box);
}

void TDiziAppForm::MakeaSuggestion1Click() {
  TSuggestDlg dialog(this);
  Prompts().RunModal(&dialog);
}

// Goes through close(), so leaving by the menu takes the same path as the window's close button,
// including a close event that can still be refused.
void TDiziAppForm::FileExit1Execute() { close(); }
