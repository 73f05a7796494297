#!/usr/bin/env bash
# Checks the EMF pages qmreport writes with a standard converter: each report
# is saved as EMF and as PDF, LibreOffice (headless) converts the EMF pages,
# and the words of both PDFs are compared. The PNG pages it leaves in OUTDIR
# are for looking at the two side by side. LibreOffice is large and not part
# of the build's packages: without it the check says so and stops.
# Usage: tools/check-emf.sh QMREPORT FAMILYFILE OUTDIR [KIND...]
set -uo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 QMREPORT FAMILYFILE OUTDIR [KIND...]" >&2
  exit 2
fi
qmreport=$1 family=$2 out=$3
shift 3
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(general individual family pedigree descendants list highlighted islands)
soffice=$(command -v soffice || command -v libreoffice || true)
if [ -z "$soffice" ]; then
  echo "no EMF converter: install libreoffice-draw-nogui to run this check"
  exit 0
fi
mkdir -p "$out"
# LibreOffice keeps a profile: a scratch one leaves the user's alone.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
words() { pdftotext "$1" - | tr -s ' \t\f' '\n\n\n' | grep -v '^$' | sort; }
failed=0
for kind in "${kinds[@]}"; do
  if ! "$qmreport" "$family" "$kind" emf "$out/$kind.emf" >/dev/null 2>"$out/$kind.log" ||
     ! "$qmreport" "$family" "$kind" pdf "$out/$kind.pdf" >/dev/null 2>>"$out/$kind.log"; then
    echo "$kind: qmreport failed"
    failed=1
    continue
  fi
  pages=$(pdfinfo "$out/$kind.pdf" | awk '/^Pages:/ {print $2}')
  emfs=("$out/$kind.emf")
  for ((p = 2; p <= pages; ++p)); do emfs+=("$out/$kind-$p.emf"); done
  "$soffice" -env:UserInstallation="file://$profile" --headless --convert-to pdf --outdir "$out/converted" \
    "${emfs[@]}" >/dev/null 2>&1
  ok=1
  for emf in "${emfs[@]}"; do
    base=$(basename "$emf" .emf)
    converted="$out/converted/$base.pdf"
    if [ ! -s "$converted" ]; then
      echo "$kind: $base.emf was not converted"
      ok=0
      continue
    fi
    pdftoppm -r 100 -png -singlefile "$converted" "$out/$base-emf"
  done
  pdftoppm -r 100 -png "$out/$kind.pdf" "$out/$kind-pdf"
  # The footer's moment can move on between the two runs: its words are left out.
  if [ $ok = 1 ] && ! diff <(for emf in "${emfs[@]}"; do words "$out/converted/$(basename "$emf" .emf).pdf"; done | sort | grep -v -E '^([0-9]{1,2}:[0-9]{2}|AM|PM)$') \
                          <(words "$out/$kind.pdf" | grep -v -E '^([0-9]{1,2}:[0-9]{2}|AM|PM)$') >"$out/$kind-words.diff"; then
    echo "$kind: the converted EMF pages and the PDF differ in their words (see $out/$kind-words.diff)"
    ok=0
  fi
  [ $ok = 1 ] && echo "$kind: $pages page(s) converted, the same words as the PDF" || failed=1
done
exit $failed
