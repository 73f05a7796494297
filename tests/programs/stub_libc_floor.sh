#!/bin/sh
# The stub tells a recipient whose C library is older than the one the
# viewer it carries needs which one that is, and starts on that one or any
# later: stub_libc_floor.sh QMSE SHIM (the shim answers the C library's
# version as QM_TEST_LIBC_VERSION says).
set -u
stub=$1
shim=$2
work=$(mktemp -d /tmp/qmfloor.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME="$work/cache" LD_PRELOAD="$shim" QM_TEST_LIBC_VERSION="$1" \
    "$stub" --version 2>&1
}

# A C library far older than any the viewer may need: the words name the one needed.
out=$(run 2.0) && fail "qmse started on C library 2.0: $out"
need=$(echo "$out" | sed -n 's/^This self-viewing file needs a newer Linux system (GNU C library \([0-9]*\.[0-9]*\) or later; this one has 2\.0)\.$/\1/p')
[ -n "$need" ] || fail "qmse on C library 2.0 said: $out"
[ ! -e "$work/cache" ] || fail "qmse on C library 2.0 unpacked its viewer"
major=${need%.*}
minor=${need#*.}

# Both sides of the bound: the version needed starts, the one before is told.
out=$(run "$need") || fail "qmse on C library $need (the one it needs) did not start: $out"
[ "$out" = "qmse 1.07" ] || fail "qmse on C library $need said: $out"
if [ "$minor" -gt 0 ]; then
  below="$major.$((minor - 1))"
  out=$(run "$below") && fail "qmse started on C library $below: $out"
  echo "$out" | grep -qF "GNU C library $need or later; this one has $below)" || fail "qmse on C library $below said: $out"
fi
# A later major version with a smaller minor one is newer.
out=$(run "$((major + 1)).0") || fail "qmse on C library $((major + 1)).0 did not start: $out"
echo ok
