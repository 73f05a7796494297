// quillomar: the genealogy file viewer.
#include "ui/browser/web_engine_browser.h"
#include "ui/start/startup.h"

int main(int argc, char** argv) {
  // The Internet tab's browser; the engine wants this before the
  // application object exists.
  InstallWebEngineBrowser();
  return RunQuillomar(argc, argv);
}
