#pragma once
// A report or one of its files could not be made.
#include "platform/errors.h"

class EReportError : public EQMError {
public:
  using EQMError::EQMError;
};
