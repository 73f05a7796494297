#pragma once
// Where the program keeps its files on this system: the user's configuration
// folder (the ini files), the user's data folder (files the program writes
// beside its settings, such as the sender message), and the folder the
// executable was started from (read-only once installed).
#include <filesystem>
#include <string>
#include <vector>

// $XDG_CONFIG_HOME/quillomar/ (default ~/.config/quillomar/), created when
// first asked for. A relative or empty XDG_CONFIG_HOME is ignored. The home
// folder is $HOME, else the account's; without one (or one that does not
// exist) nothing is created and the folder stays missing, so writes there
// fail with their reason: never the working folder or the root folder.
std::filesystem::path UserConfigDir();
// $XDG_DATA_HOME/quillomar/ (default ~/.local/share/quillomar/), created when
// first asked for.
std::filesystem::path UserDataDir();
// The XDG base folders themselves ($XDG_CONFIG_HOME, $XDG_DATA_HOME or
// their defaults under the home folder), as the desktop's own files use
// them; not created.
std::filesystem::path XdgConfigHome();
std::filesystem::path XdgDataHome();
// The desktop's shared data folders: the absolute entries of $XDG_DATA_DIRS
// in their order (default /usr/local/share, /usr/share); relative entries
// are ignored, as the desktop's own lookups do.
std::vector<std::filesystem::path> XdgDataDirs();
// The same for $XDG_CONFIG_DIRS (default /etc/xdg).
std::vector<std::filesystem::path> XdgConfigDirs();
// The settings file of that name in the configuration folder
// ("quillomar.ini"; the self-viewing viewer uses "QMSE.ini").
std::filesystem::path UserIniPath(const std::string& fileName);

// The folder of the running executable (from /proc/self/exe), or the folder
// given to SetExecutableDir; empty when neither is known.
std::filesystem::path ExecutableDir();
// Replaces the folder ExecutableDir answers (tests); empty restores it.
void SetExecutableDir(const std::filesystem::path& folder);
