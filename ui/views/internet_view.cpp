/*
 * Runs the web search page: it takes the names and year of the navigator's active individual into
 * editable fields, builds an address from those fields and loads it in an embedded browser. The
 * constructor lays out the widgets, and LoadSearchSettings and CreateBrowser are separate steps
 * that bring in the stored options and the browser. Until CreateBrowser succeeds, browser_ is
 * null, a message label fills the browser's place and navigation does nothing. Each load starts a
 * gauge timer, and the browser's signals stop it. That timer is also the page's only record that a
 * load is running, and UpdateActions reads it to enable Stop.
 */
#include "ui/views/internet_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/settings.h"
#include "platform/qt/shell_open.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/services/idle_moments.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/services/prompt_service.h"
#include "ui/views/internet_search.h"
#include "ui/views/web_browser.h"

namespace {

// The button and action strings become object names, and ServiceButton and Action find the objects
// by them. Renaming one here means renaming it at the lookups too.
struct ServiceEntry {
  const char* button;
  const char* action;
  const char* caption;
  const char* site; // for the hint
  int service;      // template number; 0 for Family Search
};

// In the order the column shows them; a null button is a divider, and the
// last two are never shown.
const ServiceEntry kServices[] = {
    {"sbFamilySearch", "actFamilySearch", "Family Search", "Family Search", 0},
    {"sbAncestry", "ActAncestry", "Ancestry", "Ancestry", SearchAncestry},
    {"sbGenSeeker", "ActGenSeeker", "GenSeeker", "GenSeeker", SearchGenSeeker},
    {"sbRootsweb", "ActRootsweb", "RootsWeb", "RootsWeb", SearchRootsWeb},
    {nullptr, nullptr, nullptr, nullptr, 0},
    {"sbGoogle", "ActGoogle", "Google", "Google", SearchGoogle},
    {"sbYahooSearch", "ActYahoo", "Yahoo", "Yahoo", SearchYahoo},
    {"sbAltaVista", "ActAltaVista", "AltaVista", "AltaVista", SearchAltaVista},
    {"sbNorthernLights", "ActNorthern", "Northern Lights", "Northern Lights", SearchNorthernLights},
    {"sbHotBot", "ActHotBot", "HotBot", "HotBot", SearchHotBot},
    {"sbLycos", "ActLycos", "Lycos", "Lycos", SearchLycos},
    {"sbExcite", "ActExcite", "Excite", "Excite", SearchExcite},
    {nullptr, nullptr, nullptr, nullptr, 0},
    {"sbDejaNews", "ActDeja", "Dejanews", "Dejanews", SearchDejanews},
    {"sbBigfoot", "ActBigFoot", "Big Foot", "Big Foot", SearchBigFoot},
    {"sbWorldPages", "ActWorldPages", "World Pages", "World Pages", SearchWorldPages},
};

const char* const kNoBrowserText = "There is an error creating the Internet Browser on this computer.  You need to "
                                   "have Internet Explorer 4.01 or greater installed.";

// Leaves the font alone when the weight is already right, so repeated calls with the same state
// cost no new layout or repaint.
void SetBold(QWidget* w, bool bold) {
  if (w->font().bold() == bold) return;
  QFont f = w->font();
  f.setBold(bold);
  w->setFont(f);
}

} // namespace

