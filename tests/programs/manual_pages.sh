#!/bin/sh
# Formats every manual page of a folder as man does and fails on any warning
# of the formatter (the check Debian's lintian makes), or on a page without
# its NAME and SYNOPSIS sections:   manual_pages.sh FOLDER
set -u
failed=0
for page in "$1"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  status=$?
  if [ $status -ne 0 ] || [ -n "$warnings" ]; then
    echo "$page: status $status: $warnings"
    failed=1
  fi
  for section in NAME SYNOPSIS DESCRIPTION; do
    grep -q "^\.SH $section" "$page" || { echo "$page has no $section"; failed=1; }
  done
done
exit $failed
