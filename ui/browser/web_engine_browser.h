#pragma once
// Qt WebEngine's view as the Internet tab's browser. Only the viewer links
// this library; qmse and the tools stay free of the engine and its hundreds
// of megabytes of libraries.

// Prepares the engine and installs it as the program's browser; called
// before the application object exists. Does nothing in a build without
// Qt WebEngine.
void InstallWebEngineBrowser();
