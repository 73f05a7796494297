/*
 * Builds the text of the page being viewed and puts it on the clipboard, for list pages after
 * asking for a format and saving a CSV file if chosen. CopyViewToClipboard wraps CopyViewAsText,
 * which picks the text builder by page number. An empty optional means nothing to copy, whether
 * through a cancelled dialog, missing data or a changed file.
 */
#include "ui/commands/copy_view_command.h"

#include <QApplication>
#include <QClipboard>

#include "model/host.h"
#include "model/settings.h"
#include "model/wait.h"
#include "output/reports/report_runner.h"
#include "ui/services/ansi_text.h"
#include "ui/dialogs/list_clip_dialog.h"
#include "ui/services/open_file_check.h"
#include "ui/services/prompt_service.h"
#include "ui/views/view_text.h"

namespace {

// The list dialog; no value when it was cancelled.
std::optional<std::int32_t> AskListFormat(QWidget* parent, QString& fileName) {
  TListClipDlg dialog(parent);
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return std::nullopt;
  const std::int32_t choice = dialog.GetListClipChoice();
  // An accepted dialog with no known choice counts as cancelled. The file name is written only
  // after this test.
  if (choice != TListClipDlg::ChoiceFixed && choice != TListClipDlg::ChoiceCSV &&
      choice != TListClipDlg::ChoiceSaveCSV)
    return std::nullopt;
  fileName = dialog.FileName();
  return choice;
}

WListTextFormat FormatOf(std::int32_t choice) {
  // Saving as CSV uses the same text as copying CSV, so both give CSV here.
  return choice == TListClipDlg::ChoiceFixed ? WListTextFormat::Fixed : WListTextFormat::CSV;
}

// False when the text was read from a file that changed on disk meanwhile:
// it is then neither saved nor copied.
bool SaveWhenAsked(std::int32_t choice, const QString& fileName, const std::string& text,
                   const std::string& openFile) {
  if (!OpenFileUnchanged()) return false;
  if (choice == TListClipDlg::ChoiceSaveCSV) SaveListText(QStringToPath(fileName), text, openFile);
  return true;
}

} // namespace

std::optional<std::string> CopyViewAsText(QWidget* parent, const WCopyRequest& r) {
  if (!r.Collection) return std::nullopt;
  WABSCollection& c = *r.Collection;
  // Lets the host handle messages during long builds, so whatever the request points to must stay
  // alive until the text is complete.
  const WTextPump pump = [] { Host().PumpMessages(); };
  switch (r.Page) {
  case 0: return GeneralPageText(c, r.FileName, r.Raw);
  case 1: return IndividualPageText(c, r.Active, r.Raw);
  case 2: return FamilyPageText(c, r.Subject, r.SubjectFamily);
  case 3: return PedigreePageText(c, r.Subject, r.SubjectFamily);
  case 4: {
    if (!r.DesRows) return std::nullopt;
    WWaitScope wait("Copying to clipboard");
    return DescendantsPageText(c, *r.DesRows, pump);
  }
  case 5: {
    if (!r.ListColumns || !r.ListIterator) return std::nullopt;
    QString fileName;
    const auto choice = AskListFormat(parent, fileName);
    if (!choice) return std::nullopt;
    // Runs after the dialog, so cancelling stores nothing, and before the text is built from the
    // columns.
    if (r.StoreColumnWidths) r.StoreColumnWidths();
    std::string text;
    {
      // The inner block ends the wait before the file check and the save.
      WWaitScope wait("Copying to clipboard");
      text = ListPageText(*r.ListColumns, *r.ListIterator, FormatOf(*choice), pump);
    }
    if (!SaveWhenAsked(*choice, fileName, text, r.FileName)) return std::nullopt;
    return text;
  }
  case 6: {
    QString fileName;
    const auto choice = AskListFormat(parent, fileName);
    if (!choice) return std::nullopt;
    // Left until a format is chosen, so a cancelled dialog does not start this work.
    if (r.PrepareIslands) r.PrepareIslands();
    std::string text = IslandsPageText(c, FormatOf(*choice));
    if (!SaveWhenAsked(*choice, fileName, text, r.FileName)) return std::nullopt;
    return text;
  }
  default: return std::nullopt;
  }
}

bool CopyViewToClipboard(QWidget* parent, const WCopyRequest& request,
                         const std::function<void(const QString&)>& flash) {
  // Nothing is copied from a file changed on disk, whether the change is
  // seen before the text is read or while it is.
  if (!request.Collection || !OpenFileUnchanged()) return false;
  std::optional<std::string> text;
  {
    // TMG notes without sentence construction while the text is built.
    const WScopedOptionValue sentences(WOptions::TMGTagSent, "F");
    text = CopyViewAsText(parent, request);
  }
  // Pages 0 to 4 make no check of their own after reading, so this one covers them.
  if (!text || !OpenFileUnchanged()) return false;
  QApplication::clipboard()->setText(AnsiToQString(*text));
  if (flash) flash(QStringLiteral("Copy to Clipboard Complete"));
  return true;
}
