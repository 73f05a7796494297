#!/bin/sh
# Checks the shared libraries a built program needs:
#   needed_libraries.sh PROGRAM RULE...
# where a RULE "-TEXT" means no needed library's name may contain TEXT and
# "+TEXT" means one must. A library refused must be in neither the program's
# own list (readelf -d, what the dynamic loader must find before the program
# starts) nor the whole set the loader resolves (ldd, which also covers a
# build of shared layers); a library asked for may come from either.
set -u
program=$1
shift
[ -x "$program" ] || { echo "no program $program"; exit 1; }
own=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$own" ] || { echo "readelf lists no needed library of $program"; exit 1; }
all=$(ldd "$program" | awk '{ print $1 }')
failed=0
for rule in "$@"; do
  text=${rule#?}
  case $rule in
  -*)
    for list in "$own" "$all"; do
      found=$(printf "%s\n" "$list" | grep -F -- "$text" | tr "\n" " ")
      if [ -n "$found" ]; then
        echo "$program needs $found"
        failed=1
      fi
    done
    ;;
  +*)
    if ! printf '%s\n' "$all" | grep -q -F -- "$text"; then
      echo "$program does not need a library named $text"
      failed=1
    fi
    ;;
  *) echo "bad rule $rule"; exit 2 ;;
  esac
done
exit $failed
