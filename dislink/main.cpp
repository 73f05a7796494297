// dislink: undoes the GEDCOM association that Quillomar's prompt made. It
// takes no arguments, prints what it changed, and exits 0 (also when there
// was nothing to undo) or, on a failure, 1 with the reason on stderr. Any
// argument is refused before anything is touched: someone who typed
// "dislink --help" asked a question, not for the undo.
#include <cstdio>
#include <exception>

#include "platform/file_association.h"
#include "platform/registry_store.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::fputs("usage: dislink (no arguments: removes Quillomar as the viewer of GEDCOM and PAF files)\n", stderr);
    return 2;
  }
  try {
    WRegistryStore store(WRegistryStore::DefaultPath());
    const auto done = RemoveGedcomAssociation(store);
    if (done.empty()) std::puts("Nothing to undo: Quillomar is not associated with GEDCOM files.");
    for (const auto& line : done) std::puts(line.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "dislink: %s\n", e.what());
    return 1;
  }
}
