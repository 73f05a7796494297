#include "ui/island_view.h"

#include "model/collection.h"

// Until the island analysis lands, the view is every individual of the file.
int ViewCountOf(const WABSCollection* collection) {
  return collection ? const_cast<WABSCollection*>(collection)->GetIndividualCount() : 0;
}

int ViewToIndividualOf(const WABSCollection* collection, int position) {
  (void)collection;
  return position;
}

int IndividualToViewOf(const WABSCollection* collection, int individual) {
  (void)collection;
  return individual;
}

bool IsCalculatingIslandsOf(const WABSCollection* collection) {
  (void)collection;
  return false;
}
