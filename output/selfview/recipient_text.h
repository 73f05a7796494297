#pragma once
// What the sender of a self-viewing file is given to send with it: how the
// recipient saves and starts it, that it installs nothing, where it runs.
#include <string>

// The text for a self-viewing file of this name (its name without folder).
std::string RecipientInstructions(const std::string& fileName);
