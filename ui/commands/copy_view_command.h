#pragma once
// "Copy to Clipboard": the page shown, as plain text. The fixed pages are
// copied at once; the lists first ask how (fixed columns, CSV, or CSV
// saved to a file as well).
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;
class WABSCollection;
class WCollectionIterator;
class WDesIterator;
class WListColumns;

// What the page shown holds, as the main window hands it over.
struct WCopyRequest {
  WABSCollection* Collection = nullptr;
  int Page = -1;              // the notebook page (0 General ... 6 Islands)
  bool Raw = false;           // raw-data mode: record texts instead of tables
  std::string FileName;       // the open file
  int Active = 0;             // the navigator's individual
  int Subject = 0;            // the Family and Pedigree subject
  int SubjectFamily = 0;      // and the spouse family shown
  const WListColumns* ListColumns = nullptr;
  WCollectionIterator* ListIterator = nullptr;
  const WDesIterator* DesRows = nullptr;
  // Makes the list's column widths current before they are read.
  std::function<void()> StoreColumnWidths;
  // Computes the islands behind the wait window when they are not yet.
  std::function<void()> PrepareIslands;
};

// The text of the page; no value when the page gives none (another page,
// no subject, the list dialog cancelled). A list saved to a file is saved
// here. Errors leave as exceptions.
std::optional<std::string> CopyViewAsText(QWidget* parent, const WCopyRequest& request);

// The command: builds the text with TMG sentences off (restored on every
// way out), puts it on the clipboard and shows the flash message; true when
// something was copied.
bool CopyViewToClipboard(QWidget* parent, const WCopyRequest& request,
                         const std::function<void(const QString&)>& flash);
