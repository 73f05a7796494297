// quillomar: the genealogy file viewer.
#include "ui/startup.h"

int main(int argc, char** argv) { return RunQuillomar(argc, argv); }
