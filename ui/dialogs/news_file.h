#pragma once
// The news file "qmnews.inf": name=value lines naming the newest version
// and up to 100 groups of up to 100 captioned links, and the start-up test
// of whether the update check is due.
#include <QString>
#include <QStringList>
#include <vector>

#include "model/host.h"

struct WNewsLink {
  QString Caption;
  QString Address;
  // 1 a page, 2 a zip archive, 3 a program.
  int Image = 1;
};

struct WNewsGroup {
  QString Caption;
  std::vector<WNewsLink> Links;
};

struct WNews {
  QString LatestVersion; // empty when the file names none
  std::vector<WNewsGroup> Groups;
};

// The lines of a news file's bytes (UTF-8, or Windows-1252 as older ones are; CR LF, LF or CR).
QStringList NewsLines(const QByteArray& bytes);
// The value of the first line whose text before its first '=' is the name.
QString NewsValue(const QStringList& lines, const QString& name);
// The server's not-found page instead of the file: its first line holds "404".
bool IsNotFoundPage(const QStringList& lines);
// Groups "item<N>" and their links "subitem<N>-<M>" ("caption|address"),
// N and M from 0 to 99; the version from versionKey.
WNews ParseNews(const QStringList& lines, const QString& versionKey);
// The image of a link by the address's ending after its last '.'.
int NewsLinkImage(const QString& address);
// The version label: empty (hidden) without a version, else the news of a
// newer one or that this one is the latest.
QString VersionLabelText(const QString& latest, const QString& running, const QString& product);

// Whether the update check is due at start: checks on, and more than
// periodDays days (with the fraction of today that has passed) since the
// last check; no last check counts as long ago.
bool UpdateCheckDue(bool checkUpdates, const WCalendarDay& lastUpdate, int periodDays, const WCalendarDay& today,
                    int secondsIntoToday);
