#!/bin/sh
# The stub a self-viewing file begins with needs nothing of the recipient's
# system but the C library: its dynamic section names no other library, no
# library search path, and no symbol of Qt or of a versioned ICU.
#   stub_dynamic_section.sh QMSE
set -u
stub=$1
[ -x "$stub" ] || { echo "no program $stub"; exit 1; }
failed=0
needed=$(readelf -dW "$stub" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "readelf lists no needed library of $stub"; exit 1; }
for lib in $needed; do
  case $lib in
  libc.so.6 | libm.so.6) ;;
  *) echo "$stub needs $lib"; failed=1 ;;
  esac
done
if readelf -dW "$stub" | grep -E '\((RPATH|RUNPATH)\)'; then
  echo "$stub has a library search path"
  failed=1
fi
# Undefined symbols are what the loader must bind on the recipient's system.
bad=$(readelf --dyn-syms -W "$stub" | awk '$7 == "UND" { print $8 }' |
      grep -E '(^_ZN?K?[0-9]*Q|Qt_[0-9]|icu_[0-9]+|_[0-9]{2}$|@ICU|lzma_)' || true)
if [ -n "$bad" ]; then
  echo "$stub binds: $bad"
  failed=1
fi
# It must start on a C library older than the viewer needs, to tell the
# recipient so: no symbol of a version after 2.17 (the oldest C library of a
# 64-bit desktop still about).
newer=$(readelf --dyn-syms -W "$stub" | awk '$7 == "UND" { print $8 }' |
        sed -n 's/.*@GLIBC_2\.\([0-9]*\).*/\1 &/p' | awk '$1 > 17 { print $2 }')
if [ -n "$newer" ]; then
  echo "$stub needs a newer C library than 2.17 for: $newer"
  failed=1
fi
versions=$(readelf --dyn-syms -W "$stub" | awk '$7 == "UND" { print $8 }' | sed -n 's/.*@\([A-Z_]*\)_.*/\1/p' | sort -u)
for v in $versions; do
  [ "$v" = GLIBC ] || { echo "$stub binds symbols of version $v"; failed=1; }
done
exit $failed
