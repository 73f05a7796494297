/*
 * Loads one individual into a TIndInfoPanel. The panel is cleared before the lookup, so a failed
 * lookup leaves no text from the previous person, and the tag is written last on either path.
 */
#include "ui/views/info_panel_fill.h"

#include "ui/services/ansi_text.h"
#include "ui/services/bidi_text.h"
#include "ui/controls/grid.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"

namespace {
// "date, place", or whichever of the two is there.
std::string DatePlace(WABSIndividual& person, int type) {
  const std::string date = person.GetVitalDateText(type, 1);
  const std::string place = person.GetVitalPlaceText(type, 1);
  if (!date.empty() && !place.empty()) return date + ", " + place;
  return date.empty() ? place : date;
}
} // namespace

void FillInfoPanel(TIndInfoPanel& panel, WABSCollection* collection, WHighlightGroup* group,
                   int individual, WInfoPanelStyle style) {
  const bool view = style == WInfoPanelStyle::View;
  panel.SetUseLDS(view && WOptions::GetOptionBool(WOptions::UseLDS));
  panel.setToolTip(QString());
  panel.ClearPanel();
  // Collection and number are tested before the fetch. A non-null person therefore also means
  // collection is non-null, which the sealing and family-group calls below rely on.
  std::unique_ptr<WABSIndividual> person =
      collection && individual > 0 ? collection->GetIndividual(individual) : nullptr;
  if (!person) {
    panel.SetPanelColor(QColor(192, 192, 192));
    panel.SetPanelTextColor(Qt::black);
    panel.SetTag(0);
    return;
  }
  panel.SetPanelColor(WinColorToQColor(RowColorOf(group, individual)));
  panel.SetPanelTextColor(WinColorToQColor(TextColorOf(group, individual)));
  if (panel.UseLDS())
    panel.SetLDSMarks(person->HasLDSEvent(7), person->HasLDSEvent(8), person->HasLDSEvent(9),
                      collection->HasLDSSealing(individual, 0));
  panel.SetNameString(IsolatedDisplayName(*person));
  // The name takes the first line, so a panel of two lines shows the birth and one of three lines
  // the death as well.
  if (panel.LinesToShow() > 1) panel.SetBirthString(AnsiToQString(DatePlace(*person, 1)));
  if (panel.LinesToShow() > 2) panel.SetDeathString(AnsiToQString(DatePlace(*person, 2)));
  // The record text ends its lines with CR LF, and the tooltip gets plain LF.
  if (!view || WOptions::GetOptionBool(WOptions::ShowIndHint))
    panel.setToolTip(AnsiToQString(collection->FamilyGroupText(individual)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  panel.SetTag(individual);
}
