/*
 * Keeps the pointer to the host in force and reads today's date in local time.
 */
#include "model/host.h"

#include <ctime>

WCalendarDay WHost::Today() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 give 2024 and 1.
  return WCalendarDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

namespace {
WHost default_host;
WHost* current_host = &default_host;
} // namespace

WHost& Host() { return *current_host; }

void SetHost(WHost* host) { current_host = host ? host : &default_host; }
