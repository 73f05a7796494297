#pragma once
// Another program saving over a file in place, as fast as it can: the same
// length, written within one tick of the file system's clock, so that the
// file's size and modification time stay as they were.
#include <string>

namespace qmtest {

// Writes `text` over the file from its start, repeated to its whole length,
// and sets its times back to what they were before. False when it cannot.
// Through a shared mapping of the file, the writer calls no write at all.
enum class WRewriteBy { Write, SharedMapping };
bool RewriteWithinTheClockTick(const std::string& path, const std::string& text, WRewriteBy by = WRewriteBy::Write);

} // namespace qmtest
