#pragma once
// The navigator and the views walk "view positions": every individual of
// the file, or only those of the island chosen on the Islands panel. These
// helpers are the one place that knows how positions map to individuals.
class WABSCollection;

int ViewCountOf(const WABSCollection* collection);
int ViewToIndividualOf(const WABSCollection* collection, int position);
int IndividualToViewOf(const WABSCollection* collection, int individual);
// True while the collection computes its islands (no open or reload then).
bool IsCalculatingIslandsOf(const WABSCollection* collection);
