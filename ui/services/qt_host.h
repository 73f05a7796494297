#pragma once
// The model's host (message pump, screen resolution, messages) over Qt.
#include "model/host.h"

class WQtHost : public WHost {
public:
  void PumpMessages() override;
  void ShowMessage(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  int ScreenPixelsPerInch() const override;
};

// Installs the Qt host and the other Qt implementations of the model's
// hooks (wait window, busy cursor, text measuring). Called once at start,
// after the application object exists.
void InstallQtHooks();
