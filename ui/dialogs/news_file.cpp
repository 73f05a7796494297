/*
 * Turns the bytes of a news file into lines, looks up name=value entries in them and builds the
 * version and the groups of links. NewsLines comes first, as the parsing functions work on a list
 * of lines. The rest words the version label and decides whether a check is due.
 */
#include "ui/dialogs/news_file.h"

#include <QDate>

#include "ui/services/ansi_text.h"

QStringList NewsLines(const QByteArray& bytes) {
  QString text = SavedTextToQString(bytes.toStdString());
  // Pairs go first: replacing the lone CR earlier would turn each CR LF into two line ends and add
  // empty lines.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString NewsValue(const QStringList& lines, const QString& name) {
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq >= 0 && QStringView(line).left(eq) == name) return line.mid(eq + 1);
  }
  return {};
}

bool IsNotFoundPage(const QStringList& lines) {
  return !lines.isEmpty() && lines.front().contains(QStringLiteral("404"));
}

int NewsLinkImage(const QString& address) {
  const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
  const QString ending = dot >= 0 ? address.mid(dot + 1) : QString();
  if (ending == QLatin1String("zip")) return 2;
  if (ending == QLatin1String("exe")) return 3;
  return 1;
}

WNews ParseNews(const QStringList& lines, const QString& versionKey) {
  WNews news;
  news.LatestVersion = NewsValue(lines, versionKey);
  for (int n = 0; n <= 99; ++n) {
    const QString caption = NewsValue(lines, QStringLiteral("item%1").arg(n));
    // A gap in the numbering is skipped and does not end the search; links of a number without a
    // caption are dropped with it.
    if (caption.isEmpty()) continue;
    WNewsGroup group;
    group.Caption = caption;
    for (int m = 0; m <= 99; ++m) {
      const QString value = NewsValue(lines, QStringLiteral("subitem%1-%2").arg(n).arg(m));
      const qsizetype bar = value.indexOf(QLatin1Char('|'));
      if (bar < 0) continue;
      WNewsLink link;
      link.Caption = value.left(bar).trimmed();
      // The limit of 128 characters is applied before trimming, so leading blanks count towards
      // it.
      link.Address = value.mid(bar + 1, 128).trimmed();
      link.Image = NewsLinkImage(link.Address);
      group.Links.push_back(link);
    }
    news.Groups.push_back(group);
  }
  return news;
}

QString VersionLabelText(const QString& latest, const QString& running, const QString& product) {
  if (latest.isEmpty()) return {};
  if (latest != running)
    return QStringLiteral("New Version ") + latest + QStringLiteral(" of ") + product + QStringLiteral(" is available");
  return QStringLiteral("You have the latest version of Quillomar");
}

bool UpdateCheckDue(bool checkUpdates, const WCalendarDay& lastUpdate, int periodDays, const WCalendarDay& today,
                    int secondsIntoToday) {
  if (!checkUpdates) return false;
  const QDate last(lastUpdate.Year, lastUpdate.Month, lastUpdate.Day);
  const QDate now(today.Year, today.Month, today.Day);
  if (!last.isValid() || !now.isValid()) return true;
  // With a period of 30 and a last check 30 days ago, 06:00 gives 30 + 21600 / 86400 = 30.25,
  // which is due; midnight gives exactly 30, which is not.
  const double days = static_cast<double>(last.daysTo(now)) + secondsIntoToday / 86400.0;
  return days > periodDays;
}
