/*
 * Builds the plain-text message that goes out with a self-viewing file, as one fixed English text
 * with the file name put in at three places.
 */
#include "output/selfview/recipient_text.h"

std::string RecipientInstructions(const std::string& fileName) {
  // The third step's command needs the "./" because a shell looks up a bare name on PATH, not in
  // the current folder. The name is used as given.
  return "I am sending you our family history as a self-viewing file, " + fileName +
         ". It shows the family in a window of its own.\n"
         "\n"
         "1. Save the attached file.\n"
         "2. Make it executable. GNOME Files: right-click it, Properties, switch on \"Executable as Program\". "
         "Dolphin (KDE): right-click it, Properties, Permissions, tick \"Is executable\". "
         "A terminal: chmod +x " + fileName + "\n"
         "3. Start it: right-click it and choose \"Run as a Program\" (GNOME Files) or click it (Dolphin); "
         "in a terminal: ./" + fileName + "\n"
         "\n"
         "It installs nothing and changes nothing on your computer: it needs no root password and no network, "
         "and keeps only its viewer, unpacked once into ~/.cache/quillomar, and its settings in "
         "~/.config/quillomar. It runs on 64-bit Linux desktops with X11 or XWayland: Debian 12 and 13, "
         "Ubuntu 22.04 and later, Fedora and the like. Its Sender tab has a help page.\n";
}
