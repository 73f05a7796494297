#pragma once
// What compression and expansion need from the program around them: a
// chance for the message loop to run once per block, so that progress
// lists and splash screens repaint. The default does nothing; the user
// interface installs its own.
class WArchiveHost {
public:
  virtual ~WArchiveHost() = default;
  virtual void PumpMessages() {}
};

// The host in force; never null.
WArchiveHost& ArchiveHost();
// Installs a host (not owned); null restores the default.
void SetArchiveHost(WArchiveHost* host);
