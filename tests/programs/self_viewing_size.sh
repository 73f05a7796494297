#!/bin/sh
# A self-viewing file of the sample, built with the build tree's qmmakese and
# qmse, is small enough to send by mail (at most 10 MiB: the stub with the
# viewer and the libraries it carries, plus the archive):
#   self_viewing_size.sh QMMAKESE SAMPLE
set -u
out=$(mktemp -d /tmp/qmsize.XXXXXX)
trap 'rm -rf "$out"' EXIT
"$1" "$2" "$out/family.run" || exit 1
size=$(stat -c %s "$out/family.run")
echo "$size bytes"
[ "$size" -le 10485760 ] || { echo "the self-viewing file of the sample is $size bytes"; exit 1; }
