#!/bin/bash
# bench-load.sh: the headless load of a family file against grep over the
# same file. Runs `grep -c '^0 '` (through a pipe: with its output sent to
# /dev/null grep stops at the first match) and `qmload FILE` in turn, PAIRS
# times after one warm-up pair, both pinned to one processor (which steadies
# small files), and prints the wall seconds of each as median [least], the
# ratio qmload / grep pair by pair, median [least], and qmload's largest
# resident set; then the same of the processor seconds (user and system)
# of each, which other work on a busy machine disturbs less than the wall
# time.
#
# usage: tools/bench-load.sh FILE [PAIRS] [--build DIR] [--cpu N]
#   PAIRS    pairs measured (default 15)
#   --build  the build tree whose bin/ holds qmload (default: build-rel)
#   --cpu    the processor both run on (default 3)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$(dirname "$here")/build-rel"
cpu=3
file=""
pairs=15
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    -*) echo "bench-load.sh: unknown argument $1" >&2; exit 2 ;;
    *) if [ -z "$file" ]; then file=$1; else pairs=$1; fi; shift ;;
  esac
done
[ -n "$file" ] || { echo "usage: tools/bench-load.sh FILE [PAIRS] [--build DIR] [--cpu N]" >&2; exit 2; }
[ -f "$file" ] || { echo "bench-load.sh: no file $file" >&2; exit 1; }
qmload="$build/bin/qmload"
[ -x "$qmload" ] || { echo "bench-load.sh: $qmload is missing (build it first)" >&2; exit 1; }

times=$(mktemp)
trap 'rm -f "$times"' EXIT
cat "$file" >/dev/null
# Wall time from the shell's microsecond clock (time's own is in hundredths);
# both commands run under /usr/bin/time alike, which gives qmload's peak.
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }'; }
for r in $(seq 0 "$pairs"); do
  t=$EPOCHREALTIME
  gc=$( { taskset -c "$cpu" /usr/bin/time -f "%U %S" sh -c "grep -c '^0 ' '$file' | cat" >/dev/null; } 2>&1 | tail -1)
  g=$(since "$t")
  t=$EPOCHREALTIME
  qc=$( { taskset -c "$cpu" /usr/bin/time -f "%M %U %S" "$qmload" "$file" >/dev/null; } 2>&1 | tail -1)
  q=$(since "$t")
  [ "$r" -eq 0 ] || echo "$g $q $qc $gc" >>"$times"
done

# Columns: grep seconds, qmload seconds, qmload KB, qmload user and system
# seconds, grep user and system seconds.
awk -v f="$file" -v n="$pairs" '
  function median(a, k,   i, j, t) {
    for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  {
    g[NR] = $1; q[NR] = $2; r[NR] = $1 > 0 ? $2 / $1 : 0; if ($3 > peak) peak = $3
    qp[NR] = $4 + $5; gp[NR] = $6 + $7; rp[NR] = gp[NR] > 0 ? qp[NR] / gp[NR] : 0
  }
  END {
    for (i = 1; i <= NR; i++) { gs[i] = g[i]; qs[i] = q[i]; rs[i] = r[i] }
    gm = median(gs, NR); qm = median(qs, NR); rm = median(rs, NR)
    printf "%s, %d pairs: grep %.3f [%.3f] s, qmload %.3f [%.3f] s, qmload / grep %.2f [%.2f], peak %.1f MiB\n",
      f, n, gm, gs[1], qm, qs[1], rm, rs[1], peak / 1024
    gm = median(gp, NR); qm = median(qp, NR); rm = median(rp, NR)
    printf "  processor seconds: grep %.2f [%.2f] s, qmload %.2f [%.2f] s, qmload / grep %.2f [%.2f]\n",
      gm, gp[1], qm, qp[1], rm, rp[1]
  }' "$times"
