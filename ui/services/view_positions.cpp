#include "ui/services/view_positions.h"

#include "model/collection.h"
#include "model/islands.h"

// The view belongs to the collection's analysis; the analysis itself is
// cheap to make (it computes nothing until asked), so asking for the view
// of a file whose islands were never computed costs nothing.
namespace {
WCollectionAnalysis* AnalysisOf(const WABSCollection* collection) {
  return collection ? &CollectionAnalysis(const_cast<WABSCollection&>(*collection)) : nullptr;
}
} // namespace

int ViewCountOf(const WABSCollection* collection) {
  WCollectionAnalysis* analysis = AnalysisOf(collection);
  return analysis ? analysis->GetViewCount() : 0;
}

int ViewToIndividualOf(const WABSCollection* collection, int position) {
  WCollectionAnalysis* analysis = AnalysisOf(collection);
  return analysis ? analysis->ViewToIndividual(position) : 0;
}

int IndividualToViewOf(const WABSCollection* collection, int individual) {
  WCollectionAnalysis* analysis = AnalysisOf(collection);
  return analysis ? analysis->IndividualToView(individual) : 0;
}

bool IsCalculatingIslandsOf(const WABSCollection* collection) {
  WCollectionAnalysis* analysis = AnalysisOf(collection);
  return analysis && analysis->IsCalculatingIslands();
}
