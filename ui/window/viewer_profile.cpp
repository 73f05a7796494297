/*
 * Builds the profile of one of the two programs by setting only the fields that need a value; the
 * feature switches, the hooks and the quick-help title keep the defaults of the struct.
 */
#include "ui/window/viewer_profile.h"

#include "model/collection.h"
#include "readers/reader_chooser.h"

WViewerProfile WViewerProfile::Quillomar() {
  WViewerProfile p;
  p.Caption = QStringLiteral("Tarnwick Quillomar 1.07");
  p.Title = QStringLiteral("Quillomar");
  // Position is not page number: page 13 is the seventh tab.
  p.TabPages = {0, 1, 2, 3, 4, 5, 13, 6, 9, 7};
  p.OpenFilter = QStringLiteral(
      "All Files (*.ged, *.paf, *.sub, *.tmg)|*.ged;*.paf;*.sub;*.tmg|GEDCOM (*.ged)|*.ged|"
      "PAF (*.PAF)|*.paf|SUB (*.SUB)|*.sub|Family Tree Maker (*.FTW)|*.FTW|"
      "The Master Genealogist(*.TMG)|*.TMG");
  p.FileMask = QStringLiteral("*.ged;*.paf;*.sub;*.tmg");
  p.Chooser = [](const std::string& path, std::string& reason, std::uint8_t kind) {
    return OpenCollectionForFile(path, reason, kind);
  };
  p.IniFileName = QStringLiteral("quillomar.ini");
  return p;
}
