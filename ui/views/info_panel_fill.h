#pragma once
// Filling an info panel with an individual, as the Family and Pedigree
// views and the find dialogs do.
class TIndInfoPanel;
class WABSCollection;
class WHighlightGroup;

enum class WInfoPanelStyle {
  // The views: LDS box by option UseLDS, the family-group hint by option
  // ShowIndHint.
  View,
  // The find dialogs: no LDS box, always the family-group hint.
  Dialog,
};

// Individual 0 (or one the collection cannot return) gives an empty silver
// panel with tag 0.
void FillInfoPanel(TIndInfoPanel& panel, WABSCollection* collection, WHighlightGroup* group,
                   int individual, WInfoPanelStyle style);