TInternetPage::TInternetPage(WIndScroll* navigator, QWidget* parent) : TViewPage(parent), navigator_(navigator) {
  setObjectName(QStringLiteral("InternetPage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("panWEBSearch"));
  column->setFixedWidth(130);
  BuildServices(column);
  layout->addWidget(column);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  auto* strip = new QWidget(right);
  strip->setObjectName(QStringLiteral("panInternetSearchItems"));
  BuildStrip(strip);
  rightLayout->addWidget(strip);
  web_ = new QStackedWidget(right);
  web_->setObjectName(QStringLiteral("panWeb"));
  // The label is the first widget in the stack and so the one shown until CreateBrowser puts
  // another in front.
  noBrowser_ = new QLabel(QString::fromLatin1(kNoBrowserText), web_);
  noBrowser_->setObjectName(QStringLiteral("labNoBrowser"));
  noBrowser_->setWordWrap(true);
  noBrowser_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  noBrowser_->setMargin(8);
  web_->addWidget(noBrowser_);
  rightLayout->addWidget(web_, 1);
  layout->addWidget(right, 1);

  progress_ = new QTimer(this);
  // A tick every 100 ms moves the gauge by 5, so it fills in about two seconds and then starts
  // over. It shows activity, not the share of the page loaded.
  progress_->setInterval(100);
  connect(progress_, &QTimer::timeout, this, [this] { RunGuarded([this] { ProgressTimerTimer(); }); });
}

// The destructor is defined here because the header only declares WBrowser, and unique_ptr needs
// the complete type to delete it.
TInternetPage::~TInternetPage() = default;

QToolButton* TInternetPage::AddButton(QWidget* parent, const QString& name, QAction* action) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  // The default action supplies the button's text, tooltip and enabled state, so the other methods
  // switch the action and the button follows.
  b->setDefaultAction(action);
  b->setAutoRaise(true);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

void TInternetPage::BuildServices(QWidget* column) {
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(2, 0, 2, 2);
  v->setSpacing(1);
  auto* title = new QLabel(QStringLiteral("Internet Search"), column);
  title->setAutoFillBackground(true);
  QPalette pal = title->palette();
  pal.setColor(QPalette::Window, QColor(10, 36, 106));
  pal.setColor(QPalette::WindowText, Qt::white);
  title->setPalette(pal);
  title->setMargin(2);
  v->addWidget(title);
  gauge_ = new QProgressBar(column);
  gauge_->setObjectName(QStringLiteral("InternetGauge"));
  gauge_->setTextVisible(false);
  gauge_->setRange(0, 100);
  gauge_->setFixedHeight(6);
  QPalette navy = gauge_->palette();
  navy.setColor(QPalette::Highlight, QColor(0, 0, 128));
  gauge_->setPalette(navy);
  gauge_->setVisible(false);
  // The gauge keeps its room while hidden, so the buttons never jump.
  QSizePolicy keep = gauge_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  gauge_->setSizePolicy(keep);
  v->addWidget(gauge_);
  for (const ServiceEntry& s : kServices) {
    if (s.button == nullptr) {
      auto* line = new QFrame(column);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      v->addWidget(line);
      continue;
    }
    auto* a = new QAction(QString::fromLatin1(s.caption), this);
    a->setObjectName(QString::fromLatin1(s.action));
    a->setToolTip(QStringLiteral("Search the ") + QString::fromLatin1(s.site) + QStringLiteral(" web site"));
    QToolButton* b = AddButton(column, QString::fromLatin1(s.button), a);
    // The number and the button pointer are captured by value, since the lambda runs long after
    // the loop variable is gone.
    const int service = s.service;
    connect(a, &QAction::triggered, this, [this, service, b] {
      RunGuarded([this, service, b] {
        // Service 0 has no template and takes its own builder. In the other branch the name
        // BuildSearchUrl means the page's method, not the free function it hides.
        if (service == 0) FamilySearchExecute();
        else BuildSearchUrl(service, b);
      });
    });
    // The hidden buttons join the list as well, so enabling and bold marking treat them like the
    // rest.
    services_.push_back(b);
    const bool hidden = service == SearchBigFoot || service == SearchWorldPages;
    b->setVisible(!hidden);
    // A hidden button gets no place in the layout but stays a child of the column, where
    // ServiceButton can still find it.
    if (!hidden) v->addWidget(b);
  }
  v->addStretch(1);
}

void TInternetPage::BuildStrip(QWidget* strip) {
  auto* grid = new QGridLayout(strip);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(3);
  auto edit = [strip](const QString& name, const QString& hint) {
    auto* e = new QLineEdit(strip);
    e->setObjectName(name);
    e->setToolTip(hint);
    return e;
  };
  given_ = edit(QStringLiteral("editInternetGiven"), QStringLiteral("Given name(s) of selected individual"));
  surname_ = edit(QStringLiteral("editInternetSurname"), QStringLiteral("Surname of selected individual"));
  year_ = edit(QStringLiteral("editInternetYear"), QStringLiteral("Birth or Death year"));
  year_->setMaximumWidth(60);
  grid->addWidget(new QLabel(QStringLiteral("Given name:"), strip), 0, 0);
  grid->addWidget(given_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Surname:"), strip), 0, 2);
  grid->addWidget(surname_, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("Year:"), strip), 0, 4);
  grid->addWidget(year_, 0, 5);
  useYear_ = new QCheckBox(QStringLiteral("Use Year"), strip);
  useYear_->setObjectName(QStringLiteral("cbInternetUseYear"));
  useYear_->setToolTip(QStringLiteral("Use year in the search"));
  // The clicked signal comes from the user's click and not from setChecked. SetUseYear can
  // therefore set the box itself without calling itself again.
  connect(useYear_, &QCheckBox::clicked, this, [this](bool on) { RunGuarded([this, on] { SetUseYear(on); }); });
  grid->addWidget(useYear_, 0, 6);
  range_ = new QComboBox(strip);
  range_->setObjectName(QStringLiteral("cbYearRange"));
  range_->setToolTip(QStringLiteral("Select the range of years for the search"));
  // The items must keep the order of the table in YearRangeYears, because the index alone is
  // stored and passed on: item 3 reads "+/- 5 years" and the table gives 5 for it.
  range_->addItems({QStringLiteral("Exact date"), QStringLiteral("+/- 1 year"), QStringLiteral("+/- 2 years"),
                    QStringLiteral("+/- 5 years"), QStringLiteral("+/- 10 years"), QStringLiteral("+/- 20 years"),
                    QStringLiteral("+/- 40 years")});
  // The activated signal fires on a user's choice only, so loading the stored index into the list
  // does not write it back.
  connect(range_, &QComboBox::activated, this,
          [this](int index) { WOptions::SetOptionInt(WOptions::YearRange, index); });
  grid->addWidget(new QLabel(QStringLiteral("Year Range:"), strip), 1, 4);
  grid->addWidget(range_, 1, 5, 1, 2);
  matchAny_ = new QRadioButton(QStringLiteral("Match any name"), strip);
  matchAny_->setObjectName(QStringLiteral("rbMatchAnyName"));
  matchAny_->setToolTip(QStringLiteral("Match any given name(s) and surname"));
  matchAll_ = new QRadioButton(QStringLiteral("Match all names"), strip);
  matchAll_->setObjectName(QStringLiteral("rbMatchAllNames"));
  matchAll_->setToolTip(QStringLiteral("Try to match all the names of the individual"));
  // Both radio buttons have the strip as parent, which makes them exclusive without a button
  // group. Each click stores the same option with its own value.
  connect(matchAll_, &QRadioButton::clicked, this, [] { WOptions::SetOptionBool(WOptions::MatchAll, true); });
  connect(matchAny_, &QRadioButton::clicked, this, [] { WOptions::SetOptionBool(WOptions::MatchAll, false); });
  grid->addWidget(matchAny_, 1, 0, 1, 2);
  grid->addWidget(matchAll_, 1, 2, 1, 2);

  // Takes a pointer to a member function, so the four browser actions share one guarded
  // connection. The page is the parent of each action, which Action depends on.
  auto browserAction = [this](const QString& name, const QString& text, const QString& hint, auto handler) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
    return a;
  };
  QAction* back = browserAction(QStringLiteral("ActInternetBack"), QStringLiteral("Back"),
                                QStringLiteral("Back to Previous Web Page"), &TInternetPage::ActInternetBackExecute);
  QAction* forward =
      browserAction(QStringLiteral("ActInternetForward"), QStringLiteral("Forward"),
                    QStringLiteral("Forward to Previous Web Page"), &TInternetPage::ActInternetForwardExecute);
  QAction* start =
      browserAction(QStringLiteral("ActInternetStart"), QStringLiteral("Start Browser"),
                    QStringLiteral("Start your default Internet Browser"), &TInternetPage::ActInternetStartExecute);
  QAction* stop = browserAction(QStringLiteral("ActInternetStop"), QStringLiteral("Stop"),
                                QStringLiteral("Stop Internet Searching"), &TInternetPage::ActInternetStopExecute);
  // Back and Forward stay disabled until the browser reports through CommandStateChange that they
  // can be used.
  back->setEnabled(false);
  forward->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(2);
  // The array gives the order on screen. Stop's button must keep the name "sbInternetStop", by
  // which UpdateActions finds it to change its colour.
  const std::pair<const char*, QAction*> bs[4] = {
      {"sbGoBack", back}, {"sbPrevious", forward}, {"sbInternetStop", stop}, {"sbStartBrowser", start}};
  for (const auto& [name, action] : bs) {
    QToolButton* b = AddButton(strip, QString::fromLatin1(name), action);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  grid->addLayout(buttons, 2, 0, 1, 7);
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 2);
}

QAction* TInternetPage::Action(const QString& name) const {
  // The search covers direct children only, which is enough because the actions are created with
  // the page as parent. An unknown name gives null, and UpdateActions and CommandStateChange use
  // the result without a test.
  return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Searches the whole widget tree, since the buttons lie inside the column and the strip. It
// therefore finds the browser buttons as well as the services.
QToolButton* TInternetPage::ServiceButton(const QString& name) const { return findChild<QToolButton*>(name); }

bool TInternetPage::CreateBrowser() {
  browser_ = CreateEmbeddedBrowser(web_);
  if (!browser_ || browser_->Widget() == nullptr) {
    // Drops a browser object that has no widget. The other methods test only browser_, so a
    // half-made one must not remain.
    browser_.reset();
    return false;
  }
  // The widget has to be in the stack before it can be made current. The label stays in the stack
  // behind it.
  web_->addWidget(browser_->Widget());
  web_->setCurrentWidget(browser_->Widget());
  connect(browser_.get(), &WBrowser::DocumentComplete, this, [this] { DocumentComplete(); });
  // Losing the focus ends the gauge just as a finished document does.
  connect(browser_.get(), &WBrowser::FocusLost, this, [this] { StopGauge(); });
  connect(browser_.get(), &WBrowser::CommandStateChange, this,
          [this](int command, bool enabled) { CommandStateChange(command, enabled); });
  return true;
}

void TInternetPage::LoadSearchSettings() {
  // A stored index outside the list is brought to its nearest end: with seven items, -1 becomes 0
  // and 9 becomes 6.
  range_->setCurrentIndex(std::clamp(WOptions::GetOptionInt(WOptions::YearRange), 0, range_->count() - 1));
  const bool useYear = WOptions::GetOptionBool(WOptions::UseYear);
  // The box is set directly and not through SetUseYear, which would write the option again and
  // refill the fields.
  useYear_->setChecked(useYear);
  year_->setEnabled(useYear);
  range_->setEnabled(useYear);
  const bool all = WOptions::GetOptionBool(WOptions::MatchAll);
  // Qt refuses to uncheck the checked button of an exclusive pair. When all is false and matchAll_
  // was checked, this call changes nothing, and checking matchAny_ on the next line is what clears
  // it.
  matchAll_->setChecked(all);
  matchAny_->setChecked(!all);
}

bool TInternetPage::HaveIndividual() const {
  return navigator_ != nullptr && navigator_->Collection() != nullptr && navigator_->GetActiveIndividual() > 0;
}

// Refilling overwrites whatever the user typed in the name fields. If there is no individual, or
// the record cannot be fetched, the fields keep their old text, but the quick help is still
// requested.
void TInternetPage::FillInternetPage() {
  if (HaveIndividual()) {
    std::unique_ptr<WABSIndividual> ind = navigator_->Collection()->GetIndividual(navigator_->GetActiveIndividual());
    if (ind) {
      given_->setText(AnsiToQString(ind->GetGivenNameText()));
      surname_->setText(AnsiToQString(ind->GetSurnameText()));
      // The year is cleared first so that a person without dates does not inherit the previous
      // one's year.
      year_->clear();
      if (useYear_->isChecked()) {
        // Birth wins over death: with 1850 and 1910 the field shows 1850, and 1910 appears only if
        // the birth has no date.
        if (ind->VitalHasDate(EventBirth, 1)) year_->setText(QString::number(ind->GetVitalYear(EventBirth, 1)));
        else if (ind->VitalHasDate(EventDeath, 1))
          year_->setText(QString::number(ind->GetVitalYear(EventDeath, 1)));
      }
    }
  }
  emit QuickHelpWanted(11);
}

void TInternetPage::FillPage(const WViewContext& context) {
  // The names come from the navigator, which follows the same file.
  if (context.Collection) FillInternetPage();
}

void TInternetPage::SetUseYear(bool ticked) {
  // The box must be set before FillInternetPage runs, because that method reads the box to decide
  // whether to fill the year. Setting it here also covers calls that did not start with a click on
  // it.
  useYear_->setChecked(ticked);
  WOptions::SetOptionBool(WOptions::UseYear, ticked);
  year_->setEnabled(ticked);
  range_->setEnabled(ticked);
  if (!ticked) year_->clear();
  // The refill brings the year back after ticking, and it also resets the names to those of the
  // record.
  FillInternetPage();
}

void TInternetPage::UpdateActions() {
  const bool active = HaveIndividual();
  // The services depend on an active individual alone, although the search itself uses the text in
  // the fields.
  for (QToolButton* b : services_) b->defaultAction()->setEnabled(active);
  QAction* stop = Action(QStringLiteral("ActInternetStop"));
  const bool running = progress_->isActive();
  stop->setEnabled(running);
  if (QToolButton* b = ServiceButton(QStringLiteral("sbInternetStop"))) {
    SetBold(b, running);
    // Red while a page loads; the disabled look stays the style's own.
    QPalette pal = b->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
      pal.setColor(g, QPalette::ButtonText, running ? Qt::red : Qt::black);
    // Setting the palette only when it differs avoids needless style updates when this runs again
    // with nothing changed.
    if (pal != b->palette()) b->setPalette(pal);
  }
  // Start Browser passes on the address of the page on view, so it needs a browser that has one,
  // besides an active individual.
  Action(QStringLiteral("ActInternetStart"))
      ->setEnabled(active && browser_ && !browser_->CurrentUrl().isEmpty());
}

void TInternetPage::BuildSearchUrl(int n, QToolButton* button) {
  // The leading :: reaches the free function. Without it the name would mean this method, whose
  // parameters do not match. The names come from the edit fields, so the user's corrections are
  // what is searched.
  const QString address = ::BuildSearchUrl(n, given_->text(), surname_->text(),
                                           WOptions::GetOptionBool(WOptions::MatchAll));
  // A number without a usable template gives an empty address, and then neither the page nor the
  // bold mark changes.
  if (address.isEmpty()) return;
  NavigateTo(address);
  MarkSearchButton(button);
}

void TInternetPage::FamilySearchExecute() {
  // The year option is read here while the fill reads the check box, so the two have to agree.
  // SetUseYear and LoadSearchSettings keep them equal.
  NavigateTo(BuildFamilySearchUrl(given_->text(), surname_->text(), WOptions::GetOptionBool(WOptions::UseYear),
                                  year_->text(), range_->currentIndex()));
  MarkSearchButton(ServiceButton(QStringLiteral("sbFamilySearch")));
}

void TInternetPage::NavigateTo(const QString& address) {
  // Without a browser the services load nothing.
  if (!browser_) return;
  // The gauge starts before the navigation, so a completion signal that arrives during Navigate
  // still finds it running and stops it. In the reverse order the gauge could go on after the page
  // was done.
  StartGauge();
  browser_->Navigate(QUrl(address));
}

void TInternetPage::MarkSearchButton(QToolButton* button) {
  // At most one service is bold, the last one searched. A null button clears the mark from all of
  // them.
  for (QToolButton* b : services_) SetBold(b, b == button);
}

void TInternetPage::StartGauge() {
  // The value goes back to 0, so a new load does not continue the sweep of the one before.
  // Starting a timer that is already running just restarts its interval.
  gauge_->setValue(0);
  gauge_->show();
  progress_->start();
  RequestIdleUpdate(); // Stop follows the gauge
}

// Hiding a hidden gauge and stopping a stopped timer do nothing, so several browser signals may
// end the same load. The idle update is requested after the stop so that UpdateActions sees the
// timer inactive.
void TInternetPage::StopGauge() {
  gauge_->hide();
  progress_->stop();
  RequestIdleUpdate();
}

// The value runs 0, 5 and so on to 100, and the next tick returns it to 0.
void TInternetPage::ProgressTimerTimer() { gauge_->setValue(gauge_->value() < 100 ? gauge_->value() + 5 : 0); }

void TInternetPage::ActInternetBackExecute() {
  if (!browser_) return;
  StartGauge();
  // Nothing to go back to is the browser's error: the wait ends at once.
  if (!browser_->CanGoBack()) {
    StopGauge();
    browser_->Stop();
    return;
  }
  browser_->GoBack();
}

void TInternetPage::ActInternetForwardExecute() {
  if (!browser_) return;
  StartGauge();
  if (browser_->CanGoForward()) browser_->GoForward();
}

// The gauge is stopped here directly, without waiting for a signal from the browser, and also when
// there is no browser.
void TInternetPage::ActInternetStopExecute() {
  if (browser_) browser_->Stop();
  StopGauge();
}

void TInternetPage::ActInternetStartExecute() {
  if (!browser_) return;
  // The address is tested again although UpdateActions disables the action without one, because
  // the action's state is only as fresh as the last update.
  const QUrl url = browser_->CurrentUrl();
  if (url.isEmpty()) return;
  if (!OpenWebAddress(url))
    Prompts().ShowMessage(
        this, QStringLiteral("There is an error tring to start your default Internet Browser on your computer."));
}

void TInternetPage::DocumentComplete() { StopGauge(); }

// Command 2 stands for back and 1 for forward, and other numbers are ignored. Only these reports
// enable the two actions, as UpdateActions does not touch them.
void TInternetPage::CommandStateChange(int command, bool enabled) {
  if (command == 2) Action(QStringLiteral("ActInternetBack"))->setEnabled(enabled);
  else if (command == 1) Action(QStringLiteral("ActInternetForward"))->setEnabled(enabled);
}
