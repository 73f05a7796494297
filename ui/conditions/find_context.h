#pragma once
// What the condition rows and their option panels share with the editor
// that holds them: the open collection, the main window's four sorted find
// lists, and the chooser of one individual (the Quick Find dialog). The
// editor owns one; rows and panels keep a pointer to it, so they see a new
// collection as soon as the editor stores it.
#include <array>
#include <functional>

class QWidget;
class WABSCollection;
class WColSortIterator;

struct WHLFindContext {
  WABSCollection* Collection = nullptr;
  std::array<WColSortIterator*, 4> Lists{};
  // Shows the chooser of one individual over the context, owned by
  // `owner` and started on `individual`; true and the choice in
  // `individual` when the user closed it with OK.
  using Picker = std::function<bool(QWidget* owner, const WHLFindContext& context, int& individual)>;
  Picker PickIndividual;
};
