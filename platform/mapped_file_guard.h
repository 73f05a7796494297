#pragma once
// Read-only views of files that another program may cut or rewrite while we
// hold them open. The kernel answers a read of a page past a mapped file's new
// end with SIGBUS, which would end the process. A view registered here is
// guarded instead: such a read finds zero pages mapped over the lost part of
// the view, and the view is marked as changed for its owner to notice and
// report at its next check. Any other SIGBUS keeps its usual effect.
#include <atomic>
#include <cstddef>

// Registers [start, start + length) as a guarded view, installing the
// process-wide SIGBUS handler on first use. Returns the slot to pass to the
// other calls, or -1 when every slot is taken (the view is then unguarded).
int GuardMappedView(void* start, std::size_t length);
// Forgets a slot; call before the view is unmapped.
void UnguardMappedView(int slot);
// True once a read in the slot's view went past the file's end.
bool MappedViewLostPages(int slot);
// The flag MappedViewLostPages reads, for a caller that asks before each of
// many reads (null for no slot); valid until the slot is forgotten.
const std::atomic<bool>* MappedViewLostFlag(int slot);
// Maps zero pages over the whole view in place (its address stays valid), so
// nothing the file now holds can be read through it; false when the system
// refuses.
bool BlankMappedView(void* start, std::size_t length);
