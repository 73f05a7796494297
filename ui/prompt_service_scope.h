#pragma once
// Puts a service in force for one scope, in front of the one it replaces
// (which it may pass its calls on to), and puts that one back at the end.
#include "ui/services/prompt_service.h"

class WPromptServiceScope {
public:
  explicit WPromptServiceScope(WPromptService& service);
  ~WPromptServiceScope();
  WPromptServiceScope(const WPromptServiceScope&) = delete;
  WPromptServiceScope& operator=(const WPromptServiceScope&) = delete;
  // The service that was in force before (never the callers' entrance
  // Prompts(), which passes every call to the service in force).
  WPromptService& Previous() const { return *previous_; }

private:
  WPromptService* previous_;
};
