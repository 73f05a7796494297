/*
 * Keeps one replaceable host pointer that falls back to a do-nothing host, so callers need no null
 * check.
 */
#include "output/compress/archive_host.h"

namespace {
WArchiveHost defaultHost;
WArchiveHost* currentHost = &defaultHost;
} // namespace

WArchiveHost& ArchiveHost() { return *currentHost; }

void SetArchiveHost(WArchiveHost* host) { currentHost = host ? host : &defaultHost; }
