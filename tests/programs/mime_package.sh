#!/bin/sh
# The MIME package defines only the types the system's shared-mime-info
# lacks, and the desktop entry offers the viewer for the system's GEDCOM
# type and for each of the package's types:
#   mime_package.sh PACKAGE.xml ENTRY.desktop
set -u
package=$1
entry=$2
system=/usr/share/mime/packages/freedesktop.org.xml
failed=0
[ -r "$system" ] || { echo "no $system (shared-mime-info)"; exit 1; }
types=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$package")
[ -n "$types" ] || { echo "$package defines no type"; exit 1; }
mimetypes=$(sed -n 's/^MimeType=//p' "$entry")
for t in $types; do
  if grep -q "type=\"$t\"" "$system"; then
    echo "$t is defined by the system already"
    failed=1
  fi
  case ";$mimetypes" in *";$t;"*) ;; *) echo "$entry does not offer $t"; failed=1 ;; esac
done
for glob in $(sed -n 's/.*<glob pattern="\([^"]*\)".*/\1/p' "$package"); do
  if grep -q "pattern=\"$glob\"" "$system"; then
    echo "$glob belongs to a type of the system already"
    failed=1
  fi
done
grep -q 'type="application/x-gedcom"' "$system" || { echo "the system has no application/x-gedcom"; failed=1; }
grep -q "type=\"application/x-gedcom\"" "$package" && { echo "$package defines GEDCOM again"; failed=1; }
case ";$mimetypes" in *";application/x-gedcom;"*) ;; *) echo "$entry does not offer GEDCOM files"; failed=1 ;; esac
exit $failed
