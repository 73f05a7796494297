// qmse: the self-viewing viewer stub. A copy of it with a GEDCOM file's
// archive and a trailer appended browses that one file.
#include "seviewer/ui/se_startup.h"

int main(int argc, char** argv) { return RunQmse(argc, argv); }
