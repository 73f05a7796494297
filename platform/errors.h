#pragma once
// The one base of every exception the system raises. Each carries its
// message text, which the user interface shows as it stands.
#include <stdexcept>
#include <string>

class EQMError : public std::runtime_error {
public:
  explicit EQMError(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};
