/*
 * Builds a fixed-size help window from three strings: a title, a description and a packed text of
 * manual links. The constructor places everything at pixel positions and, when the links text is
 * not empty, has it parsed and turned into one clickable label per entry. A click carries that
 * entry's context number to the help service, and a failure comes back to the user as a message.
 * The check box only sets a flag in the dialog, which has to be read through StopRequested.
 */
#include "ui/dialogs/init_help_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "platform/qt/help_service.h"
#include "ui/services/prompt_service.h"

namespace {
constexpr int kMaxLinks = 10;
constexpr int kLinkBoxWidth = 505;
} // namespace

std::vector<WHelpLink> ParseHelpLinks(const QString& links) {
  std::vector<WHelpLink> out;
  // Splitting an empty text would still give one empty entry, so it is answered here with no
  // links.
  if (links.isEmpty()) return out;
  for (const QString& entry : links.split(QLatin1Char(';'))) {
    // Tested before each entry is read, so an eleventh entry and those after it are dropped
    // without notice.
    if (static_cast<int>(out.size()) == kMaxLinks) break;
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    WHelpLink link;
    // Only the first bar separates: "A|B|5" gives the caption "A", and "B|5" then fails as a
    // number and becomes context 0.
    link.Caption = bar < 0 ? entry : entry.left(bar);
    bool ok = false;
    const int context = bar < 0 ? 0 : entry.mid(bar + 1).trimmed().toInt(&ok);
    // "Reports|120" keeps 120, while "Reports", "Reports|abc" and "Reports|-5" all end as 0.
    link.Context = ok && context > 0 ? context : 0;
    out.push_back(link);
  }
  return out;
}

TInitHelpDialog::TInitHelpDialog(QWidget* owner, const QString& links, const QString& description,
                                 const QString& title)
    : QDialog(owner) {
  setObjectName(QStringLiteral("InitHelpDialog"));
  setWindowTitle(QStringLiteral("Quick Help"));
  setFixedSize(523, 413);
  setAutoFillBackground(true);
  QPalette pal = palette();
  // The window and the labels that inherit this palette take the system's tooltip colours.
  pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
  pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
  setPalette(pal);

  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("labTitle"));
  QFont titleFont(QStringLiteral("Arial"));
  titleFont.setPixelSize(21); // 16 points at 96 dpi
  titleFont.setBold(true);
  titleFont.setItalic(true);
  title_->setFont(titleFont);
  title_->setGeometry(9, 6, 505, 30);

  auto* descriptionCaption = new QLabel(QStringLiteral("Description"), this);
  descriptionCaption->setGeometry(9, 40, 200, 16);
  QFont bold = descriptionCaption->font();
  bold.setBold(true);
  descriptionCaption->setFont(bold);
  QString text = description;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  description_ = new QLabel(text, this);
  description_->setObjectName(QStringLiteral("labDescription"));
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setGeometry(9, 58, 505, 201);

  auto* linksCaption = new QLabel(QStringLiteral("User Manual Links"), this);
  linksCaption->setFont(bold);
  linksCaption->setGeometry(9, 264, 200, 16);
  link_box_ = new QScrollArea(this);
  link_box_->setObjectName(QStringLiteral("sbLinks"));
  link_box_->setFrameShape(QFrame::NoFrame);
  link_box_->setGeometry(9, 282, kLinkBoxWidth, 81);
  // The content keeps the size BuildHelpLinks gives it, so a list taller than the 81-pixel box
  // scrolls instead of being squeezed.
  link_box_->setWidgetResizable(false);
  link_box_->viewport()->setAutoFillBackground(false);

  notice_ = new QLabel(QStringLiteral("This help dialog box for \"") + title +
                           QStringLiteral("\" is only displayed once."),
                       this);
  notice_->setObjectName(QStringLiteral("labNotice"));
  // One line above the stop box; a long title wraps it upwards.
  notice_->setWordWrap(true);
  // Word wrap must already be on, because heightForWidth measures with the wrap setting in force.
  // The bottom edge stays at 382 and the top moves: a 16-pixel notice starts at 366.
  const int noticeHeight = std::max(16, notice_->heightForWidth(505));
  notice_->setGeometry(9, 382 - noticeHeight, 505, noticeHeight);
  stop_box_ = new QCheckBox(QStringLiteral("Stop displaying these help dialog boxes"), this);
  stop_box_->setObjectName(QStringLiteral("CBStop"));
  stop_box_->setGeometry(9, 386, 330, 20);
  connect(stop_box_, &QCheckBox::toggled, this, [this] { CBStopClick(); });
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("butClose"));
  close->setGeometry(439, 382, 75, 25);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  if (!links.isEmpty()) {
    BuildHelpLinks(links);
  } else {
    linksCaption->hide();
    link_box_->hide();
  }
  raise();
  activateWindow();
}

// Stacks the labels in a widget that has no parent until setWidget hands it to the scroll area,
// which then owns it and the labels inside.
void TInitHelpDialog::BuildHelpLinks(const QString& links) {
  const std::vector<WHelpLink> parsed = ParseHelpLinks(links);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  const int width = kLinkBoxWidth - 20;
  // Five links need 5 * 15 + 4 = 79 pixels and fit the box; six need 94 and scroll. The width of
  // 487 leaves 18 pixels for the scroll bar.
  content->resize(width + 2, std::max(1, static_cast<int>(parsed.size()) * 15 + 4));
  for (size_t i = 0; i < parsed.size(); ++i) {
    auto* label = new QLabel(content);
    label->setObjectName(QStringLiteral("HelpLink%1").arg(i + 1));
    label->setTextFormat(Qt::RichText);
    // Escaping shows a caption such as "Births & Deaths" as written. The caption goes in last, so
    // a "%1" inside it is not replaced.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(parsed[i].Context).arg(parsed[i].Caption.toHtmlEscaped()));
    label->setCursor(Qt::PointingHandCursor);
    label->setGeometry(1, 15 * static_cast<int>(i), width, 17);
    label->setProperty("HelpContext", parsed[i].Context);
    const int context = parsed[i].Context;
    // The number is captured by value because the handler runs long after this loop has ended.
    connect(label, &QLabel::linkActivated, this, [this, context] { HelpLinkClick(context); });
    links_.push_back(label);
  }
  link_box_->setWidget(content);
}

void TInitHelpDialog::HelpLinkClick(int context) {
  const WHelpResult result = Help().ShowContext(context);
  if (result != WHelpResult::Opened)
    Prompts().ShowMessage(this, HelpResultMessage(result, WHelpService::ContextPage(context)));
}

// Follows the box both ways, so ticking and then unticking it leaves no stop request.
void TInitHelpDialog::CBStopClick() { stop_ = stop_box_->isChecked(); }

QString TInitHelpDialog::Notice() const { return notice_->text(); }
