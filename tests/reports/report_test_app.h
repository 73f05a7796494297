#pragma once
// Shared by the report tests: one offscreen Qt application (fonts need it)
// and a scratch settings folder, so that no test reads or writes the
// user's settings and every option starts at its default.
#include "model/settings.h"
#include "output/reports/report_document.h"

#include "output/reports/report_runner.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

inline void ReportTestApp() {
  static QTemporaryDir settings;
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", settings.path().toLocal8Bit().constData(), 1);
    static int argc = 1;
    static char name[] = "report-test";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  OpenIniFile();
  WOptions::InitOptions();
}

// The bytes of the document exported as a file of `format`.
inline std::string ExportedFile(const WReportDocument& document, int format, const char* name) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
  ExportReport(document, format, path);
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

inline std::string ExportedRtf(const WReportDocument& document) { return ExportedFile(document, ExportRTF, "report.rtf"); }

// The texts of a page, top to bottom, in item order.
inline std::vector<std::string> PageTexts(const WReportDocument& document, int page) {
  std::vector<std::string> texts;
  for (const WDrawItem& item : document.Pages.at(static_cast<std::size_t>(page)).Items)
    if (item.Type == WDrawItem::TextItem)
      texts.push_back(item.Text);
  return texts;
}

// The first text item that reads exactly `text`, or null.
inline const WDrawItem* FindText(const WReportDocument& document, int page, const std::string& text) {
  for (const WDrawItem& item : document.Pages.at(static_cast<std::size_t>(page)).Items)
    if (item.Type == WDrawItem::TextItem && item.Text == text)
      return &item;
  return nullptr;
}

// The non-empty texts of a page line by line, top to bottom, each line's
// texts left to right joined by "|": a label and its value are on one line
// when they are printed side by side. Texts whose tops lie within 6 pixels
// of a line's first text belong to that line.
inline std::vector<std::string> PageRows(const WReportDocument& document, int page) {
  std::vector<const WDrawItem*> items;
  for (const WDrawItem& item : document.Pages.at(static_cast<std::size_t>(page)).Items)
    if (item.Type == WDrawItem::TextItem && !item.Text.empty())
      items.push_back(&item);
  std::stable_sort(items.begin(), items.end(), [](const WDrawItem* a, const WDrawItem* b) { return a->Y < b->Y; });
  std::vector<std::string> rows;
  for (std::size_t first = 0; first < items.size();) {
    std::size_t end = first;
    while (end < items.size() && items[end]->Y < items[first]->Y + 6)
      ++end;
    std::vector<const WDrawItem*> line(items.begin() + static_cast<std::ptrdiff_t>(first),
                                       items.begin() + static_cast<std::ptrdiff_t>(end));
    std::stable_sort(line.begin(), line.end(), [](const WDrawItem* a, const WDrawItem* b) { return a->X < b->X; });
    std::string row;
    for (const WDrawItem* item : line)
      row += (row.empty() ? "" : "|") + item->Text;
    rows.push_back(row);
    first = end;
  }
  return rows;
}
