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

// A file could not be read, written, flushed or closed: the input/output
// failure that program start-up reports as "Error with I/O".
class EInOutError : public EQMError {
public:
  using EQMError::EQMError;
};

// Reading or writing a file stream or a mapped file failed.
class EStreamError : public EQMError {
public:
  using EQMError::EQMError;
};
