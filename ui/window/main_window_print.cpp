// The window's Print command: the print dialog on the report of the view
// shown, for the navigator's individual, over the window's lists.
#include "model/settings.h"
#include "output/reports/report_runner.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/services/prompt_service.h"
#include "ui/views/view_page.h"

#include <QStackedWidget>

void TDiziAppForm::ActToolPrintExecute() {
  if (!OpenCollection || Loading)
    return;
  StoreColumnWidths();
  // Reports never carry TMG sentence rules; the option comes back on every
  // way out, a failed print included.
  WScopedOptionValue noSentences(WOptions::TMGTagSent, "F");
  TPrintDlg dialog(this);
  switch (notebook_->currentIndex()) {
  case PageGeneral: dialog.SetPrintPage(ReportGeneral); break;
  case PageIndividual: dialog.SetPrintPage(ReportIndividual); break;
  case PageFamily: dialog.SetPrintPage(ReportFamily); break;
  case PagePedigree: dialog.SetPrintPage(ReportPedigree); break;
  case PageDescendants: dialog.SetPrintPage(ReportDescendants); break;
  case PageList:
    StoreColumnWidths();
    dialog.SetPrintPage(HighlightedMode ? ReportHighlighted : ReportList);
    break;
  case PageIslands: dialog.SetPrintPage(ReportIslands); break;
  default: break;
  }
  // The Family view's spouse family on screen, when it shows this person.
  const int individual = navigator_->GetActiveIndividual();
  const int family = Subject.CurrentSubject == individual && Subject.SubjectSpouseFamilyCount() > 0
                         ? Subject.CurrentSpouseFamily
                         : 0;
  dialog.SetPrintSubject(OpenCollection.get(), individual, family);
  dialog.SetPrintIterators(Lists.ListHLIterator.get(), Lists.ListSortIterator.get());
  dialog.SetPrintFileName(Hooks().PrintFileName(OpenFileName));
  dialog.SetPrintColumns(Lists.ListColumns.get(), Lists.DesListColumns.get());
  dialog.SetPrintHighlighter(HighlightGroup.get());
  Prompts().RunModal(&dialog);
}
