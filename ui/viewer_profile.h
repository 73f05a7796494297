#pragma once
// What differs between the two programs that share the main window
// (Quillomar and the self-viewing viewer): one object handed to the window
// at creation, never conditional compilation.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WABSCollection;

struct WViewerProfile {
  // Window caption without a file; " - " and the file's path follow it.
  QString Caption;
  // The application title ("Quillomar").
  QString Title;
  // The tab row: page numbers in tab order (13 = the Highlighted list).
  std::vector<int> TabPages;
  // The open dialog's filter ("Caption|patterns|Caption|patterns").
  QString OpenFilter;
  // The directory panel's file mask.
  QString FileMask;
  // Features the self-viewing viewer switches off.
  bool OpenCommand = true;
  bool RecentFiles = true;
  bool DirectoryPanel = true;
  bool FileSearch = true;
  // The reader chooser: an unloaded collection for a file, or null and a
  // reason (qmse knows GEDCOM only).
  std::function<std::unique_ptr<WABSCollection>(const std::string& path, std::string& reason,
                                                std::uint8_t kind)>
      Chooser;
  // Name of the settings file in the config folder.
  QString IniFileName;

  static WViewerProfile Quillomar();
};
